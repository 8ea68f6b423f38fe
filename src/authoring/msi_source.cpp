#include "authoring/msi_source.h"

#include "authoring/text_case.h"
#include "base/utf8_path.h"
#include "data/data_folder.h"
#include "data/launch_request_file.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string_view>

namespace ssaver {

namespace {

// The namespace of every code this system gives a package; never changed, or
// a newer package would no longer find the shows installed before it.
constexpr const char* kCodeNamespace = "5E1F3B2A-8C47-4D0E-9A61-2F7B0C9D4E38";

// Text inside an XML attribute in double quotes.
std::string xml(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

// A table as an installer text archive: the column names, their types, the
// table's name with its key columns, then a line per row. No value holds a tab
// or a line end: every name was checked to be a Windows file name.
class Table {
public:
    Table(std::string name, std::vector<std::string> columns, std::vector<std::string> types, std::size_t keys)
        : name_(std::move(name)), columns_(std::move(columns)), types_(std::move(types)), keys_(keys) {}
    void row(std::vector<std::string> values) { rows_.push_back(std::move(values)); }
    MsiTable archive() const {
        std::string text = joined(columns_) + joined(types_);
        std::vector<std::string> title{name_};
        title.insert(title.end(), columns_.begin(), columns_.begin() + static_cast<std::ptrdiff_t>(keys_));
        text += joined(title);
        for (const auto& values : rows_) text += joined(values);
        return {name_, text};
    }

private:
    static std::string joined(const std::vector<std::string>& values) {
        std::string line;
        for (std::size_t i = 0; i < values.size(); ++i) line += (i ? "\t" : "") + values[i];
        return line + "\r\n";
    }
    std::string name_;
    std::vector<std::string> columns_, types_;
    std::size_t keys_;
    std::vector<std::vector<std::string>> rows_;
};

class Document {
public:
    void line(int depth, const std::string& text) { text_.append(static_cast<std::size_t>(depth) * 2, ' ').append(text).append("\n"); }
    std::string text() && { return std::move(text_); }

private:
    std::string text_;
};

std::string folderOf(const std::string& relative) {
    const std::size_t slash = relative.rfind('\\');
    return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

std::string nameOf(const std::string& relative) {
    const std::size_t slash = relative.rfind('\\');
    return slash == std::string::npos ? relative : relative.substr(slash + 1);
}

// The file's source as wixl takes it: relative to the folder it runs in.
std::string sourceOf(const std::string& file, const std::string& sourceRoot) {
    std::string relative = utf8Of(pathFromUtf8(file).lexically_relative(pathFromUtf8(sourceRoot)));
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return relative;
}

// What the data folder's components are called: a file's by its place in the
// sorted list, a folder's by its place in the folder list.
std::string fileId(std::size_t index) { return "file" + std::to_string(index + 1); }
std::string folderId(std::size_t index) { return index == 0 ? "dataFolder" : "dataFolder" + std::to_string(index); }

}  // namespace

MsiCodes msiCodes(const SetupScriptFacts& facts) {
    MsiCodes codes;
    // Case aside, as Windows compares the names the show's files take.
    const Uuid upgrade =
        nameBasedUuid(uuidFromText(kCodeNamespace), "show\n" + lowered(facts.showName) + "\n" + lowered(facts.publisher));
    codes.upgradeCode = uuidText(upgrade);
    codes.productCode = uuidText(nameBasedUuid(upgrade, std::string("package\n") + facts.version + "\n" +
                                                            (facts.x86 ? "x86" : "x64")));
    return codes;
}

MsiSource renderMsiSource(const SetupScriptFacts& facts, const std::string& sourceRoot) {
    const InstallLayout layout = installLayout(facts.showName);
    const MsiCodes codes = msiCodes(facts);
    const Uuid product = uuidFromText(codes.productCode);
    const auto componentCode = [&](const std::string& role) { return uuidText(nameBasedUuid(product, "component\n" + role)); };
    // A 64-bit package's components and searches are the 64-bit system's.
    const std::string win64 = facts.x86 ? "" : " Win64=\"yes\"";
    const std::string programFiles = facts.x86 ? "ProgramFilesFolder" : "ProgramFiles64Folder";
    // For a 32-bit package on 64-bit Windows SystemFolder is SysWOW64.
    const std::string systemFolder = facts.x86 ? "SystemFolder" : "System64Folder";
    const ShowFiles& files = facts.files;

    Document wxs;
    wxs.line(0, "<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    wxs.line(0, "<Wix xmlns=\"http://schemas.microsoft.com/wix/2006/wi\">");
    wxs.line(1, "<Product Id=\"" + codes.productCode + "\" Name=\"" + xml(facts.showName) + "\" Language=\"1033\" Version=\"" +
                    xml(facts.version) + "\" Manufacturer=\"" + xml(facts.copyright) + "\" UpgradeCode=\"" +
                    codes.upgradeCode + "\">");
    wxs.line(2, "<Package InstallerVersion=\"200\" Compressed=\"yes\" InstallScope=\"perMachine\" Description=\"" +
                    xml(facts.showName) + " screen saver\"/>");
    wxs.line(2, "<Media Id=\"1\" Cabinet=\"show.cab\" EmbedCab=\"yes\"/>");
    // Messages name the show by the ProductName property: a name's brackets
    // are not read as another property's.
    wxs.line(2, "<MajorUpgrade DowngradeErrorMessage=\"[ProductName] cannot be installed: a newer version of it is "
                "installed; nothing was changed.\"/>");
    wxs.line(2, "<Property Id=\"ARPNOMODIFY\" Value=\"1\"/>");
    wxs.line(2, "<Property Id=\"ARPNOREPAIR\" Value=\"1\"/>");
    wxs.line(2, "<Condition Message=\"[ProductName] cannot be installed: its setup program installed it (HKLM\\" +
                    xml(layout.setupEntryKey) +
                    "); uninstall that in Apps &amp; features first; nothing was changed.\">Installed OR NOT "
                    "SETUP_ENTRY</Condition>");
    // Each place must be absent unless an older version of this package
    // installed it; the first refusal names the deepest place.
    const struct {
        const char* property;
    } places[] = {{"DATA_FOUND"}, {"PRODUCT_FOUND"}, {"INI_FOUND"}, {"SCR_FOUND"}};
    for (const auto& place : places)
        wxs.line(2, std::string("<Condition Message=\"[ProductName] cannot be installed: [") + place.property +
                        "] already exists and is not this show's; nothing was changed.\">Installed OR "
                        "WIX_UPGRADE_DETECTED OR NOT " +
                        place.property + "</Condition>");

    // Directories: the data folder's sub-folders nest as the list orders them.
    std::map<std::string, std::size_t> folderIndex;
    for (std::size_t i = 0; i < files.folders.size(); ++i) folderIndex[files.folders[i]] = i;
    std::vector<std::string> components;
    const auto fileComponent = [&](int depth, std::size_t index, const std::string& file) {
        const std::string id = fileId(index);
        components.push_back(id);
        // The show's icon is installed under the name of the .scr that plays it.
        const auto renamed = files.sources.find(file);
        const std::string from = renamed == files.sources.end() ? file : renamed->second;
        wxs.line(depth, "<Component Id=\"" + id + "\" Guid=\"" + componentCode("file\n" + lowered(file)) + "\"" + win64 + ">");
        wxs.line(depth + 1, "<File Id=\"" + id + "\" Name=\"" + xml(nameOf(file)) + "\" Source=\"" +
                                xml(sourceOf(utf8Of(pathFromUtf8(facts.showFolder) / pathFromUtf8(from)), sourceRoot)) +
                                "\" KeyPath=\"yes\"/>");
        wxs.line(depth, "</Component>");
    };
    std::function<void(std::size_t, int)> folder = [&](std::size_t index, int depth) {
        const std::string& relative = files.folders[index];
        wxs.line(depth, "<Directory Id=\"" + folderId(index) + "\" Name=\"" +
                            xml(index == 0 ? layout.dataFolder : nameOf(relative)) + "\">");
        for (std::size_t i = 0; i < files.installed.size(); ++i)
            if (folderOf(files.installed[i]) == relative) fileComponent(depth + 1, i, files.installed[i]);
        for (std::size_t sub = 1; sub < files.folders.size(); ++sub)
            if (folderOf(files.folders[sub]) == relative && sub != index) folder(sub, depth + 1);
        wxs.line(depth, "</Directory>");
    };
    wxs.line(2, "<Directory Id=\"TARGETDIR\" Name=\"SourceDir\">");
    wxs.line(3, "<Directory Id=\"" + programFiles + "\">");
    wxs.line(4, "<Directory Id=\"productsFolder\" Name=\"" + xml(layout.productsFolder) + "\">");
    // The launch request and the folders' removal hang on this one; in the
    // folder of all shows, as Wine removes a component's folder with the
    // empty ones in it, not those above it.
    components.push_back("showFolders");
    wxs.line(5, "<Component Id=\"showFolders\" Guid=\"" + componentCode("folders") + "\"" + win64 + "/>");
    wxs.line(5, "<Directory Id=\"productFolder\" Name=\"" + xml(layout.productFolder) + "\">");
    folder(0, 6);
    wxs.line(5, "</Directory>");
    wxs.line(4, "</Directory>");
    wxs.line(3, "</Directory>");
    wxs.line(3, "<Directory Id=\"" + systemFolder + "\">");
    components.push_back("scr");
    wxs.line(4, "<Component Id=\"scr\" Guid=\"" + componentCode("scr") + "\"" + win64 + ">");
    wxs.line(5, "<File Id=\"scr\" Name=\"" + xml(layout.scrFile) + "\" Source=\"" + xml(sourceOf(facts.scrFile, sourceRoot)) +
                    "\" KeyPath=\"yes\"/>");
    wxs.line(4, "</Component>");
    wxs.line(3, "</Directory>");
    // The ini's lines are written by the IniFile table, its Volume only when
    // the older version's ini held one.
    wxs.line(3, "<Directory Id=\"WindowsFolder\">");
    components.push_back("ini");
    wxs.line(4, "<Component Id=\"ini\" Guid=\"" + componentCode("ini") + "\"" + win64 + "/>");
    components.push_back("iniVolume");
    wxs.line(4, "<Component Id=\"iniVolume\" Guid=\"" + componentCode("ini volume") + "\"" + win64 + "/>");
    wxs.line(3, "</Directory>");
    wxs.line(2, "</Directory>");
    wxs.line(2, "<Feature Id=\"Show\" Level=\"1\" Title=\"" + xml(facts.showName) + " screen saver\">");
    for (const std::string& component : components) wxs.line(3, "<ComponentRef Id=\"" + component + "\"/>");
    wxs.line(2, "</Feature>");
    wxs.line(1, "</Product>");
    wxs.line(0, "</Wix>");

    MsiSource source;
    source.wxs = std::move(wxs).text();

    // What AppSearch looks for. A DrLocator row without a Signature row finds
    // a folder; with one, the file of that name in the folder.
    Table appSearch("AppSearch", {"Property", "Signature_"}, {"s72", "s72"}, 2);
    Table drLocator("DrLocator", {"Signature_", "Parent", "Path", "Depth"}, {"s72", "S72", "S255", "I2"}, 3);
    Table signature("Signature",
                    {"Signature", "FileName", "MinVersion", "MaxVersion", "MinSize", "MaxSize", "MinDate", "MaxDate", "Languages"},
                    {"s72", "s255", "S20", "S20", "I4", "I4", "I4", "I4", "S255"}, 1);
    Table regLocator("RegLocator", {"Signature_", "Root", "Key", "Name", "Type"}, {"s72", "i2", "s255", "S255", "I2"}, 1);
    Table iniLocator("IniLocator", {"Signature_", "FileName", "Section", "Key", "Field", "Type"},
                     {"s72", "s255", "s96", "s128", "I2", "I2"}, 1);
    const std::string products = "[" + programFiles + "]" + layout.productsFolder + "\\";
    appSearch.row({"PRODUCT_FOUND", "productSearch"});
    drLocator.row({"productSearch", "", products + layout.productFolder, "0"});
    appSearch.row({"DATA_FOUND", "dataSearch"});
    drLocator.row({"dataSearch", "", products + layout.productFolder + "\\" + layout.dataFolder, "0"});
    appSearch.row({"INI_FOUND", "iniSearch"});
    drLocator.row({"iniSearch", "", "[WindowsFolder]", "0"});
    signature.row({"iniSearch", layout.iniFile, "", "", "", "", "", "", ""});
    appSearch.row({"SCR_FOUND", "scrSearch"});
    drLocator.row({"scrSearch", "", "[" + systemFolder + "]", "0"});
    signature.row({"scrSearch", layout.scrFile, "", "", "", "", "", "", ""});
    // The setup program's entry, in the registry view of its own processor
    // (msidbLocatorTypeRawValue, and msidbLocatorType64bit for x64).
    appSearch.row({"SETUP_ENTRY", "setupEntrySearch"});
    regLocator.row({"setupEntrySearch", "2", layout.setupEntryKey, "InstallLocation", facts.x86 ? "2" : "18"});
    appSearch.row({"OLD_VOLUME", "volumeSearch"});
    iniLocator.row({"volumeSearch", layout.iniFile, layout.iniSection, kIniKeyVolume, "0", "2"});

    // Only Path, and the Volume the older version's ini held (msidbIniFileActionAddLine).
    Table iniFile("IniFile", {"IniFile", "FileName", "DirProperty", "Section", "Key", "Value", "Action", "Component_"},
                  {"s72", "l255", "S72", "l96", "l128", "l255", "i2", "s72"}, 1);
    iniFile.row({"iniPath", layout.iniFile, "WindowsFolder", layout.iniSection, layout.iniKeyPath, "[dataFolder]", "0", "ini"});
    iniFile.row({"iniVolume", layout.iniFile, "WindowsFolder", layout.iniSection, kIniKeyVolume, "[OLD_VOLUME]", "0",
                 "iniVolume"});

    // On uninstall (msidbRemoveFileInstallModeOnRemove): the ini whole, with
    // the Volume a user stored; each derived file with the file it comes
    // from; each folder, which goes only when empty.
    Table removeFile("RemoveFile", {"FileKey", "Component_", "FileName", "DirProperty", "InstallMode"},
                     {"s72", "s72", "L255", "s72", "i2"}, 1);
    removeFile.row({"iniFile", "ini", layout.iniFile, "WindowsFolder", "2"});
    std::map<std::string, std::size_t> installedIndex;
    for (std::size_t i = 0; i < files.installed.size(); ++i) installedIndex[lowered(files.installed[i])] = i;
    for (std::size_t i = 0; i < files.derived.size(); ++i) {
        const std::string& derived = files.derived[i];
        // ImageNNN.bmp comes from ImageNNN.jpg.
        const std::string from = lowered(derived.substr(0, derived.size() - 4) + ".jpg");
        const auto source = installedIndex.find(from);
        const std::string component = source == installedIndex.end() ? "showFolders" : fileId(source->second);
        removeFile.row({"derived" + std::to_string(i + 1), component, nameOf(derived),
                        folderId(folderIndex.at(folderOf(derived))), "2"});
    }
    for (std::size_t i = files.folders.size(); i-- > 0;)
        removeFile.row({"folder" + std::to_string(i + 1), "showFolders", "", folderId(i), "2"});
    removeFile.row({"productFolder", "showFolders", "", "productFolder", "2"});
    removeFile.row({"productsFolder", "showFolders", "", "productsFolder", "2"});

    for (const Table* table : {&appSearch, &drLocator, &signature, &regLocator, &iniLocator, &iniFile, &removeFile})
        source.tables.push_back(table->archive());
    // The standard actions of those tables, at their standard places; wixl
    // schedules only those of the tables it made.
    source.queries = {
        "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('AppSearch', 50)",
        "INSERT INTO `InstallUISequence` (`Action`, `Sequence`) VALUES ('AppSearch', 50)",
        "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('RemoveIniValues', 3800)",
        "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('WriteIniValues', 5100)",
        "UPDATE `Component` SET `Condition` = 'OLD_VOLUME' WHERE `Component` = 'iniVolume'",
    };
    return source;
}

}  // namespace ssaver
