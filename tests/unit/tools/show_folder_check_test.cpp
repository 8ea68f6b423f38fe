// ssaver-make --check: each fault of a broken data folder is found with what
// the show would do or say, and a good folder has no findings.
#include "authoring/show_folder_check.h"
#include "authoring/icon_file.h"
#include "authoring/maker_command_line.h"
#include "authoring/show_maker.h"

#include "base/error.h"
#include "base/file.h"
#include "fakes/solid_jpeg.h"
#include "imaging/bmp_file.h"
#include "imaging/scratch_folder.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace ssaver;
using ssaver::test::ScratchFolder;

namespace {

// Replaces a file that is already there, which the faults below rely on when they overwrite what
// the maker wrote.
void writeBytes(const std::string& path, const std::string& bytes) {
    File out(path, File::Mode::CreateOrReplace);
    out.write(bytes.data(), bytes.size());
    out.close();
}

// The pixels don't matter here: a case sets only the picture's size, or cuts the encoded bytes
// short to make a bitmap that cannot be decoded.
std::string bmpOf(int width, int height) {
    Bitmap picture(width, height);
    return encodeBmp(picture);
}

// A good show of three slides (a JPEG, a bitmap, a JPEG) with music on slide 2.
struct GoodShow {
    // Must stay declared before data, whose initializer calls scratch.file: members are
    // initialized in the order of their declaration.
    ScratchFolder scratch;
    std::string data = scratch.file("show");

    // Builds the folder by running the real maker, so each case starts from what ssaver-make
    // writes and not from files made by hand. The pictures 1.jpg, 2.bmp and 3.jpg become
    // Image001.jpg, Image002.bmp and Image003.jpg, the names the cases remove or overwrite.
    explicit GoodShow(std::vector<std::string> options = {}) {
        const std::string pictures = scratch.file("pictures");
        std::filesystem::create_directories(pictures);
        writeBytes(scratch.file("pictures/1.jpg"), testing::solidJpeg(32, 24, 90));
        writeBytes(scratch.file("pictures/2.bmp"), bmpOf(32, 24));
        writeBytes(scratch.file("pictures/3.jpg"), testing::solidJpeg(32, 24, 30));
        // Twelve bytes with no sound in them are enough: neither the maker nor the folder check
        // refuses them, as the test of a good folder shows.
        writeBytes(scratch.file("tune.wav"), "RIFF....WAVE");
        // The caller's options go in front and the two folders stay last, pictures before data,
        // since they are told apart by position and not by an option's name.
        options.insert(options.end(), {"--music", scratch.file("tune.wav"), "--music-slide", "2", pictures, data});
        makeShow(parseShowArguments(options));
    }
    std::string file(const std::string& name) const { return (std::filesystem::path(data) / name).string(); }
    // std::filesystem::remove doesn't throw for a file that isn't there, so a misspelt name in a
    // case shows up only as findings that don't match.
    void remove(const std::string& name) const { std::filesystem::remove(file(name)); }
    // Lines count from 1, and the line must exist and end in CRLF. Only the text between the
    // breaks is exchanged, so the file keeps its number of lines and a case breaks nothing but the
    // line it names.
    void replaceLine(const std::string& name, int line, const std::string& text) const {
        std::string content = readWholeFile(file(name));
        std::size_t start = 0;
        for (int i = 1; i < line; ++i) start = content.find("\r\n", start) + 2;
        content.replace(start, content.find("\r\n", start) - start, text);
        writeBytes(file(name), content);
    }
};

// Puts the findings into one text, a line for each, so that a failed check prints what was found
// and not just that the lists differ.
std::string listed(const std::vector<FolderFinding>& findings) {
    std::string text;
    for (const FolderFinding& f : findings) text += f.file + ": " + f.message + "\n";
    return text;
}

}  // namespace

TEST_CASE("folder check: a good folder has no findings") {
    GoodShow show;
    // With every file of the dialog and the preview, as the maker writes them.
    ScratchFolder authors;
    writeBytes(authors.file("me.jpg"), testing::solidJpeg(640, 480, 90));
    writeBytes(authors.file("about.txt"), "About the show\n");
    // One JPEG serves as both the author's picture and the source of the icon; the maker turns it
    // into Config.jpg and ssaver.ico.
    GoodShow full({"--dialog-caption", "Ocean", "--volume-label", "Loudness", "--ok-button", "&Fine",
                   "--description", authors.file("about.txt"), "--author-picture", authors.file("me.jpg"),
                   "--icon", authors.file("me.jpg"), "--web-link", "https://example.org/"});
    // Without this, the check for no findings could pass simply because the maker had left the
    // optional files out.
    for (const char* name : {"Language.dat", "Settings.txt", "Config.jpg", "Preview.bmp", "ssaver.ico"})
        CHECK(fileExists(full.file(name)));
    CHECK(listed(checkShowFolder(full.data)) == "");
    CHECK(listed(checkShowFolder(show.data)) == "");
    // Pictures of the screen's size, or a show that stretches them, are no surprise either.
    CHECK(listed(checkShowFolder(show.data, {32, 24})) == "");
    // The same 32x24 pictures on a 1024x768 screen give a finding for each slide in the test
    // below; --fit is what keeps this larger screen from giving any.
    GoodShow stretched({"--fit"});
    CHECK(listed(checkShowFolder(stretched.data, {1920, 1080})) == "");
}

TEST_CASE("folder check: each fault is found with what the show would do") {
    // One fault: breakIt damages a fresh good show on disk, and expected lists every finding the
    // check must then give, in the order it gives them.
    struct Case {
        const char* name;
        std::function<void(const GoodShow&)> breakIt;
        // Left at its default in all cases but the one about picture sizes; with the default, the
        // 32x24 pictures are not measured against a screen.
        PictureSize screen;
        std::vector<std::pair<std::string, std::string>> expected;  // file, part of the message
    };
    // Shared by three findings of one case: without Image002.dat the sequence stops at slide 1, so
    // slide 2's picture and both files of slide 3 are left over.
    const std::string neverShown = "never shown: the show's sequence ends at slide 1, as there is no Image002.dat";
    const Case cases[] = {
        {"a gap in the numbering", [](const GoodShow& s) { s.remove("Image002.dat"); }, {},
         {{"Image002.bmp", neverShown}, {"Image003.dat", neverShown}, {"Image003.jpg", neverShown}}},
        {"a descriptor without a picture", [](const GoodShow& s) { s.remove("Image003.jpg"); }, {},
         {{"Image003.dat", "has no picture (Image003.jpg or Image003.bmp): slide 1's picture is shown in its place"}}},
        {"a colour line the integer conversion refuses",
         [](const GoodShow& s) { s.replaceLine("Data.dat", 12, "green"); }, {},
         {{"Data.dat", "the show starts with the error box \"'green' is not a valid integer value.\""}}},
        {"a Data.dat of 48 lines",
         [](const GoodShow& s) {
             // Moves end past 48 line breaks and keeps all before it, so the file has 48 whole
             // lines of the 51 the show reads. That gives two findings: an empty value where a
             // number is read, and the count itself.
             const std::string text = readWholeFile(s.file("Data.dat"));
             std::size_t end = 0;
             for (int i = 0; i < 48; ++i) end = text.find("\r\n", end) + 2;
             writeBytes(s.file("Data.dat"), text.substr(0, end));
         }, {},
         {{"Data.dat", "the error box \"'' is not a valid integer value.\""},
          {"Data.dat", "has 48 lines; the show reads 51"}}},
        {"a web link the dialog will not open",
         [](const GoodShow& s) {
             s.replaceLine("Data.dat", 4, "file:///C:/Windows/notepad.exe");
             s.replaceLine("Data.dat", 5, "Our notes");
         }, {},
         {{"Data.dat", "line 4, the web link 'file:///C:/Windows/notepad.exe', is a link the settings dialog will "
                       "not open, and its caption shows as plain text: the dialog opens only a web address"}}},
        {"a music file named but missing", [](const GoodShow& s) { s.remove("tune.wav"); }, {},
         {{"Image002.dat", "names the music \"tune.wav\", which is not in the folder: no music starts"}}},
        {"descriptor lines that fall back",
         [](const GoodShow& s) {
             s.replaceLine("Image001.dat", 1, "five");
             s.replaceLine("Image001.dat", 2, "fade:Fade");
             s.replaceLine("Image001.dat", 3, "");
         }, {},
         {{"Image001.dat", "line 1 'five' is not a number: the slide stays 1 second"},
          {"Image001.dat", "line 2 'fade' is not a number: the picture appears without a transition"},
          {"Image001.dat", "line 3 '' is not a number: each transition step waits 40 ms"}}},
        {"a JPEG that does not decode", [](const GoodShow& s) { writeBytes(s.file("Image003.jpg"), "not a JPEG"); },
         {}, {{"Image003.jpg", "does not decode: the show stops at this slide with the error box \"JPEG error #"}}},
        {"a bitmap that does not decode",
         [](const GoodShow& s) { writeBytes(s.file("Image002.bmp"), bmpOf(32, 24).substr(0, 70)); }, {},
         {{"Image002.bmp", "the error box \"Bitmap image is not valid.\""}}},
        {"pictures of another size than the screen, not stretched", [](const GoodShow&) {}, {1024, 768},
         {{"Image001.jpg", "is 32x24, the screen 1024x768, and the show does not stretch pictures"},
          {"Image002.bmp", "is 32x24, the screen 1024x768"},
          {"Image003.jpg", "is 32x24, the screen 1024x768"}}},
        {"both a JPEG and a bitmap for one slide",
         [](const GoodShow& s) { writeBytes(s.file("Image001.bmp"), bmpOf(32, 24)); }, {},
         {{"Image001.bmp", "is replaced by Image001.jpg's picture when the slide first shows"}}},
        // The settings dialog's and the preview's files.
        {"a Language.dat of four lines",
         [](const GoodShow& s) { writeBytes(s.file("Language.dat"), "Ocean\r\nLoudness\r\n&Fine\r\nmore\r\n"); }, {},
         {{"Language.dat", "has more than 3 lines: the dialog reads its caption, volume label and button text"}}},
        {"a volume label longer than the dialog shows",
         [](const GoodShow& s) { writeBytes(s.file("Language.dat"), "Ocean\r\n" + std::string(65, 'x') + "\r\n"); },
         {}, {{"Language.dat", "line 2, the volume label, is 65 characters, more than the dialog shows (64)"}}},
        {"a description larger than the text box holds",
         [](const GoodShow& s) { writeBytes(s.file("Settings.txt"), std::string(40000, 'x')); }, {},
         {{"Settings.txt", "is 40000 bytes, more than the dialog's text box holds on every Windows (32767)"}}},
        {"an author's JPEG that does not decode",
         [](const GoodShow& s) { writeBytes(s.file("Config.jpg"), "not a JPEG"); }, {},
         {{"Config.jpg", "does not decode: the dialog shows the error box \"JPEG error #"}}},
        {"an author's picture far larger than the dialog shows",
         [](const GoodShow& s) { writeBytes(s.file("Config.bmp"), bmpOf(1700, 1200)); }, {},
         {{"Config.bmp", "is 1700x1200: the dialog decodes it whole each time it opens"}}},
        {"an author's JPEG behind a bitmap",
         [](const GoodShow& s) {
             // Both pictures decode and are of a modest size, so the JPEG being hidden by the
             // bitmap is the one thing left to report.
             writeBytes(s.file("Config.bmp"), bmpOf(320, 240));
             writeBytes(s.file("Config.jpg"), testing::solidJpeg(320, 240, 90));
         }, {}, {{"Config.jpg", "is never shown: the dialog shows Config.bmp"}}},
        {"a preview picture that does not load",
         [](const GoodShow& s) { writeBytes(s.file("Preview.bmp"), "BM broken"); }, {},
         {{"Preview.bmp", "does not load: the preview ends with the error box \"Bitmap image is not valid.\""}}},
        {"a preview picture larger than the preview window",
         [](const GoodShow& s) { writeBytes(s.file("Preview.bmp"), bmpOf(200, 150)); }, {},
         {{"Preview.bmp", "is 200x150, larger than the preview window (152x112): only its top left shows"}}},
        {"an icon that is no icon", [](const GoodShow& s) { writeBytes(s.file("Ocean.ico"), "MZ a program"); }, {},
         {{"Ocean.ico", "is no icon Windows can load (not an icon file): the preview ends with an error box"}}},
        {"an icon whose picture lies beyond its end",
         [](const GoodShow& s) {
             const std::string icon = encodeIcon({{32, std::vector<std::uint32_t>(32 * 32, 0xFF000000u)}});
             // Half of the file still holds the directory at its front, which is why the message
             // can name the 32x32 picture whose data is cut off.
             writeBytes(s.file("ssaver.ico"), icon.substr(0, icon.size() / 2));
         }, {}, {{"ssaver.ico", "is no icon Windows can load (the icon's 32x32 picture lies outside the file)"}}},
        {"an icon larger than an icon needs",
         [](const GoodShow& s) {
             std::string icon = encodeIcon({{32, std::vector<std::uint32_t>(32 * 32, 0xFF000000u)}});
             // Pads a valid icon with zeros to 1048577 bytes, one more than the 1 << 20 allowed.
             // In whole kilobytes that is still 1024, so the message gives the same number for the
             // size and the limit.
             writeBytes(s.file("ssaver.ico"), icon + std::string((1 << 20) - icon.size() + 1, '\0'));
         }, {}, {{"ssaver.ico", "is 1024 KB, more than an icon needs (1024 KB at most)"}}},
        {"an icon without the preview's 32x32",
         [](const GoodShow& s) {
             // The icon itself is valid, so the missing 32x32 size is the one finding.
             writeBytes(s.file("ssaver.ico"), encodeIcon({{48, std::vector<std::uint32_t>(48 * 48, 0xFF000000u)}}));
         }, {}, {{"ssaver.ico", "holds no 32x32 picture, the size the preview draws"}}},
        {"no first picture", [](const GoodShow& s) { s.remove("Image001.jpg"); }, {},
         {{"Image001.jpg", "missing, and so is Image001.bmp: the show closes at once"}}},
        {"no first descriptor", [](const GoodShow& s) { s.remove("Image001.dat"); }, {},
         {{"Image001.dat", "missing: the show closes at once"}}},
        {"no Data.dat", [](const GoodShow& s) { s.remove("Data.dat"); }, {},
         {{"Data.dat", "missing: the show closes at once"}}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        // A new show for each case, so that one case's damage never reaches the next.
        GoodShow show;
        c.breakIt(show);
        const std::vector<FolderFinding> findings = checkShowFolder(show.data, c.screen);
        CAPTURE(listed(findings));
        // REQUIRE and not CHECK: the loop below indexes expected by the findings' positions, so
        // the counts must agree first. It also fails a case in which the check reports something
        // beyond the expected faults.
        REQUIRE(findings.size() == c.expected.size());
        for (std::size_t i = 0; i < findings.size(); ++i) {
            CHECK(findings[i].file == c.expected[i].first);
            // Compares a part of the message, which lets a case leave out the rest, such as the
            // decoder's text after "JPEG error #".
            CHECK(findings[i].message.find(c.expected[i].second) != std::string::npos);
        }
    }
}

TEST_CASE("folder check: a folder that cannot be read is an error, not a finding") {
    ScratchFolder scratch;
    writeBytes(scratch.file("file"), "x");
    CHECK_THROWS_WITH_AS(checkShowFolder(scratch.file("nowhere")), doctest::Contains("nowhere: no such folder"),
                         AppError);
    // A path that exists but is a plain file is refused with the same message as one that doesn't
    // exist.
    CHECK_THROWS_WITH_AS(checkShowFolder(scratch.file("file")), doctest::Contains("file: no such folder"), AppError);
}
