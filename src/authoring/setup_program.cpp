#include "authoring/setup_program.h"

#include "base/error.h"
#include "base/file.h"
#include "data/data_line_reader.h"
#include "data/show_settings_layout.h"
#include "data/slide_descriptor.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace ssaver {

namespace {

[[noreturn]] void refuse(const std::string& message) { throw AppError(message); }

// A double-quoted NSIS string: "$" would start a variable, and a quote or a
// line end would end the string or the command.
std::string quoted(const std::string& text) {
    std::string out = "\"";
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
    return out + "\"";
}

// The show's name becomes the .scr's, the ini's and the data folder's name on
// Windows, so it must be a file name there.
void checkShowName(const std::string& name) {
    if (name.empty()) refuse("--name must not be empty");
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 32 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
            refuse("--name '" + name + "' cannot be a Windows file name: it holds '" + std::string(1, c) + "'");
    }
    // makensis replaces "${...}" before it reads any string, so no escape keeps it.
    if (name.find("${") != std::string::npos) refuse("--name '" + name + "' holds '${', which NSIS cannot take");
    if (name.back() == '.' || name.back() == ' ' || name.front() == ' ')
        refuse("--name '" + name + "' cannot be a Windows file name: it begins with a blank or ends with a dot or blank");
}

void checkShowFolder(const std::string& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) refuse(folder + ": no such folder");
    const fs::path path(folder);
    const auto has = [&path](const std::string& name) { return fileExists((path / name).string()); };
    const auto firstSlide = [](const char* extension) { return slideFileName(kFirstSlideNumber, extension); };
    if (!has(kShowSettingsFile) || !has(firstSlide(".dat")) || !(has(firstSlide(".jpg")) || has(firstSlide(".bmp"))))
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

}  // namespace

SetupProgramOptions takeSetupProgramArguments(const std::vector<std::string>& args, std::vector<std::string>& rest) {
    SetupProgramOptions options;
    bool named = false;
    rest.clear();
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string* target = nullptr;
        if (args[i] == "--installer") target = &options.outputFile;
        else if (args[i] == "--name") { target = &options.showName; named = true; }
        else if (args[i] == "--scr") target = &options.scrFile;
        else if (args[i] == "--show-version") target = &options.version;
        else if (args[i] == "--author") target = &options.author;
        if (target == nullptr) {
            rest.push_back(args[i]);
            continue;
        }
        if (i + 1 >= args.size()) refuse(args[i] + " needs a value");
        *target = args[++i];
    }
    if (!named) refuse("--installer needs --name NAME, the show's name on Windows");
    if (options.outputFile.empty()) refuse("--installer needs the setup program's file name");
    return options;
}

std::string setupProgramUsage() {
    return "\n"
           "       ssaver-make --installer FILE.exe --name NAME [--scr FILE] [--show-version V]\n"
           "                   [--author TEXT] DATA_FOLDER | [options] PICTURE_FOLDER DATA_FOLDER\n"
           "\n"
           "--installer makes a setup program (with NSIS's makensis) that installs the show\n"
           "for every user of a Windows PC: NAME.scr in the system folder, the data folder\n"
           "under the all-users application data, NAME.ini in the Windows directory, and an\n"
           "\"Apps & features\" entry whose uninstaller removes it all. Given the options\n"
           "that make a show, it makes the show first. /S installs silently, /ACTIVATE also\n"
           "makes it the installing user's screen saver.\n"
           "  --scr FILE             the screen saver to ship; default ssaver.scr beside\n"
           "                         ssaver-make (the 32-bit one runs on every Windows)\n"
           "  --show-version V       the version the entry shows; default 1.0\n"
           "  --author TEXT          the entry's publisher; default the show's link captions\n";
}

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
    const std::string author = options.author.empty() ? showAuthor(options.showFolder) : options.author;
    const std::string& name = options.showName;
    const std::string key = uninstallKey(name);
    const std::string scr = name + ".scr";
    const std::string ini = name + ".ini";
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
    // Only the uninstaller lives here: Program Files lets no standard user
    // replace what an administrator will later run.
    line(std::string("InstallDir \"") + (x86 ? "$PROGRAMFILES" : "$PROGRAMFILES64") + "\\${SHOW}\"");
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
    line("Var ScrFolder");
    line("Var DataFolder");
    // Where Screen Saver Settings lists the .scr: a 32-bit one on 64-bit Windows
    // in SysWOW64, which is also what SCRNSAVE.EXE must name. The data folder
    // under the all-users application data, C:\ProgramData on today's Windows.
    for (const char* prefix : {"", "un."}) {
        line(std::string("Function ") + prefix + "FindFolders");
        line("  SetShellVarContext all");
        line("  StrCpy $DataFolder \"$APPDATA\\${SHOW}\"");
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
    }
    line("Section " + quoted(name + " screen saver") + " SecShow");
    line("  SectionIn RO");
    // A newer version replaces the show whole: a slide the new one lacks, or a
    // picture the old one converted, must not play on.
    line("  RMDir /r $DataFolder");
    line("  SetOutPath $DataFolder");
    line("  File /r " + quoted((fs::path(absolute(options.showFolder)) / "*").string()));
    // Every user's show writes here: it converts JPEG slides to bitmaps and
    // deletes the JPEGs, rescales bitmaps, and leaves its launch file after F12.
    // Users may create files under C:\ProgramData but not change an
    // administrator's, so they get Modify on this folder alone (by SID, which
    // every language of Windows knows).
    line("  nsExec::ExecToLog '\"$SYSDIR\\icacls.exe\" \"$DataFolder\" /grant *S-1-5-32-545:(OI)(CI)M'");
    line("  Pop $0");
    line("  ${If} $0 != 0");
    line("    DetailPrint \"Could not let every user write into $DataFolder ($0)\"");
    line("  ${EndIf}");
    line("  SetOutPath $INSTDIR");
    line("  WriteUninstaller \"$INSTDIR\\Uninstall.exe\"");
    line("  SetOutPath $ScrFolder");
    line("  File " + quoted("/oname=" + scr) + " " + quoted(absolute(options.scrFile)));
    // Only Path: a reinstall keeps the Volume the user chose.
    line("  WriteINIStr \"$WINDIR\\${INI}\" Data Path \"$DataFolder\\\"");
    line("  WriteRegStr HKLM \"${KEY}\" DisplayName " + quoted(name));
    line("  WriteRegStr HKLM \"${KEY}\" DisplayVersion " + quoted(options.version));
    if (!author.empty()) line("  WriteRegStr HKLM \"${KEY}\" Publisher " + quoted(author));
    line("  WriteRegStr HKLM \"${KEY}\" DisplayIcon \"$ScrFolder\\${SCR}\"");
    line("  WriteRegStr HKLM \"${KEY}\" InstallLocation $DataFolder");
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
    line("FunctionEnd");

    line("Function un.onInit");
    line("  Call un.FindFolders");
    line("FunctionEnd");
    line("Section Uninstall");
    line("  ReadRegStr $0 HKCU \"${DESKTOP}\" SCRNSAVE.EXE");
    line("  ClearErrors");
    line("  ReadRegStr $1 HKLM \"${KEY}\" PreviousScreenSaver");
    line("  ${If} $0 == \"$ScrFolder\\${SCR}\"");
    line("  ${AndIfNot} ${Errors}");
    line("    ReadRegStr $2 HKLM \"${KEY}\" PreviousScreenSaveActive");
    line("    ${If} $1 == \"\"");
    line("      DeleteRegValue HKCU \"${DESKTOP}\" SCRNSAVE.EXE");
    line("    ${Else}");
    line("      WriteRegStr HKCU \"${DESKTOP}\" SCRNSAVE.EXE $1");
    line("    ${EndIf}");
    line("    ${If} $2 == \"\"");
    line("      DeleteRegValue HKCU \"${DESKTOP}\" ScreenSaveActive");
    line("    ${Else}");
    line("      WriteRegStr HKCU \"${DESKTOP}\" ScreenSaveActive $2");
    line("    ${EndIf}");
    line("  ${EndIf}");
    line("  Delete \"$ScrFolder\\${SCR}\"");
    line("  Delete \"$WINDIR\\${INI}\"");
    // The 32-bit screen saver run by a standard user keeps that user's copy of
    // the ini (with the Volume) in their profile's VirtualStore.
    line("  StrCpy $3 0");
    line("  ${Do}");
    line("    EnumRegKey $4 HKLM \"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\" $3");
    line("    ${IfThen} $4 == \"\" ${|} ${ExitDo} ${|}");
    line("    ReadRegStr $5 HKLM \"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\$4\" ProfileImagePath");
    line("    ExpandEnvStrings $5 $5");
    line("    Delete \"$5\\AppData\\Local\\VirtualStore\\Windows\\${INI}\"");
    line("    IntOp $3 $3 + 1");
    line("  ${Loop}");
    // The pictures the show converted and its launch file go with the rest.
    line("  RMDir /r $DataFolder");
    line("  DeleteRegKey HKLM \"${KEY}\"");
    line("  Delete \"$INSTDIR\\Uninstall.exe\"");
    line("  RMDir $INSTDIR");
    line("SectionEnd");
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
