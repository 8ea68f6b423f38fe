#pragma once
// The settings dialog on Win32: a fixed-size dialog window of 327 designed
// pixels client width with its panels (panel.h), the picture area (the built-in
// card with its hot areas and highlights, or the author's picture:
// settings_picture_area.h), the contact links (link_label.h), the volume strip
// (label, slider, OK button) and the description box. It raises
// the dialog logic's events (win32/window.h says when each runs) and does what
// SettingsDialogView asks.
//
// Every designed figure is mapped to the pixels of the monitor the dialog is on
// (base/device_pixels.h), and mapped again when the dialog moves to a monitor of
// another DPI. The keyboard is the system's dialog manager's: Tab and Shift+Tab
// walk the visible controls in the designed order, the arrows and Home, End,
// Page Up and Page Down move the slider, Enter and Space press the focused OK,
// Alt with the accelerator letter presses OK, Esc does nothing.
//
// Class names, for whoever looks for the parts from outside: the dialog is
// "TfrmConfig", its panels "SSaverConfigPanel", the picture area
// "SSaverConfigPicture", the contact links "SSaverConfigLink" (their window
// text is their caption); the slider, the button, the volume label and the text
// box are the system's controls.
#include "config/settings_dialog.h"
#include "win32/application.h"
#include "win32/button.h"
#include "win32/gdi.h"
#include "win32/read_only_edit.h"
#include "win32/static_text.h"
#include "win32/trackbar.h"
#include "win32/win32_audio_mixer.h"
#include "win32/win32_ini_file.h"
#include "win32/window.h"

#include <memory>
#include <string>

namespace ssaver::win32 {

class LinkLabel;
class Panel;
class SettingsPictureArea;

class Win32SettingsDialog : public Window, private SettingsDialogView, private ShellOpener {
public:
    // Creates the window owned (and disabled) by `owner` when it is not 0, by the
    // application window otherwise, with all its parts; then raises load. When
    // a part cannot be made, the owner is enabled again before the error leaves.
    Win32SettingsDialog(Application& application, const std::string& iniFileName, HWND owner);
    // The same with the ini's values handed over by the one who opens it (`ini`
    // must outlive the dialog): the data folder it reads, where OK stores the volume.
    Win32SettingsDialog(Application& application, IniFile& ini, HWND owner);
    // A copy for a show's maker: a disabled child window of `parent` with its
    // top left at (x, y), showing `content` as the screen saver would show the
    // show that holds it (SettingsDialog::presentContent). Its mixer and ini
    // are detached ones (config/detached_devices.h): it changes nothing of the
    // PC, takes no input and opens nothing. Errors leave the constructor.
    Win32SettingsDialog(HWND parent, int x, int y, const SettingsDialogContent& content);
    // Raises teardown; the master volume goes back to what load found.
    ~Win32SettingsDialog() override;

    // Raises present, centres the window on the screen at its final height,
    // shows and activates it, then raises activate.
    void show();
    SettingsDialog& dialog() { return dialog_; }
    int dpi() const { return dpi_; }

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // `handed` when the opener hands the ini, else the dialog's own.
    Win32SettingsDialog(Application& application, std::unique_ptr<IniFile> ownIni, IniFile* handed, HWND owner);

    // SettingsDialogView
    void setCaption(const std::string& text) override;
    void setVolumeLabelText(const std::string& text) override;
    void setOkButtonText(const std::string& text) override;
    void setVolumeControlsVisible(bool visible) override;
    bool volumeControlsVisible() override;
    void setVolumeSliderEnabled(bool enabled) override;
    int volumeSliderPosition() override;
    void setVolumeSliderPosition(int position) override;
    void setNoShowCoverVisible(bool visible) override;
    void setWebLink(const std::string& text, bool visible, bool live) override;
    void setEmailLink(const std::string& text, bool visible, bool live) override;
    void setContactsVisible(bool visible) override;
    void setClientHeight(int height) override;
    void setDescription(const std::string& text) override;
    int descriptionLineCount() override;
    int descriptionLineLength(int line) override;
    void setHotAreasVisible(bool visible) override;
    bool supportHighlightVisible() override;
    void setSupportHighlightVisible(bool visible) override;
    bool webHighlightVisible() override;
    void setWebHighlightVisible(bool visible) override;
    void setPicture(const Bitmap& picture) override;
    void focusOkButton() override;
    void installRightButtonMapping() override;
    void close() override;
    void enableWindow(std::uintptr_t window, bool enabled) override;
    void setForegroundWindow(std::uintptr_t window) override;
    // ShellOpener
    void open(const std::string& target) override;

    // The window, for the current DPI and designed client height.
    void createWindow(DWORD style, DWORD exStyle, HWND parent, int x, int y);
    void createControls();
    // Fonts for the current DPI, handed to the controls that use them; the
    // dialog owns them (control.h).
    void createFonts();
    // Places every part for the current client height and DPI.
    void layout();
    // The window's size for the current designed client height at the current DPI.
    void sizeWindow(int x, int y, UINT flags);
    int px(int designed) const;
    // Another window of this program became active in the dialog's place.
    bool lostToOwnWindow(HWND activated) const;

    Application* application_;  // none for a copy
    std::unique_ptr<AudioMixer> mixer_;
    std::unique_ptr<IniFile> ownIni_;  // the Windows directory's or a detached one, unless the opener hands one
    IniFile& ini_;
    SettingsDialog dialog_;
    HWND owner_;
    int dpi_;
    int clientHeight_ = kHeightPictureOnly;  // designed pixels
    bool activated_ = false;
    bool closing_ = false;
    HWND lastFocus_ = nullptr;  // the control to give the focus back to

    UniqueFont font_;
    UniqueFont linkFont_;
    UniqueFont captionFont_;
    // Parents before their children, so the children go first.
    std::unique_ptr<Panel> body_;
    std::unique_ptr<Panel> background_;
    std::unique_ptr<Panel> pictureFrame_;
    std::unique_ptr<SettingsPictureArea> picture_;
    std::unique_ptr<Panel> noShowCover_;
    std::unique_ptr<Panel> volumeStrip_;
    std::unique_ptr<StaticText> volumeLabel_;
    std::unique_ptr<Trackbar> volumeSlider_;
    std::unique_ptr<Button> okButton_;
    std::unique_ptr<Panel> contactsStrip_;
    std::unique_ptr<LinkLabel> emailLink_;
    std::unique_ptr<LinkLabel> webLink_;
    std::unique_ptr<ReadOnlyEdit> descriptionBox_;
};

}  // namespace ssaver::win32
