#pragma once
// SettingsDialog: the settings dialog's logic. It fills the dialog from the
// data folder (texts, contact links, description, picture), keeps the master
// volume following the slider while the dialog lives, stores the slider as the
// ini key Volume on OK and puts the master volume back when the dialog goes.
// The window (win32/win32_settings_dialog.h) calls the events below in the window layer's
// order (win32/window.h) and does what SettingsDialogView asks. Errors escape the handlers as exceptions; the
// window shows them in the standard error box and the dialog goes on.
#include "data/ini_file.h"
#include "imaging/bitmap.h"
#include "devices/audio_mixer.h"
#include "devices/input_messages.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ssaver {

// The dialog's components as the logic drives them.
class SettingsDialogView {
public:
    virtual ~SettingsDialogView() = default;

    virtual void setCaption(const std::string& text) = 0;
    virtual void setVolumeLabelText(const std::string& text) = 0;  // the volume label
    virtual void setOkButtonText(const std::string& text) = 0;     // the OK button; "&" marks the accelerator

    // The volume label and the volume slider together.
    virtual void setVolumeControlsVisible(bool visible) = 0;
    virtual bool volumeControlsVisible() = 0;
    virtual void setVolumeSliderEnabled(bool enabled) = 0;
    virtual int volumeSliderPosition() = 0;
    // Moves the thumb without raising the change event.
    virtual void setVolumeSliderPosition(int position) = 0;

    virtual void setNoShowCoverVisible(bool visible) = 0;  // the no-show cover
    // The web link and the e-mail link. A link that is not `live` opens nothing
    // and shows its caption as plain text at the same place.
    virtual void setWebLink(const std::string& text, bool visible, bool live) = 0;
    virtual void setEmailLink(const std::string& text, bool visible, bool live) = 0;
    virtual void setContactsVisible(bool visible) = 0;                      // the contacts strip
    virtual void setClientHeight(int height) = 0;

    // The description box: the text with its line breaks as CR LF.
    virtual void setDescription(const std::string& text) = 0;
    // Lines of the description box as it shows them, wrapped lines counted, and the
    // length of one of them (EM_GETLINECOUNT, EM_LINELENGTH).
    virtual int descriptionLineCount() = 0;
    virtual int descriptionLineLength(int line) = 0;

    // The built-in picture's hot areas: the support notice (two lines) and the home page address.
    virtual void setHotAreasVisible(bool visible) = 0;
    virtual bool supportHighlightVisible() = 0;  // the support highlight
    virtual void setSupportHighlightVisible(bool visible) = 0;
    virtual bool webHighlightVisible() = 0;  // the web highlight
    virtual void setWebHighlightVisible(bool visible) = 0;
    // The picture area shows `picture` stretched to 320x240 in place of the built-in one.
    virtual void setPicture(const Bitmap& picture) = 0;

    virtual void focusOkButton() = 0;
    // Makes MapRightButtonToLeft the application's message hook.
    virtual void installRightButtonMapping() = 0;
    // Closes the dialog the way the window layer does: close runs, the loop ends.
    virtual void close() = 0;

    // The owner window: EnableWindow and SetForegroundWindow.
    virtual void enableWindow(std::uintptr_t window, bool enabled) = 0;
    virtual void setForegroundWindow(std::uintptr_t window) = 0;
};

// Opens a web or mail address (data/link_address.h) through the shell with
// the "open" verb, maximised; failures are not reported.
class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    virtual void open(const std::string& target) = 0;
};

constexpr int kDialogClientWidth = 327;
constexpr int kHeightPictureOnly = 286;   // the picture and the volume strip
constexpr int kHeightWithContacts = 330;  // and the contacts strip
constexpr int kHeightWithDescription = 433;
constexpr int kVolumeSliderMax = 65535;

// What the dialog shows of a show, as the data folder's files would hold it:
// each part is absent where its file would be. A copy of the dialog shown to
// the show's maker is filled from it before the files exist.
struct SettingsDialogContent {
    struct Texts {
        std::string caption, volumeLabel, okButton;
    };
    std::optional<Texts> texts;  // "Language.dat"
    struct ShowSettings {
        std::string webLinkTarget, webLinkCaption, emailAddress, emailCaption;
        int soundMode = 1;
    };
    std::optional<ShowSettings> showSettings;  // lines 4 to 7 and 24 of the show settings file
    std::optional<std::string> description;    // "Settings.txt" as it is stored
    std::shared_ptr<const Bitmap> picture;     // "Config.bmp" or "Config.jpg", read
};

struct SettingsDialogArgs {
    std::uintptr_t prevForegroundWindow = 0;  // the owner; 0 for none
    std::string supportPageAddress;           // the support notice's page
    std::string homePageAddress;              // the home page area
};

class SettingsDialog {
public:
    // Holds the references for the dialog's life.
    SettingsDialog(SettingsDialogView& view, AudioMixer& mixer, IniFile& ini, ShellOpener& shell,
               SettingsDialogArgs args);

    // Volume set-up: with no mixer device the slider is disabled at 0; otherwise
    // the master volume found now is what teardown puts back.
    void load();
    // Reads "Language.dat", the show settings file (lines 4 to 7 and 24),
    // "Settings.txt", and sets the height. An error leaves the rest undone.
    void present();
    // Message hook, stored volume, the author's picture, focus to OK.
    void activate();
    // What present and then activate show, taken from `content` in place of
    // the data folder; the volume follows the slider on the mixer the dialog
    // was given. Reads no file and the ini not at all, installs no hook and
    // moves no focus.
    void presentContent(const SettingsDialogContent& content);
    // The slider moved (by the user, or by the dialog when it changed its position).
    void onVolumeSliderMoved();
    // Stores the slider as Volume (unless the volume is the system's to keep or
    // there is no mixer), then closes. A failed write leaves the dialog open.
    void onOkPressed();
    // OK or the close box: the owner enabled again and brought to the foreground.
    void close();
    // Puts back the master volume that load found.
    void teardown();
    // The session ends: the system ends the process once this returns, so the
    // master volume goes back now. Neither this nor teardown does it again.
    void endSession();

    // Each opens what linkTargetAddress, mailLinkAddress or webLinkAddress
    // makes of its target, and nothing when that is nothing.
    void onEmailLinkClicked();     // EmailAddress
    void onWebLinkClicked();       // WebLinkTarget
    void onSupportAreaClicked();   // the support page (either line of the notice)
    void onHomePageAreaClicked();  // the home page

    void onPointerOverPicture();  // hides both highlights
    void onPointerOverSupportArea();  // the support highlight alone
    void onPointerOverHomePageArea();  // the web highlight alone

    const std::string& dataPath() const { return dataPath_; }
    const std::string& webLinkTarget() const { return webLinkTarget_; }
    const std::string& emailAddress() const { return emailAddress_; }
    bool showSettingsFound() const { return showSettingsFound_; }
    bool keepSystemVolume() const { return keepSystemVolume_; }
    int initialMasterVolume() const { return initialMasterVolume_; }

private:
    // Clamps to the slider's range; a real change raises onVolumeSliderMoved.
    void moveVolumeSlider(int position);
    // Whether the dialog may read and write the master volume at all.
    bool ownsVolume() const;
    void readLanguageFile();
    void readShowSettingsFile();
    void applySoundMode(int soundMode);
    void showContacts();
    void loadDescription();
    void showDescription(const std::string& fileContents);
    void open(const std::optional<std::string>& address);
    bool descriptionHasText();
    // Hides the built-in picture's parts, then shows the file.
    void loadCustomPicture(const std::string& path, bool jpeg);
    // The hot areas, the highlights and the no-show cover.
    void hideBuiltInPicture();

    SettingsDialogView& view_;
    AudioMixer& mixer_;
    IniFile& ini_;
    ShellOpener& shell_;
    SettingsDialogArgs args_;

    std::string dataPath_;
    std::string webLinkTarget_;
    std::string webLinkCaption_;
    std::string emailAddress_;
    std::string emailCaption_;
    std::optional<std::string> webLinkOpens_;
    std::optional<std::string> emailLinkOpens_;
    bool showSettingsFound_ = false;
    bool keepSystemVolume_ = false;
    int initialMasterVolume_ = 0;
    bool volumeRestored_ = false;
};

// A text file's contents as the text box holds it: every line, as split at CR LF,
// a CR or an LF, followed by CR LF.
std::string descriptionBoxText(const std::string& fileContents);

}  // namespace ssaver
