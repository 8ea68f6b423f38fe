#include "authoring/setup_program.h"

#include "base/error.h"
#include "base/file.h"
#include "data/data_folder.h"
#include "data/data_line_reader.h"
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

[[noreturn]] void refuse(const std::string& message) { throw AppError(message); }

// Text inside a double-quoted NSIS string: "$" would start a variable, and a
// quote or a line end would end the string or the command.
std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '$': out += "$$"; break;
            case '"': out += "$\\\""; break;
            case '\r': out += "$\\r"; break;
            case '\n': out += "$\\n"; break;
            case '\t': out += "$\\t"; break;
            default: out += c;
        }
    }
    return out;
}

std::string quoted(const std::string& text) { return "\"" + escaped(text) + "\""; }

// A path in the data folder, as a quoted NSIS string that starts with the
// folder's variable.
std::string inDataFolder(const std::string& relative) {
    return "\"$DataFolder" + (relative.empty() ? "" : "\\" + escaped(relative)) + "\"";
}

// Why `name` cannot be a file name on Windows, or "".
std::string windowsNameProblem(const std::string& name) {
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 32 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
            return "holds '" + std::string(1, c) + "'";
    }
    if (name.back() == '.' || name.back() == ' ' || name.front() == ' ')
        return "begins with a blank or ends with a dot or blank";
    // Windows opens a device for these, whatever extension follows.
    std::string device = name.substr(0, name.find('.'));
    for (char& c : device) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const std::set<std::string> kDevices = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
                                                   "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                                   "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    if (kDevices.count(device)) return "is the reserved device name " + device;
    return "";
}

// The show's name becomes the .scr's, the ini's and the product folder's name
// on Windows, so it must be a file name there.
void checkShowName(const std::string& name) {
    if (name.empty()) refuse("--name must not be empty");
    // makensis replaces "${...}" before it reads any string, so no escape keeps it.
    if (name.find("${") != std::string::npos) refuse("--name '" + name + "' holds '${', which NSIS cannot take");
    if (const std::string problem = windowsNameProblem(name); !problem.empty())
        refuse("--name '" + name + "' cannot be a Windows file name: it " + problem);
}

void checkShowFolder(const std::string& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) refuse(folder + ": no such folder");
    const std::string dataPath = (fs::path(folder) / "").string();
    const auto firstSlide = [](const char* extension) { return slideFileName(kFirstSlideNumber, extension); };
    if (!missingFirstSlideFile(dataPath).empty() || !fileExists(dataFile(dataPath, kShowSettingsFile)))
        refuse(folder + " is not a show: it needs " + kShowSettingsFile + ", " + firstSlide(".dat") + " and " +
               firstSlide(".jpg") + " or .bmp");
}

std::uint32_t littleEndian(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::string absolute(const std::string& path) { return fs::absolute(fs::path(path)).lexically_normal().string(); }

// The key of the "Apps & features" entry; the prefix keeps a show named like
// some other program from taking that program's entry.
std::string uninstallKey(const std::string& name) {
    return "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\SSaver." + name;
}

// What the setup program installs into the data folder, and what the
// uninstaller may remove there: the show's files as they are now, and the
// files the show derives from them when it plays where it may write (the
// bitmap of each JPEG slide, the launch request after F12). Names are
// relative, with Windows' separator.
struct ShowFiles {
    std::vector<std::string> folders;    // "" first, each before its sub-folders
    std::vector<std::string> installed;  // sorted
    std::vector<std::string> derived;
};

std::string lowerAscii(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string windowsToLocal(std::string relative) {
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return relative;
}

ShowFiles showFiles(const std::string& folder) {
    ShowFiles files;
    files.folders.push_back("");
    std::set<std::string> lowered;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        std::string relative = fs::relative(it->path(), folder).generic_string();
        if (const std::string problem = windowsNameProblem(it->path().filename().string()); !problem.empty())
            refuse(it->path().string() + " cannot be installed on Windows: its name " + problem);
        std::replace(relative.begin(), relative.end(), '/', '\\');
        if (it->is_directory()) files.folders.push_back(relative);
        else {
            files.installed.push_back(relative);
            lowered.insert(lowerAscii(relative));
        }
    }
    if (error) refuse(folder + ": " + error.message());
    std::sort(files.folders.begin(), files.folders.end());
    std::sort(files.installed.begin(), files.installed.end());
    const auto derive = [&](const std::string& relative) {
        if (lowered.insert(lowerAscii(relative)).second) files.derived.push_back(relative);
    };
    for (const std::string& file : files.installed) {
        const std::string low = lowerAscii(file);
        if (file.find('\\') == std::string::npos && low.starts_with("image") && low.ends_with(".jpg"))
            derive(file.substr(0, file.size() - 4) + ".bmp");
    }
    derive(kLaunchRequestFile);
    return files;
}

using Line = std::function<void(const std::string&)>;

// The functions both the setup program and its uninstaller call; NSIS wants
// the uninstaller's own copies under "un.".
void writeSharedFunctions(const std::string& un, bool x86, const Line& line) {
    // Where Screen Saver Settings lists the .scr: a 32-bit one on 64-bit Windows
    // in SysWOW64, which is also what SCRNSAVE.EXE must name. The product
    // folder is fixed: /D= cannot move it out of Program Files.
    line("Function " + un + "FindFolders");
    line("  StrCpy $INSTDIR \"${PRODUCTS}\\${SHOW}\"");
    line("  StrCpy $DataFolder \"$INSTDIR\\Show\"");
    if (x86) {
        line("  ${If} ${RunningX64}");
        line("    StrCpy $ScrFolder \"$WINDIR\\SysWOW64\"");
        line("  ${Else}");
        line("    StrCpy $ScrFolder $SYSDIR");
        line("  ${EndIf}");
    } else {
        line("  StrCpy $ScrFolder $SYSDIR");
    }
    line("FunctionEnd");

    // A refusal ends the program with exit code 2: a message box, and with /S
    // a line on the standard output an administrator's script may have
    // redirected to its log.
    line("Function " + un + "Refuse");
    line("  Exch $0");
    line("  DetailPrint $0");
    line("  System::Call 'kernel32::GetStdHandle(i -11) p .r1'");
    line("  ${If} $1 P<> 0");
    line("  ${AndIf} $1 P<> -1");
    line("    FileWrite $1 \"$0$\\r$\\n\"");
    line("  ${EndIf}");
    line("  MessageBox MB_OK|MB_ICONSTOP $0 /SD IDOK");
    line("  SetErrorLevel 2");
    line("  Quit");
    line("FunctionEnd");

    // The path on the stack; $Reparse becomes the first folder on it, or the
    // path itself, that is a reparse point (junction, symbolic link, mount
    // point), else "". Each component is asked on its own, from the drive's
    // root folder down.
    line("Function " + un + "ReparseOnPath");
    line("  Exch $R0");
    line("  Push $R1");
    line("  Push $R2");
    line("  Push $R3");
    line("  Push $R4");
    line("  StrCpy $Reparse \"\"");
    line("  StrLen $R1 $R0");
    line("  StrCpy $R2 3");
    line("  ${DoWhile} $R2 <= $R1");
    line("    StrCpy $R3 $R0 1 $R2");
    line("    ${If} $R3 == \"\\\"");
    line("    ${OrIf} $R3 == \"\"");
    line("      StrCpy $R3 $R0 $R2");
    line("      System::Call 'kernel32::GetFileAttributesW(w R3) i .R4'");
    line("      ${If} $R4 <> -1");
    line("        IntOp $R4 $R4 & 0x400");  // FILE_ATTRIBUTE_REPARSE_POINT
    line("        ${If} $R4 <> 0");
    line("          StrCpy $Reparse $R3");
    line("          ${ExitDo}");
    line("        ${EndIf}");
    line("      ${EndIf}");
    line("    ${EndIf}");
    line("    IntOp $R2 $R2 + 1");
    line("  ${Loop}");
    line("  Pop $R4");
    line("  Pop $R3");
    line("  Pop $R2");
    line("  Pop $R1");
    line("  Pop $R0");
    line("FunctionEnd");

    // The path on the stack; $Plain becomes an open handle of the file when
    // it is a file of its own, which may be written over or deleted (no
    // reparse point on its path or at its end, not a folder, one link only: a
    // second link would let the change reach a file somewhere else), else 0.
    // Asked of the file itself, opened without following a link, and the
    // handle kept: what is deleted through it is what was checked, even where
    // a user may change the folder it lies in.
    line("Function " + un + "OpenOwnFile");
    line("  Exch $R0");
    line("  Push $R1");
    line("  Push $R2");
    line("  Push $R3");
    line("  Push $R4");
    line("  StrCpy $Plain 0");
    line("  Push $R0");
    line("  Call " + un + "ReparseOnPath");
    line("  ${If} $Reparse == \"\"");
    // DELETE | FILE_READ_ATTRIBUTES, every share mode, OPEN_EXISTING,
    // FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS.
    line("    System::Call 'kernel32::CreateFileW(w R0, i 0x10080, i 7, p 0, i 3, i 0x02200000, p 0) p .R1'");
    line("    ${If} $R1 P<> -1");
    line("      System::Alloc 52");  // BY_HANDLE_FILE_INFORMATION
    line("      Pop $R2");
    line("      System::Call 'kernel32::GetFileInformationByHandle(p R1, p R2) i .R3'");
    line("      ${If} $R3 <> 0");
    // dwFileAttributes at 0, nNumberOfLinks at 40.
    line("        System::Call '*$R2(i .R3, i, i, i, i, i, i, i, i, i, i .R4)'");
    line("        IntOp $R3 $R3 & 0x410");  // FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY
    line("        ${If} $R3 = 0");
    line("        ${AndIf} $R4 = 1");
    line("          StrCpy $Plain $R1");
    line("        ${EndIf}");
    line("      ${EndIf}");
    line("      System::Free $R2");
    line("      ${If} $Plain P= 0");
    line("        System::Call 'kernel32::CloseHandle(p R1)'");
    line("      ${EndIf}");
    line("    ${EndIf}");
    line("  ${EndIf}");
    line("  Pop $R4");
    line("  Pop $R3");
    line("  Pop $R2");
    line("  Pop $R1");
    line("  Pop $R0");
    line("FunctionEnd");

    line("Function " + un + "RefuseReparse");
    line("  Exch $R0");
    line("  Push $R0");
    line("  Call " + un + "ReparseOnPath");
    line("  ${If} $Reparse != \"\"");
    line("    Push \"${SHOW}: $Reparse is a junction, symbolic link or mount point, which its setup does not"
         " follow; nothing was changed.\"");
    line("    Call " + un + "Refuse");
    line("  ${EndIf}");
    line("  Pop $R0");
    line("FunctionEnd");
}

// Refusals before anything changes. The entry's InstallLocation naming this
// product folder is the claim its own earlier install left: then the four
// places are this show's to replace (an upgrade). Without it each must be
// absent, or it is someone else's: a show named "win" must not take win.ini.
void writeInstallerChecks(const ShowFiles& files, const Line& line) {
    line("Function RefuseExisting");
    line("  Exch $R0");
    line("  System::Call 'kernel32::GetFileAttributesW(w R0) i .R1'");
    line("  ${If} $R1 <> -1");
    line("    Push \"${SHOW} cannot be installed: $R0 already exists and is not this show's; nothing was changed.\"");
    line("    Call Refuse");
    line("  ${EndIf}");
    line("  Pop $R0");
    line("FunctionEnd");

    line("Function RefuseUnlessPlain");
    line("  Exch $R0");
    line("  System::Call 'kernel32::GetFileAttributesW(w R0) i .R1'");
    line("  ${If} $R1 <> -1");
    line("    Push $R0");
    line("    Call OpenOwnFile");
    line("    ${If} $Plain P<> 0");
    line("      System::Call 'kernel32::CloseHandle(p $Plain)'");
    line("    ${Else}");
    line("      Push \"${SHOW} cannot be installed: $R0 is a link, a folder or a file with more than one name;"
         " nothing was changed.\"");
    line("      Call Refuse");
    line("    ${EndIf}");
    line("  ${EndIf}");
    line("  Pop $R0");
    line("FunctionEnd");

    line("Function CheckOwnPaths");
    line("  Push $DataFolder");
    line("  Call RefuseReparse");
    line("  Push \"$WINDIR\\${INI}\"");
    line("  Call RefuseReparse");
    line("  Push \"$ScrFolder\\${SCR}\"");
    line("  Call RefuseReparse");
    line("  StrCpy $Upgrade 0");
    line("  ReadRegStr $0 HKLM \"${KEY}\" InstallLocation");
    line("  ${If} $0 == $INSTDIR");
    line("    StrCpy $Upgrade 1");
    line("    ${IfNot} ${FileExists} \"$INSTDIR\\Uninstall.exe\"");
    line("      Push \"${SHOW} cannot be installed: the installed version's uninstaller $INSTDIR\\Uninstall.exe is"
         " missing; nothing was changed.\"");
    line("      Call Refuse");
    line("    ${EndIf}");
    line("  ${Else}");
    line("    EnumRegValue $0 HKLM \"${KEY}\" 0");
    line("    ${If} $0 != \"\"");
    line("      Push \"${SHOW} cannot be installed: its Apps & features entry (HKLM\\${KEY}) is not for"
         " $INSTDIR; nothing was changed.\"");
    line("      Call Refuse");
    line("    ${EndIf}");
    for (const char* path : {"$INSTDIR", "$DataFolder", "$WINDIR\\${INI}", "$ScrFolder\\${SCR}"}) {
        line(std::string("    Push \"") + path + "\"");
        line("    Call RefuseExisting");
    }
    line("  ${EndIf}");
    // What an upgrade writes over must be a file of its own.
    for (const char* path : {"$INSTDIR\\Uninstall.exe", "$WINDIR\\${INI}", "$ScrFolder\\${SCR}"}) {
        line(std::string("  Push \"") + path + "\"");
        line("  Call RefuseUnlessPlain");
    }
    for (const std::string& file : files.installed) {
        line("  Push " + inDataFolder(file));
        line("  Call RefuseUnlessPlain");
    }
    line("FunctionEnd");
}

// The uninstaller removes what its install wrote and what the show derived
// from it, each file only if it is a file of its own, and each folder only if
// nothing else is left in it. With /UPGRADE (the next version's setup program
// runs it) it removes the data folder's files alone.
void writeUninstaller(const ShowFiles& files, const Line& line) {
    line("Function un.RemoveOwnFile");
    line("  Exch $R0");
    line("  Push $R1");
    line("  Push $R0");
    line("  Call un.OpenOwnFile");
    line("  ${If} $Plain P<> 0");
    // FILE_DISPOSITION_INFO: the file goes when its handle closes.
    line("    System::Call '*(i 1) p .R1'");
    line("    System::Call 'kernel32::SetFileInformationByHandle(p $Plain, i 4, p R1, i 4) i .s'");  // FileDispositionInfo
    line("    System::Free $R1");
    line("    Pop $R1");
    line("    System::Call 'kernel32::CloseHandle(p $Plain)'");
    line("    ${IfThen} $R1 = 0 ${|} DetailPrint \"Could not remove $R0\" ${|}");
    line("  ${Else}");
    line("    System::Call 'kernel32::GetFileAttributesW(w R0) i .R1'");
    line("    ${IfThen} $R1 <> -1 ${|} DetailPrint \"Passed over $R0: a link or a file with more than one name\" ${|}");
    line("  ${EndIf}");
    line("  Pop $R1");
    line("  Pop $R0");
    line("FunctionEnd");

    line("Function un.onInit");
    line("  Call un.FindFolders");
    line("  StrCpy $Upgrade 0");
    line("  ${GetParameters} $0");
    line("  ClearErrors");
    line("  ${GetOptions} $0 \"/UPGRADE\" $1");
    line("  ${IfNot} ${Errors}");
    line("    StrCpy $Upgrade 1");
    line("  ${EndIf}");
    line("  Push $DataFolder");
    line("  Call un.RefuseReparse");
    line("  Push \"$WINDIR\\${INI}\"");
    line("  Call un.RefuseReparse");
    line("  Push \"$ScrFolder\\${SCR}\"");
    line("  Call un.RefuseReparse");
    line("FunctionEnd");

    line("Section Uninstall");
    line("  ${If} $Upgrade == 0");
    line("    ReadRegStr $0 HKCU \"${DESKTOP}\" SCRNSAVE.EXE");
    line("    ClearErrors");
    line("    ReadRegStr $1 HKLM \"${KEY}\" PreviousScreenSaver");
    line("    ${If} $0 == \"$ScrFolder\\${SCR}\"");
    line("    ${AndIfNot} ${Errors}");
    line("      ReadRegStr $2 HKLM \"${KEY}\" PreviousScreenSaveActive");
    line("      ${If} $1 == \"\"");
    line("        DeleteRegValue HKCU \"${DESKTOP}\" SCRNSAVE.EXE");
    line("      ${Else}");
    line("        WriteRegStr HKCU \"${DESKTOP}\" SCRNSAVE.EXE $1");
    line("      ${EndIf}");
    line("      ${If} $2 == \"\"");
    line("        DeleteRegValue HKCU \"${DESKTOP}\" ScreenSaveActive");
    line("      ${Else}");
    line("        WriteRegStr HKCU \"${DESKTOP}\" ScreenSaveActive $2");
    line("      ${EndIf}");
    line("    ${EndIf}");
    line("  ${EndIf}");
    for (const auto* list : {&files.installed, &files.derived}) {
        for (const std::string& file : *list) {
            line("  Push " + inDataFolder(file));
            line("  Call un.RemoveOwnFile");
        }
    }
    for (auto folder = files.folders.rbegin(); folder != files.folders.rend(); ++folder)
        line("  RMDir " + inDataFolder(*folder));
    line("  ${If} $Upgrade == 0");
    line("    Push \"$ScrFolder\\${SCR}\"");
    line("    Call un.RemoveOwnFile");
    line("    Push \"$WINDIR\\${INI}\"");
    line("    Call un.RemoveOwnFile");
    // The 32-bit screen saver run by a standard user keeps that user's copy of
    // the ini (with the Volume) in their profile's VirtualStore, a folder the
    // user may write: a link anywhere on that path is passed over.
    line("    StrCpy $3 0");
    line("    ${Do}");
    line("      EnumRegKey $4 HKLM \"${PROFILES}\" $3");
    line("      ${IfThen} $4 == \"\" ${|} ${ExitDo} ${|}");
    line("      ReadRegStr $5 HKLM \"${PROFILES}\\$4\" ProfileImagePath");
    line("      ExpandEnvStrings $5 $5");
    line("      ${If} $5 != \"\"");
    line("        Push \"$5\\AppData\\Local\\VirtualStore\\Windows\\${INI}\"");
    line("        Call un.RemoveOwnFile");
    line("      ${EndIf}");
    line("      IntOp $3 $3 + 1");
    line("    ${Loop}");
    line("    DeleteRegKey HKLM \"${KEY}\"");
    line("    Push \"$INSTDIR\\Uninstall.exe\"");
    line("    Call un.RemoveOwnFile");
    line("    RMDir $INSTDIR");
    line("    RMDir \"${PRODUCTS}\"");
    line("  ${EndIf}");
    line("SectionEnd");
}

}  // namespace

ScrMachine scrMachine(const std::string& scrFile) {
    std::string header;
    try {
        File file(scrFile, File::Mode::ReadExisting);
        header.resize(4096);
        header.resize(file.read(header.data(), header.size()));
    } catch (const InOutError& error) {
        refuse(scrFile + ": " + error.what());
    }
    if (header.size() < 64 || header.compare(0, 2, "MZ") != 0) refuse(scrFile + " is not a Windows program");
    const std::uint32_t pe = littleEndian(header, 0x3c, 4);
    if (pe > header.size() - 6 || header.compare(pe, 4, std::string("PE\0\0", 4)) != 0)
        refuse(scrFile + " is not a Windows program");
    switch (littleEndian(header, pe + 4, 2)) {
        case 0x014c: return ScrMachine::x86;
        case 0x8664: return ScrMachine::amd64;
        default: refuse(scrFile + " is for a processor other than x86 or x86-64");
    }
}

std::string showAuthor(const std::string& showFolder) {
    const std::string settings = (fs::path(showFolder) / kShowSettingsFile).string();
    if (!fileExists(settings)) return "";
    DataLineReader reader(settings);
    const std::string webCaption = reader.readLineAt(show_settings_line::kWebLinkCaption);
    const std::string emailCaption = reader.readLineAt(show_settings_line::kEmailCaption);
    return webCaption.empty() ? emailCaption : webCaption;
}

std::string setupProgramScript(const SetupProgramOptions& options) {
    checkShowName(options.showName);
    checkShowFolder(options.showFolder);
    const ScrMachine machine = scrMachine(options.scrFile);
    const ShowFiles files = showFiles(options.showFolder);
    const std::string author = options.author.empty() ? showAuthor(options.showFolder) : options.author;
    const std::string& name = options.showName;
    const std::string key = uninstallKey(name);
    const std::string scr = name + ".scr";
    const std::string ini = iniFileNameFor(name);
    const bool x86 = machine == ScrMachine::x86;

    std::string s;
    auto line = [&s](const std::string& text) { s.append(text).append("\n"); };
    line("Unicode true");
    line(x86 ? "Target x86-unicode" : "Target amd64-unicode");
    line("SetCompressor /SOLID lzma");
    // A damaged download must not install half a show; /NCRC cannot skip this.
    line("CRCCheck force");
    line("RequestExecutionLevel admin");
    line("ManifestSupportedOS all");
    line("Name " + quoted(name));
    line("OutFile " + quoted(absolute(options.outputFile)));
    line("!define KEY " + quoted(key));
    line("!define SHOW " + quoted(name));
    line("!define SCR " + quoted(scr));
    line("!define INI " + quoted(ini));
    line("!define INI_SECTION " + quoted(kIniSection));
    line("!define INI_KEY_PATH " + quoted(kIniKeyPath));
    // The product's own folder in Program Files holds the data folder and the
    // uninstaller: Windows lets no standard user write there, so no user can
    // change what every user's show plays, nor plant a link where an
    // administrator's setup program or uninstaller will work. Nothing is
    // granted to anyone.
    line(std::string("!define PRODUCTS \"") + (x86 ? "$PROGRAMFILES" : "$PROGRAMFILES64") + "\\ssaver\"");
    line("InstallDir \"${PRODUCTS}\\${SHOW}\"");
    line("!include LogicLib.nsh");
    line("!include FileFunc.nsh");
    line("!include x64.nsh");
    line("!include MUI2.nsh");
    line("!insertmacro MUI_PAGE_COMPONENTS");
    line("!insertmacro MUI_PAGE_INSTFILES");
    line("!insertmacro MUI_UNPAGE_CONFIRM");
    line("!insertmacro MUI_UNPAGE_INSTFILES");
    line("!insertmacro MUI_LANGUAGE \"English\"");
    line("VIProductVersion 0.0.0.0");
    line("VIAddVersionKey /LANG=${LANG_ENGLISH} ProductName " + quoted(name));
    line("VIAddVersionKey /LANG=${LANG_ENGLISH} ProductVersion " + quoted(options.version));
    line("VIAddVersionKey /LANG=${LANG_ENGLISH} FileVersion " + quoted(options.version));
    line("VIAddVersionKey /LANG=${LANG_ENGLISH} LegalCopyright " + quoted(author.empty() ? name : author));
    line("VIAddVersionKey /LANG=${LANG_ENGLISH} FileDescription " + quoted(name + " screen saver setup"));
    line("!define DESKTOP \"Control Panel\\Desktop\"");
    line("!define PROFILES \"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\"");
    line("Var ScrFolder");
    line("Var DataFolder");
    line("Var Upgrade");
    line("Var Reparse");
    line("Var Plain");
    for (const char* prefix : {"", "un."}) writeSharedFunctions(prefix, x86, line);
    writeInstallerChecks(files, line);

    line("Section " + quoted(name + " screen saver") + " SecShow");
    line("  SectionIn RO");
    // The old install's own uninstaller knows what it wrote: it removes that
    // and what the show derived from it, through no link, and leaves the
    // settings, the ini and the entry. _? runs it in place, so this waits.
    line("  ${If} $Upgrade == 1");
    line("    ExecWait '\"$INSTDIR\\Uninstall.exe\" /S /UPGRADE _?=$INSTDIR' $0");
    line("    ${If} $0 != 0");
    line("      Push \"${SHOW} cannot be installed: the installed version's uninstaller could not remove its files"
         " ($0).\"");
    line("      Call Refuse");
    line("    ${EndIf}");
    line("  ${EndIf}");
    for (const std::string& folder : files.folders) {
        line("  SetOutPath " + inDataFolder(folder));
        for (const std::string& file : files.installed) {
            const std::size_t slash = file.rfind('\\');
            if ((slash == std::string::npos ? std::string() : file.substr(0, slash)) != folder) continue;
            line("  File " + quoted((fs::path(absolute(options.showFolder)) / windowsToLocal(file)).string()));
        }
    }
    line("  SetOutPath $INSTDIR");
    line("  WriteUninstaller \"$INSTDIR\\Uninstall.exe\"");
    line("  SetOutPath $ScrFolder");
    line("  File " + quoted("/oname=" + scr) + " " + quoted(absolute(options.scrFile)));
    // Only Path: a reinstall keeps the Volume the user chose.
    line("  WriteINIStr \"$WINDIR\\${INI}\" \"${INI_SECTION}\" \"${INI_KEY_PATH}\" \"$DataFolder\\\"");
    line("  WriteRegStr HKLM \"${KEY}\" DisplayName " + quoted(name));
    line("  WriteRegStr HKLM \"${KEY}\" DisplayVersion " + quoted(options.version));
    if (!author.empty()) line("  WriteRegStr HKLM \"${KEY}\" Publisher " + quoted(author));
    line("  WriteRegStr HKLM \"${KEY}\" DisplayIcon \"$ScrFolder\\${SCR}\"");
    // The claim: a later setup program of this show may replace the data
    // folder, the uninstaller, the ini and the .scr only while the entry names
    // this product folder.
    line("  WriteRegStr HKLM \"${KEY}\" InstallLocation $INSTDIR");
    line("  WriteRegStr HKLM \"${KEY}\" UninstallString '\"$INSTDIR\\Uninstall.exe\"'");
    line("  WriteRegStr HKLM \"${KEY}\" QuietUninstallString '\"$INSTDIR\\Uninstall.exe\" /S'");
    line("  WriteRegDWORD HKLM \"${KEY}\" NoModify 1");
    line("  WriteRegDWORD HKLM \"${KEY}\" NoRepair 1");
    line("  SectionGetSize ${SecShow} $0");
    line("  WriteRegDWORD HKLM \"${KEY}\" EstimatedSize $0");
    line("SectionEnd");

    line("Section \"Make it my screen saver\" SecActivate");
    line("  ReadRegStr $0 HKCU \"${DESKTOP}\" SCRNSAVE.EXE");
    // What was active before this show, for the uninstaller to put back; a
    // reinstall over an active show keeps what the first install found.
    line("  ${If} $0 != \"$ScrFolder\\${SCR}\"");
    line("    WriteRegStr HKLM \"${KEY}\" PreviousScreenSaver $0");
    line("    ReadRegStr $0 HKCU \"${DESKTOP}\" ScreenSaveActive");
    line("    WriteRegStr HKLM \"${KEY}\" PreviousScreenSaveActive $0");
    line("  ${EndIf}");
    line("  WriteRegStr HKCU \"${DESKTOP}\" SCRNSAVE.EXE \"$ScrFolder\\${SCR}\"");
    line("  WriteRegStr HKCU \"${DESKTOP}\" ScreenSaveActive 1");
    line("SectionEnd");

    // After the sections, whose numbers it uses.
    line("Function .onInit");
    line("  Call FindFolders");
    line("  ${If} ${Silent}");
    line("    ${GetParameters} $0");
    line("    ClearErrors");
    line("    ${GetOptions} $0 \"/ACTIVATE\" $1");
    line("    ${If} ${Errors}");
    line("      SectionSetFlags ${SecActivate} 0");
    line("    ${EndIf}");
    line("  ${EndIf}");
    line("  Call CheckOwnPaths");
    line("FunctionEnd");

    writeUninstaller(files, line);
    return s;
}

void makeSetupProgram(const SetupProgramOptions& options, const std::function<void(const std::string&)>& compile) {
    const std::string script = setupProgramScript(options);
    const std::string scriptFile = absolute(options.outputFile) + ".nsi";
    {
        File file(scriptFile, File::Mode::CreateOrReplace);
        // makensis reads a script with this mark as UTF-8 on every system.
        const std::string text = "\xEF\xBB\xBF" + script;
        file.write(text.data(), text.size());
        file.close();
    }
    try {
        compile(scriptFile);
    } catch (...) {
        removeFile(scriptFile);
        throw;
    }
    removeFile(scriptFile);
}

}  // namespace ssaver
