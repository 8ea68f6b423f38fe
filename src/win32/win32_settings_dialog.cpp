#include "win32/win32_settings_dialog.h"

#include "base/device_pixels.h"
#include "config/detached_devices.h"
#include "config/maker_pages.h"
#include "win32/gdi.h"
#include "win32/link_label.h"
#include "win32/panel.h"
#include "win32/settings_picture_area.h"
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
constexpr DeviceBox kPictureBox{3, 3, SettingsPictureArea::kDesignedWidth, SettingsPictureArea::kDesignedHeight};
constexpr DeviceBox kVolumeLabelPlace{8, 12, 0, 0};
constexpr DeviceBox kVolumeSliderBox{80, 6, 155, 25};
constexpr int kThumbLength = 20;
constexpr DeviceBox kOkButtonBox{245, 6, 75, 25};
constexpr DeviceBox kEmailLinkBox{2, 4, 322, 15};
constexpr DeviceBox kWebLinkBox{2, 22, 322, 15};
constexpr int kFontHeight = -11;
constexpr int kLinkFontHeight = -12;
constexpr COLORREF kNavy = RGB(0, 0, 128);

// The dialog manager's command for Enter when no default button answers.
constexpr WORD kDialogManagerEnter = IDOK;
// Posted to itself when another window of the program took the dialog's place.
constexpr UINT kTakeForeground = WM_APP + 0x31;

UniqueFont createFont(int height, int weight, bool underline, const char* face) {
    return UniqueFont(CreateFontA(height, 0, 0, 0, weight, FALSE, underline, FALSE, DEFAULT_CHARSET,
                                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                  face));
}

// One of the dialog's panels: the button face, raised unless said otherwise.
std::unique_ptr<Panel> makePanel(HWND parent, bool bevel = true, COLORREF color = GetSysColor(COLOR_BTNFACE),
                                 bool visible = true) {
    Panel::Args args;
    args.parent = parent;
    args.color = color;
    args.visible = visible;
    args.bevel = bevel;
    args.className = kSettingsPanelClass;
    return std::make_unique<Panel>(args);
}

std::unique_ptr<LinkLabel> makeLink(HWND parent, const char* text, std::function<void()> onClick) {
    return std::make_unique<LinkLabel>(LinkLabel::Args{parent, text, kNavy, kSettingsLinkClass, std::move(onClick)});
}

void placeOnTop(HWND window) { SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }

}  // namespace

Win32SettingsDialog::Win32SettingsDialog(Application& application, const std::string& iniFileName, HWND owner)
    : Win32SettingsDialog(application, std::make_unique<Win32IniFile>(iniFileName), nullptr, owner) {}

Win32SettingsDialog::Win32SettingsDialog(Application& application, IniFile& ini, HWND owner)
    : Win32SettingsDialog(application, nullptr, &ini, owner) {}

Win32SettingsDialog::Win32SettingsDialog(Application& application, std::unique_ptr<IniFile> ownIni, IniFile* handed,
                                         HWND owner)
    : application_(&application),
      mixer_(std::make_unique<Win32AudioMixer>()),
      ownIni_(std::move(ownIni)),
      ini_(handed ? *handed : *ownIni_),
      dialog_(*this, *mixer_, ini_, *this,
              {reinterpret_cast<std::uintptr_t>(owner), kSupportPageAddress, kHomePageAddress}),
      owner_(owner),
      dpi_(windowDpi(nullptr)) {
    createWindow(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT,
                 owner ? owner : application.handle(), 0, 0);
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
    application_->guarded([&] { dialog_.load(); });
}

Win32SettingsDialog::Win32SettingsDialog(HWND parent, int x, int y, const SettingsDialogContent& content)
    : application_(nullptr),
      mixer_(std::make_unique<DetachedMixer>(kVolumeSliderMax / 2)),
      ownIni_(std::make_unique<DetachedIniFile>()),
      ini_(*ownIni_),
      dialog_(*this, *mixer_, ini_, *this, {0, kSupportPageAddress, kHomePageAddress}),
      owner_(nullptr),
      dpi_(windowDpi(parent)) {
    // Not a control parent: the dialog manager of the window it lies in passes over it.
    createWindow(WS_CHILD | WS_DISABLED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                 WS_EX_DLGMODALFRAME, parent, x, y);
    createControls();
    createFonts();
    layout();
    dialog_.load();
    dialog_.presentContent(content);
    ShowWindow(hwnd(), SW_SHOWNA);
}

void Win32SettingsDialog::createWindow(DWORD style, DWORD exStyle, HWND parent, int x, int y) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    RECT frame{0, 0, px(kDialogClientWidth), px(clientHeight_)};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    WindowCreateArgs args;
    args.className = kSettingsDialogClass;
    args.title = kSettingsDialogCaption;
    args.style = style;
    args.exStyle = exStyle;
    args.x = x;
    args.y = y;
    args.width = frame.right - frame.left;
    args.height = frame.bottom - frame.top;
    args.parent = parent;
    args.classStyle = 0;
    create(args);
}

Win32SettingsDialog::~Win32SettingsDialog() {
    if (application_) application_->guarded([&] { dialog_.teardown(); });
}

int Win32SettingsDialog::px(int designed) const { return toDevicePixels(designed, dpi_); }

void Win32SettingsDialog::createControls() {
    // Tab order within the body: the background, the volume strip, the contacts
    // strip, the description box; within the volume strip the slider, then OK.
    // The dialog manager follows the z-order, so each is placed in that order.
    body_ = makePanel(hwnd());
    background_ = makePanel(body_->hwnd());
    pictureFrame_ = makePanel(background_->hwnd());
    SettingsPictureArea::Events events{
        [this] { dialog_.onPointerOverPicture(); },
        [this] { dialog_.onPointerOverSupportArea(); },
        [this] { dialog_.onPointerOverHomePageArea(); },
        [this] { dialog_.onSupportAreaClicked(); },
        [this] { dialog_.onHomePageAreaClicked(); },
    };
    picture_ = std::make_unique<SettingsPictureArea>(pictureFrame_->hwnd(), dpi_, std::move(events));
    noShowCover_ = makePanel(background_->hwnd(), false, RGB(0, 0, 0), false);
    placeOnTop(noShowCover_->hwnd());

    volumeStrip_ = makePanel(body_->hwnd());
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

    contactsStrip_ = makePanel(body_->hwnd());
    emailLink_ = makeLink(contactsStrip_->hwnd(), kEmailLinkText, [this] { dialog_.onEmailLinkClicked(); });
    webLink_ = makeLink(contactsStrip_->hwnd(), kWebLinkText, [this] { dialog_.onWebLinkClicked(); });
    descriptionBox_ = std::make_unique<ReadOnlyEdit>(ReadOnlyEdit::Args{body_->hwnd()});
    // The volume strip comes first in the z-order: it stays in sight when the
    // contacts strip, left shown at the smallest height, overlaps it, and Tab
    // reaches the slider and OK before the description.
    placeOnTop(volumeStrip_->hwnd());
}

void Win32SettingsDialog::createFonts() {
    UniqueFont font = createFont(px(kFontHeight), FW_NORMAL, false, "MS Sans Serif");
    UniqueFont linkFont = createFont(px(kLinkFontHeight), FW_BOLD, true, "Arial");
    UniqueFont captionFont = createFont(px(kLinkFontHeight), FW_BOLD, false, "Arial");  // a dead link's
    volumeLabel_->setFont(font.get());
    okButton_->setFont(font.get());
    descriptionBox_->setFont(font.get());
    emailLink_->setFonts(linkFont.get(), captionFont.get());
    webLink_->setFonts(linkFont.get(), captionFont.get());
    // Only now that no control holds them may the old ones go.
    font_ = std::move(font);
    linkFont_ = std::move(linkFont);
    captionFont_ = std::move(captionFont);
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
    application_->guarded([&] { dialog_.present(); });
    RECT window;
    GetWindowRect(hwnd(), &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    SetWindowPos(hwnd(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    application_->setDialogWindow(hwnd());
    ShowWindow(hwnd(), SW_SHOW);
    ::SetForegroundWindow(hwnd());
    if (!activated_) {
        activated_ = true;
        application_->guarded([&] { dialog_.activate(); });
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
        if (wParam && application_) application_->guarded([&] { dialog_.endSession(); });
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

void Win32SettingsDialog::setWebLink(const std::string& text, bool visible, bool live) {
    webLink_->setText(text);
    webLink_->setLive(live);
    webLink_->setVisible(visible);
}

void Win32SettingsDialog::setEmailLink(const std::string& text, bool visible, bool live) {
    emailLink_->setText(text);
    emailLink_->setLive(live);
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
    application_->setMessageHook([](MSG& msg) { msg.message = mapRightButtonToLeft(msg.message); });
}

void Win32SettingsDialog::close() {
    if (closing_ || !application_) return;
    closing_ = true;
    application_->guarded([&] { dialog_.close(); });
    application_->terminate();
}

void Win32SettingsDialog::enableWindow(std::uintptr_t window, bool enabled) {
    ::EnableWindow(reinterpret_cast<HWND>(window), enabled);
}

void Win32SettingsDialog::setForegroundWindow(std::uintptr_t window) {
    ::SetForegroundWindow(reinterpret_cast<HWND>(window));
}

void Win32SettingsDialog::open(const std::string& target) {
    ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
}

}  // namespace ssaver::win32
