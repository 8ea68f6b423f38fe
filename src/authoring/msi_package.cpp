#include "authoring/msi_package.h"

#include "authoring/msi_source.h"
#include "authoring/refuse.h"
#include "base/error.h"
#include "base/file.h"
#include "base/file_copy.h"
#include "base/replacing_file.h"
#include "base/temporary_folder.h"
#include "base/utf8_path.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace ssaver {

namespace {

void checkVersion(const std::string& version) {
    const char* const kForm = " is not a version Windows Installer can compare: two or three numbers, such as 1.2 or "
                              "1.2.3, the first two at most 255, the third at most 65535";
    std::size_t start = 0;
    int field = 0;
    for (;;) {
        const std::size_t dot = version.find('.', start);
        const std::string part = version.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        const int limit = field < 2 ? 255 : 65535;
        if (part.empty() || part.size() > 5 || part.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(part) > limit || field > 2)
            refuse("--show-version '" + version + "'" + kForm);
        ++field;
        if (dot == std::string::npos) {
            if (field < 2) refuse("--show-version '" + version + "'" + kForm);
            return;
        }
        start = dot + 1;
    }
}

}  // namespace

SetupScriptFacts msiFacts(const SetupProgramOptions& options) {
    SetupScriptFacts facts = setupFacts(options);
    checkVersion(facts.version);
    // Windows Installer reads [...] and {...} in its formatted texts (the
    // ini's path, the searches' folders) as properties and groups.
    const std::size_t bracket = facts.showName.find_first_of("[]{}");
    if (bracket != std::string::npos)
        refuse("--name '" + facts.showName + "' holds '" + facts.showName[bracket] +
               "', which Windows Installer takes for its own");
    return facts;
}

std::string msiSourceRoot(const SetupScriptFacts& facts) {
    fs::path root = pathFromUtf8(facts.showFolder);
    const fs::path scr = pathFromUtf8(facts.scrFile).parent_path();
    while (!root.empty()) {
        const fs::path relative = scr.lexically_relative(root);
        if (!relative.empty() && *relative.begin() != "..") return utf8Of(root);
        if (root == root.parent_path()) break;
        root = root.parent_path();
    }
    refuse(facts.scrFile + " and " + facts.showFolder + " must be on one drive for wixl, which takes its files from one folder");
}

void finishMsiPackage(const std::string& built, const std::string& output) {
    // Copied in under a name no one can guess and renamed over the output, so
    // that nothing put under the output's name beforehand is written through.
    try {
        ReplacingFile placed(output);
        copyInto(built, placed);
        placed.commit();
    } catch (const AppError& error) {
        refuse("could not write the package " + output + ": " + error.what());
    }
}

void makeMsiPackage(const SetupProgramOptions& options, const MsiTools& tools) {
    const SetupScriptFacts facts = msiFacts(options);
    const std::string root = msiSourceRoot(facts);
    const MsiSource source = renderMsiSource(facts, root);
    // The source, its tables and the package being built lie in a folder of
    // this program's own, made new under a name no one can guess and removed
    // with them whatever happens: wixl and msibuild write where they are told.
    const TemporaryFolder work("ssaver-msi");
    const std::string wxs = work.writeFile("package.wxs", source.wxs);
    std::vector<std::string> amendments;
    for (const MsiTable& table : source.tables)
        amendments.insert(amendments.end(), {"-i", work.writeFile(table.name + ".idt", table.text)});
    for (const std::string& query : source.queries) amendments.insert(amendments.end(), {"-q", query});
    const std::string built = work.file("package.msi");
    tools.compile(wxs, built, !facts.x86, root);
    tools.amend(built, amendments);
    tools.finish(built, facts.outputFile);
}

}  // namespace ssaver
