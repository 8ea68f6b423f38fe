/*
 * Runs the window of the full-screen show. The constructor builds the window, its panels and its
 * sound, connects them to the controller and the slide sequencer, and raises load last. From then
 * on window messages, timer ticks and filtered input go to the controller, the sequencer and the
 * sound, and the first two act on the window through the FullScreenWindow and SlideStage
 * overrides. The strip and the picture area get their places in layout(), which runs again
 * whenever the size or the strip's visibility changes.
 */
#include "win32/win32_show_window.h"

#include "win32/window_names.h"

#include "base/device_pixels.h"
#include "win32/caption_strip.h"
#include "win32/window_dpi.h"

#include <cstdlib>

namespace ssaver::win32 {

namespace {
// WM_TIMER brings one of these in wParam, and onMessage ticks every timer whose id matches, so
// they must differ.
enum TimerId : UINT_PTR { kCloseTimer = 1, kTransitionTimer = 2, kLoopTimer = 3 };
}  // namespace

// The place and size here are provisional: createCoverWindow sets the monitor's bounds afterwards.
// For a popup, args.parent names the owner, so the cover stays above the show window in the
// z-order and is not clipped to it.
CoverWindow::CoverWindow(HWND owner) {
    WindowCreateArgs args;
    args.className = kCoverWindowClass;
    args.title = kCoverWindowTitle;
    args.style = WS_POPUP;
    args.x = 2;
    args.y = 107;
    args.width = 536;
    args.height = 348;
    args.parent = owner;
    create(args);
}

void CoverWindow::setColor(COLORREF color) {
    color_ = color;
    // TRUE asks for the background to be erased, and that is where the colour is painted.
    InvalidateRect(hwnd(), nullptr, TRUE);
}

LRESULT CoverWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) {
        RECT client;
        GetClientRect(hwnd(), &client);
        UniqueBrush brush(CreateSolidBrush(color_));
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush.get());
        return 1;
    }
    return Window::onMessage(message, wParam, lParam);
}

Win32ShowWindow::Win32ShowWindow(Application& application, const std::string& iniFileName)
    : Win32ShowWindow(application, std::make_unique<Win32IniFile>(iniFileName), nullptr, ShowRunOptions{}) {}

Win32ShowWindow::Win32ShowWindow(Application& application, IniFile& ini, ShowRunOptions options)
    : Win32ShowWindow(application, nullptr, &ini, options) {}

// One of `ownIni` and `handed` must be set. ini_ is bound through the member ownIni_, because the
// parameter has already been moved from. The timer handlers use slides_ and sound_, which are made
// only in the body; this works because a timer starts disabled.
Win32ShowWindow::Win32ShowWindow(Application& application, std::unique_ptr<Win32IniFile> ownIni, IniFile* handed,
                                 ShowRunOptions options)
    : application_(application),
      ownIni_(std::move(ownIni)),
      ini_(handed ? *handed : *ownIni_),
      closeTimer_(*this, kCloseTimer, 100, [this] { controller_.onCloseTimer(); }),
      transitionTimer_(*this, kTransitionTimer, 1000, [this] { slides_->onSlideTimer(); }),
      loopTimer_(*this, kLoopTimer, 500, [this] { sound_->onLoopTimer(); }),
      services_(closeTimer_, transitionTimer_, loopTimer_, options),
      controller_(*this, system_, passwords_, ini_, services_) {
    WindowCreateArgs args;
    args.className = kShowWindowClass;
    args.title = kFullScreenCaption;
    args.style = WS_POPUP | WS_CLIPCHILDREN;
    args.exStyle = WS_EX_TOPMOST;
    args.x = 293;
    args.y = 250;
    args.width = 335;
    args.height = 175;
    args.parent = application.handle();
    args.icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
    create(args);

    background_ = std::make_unique<Panel>(Panel::Args{hwnd(), RGB(0, 0, 0), RGB(255, 255, 255), true});
    captionStrip_ = std::make_unique<Panel>(Panel::Args{background_->hwnd(), RGB(0, 0, 0), RGB(255, 255, 255), false});
    pictureArea_ = std::make_unique<PicShowWindow>(background_->hwnd());
    // A WM_SIZE during create() finds no panels and layout() returns at once, so the first
    // placement is made here.
    layout();

    sound_ = std::make_unique<ShowSound>(mixer_, mediaPlayer_, loopTimer_);
    // audio_ keeps a reference to services_.loaded and reads dataPath at each music start, so it
    // sees data that load fills in later.
    audio_ = std::make_unique<ShowAudio>(*sound_, services_.loaded);
    controller_.setShowVolume(audio_.get());

    // SlideStage is a private base, so the conversion has to be made inside this class;
    // std::make_unique could not do it.
    SlideStage& stage = *this;
    slides_ = std::make_unique<SlideSequencer>(stage, pictureArea_->picShow(), services_);
    pictureArea_->setOnComplete([this] { application_.guarded([&] { slides_->onTransitionDone(); }); });
    controller_.setSlideStarter(slides_.get());
    slides_->setMusic(audio_.get());

    // Comes last because the overrides the controller can call use the panels made above.
    application_.guarded([&] { controller_.load(); });
}

Win32ShowWindow::~Win32ShowWindow() {
    // Teardown runs while the panels, the sound and the window still exist. The message hook
    // captures `this` and must be gone before the object is, and the covers go before the window
    // that owns them.
    application_.guarded([&] { controller_.teardown(); });
    application_.setMessageHook(nullptr);
    covers_.clear();
}

void Win32ShowWindow::show() {
    application_.guarded([&] { controller_.present(); });
    ShowWindow(hwnd(), SW_SHOWNORMAL);
    SetForegroundWindow(hwnd());
}

LRESULT Win32ShowWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;  // the panels cover the whole client area
    case WM_SIZE:
        layout();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) application_.guarded([&] { controller_.activate(); });
        return Window::onMessage(message, wParam, lParam);
    case WM_TIMER:
        for (Win32Timer* timer : {&closeTimer_, &transitionTimer_, &loopTimer_})
            if (timer->id() == wParam) timer->tick();
        return 0;
    case WM_CLOSE:
        // Not passed on to the default handling, which would destroy the window even when the
        // controller refuses to close.
        close();
        return 0;
    case WM_QUERYENDSESSION:
        // FALSE refuses the end of the Windows session.
        return controller_.mayClose() ? TRUE : FALSE;
    case WM_ENDSESSION:
        // The system ends the process right after this answer; FALSE: the end
        // was cancelled and the show goes on.
        if (wParam) application_.guarded([&] { controller_.endSession(); });
        return 0;
    default:
        return Window::onMessage(message, wParam, lParam);
    }
}

void Win32ShowWindow::layout() {
    if (!background_) return;
    RECT client;
    GetClientRect(hwnd(), &client);
    const int width = client.right, height = client.bottom;
    background_->setBounds(0, 0, width, height);
    // The strip is sized for the monitor the window is on.
    const int dpi = windowDpi(hwnd());
    // stripDpi_ starts at 0, so the first layout always makes a font.
    if (dpi != stripDpi_) {
        stripDpi_ = dpi;
        UniqueFont font = captionStripFont(dpi);
        captionStrip_->setFont(font.get());
        stripFont_ = std::move(font);  // the old one goes once the strip no longer holds it
    }
    const int stripHeight = toDevicePixels(kCaptionStripHeight, dpi);
    const int strip = captionStrip_->visible() ? stripHeight : 0;
    captionStrip_->setBounds(0, 0, width, stripHeight);
    // With a client height of 600 and a strip of 20 pixels, the picture area starts at 20 and is
    // 580 high; with the strip hidden it starts at 0 and takes all 600.
    pictureArea_->setBounds(0, strip, width, height - strip);
}

void Win32ShowWindow::moveTo(int left, int top) {
    SetWindowPos(hwnd(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32ShowWindow::setShowBounds(const Rect& bounds) {
    setBounds(bounds.left, bounds.top, bounds.width(), bounds.height());
    // Windows sends WM_SIZE only when the size changes; this call also covers a move at the same
    // size to a monitor of another DPI.
    layout();
}

void Win32ShowWindow::createCoverWindow(const Rect& bounds, std::uint32_t color) {
    auto cover = std::make_unique<CoverWindow>(hwnd());
    // Shown without activation, so the show window does not lose the keyboard to a cover.
    ShowWindow(cover->hwnd(), SW_SHOWNOACTIVATE);
    cover->setColor(color);
    cover->setBounds(bounds.left, bounds.top, bounds.width(), bounds.height());
    covers_.push_back(std::move(cover));
}

void Win32ShowWindow::alignPictureArea() { layout(); }

void Win32ShowWindow::setBackgroundColor(std::uint32_t color) {
    background_->setColor(color);
    pictureArea_->setColor(color);  // the picture area takes its parent's colour
}

void Win32ShowWindow::setStripVisible(bool visible) {
    captionStrip_->setVisible(visible);
    layout();
}

void Win32ShowWindow::raiseApplication() {
    HWND top = application_.handle();
    // GW_HWNDPREV gives the next window above, so the walk ends at the highest one in the z-order.
    for (HWND above = GetWindow(top, GW_HWNDPREV); above; above = GetWindow(top, GW_HWNDPREV)) top = above;
    SetWindowPos(application_.handle(), top, 0, 0, 0, 0, 0);
}

void Win32ShowWindow::installInputFilter() {
    application_.setMessageHook([this](MSG& msg) {
        // Only the message number is copied back: the filter can turn a message into another one,
        // but changes to its other fields are lost.
        QueuedMessage queued{msg.message, static_cast<std::uintptr_t>(msg.wParam), msg.pt.x, msg.pt.y};
        controller_.filterInputMessage(queued);
        msg.message = queued.message;
    });
}

void Win32ShowWindow::close() {
    // A refusal leaves everything as it is. Otherwise the controller closes first, and only then
    // is the application told to end.
    if (!controller_.mayClose()) return;
    application_.guarded([&] { controller_.close(); });
    application_.terminate();
}

void Win32ShowWindow::seedRandom() { std::srand(static_cast<unsigned>(GetTickCount())); }

int Win32ShowWindow::showWidth() {
    RECT client;
    GetClientRect(hwnd(), &client);
    return client.right;
}

int Win32ShowWindow::showHeight() {
    RECT client;
    GetClientRect(hwnd(), &client);
    return client.bottom;
}

// `count` must be from 1 to RAND_MAX: 0 divides by zero, and a larger one makes the limit 0, so
// the loop never ends. With RAND_MAX 32767 and a count of 10 the limit is 32760, and draws from
// 32760 to 32767 are repeated.
int Win32ShowWindow::randomBelow(int count) {
    // Draws past the last whole multiple of `count` are thrown back, so every
    // value is equally likely.
    const int limit = (RAND_MAX / count) * count;
    int drawn;
    do drawn = std::rand(); while (drawn >= limit);
    return drawn % count;
}

}  // namespace ssaver::win32
