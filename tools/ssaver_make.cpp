// ssaver-make: the authoring helper. Makes a screen saver data folder from a
// folder of JPEG, PNG, BMP and HEIF pictures, and the ini that points the screen
// saver at it; "check" reports what is wrong with a data folder, "installer"
// makes a show's setup program, "msi" its Windows Installer package. The
// command line and the exit codes are authoring/maker_command_line.h's and
// authoring/exit_code.h's; run with --help for the options.
#include "authoring/maker_command_line.h"
#include "authoring/show_maker.h"
#include "makensis.h"
#include "msitools.h"
#include "own_program.h"
#include "program_arguments.h"
#include "signer.h"
#include "windows_directory.h"

#include "authoring/msi_package.h"
#include "authoring/setup_program.h"
#include "authoring/show_folder_check.h"
#include "base/error.h"
#include "base/file.h"
#include "base/temporary_folder.h"
#include "base/utf8_path.h"
#include "data/data_folder.h"
#include "transition/effect_table.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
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

int usageError(const std::exception& error) {
    std::fprintf(stderr, "ssaver-make: %s\nTry 'ssaver-make --help'.\n", error.what());
    return exitStatus(ExitCode::BadCommandLine);
}

int checkCommand(const MakerCommand& command) {
    std::vector<FolderFinding> findings;
    try {
        findings = checkShowFolder(command.checkFolder, command.screen, command.show.codePage);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ssaver-make: %s\n", error.what());
        return exitStatus(ExitCode::Unreadable);
    }
    for (const FolderFinding& finding : findings)
        std::printf("%s: %s\n", finding.file.c_str(), finding.message.c_str());
    if (findings.empty()) std::printf("%s: no problems found\n", command.checkFolder.c_str());
    return exitStatus(findings.empty() ? ExitCode::Clean : ExitCode::Findings);
}

void listStyles() {
    for (int style = 1; style <= kEffectCount; ++style) std::printf("%3d %s\n", style, effectForStyle(style)->name);
}

// The slides made and the files passed over, as every run that makes a show reports them.
void reportSlides(const ShowOptions& options, const MadeShow& made) {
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
}

void reportMade(const ShowOptions& options, const MadeShow& made) {
    reportSlides(options, made);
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

// The screen saver shipped when --scr names none: the one built beside this
// program.
std::string screenSaverBesideProgram() {
    const std::string program = ownProgramFile();
    if (program.empty()) throw AppError(std::string("cannot tell where ssaver-make is; --scr names the ") + kScreenSaverFile);
    return utf8Of(pathFromUtf8(program).parent_path() / kScreenSaverFile);
}

#ifdef _WIN32
constexpr PathStyle kShellStyle = PathStyle::windows;
#else
constexpr PathStyle kShellStyle = PathStyle::posix;
#endif

// makensis runs the uninstaller's signing in a folder of its own choosing, so
// the files are named fully.
SigningOptions withFullPaths(SigningOptions options) {
    for (std::string* path : {&options.pfxFile, &options.passwordFile})
        if (!path->empty()) *path = utf8Of(std::filesystem::absolute(pathFromUtf8(*path)).lexically_normal());
    return options;
}

int installerCommand(MakerCommand command) {
    try {
        if (command.setup.scrFile.empty()) command.setup.scrFile = screenSaverBesideProgram();
        const SigningOptions signing = withFullPaths(command.signing);
        // Each refusal comes before the show is made: no signer, or a command
        // for the uninstaller that cannot be written safely.
        if (signing.wanted()) {
            findSigner();
            const std::string self = ownProgramFile();
            if (self.empty()) throw AppError("cannot tell where ssaver-make is, which makensis runs to sign the uninstaller");
            command.setup.uninstallerSigning = uninstallerSigningLine(self, signing, kShellStyle);
        }
        if (command.makeFirst) reportSlides(command.show, makeShow(command.show));
        // The screen saver named stays as it is: a signed copy is shipped.
        std::optional<TemporaryFolder> signedScr;
        if (signing.wanted()) {
            signedScr.emplace("ssaver-scr");
            const std::string copy = signedScr->file(kScreenSaverFile);
            signFile(signing, command.setup.scrFile, copy, command.setup.showName);
            command.setup.scrFile = copy;
        }
        if (command.mode == MakerMode::Msi) {
            const auto finish = [&](const std::string& built, const std::string& output) {
                if (signing.wanted()) signFile(signing, built, built, command.setup.showName);
                finishMsiPackage(built, output);
            };
            makeMsiPackage(command.setup, MsiTools{runWixl, runMsibuild, finish});
            std::printf("Wrote %s, the %sWindows Installer package of %s\n", command.setup.outputFile.c_str(),
                        signing.wanted() ? "signed " : "", command.setup.showName.c_str());
        } else {
            makeSetupProgram(command.setup, [](const std::string& script) { runMakensis(script); });
            if (signing.wanted()) {
                try {
                    signFile(signing, command.setup.outputFile, command.setup.outputFile, command.setup.showName + " setup");
                } catch (...) {
                    // An unsigned setup program must not pass for the signed one.
                    removeFile(command.setup.outputFile);
                    throw;
                }
            }
            std::printf("Wrote %s, the %ssetup program of %s\n", command.setup.outputFile.c_str(),
                        signing.wanted() ? "signed " : "", command.setup.showName.c_str());
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ssaver-make: %s\n", error.what());
        return exitStatus(ExitCode::NotMade);
    }
    return exitStatus(ExitCode::Made);
}

int signCommand(const MakerCommand& command) {
    try {
        signFile(command.signing, command.signFile, command.signFile, "");
        std::printf("Signed %s\n", command.signFile.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ssaver-make: %s\n", error.what());
        return exitStatus(ExitCode::NotMade);
    }
    return exitStatus(ExitCode::Made);
}

int makeCommand(ShowOptions options) {
    try {
        if (options.install) {
            const std::string directory = windowsDirectory();
            if (directory.empty()) throw AppError("--install works on Windows only; --ini FILE writes the ini elsewhere");
            options.iniPath = directory + "\\" + iniFileNameFor(exeBaseNameFromModulePath(options.exeName));
        }
    } catch (const std::exception& error) {
        return usageError(error);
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
        return exitStatus(ExitCode::NotMade);
    }
    return exitStatus(ExitCode::Made);
}

}  // namespace

int main(int argc, char** argv) {
    keepLargeBlocksInTheHeap();
    MakerCommand command;
    try {
        // UTF-8, as every path of the tools.
        const std::vector<std::string> arguments = programArguments(argc, argv);
        command = parseMakerCommand(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
    } catch (const std::exception& error) {
        return usageError(error);
    }
    switch (command.mode) {
        case MakerMode::Help:
            std::fputs(makerHelp().c_str(), stdout);
            return exitStatus(ExitCode::Made);
        case MakerMode::ListStyles:
            listStyles();
            return exitStatus(ExitCode::Made);
        case MakerMode::Check: return checkCommand(command);
        case MakerMode::Installer:
        case MakerMode::Msi: return installerCommand(std::move(command));
        case MakerMode::Sign: return signCommand(command);
        case MakerMode::Make: break;
    }
    return makeCommand(std::move(command.show));
}
