/*
 * Hosts the running show in a topmost popup window and joins the window system to the show's
 * logic. Window messages, timer ticks and queued input go in to form_, slides_ and sound_; these
 * act back on the window through methods such as SetBounds, SetStripVisible and Close. Most calls
 * into the logic run through application_.guarded. The constructor builds the parts in dependency
 * order and calls FormCreate last, and the destructor calls FormDestroy while the parts still
 * exist.
 */
#include "win32/full_screen_form.h"

#include <cstdlib>

namespace ssaver::win32 {

namespace {
enum TimerId : UINT_PTR { kCloseTimer = 1, kTransitionTimer = 2, kLoopTimer = 3 };
constexpr int kStripHeight = 25;
}  // namespace

// A plain popup owned by the given window, which keeps it above its owner. The bounds set here
// last only until CreateCoverWindow sets the real ones.
CoverForm::CoverForm(HWND owner) {
    WindowCreateArgs args;
    args.className = "TfrmBlank";
    args.title = "frmBlank";
    args.style = WS_POPUP;
    args.x = 2;
    args.y = 107;
    args.width = 536;
    args.height = 348;
    args.parent = owner;
    create(args);
}

void CoverForm::setColor(COLORREF color) {
    color_ = color;
    InvalidateRect(hwnd(), nullptr, TRUE);
}

LRESULT CoverForm::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Painting the whole client area in color_ is all the drawing done here; returning 1 tells the
    // system that the background is already erased.
    if (message == WM_ERASEBKGND) {
        RECT client;
        GetClientRect(hwnd(), &client);
        HBRUSH brush = CreateSolidBrush(color_);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        DeleteObject(brush);
        return 1;
    }
    return Window::onMessage(message, wParam, lParam);
}

// form_ receives references to this object before the window exists, so its work on the window has
// to wait for FormCreate at the end of the body.
FullScreenForm::FullScreenForm(Application& application, const std::string& iniFileName)
    : application_(application), ini_(iniFileName), form_(*this, system_, passwords_, ini_) {
    WindowCreateArgs args;
    args.className = "TfrmFullScreen";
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

    backPanel_ = std::make_unique<Panel>(Panel::Args{hwnd(), RGB(0, 0, 0), RGB(255, 255, 255), true});
    panPressF12_ = std::make_unique<Panel>(Panel::Args{backPanel_->hwnd(), RGB(0, 0, 0), RGB(255, 255, 255), false});
    panPressF12_->setFont(CreateFontA(-16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial"));
    picShow1_ = std::make_unique<PicShowWindow>(backPanel_->hwnd());
    layout();

    // The timer callbacks read slides_ and sound_ when they fire, not now, so the timers can be
    // made first. They have to be, since ShowSound takes *loopTimer_.
    closeTimer_ = std::make_unique<Win32Timer>(hwnd(), kCloseTimer, 100,
                                               [this] { application_.guarded([&] { form_.CloseTimerTimer(); }); });
    transitionTimer_ = std::make_unique<Win32Timer>(
        hwnd(), kTransitionTimer, 1000, [this] { application_.guarded([&] { slides_->TransitionTimerTimer(); }); });
    loopTimer_ = std::make_unique<Win32Timer>(hwnd(), kLoopTimer, 500,
                                              [this] { application_.guarded([&] { sound_->LoopTimerTimer(); }); });
    sound_ = std::make_unique<ShowSound>(mixer_, mediaPlayer1_, *loopTimer_);
    audio_ = std::make_unique<ShowAudio>(*sound_, form_.Loaded);
    form_.SetShowVolume(audio_.get());

    SlideStage& stage = *this;
    slides_ = std::make_unique<SlideSequencer>(stage, picShow1_->picShow(), form_.Loaded, form_.Settings);
    picShow1_->setOnComplete([this] { application_.guarded([&] { slides_->PicShow1Complete(); }); });
    form_.SetSlideSequence(slides_.get());
    slides_->SetMusic(audio_.get());

    // Comes last because the handler may use the window, the panels, the audio and the slide
    // sequence, all of which are connected by now.
    application_.guarded([&] { form_.FormCreate(); });
}

FullScreenForm::~FullScreenForm() {
    application_.guarded([&] { form_.FormDestroy(); });
    // The hook installed by InstallInputFilter captures this object, so it must not outlive it.
    application_.setMessageHook(nullptr);
    // The covers are owned by this window, so they go while their owner still exists.
    covers_.clear();
}

void FullScreenForm::show() {
    // Runs before the window is shown, so bounds or colours it sets are in place at the first
    // appearance.
    application_.guarded([&] { form_.FormShow(); });
    ShowWindow(hwnd(), SW_SHOWNORMAL);
    SetForegroundWindow(hwnd());
}

LRESULT FullScreenForm::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;  // the panels cover the whole client area
    case WM_SIZE:
        layout();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) application_.guarded([&] { form_.FormActivate(); });
        return Window::onMessage(message, wParam, lParam);
    case WM_TIMER:
        // A timer pointer is still null if a message arrives during construction, hence the check
        // before the id is compared.
        for (Win32Timer* timer : {closeTimer_.get(), transitionTimer_.get(), loopTimer_.get()})
            if (timer && timer->id() == wParam) timer->tick();
        return 0;
    case WM_CLOSE:
        Close();
        return 0;
    case WM_QUERYENDSESSION:
        // Only answers whether the session may end; unlike Close, it neither runs FormClose nor
        // terminates the application.
        return form_.FormCloseQuery() ? TRUE : FALSE;
    default:
        return Window::onMessage(message, wParam, lParam);
    }
}

void FullScreenForm::layout() {
    // A WM_SIZE can arrive from create, before the panels are made.
    if (!backPanel_) return;
    RECT client;
    GetClientRect(hwnd(), &client);
    const int width = client.right, height = client.bottom;
    backPanel_->setBounds(0, 0, width, height);
    // The picture area gives up height only while the strip is visible. In a 1024 by 768 client
    // area it starts at 25 and is 743 high with the strip, or starts at 0 and is 768 high without
    // it.
    const int strip = panPressF12_->visible() ? kStripHeight : 0;
    panPressF12_->setBounds(0, 0, width, kStripHeight);
    picShow1_->setBounds(0, strip, width, height - strip);
}

void FullScreenForm::MoveTo(int left, int top) {
    SetWindowPos(hwnd(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FullScreenForm::SetBounds(const Rect& bounds) {
    setBounds(bounds.left, bounds.top, bounds.width(), bounds.height());
    layout();
}

void FullScreenForm::CreateCoverWindow(const Rect& bounds, std::uint32_t color) {
    auto cover = std::make_unique<CoverForm>(hwnd());
    // Shown without activation, so the input focus stays where it is.
    ShowWindow(cover->hwnd(), SW_SHOWNOACTIVATE);
    cover->setColor(color);
    cover->setBounds(bounds.left, bounds.top, bounds.width(), bounds.height());
    covers_.push_back(std::move(cover));
}

void FullScreenForm::AlignPicShow() { layout(); }

void FullScreenForm::SetBackgroundColor(std::uint32_t color) {
    backPanel_->setColor(color);
    picShow1_->setColor(color);  // the picture area takes its parent's colour
}

void FullScreenForm::SetStripVisible(bool visible) {
    panPressF12_->setVisible(visible);
    layout();
}

void FullScreenForm::RaiseApplication() {
    HWND top = application_.handle();
    // Climbs the Z order one window at a time until nothing lies above; the application window is
    // then inserted behind the window found. The call passes no flags, so it also moves that
    // window to 0,0, gives it zero size and activates it.
    for (HWND above = GetWindow(top, GW_HWNDPREV); above; above = GetWindow(top, GW_HWNDPREV)) top = above;
    SetWindowPos(application_.handle(), top, 0, 0, 0, 0, 0);
}

void FullScreenForm::InstallInputFilter() {
    // The filter works on a copy, and only the message number is written back; changes it makes to
    // wParam or the position are dropped.
    application_.setMessageHook([this](MSG& msg) {
        QueuedMessage queued{msg.message, static_cast<std::uintptr_t>(msg.wParam), msg.pt.x, msg.pt.y};
        form_.FilterInputMessage(queued);
        msg.message = queued.message;
    });
}

void FullScreenForm::Close() {
    // A refusal leaves the show running, with neither FormClose nor terminate called.
    if (!form_.FormCloseQuery()) return;
    application_.guarded([&] { form_.FormClose(); });
    application_.terminate();
}

// Without a seed, std::rand, which RandomBelow draws from, would repeat the same sequence on each
// run.
void FullScreenForm::SeedRandom() { std::srand(static_cast<unsigned>(GetTickCount())); }

int FullScreenForm::ShowWidth() {
    RECT client;
    GetClientRect(hwnd(), &client);
    return client.right;
}

int FullScreenForm::ShowHeight() {
    RECT client;
    GetClientRect(hwnd(), &client);
    return client.bottom;
}

// Returns 0 to count - 1; count must be from 1 to RAND_MAX, as 0 would divide by zero and a larger
// value would make limit 0 and the loop endless. With RAND_MAX 32767 and count 10, limit is 32760:
// a draw of 32763 is repeated, and 32759 gives 9.
int FullScreenForm::RandomBelow(int count) {
    // Draws past the last whole multiple of `count` are thrown back, so every
    // value is equally likely.
    const int limit = (RAND_MAX / count) * count;
    int drawn;
    do drawn = std::rand(); while (drawn >= limit);
    return drawn % count;
}

}  // namespace ssaver::win32
