// A show's Windows Installer package: its codes follow from the show's name
// and publisher, its source is one fixed document and a few tables with the
// show's values put in (against the golden copies golden/msi_package_x86.wxs and .tables:
// a change shows in review as a change of those files; SSAVER_UPDATE_GOLDEN=1
// writes them anew), what Windows Installer cannot take is refused before
// wixl runs, and the package wixl and msibuild make holds the tables meant.
// What the package does on Windows is checked under Wine (tests/e2e/msi_test.cpp).
#include "authoring/msi_package.h"
#include "authoring/msi_source.h"

#include "base/error.h"
#include "base/file.h"
#include "data/launch_request_file.h"
#include "imaging/scratch_folder.h"
#include "tools/sea_show_facts.h"
#include "tools/setup_program_fixture.h"

#include <doctest/doctest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

using namespace ssaver;
using ssaver::test::ScratchFolder;
using ssaver::testing::windowsProgram;
using ssaver::testing::writeSetupFile;

namespace {

// The output path is a fixed text and not a scratch folder, so it is the same on each run and each
// machine.
SetupScriptFacts seaShow(bool x86) { return testing::seaShowFacts(x86, "/out/Sea.msi"); }

// What msibuild adds: each table's archive under its name, then the queries.
std::string tablesText(const MsiSource& source) {
    // Flattens the tables and queries into one text, in the order the source holds them, so a
    // single golden file covers both and a change of order shows as well.
    std::string text;
    for (const MsiTable& table : source.tables) text += table.name + ".idt\n" + table.text + "\n";
    text += "queries\n";
    for (const std::string& query : source.queries) text += query + "\n";
    return text;
}

SetupProgramOptions smallShow(const ScratchFolder& scratch, std::uint16_t machine = 0x014c) {
    const std::string folder = scratch.file("show");
    // Does not mind a folder that already exists, so a test may call this again and again on the
    // same scratch folder.
    std::filesystem::create_directories(folder);
    writeSetupFile(folder + "/Data.dat", "\r\n\r\n\r\n\r\nTide Pictures\r\n");
    writeSetupFile(folder + "/Image001.dat", "5\r\n0\r\n20\r\n\r\n\r\n");
    writeSetupFile(folder + "/Image001.jpg", "JPEG");
    // Made for another screen saver's name: installed under the show's.
    writeSetupFile(folder + "/ssaver.ico", std::string("\0\0\1\0", 4));
    SetupProgramOptions options;
    options.showName = "Tide";
    options.showFolder = folder;
    options.scrFile = scratch.file("ssaver.scr");
    // The program must be in place before the options are used, since the package's kind is
    // expected to follow from its machine number.
    writeSetupFile(options.scrFile, windowsProgram(machine));
    options.outputFile = scratch.file("Tide.msi");
    return options;
}

}  // namespace

TEST_CASE("name-based UUIDs are RFC 4122's version 5") {
    // The namespace here is the standard one for DNS names, the next check uses the one for URLs.
    // The results are fixed values: a different byte order or hash input would change them, and
    // with them the codes of each package made from then on.
    CHECK(uuidText(nameBasedUuid(uuidFromText("6ba7b810-9dad-11d1-80b4-00c04fd430c8"), "www.example.com")) ==
          "2ED6657D-E927-568B-95E1-2665A8AEA6A2");
    CHECK(uuidText(nameBasedUuid(uuidFromText("6ba7b811-9dad-11d1-80b4-00c04fd430c8"), "https://example.org/")) ==
          "527DDA32-A0DE-5105-A042-CB475B5F7D11");
    // In turn: nothing at all, one digit short, a plus sign where a dash belongs, and a last
    // character that is not a hex digit.
    for (const char* bad : {"", "6ba7b810-9dad-11d1-80b4-00c04fd430c", "6ba7b810+9dad-11d1-80b4-00c04fd430c8",
                            "6ba7b810-9dad-11d1-80b4-00c04fd430cg"}) {
        CAPTURE(bad);
        CHECK_THROWS_AS(uuidFromText(bad), AppError);
    }
}

TEST_CASE("a package's UpgradeCode is its show's name and publisher together; its ProductCode also its version") {
    // Each step below starts again from a copy of these facts and changes one of them, so a
    // difference in the codes has one cause.
    const SetupScriptFacts sea = seaShow(true);
    const MsiCodes codes = msiCodes(sea);
    SetupScriptFacts other = sea;
    other.showName = "SEA $home & sky's";  // Windows' file names, case aside
    // Windows Installer recognises a new version of an installed product by its UpgradeCode, so
    // this must not change with the spelling of the name's letters or with the version.
    CHECK(msiCodes(other).upgradeCode == codes.upgradeCode);
    other = sea;
    other.version = "2.1";
    CHECK(msiCodes(other).upgradeCode == codes.upgradeCode);
    CHECK(msiCodes(other).productCode != codes.productCode);
    other = sea;
    other.x86 = false;
    // The 32-bit and the 64-bit package of the same version are different products.
    CHECK(msiCodes(other).productCode != codes.productCode);
    other = sea;
    other.publisher = "Bob Other";
    CHECK(msiCodes(other).upgradeCode != codes.upgradeCode);
    // The name and the publisher do not run into each other.
    SetupScriptFacts joined = sea, split = sea;
    // Both pairs give "Sea A" when simply written one after the other, so the codes must be
    // derived from something that keeps the two fields apart.
    joined.showName = "Sea A";
    joined.publisher = "";
    split.showName = "Sea";
    split.publisher = " A";
    CHECK(msiCodes(joined).upgradeCode != msiCodes(split).upgradeCode);
}

TEST_CASE("the package's source is one fixed document and tables with the show's values put in") {
    // The second argument is the folder the sources are made relative to; with "/" an absolute
    // path just loses its first slash.
    const MsiSource x86 = renderMsiSource(seaShow(true), "/");
    const MsiSource x64 = renderMsiSource(seaShow(false), "/");
    // Sources relative to the folder wixl runs in.
    CHECK(x86.wxs.find("Source=\"shows/Sea/extra/notes.txt\"") != std::string::npos);
    // The ampersand and the apostrophe have a meaning in XML and must be escaped, while the dollar
    // sign stays as it is.
    CHECK(x86.wxs.find("Name=\"Sea $HOME &amp; Sky&apos;s\"") != std::string::npos);
    // doctest runs the test once for each subcase, so the rendering above and the golden
    // comparison below are repeated each time.
    SUBCASE("a 64-bit package's folders, components and registry view are the 64-bit system's") {
        for (const char* x64Only : {"ProgramFiles64Folder", "System64Folder", " Win64=\"yes\""}) {
            CAPTURE(x64Only);
            CHECK(x86.wxs.find(x64Only) == std::string::npos);
            CHECK(x64.wxs.find(x64Only) != std::string::npos);
        }
        // Cuts the RegLocator table from the last "InstallLocation" to its end, which leaves the
        // name and the type in the last column. A source without that table gives an empty text,
        // which fails the checks.
        const auto regLocator = [](const MsiSource& source) {
            for (const MsiTable& table : source.tables)
                if (table.name == "RegLocator") return table.text.substr(table.text.rfind("InstallLocation"));
            return std::string();
        };
        // Type 2 asks for a registry value as it stands. The 64-bit package adds 16, the flag for
        // the 64-bit view of the registry: 2 + 16 = 18.
        CHECK(regLocator(x86) == "InstallLocation\t2\r\n");
        CHECK(regLocator(x64) == "InstallLocation\t18\r\n");
    }
    SUBCASE("the uninstall removes each derived file with the file it comes from") {
        // Each row gives its key, the component it hangs on, the file name, the folder, and 2 for
        // removal when the component is uninstalled.
        std::string removeFile;
        for (const MsiTable& table : x86.tables)
            if (table.name == "RemoveFile") removeFile = table.text;
        // Image001.jpg is file3, Image003.JPG file7; the launch request hangs on the folders.
        CHECK(removeFile.find("derived1\tfile3\tImage001.bmp\tdataFolder\t2\r\n") != std::string::npos);
        CHECK(removeFile.find("derived2\tfile7\tImage003.bmp\tdataFolder\t2\r\n") != std::string::npos);
        CHECK(removeFile.find("derived3\tshowFolders\tQuelmLaunch.dat\tdataFolder\t2\r\n") != std::string::npos);
    }
#ifdef SSAVER_SOURCE_DIR
    const struct {
        const char* golden;
        std::string text;
    } parts[] = {{"msi_package_x86.wxs", x86.wxs}, {"msi_package_x86.tables", tablesText(x86)}};
    for (const auto& part : parts) {
        CAPTURE(part.golden);
        const std::string golden = std::string(SSAVER_SOURCE_DIR) + "/tests/unit/tools/golden/" + part.golden;
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete when it is read back below. With the variable set the comparison still runs,
        // against the text just written.
        if (std::getenv("SSAVER_UPDATE_GOLDEN") != nullptr) std::ofstream(golden, std::ios::binary) << part.text;
        std::ifstream in(golden, std::ios::binary);
        REQUIRE(in);
        std::ostringstream expected;
        expected << in.rdbuf();
        // Both sides are bytes as they are, so a change from CR LF to LF counts as a difference
        // too.
        CHECK(part.text == expected.str());
    }
#endif
}

TEST_CASE("what a package cannot hold is refused before wixl runs") {
    ScratchFolder scratch;
    const struct {
        const char* name;
        const char* version;
        const char* refusal;
    } cases[] = {
        {"Tide", "1.2.3.4", "two or three numbers"}, {"Tide", "2.0-beta", "two or three numbers"},
        {"Tide", "256.0", "two or three numbers"},   {"Tide", "1.0.65536", "two or three numbers"},
        {"Tide", "", "two or three numbers"},        {"Tide", "1..2", "two or three numbers"},
        {"Tide", "2", "two or three numbers"},
        {"Sea [Sky]", "1.0", "holds '['"},          {"{Sea}", "1.0", "holds '{'"},
        {"NUL", "1.0", "reserved device name NUL"},
    };
    // The version needs two or three numbers, the first two up to 255 and the third up to 65535:
    // 256.0 and 1.0.65536 are each one too high. Square brackets and braces mark properties in
    // Windows Installer's formatted texts, so a name with them would not be taken literally.
    for (const auto& c : cases) {
        CAPTURE(c.refusal);
        CAPTURE(c.version);
        SetupProgramOptions options = smallShow(scratch);
        options.showName = c.name;
        options.version = c.version;
        bool ran = false;
        // Takes whatever arguments it is given, so one lambda can stand for all three tools and
        // record that any of them was called.
        const auto never = [&](auto&&...) { ran = true; };
        CHECK_THROWS_WITH_AS(makeMsiPackage(options, MsiTools{never, never, never}), doctest::Contains(c.refusal), AppError);
        CHECK_FALSE(ran);
    }
    for (const char* version : {"1.2", "255.255.65535", "0.0.0"}) {
        CAPTURE(version);
        SetupProgramOptions options = smallShow(scratch);
        options.version = version;
        // Collecting the facts already includes the version check, so the limits can be tried
        // without building a package. The versions here include the highest and the lowest
        // allowed.
        CHECK_NOTHROW(msiFacts(options));
    }
}

#ifndef _WIN32
#include <unistd.h>

namespace {

// msitools are the build machine's; the Windows-side run of these tests has none.
std::string run(const std::string& command) {
    // The process number in the name keeps test programs running at the same time from writing
    // into each other's output.
    const std::string output = std::filesystem::temp_directory_path() / ("ssaver-msi-" + std::to_string(getpid()) + ".out");
    const int status = std::system((command + " >'" + output + "' 2>&1").c_str());
    std::ifstream in(output, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Removed before the status is looked at, so a failing command leaves no file behind either;
    // its output goes into the error's message.
    std::filesystem::remove(output);
    if (status != 0) throw AppError(command + " failed: " + text.str());
    return text.str();
}

// A word for the shell, as it is.
std::string quotedArgument(const std::string& text) {
    // Inside single quotes the shell takes everything literally except the quote itself, so each
    // one closes the text, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    std::string out = "'";
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The real tools, in the order makeMsiPackage takes them: build the package from the source, amend
// it with tables and queries, and finish it.
const MsiTools kMsitools{
    [](const std::string& wxs, const std::string& msi, bool x64, const std::string& root) {
        // The sources in the document are relative, so wixl has to run in root. The cd happens in
        // the shell that system starts and leaves the test's own folder unchanged.
        run("cd " + quotedArgument(root) + " && wixl -a " + (x64 ? "x64" : "x86") + " -o " + quotedArgument(msi) + " " +
            quotedArgument(wxs));
    },
    [](const std::string& msi, const std::vector<std::string>& arguments) {
        // All arguments go into one msibuild call, each quoted for itself, so their order is kept
        // and a query with blanks stays one argument.
        std::string command = "msibuild " + quotedArgument(msi);
        for (const std::string& argument : arguments) command += " " + quotedArgument(argument);
        run(command);
    },
    finishMsiPackage};

// A table's rows as msiinfo exports them, without its three header lines.
std::string rows(const std::string& msi, const char* table) {
    std::string text = run("msiinfo export " + quotedArgument(msi) + " " + table);
    // The export starts with the column names, the column types, and the table's name with its
    // keys; each pass drops one line.
    for (int line = 0; line < 3; ++line) text.erase(0, text.find('\n') + 1);
    return text;
}

}  // namespace

TEST_CASE("wixl and msibuild make the package the source describes, and leave nothing else") {
    const struct {
        std::uint16_t machine;
        const char* template_;
    } cases[] = {{0x014c, "Intel;1033"}, {0x8664, "x64;1033"}};
    for (const auto& c : cases) {
        CAPTURE(c.template_);
        // A new folder for each machine, so the check of the remaining files at the end sees this
        // package's alone.
        ScratchFolder scratch;
        const SetupProgramOptions options = smallShow(scratch, c.machine);
        makeMsiPackage(options, kMsitools);
        const std::string msi = options.outputFile;
        // The summary's template names the platform and the language, 1033 being US English. The
        // machine number in the .scr header is all that differs between the two cases.
        CHECK(run("msiinfo suminfo " + quotedArgument(msi)).find(std::string("Template: ") + c.template_) != std::string::npos);
        // Worked out a second time from the same options. This can be compared with the package
        // because the codes are derived from the facts and not drawn at random.
        const MsiCodes codes = msiCodes(msiFacts(options));
        const std::string property = rows(msi, "Property");
        for (const std::string& line : std::vector<std::string>{"ALLUSERS\t1", "ProductName\tTide", "ProductVersion\t1.0", "ARPNOMODIFY\t1",
                                        "ProductCode\t{" + codes.productCode + "}", "UpgradeCode\t{" + codes.upgradeCode + "}",
                                        "Manufacturer\tTide Pictures"}) {
            CAPTURE(line);
            // With the line end in the search, a longer value such as ProductVersion 1.0.1 does
            // not pass for 1.0.
            CHECK(property.find(line + "\r\n") != std::string::npos);
        }
        // Older versions upgraded, newer ones refused.
        CHECK(rows(msi, "Upgrade") == "{" + codes.upgradeCode + "}\t\t1.0\t\t1\t\tWIX_UPGRADE_DETECTED\r\n{" +
                                          codes.upgradeCode + "}\t1.0\t\t\t2\t\tWIX_DOWNGRADE_DETECTED\r\n");
        const std::string conditions = rows(msi, "LaunchCondition");
        for (const char* found : {"NOT DATA_FOUND", "NOT PRODUCT_FOUND", "NOT INI_FOUND", "NOT SCR_FOUND", "NOT SETUP_ENTRY",
                                  "NOT WIX_DOWNGRADE_DETECTED"}) {
            CAPTURE(found);
            CHECK(conditions.find(found) != std::string::npos);
        }
        CHECK(rows(msi, "AppSearch").find("OLD_VOLUME\tvolumeSearch\r\n") != std::string::npos);
        CHECK(rows(msi, "Signature").find("iniSearch\tTide.ini\t") != std::string::npos);
        CHECK(rows(msi, "File").find("\tImage001.jpg\t4\t") != std::string::npos);
        CHECK(rows(msi, "File").find("\tTide.scr\t128\t") != std::string::npos);
        // The folder holds ssaver.ico, but the package installs it under the show's name, and the
        // next check makes sure the old name is gone.
        CHECK(rows(msi, "File").find("\tTide.ico\t4\t") != std::string::npos);
        CHECK(rows(msi, "File").find("ssaver.ico") == std::string::npos);
        // On installing, the Path entry in the Data section of Tide.ini in the Windows folder is
        // set to the data folder. The brackets are resolved at installation, so a folder chosen by
        // the user ends up here.
        CHECK(rows(msi, "IniFile").find("iniPath\tTide.ini\tWindowsFolder\tData\tPath\t[dataFolder]\t0\tini\r\n") !=
              std::string::npos);
        CHECK(rows(msi, "RemoveFile").find("\tImage001.bmp\tdataFolder\t2\r\n") != std::string::npos);
        CHECK(rows(msi, "Component").find("iniVolume\t{") != std::string::npos);
        // The rows are action, condition and number, and actions run in the order of their
        // numbers. The search at 50 must come before the launch conditions at 100, which test what
        // it found; an older version goes at 1401, well before the new .ini values are written at
        // 5100.
        const std::string sequence = rows(msi, "InstallExecuteSequence");
        for (const char* action : {"AppSearch\t\t50", "LaunchConditions\t\t100", "RemoveExistingProducts\t\t1401",
                                   "WriteIniValues\t\t5100", "RemoveIniValues\t\t3800"}) {
            CAPTURE(action);
            CHECK(sequence.find(std::string(action) + "\r\n") != std::string::npos);
        }
        // Nothing of a script, table or half-made package beside it.
        CHECK(scratch.names() == std::set<std::string>{"Tide.msi", "show", "ssaver.scr"});
    }
}

TEST_CASE("a package that wixl or msibuild fails on leaves no file behind") {
    ScratchFolder scratch;
    SetupProgramOptions options = smallShow(scratch);
    // Just the amending step is replaced, so wixl builds a real package first and there is a
    // half-made file to clean up when the failure comes.
    MsiTools failing = kMsitools;
    failing.amend = [](const std::string&, const std::vector<std::string>&) { throw AppError("msibuild failed"); };
    CHECK_THROWS_AS(makeMsiPackage(options, failing), AppError);
    // What is left is exactly what smallShow put there: no package, source or table file.
    CHECK(scratch.names() == std::set<std::string>{"show", "ssaver.scr"});
}
#endif
