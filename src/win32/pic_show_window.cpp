#include "win32/pic_show_window.h"

#include "transition/pic_show.h"
#include "win32/window_names.h"

#include <mmsystem.h>

#include <stdexcept>

namespace ssaver::win32 {

namespace {
// lParam carries a heap std::function<void()> that the handler runs and frees.
constexpr UINT kRunPostedWork = WM_APP + 0x51;
}  // namespace

// The DIB section, the memory DC it is selected into, and the component that
// paints it, with this window as the component's host.
class PicShowWindow::Canvas : public TransitionHost {
public:
    explicit Canvas(PicShowWindow& window) : window_(window), memoryDc_(CreateCompatibleDC(nullptr)), picShow_(*this) {
        if (!memoryDc_) throw std::runtime_error("Out of system resources");
    }
    ~Canvas() override {
        // Joins a running worker; then the DIB is no longer the canvas and nothing posts.
        picShow_.setOnComplete(nullptr);
        picShow_.setAreaSize(0, 0);
        dropPostedWork();
        if (originalBitmap_) SelectObject(memoryDc_.get(), originalBitmap_);
    }

    PicShow& picShow() { return picShow_; }

    // A new DIB section of the client area's size, attached as the canvas; no
    // canvas at all when the area is empty or the section cannot be made.
    void resize() {
        RECT client{};  // stays empty during creation, before the handle is known
        GetClientRect(window_.hwnd(), &client);
        const int width = client.right, height = client.bottom;
        if (width <= 0 || height <= 0) {
            dropCanvas();
            return;
        }
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down, as Frame lays rows out
        info.bmiHeader.biPlanes = 1;
        // The screen's own format: a blit from 24 bits would convert every pixel of every step.
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        UniqueGdiObject dib(CreateDIBSection(memoryDc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!dib || !bits) {
            // Out of memory for this size: the area shows nothing rather than
            // raising inside a window message.
            dropCanvas();
            return;
        }
        // The old DIB stays until the component has let go of it.
        picShow_.attachCanvas({static_cast<std::uint32_t*>(bits), width, height, width});
        selectDib(std::move(dib));
        InvalidateRect(window_.hwnd(), nullptr, FALSE);
    }

    // WM_PAINT: the canvas as it stands.
    void paint(HDC target, const RECT& area) {
        if (dib_) blit(target, area);
    }

    // Runs work that a postToGuiThread call left in a message.
    static void runPosted(LPARAM lParam) {
        std::unique_ptr<std::function<void()>> work(reinterpret_cast<std::function<void()>*>(lParam));
        (*work)();
    }

private:
    bool postToGuiThread(std::function<void()> work) override {
        auto posted = std::make_unique<std::function<void()>>(std::move(work));
        if (!PostMessageA(window_.hwnd(), kRunPostedWork, 0, reinterpret_cast<LPARAM>(posted.get()))) return false;
        posted.release();
        return true;
    }

    void invalidate(const Rect& changed) override {
        if (!dib_ || changed.empty() || !IsWindowVisible(window_.hwnd())) return;
        // Straight to the screen rather than through WM_PAINT: the worker waits
        // for this step, and a paint message would come only once the queue is empty.
        const RECT area{changed.left, changed.top, changed.right, changed.bottom};
        WindowDc dc(window_.hwnd());
        blit(dc.get(), area);
        ValidateRect(window_.hwnd(), &area);
    }

    void workerStarted() override {
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
        // Timed waits end on the system's timer tick, 15.6 ms by default: a step
        // paced 10 ms apart would wait for the next tick. A millisecond tick, only
        // while a transition runs, keeps a delay a delay and the idle show frugal.
        timeBeginPeriod(1);
    }
    void workerFinished() override { timeEndPeriod(1); }

    void blit(HDC target, const RECT& area) {
        BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, memoryDc_.get(),
               area.left, area.top, SRCCOPY);
        // The component writes the DIB's bits next: GDI must be done reading them.
        GdiFlush();
    }

    void dropCanvas() {
        picShow_.setAreaSize(0, 0);
        selectDib(UniqueGdiObject());
    }

    void selectDib(UniqueGdiObject dib) {
        HGDIOBJ previous = dib ? SelectObject(memoryDc_.get(), dib.get()) : nullptr;
        if (!dib && originalBitmap_) SelectObject(memoryDc_.get(), originalBitmap_);
        if (dib && !originalBitmap_) originalBitmap_ = previous;
        dib_ = std::move(dib);
    }

    void dropPostedWork() {
        MSG message;
        while (PeekMessageA(&message, window_.hwnd(), kRunPostedWork, kRunPostedWork, PM_REMOVE))
            delete reinterpret_cast<std::function<void()>*>(message.lParam);
    }

    PicShowWindow& window_;
    UniqueMemoryDc memoryDc_;
    UniqueGdiObject dib_;
    HGDIOBJ originalBitmap_ = nullptr;  // the memory DC's own, put back before a DIB goes
    PicShow picShow_;
};

PicShowWindow::PicShowWindow(HWND parent) : canvas_(std::make_unique<Canvas>(*this)) {
    WindowCreateArgs args;
    args.className = kPictureAreaClass;
    args.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    args.parent = parent;
    args.classStyle = 0;  // a resize repaints through the new canvas, not the class
    create(args);
    canvas_->resize();
}

PicShowWindow::~PicShowWindow() = default;

PicShow& PicShowWindow::picShow() { return canvas_->picShow(); }

void PicShowWindow::setOnComplete(std::function<void()> handler) { canvas_->picShow().setOnComplete(std::move(handler)); }

void PicShowWindow::setColor(COLORREF color) {
    canvas_->picShow().setColor(color);
    canvas_->picShow().repaint();
}

LRESULT PicShowWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kRunPostedWork:
        Canvas::runPosted(lParam);
        return 0;
    case WM_ERASEBKGND:
        return 1;  // every pixel comes from the canvas
    case WM_PAINT: {
        const PaintDc paint(hwnd());
        const HDC dc = paint.get();
        canvas_->paint(dc, paint.area());
        return 0;
    }
    case WM_SIZE:
        if (canvas_ && hwnd()) canvas_->resize();
        return 0;
    default:
        return Window::onMessage(message, wParam, lParam);
    }
}

}  // namespace ssaver::win32
