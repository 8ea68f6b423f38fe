#pragma once
// The settings dialog on Win32: a fixed-size dialog window of 327 pixels client
// width with its panels, the picture area (the built-in card with its hot areas
// and highlights, or the author's picture), the contact links, the volume strip
// (label, track bar, OK button) and the description box. It raises SettingsDialog's
// events in the window layer's order (window.h) and does what SettingsDialogView asks. Errors
// of the handlers go to the application's error box.
//
// Class names, for whoever looks for the parts from outside: the dialog is
// "TfrmConfig", its panels "SSaverConfigPanel", the picture area
// "SSaverConfigPicture", the contact links "SSaverConfigLink" (their window
// text is their caption); the track bar, the button and the text box are the
// system's controls.
#include "config/settings_dialog.h"
#include "win32/application.h"
#include "win32/win32_audio_mixer.h"
#include "win32/win32_ini_file.h"
#include "win32/window.h"

#include <memory>
#include <string>

namespace ssaver::win32 {

class ConfigPanel;
class ConfigPicture;
class ConfigLink;

class Win32SettingsDialog : public Window, private SettingsDialogView, private ShellOpener {
public:
    // Creates the window owned (and disabled) by `owner` when it is not 0, by the
    // application window otherwise, with all its parts; then raises load.
    Win32SettingsDialog(Application& application, const std::string& iniFileName, HWND owner);
    // Raises teardown; the master volume goes back to what load found.
    ~Win32SettingsDialog() override;

    // Raises present, centres the window on the screen at its final height,
    // shows and activates it, then raises activate.
    void show();
    SettingsDialog& dialog() { return dialog_; }

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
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
    void setWebLink(const std::string& text, bool visible) override;
    void setEmailLink(const std::string& text, bool visible) override;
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

    void createControls();
    // Places the aligned panels for the current client height.
    void layout();
    void sizeVolumeLabel();
    // Tab and Shift+Tab between the dialog's controls; true when it took the key.
    bool handleTabKey(const MSG& msg);
    // Alt with the button's accelerator letter presses OK; true when it took the key.
    bool handleAccelerator(const MSG& msg);

    Application& application_;
    Win32AudioMixer mixer_;
    Win32IniFile ini_;
    SettingsDialog dialog_;
    HWND owner_;
    int clientHeight_ = kHeightPictureOnly;
    bool activated_ = false;
    bool closing_ = false;

    UniqueGdiObject font_;
    UniqueGdiObject linkFont_;
    std::unique_ptr<ConfigPanel> body_;
    std::unique_ptr<ConfigPanel> background_;
    std::unique_ptr<ConfigPanel> pictureFrame_;
    std::unique_ptr<ConfigPicture> picture_;
    std::unique_ptr<ConfigPanel> noShowCover_;
    std::unique_ptr<ConfigPanel> contactsStrip_;
    std::unique_ptr<ConfigLink> emailLink_;
    std::unique_ptr<ConfigLink> webLink_;
    std::unique_ptr<ConfigPanel> volumeStrip_;
    HWND volumeLabel_ = nullptr;  // system controls: destroyed with their parents
    HWND volumeSlider_ = nullptr;
    HWND okButton_ = nullptr;
    HWND descriptionBox_ = nullptr;
};

}  // namespace ssaver::win32
