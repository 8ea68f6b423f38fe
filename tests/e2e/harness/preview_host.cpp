/*
 * Gives a preview a window to draw into and works out what it drew there. A HostWindow passes its
 * handle on through previewArguments, and boundsNot then finds the drawn area in a Screenshot.
 * iconFileBytes makes an icon of known colours, while iconAtFrame and nextFrameAt translate
 * between frame numbers and places. The host's messages are dispatched only when pumpMessages runs
 * on the thread that created it.
 */
#include "harness/preview_host.h"

#include <algorithm>
#include <stdexcept>

namespace e2e {

namespace {

constexpr const char* kHostClass = "E2EPreviewHost";

// Erases with the window's own brush, kept in its user data.
LRESULT CALLBACK hostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) {
        RECT client;
        GetClientRect(window, &client);
        // The brush comes from the window, not the class, because all hosts share one class but
        // each has its own fill.
        FillRect(reinterpret_cast<HDC>(wParam), &client, reinterpret_cast<HBRUSH>(GetWindowLongPtrA(window, GWLP_USERDATA)));
        return 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Writes the low byte first, so 40 in 4 bytes becomes 28 00 00 00 in hex. `bytes` may be at most
// 4, the width of `value`.
void putLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

BOOL CALLBACK collectText(HWND child, LPARAM param) {
    auto* text = reinterpret_cast<std::string*>(param);
    // Takes the first static control that has text, passing over one without, such as the one that
    // shows a box's icon.
    if (windowClass(child) == "Static" && !windowCaption(child).empty()) {
        *text = windowCaption(child);
        return FALSE;
    }
    return TRUE;
}

}  // namespace

// Each axis runs up and back, with a period of twice its range. In frame 70, px is 130 and
// reflects to 110, py is 110 and reflects to 50. `k` should not be negative, as % would then give
// negative remainders.
POINT iconAtFrame(int k) {
    const int px = (60 + k) % 240;
    const int py = (40 + k) % 160;
    return {px <= 120 ? px : 240 - px, py <= 80 ? py : 160 - py};
}

int nextFrameAt(POINT at, int previous) {
    // The least common multiple of the two periods, 240 and 160, after which the whole path
    // repeats. The search includes `previous` itself: {61, 41} from frame 1 gives 1, from frame 2
    // it gives 481, the last frame tried.
    constexpr int kPathPeriod = 480;
    for (int step = 0; step < kPathPeriod; ++step) {
        const int k = previous + step;
        const POINT p = iconAtFrame(k);
        if (p.x == at.x && p.y == at.y) return k;
    }
    return -1;
}

HostWindow::HostWindow(RECT place, bool visible, COLORREF fill) : place_(place) {
    brush_ = CreateSolidBrush(fill);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = hostWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kHostClass;
    RegisterClassA(&windowClass);  // fails harmlessly when already registered
    window_ = CreateWindowExA(WS_EX_TOOLWINDOW, kHostClass, "preview host", WS_POPUP, place.left, place.top,
                              place.right - place.left, place.bottom - place.top, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    if (!window_) throw std::runtime_error("cannot create the preview host window");
    // Must be set before the window is shown, since the first erase already needs the brush.
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(brush_));
    if (visible) show();
}

HostWindow::~HostWindow() {
    // The window goes first because it paints with the brush.
    destroy();
    DeleteObject(brush_);
}

std::string HostWindow::previewArguments() const {
    return "/p " + std::to_string(reinterpret_cast<std::uintptr_t>(window_));
}

void HostWindow::show() {
    // Shows the host without taking the focus. The update and the pumping after it get the fill
    // painted before this returns, so that a preview's drawing comes on top.
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    UpdateWindow(window_);
    pumpMessages();
}

void HostWindow::hide() { ShowWindow(window_, SW_HIDE); }

void HostWindow::destroy() {
    if (window_) DestroyWindow(window_);
    // Makes a second destroy, such as the destructor's, do nothing.
    window_ = nullptr;
}

void pumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

std::optional<RECT> boundsNot(const Screenshot& shot, std::uint32_t rgb, RECT area) {
    // Starts inside out, so the first differing pixel sets all four sides: a single one at (10,
    // 20) gives {10, 20, 11, 21}. With none, left stays at or beyond right and nothing is
    // returned.
    RECT box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (shot.at(x, y) != rgb) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    if (box.left >= box.right) return std::nullopt;
    return box;
}

std::string iconFileBytes(std::uint32_t frameRgb, std::uint32_t fillRgb) {
    constexpr int size = 32;
    constexpr int maskBytes = 4 * size;  // 1 bit per pixel, rows of 4 bytes
    // Header, colours and mask: 40 + 4096 + 128 = 4264 bytes.
    constexpr int imageBytes = 40 + 4 * size * size + maskBytes;
    std::string out;
    putLe(out, 0, 2);
    putLe(out, 1, 2);  // icon
    putLe(out, 1, 2);  // one image
    out.push_back(static_cast<char>(size));
    out.push_back(static_cast<char>(size));
    putLe(out, 0, 2);
    putLe(out, 1, 2);
    putLe(out, 32, 2);
    putLe(out, imageBytes, 4);
    // The image starts right after the 6-byte file header and its one 16-byte entry.
    putLe(out, 6 + 16, 4);
    putLe(out, 40, 4);
    putLe(out, size, 4);
    // An icon's image header counts the colour rows and the mask rows together, hence twice the
    // height.
    putLe(out, 2 * size, 4);
    putLe(out, 1, 2);
    putLe(out, 32, 2);
    for (int i = 0; i < 6; ++i) putLe(out, 0, 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool ring = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            // The top byte is alpha, set to fully opaque.
            putLe(out, 0xFF000000u | (ring ? frameRgb : fillRgb), 4);
        }
    out.append(maskBytes, '\0');
    return out;
}

// "#32770" is the class of all standard dialogs, so another visible dialog of the process would
// match too.
HWND findMessageBox(DWORD processId) {
    for (HWND window : processWindows(processId))
        if (windowClass(window) == "#32770" && IsWindowVisible(window)) return window;
    return nullptr;
}

// Empty when no static control has text. `box` must not be null, as the enumeration would then go
// over the top-level windows instead.
std::string messageBoxText(HWND box) {
    std::string text;
    EnumChildWindows(box, collectText, reinterpret_cast<LPARAM>(&text));
    return text;
}

}  // namespace e2e
