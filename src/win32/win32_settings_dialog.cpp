#include "win32/win32_settings_dialog.h"

#include "base/device_pixels.h"
#include "config/maker_pages.h"
#include "imaging/resample.h"
#include "win32/gdi.h"
#include "win32/window_dpi.h"
#include "win32/window_names.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace ssaver::win32 {

namespace {

// Designed pixels, as laid out for 96 DPI.
constexpr int kBevel = 1;  // a raised panel's border: a line the system draws, one pixel at any DPI
constexpr int kBackgroundHeight = 246;
constexpr int kContactsHeight = 44;
constexpr int kVolumeStripHeight = 38;
constexpr DeviceBox kPictureBox{3, 3, 320, 240};
constexpr DeviceBox kVolumeLabelPlace{8, 12, 0, 0};
constexpr DeviceBox kVolumeSliderBox{80, 6, 155, 25};
constexpr int kThumbLength = 20;
constexpr DeviceBox kOkButtonBox{245, 6, 75, 25};
constexpr DeviceBox kEmailLinkBox{2, 4, 322, 15};
constexpr DeviceBox kWebLinkBox{2, 22, 322, 15};
constexpr int kFontHeight = -11;
constexpr int kLinkFontHeight = -12;
constexpr COLORREF kNavy = RGB(0, 0, 128);

// Places inside the picture frame, in designed pixels.
constexpr DeviceBox kSupportArea{91, 101, 137, 48};
constexpr DeviceBox kSupportAreaLine{61, 119, 198, 16};
constexpr DeviceBox kHomePageArea{65, 189, 184, 17};
constexpr DeviceBox kSupportHighlight{91, 102, 136, 16};
constexpr DeviceBox kWebHighlight{61, 187, 192, 19};

// The dialog manager's command for Enter when no default button answers.
constexpr WORD kDialogManagerEnter = IDOK;
// Posted to itself when another window of the program took the dialog's place.
constexpr UINT kTakeForeground = WM_APP + 0x31;

RECT rectOf(const DeviceBox& box) { return {box.left, box.top, box.left + box.width, box.top + box.height}; }

bool contains(const DeviceBox& box, int x, int y) {
    return x >= box.left && x < box.left + box.width && y >= box.top && y < box.top + box.height;
}

// A bitmap resource of the executable as a 24-bit picture; empty when missing.
Bitmap loadBitmapResource(const char* name) {
    UniqueBitmap handle(
        static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!handle) return {};
    BITMAP description{};
    GetObjectA(handle.get(), sizeof description, &description);
    Bitmap picture(description.bmWidth, std::abs(description.bmHeight));
    BITMAPINFO info = topDownBitmapInfo(picture.width(), picture.height());
    WindowDc screen(nullptr);
    if (!GetDIBits(screen.get(), handle.get(), 0, static_cast<UINT>(picture.height()),
                   picture.data(), &info, DIB_RGB_COLORS))
        return {};
    return picture;
}

// `source` at `width` x `height`: the same pixels when the size is its own,
// else rescaled by our resampler (GDI's stretching would blur or break up the
// card's small print).
Bitmap scaledTo(Bitmap source, int width, int height) {
    if (source.empty() || (source.width() == width && source.height() == height)) return source;
    Bitmap target(width, height);
    resampleBSpline(source.view(), target.view());
    return target;
}

void drawPicture(HDC dc, const Bitmap& picture, int x, int y) {
    if (picture.empty()) return;
    BITMAPINFO info = topDownBitmapInfo(picture.width(), picture.height());
    SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(picture.width()), static_cast<DWORD>(picture.height()), 0, 0, 0,
                      static_cast<UINT>(picture.height()), picture.data(), &info, DIB_RGB_COLORS);
}

HFONT createFont(int height, int weight, bool underline, const char* face) {
    return CreateFontA(height, 0, 0, 0, weight, FALSE, underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

std::string windowText(HWND window) {
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

void placeOnTop(HWND window) { SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }

}  // namespace

// A panel: the button-face colour with a raised one-pixel bevel, or a plain
// colour without one. The system controls on it report to it; it hands their
// notifications back to them.
class ConfigPanel : public Window {
public:
    ConfigPanel(HWND parent, bool bevel, COLORREF color = GetSysColor(COLOR_BTNFACE), bool visible = true)
        : bevel_(bevel), brush_(CreateSolidBrush(color)) {
        WindowCreateArgs args;
        args.className = kSettingsPanelClass;
        args.style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (visible ? WS_VISIBLE : 0);
        args.exStyle = WS_EX_CONTROLPARENT;  // the dialog manager walks into it
        args.parent = parent;
        args.classStyle = 0;
        create(args);
    }

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        LRESULT result = 0;
        if (Control::reflect(message, wParam, lParam, result)) return result;
        switch (message) {
        case WM_NEXTDLGCTL:
            // The text box's own Tab handling asks its parent, as it would a dialog.
            return SendMessageA(GetAncestor(hwnd(), GA_ROOT), message, wParam, lParam);
        case WM_CLOSE:
            return 0;  // the text box's Esc asks its parent to close; only the dialog closes, and not by Esc
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            const PaintDc paint(hwnd());
            const HDC dc = paint.get();
            RECT r;
            GetClientRect(hwnd(), &r);
            FillRect(dc, &r, brush_.get());
            if (bevel_) DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
            return 0;
        }
        default:
            return Window::onMessage(message, wParam, lParam);
        }
    }

private:
    bool bevel_;
    UniqueBrush brush_;
};

// The picture with what lies above it in the picture frame: the two highlight
// images and the transparent hot areas (the support notice's two lines and the
// home page's address). Mouse events go to the topmost visible part under the
// pointer, as they would to separate controls. Everything is drawn at the
// frame's DPI from the designed sizes.
class ConfigPicture : public Window {
public:
    struct Events {
        std::function<void()> pointerOverPicture, pointerOverSupportArea, pointerOverHomePageArea,
            supportAreaClicked, homePageAreaClicked;
    };

    ConfigPicture(HWND parent, int dpi, Events events)
        : events_(std::move(events)),
          card_(loadBitmapResource("ConfigCard")),
          support_(loadBitmapResource("ConfigSupport")),
          webSite_(loadBitmapResource("ConfigWebSite")) {
        WindowCreateArgs args;
        args.className = kSettingsPictureClass;
        args.style = WS_CHILD | WS_VISIBLE;
        args.parent = parent;
        args.classStyle = 0;
        create(args);
        setDpi(dpi);
    }

    // Sizes the area and draws every picture anew for `dpi`.
    void setDpi(int dpi) {
        dpi_ = dpi;
        const DeviceBox size = box({0, 0, kPictureBox.width, kPictureBox.height});
        setBounds(0, 0, size.width, size.height);
        shownCard_ = scaledTo(card_, size.width, size.height);
        shownPicture_ = scaledTo(picture_, size.width, size.height);
        const DeviceBox support = box(kSupportHighlight), web = box(kWebHighlight);
        shownSupport_ = scaledTo(support_, support.width, support.height);
        shownWebSite_ = scaledTo(webSite_, web.width, web.height);
        InvalidateRect(hwnd(), nullptr, FALSE);
    }

    void setHotAreasVisible(bool visible) { hotAreas_ = visible; }
    bool supportVisible() const { return supportVisible_; }
    bool webSiteVisible() const { return webSiteVisible_; }
    void setSupportVisible(bool visible) {
        if (visible == supportVisible_) return;
        supportVisible_ = visible;
        const RECT r = rectOf(box(kSupportHighlight));
        InvalidateRect(hwnd(), &r, FALSE);
    }
    void setWebSiteVisible(bool visible) {
        if (visible == webSiteVisible_) return;
        webSiteVisible_ = visible;
        const RECT r = rectOf(box(kWebHighlight));
        InvalidateRect(hwnd(), &r, FALSE);
    }
    void setPicture(const Bitmap& picture) {
        picture_ = picture;
        setDpi(dpi_);
    }

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            paint();
            return 0;
        case WM_MOUSEMOVE:
            pointerOver(hitTest(xOf(lParam), yOf(lParam)));
            return 0;
        case WM_LBUTTONDOWN:
            pressed_ = hitTest(xOf(lParam), yOf(lParam));
            return 0;
        case WM_LBUTTONUP: {
            const Part released = hitTest(xOf(lParam), yOf(lParam));
            const Part pressed = std::exchange(pressed_, Part::None);
            if (released != pressed) return 0;
            if (released == Part::SupportArea) events_.supportAreaClicked();
            if (released == Part::HomePageArea) events_.homePageAreaClicked();
            return 0;
        }
        default:
            return Window::onMessage(message, wParam, lParam);
        }
    }

private:
    enum class Part { None, Picture, Highlight, SupportArea, HomePageArea };

    static int xOf(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }
    static int yOf(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }
    DeviceBox box(const DeviceBox& designed) const { return toDevicePixels(designed, dpi_); }

    // Topmost first: the hot areas, the highlights, the picture.
    Part hitTest(int x, int y) const {
        if (hotAreas_ && (contains(box(kSupportArea), x, y) || contains(box(kSupportAreaLine), x, y)))
            return Part::SupportArea;
        if (hotAreas_ && contains(box(kHomePageArea), x, y)) return Part::HomePageArea;
        if ((supportVisible_ && contains(box(kSupportHighlight), x, y)) ||
            (webSiteVisible_ && contains(box(kWebHighlight), x, y)))
            return Part::Highlight;
        return Part::Picture;
    }

    void pointerOver(Part part) {
        switch (part) {
        case Part::Picture: events_.pointerOverPicture(); break;
        case Part::SupportArea: events_.pointerOverSupportArea(); break;
        case Part::HomePageArea: events_.pointerOverHomePageArea(); break;
        default: break;  // a highlight image has no handler of its own
        }
    }

    void paint() {
        const PaintDc paint(hwnd());
        const HDC dc = paint.get();
        drawPicture(dc, shownPicture_.empty() ? shownCard_ : shownPicture_, 0, 0);
        if (supportVisible_) drawPicture(dc, shownSupport_, box(kSupportHighlight).left, box(kSupportHighlight).top);
        if (webSiteVisible_) drawPicture(dc, shownWebSite_, box(kWebHighlight).left, box(kWebHighlight).top);
    }

    Events events_;
    int dpi_ = kDesignDpi;
    // As designed, and as shown at the current DPI.
    Bitmap card_, support_, webSite_;
    Bitmap picture_;  // the author's; empty: the card
    Bitmap shownCard_, shownSupport_, shownWebSite_, shownPicture_;
    bool hotAreas_ = true;
    bool supportVisible_ = false;
    bool webSiteVisible_ = false;
    Part pressed_ = Part::None;
};

// A contact link: centred text in its font and colour on the button face, the
// hand cursor, a click when the button goes down and up over it.
class ConfigLink : public Window {
public:
    ConfigLink(HWND parent, const std::string& text, std::function<void()> onClick) : onClick_(std::move(onClick)) {
        WindowCreateArgs args;
        args.className = kSettingsLinkClass;
        args.title = text;
        args.style = WS_CHILD;
        args.parent = parent;
        args.classStyle = 0;
        create(args);
    }

    // The font is the dialog's and must outlive the link.
    void setFont(HFONT font) {
        font_ = font;
        InvalidateRect(hwnd(), nullptr, FALSE);
    }
    void setText(const std::string& text) {
        SetWindowTextA(hwnd(), text.c_str());
        InvalidateRect(hwnd(), nullptr, FALSE);
    }

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            const PaintDc paint(hwnd());
            const HDC dc = paint.get();
            RECT r;
            GetClientRect(hwnd(), &r);
            FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
            SelectedObject font(dc, font_);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, kNavy);
            const std::string text = windowText(hwnd());
            DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_TOP | DT_SINGLELINE);
            return 0;
        }
        case WM_SETCURSOR:
            SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));  // IDC_HAND
            return TRUE;
        case WM_LBUTTONDOWN:
            pressed_ = true;
            return 0;
        case WM_LBUTTONUP: {
            RECT r;
            GetClientRect(hwnd(), &r);
            POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            if (std::exchange(pressed_, false) && PtInRect(&r, p)) onClick_();
            return 0;
        }
        default:
            return Window::onMessage(message, wParam, lParam);
        }
    }

private:
    HFONT font_ = nullptr;
    std::function<void()> onClick_;
    bool pressed_ = false;
};

Win32SettingsDialog::Win32SettingsDialog(Application& application, const std::string& iniFileName, HWND owner)
    : application_(application),
      ini_(iniFileName),
      dialog_(*this, mixer_, ini_, *this,
              {reinterpret_cast<std::uintptr_t>(owner), kSupportPageAddress, kHomePageAddress}),
      owner_(owner),
      dpi_(windowDpi(nullptr)) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);

    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    RECT frame{0, 0, px(kDialogClientWidth), px(clientHeight_)};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    WindowCreateArgs args;
    args.className = kSettingsDialogClass;
    args.title = kSettingsDialogCaption;
    args.style = style;
    args.exStyle = exStyle;
    args.width = frame.right - frame.left;
    args.height = frame.bottom - frame.top;
    args.parent = owner ? owner : application_.handle();
    args.classStyle = 0;
    create(args);
    if (owner_) ::EnableWindow(owner_, FALSE);
    // A part that cannot be made must not leave the owner disabled for good.
    struct OwnerGuard {
        HWND owner;
        ~OwnerGuard() {
            if (owner) ::EnableWindow(owner, TRUE);
        }
    } guard{owner_};

    // The monitor the window was made on decides its DPI from here on.
    if (const int dpi = windowDpi(hwnd()); dpi != dpi_) {
        dpi_ = dpi;
        sizeWindow(0, 0, SWP_NOMOVE);
    }
    createControls();
    createFonts();
    layout();
    guard.owner = nullptr;
    application_.guarded([&] { dialog_.load(); });
}

Win32SettingsDialog::~Win32SettingsDialog() { application_.guarded([&] { dialog_.teardown(); }); }

int Win32SettingsDialog::px(int designed) const { return toDevicePixels(designed, dpi_); }

void Win32SettingsDialog::createControls() {
    // Tab order within the body: the background, the volume strip, the contacts
    // strip, the description box; within the volume strip the slider, then OK.
    // The dialog manager follows the z-order, so each is placed in that order.
    body_ = std::make_unique<ConfigPanel>(hwnd(), true);
    background_ = std::make_unique<ConfigPanel>(body_->hwnd(), true);
    pictureFrame_ = std::make_unique<ConfigPanel>(background_->hwnd(), true);
    ConfigPicture::Events events{
        [this] { dialog_.onPointerOverPicture(); },
        [this] { dialog_.onPointerOverSupportArea(); },
        [this] { dialog_.onPointerOverHomePageArea(); },
        [this] { dialog_.onSupportAreaClicked(); },
        [this] { dialog_.onHomePageAreaClicked(); },
    };
    picture_ = std::make_unique<ConfigPicture>(pictureFrame_->hwnd(), dpi_, std::move(events));
    noShowCover_ = std::make_unique<ConfigPanel>(background_->hwnd(), false, RGB(0, 0, 0), false);
    placeOnTop(noShowCover_->hwnd());

    volumeStrip_ = std::make_unique<ConfigPanel>(body_->hwnd(), true);
    volumeLabel_ = std::make_unique<StaticText>(StaticText::Args{volumeStrip_->hwnd(), kVolumeLabelText});
    Trackbar::Args slider;
    slider.parent = volumeStrip_->hwnd();
    slider.maximum = kVolumeSliderMax;
    slider.tickFrequency = 6553;
    slider.lineSize = 1;
    slider.pageSize = 2;
    slider.thumbLength = px(kThumbLength);
    volumeSlider_ = std::make_unique<Trackbar>(slider);
    volumeSlider_->onChanged = [this] { dialog_.onVolumeSliderMoved(); };
    // Above the slider's blank margin, so a substitute font wider than the
    // designed one still shows the whole text.
    placeOnTop(volumeLabel_->hwnd());
    okButton_ = std::make_unique<Button>(Button::Args{volumeStrip_->hwnd(), kOkButtonText});
    okButton_->onClicked = [this] { dialog_.onOkPressed(); };

    contactsStrip_ = std::make_unique<ConfigPanel>(body_->hwnd(), true);
    emailLink_ = std::make_unique<ConfigLink>(contactsStrip_->hwnd(), kEmailLinkText,
                                              [this] { dialog_.onEmailLinkClicked(); });
    webLink_ = std::make_unique<ConfigLink>(contactsStrip_->hwnd(), kWebLinkText,
                                            [this] { dialog_.onWebLinkClicked(); });
    descriptionBox_ = std::make_unique<ReadOnlyEdit>(ReadOnlyEdit::Args{body_->hwnd()});
    // The volume strip comes first in the z-order: it stays in sight when the
    // contacts strip, left shown at the smallest height, overlaps it, and Tab
    // reaches the slider and OK before the description.
    placeOnTop(volumeStrip_->hwnd());
}

void Win32SettingsDialog::createFonts() {
    font_.reset(createFont(px(kFontHeight), FW_NORMAL, false, "MS Sans Serif"));
    linkFont_.reset(createFont(px(kLinkFontHeight), FW_BOLD, true, "Arial"));
    const HFONT font = font_.get();
    volumeLabel_->setFont(font);
    okButton_->setFont(font);
    descriptionBox_->setFont(font);
    emailLink_->setFont(linkFont_.get());
    webLink_->setFont(linkFont_.get());
}

void Win32SettingsDialog::layout() {
    const int width = px(kDialogClientWidth);
    const int height = px(clientHeight_);
    body_->setBounds(0, 0, width, height);
    // Aligned children fill the body inside its bevel: top ones from the top,
    // the volume strip at the bottom, the description box what is left between.
    const int inner = width - 2 * kBevel;
    int top = kBevel;
    const int bottom = height - kBevel - px(kVolumeStripHeight);
    background_->setBounds(kBevel, top, inner, px(kBackgroundHeight));
    top += px(kBackgroundHeight);
    int designedRest = clientHeight_ - 2 * kBevel - kBackgroundHeight - kVolumeStripHeight;
    if (contactsStrip_->visible()) {
        contactsStrip_->setBounds(kBevel, top, inner, px(kContactsHeight));
        top += px(kContactsHeight);
        designedRest -= kContactsHeight;
    }
    volumeStrip_->setBounds(kBevel, bottom, inner, px(kVolumeStripHeight));
    // Where the design leaves the box no height, rounding must not give it a
    // sliver (or a place in the Tab order).
    const int boxHeight = designedRest > 0 ? std::max(0, bottom - top) : 0;
    descriptionBox_->setBounds(kBevel, top, inner, boxHeight);
    descriptionBox_->setTabStop(boxHeight > 0);

    const DeviceBox picture = toDevicePixels(kPictureBox, dpi_);
    pictureFrame_->setBounds(picture.left, picture.top, picture.width, picture.height);
    noShowCover_->setBounds(picture.left, picture.top, picture.width, picture.height);
    picture_->setDpi(dpi_);

    const SIZE label = volumeLabel_->textSize(font_.get());
    volumeLabel_->setBounds(px(kVolumeLabelPlace.left), px(kVolumeLabelPlace.top), label.cx, label.cy);
    const DeviceBox slider = toDevicePixels(kVolumeSliderBox, dpi_);
    volumeSlider_->setBounds(slider.left, slider.top, slider.width, slider.height);
    volumeSlider_->setThumbLength(px(kThumbLength));
    const DeviceBox ok = toDevicePixels(kOkButtonBox, dpi_);
    okButton_->setBounds(ok.left, ok.top, ok.width, ok.height);
    const DeviceBox email = toDevicePixels(kEmailLinkBox, dpi_), web = toDevicePixels(kWebLinkBox, dpi_);
    emailLink_->setBounds(email.left, email.top, email.width, email.height);
    webLink_->setBounds(web.left, web.top, web.width, web.height);
}

void Win32SettingsDialog::sizeWindow(int x, int y, UINT flags) {
    RECT frame{0, 0, px(kDialogClientWidth), px(clientHeight_)};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(hwnd(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(hwnd(), GWL_EXSTYLE)));
    SetWindowPos(hwnd(), nullptr, x, y, frame.right - frame.left, frame.bottom - frame.top,
                 flags | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32SettingsDialog::show() {
    application_.guarded([&] { dialog_.present(); });
    RECT window;
    GetWindowRect(hwnd(), &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    SetWindowPos(hwnd(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    application_.setDialogWindow(hwnd());
    ShowWindow(hwnd(), SW_SHOW);
    ::SetForegroundWindow(hwnd());
    if (!activated_) {
        activated_ = true;
        application_.guarded([&] { dialog_.activate(); });
    }
}

bool Win32SettingsDialog::lostToOwnWindow(HWND activated) const {
    if (!activated || closing_ || GetWindowThreadProcessId(activated, nullptr) != GetCurrentThreadId()) return false;
    // A window the dialog owns (an error box, for one) is part of it.
    for (HWND w = activated; w; w = GetWindow(w, GW_OWNER))
        if (w == hwnd()) return false;
    return true;
}

LRESULT Win32SettingsDialog::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (Control::reflect(message, wParam, lParam, result)) return result;
    switch (message) {
    case WM_ERASEBKGND:
        return 0;  // the panels cover the whole client area
    case WM_CLOSE:
        close();
        return 0;
    case WM_COMMAND:
        // The dialog manager's Enter: a push button with the focus is pressed,
        // as a dialog's default button would be.
        if (LOWORD(wParam) == kDialogManagerEnter && lParam == 0 && okButton_->focused() && okButton_->enabled())
            SendMessageA(okButton_->hwnd(), BM_CLICK, 0, 0);
        return 0;  // Esc's IDCANCEL among them: the dialog has no cancel button
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (HWND focus = GetFocus(); focus && IsChild(hwnd(), focus)) lastFocus_ = focus;
            // Another window of this program took the dialog's place: the dialog
            // takes it back, once the switch is over.
            if (lostToOwnWindow(reinterpret_cast<HWND>(lParam))) PostMessageA(hwnd(), kTakeForeground, 0, 0);
            return 0;
        }
        return Window::onMessage(message, wParam, lParam);
    case WM_NEXTDLGCTL: {
        HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                     : GetNextDlgTabItem(hwnd(), GetFocus(), wParam != 0 ? TRUE : FALSE);
        if (target) SetFocus(target);
        return 0;
    }
    case kTakeForeground: {
        if (closing_ || !IsWindowEnabled(hwnd())) return 0;
        ::SetForegroundWindow(hwnd());
        // The keyboard focus goes back to the control that had it.
        HWND target = lastFocus_ && IsWindow(lastFocus_) && IsWindowVisible(lastFocus_) ? lastFocus_ : okButton_->hwnd();
        SetFocus(target);
        return 0;
    }
    case WM_ENDSESSION:
        // The system ends the process right after this answer.
        if (wParam) application_.guarded([&] { dialog_.endSession(); });
        return 0;
    case kWmDpiChanged: {
        dpi_ = LOWORD(wParam);
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        createFonts();
        sizeWindow(suggested->left, suggested->top, 0);
        layout();
        InvalidateRect(hwnd(), nullptr, TRUE);
        return 0;
    }
    default:
        return Window::onMessage(message, wParam, lParam);
    }
}

void Win32SettingsDialog::setCaption(const std::string& text) { SetWindowTextA(hwnd(), text.c_str()); }

void Win32SettingsDialog::setVolumeLabelText(const std::string& text) {
    volumeLabel_->setText(text);
    layout();
}

void Win32SettingsDialog::setOkButtonText(const std::string& text) { okButton_->setText(text); }

void Win32SettingsDialog::setVolumeControlsVisible(bool visible) {
    volumeLabel_->setVisible(visible);
    volumeSlider_->setVisible(visible);
}

bool Win32SettingsDialog::volumeControlsVisible() { return volumeSlider_->visible(); }

void Win32SettingsDialog::setVolumeSliderEnabled(bool enabled) { volumeSlider_->setEnabled(enabled); }

int Win32SettingsDialog::volumeSliderPosition() { return volumeSlider_->position(); }

void Win32SettingsDialog::setVolumeSliderPosition(int position) { volumeSlider_->setPosition(position); }

void Win32SettingsDialog::setNoShowCoverVisible(bool visible) { noShowCover_->setVisible(visible); }

void Win32SettingsDialog::setWebLink(const std::string& text, bool visible) {
    webLink_->setText(text);
    webLink_->setVisible(visible);
}

void Win32SettingsDialog::setEmailLink(const std::string& text, bool visible) {
    emailLink_->setText(text);
    emailLink_->setVisible(visible);
}

void Win32SettingsDialog::setContactsVisible(bool visible) {
    contactsStrip_->setVisible(visible);
    layout();
}

void Win32SettingsDialog::setClientHeight(int height) {
    clientHeight_ = height;
    sizeWindow(0, 0, SWP_NOMOVE);
    layout();
}

void Win32SettingsDialog::setDescription(const std::string& text) { descriptionBox_->setText(text); }

int Win32SettingsDialog::descriptionLineCount() { return descriptionBox_->lineCount(); }

int Win32SettingsDialog::descriptionLineLength(int line) { return descriptionBox_->lineLength(line); }

void Win32SettingsDialog::setHotAreasVisible(bool visible) { picture_->setHotAreasVisible(visible); }
bool Win32SettingsDialog::supportHighlightVisible() { return picture_->supportVisible(); }
void Win32SettingsDialog::setSupportHighlightVisible(bool visible) { picture_->setSupportVisible(visible); }
bool Win32SettingsDialog::webHighlightVisible() { return picture_->webSiteVisible(); }
void Win32SettingsDialog::setWebHighlightVisible(bool visible) { picture_->setWebSiteVisible(visible); }
void Win32SettingsDialog::setPicture(const Bitmap& picture) { picture_->setPicture(picture); }

void Win32SettingsDialog::focusOkButton() {
    okButton_->focus();
    lastFocus_ = okButton_->hwnd();
}

void Win32SettingsDialog::installRightButtonMapping() {
    application_.setMessageHook([](MSG& msg) { msg.message = mapRightButtonToLeft(msg.message); });
}

void Win32SettingsDialog::close() {
    if (closing_) return;
    closing_ = true;
    application_.guarded([&] { dialog_.close(); });
    application_.terminate();
}

void Win32SettingsDialog::enableWindow(std::uintptr_t window, bool enabled) {
    ::EnableWindow(reinterpret_cast<HWND>(window), enabled);
}

void Win32SettingsDialog::setForegroundWindow(std::uintptr_t window) {
    ::SetForegroundWindow(reinterpret_cast<HWND>(window));
}

void Win32SettingsDialog::open(const std::string& target) {
    ShellExecuteA(nullptr, nullptr, target.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
}

}  // namespace ssaver::win32
