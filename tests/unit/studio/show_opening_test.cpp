// Opening in the studio: a data folder read with the screen saver's own
// readers, a faulty one opening with the check's findings and the values the
// readers give, nothing written; a new show from a phone's folder lists every
// readable picture in capture order and names what it passed over, and a
// cancel stops it between pictures.
#include "studio/edited_show.h"
#include "studio/picture_folder_scan.h"
#include "studio/show_folder_reading.h"

#include "base/error.h"
#include "studio_workspace.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace ssaver;
using namespace ssaver::testing;
namespace fs = std::filesystem;

namespace {

// Puts all findings into one text, each as file and message, so that a test can search for one
// finding without depending on its place in the list.
std::string findingsText(const std::vector<FolderFinding>& findings) {
    std::vector<std::string> texts;
    for (const FolderFinding& finding : findings) texts.push_back(finding.file + ": " + finding.message);
    return joined(texts);
}

// The last line gets its line end too, so 48 values make a file of exactly 48 finished lines, with
// nothing for a reader that asks for a 49th.
std::string lines(const std::vector<std::string>& values) {
    std::string text;
    for (const std::string& value : values) text += value + "\r\n";
    return text;
}

// A show of three slides as an author might have left it by hand: "Data.dat"
// cut at line 48, a transition that is no number, music on two slides that
// differs, and a descriptor whose picture is missing.
struct FaultyFolder : StudioWorkspace {
    FaultyFolder() {
        fs::create_directories(data);
        std::vector<std::string> settings(48);
        settings[2] = "Welcome";
        settings[3] = "https://example.org";
        settings[4] = "Example";
        for (int line : {11, 12, 13}) settings[static_cast<std::size_t>(line - 1)] = "10";
        // 300 does not fit a colour part of one byte. The strip colour is expected to come out as
        // 300 - 256 = 44 in each part, not held at 255 and not refused.
        for (int line : {15, 16, 17, 18, 19, 20}) settings[static_cast<std::size_t>(line - 1)] = "300";
        settings[23] = "0";
        settings[32] = "0";
        settings[38] = "launch";
        settings[47] = "True";
        writeFile(dataFile("Data.dat"), lines(settings));
        // The five lines are seconds, transition, delay, music and loop. "51:Circle" has to be
        // read as effect 51, and the small "true" has to count as a loop.
        writeFile(dataFile("Image001.dat"), lines({"3", "51:Circle", "25", "a.wav", "true"}));
        // Neither "abc" nor "fast" nor the empty delay is a number; the readers are expected to
        // make 1 second, no transition and 40 ms of them.
        writeFile(dataFile("Image002.dat"), lines({"abc", "fast", "", "b.wav", "FALSE"}));
        // Only three lines: the slide has no music lines at all, and its transition 0 means
        // random.
        writeFile(dataFile("Image003.dat"), lines({"4", "0", "30"}));
        // Slides 1 and 2 get a picture, in two different formats; slide 3 gets none, which is what
        // makes its descriptor a finding.
        writeFile(dataFile("Image001.jpg"), solidJpeg(8, 8, 10));
        writeFile(dataFile("Image002.bmp"), encodeBmp(solid(4, 4, kRed)));
        writeFile(dataFile("a.wav"), "RIFF a");
        writeFile(dataFile("b.wav"), "RIFF b");
        writeFile(dataFile("Language.dat"), "Ocean\r\n");
    }
};

}  // namespace

TEST_CASE("studio open: a faulty folder opens with its findings and the readers' values, and nothing written") {
    FaultyFolder folder;
    // Taken before the opening, names and bytes together, so a file added, removed or rewritten in
    // the data folder would show in the comparison below.
    const auto before = filesOf(folder.data);
    EditedShow show(openShowFolder(folder.data));
    const ShowDocument& document = show.document();
    // An opened show starts out saved even when it has findings; a new one without a data folder
    // does not.
    CHECK_FALSE(show.hasUnsavedChanges());
    CHECK(filesOf(folder.data) == before);

    const std::string findings = findingsText(document.findings);
    CHECK(findings.find("Data.dat: the show starts with the error box \"'' is not a valid integer value.\"") !=
          std::string::npos);
    CHECK(findings.find("Image002.dat: line 2 'fast' is not a number") != std::string::npos);
    CHECK(findings.find("Image003.dat: has no picture") != std::string::npos);
    // A show in the studio has one music. Slide 1 comes first, so its "a.wav" is taken, and slide
    // 2 keeps its start but not its own tune.
    CHECK(findings.find("Image002.dat: starts the music \"b.wav\"; the studio gives a show one music, \"a.wav\"") !=
          std::string::npos);

    // What the readers took before line 49 stopped them; the cover colour they never reached.
    const ShowWideValues& values = document.show;
    CHECK(values.stripText == "Welcome");
    CHECK(values.launchText == "launch");
    CHECK(values.webLinkTarget == "https://example.org");
    CHECK(values.webLinkCaption == "Example");
    CHECK(values.backgroundColor == Rgb{10, 10, 10});
    CHECK(values.stripColor == Rgb{44, 44, 44});
    CHECK(values.soundMode == 0);
    CHECK(values.fitToWindow);
    CHECK(values.spanAllMonitors);
    CHECK(values.coverColor == Rgb{0, 0, 0});
    CHECK(values.dialogCaption == "Ocean");
    // "Language.dat" has a single line, which is the dialog caption; the label that would follow
    // it stays empty.
    CHECK(values.volumeLabel.empty());
    CHECK(fs::path(values.music).filename() == "a.wav");
    // Slide 3 stays in the list without a picture, which is why its text begins with a blank where
    // the name would be.
    CHECK(slidesText(document) ==
          joined({"Image001.jpg 3s #51 25ms music loop", "Image002.bmp 1s none 40ms music", " 4s random 30ms"}));
}

TEST_CASE("studio open: in two parts, the slides first, then the check told of each slide and stopped by a cancel") {
    FaultyFolder folder;
    const ShowDocument whole = openShowFolder(folder.data);
    const ShowDocument read = readOpenedShowFolder(folder.data);
    // The reading alone must give the same show as the opening in one go; the data folder and the
    // findings are compared by themselves.
    CHECK(read.sameShow(whole));
    CHECK(read.dataFolder == whole.dataFolder);
    // The reading's own finding, before any picture is decoded.
    CHECK(findingsText(read.findings).find("starts the music \"b.wav\"") != std::string::npos);

    std::vector<std::string> told;
    const auto findings =
        checkOpenedShowFolder(read, [&](int done, int total) { told.push_back(std::to_string(done) + "/" + std::to_string(total)); });
    // A check that was cancelled gives no findings at all, which differs from an empty list. The
    // value is used on the next line, so the test stops here without one.
    REQUIRE(findings);
    // The result can replace the document's findings as a whole: it holds what the reading found
    // as well as what the check added.
    CHECK(findingsText(*findings) == findingsText(whole.findings));
    // The call comes before a slide is checked, with the number already done, so it ends at 2/3
    // and no 3/3 follows.
    CHECK(told == std::vector<std::string>{"0/3", "1/3", "2/3"});

    // The first question is answered with no and the second with yes (2 > 1). Slide 1 has been
    // announced by then, slide 2 must not be.
    int asked = 0;
    told.clear();
    CHECK_FALSE(checkOpenedShowFolder(read, [&](int done, int) { told.push_back(std::to_string(done)); },
                                      [&] { return ++asked > 1; }));
    CHECK(told == std::vector<std::string>{"0"});
}

TEST_CASE("studio open: what is not a data folder is refused") {
    StudioWorkspace folder;
    CHECK_THROWS_WITH_AS(openShowFolder(folder.scratch.file("nowhere")), doctest::Contains("no such folder"), AppError);
}

TEST_CASE("studio start: a phone's folder in capture order, with the skipped and the unreadable named") {
    const test::ScratchFolder scratch;
    const PhoneFolder phone(scratch.file(""));
    std::vector<std::string> progress;
    const PictureFolderScan scan = scanPictureFolder(
        phone.top, PictureScanOptions{}, [&](int done, int total, const std::string& picture) {
            progress.push_back(std::to_string(done) + "/" + std::to_string(total) +
                               (picture.empty() ? "" : " " + fs::path(picture).filename().string()));
        });
    // Paths from the top folder are compared and not bare names, because IMG_0001 and IMG_0002
    // each occur in two folders.
    std::vector<std::string> names;
    for (const FolderPicture& picture : scan.pictures)
        names.push_back(fs::relative(picture.path, phone.top).generic_string());
    CHECK(joined(names) == joined({"cover.bmp", "DCIM/100APPLE/IMG_0001.JPG", "DCIM/101ANDRO/IMG_0001.jpg",
                                   "DCIM/100APPLE/IMG_0002.HEIC", "DCIM/101ANDRO/IMG_0002.bmp"}));
    CHECK(skippedSummary(scan.skipped) == "skipped 1 video, 1 edit sidecar, 1 system file, 1 other file");
    // Stops the test before the element is read, should the list be empty.
    REQUIRE(scan.unreadable.size() == 1);
    CHECK(scan.unreadable[0].path == phone.file("DCIM/100APPLE/IMG_0004.JPG"));
    CHECK(scan.unreadable[0].reason == "the file ends before the picture does");
    CHECK_FALSE(scan.cancelled);
    // Six calls before the six pictures, the unreadable one included, and one at the end make 7.
    // The four skipped files are not part of the total.
    REQUIRE(progress.size() == 7);
    CHECK(progress.front() == "0/6 cover.bmp");
    CHECK(progress.back() == "6/6");

    // The given values go to all five slides; the unreadable sixth picture gets no slide. With the
    // data folder left empty, the show has to be saved as a new one first.
    const ShowDocument document = newShowFrom(scan, SlideValues{4, 45, 30});
    CHECK(document.slides.size() == 5);
    CHECK(std::all_of(document.slides.begin(), document.slides.end(),
                      [](const Slide& slide) { return slide.values == SlideValues{4, 45, 30}; }));
    CHECK(document.dataFolder.empty());
}

TEST_CASE("studio start: cancel stops the scan between pictures") {
    const test::ScratchFolder scratch;
    const PhoneFolder phone(scratch.file(""));
    int looked = 0;
    // Cancel answers yes once two pictures have been announced. Both are still finished and
    // listed, and the third is not announced, so the count stays at 2.
    const PictureFolderScan scan = scanPictureFolder(
        phone.top, PictureScanOptions{}, [&](int, int, const std::string&) { ++looked; }, [&] { return looked == 2; });
    CHECK(scan.cancelled);
    CHECK(looked == 2);
    CHECK(scan.pictures.size() == 2);
}
