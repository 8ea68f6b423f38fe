// A show made by the show maker, read back by the show's loader and checked by
// the folder check: the three agree on Data.dat's lines and on which files of a
// data folder are the show's.
#include "authoring/show_folder_check.h"
#include "authoring/maker_command_line.h"
#include "authoring/show_maker.h"

#include "base/file.h"
#include "data/show_settings_file.h"
#include "fakes/memory_ini_file.h"
#include "fakes/solid_jpeg.h"
#include "imaging/scratch_folder.h"
#include "joined.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace ssaver;
using ssaver::test::ScratchFolder;
using ssaver::testing::joined;
using ssaver::testing::MemoryIniFile;

namespace {

void writeBytes(const std::string& path, const std::string& bytes) {
    File out(path, File::Mode::CreateOrReplace);
    out.write(bytes.data(), bytes.size());
    out.close();
}

// Stands in for the show window and writes down the loader's calls as text, so that comparing one
// joined line checks the values and the order of the calls together.
class SettingsLog : public ShowSettingsTarget {
public:
    // No case expects "close" in its log, so a loader that gives up on the maker's folder fails
    // the comparison.
    void requestClose() override { log.push_back("close"); }
    // Leaves no entry, so the expected logs say nothing of this call.
    void hideCursorForShow() override {}
    void setBackgroundColor(std::uint32_t color) override { log.push_back("background " + hexOf(color)); }
    void setStripVisible(bool visible) override { log.push_back(visible ? "strip shown" : "strip hidden"); }
    void setStripColor(std::uint32_t color) override { log.push_back("strip " + hexOf(color)); }
    void setStripTextColor(std::uint32_t color) override { log.push_back("text " + hexOf(color)); }
    void applySoundMode(int soundMode, int) override { log.push_back("sound " + std::to_string(soundMode)); }
    std::vector<std::string> log;

private:
    // Six digits with leading zeros, red in the lowest byte: the command line's #102030 is logged
    // as 302010, and 255,0,128 as 8000ff.
    static std::string hexOf(std::uint32_t color) {
        char text[16];
        std::snprintf(text, sizeof text, "%06x", static_cast<unsigned>(color));
        return text;
    }
};

// Two pictures in a folder, and where their show goes.
struct Workspace {
    // Declared first because the two paths below are initialized from it.
    ScratchFolder scratch;
    std::string pictures = scratch.file("pictures");
    std::string data = scratch.file("show");

    Workspace() {
        std::filesystem::create_directories(pictures);
        writeBytes(scratch.file("pictures/1.jpg"), testing::solidJpeg(16, 8, 90));
        writeBytes(scratch.file("pictures/2.jpg"), testing::solidJpeg(16, 8, 30));
    }
    // Takes the arguments by value and adds the folders to its own copy, pictures before data. It
    // can be called again on the same folder, as the test of --force does.
    void make(std::vector<std::string> args) const {
        args.push_back(pictures);
        args.push_back(data);
        makeShow(parseShowArguments(args));
    }
    std::string dataFile(const std::string& name) const { return (std::filesystem::path(data) / name).string(); }
    // A sorted set, because a directory is listed in no fixed order and the test compares whole
    // sets of names.
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(data)) found.insert(entry.path().filename().string());
        return found;
    }
};

}  // namespace

TEST_CASE("show settings round trip: the maker writes what the loader reads and the check finds nothing") {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* log;  // what the loader did to the show window, in order
        // What the loader must have filled in, as opposed to what it told the window. The cover
        // colour has the same byte order as the logged ones: #FFFFFE is expected as 0xFEFFFF.
        ShowSettings settings;
    };
    const Case cases[] = {
        {"defaults", {}, "strip hidden | background 000000 | strip 000000 | text ffffff | sound 1 | strip hidden", {}},
        {"every setting",
         {"--caption", "Press F12", "--launch", "Go", "--background", "1,2,3", "--strip-colour", "#102030",
          "--strip-text-colour", "255,0,128", "--sound", "0", "--fit", "--span", "--cover-colour", "#FFFFFE"},
         "strip shown | background 030201 | strip 302010 | text 8000ff | sound 0",
         {"Press F12", true, -1, "Go", true, 0xFEFFFF}},
        {"a launch text alone: no strip, the text kept", {"--launch", "notepad.exe", "--sound", "2"},
         "strip hidden | background 000000 | strip 000000 | text ffffff | sound 2", {"", false, -1, "notepad.exe"}},
        // The command line's UTF-8 reaches the show in its PCs' code page.
        {"texts with spaces and letters beyond ASCII stay as written",
         {"--caption", "  Café ", "--launch", " x ", "--span"},
         "strip shown | background 000000 | strip 000000 | text ffffff | sound 1",
         {"  Caf\xe9 ", false, -1, " x ", true}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        Workspace w;
        w.make(c.args);

        MemoryIniFile ini;
        // The loader learns where the data folder is from this setting; the ini is held in memory,
        // while the folder it points to is the real one the maker wrote.
        ini.set("Path", (std::filesystem::path(w.data) / "").string());
        SettingsLog target;
        ShowSettings settings;
        LoadedShowData loaded;
        loadShowSettings(ini, target, settings, loaded);
        CHECK(joined(target.log) == c.log);
        CHECK(settings.stripText == c.settings.stripText);
        CHECK(settings.fitToWindow == c.settings.fitToWindow);
        CHECK(settings.displayMode == c.settings.displayMode);
        CHECK(settings.launchText == c.settings.launchText);
        CHECK(settings.spanAllMonitors == c.settings.spanAllMonitors);
        CHECK(settings.coverColor == c.settings.coverColor);

        // The third side of the agreement: the folder that was just loaded must also pass the
        // check without a finding.
        CHECK(checkShowFolder(w.data).empty());
    }
}

TEST_CASE("the maker's --force and the folder check agree on which files are the show's") {
    // true: a slide file by its name, which --force removes and the check reports
    // as never shown; false: another file, which both leave alone.
    struct Name {
        const char* name;
        bool slideFile;
    };
    // The slide files' letters may be in either case and their numbers of different lengths; no
    // digits, a letter after them, ten digits or another extension make it some other file. The
    // numbers lie above 2, the last slide made, or the files would not count as never shown. No
    // two names differ only in case, so each stays a file of its own on Windows too.
    const Name names[] = {
        {"Image003.bmp", true},  {"image004.JPG", true},     {"IMAGE7.DAT", true},   {"Image0009.jpg", true},
        {"Image.dat", false},    {"image.JPG", false},       {"Image3a.dat", false}, {"Image004.png", false},
        {"Images004.dat", false}, {"Image1234567890.dat", false}, {"notes.txt", false},
    };
    Workspace w;
    w.make({});
    for (const Name& n : names) writeBytes(w.dataFile(n.name), "old");

    std::set<std::string> reported;
    for (const FolderFinding& finding : checkShowFolder(w.data)) {
        // The planted files hold "old", which is no picture or descriptor, yet being never shown
        // is the only thing the check may say about them.
        CHECK(finding.message.find("never shown") != std::string::npos);
        reported.insert(finding.file);
    }
    std::set<std::string> slideFiles, others;
    for (const Name& n : names) (n.slideFile ? slideFiles : others).insert(n.name);
    // Equality works both ways: a slide file the check missed and another file it wrongly reported
    // both fail here.
    CHECK(reported == slideFiles);

    w.make({"--force"});
    std::set<std::string> kept = w.names();
    // erase returns how many names it removed, so each step proves that a file was made and takes
    // it out of the set. What remains must be exactly the other files: the old slide files are
    // gone and nothing else was touched.
    for (const char* made : {"Data.dat", "Image001.dat", "Image001.jpg", "Image002.dat", "Image002.jpg", "Preview.bmp"})
        CHECK(kept.erase(made) == 1);
    CHECK(kept == others);
}
