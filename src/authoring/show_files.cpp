/*
 * Builds the numbered lines of the show's positional text files from its option values, and wraps
 * reading and writing so that a failed file is refused with its path in front. Both line builders
 * start from a full-length list of empty strings and fill it by line number, so a value that is
 * left out still keeps its line. They return text without writing it; a caller passes the lines on
 * to the writer.
 */
#include "authoring/show_files.h"

#include "authoring/refuse.h"
#include "authoring/text_case.h"
#include "base/file.h"
#include "data/data_line_reader.h"
#include "data/show_settings_layout.h"
#include "data/slide_descriptor.h"

namespace ssaver {

// Empty text passes. The line builders below do not call this, so a text has to be checked before
// it reaches them.
void checkOneLine(const std::string& what, const std::string& text) {
    if (text.find_first_of("\r\n\x1a") != std::string::npos) refuse(what + " must be a single line of text");
}

std::string readOrRefuse(const std::string& path) {
    try {
        return readWholeFile(path);
    } catch (const AppError& error) {
        refuse(path + ": " + error.what());
    }
}

void writeFileOrRefuse(const std::string& path, const std::string& bytes) {
    try {
        // An existing file is replaced. The close stands inside the try, so an error it raises is
        // refused with the path too.
        File out(path, File::Mode::CreateOrReplace);
        out.write(bytes.data(), bytes.size());
        out.close();
    } catch (const AppError& error) {
        refuse(path + ": " + error.what());
    }
}

void writeLinesOrRefuse(const std::string& path, const std::vector<std::string>& lines) {
    try {
        DataLineWriter out(path);
        for (const std::string& line : lines) out.writeLine(line);
        out.close();
    } catch (const AppError& error) {
        refuse(path + ": " + error.what());
    }
}

// "Data.dat", "ImageNNN.dat", ".jpg" or ".bmp": the files a show of ours consists of.
bool isShowFileName(const std::string& name) {
    return lowered(name) == lowered(kShowSettingsFile) || parseSlideFileName(name).has_value();
}

std::vector<std::string> showSettingsLines(const ShowOptions& options) {
    namespace line = show_settings_line;
    std::vector<std::string> lines(kShowSettingsLineCount);
    const auto put = [&](int number, std::string text) { lines[static_cast<std::size_t>(number - 1)] = std::move(text); };
    const auto putColour = [&](int firstLine, const Rgb& colour) {
        put(firstLine, std::to_string(colour.red));
        put(firstLine + 1, std::to_string(colour.green));
        put(firstLine + 2, std::to_string(colour.blue));
    };
    put(line::kStripText, options.caption);
    put(line::kWebLinkTarget, options.webLinkTarget);
    put(line::kWebLinkCaption, options.webLinkCaption);
    put(line::kEmailAddress, options.emailAddress);
    put(line::kEmailCaption, options.emailCaption);
    putColour(line::kBackgroundColor, options.background);
    putColour(line::kStripColor, options.stripColor);
    putColour(line::kStripTextColor, options.stripTextColor);
    put(line::kSoundMode, std::to_string(options.soundMode));
    put(line::kFitToWindow, options.fitToWindow ? kFitToWindowText : "1");
    // -1 means no display mode was chosen, and the line stays empty.
    if (options.displayMode != -1) put(line::kDisplayMode, std::to_string(options.displayMode));
    put(line::kLaunchText, options.launchText);
    put(line::kSpanAllMonitors, options.spanAllMonitors ? kSpanAllMonitorsText : "False");
    putColour(line::kCoverColor, options.coverColor);
    return lines;
}

std::vector<std::string> slideDescriptorLines(const SlideValues& values, const std::string& musicName) {
    namespace line = slide_descriptor_line;
    std::vector<std::string> lines(kSlideDescriptorLineCount);
    const auto put = [&](int number, std::string text) { lines[static_cast<std::size_t>(number - 1)] = std::move(text); };
    put(line::kDisplaySeconds, std::to_string(values.displaySeconds));
    put(line::kTransitionStyle, std::to_string(values.style));
    put(line::kTransitionDelay, std::to_string(values.delay));
    // Without a music name, or on a slide that does not start it, both music lines stay empty.
    if (!musicName.empty() && values.startsMusic) {
        put(line::kMusicFile, musicName);
        put(line::kMusicLoop, values.loopMusic ? kLoopMusicText : kPlayOnceText);
    }
    return lines;
}

}  // namespace ssaver
