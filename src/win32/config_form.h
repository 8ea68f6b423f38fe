#pragma once
// The settings dialog on Win32: a fixed-size dialog window of 327 pixels client
// width with its panels, the picture area (the built-in card with its hot areas
// and highlights, or the author's picture), the contact links, the volume strip
// (label, track bar, OK button) and the description box. It raises TfrmConfig's
// events in the framework's order and does what SettingsDialogView asks. Errors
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

class ConfigForm : public Window, private SettingsDialogView, private ShellOpener {
public:
    // Creates the window owned (and disabled) by `owner` when it is not 0, by the
    // application window otherwise, with all its parts; then raises FormCreate.
    ConfigForm(Application& application, const std::string& iniFileName, HWND owner);
    // Raises FormDestroy; the master volume goes back to what FormCreate found.
    ~ConfigForm() override;

    // Raises FormShow, centres the window on the screen at its final height,
    // shows and activates it, then raises FormActivate.
    void show();
    TfrmConfig& form() { return form_; }

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // SettingsDialogView
    void SetCaption(const std::string& text) override;
    void SetVolumeLabelText(const std::string& text) override;
    void SetOkButtonText(const std::string& text) override;
    void SetVolumeControlsVisible(bool visible) override;
    bool VolumeControlsVisible() override;
    void SetTrackBarEnabled(bool enabled) override;
    int TrackBarPosition() override;
    void SetTrackBarPosition(int position) override;
    void SetNoMovieVisible(bool visible) override;
    void SetWebLabel(const std::string& text, bool visible) override;
    void SetEmailLabel(const std::string& text, bool visible) override;
    void SetContactsVisible(bool visible) override;
    void SetClientHeight(int height) override;
    void SetDescription(const std::string& text) override;
    int DescriptionLineCount() override;
    int DescriptionLineLength(int line) override;
    void SetHotAreasVisible(bool visible) override;
    bool SupportHighlightVisible() override;
    void SetSupportHighlightVisible(bool visible) override;
    bool WebHighlightVisible() override;
    void SetWebHighlightVisible(bool visible) override;
    void SetPicture(const Bitmap& picture) override;
    void FocusOkButton() override;
    void InstallRightButtonMapping() override;
    void Close() override;
    void EnableWindow(std::uintptr_t window, bool enabled) override;
    void SetForegroundWindow(std::uintptr_t window) override;
    // ShellOpener
    void Open(const std::string& target) override;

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
    TfrmConfig form_;
    HWND owner_;
    int clientHeight_ = kHeightPictureOnly;
    bool activated_ = false;
    bool closing_ = false;

    UniqueGdiObject font_;
    UniqueGdiObject linkFont_;
    std::unique_ptr<ConfigPanel> panel1_;
    std::unique_ptr<ConfigPanel> backPanel_;
    std::unique_ptr<ConfigPanel> panPicture_;
    std::unique_ptr<ConfigPicture> image1_;
    std::unique_ptr<ConfigPanel> panNoMovie_;
    std::unique_ptr<ConfigPanel> panContacts_;
    std::unique_ptr<ConfigLink> lblEmailAddress_;
    std::unique_ptr<ConfigLink> lblWebAddress_;
    std::unique_ptr<ConfigPanel> panel2_;
    HWND label1_ = nullptr;  // system controls: destroyed with their parents
    HWND trackBar1_ = nullptr;
    HWND btnOk_ = nullptr;
    HWND memo1_ = nullptr;
};

}  // namespace ssaver::win32
