/*
 * Turns a data folder into a ShowDocument by running the show's own readers against targets that
 * store values instead of playing them. readFolder takes the show settings, then the dialog's
 * files, then the slides in number order. The public functions differ in what they do with
 * findings: readShowFolder gathers none, readOpenedShowFolder keeps those met while reading, and
 * checkOpenedShowFolder joins them to the folder check's own. openShowFolder runs the last two in
 * turn, while a caller that wants progress or cancelling calls them itself.
 */
#include "studio/show_folder_reading.h"

#include "base/code_page.h"
#include "base/error.h"
#include "base/file.h"
#include "base/utf8_path.h"
#include "data/data_folder.h"
#include "data/folder_ini.h"
#include "data/data_line_reader.h"
#include "data/dialog_file_names.h"
#include "data/ini_file.h"
#include "data/show_settings_file.h"
#include "data/show_settings_layout.h"
#include "data/slide_descriptor.h"
#include "transition/effect_table.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace ssaver {

namespace {

// The show's files hold their texts in the players' code page, the document
// (and writeShow, which puts them back) in UTF-8. A byte the code page gives no
// character stays as it is, and the save then names the text it cannot write.
std::string fromPlayers(const std::string& text) {
    return utf8FromCodePage(text, kWesternCodePage).value_or(text);
}

// The lowest byte comes first: 0xFF8000 gives {0, 128, 255}. Bits above the third byte are
// dropped.
Rgb rgbOf(std::uint32_t color) {
    return {static_cast<int>(color & 0xFF), static_cast<int>(color >> 8 & 0xFF), static_cast<int>(color >> 16 & 0xFF)};
}

// Takes what the loader applies to the show window as the document's values.
class SettingsTaker : public ShowSettingsTarget {
public:
    explicit SettingsTaker(ShowWideValues& show) : show_(show) {}
    void requestClose() override {}
    void hideCursorForShow() override {}
    void setBackgroundColor(std::uint32_t color) override { show_.backgroundColor = rgbOf(color); }
    void setStripVisible(bool) override {}
    void setStripColor(std::uint32_t color) override { show_.stripColor = rgbOf(color); }
    void setStripTextColor(std::uint32_t color) override { show_.stripTextColor = rgbOf(color); }
    void applySoundMode(int soundMode, int) override { show_.soundMode = soundMode; }

private:
    ShowWideValues& show_;
};

// Stands for the random choice, which the document keeps as such.
constexpr int kRandomChoice = -1;

// Collects what one descriptor sets. Each slide needs a fresh one, or values and music would carry
// over from the slide before.
class SlideTaker : public SlideDescriptorTarget {
public:
    void setDisplayInterval(unsigned milliseconds) override {
        // Whole seconds only: 2500 ms becomes 2.
        values.displaySeconds = static_cast<int>(milliseconds / 1000);
    }
    void setTransitionStyle(int style) override {
        // Tested first, because -1 would otherwise reach the last branch and be stored as a style
        // number.
        if (style == kRandomChoice)
            values.style = kRandomStyle;
        else if (style == 0)
            values.style = kNoTransition;
        else
            values.style = style > kEffectCount ? style - kEffectCount : style;  // 128..255 repeat 1..127
    }
    void setTransitionDelay(std::uint16_t milliseconds) override { values.delay = milliseconds; }
    void startSlideMusic(const std::string& name, const std::string& loopLine) override {
        // Kept beside the values, not in them: the music belongs to the whole show, and readFolder
        // chooses which name counts.
        music = fromPlayers(name);
        values.startsMusic = true;
        values.loopMusic = isLoopLine(loopLine);
    }
    // Answers with the marker instead of drawing a number, so that setTransitionStyle can tell a
    // random choice from a fixed style.
    int randomStyle() override { return kRandomChoice; }

    SlideValues values;
    std::string music;
};

// Joining an empty name ends the path with a separator and does not double one already there.
std::string dataPathOf(const std::string& folder) { return utf8Of(pathFromUtf8(folder) / ""); }

void readShowSettings(const std::string& dataPath, ShowWideValues& show) {
    FolderIni ini(dataPath);
    SettingsTaker taker(show);
    ShowSettings settings;
    LoadedShowData loaded;
    try {
        loadShowSettings(ini, taker, settings, loaded);
    } catch (const AppError&) {
        // The lines before the failing one are taken; the check names the line.
    }
    // Colours and the sound mode have already reached `show` through the taker; the rest comes
    // back in `settings` and is copied even when the load failed part way.
    show.stripText = fromPlayers(settings.stripText);
    show.launchText = fromPlayers(settings.launchText);
    show.fitToWindow = settings.fitToWindow;
    show.displayMode = settings.displayMode;
    show.spanAllMonitors = settings.spanAllMonitors;
    show.coverColor = rgbOf(settings.coverColor);

    // The dialog's lines, as it reads them.
    const std::string file = dataFile(dataPath, kShowSettingsFile);
    if (!fileExists(file)) return;
    try {
        namespace line = show_settings_line;
        DataLineReader reader(file);
        // Each text is assigned as it is read, so a failure at one keeps those before it.
        show.webLinkTarget = fromPlayers(reader.readLineAt(line::kWebLinkTarget));
        show.webLinkCaption = fromPlayers(reader.readLineAt(line::kWebLinkCaption));
        show.emailAddress = fromPlayers(reader.readLineAt(line::kEmailAddress));
        show.emailCaption = fromPlayers(reader.readLineAt(line::kEmailCaption));
        reader.close();
    } catch (const AppError&) {
    }
}

void readDialogFiles(const std::string& folder, const std::string& dataPath, ShowWideValues& show) {
    const std::string language = dataFile(dataPath, kLanguageFile);
    if (fileExists(language)) {
        DataLineReader reader(language);
        show.dialogCaption = fromPlayers(reader.readLine());
        show.volumeLabel = fromPlayers(reader.readLine());
        show.okButtonText = fromPlayers(reader.readLine());
        reader.close();
    }
    const std::string description = dataFile(dataPath, kDescriptionFile);
    if (fileExists(description)) show.description = fromPlayers(readWholeFile(description));
    // The order of this list is the preference, and the break keeps a JPEG from replacing a bitmap
    // already found.
    for (const char* name : {kAuthorBitmapFile, kAuthorJpegFile}) {
        if (fileExists(dataFile(dataPath, name))) {
            show.authorPicture = dataFile(dataPath, name);
            break;
        }
    }
    if (fileExists(dataFile(dataPath, kPreviewPictureFile))) show.previewPicture = dataFile(dataPath, kPreviewPictureFile);

    // The icon is named after the screen saver that plays the show.
    std::vector<std::string> icons;
    std::error_code error;
    // If the folder cannot be opened, `error` takes the failure and the loop has no entries, which
    // leaves the icon empty.
    for (const fs::directory_entry& entry : fs::directory_iterator(pathFromUtf8(folder), error)) {
        std::string extension = utf8Of(entry.path().extension());
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which the bytes of a non-ASCII extension can be.
        for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (extension == kIconExtension && entry.is_regular_file(error)) icons.push_back(utf8Of(entry.path().filename()));
    }
    // A directory lists its files in no fixed order; sorting makes the choice the same each time.
    // Of "Reef.ico" and "Ocean.ico", "Ocean.ico" is taken.
    std::sort(icons.begin(), icons.end());
    if (!icons.empty()) {
        show.icon = dataFile(dataPath, icons.front());
        // The reverse of iconFileFor: "Ocean.ico" gives "Ocean.scr".
        show.exeName = utf8Of(pathFromUtf8(icons.front()).stem()) + ".scr";
    }
}

// `findings` may be null, and differing music names then go unreported.
ShowDocument readFolder(const std::string& folder, std::vector<FolderFinding>* findings) {
    std::error_code error;
    if (!fs::is_directory(pathFromUtf8(folder), error)) throw AppError(folder + ": no such folder");
    // Opened only to learn whether the folder can be listed; otherwise an unreadable folder could
    // pass for a show without slides.
    fs::directory_iterator listing(pathFromUtf8(folder), error);
    if (error) throw AppError(folder + ": cannot read the folder (" + error.message() + ")");

    ShowDocument document;
    document.dataFolder = folder;
    const std::string dataPath = dataPathOf(folder);
    readShowSettings(dataPath, document.show);
    readDialogFiles(folder, dataPath, document.show);

    std::string musicName;
    // Slides count from 1 and end at the first missing descriptor: with 1, 2 and 4 there, only 1
    // and 2 are read.
    for (int index = 1;; ++index) {
        const std::string number = slideNumberText(index);
        const std::string descriptor = slideFileName(number, ".dat");
        if (!fileExists(dataFile(dataPath, descriptor))) break;
        SlideTaker taker;
        try {
            readSlideDescriptor(dataPath, number, DelayReading::Normal, taker);
        } catch (const AppError&) {
            // The lines read before the failure are taken; the check names it.
        }
        if (!taker.music.empty()) {
            // The first name met becomes the show's music. If slides 1, 3 and 5 name "a", "b" and
            // "a", the show gets "a" and only slide 3 yields a finding.
            if (musicName.empty()) musicName = taker.music;
            if (taker.music != musicName && findings)
                findings->push_back({descriptor, "starts the music \"" + taker.music + "\"; the studio gives a show one "
                                                 "music, \"" + musicName + "\", and saves that here"});
        }
        Slide slide;
        slide.values = taker.values;
        // The JPEG wins when both are there. With neither, the slide is still added with an empty
        // picture, so positions keep matching the file numbers.
        for (const char* extension : {".jpg", ".bmp"}) {
            const std::string picture = dataFile(dataPath, slideFileName(number, extension));
            if (fileExists(picture)) {
                slide.picture = picture;
                break;
            }
        }
        document.slides.push_back(std::move(slide));
    }
    // Set after the loop, since the first slide to name a music may be any of them.
    if (!musicName.empty()) document.show.music = dataFile(dataPath, musicName);
    return document;
}

}  // namespace

ShowDocument readShowFolder(const std::string& folder) { return readFolder(folder, nullptr); }

ShowDocument openShowFolder(const std::string& folder) {
    ShowDocument document = readOpenedShowFolder(folder);
    // The dereference holds because no `cancelled` is passed, and only a cancelled check gives
    // nothing. The result already includes the findings of the reading, so the assignment loses
    // none.
    document.findings = *checkOpenedShowFolder(document);
    return document;
}

ShowDocument readOpenedShowFolder(const std::string& folder) {
    std::vector<FolderFinding> findings;
    ShowDocument document = readFolder(folder, &findings);
    document.findings = std::move(findings);
    return document;
}

std::optional<std::vector<FolderFinding>> checkOpenedShowFolder(const ShowDocument& read,
                                                                const FolderCheckProgress& progress,
                                                                const std::function<bool()>& cancelled) {
    std::vector<FolderFinding> findings =
        checkShowFolder(read.dataFolder, {}, kWesternCodePage, progress, cancelled);
    // Asked again after the check, which may have stopped early: a partial list is dropped rather
    // than returned as if complete.
    if (cancelled && cancelled()) return std::nullopt;
    // `read` must still carry the findings of readOpenedShowFolder and not an earlier result of
    // this function, or the check's findings would be listed twice.
    findings.insert(findings.end(), read.findings.begin(), read.findings.end());
    return findings;
}

}  // namespace ssaver
