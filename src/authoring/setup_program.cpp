/*
 * Gathers and checks what a show's setup program needs, then has its NSIS script compiled.
 * setupFacts checks the name and the folder, reads the processor from the .scr, lists the files
 * and finds the author; setupProgramScript renders those facts, and makeSetupProgram hands the
 * script to the caller's `compile`. Anything that cannot be installed is refused with an AppError
 * before a script is written. The name checks can also be called alone, and then return the
 * problem as text, empty when there is none.
 */
#include "authoring/setup_program.h"

#include "authoring/refuse.h"
#include "authoring/setup_script.h"
#include "authoring/text_case.h"
#include "authoring/windows_file_name.h"

#include "base/error.h"
#include "base/file.h"
#include "base/temporary_folder.h"
#include "base/utf8_path.h"
#include "data/data_folder.h"
#include "data/data_line_reader.h"
#include "data/dialog_file_names.h"
#include "data/show_settings_layout.h"
#include "data/slide_descriptor.h"
#include "data/launch_request_file.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace ssaver {

namespace {

// The show's name becomes the .scr's, the ini's and the product folder's name
// on Windows, so it must be a file name there.
void checkShowName(const std::string& name) {
    if (name.empty()) refuse("--name must not be empty");
    if (const std::string problem = showNameProblem(name); !problem.empty()) refuse("--name '" + name + "' " + problem);
}

void checkShowFolder(const std::string& folder) {
    std::error_code error;
    if (!fs::is_directory(pathFromUtf8(folder), error)) refuse(folder + ": no such folder");
    // Joining with an empty name ends the path in a separator, so file names can be put straight
    // after it.
    const std::string dataPath = utf8Of(pathFromUtf8(folder) / "");
    const auto firstSlide = [](const char* extension) { return slideFileName(kFirstSlideNumber, extension); };
    if (!missingFirstSlideFile(dataPath).empty() || !fileExists(dataFile(dataPath, kShowSettingsFile)))
        refuse(folder + " is not a show: it needs " + kShowSettingsFile + ", " + firstSlide(".dat") + " and " +
               firstSlide(".jpg") + " or .bmp");
}

// Starts from the highest byte, so the bytes 4C 01 give 0x014C. The caller must make sure that
// `size` bytes exist at `at`.
std::uint32_t littleEndian(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::string absolute(const std::string& path) { return utf8Of(fs::absolute(pathFromUtf8(path)).lexically_normal()); }

// The screen saver installed as NAME.scr shows the icon NAME.ico: the show's
// one icon is installed under that name, whatever the folder calls it.
void nameIconAfterShow(ShowFiles& files, const std::string& folder, const std::string& showName) {
    // Only icons in the show's top folder count, and case is ignored as Windows does. If one
    // already has the wanted name, nothing changes, however many others there are.
    const std::string wanted = iconFileForBaseName(showName);
    std::vector<std::string> icons;
    for (const std::string& file : files.installed)
        if (file.find('\\') == std::string::npos && lowered(file).ends_with(kIconExtension)) icons.push_back(file);
    if (icons.empty() || std::any_of(icons.begin(), icons.end(),
                                     [&](const std::string& icon) { return lowered(icon) == lowered(wanted); }))
        return;
    if (icons.size() > 1) {
        std::string names;
        for (const std::string& icon : icons) names += (names.empty() ? "" : ", ") + icon;
        refuse(folder + " holds the icons " + names + ", and the screen saver installed as " + showName +
               ".scr shows only " + wanted + ": leave the show one icon");
    }
    // The list holds the name on the user's PC, and `sources` keeps the name in the show folder.
    // For a show "Sea" with the icon old.ico, "Sea.ico" is installed from "old.ico".
    std::replace(files.installed.begin(), files.installed.end(), icons.front(), wanted);
    // The new name may belong elsewhere in the order, so the list is sorted again.
    std::sort(files.installed.begin(), files.installed.end());
    files.sources[wanted] = icons.front();
}

// Lists the show's folders and files by their Windows paths, relative to the show folder, and
// works out which files may appear after installing. `seen` holds lower-case names, since Windows
// takes "Image1.bmp" and "image1.BMP" for one file.
ShowFiles showFiles(const std::string& folder, const std::string& showName) {
    ShowFiles files;
    // The empty path stands for the show folder itself.
    files.folders.push_back("");
    std::set<std::string> seen;
    std::error_code error;
    const fs::path root = pathFromUtf8(folder);
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        std::string relative = utf8Of(fs::relative(it->path(), root));
        if (const std::string problem = windowsNameProblem(utf8Of(it->path().filename())); !problem.empty())
            refuse(utf8Of(it->path()) + " cannot be installed on Windows: its name " + problem);
        // Done after the name check, which looks at one part of the path at a time.
        std::replace(relative.begin(), relative.end(), '/', '\\');
        if (it->is_directory()) files.folders.push_back(relative);
        else {
            files.installed.push_back(relative);
            seen.insert(lowered(relative));
        }
    }
    // An error also ends the loop, so a folder read only in part is refused here instead of giving
    // a setup program that lacks files.
    if (error) refuse(folder + ": " + error.message());
    // Sorting makes the lists independent of the disk's order, and puts a folder before those
    // inside it, as "a" sorts before "a\b".
    std::sort(files.folders.begin(), files.folders.end());
    std::sort(files.installed.begin(), files.installed.end());
    nameIconAfterShow(files, folder, showName);
    // Run again because the icon may have a new name by now; names already there are not added
    // twice.
    for (const std::string& file : files.installed) seen.insert(lowered(file));
    const auto derive = [&](const std::string& relative) {
        // A file that is installed, or already listed as derived, is not added: if the show brings
        // its own image1.bmp beside image1.jpg, that stays an installed file only.
        if (seen.insert(lowered(relative)).second) files.derived.push_back(relative);
    };
    for (const std::string& file : files.installed) {
        const std::string low = lowered(file);
        // Slides lie in the top folder, so a JPEG in a sub-folder gets no bitmap here.
        if (file.find('\\') == std::string::npos && low.starts_with("image") && low.ends_with(".jpg"))
            derive(file.substr(0, file.size() - 4) + ".bmp");
    }
    derive(kLaunchRequestFile);
    return files;
}

}  // namespace

std::string showNameProblem(const std::string& name) {
    if (name.empty()) return "is empty";
    // makensis replaces "${...}" before it reads any string, so no escape keeps it.
    if (name.find("${") != std::string::npos) return "holds '${', which NSIS cannot take";
    // The problem's wording follows "it", so callers can put the whole text after the name they
    // refuse.
    if (const std::string problem = windowsNameProblem(name); !problem.empty())
        return "cannot be a Windows file name: it " + problem;
    return "";
}

std::string fileNameProblem(const std::string& name) { return name.empty() ? "is empty" : windowsNameProblem(name); }

// Reads the processor from the program's own header, not from its file name. A file that cannot be
// opened or read is refused with its path in the message.
ScrMachine scrMachine(const std::string& scrFile) {
    std::string header;
    try {
        File file(scrFile, File::Mode::ReadExisting);
        header.resize(4096);
        // Cut to the bytes really read, so the bounds checks below hold for files shorter than
        // 4096 bytes.
        header.resize(file.read(header.data(), header.size()));
    } catch (const InOutError& error) {
        refuse(scrFile + ": " + error.what());
    }
    // The 64 bytes cover the offset read next at 0x3c, and keep the subtraction of 6 from wrapping
    // below zero.
    if (header.size() < 64 || header.compare(0, 2, "MZ") != 0) refuse(scrFile + " is not a Windows program");
    const std::uint32_t pe = littleEndian(header, 0x3c, 4);
    // Six bytes must remain at `pe`: four of signature and two of processor. A header placed
    // beyond the 4096 bytes read is refused as well.
    if (pe > header.size() - 6 || header.compare(pe, 4, std::string("PE\0\0", 4)) != 0)
        refuse(scrFile + " is not a Windows program");
    switch (littleEndian(header, pe + 4, 2)) {
        case 0x014c: return ScrMachine::x86;
        case 0x8664: return ScrMachine::amd64;
        default: refuse(scrFile + " is for a processor other than x86 or x86-64");
    }
}

std::string showAuthor(const std::string& showFolder) {
    const std::string settings = utf8Of(pathFromUtf8(showFolder) / kShowSettingsFile);
    if (!fileExists(settings)) return "";
    DataLineReader reader(settings);
    const std::string webCaption = reader.readLineAt(show_settings_line::kWebLinkCaption);
    const std::string emailCaption = reader.readLineAt(show_settings_line::kEmailCaption);
    // The web link's caption comes first, and the e-mail's only when that is empty; both may be
    // empty.
    return webCaption.empty() ? emailCaption : webCaption;
}

// The name and folder are checked first, so the later steps can rely on them. showFiles in
// particular names the icon after the show.
SetupScriptFacts setupFacts(const SetupProgramOptions& options) {
    checkShowName(options.showName);
    checkShowFolder(options.showFolder);
    SetupScriptFacts facts;
    facts.x86 = scrMachine(options.scrFile) == ScrMachine::x86;
    facts.files = showFiles(options.showFolder, options.showName);
    const std::string author = options.author.empty() ? showAuthor(options.showFolder) : options.author;
    facts.showName = options.showName;
    facts.version = options.version;
    facts.copyright = author.empty() ? options.showName : author;
    facts.publisher = author;
    // Absolute paths, because the script is compiled from a temporary folder, where a relative one
    // would lead elsewhere.
    facts.outputFile = absolute(options.outputFile);
    facts.scrFile = absolute(options.scrFile);
    facts.showFolder = absolute(options.showFolder);
    facts.uninstallerSigning = options.uninstallerSigning;
    return facts;
}

std::string setupProgramScript(const SetupProgramOptions& options) { return renderSetupScript(setupFacts(options)); }

void makeSetupProgram(const SetupProgramOptions& options, const std::function<void(const std::string&)>& compile) {
    // Rendered before the temporary folder is made, so a refusal leaves nothing on the disk.
    const std::string script = setupProgramScript(options);
    // In a folder of this program's own, made new under a name no one can
    // guess and removed with the script whatever happens; makensis reads a
    // script with this mark as UTF-8 on every system.
    const TemporaryFolder work("ssaver-setup");
    // `compile` must be done with the script when it returns, since the folder goes at the end of
    // this function. An exception from it passes through to the caller.
    compile(work.writeFile("setup.nsi", "\xEF\xBB\xBF" + script));
}

}  // namespace ssaver
