// ssaver-make: the authoring helper. Makes a screen saver data folder from a
// folder of JPEG, PNG, BMP and HEIF pictures, and the ini that points the screen
// saver at it; with --check, reports what is wrong with a data folder. Run with
// --help for the options.
//
// Exit codes: 0 made (files passed over are named in the summary), 1 refused
// (no slide made, files, folders; with --strict the first file passed over),
// 2 bad command line.
// With --check: 0 clean, 1 findings, 2 the folder cannot be read or a bad
// command line.
#include "authoring/show_maker.h"
#include "makensis.h"
#include "program_arguments.h"
#include "windows_directory.h"

#include "authoring/setup_program.h"
#include "authoring/show_folder_check.h"
#include "base/error.h"
#include "base/utf8_path.h"
#include "data/data_folder.h"
#include "transition/effect_table.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#ifdef _WIN32
#include <io.h>
#define ssaver_isatty _isatty
#define ssaver_fileno _fileno
#else
#include <unistd.h>
#define ssaver_isatty isatty
#define ssaver_fileno fileno
#endif

using namespace ssaver;

namespace {

bool hasArgument(const std::vector<std::string>& args, const char* wanted) {
    return std::find(args.begin(), args.end(), wanted) != args.end();
}

bool onTerminal() { return ssaver_isatty(ssaver_fileno(stdout)) != 0; }

// One line, rewritten in place for each picture.
class ProgressLine {
public:
    void operator()(int done, int total, const std::string& picture) {
        // The picture in hand is counted, so the line ends at [total/total].
        const int shown = picture.empty() ? done : done + 1;
        std::string line = "[";
        line.append(std::to_string(shown)).append("/").append(std::to_string(total)).append("] ");
        if (!picture.empty()) {
            constexpr std::size_t kWidth = 78;
            const std::size_t room = line.size() < kWidth ? kWidth - line.size() : 0;
            if (picture.size() <= room)
                line += picture;
            else
                line.append("...").append(picture, picture.size() - room + 3);
        }
        const std::size_t length = line.size();
        if (line.size() < width_) line.append(width_ - line.size(), ' ');
        width_ = length;
        std::printf("\r%s", line.c_str());
        if (picture.empty()) std::printf("\n");
        std::fflush(stdout);
    }

private:
    std::size_t width_ = 0;
};

std::string megabytes(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    return text;
}

// ssaver-make --check [--screen WxH] DATA_FOLDER
int checkCommand(const std::vector<std::string>& args) {
    std::vector<std::string> folders;
    PictureSize screen;
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (args[i] == "--check") continue;
            if (args[i] == "--screen") {
                if (i + 1 >= args.size()) throw AppError("--screen needs a value");
                screen = sizeFrom("--screen", args[++i]);
            } else if (!args[i].empty() && args[i][0] == '-') {
                throw AppError("--check takes only --screen, not " + args[i]);
            } else {
                folders.push_back(args[i]);
            }
        }
        if (folders.size() != 1) throw AppError("--check takes one data folder");
    } catch (const AppError& error) {
        std::fprintf(stderr, "ssaver-make: %s\nTry 'ssaver-make --help'.\n", error.what());
        return 2;
    }
    std::vector<FolderFinding> findings;
    try {
        findings = checkShowFolder(folders[0], screen);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ssaver-make: %s\n", error.what());
        return 2;
    }
    for (const FolderFinding& finding : findings)
        std::printf("%s: %s\n", finding.file.c_str(), finding.message.c_str());
    if (findings.empty()) std::printf("%s: no problems found\n", folders[0].c_str());
    return findings.empty() ? 0 : 1;
}

void listStyles() {
    for (int style = 1; style <= kEffectCount; ++style) std::printf("%3d %s\n", style, effectForStyle(style)->name);
}

void reportMade(const ShowOptions& options, const MadeShow& made) {
    std::printf("Made a show of %d slide%s in %s\n", made.slideCount, made.slideCount == 1 ? "" : "s",
                options.dataFolder.c_str());
    if (made.slidesPerFolder.size() > 1 || made.slidesPerFolder.front().folder != ".") {
        for (const FolderSlideCount& folder : made.slidesPerFolder)
            std::printf("  %d from %s\n", folder.slides,
                        folder.folder == "." ? options.pictureFolder.c_str() : folder.folder.c_str());
    }
    if (!made.skipped.empty()) {
        std::string line = skippedSummary(made.skipped);
        line[0] = 'S';
        std::printf("%s\n", line.c_str());
    }
    if (!made.unreadable.empty()) {
        std::printf("Passed over %zu picture%s that could not be read:\n", made.unreadable.size(),
                    made.unreadable.size() == 1 ? "" : "s");
        for (const UnreadablePicture& picture : made.unreadable)
            std::printf("  %s: %s\n", picture.path.c_str(), picture.reason.c_str());
    }
    std::printf("The ini points the screen saver at %s\n", made.windowsPath.c_str());
#ifndef _WIN32
    if (options.windowsPath.empty())
        std::printf("(the folder as Wine sees it; --windows-path names where it will be on Windows)\n");
#endif
    if (options.install) {
        std::printf("Wrote %s\n", options.iniPath.c_str());
        return;
    }
    if (!options.iniPath.empty()) {
        std::printf("Wrote %s; on Windows it goes into the Windows directory (usually C:\\Windows) as %s\n",
                    options.iniPath.c_str(), made.iniFileName.c_str());
        return;
    }
    std::printf("On Windows, save these lines as %s in the Windows directory (usually C:\\Windows\\%s):\n\n%s",
                made.iniFileName.c_str(), made.iniFileName.c_str(), made.iniText.c_str());
}

// Each photo's decoded pixels are one block of tens of megabytes, which glibc
// maps fresh from the system and hands back when freed: every photo then paid
// again for faulting in and zeroing its pages, a third of the run. Kept in
// the heap, the two pictures in flight reuse the same memory.
void keepLargeBlocksInTheHeap() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
}

// ssaver-make --installer FILE.exe --name NAME [...] DATA_FOLDER, or with the
// options that make a show first.
int installerCommand(const std::vector<std::string>& args, const std::string& program) {
    SetupProgramOptions setup;
    std::vector<std::string> rest;
    ShowOptions show;
    bool makeFirst = false;
    try {
        setup = takeSetupProgramArguments(args, rest);
        if (setup.scrFile.empty())
            setup.scrFile = utf8Of(pathFromUtf8(program).parent_path() / "ssaver.scr");
        makeFirst = rest.size() != 1 || rest[0].rfind("-", 0) == 0;
        if (makeFirst) {
            show = parseShowArguments(rest);
            setup.showFolder = show.dataFolder;
        } else {
            setup.showFolder = rest[0];
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ssaver-make: %s\nTry 'ssaver-make --help'.\n", error.what());
        return 2;
    }
    try {
        if (makeFirst) {
            const MadeShow made = makeShow(show);
            std::printf("Made a show of %d slide%s in %s\n", made.slideCount, made.slideCount == 1 ? "" : "s",
                        show.dataFolder.c_str());
        }
        makeSetupProgram(setup, runMakensis);
        std::printf("Wrote %s, the setup program of %s\n", setup.outputFile.c_str(), setup.showName.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ssaver-make: %s\n", error.what());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    keepLargeBlocksInTheHeap();
    // UTF-8, as every path of the tools.
    const std::vector<std::string> arguments = programArguments(argc, argv);
    const std::vector<std::string> args(arguments.begin() + 1, arguments.end());
    if (hasArgument(args, "--help") || hasArgument(args, "-h")) {
        std::fputs((showUsage() + setupProgramUsage()).c_str(), stdout);
        return 0;
    }
    if (hasArgument(args, "--list-styles")) {
        listStyles();
        return 0;
    }
    if (hasArgument(args, "--check")) return checkCommand(args);
    if (hasArgument(args, "--installer")) return installerCommand(args, arguments[0]);
    ShowOptions options;
    try {
        options = parseShowArguments(args);
        if (options.install) {
            const std::string directory = windowsDirectory();
            if (directory.empty()) throw AppError("--install works on Windows only; --ini FILE writes the ini elsewhere");
            options.iniPath = directory + "\\" + iniFileNameFor(exeBaseNameFromModulePath(options.exeName));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ssaver-make: %s\nTry 'ssaver-make --help'.\n", error.what());
        return 2;
    }
    const bool terminal = onTerminal();
    const auto started = std::chrono::steady_clock::now();
    try {
        ProgressLine progress;
        const MadeShow made = makeShow(options, terminal ? PictureProgress(std::ref(progress)) : PictureProgress());
        reportMade(options, made);
        if (terminal) {
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            std::printf("\n%d slide%s, %s in the data folder, made in %.1f s\n", made.slideCount,
                        made.slideCount == 1 ? "" : "s", megabytes(made.dataBytes).c_str(), seconds);
        }
    } catch (const std::exception& error) {
        if (terminal) std::printf("\n");
        std::fprintf(stderr, "ssaver-make: %s\n", error.what());
        return 1;
    }
    return 0;
}
