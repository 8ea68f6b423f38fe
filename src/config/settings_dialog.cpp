/*
 * Fills a settings dialog through its view and keeps the mixer's master volume in step with the
 * slider. load() notes the starting volume and must run before present() or presentContent(),
 * since a silent show sets the level to 0. Those two show the texts, links and description, from
 * the data folder or from values in memory. activate() then places the slider and a picture of the
 * show's own. teardown() puts the starting volume back. ownsVolume() holds back the slider's, OK's
 * and teardown's writes where the system's level is to be kept.
 */
#include "config/settings_dialog.h"

#include "base/file.h"
#include "data/data_folder.h"
#include "data/data_line_reader.h"
#include "data/dialog_file_names.h"
#include "data/integer_text.h"
#include "data/link_address.h"
#include "data/show_settings_layout.h"
#include "devices/master_volume.h"
#include "imaging/bmp_file.h"
#include "imaging/jpeg_convert.h"

#include <algorithm>
#include <utility>

namespace ssaver {

SettingsDialog::SettingsDialog(SettingsDialogView& view, AudioMixer& mixer, IniFile& ini, ShellOpener& shell,
                       SettingsDialogArgs args)
    : view_(view), mixer_(mixer), ini_(ini), shell_(shell), args_(std::move(args)) {}

// False also without a mixer device: then the slider changes nothing, OK stores nothing and
// teardown() restores nothing.
bool SettingsDialog::ownsVolume() const { return !keepSystemVolume_ && mixer_.deviceCount() > 0; }

void SettingsDialog::load() {
    if (mixer_.deviceCount() == 0) {
        view_.setVolumeSliderEnabled(false);
        return;
    }
    view_.setVolumeSliderEnabled(true);
    initialMasterVolume_ = getMasterVolume(mixer_);
}

void SettingsDialog::present() {
    // Read first, as each data file's path is built from it.
    dataPath_ = ini_.readString(kIniSection, kIniKeyPath, "");
    readLanguageFile();
    readShowSettingsFile();
    showContacts();
    loadDescription();
}

void SettingsDialog::presentContent(const SettingsDialogContent& content) {
    if (content.texts) {
        view_.setCaption(content.texts->caption);
        view_.setVolumeLabelText(content.texts->volumeLabel);
        view_.setOkButtonText(content.texts->okButton);
    }
    if (content.showSettings) {
        showSettingsFound_ = true;
        webLinkTarget_ = content.showSettings->webLinkTarget;
        webLinkCaption_ = content.showSettings->webLinkCaption;
        emailAddress_ = content.showSettings->emailAddress;
        emailCaption_ = content.showSettings->emailCaption;
        applySoundMode(content.showSettings->soundMode);
    } else {
        view_.setNoShowCoverVisible(true);
    }
    showContacts();
    if (content.description) showDescription(*content.description);
    // A picture is shown only along with show settings, the same condition activate() applies to
    // the picture files.
    if (showSettingsFound_ && content.picture) {
        hideBuiltInPicture();
        view_.setPicture(*content.picture);
    }
}

void SettingsDialog::showContacts() {
    // The caption decides whether a link shows, the address whether it opens: a caption whose
    // address yields no value still appears, but open() does nothing on a click.
    webLinkOpens_ = linkTargetAddress(webLinkTarget_);
    emailLinkOpens_ = mailLinkAddress(emailAddress_);
    view_.setWebLink(webLinkCaption_, !webLinkCaption_.empty(), webLinkOpens_.has_value());
    view_.setEmailLink(emailCaption_, !emailCaption_.empty(), emailLinkOpens_.has_value());
    if (!webLinkCaption_.empty() || !emailCaption_.empty())
        view_.setClientHeight(kHeightWithContacts);
    else
        view_.setContactsVisible(false);
}

void SettingsDialog::readLanguageFile() {
    const std::string path = dataFile(dataPath_, kLanguageFile);
    if (!fileExists(path)) return;
    DataLineReader reader(path);
    view_.setCaption(reader.readLine());
    view_.setVolumeLabelText(reader.readLine());
    view_.setOkButtonText(reader.readLine());
    reader.close();
}

void SettingsDialog::readShowSettingsFile() {
    const std::string path = dataFile(dataPath_, kShowSettingsFile);
    if (!fileExists(path)) {
        view_.setNoShowCoverVisible(true);
        return;
    }
    // Set before the lines are read, so it stays true even when the sound mode line raises.
    showSettingsFound_ = true;
    namespace line = show_settings_line;
    DataLineReader reader(path);
    webLinkTarget_ = reader.readLineAt(line::kWebLinkTarget);
    webLinkCaption_ = reader.readLineAt(line::kWebLinkCaption);
    emailAddress_ = reader.readLineAt(line::kEmailAddress);
    emailCaption_ = reader.readLineAt(line::kEmailCaption);
    // A line that is not a number leaves the links and the description unread;
    // the reader closes the file on the way out.
    applySoundMode(textToInteger(reader.readLineAt(line::kSoundMode)));
    reader.close();
}

void SettingsDialog::applySoundMode(int soundMode) {
    if (soundMode == kSoundModeSilent) {
        // Set before the slider moves, because ownsVolume() reads it on the way to the mixer.
        keepSystemVolume_ = false;
        view_.setVolumeControlsVisible(false);
        moveVolumeSlider(0);
        // Needed besides the slider: moveVolumeSlider() returns early when the slider already
        // stands at 0, and the mixer would keep its level.
        if (mixer_.deviceCount() > 0) setMasterVolume(mixer_, 0);
    } else if (soundMode == kSoundModeKeepSystem) {
        keepSystemVolume_ = true;
        view_.setVolumeControlsVisible(false);
    } else {
        keepSystemVolume_ = false;
        moveVolumeSlider(getMasterVolume(mixer_));
    }
}

void SettingsDialog::loadDescription() {
    const std::string path = dataFile(dataPath_, kDescriptionFile);
    if (!fileExists(path)) return;
    showDescription(readWholeFile(path));
}

void SettingsDialog::showDescription(const std::string& fileContents) {
    view_.setDescription(descriptionBoxText(fileContents));
    // Runs after showContacts(), so this height replaces the one set for contacts alone.
    if (descriptionHasText()) view_.setClientHeight(kHeightWithDescription);
}

bool SettingsDialog::descriptionHasText() {
    // The text box counts a last empty line (after the final line break) as a
    // line; the description does not.
    int lines = view_.descriptionLineCount();
    if (lines > 0 && view_.descriptionLineLength(lines - 1) == 0) --lines;
    // One line "Hello" with its break counts as two lines, drops to one and has length 5, so the
    // result is true. A file of one line break drops to one line of length 0, so false; two line
    // breaks leave two lines, so true.
    return lines > 1 || (lines == 1 && view_.descriptionLineLength(0) > 0);
}

void SettingsDialog::activate() {
    view_.installRightButtonMapping();

    // A silent show has hidden the controls, so a stored level cannot undo its silence here.
    if (ownsVolume() && view_.volumeControlsVisible()) {
        const int stored = ini_.readInteger(kIniSection, kIniKeyVolume, kNoVolume);
        // With no stored level the slider takes the mixer's present one; a stored value out of
        // range is clamped.
        moveVolumeSlider(stored == kNoVolume ? getMasterVolume(mixer_) : stored);
    }

    if (showSettingsFound_) {
        const std::string bmp = dataFile(dataPath_, kAuthorBitmapFile);
        const std::string jpg = dataFile(dataPath_, kAuthorJpegFile);
        // The bitmap wins when both files exist.
        if (fileExists(bmp))
            loadCustomPicture(bmp, false);
        else if (fileExists(jpg))
            loadCustomPicture(jpg, true);
    }

    view_.focusOkButton();
}

void SettingsDialog::loadCustomPicture(const std::string& path, bool jpeg) {
    hideBuiltInPicture();
    view_.setPicture(jpeg ? readJpegFile(path) : readBmpFile(path));
}

// The hot areas and highlights are laid out for the built-in card, so they must go when another
// picture takes its place.
void SettingsDialog::hideBuiltInPicture() {
    view_.setHotAreasVisible(false);
    view_.setSupportHighlightVisible(false);
    view_.setWebHighlightVisible(false);
    view_.setNoShowCoverVisible(false);
}

void SettingsDialog::moveVolumeSlider(int position) {
    position = std::clamp(position, 0, kVolumeSliderMax);
    // An unchanged position skips the mixer too; otherwise the handler is called below so that the
    // mixer follows the slider.
    if (position == view_.volumeSliderPosition()) return;
    view_.setVolumeSliderPosition(position);
    onVolumeSliderMoved();
}

void SettingsDialog::onVolumeSliderMoved() {
    if (ownsVolume()) setMasterVolume(mixer_, view_.volumeSliderPosition());
}

void SettingsDialog::onOkPressed() {
    if (ownsVolume()) ini_.writeInteger(kIniSection, kIniKeyVolume, view_.volumeSliderPosition());
    view_.close();
}

void SettingsDialog::close() {
    if (args_.prevForegroundWindow == 0) return;
    // Enabled before it is brought forward, since a disabled window takes no input.
    view_.enableWindow(args_.prevForegroundWindow, true);
    view_.setForegroundWindow(args_.prevForegroundWindow);
}

void SettingsDialog::teardown() {
    if (volumeRestored_) return;
    // Set before restoring, so a second call, such as one after endSession(), leaves the volume
    // alone. The old level returns even after OK, which only stores the slider's position in the
    // ini.
    volumeRestored_ = true;
    if (ownsVolume()) setMasterVolume(mixer_, initialMasterVolume_);
}

void SettingsDialog::endSession() { teardown(); }

void SettingsDialog::open(const std::optional<std::string>& address) {
    if (address) shell_.open(*address);
}

void SettingsDialog::onEmailLinkClicked() { open(emailLinkOpens_); }
void SettingsDialog::onWebLinkClicked() { open(webLinkOpens_); }
// The maker's pages are build settings, held to the same rule as a show's links.
void SettingsDialog::onSupportAreaClicked() { open(webLinkAddress(args_.supportPageAddress)); }
void SettingsDialog::onHomePageAreaClicked() { open(webLinkAddress(args_.homePageAddress)); }

void SettingsDialog::onPointerOverPicture() {
    view_.setWebHighlightVisible(false);
    view_.setSupportHighlightVisible(false);
}

void SettingsDialog::onPointerOverSupportArea() {
    if (view_.supportHighlightVisible()) return;
    // Clears the other highlight first, so the two are not shown together.
    onPointerOverPicture();
    view_.setSupportHighlightVisible(true);
}

void SettingsDialog::onPointerOverHomePageArea() {
    if (view_.webHighlightVisible()) return;
    onPointerOverPicture();
    view_.setWebHighlightVisible(true);
}

// Gives each line a CR LF ending, whatever break the file used, and adds one after a last line
// that has none: "a", LF, "b" becomes "a", CR LF, "b", CR LF. An empty file gives an empty text.
std::string descriptionBoxText(const std::string& fileContents) {
    std::string text;
    text.reserve(fileContents.size() + fileContents.size() / 16);
    // The text ends at the first zero byte; without one, find() returns npos and the minimum is
    // the file's size.
    const std::size_t end = std::min(fileContents.find('\0'), fileContents.size());
    std::size_t pos = 0;
    while (pos < end) {
        std::size_t stop = fileContents.find_first_of("\r\n", pos);
        if (stop == std::string::npos || stop > end) stop = end;
        text.append(fileContents, pos, stop - pos);
        text += "\r\n";
        pos = stop;
        // Steps over CR, LF or the pair as one break, so CR LF does not yield an extra empty line;
        // LF followed by CR counts as two.
        if (pos < end && fileContents[pos] == '\r') ++pos;
        if (pos < end && fileContents[pos] == '\n') ++pos;
    }
    return text;
}

}  // namespace ssaver
