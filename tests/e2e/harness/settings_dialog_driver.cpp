/*
 * Works on windows of another process through Win32 calls, turns pictures from different sources
 * into one pixel form, and swaps the shell's URL handlers in the registry. Window searches share
 * one enumeration, whose results are then narrowed by visibility or text. The picture loaders both
 * give top-down 0x00RRGGBB pixels, so a plain comparison against a screenshot works for either.
 * The handler class saves each scheme's command before replacing it, reads the started program's
 * log to learn the targets, and restores the registry when destroyed.
 */
#include "harness/settings_dialog_driver.h"

#include <stdexcept>

namespace e2e {

namespace {

struct DescendantSearch {
    std::string className;
    std::vector<HWND> found;
};

// Returning TRUE keeps the enumeration going past a match, so all matches are gathered in the
// system's order.
BOOL CALLBACK collectDescendant(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<DescendantSearch*>(param);
    if (windowClass(window) == search->className) search->found.push_back(window);
    return TRUE;
}

// For "http" this gives "http\shell\open\command", the key whose default value the shell runs.
std::string commandKeyOf(const std::string& scheme) { return scheme + "\\shell\\open\\command"; }

bool readDefaultValue(const std::string& keyPath, std::string& value) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    char buffer[2048] = {};
    // The last byte stays out of reach, so the zeroed buffer ends the text even if the registry
    // holds it without a terminator.
    DWORD size = sizeof buffer - 1;
    DWORD type = 0;
    const bool ok = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) ==
                    ERROR_SUCCESS;
    RegCloseKey(key);
    if (ok) value = buffer;
    return ok;
}

// A null `name` writes the key's default value. An existing key is opened rather than emptied, and
// the size counts the terminating null, as REG_SZ data should.
void writeValue(const std::string& keyPath, const char* name, const std::string& value) {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        throw std::runtime_error("cannot create registry key " + keyPath);
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
}

}  // namespace

HWND waitForSettingsDialog(RunningSaver& run, int timeoutMs) {
    HWND dialog = nullptr;
    auto ready = [&] {
        for (HWND window : processWindows(run.processId()))
            if (windowClass(window) == "TfrmConfig" && IsWindowVisible(window)) dialog = window;
        // IsChild is false for the dialog itself, so focus must have moved on to a control inside
        // it.
        return dialog && GetForegroundWindow() == dialog && IsChild(dialog, focusedWindowOf(dialog));
    };
    return waitFor(ready, timeoutMs) ? dialog : nullptr;
}

std::vector<HWND> findDescendants(HWND parent, const std::string& className) {
    DescendantSearch search{className, {}};
    // EnumChildWindows also visits children of children, so no recursion is needed. It returns
    // only when done, which lets `search` live on the stack.
    EnumChildWindows(parent, collectDescendant, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND findVisibleDescendant(HWND parent, const std::string& className) {
    for (HWND window : findDescendants(parent, className))
        if (IsWindowVisible(window)) return window;
    return nullptr;
}

HWND findDescendantWithText(HWND parent, const std::string& className, const std::string& text) {
    for (HWND window : findDescendants(parent, className))
        if (windowCaption(window) == text) return window;
    return nullptr;
}

HWND focusedWindowOf(HWND window) {
    GUITHREADINFO info{};
    // GetGUIThreadInfo fails unless the structure's size is filled in first.
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

SIZE clientSize(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    return {r.right, r.bottom};
}

POINT clientOrigin(HWND window) {
    POINT p{0, 0};
    ClientToScreen(window, &p);
    return p;
}

void clickAt(HWND window, int x, int y) {
    const POINT origin = clientOrigin(window);
    const POINT at{origin.x + x, origin.y + y};
    // The point may hit a child control, so the top-level ancestors are compared, not the windows
    // themselves.
    waitFor([&] { return GetAncestor(WindowFromPoint(at), GA_ROOT) == GetAncestor(window, GA_ROOT); }, 10000);
    moveMouseTo(at.x, at.y);
    Sleep(50);
    clickMouse(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
}

Picture loadBitmapResource(const std::string& exePath, const char* name) {
    // Maps the executable as data: its resources can be read without running its code.
    HMODULE module = LoadLibraryExA(exePath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) throw std::runtime_error("cannot load " + exePath);
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(module, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    Picture picture;
    BITMAP info{};
    if (bitmap && GetObjectA(bitmap, sizeof info, &info)) {
        picture.width = info.bmWidth;
        picture.height = info.bmHeight;
        picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
        BITMAPINFO request{};
        request.bmiHeader.biSize = sizeof request.bmiHeader;
        request.bmiHeader.biWidth = picture.width;
        // The negative height asks for top-down rows. At 32 bits a pixel, rows need no padding and
        // fill `pixels` exactly.
        request.bmiHeader.biHeight = -picture.height;
        request.bmiHeader.biPlanes = 1;
        request.bmiHeader.biBitCount = 32;
        HDC screen = GetDC(nullptr);
        GetDIBits(screen, bitmap, 0, static_cast<UINT>(picture.height), picture.pixels.data(), &request,
                  DIB_RGB_COLORS);
        ReleaseDC(nullptr, screen);
        // The fourth byte of such a pixel carries no colour, so it is cleared before pixels are
        // compared as whole numbers.
        for (std::uint32_t& p : picture.pixels) p &= 0xFFFFFF;
    }
    if (bitmap) DeleteObject(bitmap);
    FreeLibrary(module);
    // Thrown only after the bitmap and module are released; empty pixels stand for a missing
    // bitmap as well as an unreadable one.
    if (picture.pixels.empty()) throw std::runtime_error(std::string("no bitmap resource ") + name);
    return picture;
}

Picture asPicture(const ssaver::Bitmap& bitmap) {
    Picture out;
    out.width = bitmap.width();
    out.height = bitmap.height();
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            const std::uint8_t* p = bitmap.row(y) + 3 * x;
            // Bytes 0x10, 0x20, 0x30 in blue, green, red order become 0x302010.
            out.pixels.push_back((std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0]);
        }
    return out;
}

// Counts exact mismatches, with no tolerance. With `origin` at 100, 50, picture pixel 2, 1 is
// compared with screenshot pixel 102, 51.
int countDifferences(const Screenshot& shot, const Picture& picture, POINT origin) {
    int differences = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (shot.at(origin.x + x, origin.y + y) != picture.at(x, y)) ++differences;
    return differences;
}

// Gives an empty list while there is no log. From "a\nb\nc" it returns "a" and "b"; "c" is left
// for a later call, once its newline is written.
std::vector<std::string> linkHandlerStarts(const std::string& program) {
    std::vector<std::string> lines;
    const std::string log = program + ".log";
    if (!exists(log)) return lines;
    const std::string text = readBytes(log);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) break;  // a line still being written
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

ShellHandlerStandIn::ShellHandlerStandIn(std::vector<std::string> schemes)
    : folder_("shell"), program_(folder_.file("handler.exe")) {
    if (!CopyFileA(SSAVER_LINK_HANDLER, program_.c_str(), FALSE))
        throw std::runtime_error("cannot copy the link handler stand-in");
    const std::string command = "\"" + program_ + "\" \"%1\"";
    for (const std::string& scheme : schemes) {
        Saved saved;
        saved.scheme = scheme;
        // The old command must be read before the writes below replace it.
        saved.existed = readDefaultValue(commandKeyOf(scheme), saved.command);
        saved_.push_back(saved);
        // The presence of this value is what marks the key as a URL scheme to Windows.
        writeValue(scheme, "URL Protocol", "");
        writeValue(commandKeyOf(scheme), nullptr, command);
    }
}

// The body runs before the members are destroyed, so the commands are switched back while
// `folder_` still exists.
ShellHandlerStandIn::~ShellHandlerStandIn() {
    for (const Saved& saved : saved_) {
        if (saved.existed)
            writeValue(commandKeyOf(saved.scheme), nullptr, saved.command);
        else
            RegDeleteKeyA(HKEY_CLASSES_ROOT, commandKeyOf(saved.scheme).c_str());
    }
}

std::vector<std::string> ShellHandlerStandIn::targets(std::size_t count, int timeoutMs) const {
    std::vector<std::string> lines;
    // Each poll reads the whole log afresh, so a timeout still leaves the lines seen last, and
    // more than `count` may come back.
    waitFor([&] { return (lines = linkHandlerStarts(program_)).size() >= count; }, timeoutMs);
    // The target as the shell put it in place of "%1", quotes and all.
    for (std::string& line : lines)
        if (line.size() >= 2 && line.front() == '"' && line.back() == '"') line = line.substr(1, line.size() - 2);
    return lines;
}

}  // namespace e2e
