#include "config/settings_dialog.h"

#include "base/file.h"
#include "data/data_folder.h"
#include "data/data_line_reader.h"
#include "data/integer_text.h"
#include "imaging/bmp_file.h"
#include "imaging/jpeg_convert.h"
#include "show/music_and_volume.h"

#include <algorithm>
#include <utility>

namespace ssaver {

namespace {

constexpr int kWebLinkTargetLine = 4;
constexpr int kSoundModeLine = 24;

}  // namespace

TfrmConfig::TfrmConfig(SettingsDialogView& view, AudioMixer& mixer, IniFile& ini, ShellOpener& shell,
                       SettingsDialogArgs args)
    : view_(view), mixer_(mixer), ini_(ini), shell_(shell), args_(std::move(args)) {}

bool TfrmConfig::ownsVolume() const { return !keepSystemVolume_ && mixer_.deviceCount() > 0; }

void TfrmConfig::FormCreate() {
    if (mixer_.deviceCount() == 0) {
        view_.SetTrackBarEnabled(false);
        return;
    }
    view_.SetTrackBarEnabled(true);
    initialMasterVolume_ = GetMasterVolume(mixer_);
}

void TfrmConfig::FormShow() {
    dataPath_ = ini_.readString(kIniSection, kIniKeyPath, "");
    readLanguageFile();
    readShowSettingsFile();

    view_.SetWebLabel(webLinkCaption_, !webLinkCaption_.empty());
    view_.SetEmailLabel(emailCaption_, !emailCaption_.empty());
    if (!webLinkCaption_.empty() || !emailCaption_.empty())
        view_.SetClientHeight(kHeightWithContacts);
    else
        view_.SetContactsVisible(false);

    loadDescription();
}

void TfrmConfig::readLanguageFile() {
    const std::string path = dataFile(dataPath_, "Language.dat");
    if (!fileExists(path)) return;
    DataLineReader reader(path);
    view_.SetCaption(reader.readLine());
    view_.SetVolumeLabelText(reader.readLine());
    view_.SetOkButtonText(reader.readLine());
    reader.close();
}

void TfrmConfig::readShowSettingsFile() {
    const std::string path = dataFile(dataPath_, "Data.dat");
    if (!fileExists(path)) {
        view_.SetNoMovieVisible(true);
        return;
    }
    showSettingsFound_ = true;
    DataLineReader reader(path);
    reader.skipLines(kWebLinkTargetLine - 1);
    webLinkTarget_ = reader.readLine();
    webLinkCaption_ = reader.readLine();
    emailAddress_ = reader.readLine();
    emailCaption_ = reader.readLine();
    reader.skipLines(kSoundModeLine - kWebLinkTargetLine - 4);
    // A line that is not a number leaves the links and the description unread;
    // the reader closes the file on the way out.
    applySoundMode(textToInteger(reader.readLine()));
    reader.close();
}

void TfrmConfig::applySoundMode(int soundMode) {
    if (soundMode == kSoundModeSilent) {
        keepSystemVolume_ = false;
        view_.SetVolumeControlsVisible(false);
        setTrackBarPosition(0);
        if (mixer_.deviceCount() > 0) SetMasterVolume(mixer_, 0);
    } else if (soundMode == kSoundModeKeepSystem) {
        keepSystemVolume_ = true;
        view_.SetVolumeControlsVisible(false);
    } else {
        keepSystemVolume_ = false;
        setTrackBarPosition(GetMasterVolume(mixer_));
    }
}

void TfrmConfig::loadDescription() {
    const std::string path = dataFile(dataPath_, "Settings.txt");
    if (!fileExists(path)) return;
    view_.SetDescription(memoText(readWholeFile(path)));
    if (descriptionHasText()) view_.SetClientHeight(kHeightWithDescription);
}

bool TfrmConfig::descriptionHasText() {
    // The text box counts a last empty line (after the final line break) as a
    // line; the description does not.
    int lines = view_.DescriptionLineCount();
    if (lines > 0 && view_.DescriptionLineLength(lines - 1) == 0) --lines;
    return lines > 1 || (lines == 1 && view_.DescriptionLineLength(0) > 0);
}

void TfrmConfig::FormActivate() {
    view_.InstallRightButtonMapping();

    if (ownsVolume() && view_.VolumeControlsVisible()) {
        const int stored = ini_.readInteger(kIniSection, kIniKeyVolume, kNoVolume);
        setTrackBarPosition(stored == kNoVolume ? GetMasterVolume(mixer_) : stored);
    }

    if (showSettingsFound_) {
        const std::string bmp = dataFile(dataPath_, "Config.bmp");
        const std::string jpg = dataFile(dataPath_, "Config.jpg");
        if (fileExists(bmp))
            loadCustomPicture(bmp, false);
        else if (fileExists(jpg))
            loadCustomPicture(jpg, true);
    }

    view_.FocusOkButton();
}

void TfrmConfig::loadCustomPicture(const std::string& path, bool jpeg) {
    view_.SetHotAreasVisible(false);
    view_.SetSupportHighlightVisible(false);
    view_.SetWebHighlightVisible(false);
    view_.SetNoMovieVisible(false);
    view_.SetPicture(jpeg ? readJpegFile(path) : readBmpFile(path));
}

void TfrmConfig::setTrackBarPosition(int position) {
    position = std::clamp(position, 0, kTrackBarMax);
    if (position == view_.TrackBarPosition()) return;
    view_.SetTrackBarPosition(position);
    TrackBar1Change();
}

void TfrmConfig::TrackBar1Change() {
    if (ownsVolume()) SetMasterVolume(mixer_, view_.TrackBarPosition());
}

void TfrmConfig::btnOkClick() {
    if (ownsVolume()) ini_.writeInteger(kIniSection, kIniKeyVolume, view_.TrackBarPosition());
    view_.Close();
}

void TfrmConfig::FormClose() {
    if (args_.prevForegroundWindow == 0) return;
    view_.EnableWindow(args_.prevForegroundWindow, true);
    view_.SetForegroundWindow(args_.prevForegroundWindow);
}

void TfrmConfig::FormDestroy() {
    if (ownsVolume()) SetMasterVolume(mixer_, initialMasterVolume_);
}

void TfrmConfig::lblEmailAddressClick() { shell_.Open("mailto:" + emailAddress_); }
void TfrmConfig::lblWebAddressClick() { shell_.Open(webLinkTarget_); }
void TfrmConfig::Label2Click() { shell_.Open(args_.supportPageAddress); }
void TfrmConfig::Label4Click() { shell_.Open(args_.homePageAddress); }

void TfrmConfig::Image1MouseMove() {
    view_.SetWebHighlightVisible(false);
    view_.SetSupportHighlightVisible(false);
}

void TfrmConfig::Label2MouseMove() {
    if (view_.SupportHighlightVisible()) return;
    Image1MouseMove();
    view_.SetSupportHighlightVisible(true);
}

void TfrmConfig::Label4MouseMove() {
    if (view_.WebHighlightVisible()) return;
    Image1MouseMove();
    view_.SetWebHighlightVisible(true);
}

std::string memoText(const std::string& fileContents) {
    std::string text;
    text.reserve(fileContents.size() + fileContents.size() / 16);
    const std::size_t end = std::min(fileContents.find('\0'), fileContents.size());
    std::size_t pos = 0;
    while (pos < end) {
        std::size_t stop = fileContents.find_first_of("\r\n", pos);
        if (stop == std::string::npos || stop > end) stop = end;
        text.append(fileContents, pos, stop - pos);
        text += "\r\n";
        pos = stop;
        if (pos < end && fileContents[pos] == '\r') ++pos;
        if (pos < end && fileContents[pos] == '\n') ++pos;
    }
    return text;
}

}  // namespace ssaver
