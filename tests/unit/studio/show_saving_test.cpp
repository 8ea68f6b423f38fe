// Saving a show from the studio: what is saved reads back with the screen
// saver's readers as it was edited, and the data-folder check finds nothing;
// the author's pictures are never changed; a save into the show's own folder
// after reordering and removing, and again after undoing both, gives the
// right picture to every slide; a save that fails midway or is refused
// leaves the data folder as it was.
#include "studio/edited_show.h"
#include "studio/picture_folder_scan.h"
#include "studio/show_field_edit.h"
#include "studio/show_folder_reading.h"
#include "studio/slide_edits.h"

#include "authoring/icon_file.h"
#include "authoring/jpeg_encode.h"
#include "authoring/show_folder_check.h"
#include "base/error.h"
#include "base/utf8_path.h"
#include "imaging/jpeg_convert.h"
#include "data/data_line_reader.h"
#include "studio_workspace.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace ssaver;
using namespace ssaver::testing;
namespace fs = std::filesystem;

namespace {

// Three pictures of three colours, a damaged one and a video; the author's
// own picture, a preview picture, an icon and a tune outside the folder.
struct AuthorsFolder : StudioWorkspace {
    // These initialisers use scratch from the base class, which is built before the members here.
    // The files lie beside the data folder, so besideData lists them as well.
    std::string me = scratch.file("me.jpg");
    std::string preview = scratch.file("preview.jpg");
    std::string icon = scratch.file("ocean.ico");
    std::string tune = scratch.file("tune.wav");
    AuthorsFolder() {
        // The digits at the front fix the name order across the subfolder: red, blue, green. Each
        // picture has its own size and colour, so a slide that got the wrong picture shows at once
        // in slidesOf.
        writeFile(picture("1 red.bmp"), encodeBmp(solid(40, 30, kRed)));
        writeFile(picture("2 blue.jpg"), encodeJpeg(solid(32, 24, kBlue), 95));
        writeFile(picture("trip/3 green.bmp"), encodeBmp(solid(20, 10, kGreen)));
        // Half of a real JPEG still looks like a picture by name and beginning, but cannot be
        // decoded to its end. The scan has to list it as unreadable and give it no slide.
        const std::string whole = encodeJpeg(solid(16, 16, kYellow), 95);
        writeFile(picture("trip/4 cut.jpg"), whole.substr(0, whole.size() / 2));
        writeFile(picture("trip/clip.mov"), "moov");
        writeFile(me, encodeJpeg(solid(64, 48, kCyan), 90));
        writeFile(preview, encodeJpeg(solid(152, 112, kMagenta), 90));
        writeFile(icon, encodeIcon({{32, std::vector<std::uint32_t>(32 * 32, 0xFF00FFFFu)}}));
        writeFile(tune, "RIFF tune");
    }
    // Lists the folder that holds the data folder, one level deep. Comparing it before and after
    // shows whether saving left a working or kept folder behind.
    std::set<std::string> besideData() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(fs::path(data).parent_path()))
            names.insert(entry.path().filename().string());
        return names;
    }
};

// Reads with the players' own line reader and gives the bytes as the file holds them, with no
// change to UTF-8. The result has count entries, and line n is at index n - 1.
std::vector<std::string> linesOf(const std::string& path, int count) {
    DataLineReader reader(path);
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back(reader.readLine());
    return lines;
}

// The value's type must be the one the field holds, as a wrong one throws std::bad_variant_access;
// this is why the callers write std::string out for texts.
void setShow(EditedShow& show, ShowField field, ShowValue value) {
    show.apply(setShowFieldEdit(show.document(), field, std::move(value)));
}

// Every show-wide value away from its default.
void editEverything(EditedShow& show, const AuthorsFolder& folder) {
    setShow(show, ShowField::BackgroundColor, Rgb{1, 2, 3});
    setShow(show, ShowField::StripColor, Rgb{4, 5, 6});
    setShow(show, ShowField::StripTextColor, Rgb{7, 8, 9});
    setShow(show, ShowField::CoverColor, Rgb{250, 128, 0});
    // The caption stands for a moment without a launch text, which the next edit supplies. Edits
    // accept such a state; it is the save that refuses it.
    setShow(show, ShowField::StripText, std::string("Press F12 for the shop"));
    setShow(show, ShowField::LaunchText, std::string("shop"));
    setShow(show, ShowField::FitToWindow, true);
    setShow(show, ShowField::DisplayMode, 1);
    setShow(show, ShowField::SpanAllMonitors, true);
    setShow(show, ShowField::SoundMode, 2);
    // A path outside the data folder. The save has to copy the file in and write its bare name,
    // "tune.wav", into the slide that starts it.
    setShow(show, ShowField::Music, folder.tune);
    setShow(show, ShowField::WebLinkTarget, std::string("https://example.org/ocean"));
    setShow(show, ShowField::WebLinkCaption, std::string("Our web site"));
    setShow(show, ShowField::EmailAddress, std::string("ocean@example.org"));
    setShow(show, ShowField::EmailCaption, std::string("Write to us"));
    setShow(show, ShowField::DialogCaption, std::string("Ocean"));
    setShow(show, ShowField::VolumeLabel, std::string("Loudness"));
    setShow(show, ShowField::OkButtonText, std::string("&Fine"));
    setShow(show, ShowField::Description, std::string("Three pictures\r\nof the sea.\r\n"));
    setShow(show, ShowField::AuthorPicture, folder.me);
    setShow(show, ShowField::PreviewPicture, folder.preview);
    setShow(show, ShowField::Icon, folder.icon);
    // The name also decides that of the saved icon: "Ocean.scr" leads to "Ocean.ico".
    setShow(show, ShowField::ExeName, std::string("Ocean.scr"));
    const ShowDocument& d = show.document();
    // Needs the music set above, since a save refuses a slide that starts music when the show has
    // none. The loop then needs this start.
    show.apply(setSlideFieldEdit(d, {0}, SlideField::StartsMusic, 1));
    show.apply(setSlideFieldEdit(d, {0}, SlideField::LoopMusic, 1));
    show.apply(setSlideFieldEdit(d, {1}, SlideField::TransitionStyle, 45));
    show.apply(setSlideFieldEdit(d, {1}, SlideField::DisplaySeconds, 7));
    show.apply(setSlideFieldEdit(d, {2}, SlideField::TransitionStyle, kNoTransition));
    // 65535 is the largest number 16 bits can hold. Slide 2 is left out, so its file must still
    // show the 20 it began with.
    show.apply(setSlideFieldEdit(d, {0, 2}, SlideField::TransitionDelay, 65535));
    // Zero seconds is a value of its own here: it has to be written as "0" and read back as 0, not
    // replaced by the 5 of a new slide.
    show.apply(setSlideFieldEdit(d, {2}, SlideField::DisplaySeconds, 0));
}

ShowDocument newShowOf(const AuthorsFolder& folder) {
    PictureScanOptions options;
    // The tests count on the slides being red, blue and green in this order, which the name order
    // gives whatever the files' times are.
    options.order = SlideOrder::Name;
    const PictureFolderScan scan = scanPictureFolder(folder.pictures, options);
    // The damaged picture must be the one left out; with any other number the three slides the
    // tests expect would not be there.
    REQUIRE(scan.unreadable.size() == 1);
    return newShowFrom(scan);
}

}  // namespace

TEST_CASE("studio save: the saved folder reads back as edited, the check finds nothing, the originals stay") {
    AuthorsFolder folder;
    // Covers the whole scratch folder before the first save, so the author's picture, preview,
    // icon and tune are compared later along with the slides' pictures.
    const auto originals = filesOf(folder.scratch.file(""));
    EditedShow show(newShowOf(folder));
    editEverything(show, folder);
    REQUIRE(show.hasUnsavedChanges());

    // The false means that a folder already holding files is not to be replaced; here the data
    // folder does not exist yet.
    const MadeShow made = show.saveAs(folder.data, false);
    CHECK(made.slideCount == 3);
    // A save as a new show does two things to the open one: it marks the present state as saved
    // and makes the new folder the show's own.
    CHECK_FALSE(show.hasUnsavedChanges());
    CHECK(show.document().dataFolder == folder.data);
    const ShowDocument reopened = openShowFolder(folder.data);
    CHECK(reopened.findings.empty());
    for (const FolderFinding& finding : reopened.findings) CAPTURE(finding.file + ": " + finding.message);
    // The comparison goes through the files: whatever the save drops or the readers take
    // differently makes the two shows differ.
    CHECK(reopened.sameShow(show.document()));

    // The values as the files hold them, not as the studio reads them.
    CHECK(slidesOf(folder.data, 3) == joined({"40x30 red red red red", "32x24 blue blue blue blue", "20x10 green green green green"}));
    // A random transition is written as 0 and the loop as "TRUE". Slide 3 below shows that no
    // transition is written as 128.
    CHECK(joined(linesOf(folder.dataFile("Image001.dat"), 5)) == joined({"5", "0", "65535", "tune.wav", "TRUE"}));
    // A slide that starts no music has its last two lines empty, not "FALSE".
    CHECK(joined(linesOf(folder.dataFile("Image002.dat"), 5)) == joined({"7", "45", "20", "", ""}));
    CHECK(joined(linesOf(folder.dataFile("Image003.dat"), 5)) == joined({"0", "128", "65535", "", ""}));
    const std::vector<std::string> settings = linesOf(folder.dataFile("Data.dat"), 52);
    CHECK(joined({settings.begin() + 3, settings.begin() + 7}) ==
          joined({"https://example.org/ocean", "Our web site", "ocean@example.org", "Write to us"}));
    CHECK(settings[33] == "1");  // the display mode
    CHECK(readWholeFile(folder.dataFile("Language.dat")) == "Ocean\r\nLoudness\r\n&Fine\r\n");
    // The description goes in as it was given: its own closing line end is there once, and none is
    // added.
    CHECK(readWholeFile(folder.dataFile("Settings.txt")) == "Three pictures\r\nof the sea.\r\n");
    CHECK(readWholeFile(folder.dataFile("Ocean.ico")) == readWholeFile(folder.icon));
    CHECK(readWholeFile(folder.dataFile("tune.wav")) == "RIFF tune");
    CHECK(readJpegFile(folder.dataFile("Config.jpg")).width() == 64);
    // The author gave a JPEG, and the data folder gets a BMP; the width of 152 shows that it is
    // the same picture after the change of format.
    CHECK(readBmpFile(folder.dataFile("Preview.bmp")).width() == 152);

    const auto after = filesOf(folder.scratch.file(""));
    // Goes through the old files only, because the save has added a data folder to the new
    // listing. A name must be present before at() reads it, or the map would throw.
    for (const auto& [name, bytes] : originals) {
        CAPTURE(name);
        REQUIRE(after.count(name) == 1);
        CHECK(after.at(name) == bytes);
    }
}

TEST_CASE("studio save: texts beyond ASCII go to the files in the players' code page and come back as they were") {
    // The document holds UTF-8, the show's files the players' code page
    // (1252): a show opened and saved again keeps its accented texts.
    AuthorsFolder folder;
    EditedShow show(newShowOf(folder));
    setShow(show, ShowField::StripText, std::string("Caf\u00e9 de la mer"));
    // The caption needs a launch text, or the save below would refuse the show.
    setShow(show, ShowField::LaunchText, std::string("boutique"));
    setShow(show, ShowField::WebLinkCaption, std::string("Fran\u00e7oise"));
    show.saveAs(folder.data, false);
    const std::vector<std::string> written = linesOf(folder.dataFile("Data.dat"), 52);
    // In code page 1252 the letter is the single byte E7, where UTF-8 has two. The escape ends by
    // itself before the "o", which is no hexadecimal digit.
    CHECK(written[4] == "Fran\xE7oise");

    EditedShow reopened(openShowFolder(folder.data));
    CHECK(reopened.document().show.stripText == "Caf\u00e9 de la mer");
    CHECK(reopened.document().show.webLinkCaption == "Fran\u00e7oise");
    // Changes a text other than the accented ones, so the second save has to write those again
    // from what the opening made of them.
    setShow(reopened, ShowField::LaunchText, std::string("magasin"));
    reopened.save();
    const std::vector<std::string> again = linesOf(folder.dataFile("Data.dat"), 52);
    // Equal bytes after the second round show that the text is converted once each way. Saved
    // without the conversion back, it would grow with every round.
    CHECK(again[4] == written[4]);
    // Looks through all 52 lines, so the test does not depend on the caption's place, and the
    // count of 1 rules out a second copy.
    CHECK(std::count(again.begin(), again.end(), std::string("Caf\xE9 de la mer")) == 1);
}

TEST_CASE("studio save: into its own folder after a move and a removal, then again after undoing both") {
    AuthorsFolder folder;
    // Taken before any save, while the data folder does not exist yet.
    const std::set<std::string> beside = folder.besideData();
    {
        // The inner block ends the show's life before the folder is listed again, as the files
        // kept for undo go only then.
        EditedShow show(newShowOf(folder));
        show.saveAs(folder.data, false);
        const auto originals = filesOf(folder.pictures);

        // Red, blue, green becomes green, red, blue; the removal of index 1 then takes red out and
        // leaves green, blue. Both remaining slides now have a number that belonged to another
        // picture in the saved folder.
        show.apply(moveSlidesEdit(show.document(), {2}, 0));
        show.apply(removeSlidesEdit(show.document(), {1}));
        CHECK(show.hasUnsavedChanges());
        show.save();
        CHECK(slidesOf(folder.data, 2) == joined({"20x10 green green green green", "32x24 blue blue blue blue"}));
        // Two slides are left, so the third one's descriptor and picture from the first save must
        // not stay: they would belong to no slide of this show.
        CHECK_FALSE(fs::exists(folder.dataFile("Image003.dat")));
        CHECK_FALSE(fs::exists(folder.dataFile("Image003.bmp")));
        CHECK(checkShowFolder(folder.data).empty());

        // The removed slide's picture went with the old show; undo still finds it.
        show.undoStack().undo();
        // The second undo goes back beyond the state just saved, to the order of the first save.
        // That state differs from the one on disk, so it counts as unsaved.
        show.undoStack().undo();
        CHECK(show.hasUnsavedChanges());
        show.save();
        // Red is back although the save before it wrote no file for it, so the undone removal must
        // still lead to a picture that can be read.
        CHECK(slidesOf(folder.data, 3) == joined({"40x30 red red red red", "32x24 blue blue blue blue", "20x10 green green green green"}));
        CHECK(checkShowFolder(folder.data).empty());
        CHECK(filesOf(folder.pictures) == originals);

        // Redoes the move and not the removal: green, red, blue. All three slides change their
        // numbers once more within the same folder.
        show.undoStack().redo();
        show.save();
        CHECK(slidesOf(folder.data, 3) == joined({"20x10 green green green green", "40x30 red red red red", "32x24 blue blue blue blue"}));
        CHECK(openShowFolder(folder.data).sameShow(show.document()));
        CHECK(filesOf(folder.pictures) == originals);
    }
    // The old shows' files, kept for undo, go when the show is closed.
    std::set<std::string> after = folder.besideData();
    // The data folder itself, "show", was not there when the first listing was made, so it is
    // taken out before the two are compared.
    after.erase("show");
    CHECK(after == beside);
}

TEST_CASE("studio save: a save that fails midway leaves the old folder as it was") {
    AuthorsFolder folder;
    const std::set<std::string> before = folder.besideData();
    {
        EditedShow show(newShowOf(folder));
        setShow(show, ShowField::Music, folder.tune);
        // Makes the first save put "tune.wav" into the folder. The later edits drop the music, so
        // the failing save has a file to take away as well as files to replace.
        show.apply(setSlideFieldEdit(show.document(), {1}, SlideField::StartsMusic, 1));
        show.saveAs(folder.data, false);
        // Something in the way of a file that the next save writes after the slides.
        fs::create_directory(folder.dataFile("Settings.txt"));
        // Taken after the obstacle is in place, so the comparison after the failure covers just
        // what the failed save did.
        const auto saved = filesOf(folder.data);

        // The edits touch each kind of change at once: the pictures trade places, the music goes,
        // and the description calls for a "Settings.txt", where the folder now stands in the way.
        show.apply(moveSlidesEdit(show.document(), {2}, 0));
        show.apply(setSlideFieldEdit(show.document(), {0, 1, 2}, SlideField::StartsMusic, 0));
        setShow(show, ShowField::Description, std::string("about it"));
        CHECK_THROWS_WITH_AS(show.save(), doctest::Contains("Settings.txt: cannot move the file in"), AppError);
        // Names and bytes must both match, so slides that had already been moved in have to be
        // taken out again and the old ones put back.
        CHECK(filesOf(folder.data) == saved);
        // A failed save must not move the clean mark, or the author could close the show believing
        // the edits were stored.
        CHECK(show.hasUnsavedChanges());

        fs::remove(folder.dataFile("Settings.txt"));
        // The same show saves without any edit being repeated: the failure has left its document
        // and its kept files fit for another try.
        show.save();
        CHECK(slidesOf(folder.data, 3) == joined({"20x10 green green green green", "40x30 red red red red", "32x24 blue blue blue blue"}));
        CHECK(readWholeFile(folder.dataFile("Settings.txt")) == "about it");
        CHECK_FALSE(fs::exists(folder.dataFile("tune.wav")));  // no slide starts it any more
        CHECK(checkShowFolder(folder.data).empty());
    }
    // Neither the failed save nor the one after it may leave a working folder beside the data
    // folder once the show is closed.
    std::set<std::string> after = folder.besideData();
    after.erase("show");
    CHECK(after == before);
}

TEST_CASE("studio save: values the show cannot hold are refused, naming them, with nothing written") {
    // Each row prepares one fault in a show that could otherwise be saved, and gives the part of
    // the message that must name it.
    const struct {
        const char* name;
        std::function<void(EditedShow&, const AuthorsFolder&)> edit;
        const char* message;
    } rows[] = {
        {"a caption without a launch text",
         [](EditedShow& s, const AuthorsFolder&) { setShow(s, ShowField::StripText, std::string("F12")); },
         "a caption shows only with a launch text"},
        {"a caption of two lines",
         [](EditedShow& s, const AuthorsFolder&) {
             // Set first so that the caption's two lines are the one fault; without a launch text
             // the refusal of the row above could come instead.
             setShow(s, ShowField::LaunchText, std::string("go"));
             setShow(s, ShowField::StripText, std::string("F12\r\nnow"));
         },
         "the caption must be a single line of text"},
        {"music started without a music file",
         [](EditedShow& s, const AuthorsFolder&) {
             s.apply(setSlideFieldEdit(s.document(), {2}, SlideField::StartsMusic, 1));
         },
         "a slide starts the music, but the show has none"},
        {"a transition beyond the effects",
         [](EditedShow& s, const AuthorsFolder&) {
             // Building and applying the edit does not check the number. 200 lies above the
             // effects, which end at 127, and is not the 128 that stands for no transition. Index
             // 1 appears as "slide 2" in the message.
             s.apply(setSlideFieldEdit(s.document(), {1}, SlideField::TransitionStyle, 200));
         },
         "slide 2: the transition must be an effect 1 to 127, random or none"},
        {"a picture that is gone",
         [](EditedShow&, const AuthorsFolder& f) { fs::remove(f.picture("2 blue.jpg")); },
         "2 blue.jpg: File not found"},
        {"a screen saver named as a device",
         [](EditedShow& s, const AuthorsFolder&) { setShow(s, ShowField::ExeName, std::string("Aux.scr")); },
         "the screen saver's file name 'Aux.scr' cannot be a Windows file name: it is the reserved device name AUX"},
        {"a screen saver's name without its extension",
         [](EditedShow& s, const AuthorsFolder&) { setShow(s, ShowField::ExeName, std::string("scr")); },
         "the screen saver's file name takes a file name with its extension, such as Ocean.scr"},
        {"a web link to a program",
         [](EditedShow& s, const AuthorsFolder&) {
             setShow(s, ShowField::WebLinkTarget, std::string("C:\\Windows\\notepad.exe"));
         },
         "the web link 'C:\\Windows\\notepad.exe' is a link the settings dialog will not open: the dialog opens only"},
        {"a web link of another scheme",
         [](EditedShow& s, const AuthorsFolder&) {
             // Unlike the row above, this is no path to a file but a link with a scheme of its
             // own; it is refused with the same words.
             setShow(s, ShowField::WebLinkTarget, std::string("ms-settings:display"));
         },
         "the web link 'ms-settings:display' is a link the settings dialog will not open"},
        {"an author's picture that is no picture",
         [](EditedShow& s, const AuthorsFolder& f) { setShow(s, ShowField::AuthorPicture, f.tune); },
         "the author's picture"},
    };
    for (const auto& row : rows) {
        CAPTURE(row.name);
        // The rows change and remove files, so each one needs its own folder.
        AuthorsFolder folder;
        EditedShow show(newShowOf(folder));
        row.edit(show, folder);
        CHECK_THROWS_WITH_AS(show.saveAs(folder.data, false), doctest::Contains(row.message), AppError);
        // The refusal must come before the data folder is made, as even an empty folder would
        // count as something written.
        CHECK_FALSE(fs::exists(folder.data));
        // The full list is given, so a working folder left over from the refused save would fail
        // the test just as a missing file would.
        CHECK(folder.besideData() == std::set<std::string>{"me.jpg", "ocean.ico", "pictures", "preview.jpg", "tune.wav"});
    }
}

TEST_CASE("studio save: a data folder's path is held to the players' code page with the maker's words") {
    AuthorsFolder folder;
    // The paths go through the UTF-8 helpers because the names added below are not ASCII, and a
    // plain narrow string need not be taken as UTF-8 by the file system library.
    const std::string besideData = utf8Of(pathFromUtf8(folder.data).parent_path());
    // The accented letter exists in code page 1252, so this path is accepted; the Cyrillic letters
    // of the next one do not.
    const std::string western = besideData + "/Café show";
    const std::string cyrillic = besideData + "/Фото show";
    CHECK_NOTHROW(checkDataFolderPath(western));

    std::string makers;
    try {
        ShowOptions options;
        options.dataFolder = cyrillic;
        // The content is empty, yet the message caught must be the one about the path, so the
        // maker has to look at the folder's path before it asks for slides.
        writeShow(options, ShowContent{});
    } catch (const AppError& e) {
        makers = e.what();
    }
    // If the maker did not throw, the text would still be empty and the test stops here, before it
    // compares the studio's message with nothing.
    REQUIRE(makers.find("the data folder's Windows path") != std::string::npos);
    REQUIRE(makers.find("cannot be written in code page 1252") != std::string::npos);
    // The whole message is compared, not a part of it, so the studio's early check and the maker
    // cannot drift apart in their wording.
    CHECK_THROWS_WITH_AS(checkDataFolderPath(cyrillic), makers.c_str(), AppError);

    EditedShow show(newShowOf(folder));
    CHECK_THROWS_WITH_AS(show.saveAs(cyrillic, false), makers.c_str(), AppError);
    CHECK_FALSE(fs::exists(pathFromUtf8(cyrillic)));
    // The same show is used after its refusal: a refused path must not become the show's folder or
    // keep it from being saved elsewhere.
    show.saveAs(western, false);
    CHECK(fs::exists(pathFromUtf8(western + "/Image003.dat")));
}

TEST_CASE("studio save: Save As refuses a folder that holds files unless asked to replace its show") {
    AuthorsFolder folder;
    EditedShow show(newShowOf(folder));
    show.saveAs(folder.data, false);
    const std::string other = folder.scratch.file("other");
    fs::create_directories(other);
    // A file that belongs to no show, there to make the folder count as occupied and to show
    // whether replacing would remove it.
    writeFile((fs::path(other) / "keep.txt").string(), "mine");
    CHECK_THROWS_WITH_AS(show.saveAs(other, false), doctest::Contains("already holds files"), AppError);
    // With true the show goes in, but the strange file stays: what is replaced is the show in the
    // folder, not all that the folder holds.
    show.saveAs(other, true);
    CHECK(show.document().dataFolder == other);
    CHECK(readWholeFile((fs::path(other) / "keep.txt").string()) == "mine");
    // The second folder gets the full set of pictures, and the first is still readable with its
    // own, so moving on to a new folder does not empty the old one.
    CHECK(slidesOf(other, 3) == slidesOf(folder.data, 3));
}

TEST_CASE("studio save: a photo the scan decoded is trusted only while its file stays as the scan found it") {
    // Large enough that half of it still holds the whole header.
    const std::string blue = encodeJpeg(solid(320, 240, kBlue), 95);
    // The third case keeps the length of the photo by filling the lost half with zero bytes, so a
    // comparison of sizes alone would not notice the change.
    const struct {
        const char* name;
        std::string after;  // the photo's bytes after the scan; "" leaves it
        std::string refusal;  // "" when saved
    } cases[] = {
        {"left as it was", "", ""},
        {"cut short", blue.substr(0, blue.size() / 2), kJpegCutShortMessage},
        {"cut short and filled out to its size", blue.substr(0, blue.size() / 2) + std::string(blue.size() - blue.size() / 2, '\0'),
         kJpegCutShortMessage},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        AuthorsFolder folder;
        const std::string photo = folder.picture("2 blue.jpg");
        // Replaces the small blue picture before newShowOf scans the folder, so the scan decodes
        // the whole photo and finds it good.
        writeFile(photo, blue);
        EditedShow show(newShowOf(folder));
        // Comes after the scan and before the save. The show still has the slide, and the save
        // must notice that the file is no longer the one that was decoded.
        if (!c.after.empty()) writeFile(photo, c.after);
        if (c.refusal.empty()) {
            CHECK(show.saveAs(folder.data, false).slideCount == 3);
            CHECK(slidesOf(folder.data, 3) ==
                  joined({"40x30 red red red red", "320x240 blue blue blue blue", "20x10 green green green green"}));
        } else {
            CHECK_THROWS_WITH_AS(show.saveAs(folder.data, false), doctest::Contains(c.refusal.c_str()), AppError);
            // The damage is found before anything is written: the refused save leaves no data
            // folder, not even one with the undamaged slides.
            CHECK_FALSE(fs::exists(folder.data));
        }
    }
}
