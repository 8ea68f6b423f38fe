/*
 * Checks what the Make setup file dialog was given and turns it into the setup program's options.
 * setupFileRequestProblem goes from the cheap checks of names and folders to a trial run of the
 * setup program's script, and returns the first problem it meets. The trial uses
 * setupProgramOptions, so what is checked is what a build with those options gets.
 * suggestedPublisher stands apart and derives a name from the show's links.
 */
#include "studio/setup_file_request.h"

#include "authoring/text_case.h"
#include "base/error.h"
#include "base/utf8_path.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace ssaver {

namespace {

// "https://user@www.Example.org:8080/path" gives "Example.org".
std::string hostOf(std::string address) {
    if (const auto scheme = address.find("://"); scheme != std::string::npos) address.erase(0, scheme + 3);
    // The path goes before the user is looked for, so an '@' in "example.org/@ann" is not taken
    // for the end of a user name.
    address = address.substr(0, address.find_first_of("/?#"));
    if (const auto user = address.rfind('@'); user != std::string::npos) address.erase(0, user + 1);
    address = address.substr(0, address.find(':'));
    if (lowered(address).starts_with("www.")) address.erase(0, 4);
    return address;
}

// "mailto:ann@example.org?subject=Hi" gives "example.org".
std::string domainOf(const std::string& address) {
    const auto at = address.rfind('@');
    if (at == std::string::npos) return "";
    return address.substr(at + 1).substr(0, address.substr(at + 1).find_first_of("?>"));
}

// Compares names only. From "C:\Show", "C:\Show\a.exe" is "a.exe" and so inside, while
// "C:\Other\a.exe" is "..\Other\a.exe" and outside. A path on another drive has no relative form
// and counts as outside.
bool inside(const fs::path& path, const fs::path& folder) {
    const fs::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

std::string suggestedPublisher(const ShowWideValues& values) {
    if (const std::string host = hostOf(values.webLinkTarget); !host.empty()) return host;
    if (const std::string domain = domainOf(values.emailAddress); !domain.empty()) return domain;
    return values.webLinkCaption.empty() ? values.emailCaption : values.webLinkCaption;
}

std::string setupFileRequestProblem(const SetupFileRequest& request, const std::string& showFolder) {
    if (showFolder.empty()) return "Save the show first: the setup file is made from its data folder";
    if (const std::string problem = showNameProblem(request.showName); !problem.empty())
        return "The show's name '" + request.showName + "' " + problem;
    if (request.version.empty()) return "The version is empty";

    const fs::path output = pathFromUtf8(request.outputFile);
    if (request.outputFile.empty()) return "Name the setup file to write";
    // A relative name would depend on the current folder, and the comparison with the show's
    // folder below needs two absolute paths.
    if (!output.is_absolute()) return "The setup file " + request.outputFile + " must be named with its folder";
    const std::string outputName = utf8Of(output.filename());
    if (const std::string problem = fileNameProblem(outputName); !problem.empty())
        return "The setup file's name '" + outputName + "' cannot be a Windows file name: it " + problem;
    if (!lowered(outputName).ends_with(".exe")) return "The setup file's name must end with .exe";
    std::error_code error;
    // With `error` passed, a folder that cannot be queried counts as missing instead of raising an
    // exception.
    if (!fs::is_directory(output.parent_path(), error))
        return "The setup file's folder " + utf8Of(output.parent_path()) + " does not exist";
    // Made inside the data folder, it would be shipped by the next one.
    const fs::path show = fs::absolute(pathFromUtf8(showFolder)).lexically_normal();
    if (inside(output.lexically_normal(), show)) return "The setup file must be written outside the show's data folder";
    if (request.scrFile.empty()) return "Choose the screen saver to ship";

    // The rest is what the setup program itself refuses: the screen saver's
    // header, a folder that is no show, files Windows cannot hold.
    try {
        // The script itself is thrown away; only a refusal matters here.
        setupProgramScript(setupProgramOptions(request, showFolder));
    } catch (const AppError& refused) {
        return refused.what();
    }
    return "";
}

SetupProgramOptions setupProgramOptions(const SetupFileRequest& request, const std::string& showFolder) {
    SetupProgramOptions options;
    options.outputFile = request.outputFile;
    options.showName = request.showName;
    options.showFolder = showFolder;
    options.scrFile = request.scrFile;
    options.version = request.version;
    options.author = request.publisher;
    return options;
}

}  // namespace ssaver
