/*
 * Starts the studio, finds its main window and slide list, and works them from outside: it reads
 * by window messages and acts by mouse input. The constructor throws unless it finds both handles,
 * so the other methods can rely on them. List and tree messages that carry a pointer need memory
 * in the studio's process, so those readers write a request into a remote buffer, send the message
 * and read the answer back. Clicks and drags take their aim from the row rectangles read this way.
 * The dialog waits look through the windows of the same process.
 */
#include "harness/studio_driver.h"

#include "harness/settings_dialog_driver.h"
#include "harness/wide_run.h"

#include <commctrl.h>

#include <stdexcept>

namespace e2e {

namespace {

// Memory inside the studio's process, for the list view's messages that take
// a pointer: the control reads and writes them in its own address space.
class RemoteBuffer {
public:
    RemoteBuffer(DWORD processId, std::size_t size)
        : process_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId)),
          size_(size) {
        if (!process_) throw std::runtime_error("cannot open the studio's process");
        address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (!address_) throw std::runtime_error("cannot reserve memory in the studio's process");
    }
    // The memory goes first, because freeing it needs the process handle. MEM_RELEASE gives back
    // the whole reservation and requires a size of 0.
    ~RemoteBuffer() {
        VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
        CloseHandle(process_);
    }
    void* address() const { return address_; }
    void write(const void* bytes, std::size_t size, std::size_t offset = 0) const {
        WriteProcessMemory(process_, static_cast<char*>(address_) + offset, bytes, size, nullptr);
    }
    void read(void* bytes, std::size_t size, std::size_t offset = 0) const {
        ReadProcessMemory(process_, static_cast<char*>(address_) + offset, bytes, size, nullptr);
    }

private:
    HANDLE process_;
    void* address_ = nullptr;
    std::size_t size_;
};

}  // namespace

std::string studioPath() {
    const std::string& saver = builtSaverPath();
    // The separator is kept by the + 1. A path without one gives npos + 1, which is 0, and so the
    // bare program name.
    return saver.substr(0, saver.find_last_of("\\/") + 1) + "ssaver-studio.exe";
}

// The window is polled for, because the process has only just been started; it must be visible as
// well as of the right class. The list is then looked up once inside it.
StudioDriver::StudioDriver(const std::string& workingFolder, const std::string& arguments)
    : run_(studioPath(), arguments, workingFolder) {
    if (!waitFor(
            [&] {
                for (HWND window : processWindows(run_.processId()))
                    if (windowClass(window) == "SSaverStudio" && IsWindowVisible(window)) window_ = window;
                return window_ != nullptr;
            },
            30000))
        throw std::runtime_error("the studio showed no window");
    list_ = findVisibleDescendant(window_, "SysListView32");
    if (!list_) throw std::runtime_error("the studio's window has no slide list");
}

std::string windowTextOf(HWND window) {
    // The reported length leaves out the terminator, hence the + 1. WM_GETTEXT returns the count
    // it copied, also without it, and the resize cuts the string to that: a six-letter title takes
    // a buffer of 7 and ends as 6. The system carries this message's text between processes, so no
    // remote buffer is needed.
    std::wstring text(static_cast<std::size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(text.data()))));
    return utf8OfWide(text);
}

std::string StudioDriver::title() const { return windowTextOf(window_); }

std::string StudioDriver::report() const {
    // The fallback when no edit control has the multi-line style; otherwise the loop replaces it,
    // and the last multi-line one wins.
    HWND box = findVisibleDescendant(window_, "Edit");
    // The report box is the one with several lines.
    for (HWND edit : findDescendants(window_, "Edit"))
        if (GetWindowLongA(edit, GWL_STYLE) & ES_MULTILINE) box = edit;
    if (!box) return {};
    return windowTextOf(box);
}

std::string StudioDriver::messageOf(HWND box) {
    // The message is the box's text that is not a button's.
    std::string message;
    for (HWND part : findDescendants(box, "Static")) {
        const std::string text = windowTextOf(part);
        // The longest text is taken, so an empty or short static part beside the message does not
        // replace it.
        if (text.size() > message.size()) message = text;
    }
    return message;
}

std::vector<std::string> StudioDriver::rows() const {
    const int count = static_cast<int>(SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0));
    const HWND header = reinterpret_cast<HWND>(SendMessageA(list_, LVM_GETHEADER, 0, 0));
    // A list without a header control is read as a single column.
    const int columns = header ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
    constexpr std::size_t kTextSize = 260;
    // One block serves every cell: the item structure first, the text right behind it.
    RemoteBuffer buffer(run_.processId(), sizeof(LVITEMW) + kTextSize * sizeof(wchar_t));
    std::vector<std::string> rows;
    for (int row = 0; row < count; ++row) {
        std::string cells;
        for (int column = 0; column < columns; ++column) {
            LVITEMW item{};
            item.iSubItem = column;
            // An address in the studio's process, to be used by the control there; this process
            // must not dereference it.
            item.pszText = reinterpret_cast<wchar_t*>(static_cast<char*>(buffer.address()) + sizeof(LVITEMW));
            item.cchTextMax = kTextSize;
            // Written afresh for each cell, since the column travels inside the structure while
            // the row goes in the message's WPARAM.
            buffer.write(&item, sizeof item);
            SendMessageW(list_, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(buffer.address()));
            wchar_t text[kTextSize] = L"";
            buffer.read(text, sizeof text, sizeof(LVITEMW));
            text[kTextSize - 1] = L'\0';
            // The bar goes before every cell but the first, so an empty cell still holds its
            // place: a, nothing, c reads "a||c".
            if (column) cells += '|';
            cells += utf8OfWide(text);
        }
        rows.push_back(cells);
    }
    return rows;
}

bool StudioDriver::waitForRows(int count, int timeoutMs) const {
    return waitFor([&] { return SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0) == count; }, timeoutMs);
}

RECT StudioDriver::rowRect(int row, int part) const {
    RemoteBuffer buffer(run_.processId(), sizeof(RECT));
    RECT bounds{};
    // LVM_GETITEMRECT takes the wanted part in the `left` field of the very rectangle it fills in,
    // so the request has to be written before the message is sent.
    bounds.left = part;
    buffer.write(&bounds, sizeof bounds);
    SendMessageA(list_, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(buffer.address()));
    buffer.read(&bounds, sizeof bounds);
    return bounds;
}

void StudioDriver::dragRow(int row, int onto) const {
    const RECT from = rowRect(row, LVIR_LABEL);
    const int count = static_cast<int>(SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0));
    const RECT target = rowRect(onto < count ? onto : count - 1, LVIR_LABEL);
    const int x = (from.left + from.right) / 2;
    // A quarter of the way down the target row, or 3 pixels below the last row when `onto` is the
    // row count. With rows 20 pixels high, a target at 60 to 80 gives 65, and a last row at 80 to
    // 100 gives 103.
    const int endY = onto < count ? target.top + (target.bottom - target.top) / 4 : target.bottom + 3;
    const POINT origin = clientOrigin(list_);
    int y = (from.top + from.bottom) / 2;
    moveMouseTo(origin.x + x, origin.y + y);
    Sleep(100);
    // The button alone: each call sends its flag, then a move of no distance.
    clickMouse(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_MOVE);
    Sleep(100);
    // In steps, as a hand moves, past the system's drag distance first.
    const int steps = 12;
    const int startY = y;
    for (int step = 1; step <= steps; ++step) {
        // Computed from the start each time, so rounding does not add up and step 12 lands exactly
        // on endY: from 30 to 90 the steps are 5 pixels each.
        y = startY + (endY - startY) * step / steps;
        // The first step also goes 8 pixels sideways, so that a drag between close rows still
        // begins with a clear movement; later steps return to the column.
        moveMouseTo(origin.x + x + (step == 1 ? 8 : 0), origin.y + y);
        Sleep(40);
    }
    moveMouseTo(origin.x + x, origin.y + endY);
    Sleep(100);
    // The release comes last, after a move of no distance, so the row is let go where the pointer
    // rests.
    clickMouse(MOUSEEVENTF_MOVE, MOUSEEVENTF_LEFTUP);
}

void StudioDriver::clickRow(int row) const {
    const RECT bounds = rowRect(row, LVIR_LABEL);
    clickAt(list_, (bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
}

// Being visible is not enough: the dialog must be in the foreground and hold a focused control, so
// that keys sent next reach it. "#32770" is the system's window class for dialogs.
HWND StudioDriver::waitForDialog(int timeoutMs) const {
    HWND found = nullptr;
    waitFor(
        [&] {
            for (HWND window : processWindows(run_.processId()))
                if (window != window_ && windowClass(window) == "#32770" && IsWindowVisible(window) &&
                    GetForegroundWindow() == window && focusedWindowOf(window)) {
                    found = window;
                    return true;
                }
            return false;
        },
        timeoutMs);
    return found;
}

std::string StudioDriver::chosenFolderName(HWND chooser) const {
    HWND tree = findVisibleDescendant(chooser, "SysTreeView32");
    if (!tree) return {};
    // The selected item's handle has meaning only inside the studio, and is just handed back in
    // the next message. No tree or no selection gives an empty name.
    const LRESULT selected = SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
    if (!selected) return {};
    constexpr std::size_t kTextSize = 260;
    RemoteBuffer buffer(run_.processId(), sizeof(TVITEMW) + kTextSize * sizeof(wchar_t));
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = reinterpret_cast<HTREEITEM>(selected);
    item.pszText = reinterpret_cast<wchar_t*>(static_cast<char*>(buffer.address()) + sizeof(TVITEMW));
    item.cchTextMax = kTextSize;
    buffer.write(&item, sizeof item);
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(buffer.address()));
    wchar_t text[kTextSize] = L"";
    buffer.read(text, sizeof text, sizeof(TVITEMW));
    text[kTextSize - 1] = L'\0';
    return utf8OfWide(text);
}

// Holds at once when no dialog is up yet, so call it only after the dialog in question has been
// seen.
bool StudioDriver::waitForNoDialog(int timeoutMs) const {
    return waitFor(
        [&] {
            for (HWND window : processWindows(run_.processId()))
                if (window != window_ && windowClass(window) == "#32770" && IsWindowVisible(window)) return false;
            return true;
        },
        timeoutMs);
}

}  // namespace e2e
