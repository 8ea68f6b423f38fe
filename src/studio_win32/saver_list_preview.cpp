#include "studio_win32/saver_list_preview.h"

#include "studio_win32/wide_names.h"
#include "win32/gdi.h"

#include <exception>
#include <utility>

namespace ssaver::win32 {

namespace {

constexpr const char* kFrameClass = "SSaverStudioSaverList";
constexpr const char* kScreenClass = "SSaverStudioSaverListScreen";
// Posted by the drawing thread when a picture or icon file would not load.
constexpr UINT kDrawingFailed = WM_APP + 0x70;

// The monitor, in client pixels: the screen inside a bezel, on a neck and a base.
constexpr int kScreenLeft = 40, kScreenTop = 26;
constexpr int kBezel = 14;
constexpr int kClientWidth = 232, kClientHeight = 190;
constexpr RECT kBezelRect{kScreenLeft - kBezel, kScreenTop - kBezel,
                          kScreenLeft + SaverListPreview::kScreenWidth + kBezel,
                          kScreenTop + SaverListPreview::kScreenHeight + kBezel};
constexpr RECT kNeckRect{96, kBezelRect.bottom, 136, kBezelRect.bottom + 14};
constexpr RECT kBaseRect{66, kNeckRect.bottom, 166, kNeckRect.bottom + 10};

// The drawing thread's own queue: it owns no window, but the system may
// still post to a thread that draws.
void pumpThreadMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

void fill(HDC dc, const RECT& area, COLORREF color) {
    UniqueBrush brush(CreateSolidBrush(color));
    FillRect(dc, &area, brush.get());
}

void frame(HDC dc, const RECT& area, COLORREF color) {
    UniqueBrush brush(CreateSolidBrush(color));
    FrameRect(dc, &area, brush.get());
}

}  // namespace

// The monitor's screen: it paints nothing of its own, so that nothing but the
// preview's frames ever shows there.
class SaverListPreview::Screen : public Window {
public:
    explicit Screen(HWND parent) {
        WindowCreateArgs args;
        args.className = kScreenClass;
        args.style = WS_CHILD;
        args.x = kScreenLeft;
        args.y = kScreenTop;
        args.width = kScreenWidth;
        args.height = kScreenHeight;
        args.parent = parent;
        args.classStyle = 0;
        create(args);
    }

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(hwnd(), &paint);
            EndPaint(hwnd(), &paint);
            return 0;
        }
        default: return Window::onMessage(message, wParam, lParam);
        }
    }
};

SaverListPreview::SaverListPreview(HWND studio) {
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_TOOLWINDOW;
    RECT outer{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    RECT studioPlace{};
    GetWindowRect(studio, &studioPlace);
    WindowCreateArgs args;
    args.className = kFrameClass;
    args.title = "Screen saver list";
    args.style = style;
    args.exStyle = exStyle;
    args.x = studioPlace.left + 40;
    args.y = studioPlace.top + 60;
    args.width = outer.right - outer.left;
    args.height = outer.bottom - outer.top;
    args.parent = studio;
    create(args);
    screen_ = std::make_unique<Screen>(hwnd());
}

SaverListPreview::~SaverListPreview() { stopDrawing(); }

HWND SaverListPreview::screen() const { return screen_->hwnd(); }

void SaverListPreview::showPreview(const PreviewSource& source, const std::string& title) {
    stopDrawing();
    SetWindowTextW(hwnd(), wideNameFromUtf8(title).c_str());
    ShowWindow(hwnd(), SW_SHOW);
    SetForegroundWindow(hwnd());
    ShowWindow(screen(), SW_SHOW);
    UpdateWindow(hwnd());
    // Shared by the system for the module's life: never destroyed here.
    const HICON ownIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
    const HWND frameWindow = hwnd(), host = screen();
    drawing_ = std::thread([this, source, ownIcon, frameWindow, host] {
        try {
            drawPreview(host, source, ownIcon, pumpThreadMessages);
        } catch (const std::exception& e) {
            {
                std::lock_guard lock(failureLock_);
                failure_ = e.what();
            }
            PostMessageW(frameWindow, kDrawingFailed, 0, 0);
        }
    });
}

void SaverListPreview::stopDrawing() {
    // The preview's loops end on the frame after their host is hidden.
    if (screen_) ShowWindow(screen(), SW_HIDE);
    if (drawing_.joinable()) drawing_.join();
}

void SaverListPreview::reportFailure() {
    stopDrawing();
    std::string message;
    {
        std::lock_guard lock(failureLock_);
        message = std::exchange(failure_, std::string());
    }
    if (message.empty()) return;
    MessageBoxW(hwnd(), wideNameFromUtf8(message + ".").c_str(), wideNameFromUtf8(windowText(hwnd())).c_str(),
                MB_OK | MB_ICONERROR);
}

void SaverListPreview::paintMonitor(HDC dc) const {
    RECT client{};
    GetClientRect(hwnd(), &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    for (const RECT& part : {kBaseRect, kNeckRect, kBezelRect}) {
        fill(dc, part, RGB(192, 192, 192));
        frame(dc, part, RGB(64, 64, 64));
    }
    const RECT inset{kScreenLeft - 1, kScreenTop - 1, kScreenLeft + kScreenWidth + 1, kScreenTop + kScreenHeight + 1};
    frame(dc, inset, RGB(0, 0, 0));
}

LRESULT SaverListPreview::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd(), &paint);
        paintMonitor(dc);
        EndPaint(hwnd(), &paint);
        return 0;
    }
    case WM_CLOSE:
        stopDrawing();
        ShowWindow(hwnd(), SW_HIDE);
        return 0;
    case WM_DESTROY:
        // Gone with the studio's window: the drawing stops while its screen still exists.
        stopDrawing();
        return 0;
    case kDrawingFailed:
        reportFailure();
        return 0;
    default:
        return Window::onMessage(message, wParam, lParam);
    }
}

}  // namespace ssaver::win32
