/*
 * Builds the settings dialog from nested panels and system controls and joins it to dialog_, which
 * decides what input means and what is shown. System controls notify their panel, which sends the
 * message on to the top-level window; the painted picture and links report through callbacks
 * instead. Either way the call ends in dialog_ inside application_.guarded, and dialog_ answers
 * through the setters here. Fonts, controls and layout must be ready before dialog_.load() runs.
 * Tab and the OK button's accelerator are taken earlier, by a hook on the application's message
 * loop.
 */
#include "win32/config_form.h"

#include "config/maker_pages.h"
#include "win32/window_names.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <utility>
#include <vector>

namespace ssaver::win32 {

namespace {

// Together with the three heights below this fixes the smallest useful client height: 1 + 246 + 38
// + 1 = 286 pixels leave no room for the description box, and showing the contacts strip takes 44
// more.
constexpr int kBevel = 1;  // a raised panel's border, inside its client area
constexpr int kBackPanelHeight = 246;
constexpr int kContactsHeight = 44;
constexpr int kVolumeStripHeight = 38;
constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 240;
constexpr COLORREF kSilver = RGB(192, 192, 192);
constexpr COLORREF kNavy = RGB(0, 0, 128);

// Child places inside the picture frame.
constexpr RECT kSupportArea{91, 101, 91 + 137, 101 + 48};
// Widens the support area for one line of text only: the point (70, 125) lies in this rectangle
// but not in kSupportArea, and hitTest treats the two as one part.
constexpr RECT kSupportAreaLine{61, 119, 61 + 198, 119 + 16};
constexpr RECT kHomePageArea{65, 189, 65 + 184, 189 + 17};
constexpr RECT kSupportHighlight{91, 102, 91 + 136, 102 + 16};
constexpr RECT kWebHighlight{61, 187, 61 + 192, 187 + 19};

// The right and bottom edges are outside, as with PtInRect, so a rectangle from 65 with a width of
// 184 covers x from 65 to 248.
bool contains(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Null when the program has no such resource; drawBitmap then draws nothing, so a missing image
// leaves a gap but raises no error.
HBITMAP loadBitmapResource(const char* name) {
    return static_cast<HBITMAP>(
        LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

void drawBitmap(HDC dc, HBITMAP bitmap, int x, int y, int width, int height) {
    if (!bitmap) return;
    UniqueMemoryDc source(CreateCompatibleDC(dc));
    HGDIOBJ old = SelectObject(source.get(), bitmap);
    BitBlt(dc, x, y, width, height, source.get(), 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back before the memory context is released.
    SelectObject(source.get(), old);
}

// A negative height asks for the height of the characters themselves, without the internal leading
// that a positive one would include.
HFONT createFont(int height, int weight, bool underline, const char* face) {
    return CreateFontA(height, 0, 0, 0, weight, FALSE, underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

std::string windowText(HWND window) {
    // One more than the reported length, for the terminating null that GetWindowTextA writes. The
    // reported length may be larger than the text, so the string is then cut to the number of
    // characters really copied; an empty title gives an empty string.
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace

// A panel: the button-face colour with a raised one-pixel bevel, or a plain
// colour without one. The system controls on it report to it; it passes their
// notifications and colour requests on to the dialog.
class ConfigPanel : public Window {
public:
    ConfigPanel(HWND parent, bool bevel, COLORREF color = GetSysColor(COLOR_BTNFACE), bool visible = true)
        : bevel_(bevel), brush_(CreateSolidBrush(color)) {
        WindowCreateArgs args;
        args.className = kSettingsPanelClass;
        // WS_CLIPCHILDREN keeps the panel's full-area fill from painting over the controls on it,
        // and WS_CLIPSIBLINGS does the same for panels that overlap, such as the picture frame and
        // its cover.
        args.style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (visible ? WS_VISIBLE : 0);
        // Lets the system's dialog manager look inside the panel for controls instead of treating
        // it as one.
        args.exStyle = WS_EX_CONTROLPARENT;
        args.parent = parent;
        args.classStyle = 0;
        create(args);
    }

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_ERASEBKGND:
            // Reports the background as erased; WM_PAINT fills the whole client area itself, and
            // erasing first would flicker.
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(hwnd(), &paint);
            RECT r;
            GetClientRect(hwnd(), &r);
            FillRect(dc, &r, static_cast<HBRUSH>(brush_.get()));
            if (bevel_) DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
            EndPaint(hwnd(), &paint);
            return 0;
        }
        case WM_COMMAND:
        case WM_HSCROLL:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
            // GA_ROOT climbs the chain of parents, but not of owners, so it stops at the dialog
            // however deep the panel lies. The result must be handed back: for the colour requests
            // it is the brush with which the control paints its background.
            return SendMessageA(GetAncestor(hwnd(), GA_ROOT), message, wParam, lParam);
        default:
            return Window::onMessage(message, wParam, lParam);
        }
    }

private:
    bool bevel_;
    UniqueGdiObject brush_;
};

// The picture with what lies above it in the picture frame: the two highlight
// images and the transparent hot areas (the support notice's two lines and the
// home page address). Mouse events go to the topmost visible part under the
// pointer, as they would to separate controls.
class ConfigPicture : public Window {
public:
    // createControls fills these by position, so their order there must match the order here. All
    // of them must be set, as they are called without a test.
    struct Events {
        std::function<void()> pointerOverPicture, pointerOverSupportArea, pointerOverHomePageArea, supportAreaClicked, homePageAreaClicked;
    };

    ConfigPicture(HWND parent, Events events)
        : events_(std::move(events)),
          card_(loadBitmapResource("ConfigCard")),
          support_(loadBitmapResource("ConfigSupport")),
          webSite_(loadBitmapResource("ConfigWebSite")) {
        WindowCreateArgs args;
        args.className = kSettingsPictureClass;
        args.style = WS_CHILD | WS_VISIBLE;
        args.parent = parent;
        args.classStyle = 0;
        args.width = kPictureWidth;
        args.height = kPictureHeight;
        create(args);
    }

    // Nothing is repainted, because the hot areas are never drawn; the flag only changes what
    // hitTest returns.
    void setHotAreasVisible(bool visible) { hotAreas_ = visible; }
    bool supportVisible() const { return supportVisible_; }
    bool webSiteVisible() const { return webSiteVisible_; }
    void setSupportVisible(bool visible) {
        // Asking again for the present state costs no repaint, which matters when the request
        // comes with every mouse move.
        if (visible == supportVisible_) return;
        supportVisible_ = visible;
        // Only this rectangle is repainted. paint() draws the picture under it first, so hiding
        // the highlight brings the picture back.
        InvalidateRect(hwnd(), &kSupportHighlight, FALSE);
    }
    void setWebSiteVisible(bool visible) {
        if (visible == webSiteVisible_) return;
        webSiteVisible_ = visible;
        InvalidateRect(hwnd(), &kWebHighlight, FALSE);
    }
    void setPicture(const Bitmap& picture) {
        // An empty bitmap is allowed and brings the card back.
        picture_ = picture;
        InvalidateRect(hwnd(), nullptr, FALSE);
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
            mouseMove(hitTest(xOf(lParam), yOf(lParam)));
            return 0;
        case WM_LBUTTONDOWN:
            pressed_ = hitTest(xOf(lParam), yOf(lParam));
            return 0;
        case WM_LBUTTONUP: {
            const Part released = hitTest(xOf(lParam), yOf(lParam));
            // The press is cleared before any callback runs, so one press gives at most one click.
            // A release without a press leaves None here, which hitTest never returns, so it
            // always fails the comparison below.
            const Part pressed = std::exchange(pressed_, Part::None);
            if (released != pressed) return 0;
            // Pressing on one line of the support notice and releasing on the other still counts,
            // because both are the same part.
            if (released == Part::SupportLabel) events_.supportAreaClicked();
            if (released == Part::WebLabel) events_.homePageAreaClicked();
            return 0;
        }
        default:
            return Window::onMessage(message, wParam, lParam);
        }
    }

private:
    enum class Part { None, Image, Highlight, SupportLabel, WebLabel };

    // The cast through short keeps the sign: a pointer one pixel left of the window arrives as
    // 0xFFFF and must become -1, not 65535.
    static int xOf(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }
    static int yOf(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }

    // Topmost first: the labels, the highlights, the picture.
    Part hitTest(int x, int y) const {
        // The labels come before the highlights, so a highlight that appears under the pointer
        // does not take the clicks away from its label.
        if (hotAreas_ && (contains(kSupportArea, x, y) || contains(kSupportAreaLine, x, y))) return Part::SupportLabel;
        if (hotAreas_ && contains(kHomePageArea, x, y)) return Part::WebLabel;
        // A highlight can reach beyond its label. With the home page highlight shown, (62, 188) is
        // Highlight, since the label begins only at (65, 189); with it hidden, the same point is
        // Image.
        if ((supportVisible_ && contains(kSupportHighlight, x, y)) || (webSiteVisible_ && contains(kWebHighlight, x, y)))
            return Part::Highlight;
        return Part::Image;
    }

    void mouseMove(Part part) {
        switch (part) {
        case Part::Image: events_.pointerOverPicture(); break;
        case Part::SupportLabel: events_.pointerOverSupportArea(); break;
        case Part::WebLabel: events_.pointerOverHomePageArea(); break;
        default: break;  // a highlight image has no handler of its own
        }
    }

    // Draws from the bottom up, the picture or card and then the visible highlights, so the
    // highlights are never covered.
    void paint() {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd(), &paint);
        if (picture_.empty()) {
            drawBitmap(dc, static_cast<HBITMAP>(card_.get()), 0, 0, kPictureWidth, kPictureHeight);
        } else {
            BITMAPINFO info{};
            info.bmiHeader.biSize = sizeof(info.bmiHeader);
            info.bmiHeader.biWidth = picture_.width();
            info.bmiHeader.biHeight = -picture_.height();  // top-down rows, as Bitmap keeps them
            info.bmiHeader.biPlanes = 1;
            // StretchDIBits expects each row padded to a multiple of four bytes, so picture_ must
            // keep its rows that way: 101 pixels take 303 bytes of colour and one of padding.
            info.bmiHeader.biBitCount = 24;
            info.bmiHeader.biCompression = BI_RGB;
            // When the picture is shrunk, surplus rows and columns are dropped; the default mode
            // would combine them with a bitwise AND and darken a colour picture.
            SetStretchBltMode(dc, COLORONCOLOR);
            StretchDIBits(dc, 0, 0, kPictureWidth, kPictureHeight, 0, 0, picture_.width(), picture_.height(),
                          picture_.data(), &info, DIB_RGB_COLORS, SRCCOPY);
        }
        if (supportVisible_)
            drawBitmap(dc, static_cast<HBITMAP>(support_.get()), kSupportHighlight.left, kSupportHighlight.top,
                       kSupportHighlight.right - kSupportHighlight.left, kSupportHighlight.bottom - kSupportHighlight.top);
        if (webSiteVisible_)
            drawBitmap(dc, static_cast<HBITMAP>(webSite_.get()), kWebHighlight.left, kWebHighlight.top,
                       kWebHighlight.right - kWebHighlight.left, kWebHighlight.bottom - kWebHighlight.top);
        EndPaint(hwnd(), &paint);
    }

    Events events_;
    UniqueGdiObject card_;
    UniqueGdiObject support_;
    UniqueGdiObject webSite_;
    Bitmap picture_;  // the author's picture; empty: the card
    bool hotAreas_ = true;
    bool supportVisible_ = false;
    bool webSiteVisible_ = false;
    Part pressed_ = Part::None;
};

// A contact link: centred text in its font and colour on the button face, the
// hand cursor, a click when the button goes down and up over it.
class ConfigLink : public Window {
public:
    ConfigLink(HWND parent, HFONT font, const std::string& text, std::function<void()> onClick)
        : font_(font), onClick_(std::move(onClick)) {
        WindowCreateArgs args;
        args.className = kSettingsLinkClass;
        args.title = text;
        // Created hidden, without WS_VISIBLE: a link appears only once setWebLink or setEmailLink
        // shows it.
        args.style = WS_CHILD;
        args.parent = parent;
        args.classStyle = 0;
        create(args);
    }

    void setText(const std::string& text) {
        // The window's own title stores the text and WM_PAINT reads it back from there. Setting a
        // title does not repaint the client area, so the link must be invalidated as well.
        SetWindowTextA(hwnd(), text.c_str());
        InvalidateRect(hwnd(), nullptr, FALSE);
    }

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(hwnd(), &paint);
            RECT r;
            GetClientRect(hwnd(), &r);
            FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
            HGDIOBJ old = SelectObject(dc, font_);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, kNavy);
            const std::string text = windowText(hwnd());
            DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_TOP | DT_SINGLELINE);
            // The font belongs to the dialog and is only borrowed, so it must not stay selected in
            // the device context.
            SelectObject(dc, old);
            EndPaint(hwnd(), &paint);
            return 0;
        }
        case WM_SETCURSOR:
            SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));  // IDC_HAND
            // TRUE ends the cursor handling; the default handling would set the class cursor
            // again.
            return TRUE;
        case WM_LBUTTONDOWN:
            pressed_ = true;
            return 0;
        case WM_LBUTTONUP: {
            RECT r;
            GetClientRect(hwnd(), &r);
            POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            // exchange comes first in the condition, so the press is forgotten even when the
            // release misses the link.
            if (std::exchange(pressed_, false) && PtInRect(&r, p)) onClick_();
            return 0;
        }
        default:
            return Window::onMessage(message, wParam, lParam);
        }
    }

private:
    HFONT font_;  // the dialog's
    std::function<void()> onClick_;
    bool pressed_ = false;
};

Win32SettingsDialog::Win32SettingsDialog(Application& application, const std::string& iniFileName, HWND owner)
    : application_(application),
      ini_(iniFileName),
      dialog_(*this, mixer_, ini_, *this,
            {reinterpret_cast<std::uintptr_t>(owner), kSupportPageAddress, kHomePageAddress}),
      owner_(owner) {
    // Registers the trackbar's window class, without which creating the volume slider would fail.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);

    RECT frame{0, 0, kDialogClientWidth, clientHeight_};
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    // Grows the client rectangle to the outer one, with FALSE for no menu. The left and top edges
    // become negative, so the sizes below are differences: a border of 3 pixels turns 0..w into
    // -3..w + 3, a width of w + 6.
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    WindowCreateArgs args;
    args.className = kSettingsDialogClass;
    args.title = kSettingsDialogCaption;
    args.style = style;
    args.exStyle = exStyle;
    args.width = frame.right - frame.left;
    args.height = frame.bottom - frame.top;
    // For a popup window this is the owner, not a parent: the dialog stays above it and is not
    // clipped to it.
    args.parent = owner ? owner : application_.handle();
    args.classStyle = 0;
    create(args);
    // Makes the dialog modal to its owner. dialog_ was given the owner's handle and can enable it
    // again through enableWindow().
    if (owner_) ::EnableWindow(owner_, FALSE);

    font_.reset(createFont(-11, FW_NORMAL, false, "MS Sans Serif"));
    linkFont_.reset(createFont(-12, FW_BOLD, true, "Arial"));
    createControls();
    layout();
    // Comes last because the setters use the control handles and panels without testing them. An
    // error in loading is shown in a box and the dialog still opens.
    application_.guarded([&] { dialog_.load(); });
}

// Runs while the panels and fonts still exist, since members are destroyed only after this body.
// The guard keeps an error from leaving the destructor, which would end the program.
Win32SettingsDialog::~Win32SettingsDialog() { application_.guarded([&] { dialog_.teardown(); }); }

void Win32SettingsDialog::createControls() {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // The control only remembers the font handle, so font_ must live as long as the controls do.
    auto font = [&](HWND control) { SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), 0); };

    // Within the dialog body: the picture panel, the volume strip, the contacts strip, the description box.
    body_ = std::make_unique<ConfigPanel>(hwnd(), true);
    background_ = std::make_unique<ConfigPanel>(body_->hwnd(), true);
    pictureFrame_ = std::make_unique<ConfigPanel>(background_->hwnd(), true);
    pictureFrame_->setBounds(3, 3, kPictureWidth, kPictureHeight);
    // These callbacks run inside a window procedure, and an exception must not travel through the
    // system code that called it; the guard shows it in the error box instead.
    ConfigPicture::Events events{
        [this] { application_.guarded([&] { dialog_.onPointerOverPicture(); }); },
        [this] { application_.guarded([&] { dialog_.onPointerOverSupportArea(); }); },
        [this] { application_.guarded([&] { dialog_.onPointerOverHomePageArea(); }); },
        [this] { application_.guarded([&] { dialog_.onSupportAreaClicked(); }); },
        [this] { application_.guarded([&] { dialog_.onHomePageAreaClicked(); }); },
    };
    picture_ = std::make_unique<ConfigPicture>(pictureFrame_->hwnd(), std::move(events));
    noShowCover_ = std::make_unique<ConfigPanel>(background_->hwnd(), false, RGB(0, 0, 0), false);
    noShowCover_->setBounds(3, 3, kPictureWidth, kPictureHeight);
    // A new child window starts below its siblings. The cover is made after the picture frame and
    // lies at the same place, so it would stay hidden behind it if it were not raised.
    SetWindowPos(noShowCover_->hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    volumeStrip_ = std::make_unique<ConfigPanel>(body_->hwnd(), true);
    volumeLabel_ = CreateWindowExA(0, "STATIC", kVolumeLabelText, WS_CHILD | WS_VISIBLE | SS_LEFT, 8, 12, 0, 0,
                              volumeStrip_->hwnd(), nullptr, instance, nullptr);
    font(volumeLabel_);
    // The label is created with no size and gets it here, once its font is known.
    sizeVolumeLabel();
    // TBS_FIXEDLENGTH is what lets TBM_SETTHUMBLENGTH below fix the thumb's size, and
    // TBS_AUTOTICKS makes the tick frequency take effect.
    volumeSlider_ = CreateWindowExA(0, TRACKBAR_CLASSA, "",
                                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | TBS_HORZ | TBS_BOTTOM |
                                     TBS_AUTOTICKS | TBS_FIXEDLENGTH,
                                 80, 6, 155, 25, volumeStrip_->hwnd(), nullptr, instance, nullptr);
    SendMessageA(volumeSlider_, TBM_SETRANGEMIN, FALSE, 0);
    SendMessageA(volumeSlider_, TBM_SETRANGEMAX, FALSE, kVolumeSliderMax);
    // One tick every 6553 positions: 6553, 13106, 19659 and so on, up to the end of the range.
    SendMessageA(volumeSlider_, TBM_SETTICFREQ, 6553, 0);
    SendMessageA(volumeSlider_, TBM_SETTHUMBLENGTH, 20, 0);
    SendMessageA(volumeSlider_, TBM_SETLINESIZE, 0, 1);
    SendMessageA(volumeSlider_, TBM_SETPAGESIZE, 0, 2);
    SendMessageA(volumeSlider_, TBM_SETPOS, TRUE, 0);
    // Above the slider's blank margin, so a substitute font wider than the
    // designed one still shows the whole text.
    SetWindowPos(volumeLabel_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    okButton_ = CreateWindowExA(0, "BUTTON", kOkButtonText, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 245, 6, 75,
                             25, volumeStrip_->hwnd(), nullptr, instance, nullptr);
    font(okButton_);

    contactsStrip_ = std::make_unique<ConfigPanel>(body_->hwnd(), true);
    HFONT linkFont = static_cast<HFONT>(linkFont_.get());
    emailLink_ = std::make_unique<ConfigLink>(contactsStrip_->hwnd(), linkFont, kEmailLinkText, [this] {
        application_.guarded([&] { dialog_.onEmailLinkClicked(); });
    });
    emailLink_->setBounds(2, 4, 322, 15);
    webLink_ = std::make_unique<ConfigLink>(contactsStrip_->hwnd(), linkFont, kWebLinkText, [this] {
        application_.guarded([&] { dialog_.onWebLinkClicked(); });
    });
    webLink_->setBounds(2, 22, 322, 15);
    // When the two overlap (the contacts strip left shown at the smallest
    // height), the volume strip stays in sight.
    SetWindowPos(volumeStrip_->hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    // The size is zero until layout() gives the box the space between the other strips.
    descriptionBox_ = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                             WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY |
                                 ES_AUTOVSCROLL,
                             0, 0, 0, 0, body_->hwnd(), nullptr, instance, nullptr);
    font(descriptionBox_);
}

void Win32SettingsDialog::sizeVolumeLabel() {
    const std::string text = windowText(volumeLabel_);
    WindowDc screen(volumeLabel_);
    // A fresh device context holds the system font; measuring with that would give the label a
    // wrong size.
    HGDIOBJ old = SelectObject(screen.get(), font_.get());
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT draws nothing and only stretches r to the text: a text of 60 by 13 pixels leaves
    // r at 0, 0, 60, 13, so right and bottom are the size.
    DrawTextA(screen.get(), text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(screen.get(), old);
    SetWindowPos(volumeLabel_, nullptr, 0, 0, r.right, r.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// With a client height of 400 the picture panel takes 1 to 247, the contacts strip 247 to 291 and
// the volume strip 361 to 399, leaving the description box 70 pixels, or 114 when the contacts
// strip is hidden. It must run again whenever the height or the strip's visibility changes.
void Win32SettingsDialog::layout() {
    const int width = kDialogClientWidth;
    body_->setBounds(0, 0, width, clientHeight_);
    // Aligned children fill the dialog body inside its bevel: top ones from the top, the
    // volume strip at the bottom, the text box what is left between.
    const int inner = width - 2 * kBevel;
    int top = kBevel;
    int bottom = clientHeight_ - kBevel;
    background_->setBounds(kBevel, top, inner, kBackPanelHeight);
    top += kBackPanelHeight;
    if (contactsStrip_->visible()) {
        contactsStrip_->setBounds(kBevel, top, inner, kContactsHeight);
        top += kContactsHeight;
    }
    bottom -= kVolumeStripHeight;
    volumeStrip_->setBounds(kBevel, bottom, inner, kVolumeStripHeight);
    // At a height of 286 with the contacts strip shown, top is 291 and bottom 247; the difference
    // of -44 becomes 0 and the two strips overlap.
    SetWindowPos(descriptionBox_, nullptr, kBevel, top, inner, std::max(0, bottom - top), SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32SettingsDialog::show() {
    // Comes before the centring, so that a height set through setClientHeight() on the way is
    // counted. On a 1024 by 768 screen a window of 336 by 400 then lands at 344, 184.
    application_.guarded([&] { dialog_.present(); });
    RECT window;
    GetWindowRect(hwnd(), &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    SetWindowPos(hwnd(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(hwnd(), SW_SHOW);
    ::SetForegroundWindow(hwnd());
    if (!activated_) {
        // Set before the call, so activate() is started once in the dialog's life, even if show()
        // is entered again from within it or the call fails.
        activated_ = true;
        application_.guarded([&] { dialog_.activate(); });
    }
}

LRESULT Win32SettingsDialog::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 0;  // the panels cover the whole client area
    case WM_CLOSE:
        // The default handling would destroy the window at once; close() lets dialog_ finish and
        // ends the message loop instead.
        close();
        return 0;
    case WM_COMMAND:
        // The panels forward notifications unchanged, so lParam still holds the control's handle
        // and tells the sender.
        if (reinterpret_cast<HWND>(lParam) == okButton_ && HIWORD(wParam) == BN_CLICKED)
            application_.guarded([&] { dialog_.onOkPressed(); });
        return 0;
    case WM_HSCROLL:
        if (reinterpret_cast<HWND>(lParam) == volumeSlider_) application_.guarded([&] { dialog_.onVolumeSliderMoved(); });
        return 0;
    case WM_CTLCOLORSTATIC:
        // A read-only text box asks for its colours with this message, not with WM_CTLCOLOREDIT,
        // so only its handle tells it from the label and the slider.
        if (reinterpret_cast<HWND>(lParam) == descriptionBox_) {
            // Read-only, yet a text box: the window colour, not the face.
            SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        }
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        // The brush fills the control and the background colour fills behind its letters, so both
        // must name the same colour. System brushes are shared and are not deleted.
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    default:
        return Window::onMessage(message, wParam, lParam);
    }
}

void Win32SettingsDialog::setCaption(const std::string& text) { SetWindowTextA(hwnd(), text.c_str()); }

void Win32SettingsDialog::setVolumeLabelText(const std::string& text) {
    SetWindowTextA(volumeLabel_, text.c_str());
    // The label is only as large as its last text, so a longer one would be cut off without this.
    sizeVolumeLabel();
}

// The letter after "&" is also the accelerator: handleAccelerator reads the text at each key
// press, so nothing else has to be updated.
void Win32SettingsDialog::setOkButtonText(const std::string& text) { SetWindowTextA(okButton_, text.c_str()); }

void Win32SettingsDialog::setVolumeControlsVisible(bool visible) {
    ShowWindow(volumeLabel_, visible ? SW_SHOW : SW_HIDE);
    ShowWindow(volumeSlider_, visible ? SW_SHOW : SW_HIDE);
}

// Reads the slider's own style bit. IsWindowVisible would also ask its parents and answer false as
// long as the dialog itself is not on the screen. The label is always switched together with the
// slider, so one answer serves for both.
bool Win32SettingsDialog::volumeControlsVisible() { return (GetWindowLongA(volumeSlider_, GWL_STYLE) & WS_VISIBLE) != 0; }

void Win32SettingsDialog::setVolumeSliderEnabled(bool enabled) { ::EnableWindow(volumeSlider_, enabled); }

int Win32SettingsDialog::volumeSliderPosition() { return static_cast<int>(SendMessageA(volumeSlider_, TBM_GETPOS, 0, 0)); }

// The trackbar sends no WM_HSCROLL for a position set this way, so this does not come back as
// onVolumeSliderMoved().
void Win32SettingsDialog::setVolumeSliderPosition(int position) { SendMessageA(volumeSlider_, TBM_SETPOS, TRUE, position); }

void Win32SettingsDialog::setNoShowCoverVisible(bool visible) { noShowCover_->setVisible(visible); }

// The link is seen only while the contacts strip is shown too, as it is a child of that strip.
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
    // Showing or hiding the strip moves the top of the description box by 44 pixels.
    layout();
}

void Win32SettingsDialog::setClientHeight(int height) {
    clientHeight_ = height;
    RECT frame{0, 0, kDialogClientWidth, height};
    // The styles are read from the window itself, so the frame is computed for the ones it really
    // has.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(hwnd(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(hwnd(), GWL_EXSTYLE)));
    // The top left corner stays where it is and the window grows downwards; show() centres it.
    SetWindowPos(hwnd(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Needs the new clientHeight_, which is why that is stored first.
    layout();
}

void Win32SettingsDialog::setDescription(const std::string& text) { SetWindowTextA(descriptionBox_, text.c_str()); }

// Counts lines as wrapped on the screen, so the result depends on the box's width and font, which
// must be set before; an empty box counts as one line.
int Win32SettingsDialog::descriptionLineCount() { return static_cast<int>(SendMessageA(descriptionBox_, EM_GETLINECOUNT, 0, 0)); }

int Win32SettingsDialog::descriptionLineLength(int line) {
    const LRESULT start = SendMessageA(descriptionBox_, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
    return static_cast<int>(SendMessageA(descriptionBox_, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
}

void Win32SettingsDialog::setHotAreasVisible(bool visible) { picture_->setHotAreasVisible(visible); }
bool Win32SettingsDialog::supportHighlightVisible() { return picture_->supportVisible(); }
void Win32SettingsDialog::setSupportHighlightVisible(bool visible) { picture_->setSupportVisible(visible); }
bool Win32SettingsDialog::webHighlightVisible() { return picture_->webSiteVisible(); }
void Win32SettingsDialog::setWebHighlightVisible(bool visible) { picture_->setWebSiteVisible(visible); }
void Win32SettingsDialog::setPicture(const Bitmap& picture) { picture_->setPicture(picture); }

void Win32SettingsDialog::focusOkButton() { SetFocus(okButton_); }

void Win32SettingsDialog::installRightButtonMapping() {
    application_.setMessageHook([this](MSG& msg) {
        // Comes first, so the two key handlers and the later dispatch see the mapped message. The
        // picture and the links handle left-button messages alone.
        msg.message = mapRightButtonToLeft(msg.message);
        // Tab and the button's accelerator are the dialog's keys; they are then spent.
        if (handleTabKey(msg) || handleAccelerator(msg)) msg.message = WM_NULL;
    });
}

bool Win32SettingsDialog::handleTabKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB || !hwnd() || !IsChild(hwnd(), msg.hwnd)) return false;
    // The sign bit of the key state is set while the key is down.
    const bool back = GetKeyState(VK_SHIFT) < 0;
    // Tab order: the volume slider, the OK button, the description box; hidden, disabled or zero-height ones are passed.
    std::vector<HWND> order;
    for (HWND control : {volumeSlider_, okButton_, descriptionBox_}) {
        RECT r;
        GetClientRect(control, &r);
        // At the smallest dialog height the description box is still visible to the system but has
        // no height, and the focus would vanish in it.
        if (IsWindowVisible(control) && IsWindowEnabled(control) && r.bottom > 0) order.push_back(control);
    }
    // The key counts as handled even with nowhere to go, so it does not reach the dialog manager.
    if (order.empty()) return true;
    std::size_t at = 0;
    while (at < order.size() && order[at] != GetFocus()) ++at;
    const std::size_t n = order.size();
    // Adding n first keeps the unsigned subtraction from wrapping: going back from 0 of 3 gives (0
    // + 3 - 1) % 3 = 2, and forward from 2 gives 0. If the focus is on none of the listed
    // controls, at equals n and the first one gets it in both directions.
    const std::size_t next = at == n ? 0 : back ? (at + n - 1) % n : (at + 1) % n;
    SetFocus(order[next]);
    return true;
}

bool Win32SettingsDialog::handleAccelerator(const MSG& msg) {
    if (msg.message != WM_SYSCHAR || !hwnd() || (msg.hwnd != hwnd() && !IsChild(hwnd(), msg.hwnd))) return false;
    const std::string text = windowText(okButton_);
    const std::size_t amp = text.find('&');
    // A text without "&", or with it as the last character, has no accelerator letter.
    if (amp == std::string::npos || amp + 1 >= text.size() || !IsWindowEnabled(okButton_)) return false;
    const auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
    // With the text "&OK" both Alt+O and Alt+Shift+O match, as both sides are lowered. The
    // unsigned casts matter, because tolower is undefined for negative values other than EOF.
    if (lower(static_cast<unsigned char>(msg.wParam)) != lower(static_cast<unsigned char>(text[amp + 1]))) return false;
    // The button answers as to a real click: its BN_CLICKED goes to the volume strip, on to the
    // dialog and so to onOkPressed(), all before this call returns.
    SendMessageA(okButton_, BM_CLICK, 0, 0);
    return true;
}

void Win32SettingsDialog::close() {
    // A second WM_CLOSE, or a call from within dialog_.close(), must not run the closing steps
    // twice.
    if (closing_) return;
    closing_ = true;
    application_.guarded([&] { dialog_.close(); });
    // Reached even when dialog_.close() fails with a standard exception, because the guard catches
    // it; the loop ends in either case.
    application_.terminate();
}

void Win32SettingsDialog::enableWindow(std::uintptr_t window, bool enabled) {
    ::EnableWindow(reinterpret_cast<HWND>(window), enabled);
}

void Win32SettingsDialog::setForegroundWindow(std::uintptr_t window) { ::SetForegroundWindow(reinterpret_cast<HWND>(window)); }

void Win32SettingsDialog::open(const std::string& target) {
    // The null verb asks for the default action, so an address opens in the program registered for
    // its scheme.
    ShellExecuteA(nullptr, nullptr, target.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
}

}  // namespace ssaver::win32
