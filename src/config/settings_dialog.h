#pragma once
// TfrmConfig: the settings dialog's logic (savConf). It fills the dialog from the
// data folder (texts, contact links, description, picture), keeps the master
// volume following the slider while the dialog lives, stores the slider as the
// ini key Volume on OK and puts the master volume back when the dialog goes.
// The window itself (Win32) raises the events below in the framework's order and
// does what SettingsDialogView asks. Errors escape the handlers as exceptions; the
// window shows them in the standard error box and the dialog goes on.
#include "data/ini_file.h"
#include "imaging/bitmap.h"
#include "show/audio_mixer.h"
#include "show/input_watch.h"

#include <cstdint>
#include <string>

namespace ssaver {

// The dialog's components as the logic drives them.
class SettingsDialogView {
public:
    virtual ~SettingsDialogView() = default;

    virtual void SetCaption(const std::string& text) = 0;
    virtual void SetVolumeLabelText(const std::string& text) = 0;  // Label1
    virtual void SetOkButtonText(const std::string& text) = 0;     // btnOk; "&" marks the accelerator

    // Label1 and TrackBar1 together.
    virtual void SetVolumeControlsVisible(bool visible) = 0;
    virtual bool VolumeControlsVisible() = 0;
    virtual void SetTrackBarEnabled(bool enabled) = 0;
    virtual int TrackBarPosition() = 0;
    // Moves the thumb without raising the change event.
    virtual void SetTrackBarPosition(int position) = 0;

    virtual void SetNoMovieVisible(bool visible) = 0;  // panNoMovie
    virtual void SetWebLabel(const std::string& text, bool visible) = 0;    // lblWebAddress
    virtual void SetEmailLabel(const std::string& text, bool visible) = 0;  // lblEmailAddress
    virtual void SetContactsVisible(bool visible) = 0;                      // panContacts
    virtual void SetClientHeight(int height) = 0;

    // Memo1: the text with its line breaks as CR LF.
    virtual void SetDescription(const std::string& text) = 0;
    // Lines of Memo1 as the text box shows them, wrapped lines counted, and the
    // length of one of them (EM_GETLINECOUNT, EM_LINELENGTH).
    virtual int DescriptionLineCount() = 0;
    virtual int DescriptionLineLength(int line) = 0;

    // Label2, Label3 and Label4: the built-in picture's hot areas.
    virtual void SetHotAreasVisible(bool visible) = 0;
    virtual bool SupportHighlightVisible() = 0;  // imgSupport
    virtual void SetSupportHighlightVisible(bool visible) = 0;
    virtual bool WebHighlightVisible() = 0;  // imgWebSite
    virtual void SetWebHighlightVisible(bool visible) = 0;
    // Image1 shows `picture` stretched to 320x240 in place of the built-in one.
    virtual void SetPicture(const Bitmap& picture) = 0;

    virtual void FocusOkButton() = 0;
    // Makes MapRightButtonToLeft the application's message hook.
    virtual void InstallRightButtonMapping() = 0;
    // Closes the dialog through the framework: FormClose runs, the loop ends.
    virtual void Close() = 0;

    // The owner window: EnableWindow and SetForegroundWindow.
    virtual void EnableWindow(std::uintptr_t window, bool enabled) = 0;
    virtual void SetForegroundWindow(std::uintptr_t window) = 0;
};

// Opens a text through the shell with the default verb, maximised; failures are
// not reported.
class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    virtual void Open(const std::string& target) = 0;
};

// The message number MapRightButtonToLeft gives a queued message: a right
// button press becomes a left one, everything else stays.
constexpr unsigned mapRightButtonToLeft(unsigned message) {
    return message == kWmRButtonDown ? kWmLButtonDown : message;
}

constexpr int kDialogClientWidth = 327;
constexpr int kHeightPictureOnly = 286;   // the picture and the volume strip
constexpr int kHeightWithContacts = 330;  // and the contacts strip
constexpr int kHeightWithDescription = 433;
constexpr int kTrackBarMax = 65535;

struct SettingsDialogArgs {
    std::uintptr_t prevForegroundWindow = 0;  // the owner; 0 for none
    std::string supportPageAddress;           // Label2, Label3
    std::string homePageAddress;              // Label4
};

class TfrmConfig {
public:
    // Holds the references for the dialog's life.
    TfrmConfig(SettingsDialogView& view, AudioMixer& mixer, IniFile& ini, ShellOpener& shell,
               SettingsDialogArgs args);

    // Volume set-up: with no mixer device the slider is disabled at 0; otherwise
    // the master volume found now is what FormDestroy puts back.
    void FormCreate();
    // Reads "Language.dat", the show settings file (lines 4 to 7 and 24),
    // "Settings.txt", and sets the height. An error leaves the rest undone.
    void FormShow();
    // Message hook, stored volume, the author's picture, focus to OK.
    void FormActivate();
    // The slider moved (by the user, or by the dialog when it changed its position).
    void TrackBar1Change();
    // Stores the slider as Volume (unless the volume is the system's to keep or
    // there is no mixer), then closes. A failed write leaves the dialog open.
    void btnOkClick();
    // OK or the close box: the owner enabled again and brought to the foreground.
    void FormClose();
    // Puts back the master volume that FormCreate found.
    void FormDestroy();

    void lblEmailAddressClick();  // "mailto:" + EmailAddress
    void lblWebAddressClick();    // WebLinkTarget, unchanged
    void Label2Click();           // the support page (Label2 and Label3)
    void Label4Click();           // the home page

    void Image1MouseMove();  // hides both highlights
    void Label2MouseMove();  // the support highlight alone
    void Label4MouseMove();  // the web highlight alone

    const std::string& dataPath() const { return dataPath_; }
    const std::string& webLinkTarget() const { return webLinkTarget_; }
    const std::string& emailAddress() const { return emailAddress_; }
    bool showSettingsFound() const { return showSettingsFound_; }
    bool keepSystemVolume() const { return keepSystemVolume_; }
    int initialMasterVolume() const { return initialMasterVolume_; }

private:
    // Clamps to the slider's range; a real change raises TrackBar1Change.
    void setTrackBarPosition(int position);
    // Whether the dialog may read and write the master volume at all.
    bool ownsVolume() const;
    void readLanguageFile();
    void readShowSettingsFile();
    void applySoundMode(int soundMode);
    void loadDescription();
    bool descriptionHasText();
    // Hides the hot areas, the highlights and panNoMovie, then shows the file.
    void loadCustomPicture(const std::string& path, bool jpeg);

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
    bool showSettingsFound_ = false;
    bool keepSystemVolume_ = false;
    int initialMasterVolume_ = 0;
};

// A text file's contents as the text box holds it: every line, as split at CR LF,
// a CR or an LF, followed by CR LF.
std::string memoText(const std::string& fileContents);

}  // namespace ssaver
