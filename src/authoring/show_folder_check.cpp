/*
 * Reads a data folder through the show's own loaders and reports what would go wrong as findings,
 * each a file name with a message. checkShowFolder raises for a folder it cannot list, then
 * FolderChecker checks the start-up, the dialog files, the slides in order and the slide files
 * left over. The start-up check comes first because it decides whether slides are looked at, and
 * because it loads the settings that the picture check uses later. An AppError from a file being
 * checked becomes a finding, and the run goes on.
 */
#include "authoring/show_folder_check.h"

#include "authoring/dialog_files.h"
#include "authoring/icon_file.h"
#include "authoring/text_case.h"
#include "base/error.h"
#include "base/file.h"
#include "base/utf8_path.h"
#include "data/data_folder.h"
#include "data/folder_ini.h"
#include "data/data_line_reader.h"
#include "data/dialog_file_names.h"
#include "data/ini_file.h"
#include "data/integer_text.h"
#include "data/link_address.h"
#include "data/show_settings_file.h"
#include "data/show_settings_layout.h"
#include "data/slide_descriptor.h"
#include "data/slide_descriptor_layout.h"
#include "imaging/bmp_file.h"
#include "imaging/jpeg_convert.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace ssaver {

namespace {

// Takes the settings the loader applies; only a close request matters here.
class SettingsProbe : public ShowSettingsTarget {
public:
    // checkStart reads this flag after the load to tell a show that closes at once from one that
    // runs.
    void requestClose() override { closed = true; }
    void hideCursorForShow() override {}
    void setBackgroundColor(std::uint32_t) override {}
    void setStripVisible(bool) override {}
    void setStripColor(std::uint32_t) override {}
    void setStripTextColor(std::uint32_t) override {}
    void applySoundMode(int, int) override {}
    bool closed = false;
};

// Takes what a slide's descriptor sets and keeps one fact, whether music was started, which
// checkDescriptor compares with the music line. The random style is a fixed 1, so no chance enters
// a check; the style set is ignored anyway.
class SlideProbe : public SlideDescriptorTarget {
public:
    void setDisplayInterval(unsigned) override {}
    void setTransitionStyle(int) override {}
    void setTransitionDelay(std::uint16_t) override {}
    void startSlideMusic(const std::string&, const std::string&) override { musicStarts = true; }
    int randomStyle() override { return 1; }
    bool musicStarts = false;
};

// Puts an error into the words the user would see, so that a finding can be matched with the box
// on the screen.
std::string quotedBox(const std::exception& error) { return "the error box \"" + errorBoxText(error.what()) + "\""; }

// Lines as the show's line reader counts them.
int lineCount(const std::string& file) {
    // Errors pass through to the caller, which reports them. A file that is at its end straight
    // away counts 0 lines.
    DataLineReader reader(file);
    int lines = 0;
    for (; !reader.atEnd(); ++lines) reader.readLine();
    reader.close();
    return lines;
}

// Whole seconds, rounded down: 1000 gives "1 second", 4999 gives "4 seconds" and 999 gives "0
// seconds".
std::string secondsText(unsigned milliseconds) {
    const unsigned seconds = milliseconds / 1000;
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

// A style as the show takes it; nullopt is the random choice.
std::string styleText(std::optional<int> style) {
    if (!style) return "a transition is chosen at random";
    if (*style == 0) return "the picture appears without a transition";
    return "transition " + std::to_string(*style) + " brings the picture in";
}

// Serves one run: findings_ is never cleared, so a second run on the same object would repeat the
// first one's findings.
class FolderChecker {
public:
    // Joining an empty name gives the path a trailing separator when it has none, so "show" and
    // "show/" are held alike.
    FolderChecker(const std::string& folder, PictureSize screen, int codePage)
        : dataPath_(utf8Of(pathFromUtf8(folder) / "")), screen_(screen), codePage_(codePage) {}

    // The dialog files are checked even when the show would close at once, since the settings
    // dialog and the preview read them without a running show. Slides are skipped then.
    std::vector<FolderFinding> run(const FolderCheckProgress& progress, const std::function<bool()>& cancelled) {
        const bool starts = checkStart();
        checkDialogFiles();
        if (!starts) return findings_;
        // Ends as the number of the first slide without a descriptor. With descriptors for slides
        // 1 to 3 it is 4, so slides 1 to 3 are checked and progress gets (0, 3), (1, 3) and (2,
        // 3).
        int end = 1;
        while (fileExists(path(slideFileName(slideNumberText(end), ".dat")))) ++end;
        for (int slide = 1; slide < end; ++slide) {
            // Asked before each slide. A cancelled run returns the findings so far and leaves out
            // the search for unreached files. Both callbacks may be empty.
            if (cancelled && cancelled()) return findings_;
            if (progress) progress(slide - 1, end - 1);
            checkSlide(slide);
        }
        checkUnreached(end);
        return findings_;
    }

private:
    std::string path(const std::string& name) const { return dataFile(dataPath_, name); }
    void report(const std::string& file, const std::string& message) { findings_.push_back({file, message}); }

    // What the show's start-up finds; false when the show would close at once.
    bool checkStart() {
        // Runs the real settings loader against the probe. An error raised by it is reported but
        // does not decide the result; only the probe's close request does.
        FolderIni ini(dataPath_);
        SettingsProbe probe;
        LoadedShowData loaded;
        try {
            loadShowSettings(ini, probe, settings_, loaded);
        } catch (const AppError& error) {
            report(kShowSettingsFile, "the show starts with " + quotedBox(error) +
                                          "; the settings from that line on are not read");
        }
        if (probe.closed) {
            // Asked only after a close request, to name the cause. The .jpg name stands for both
            // picture kinds, any other name is reported as it is, and an empty answer leaves the
            // settings file as the missing one.
            const std::string missing = missingFirstSlideFile(dataPath_);
            if (missing == slideFileName(kFirstSlideNumber, ".jpg"))
                report(missing, "missing, and so is " + slideFileName(kFirstSlideNumber, ".bmp") +
                                    ": the show closes at once");
            else if (!missing.empty())
                report(missing, "missing: the show closes at once");
            else
                report(kShowSettingsFile, "missing: the show closes at once");
            return false;
        }
        // Reached only when the show stays open. Both checks below read the settings file again,
        // as the loader does not hand back raw lines or their count.
        checkWebLink();
        try {
            const int lines = lineCount(path(kShowSettingsFile));
            // Only too few lines are reported; extra lines pass without a finding.
            if (lines < kShowSettingsLineCount)
                report(kShowSettingsFile, "has " + std::to_string(lines) + " lines; the show reads " +
                                              std::to_string(kShowSettingsLineCount) + " and the rest read as empty");
        } catch (const AppError& error) {
            report(kShowSettingsFile, error.what());
        }
        return true;
    }

    // A caption whose target the dialog will not open shows as plain text.
    void checkWebLink() {
        namespace line = show_settings_line;
        // Reads the raw target and caption, because the finding quotes the target as the file has
        // it.
        std::string target, caption;
        try {
            DataLineReader reader(path(kShowSettingsFile));
            target = reader.readLineAt(line::kWebLinkTarget);
            caption = reader.readLineAt(line::kWebLinkCaption);
            reader.close();
        } catch (const AppError&) {
            return;  // the line count's reading reports it
        }
        // An empty caption gives no finding, whatever the target is.
        if (!caption.empty() && !linkTargetAddress(target))
            report(kShowSettingsFile, "line " + std::to_string(line::kWebLinkTarget) + ", the web link '" + target +
                                          "', is a link the settings dialog will not open, and its caption shows as "
                                          "plain text: " + kLinkTargetRule);
    }

    // Checks the descriptor and then the picture. The two are independent, so a descriptor that
    // stops the show does not hide a picture that will not decode.
    void checkSlide(int slide) {
        const std::string number = slideNumberText(slide);
        const std::string descriptor = slideFileName(number, ".dat");
        checkDescriptor(number, descriptor);

        const std::string jpeg = slideFileName(number, ".jpg"), bitmap = slideFileName(number, ".bmp");
        const bool hasJpeg = fileExists(path(jpeg)), hasBitmap = fileExists(path(bitmap));
        if (!hasJpeg && !hasBitmap) {
            report(descriptor, "has no picture (" + jpeg + " or " + bitmap +
                                   "): slide 1's picture is shown in its place and the show goes on from slide 2, "
                                   "so the slides after it never come on");
            return;
        }
        // The JPEG wins when both exist, so only that one is decoded and a damaged bitmap beside
        // it is not noticed here.
        const std::string picture = hasJpeg ? jpeg : bitmap;
        if (hasJpeg && hasBitmap)
            report(bitmap, "is replaced by " + jpeg + "'s picture when the slide first shows");
        PictureSize decoded;
        // Both branches decode the picture and leave its size in `decoded` for the comparison
        // below. On an error there is no size to compare, hence the return.
        try {
            if (hasJpeg) {
                decoded = checkShowJpeg(readWholeFile(path(jpeg)));
            } else {
                const Bitmap read = readBmpFile(path(bitmap));
                decoded = {read.width(), read.height()};
            }
        } catch (const AppError& error) {
            report(picture, "does not decode: the show stops at this slide with " + quotedBox(error));
            return;
        }
        // A screen width of 0 or less turns the comparison off, as does the show's fit-to-window
        // setting. Otherwise one differing side is enough: 1024x600 on a 1024x768 screen is
        // reported.
        if (screen_.width > 0 && !settings_.fitToWindow &&
            (decoded.width != screen_.width || decoded.height != screen_.height))
            report(picture, "is " + std::to_string(decoded.width) + "x" + std::to_string(decoded.height) +
                                ", the screen " + std::to_string(screen_.width) + "x" +
                                std::to_string(screen_.height) +
                                ", and the show does not stretch pictures: it is shown at its own size, centred");
    }

    // Reads the descriptor twice. The show's own reader tells whether the slide would stop the
    // show and whether music starts; the second reading gets the raw lines, to find values that
    // reader quietly replaced with a fallback.
    void checkDescriptor(const std::string& number, const std::string& descriptor) {
        SlideProbe probe;
        try {
            readSlideDescriptor(dataPath_, number, DelayReading::Normal, probe);
        } catch (const AppError& error) {
            report(descriptor, "the show stops at this slide with " + quotedBox(error));
            return;
        }
        namespace line = slide_descriptor_line;
        // Up to the music's name; the loop line cannot be wrong.
        std::string lines[line::kMusicFile];
        // Maps a line number counted from 1 to its element. The array ends at the music line, so a
        // number above kMusicFile would be out of bounds.
        const auto at = [&](int number) -> std::string& { return lines[number - 1]; };
        try {
            DataLineReader reader(path(descriptor));
            for (std::string& line : lines) line = reader.readLine();
            reader.close();
        } catch (const AppError& error) {
            report(descriptor, error.what());
            return;
        }
        // The fallback text is worked out by the show's own conversion functions, so a finding
        // stays right if a default changes there.
        const auto notNumber = [&](int line, const std::string& text, const std::string& fallback) {
            report(descriptor, "line " + std::to_string(line) + " '" + text + "' is not a number: " + fallback);
        };
        // What a line that does not convert falls back to comes from the show's own reading of it.
        const std::string& seconds = at(line::kDisplaySeconds);
        if (!tryTextToInteger(seconds))
            notNumber(line::kDisplaySeconds, seconds, "the slide stays " + secondsText(displayIntervalFromLine(seconds)));
        const std::string& styleLine = at(line::kTransitionStyle);
        // Only the part before the first colon has to be a number: "5:abc" is tested as "5".
        // Without a colon, find returns npos and substr keeps the whole line.
        const std::string style = styleLine.substr(0, styleLine.find(':'));
        if (!tryTextToInteger(style))
            notNumber(line::kTransitionStyle, style, styleText(fixedStyleFromLine(styleLine)));
        const std::string& delay = at(line::kTransitionDelay);
        // When the conversion yields no delay at all, the message says 0 ms.
        if (!tryTextToInteger(delay))
            notNumber(line::kTransitionDelay, delay,
                      "each transition step waits " +
                          std::to_string(delayFromLine(delay, DelayReading::Normal).value_or(0)) + " ms");
        const std::string& music = at(line::kMusicFile);
        // A name the plain reader could not find gets a second chance through the code page, so a
        // file whose name has other than ASCII letters is not called missing just because this
        // system encodes names differently.
        if (!music.empty() && !probe.musicStarts && !hasFileNamedInCodePage(music))
            report(descriptor, "names the music \"" + music + "\", which is not in the folder: no music starts");
    }

    // The settings dialog's and the preview's files, each read as its reader reads it.
    void checkDialogFiles() {
        // These files are optional: each is checked only if it is there, and a missing one gives
        // no finding.
        checkLanguageFile();
        if (const std::string description = path(kDescriptionFile); fileExists(description)) {
            std::error_code error;
            // The text is measured, not read. If the size cannot be had, the check is skipped
            // without a finding.
            const std::uintmax_t bytes = fs::file_size(pathFromUtf8(description), error);
            if (!error && bytes > kMaxDescriptionBytes)
                report(kDescriptionFile, "is " + std::to_string(bytes) + " bytes, more than the dialog's text box "
                                         "holds on every Windows (" + std::to_string(kMaxDescriptionBytes) + ")");
        }
        checkAuthorPicture();
        if (fileExists(path(kPreviewPictureFile))) {
            try {
                const Bitmap preview = readBmpFile(path(kPreviewPictureFile));
                const PictureSize window = kPreviewWindowSize;
                // Either side being too large is enough; a picture of exactly the window's size
                // passes.
                if (preview.width() > window.width || preview.height() > window.height)
                    report(kPreviewPictureFile, "is " + sizeText(preview) + ", larger than the preview window (" +
                                                    std::to_string(window.width) + "x" +
                                                    std::to_string(window.height) + "): only its top left shows");
            } catch (const AppError& error) {
                report(kPreviewPictureFile, "does not load: the preview ends with " + quotedBox(error));
            }
        }
        checkIcons();
    }

    void checkLanguageFile() {
        if (!fileExists(path(kLanguageFile))) return;
        try {
            DataLineReader reader(path(kLanguageFile));
            static const char* const kTexts[] = {"the caption", "the volume label", "the OK button's text"};
            for (int line = 1; !reader.atEnd(); ++line) {
                const std::string text = reader.readLine();
                // Leaving the loop at the fourth line also keeps kTexts[line - 1] within its three
                // entries, so this test must stay ahead of the length check. One finding covers
                // all the extra lines.
                if (line > 3) {
                    report(kLanguageFile, "has more than 3 lines: the dialog reads its caption, volume label and "
                                          "button text and ignores the rest");
                    break;
                }
                if (text.size() > kMaxDialogTextLength)
                    report(kLanguageFile, "line " + std::to_string(line) + ", " + kTexts[line - 1] + ", is " +
                                              std::to_string(text.size()) + " characters, more than the dialog shows (" +
                                              std::to_string(kMaxDialogTextLength) + ")");
            }
            reader.close();
        } catch (const AppError& error) {
            report(kLanguageFile, "the dialog opens with " + quotedBox(error));
        }
    }

    // Reads just the picture the dialog would show.
    void checkAuthorPicture() {
        const bool hasBitmap = fileExists(path(kAuthorBitmapFile)), hasJpeg = fileExists(path(kAuthorJpegFile));
        if (!hasBitmap && !hasJpeg) return;
        if (hasBitmap && hasJpeg)
            report(kAuthorJpegFile, std::string("is never shown: the dialog shows ") + kAuthorBitmapFile);
        // The bitmap wins here, the other way round from the slides, where the JPEG does.
        const char* name = hasBitmap ? kAuthorBitmapFile : kAuthorJpegFile;
        try {
            const Bitmap picture = hasBitmap ? readBmpFile(path(name)) : readJpegFile(path(name));
            // Widened to 64 bits before multiplying: 70000 by 70000 is 4,900,000,000 pixels, which
            // does not fit in 32 bits.
            if (static_cast<std::uint64_t>(picture.width()) * picture.height() > kMaxAuthorPicturePixels)
                report(name, "is " + sizeText(picture) + ": the dialog decodes it whole each time it opens to show it "
                             "at " + std::to_string(kAuthorPictureSize.width) + "x" +
                             std::to_string(kAuthorPictureSize.height) + "; keep it within 1600x1200");
        } catch (const AppError& error) {
            report(name, "does not decode: the dialog shows " + quotedBox(error) + " and the built-in card without "
                         "its links");
        }
    }

    // Each icon of the folder: which one the preview loads depends on the
    // name the screen saver is installed under.
    void checkIcons() {
        // Listing errors go into `error`, so a folder that cannot be opened yields an empty list
        // here instead of an exception. The extension is compared in lower case, and a folder
        // named like an icon is left out.
        std::error_code error;
        std::vector<std::string> icons;
        for (const fs::directory_entry& entry : fs::directory_iterator(pathFromUtf8(dataPath_), error)) {
            const std::string name = utf8Of(entry.path().filename());
            if (lowered(name).ends_with(kIconExtension) && entry.is_regular_file(error)) icons.push_back(name);
        }
        // Directory order is not specified; sorting gives the same findings in the same order on
        // every system.
        std::sort(icons.begin(), icons.end());
        for (const std::string& name : icons) {
            try {
                const std::string bytes = readWholeFile(path(name));
                // Tested before the bytes are parsed, so an oversized file gets this one finding.
                // The shift gives whole KB rounded down: 300,000 bytes show as 292 KB.
                if (bytes.size() > kMaxIconBytes) {
                    report(name, "is " + std::to_string(bytes.size() >> 10) + " KB, more than an icon needs (" +
                                     std::to_string(kMaxIconBytes >> 10) + " KB at most)");
                    continue;
                }
                const std::vector<IconEntry> entries = readIconDirectory(bytes);
                // An empty directory would count as holding no 32x32 picture too, since none_of is
                // true for an empty list.
                if (std::none_of(entries.begin(), entries.end(),
                                 [](const IconEntry& e) { return e.width == 32 && e.height == 32; }))
                    report(name, "holds no 32x32 picture, the size the preview draws: Windows scales another");
            } catch (const AppError& error) {
                report(name, std::string("is no icon Windows can load (") + error.what() +
                                 "): the preview ends with an error box");
            }
        }
    }

    static std::string sizeText(const Bitmap& picture) {
        return std::to_string(picture.width()) + "x" + std::to_string(picture.height());
    }

    // Slide files beyond the first missing descriptor, where the show starts again.
    void checkUnreached(int end) {
        std::error_code error;
        // Keyed by slide number, so findings come out in slide order however the folder lists its
        // files.
        std::map<int, std::vector<std::string>> beyond;
        for (const fs::directory_entry& entry : fs::directory_iterator(pathFromUtf8(dataPath_), error)) {
            const std::string name = utf8Of(entry.path().filename());
            const std::optional<SlideFile> file = parseSlideFileName(name);
            // With `end` at 4, everything of slide 5 and up counts, but of slide 4 only its
            // pictures: its descriptor is the very file whose absence ends the sequence.
            if (file && (file->slide > end || (file->slide == end && file->extension != ".dat")))
                beyond[file->slide].push_back(name);
        }
        const std::string missing = slideFileName(slideNumberText(end), ".dat");
        for (auto& [slide, names] : beyond) {
            // Sorts the names within one slide, as the map orders only the slide numbers.
            std::sort(names.begin(), names.end());
            for (const std::string& name : names)
                report(name, "never shown: the show's sequence ends at slide " + std::to_string(end - 1) +
                                 ", as there is no " + missing);
        }
    }

    // A file of the data folder that the screen saver finds by `name`, as its
    // PC's code page writes it: the show's reader, reading the name as it is,
    // sees it only where that is the file functions' own encoding too.
    bool hasFileNamedInCodePage(const std::string& name) const {
        // A name that does not convert from the code page counts as not found.
        const std::optional<std::string> utf8 = utf8FromCodePage(name, codePage_);
        return utf8 && fileExists(path(*utf8));
    }

    // UTF-8 with a trailing separator; every file name here is joined to it through dataFile.
    std::string dataPath_;
    PictureSize screen_;
    int codePage_;
    // Filled by checkStart. checkSlide relies on its fitToWindow, so no slide may be checked
    // before the start-up check has run.
    ShowSettings settings_;
    std::vector<FolderFinding> findings_;
};

}  // namespace

// Raises AppError only for the folder itself; what is wrong inside it comes back as findings, and
// an empty list means that none were made.
std::vector<FolderFinding> checkShowFolder(const std::string& folder, PictureSize screen, int codePage,
                                           const FolderCheckProgress& progress,
                                           const std::function<bool()>& cancelled) {
    std::error_code error;
    if (!fs::is_directory(pathFromUtf8(folder), error)) throw AppError(folder + ": no such folder");
    // A trial listing that is not used further. The checker's own listings drop their errors, so
    // without this an unreadable folder could lose its icon and leftover findings with no sign of
    // it.
    fs::directory_iterator listing(pathFromUtf8(folder), error);
    if (error) throw AppError(folder + ": cannot read the folder (" + error.message() + ")");
    return FolderChecker(folder, screen, codePage).run(progress, cancelled);
}

}  // namespace ssaver
