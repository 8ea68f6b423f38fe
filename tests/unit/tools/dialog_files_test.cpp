// What ssaver-make writes for the settings dialog and the preview: each option
// gives its file in the players' code page or is refused with its reason; the
// icon's directory reads back with every size Windows asks for; the preview
// is slide 1 fitted to the preview window unless told otherwise; and the setup
// program names the icon after the .scr it installs.
#include "authoring/dialog_files.h"
#include "authoring/icon_file.h"
#include "authoring/maker_command_line.h"
#include "authoring/setup_program.h"
#include "authoring/show_maker.h"

#include "base/error.h"
#include "base/file.h"
#include "data/data_line_reader.h"
#include "fakes/solid_jpeg.h"
#include "imaging/bmp_file.h"
#include "imaging/jpeg_convert.h"
#include "imaging/scratch_folder.h"

#include <doctest/doctest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using namespace ssaver;
using ssaver::test::ScratchFolder;
namespace fs = std::filesystem;

namespace {

// The length comes from the string and not from a terminator, so bytes with zeros in them, such as
// the icon headers below, are written whole. The file is closed before anything reads it.
void writeBytes(const std::string& path, const std::string& bytes) {
    File out(path, File::Mode::CreateOrReplace);
    out.write(bytes.data(), bytes.size());
    out.close();
}

// Pixels are three bytes, blue first, and the colour arguments follow that order: solid(300, 100,
// 0, 0, 255) is red.
Bitmap solid(int width, int height, std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = picture.row(y) + 3 * x;
            p[0] = blue, p[1] = green, p[2] = red;
        }
    return picture;
}

// 0xRRGGBB of a pixel.
std::uint32_t colourAt(const Bitmap& picture, int x, int y) {
    // The bytes lie blue, green, red, so p[2] becomes the top byte: 0, 0, 255 in memory reads as
    // 0xFF0000.
    const std::uint8_t* p = picture.row(y) + 3 * x;
    return std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

// A folder of two pictures (slide 1 red, 300x100), the author's files beside it.
struct Authoring {
    // Must stay the first member: the two paths below are initialised from it, and members are
    // initialised in the order they are declared.
    ScratchFolder scratch;
    std::string pictures = scratch.file("pictures");
    // A path and no more: the constructor does not create this folder, so its existence shows that
    // a make has written something.
    std::string data = scratch.file("show");
    Authoring() {
        fs::create_directories(pictures);
        // At 3:1 this is wider in shape than the preview window, so fitting it leaves free bands
        // above and below that the preview test can sample.
        writeBytes(scratch.file("pictures/1.bmp"), encodeBmp(solid(300, 100, 0, 0, 255)));
        // Blue, so a preview taken from the wrong slide would show another colour than slide 1's
        // red.
        writeBytes(scratch.file("pictures/2.bmp"), encodeBmp(solid(40, 30, 255, 0, 0)));
        // Twice the 320x240 that the author's picture is fitted into, in the same 4:3 shape.
        writeBytes(scratch.file("me.jpg"), testing::solidJpeg(640, 480, 200));
        writeBytes(scratch.file("small.bmp"), encodeBmp(solid(32, 24, 0, 255, 0)));
        // The opposite shape to slide 1: narrow and smaller than the preview window, so it has to
        // be enlarged and leaves its free bands at the sides.
        writeBytes(scratch.file("tall.bmp"), encodeBmp(solid(10, 40, 0, 255, 0)));
        // The literal is split after the byte order mark because the C of "Caf" is a hex digit and
        // would otherwise be read as part of the \xBF escape.
        writeBytes(scratch.file("about.txt"), "\xEF\xBB\xBF" "Caf\xC3\xA9 by the sea\nSecond line\n");
        writeBytes(scratch.file("shell.ico"), encodeIcon({{32, std::vector<std::uint32_t>(32 * 32, 0xFF102030u)}}));
        // A sound six-byte header announcing one icon, then a directory entry with each of its 16
        // bytes 0x7f. Its width and height read as 127, and its offset 0x7f7f7f7f lies far beyond
        // the 22 bytes of the file. The explicit length 6 keeps the zeros, which would otherwise
        // end the string at once.
        writeBytes(scratch.file("broken.ico"), std::string("\0\0\1\0\1\0", 6) + std::string(16, '\x7f'));
        writeBytes(scratch.file("notes.txt"), "not a picture");
    }
    std::string file(const std::string& name) const { return scratch.file(name); }
    std::string dataFile(const std::string& name) const { return (fs::path(data) / name).string(); }
    // Runs the whole path from arguments to written folder: the options come first, then the
    // picture folder and the data folder as the two plain words. The vector is taken by value, so
    // the test tables keep their own arguments unchanged.
    MadeShow make(std::vector<std::string> args) const {
        args.push_back(pictures);
        args.push_back(data);
        return makeShow(parseShowArguments(args));
    }
    // Returns lines from to to of Data.dat, both included and counted from 1. The reader goes
    // forward line by line, so the lines before from are read and dropped.
    std::vector<std::string> settingsLines(int from, int to) const {
        DataLineReader reader(dataFile("Data.dat"));
        std::vector<std::string> lines;
        for (int line = 1; line <= to; ++line) {
            const std::string text = reader.readLine();
            if (line >= from) lines.push_back(text);
        }
        return lines;
    }
};

}  // namespace

TEST_CASE("ssaver-make's dialog and preview options: each gives its file in the players' code page") {
    Authoring a;
    // Exactly the longest text allowed, which must still be accepted; the refusal test below uses
    // one character more.
    const std::string longText(kMaxDialogTextLength, 'x');
    const struct {
        std::vector<std::string> args;
        const char* file;
        std::string content;  // the whole file
    } cases[] = {
        {{"--dialog-caption", "R\xC3\xA9glages"}, "Language.dat", "R\xE9glages\r\n\r\n\r\n"},
        {{"--volume-label", "Loudness", "--ok-button", "&Fine"}, "Language.dat", "\r\nLoudness\r\n&Fine\r\n"},
        {{"--dialog-caption", longText}, "Language.dat", longText + "\r\n\r\n\r\n"},
        // Cyrillic in the code page of the PCs that play the show.
        {{"--code-page", "1251", "--ok-button", "\xD0\x94\xD0\xB0"}, "Language.dat", "\r\n\r\n\xC4\xE0\r\n"},
        // UTF-8 with its mark, lines ended with LF alone: the text box's CR LF.
        {{"--description", a.file("about.txt")}, "Settings.txt", "Caf\xE9 by the sea\r\nSecond line\r\n"},
        {{"--icon", a.file("shell.ico")}, "ssaver.ico", readWholeFile(a.file("shell.ico"))},
        {{"--icon", a.file("shell.ico"), "--exe", "Ocean.scr"}, "Ocean.ico", readWholeFile(a.file("shell.ico"))},
    };
    // Language.dat has three lines, each ended with CR LF: the caption, the volume label and the
    // OK button. An option not given leaves its line empty, so --volume-label with --ok-button
    // gives "\r\nLoudness\r\n&Fine\r\n". Comparing whole files also catches a missing line end or
    // a text on the wrong line.
    for (const auto& c : cases) {
        CAPTURE(c.args.front());
        // Start from no folder, so that a file left by the case before cannot satisfy this one.
        fs::remove_all(a.data);
        a.make(c.args);
        CHECK(readWholeFile(a.dataFile(c.file)) == c.content);
    }

    // The links: a caption of its own, or what the link opens.
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> lines;  // Data.dat lines 4 to 7
    } links[] = {
        {{"--web-link", "https://example.org/", "--web-caption", "Our site", "--email", "ann@example.org",
          "--email-caption", "Write to Ann"},
         {"https://example.org/", "Our site", "ann@example.org", "Write to Ann"}},
        {{"--web-link", "https://example.org/"}, {"https://example.org/", "https://example.org/", "", ""}},
        {{"--web-link", "mailto:ann@example.org", "--web-caption", "Mail"}, {"mailto:ann@example.org", "Mail", "", ""}},
        {{"--email", "ann@example.org"}, {"", "", "ann@example.org", "ann@example.org"}},
        {{}, {"", "", "", ""}},
    };
    for (const auto& c : links) {
        CAPTURE(c.lines[1]);
        fs::remove_all(a.data);
        a.make(c.args);
        CHECK(a.settingsLines(4, 7) == c.lines);
    }
}

// Each case pairs arguments with a part of the message expected. Some fail on the text itself,
// some on options that contradict or need each other, and some on a file that is missing or cannot
// be read as what the option wants.
TEST_CASE("ssaver-make's dialog and preview options: what a show cannot hold is refused, writing nothing") {
    Authoring a;
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--dialog-caption", "two\nlines"}, "--dialog-caption must be a single line of text"},
        {{"--ok-button", "&Ok\x1a"}, "--ok-button must be a single line of text"},
        {{"--web-caption", "a\r\nb", "--web-link", "x"}, "--web-caption must be a single line of text"},
        {{"--volume-label", std::string(kMaxDialogTextLength + 1, 'x')}, "is longer than the dialog shows (64"},
        {{"--dialog-caption", "\xD0\x94\xD0\xB0"}, "cannot be written in code page 1252"},
        {{"--web-caption", "Our site"}, "a --web-caption needs the --web-link it opens"},
        {{"--email-caption", "Write"}, "an --email-caption needs the --email address"},
        {{"--web-link", "file:///C:/Windows/notepad.exe"}, "is a link the settings dialog will not open"},
        {{"--web-link", "\\\\server\\share\\run.hta", "--web-caption", "Run"}, "the dialog opens only a web address"},
        {{"--preview", a.file("small.bmp"), "--no-preview"}, "give --preview or --no-preview, not both"},
        {{"--description", a.file("missing.txt")}, "missing.txt"},
        {{"--author-picture", a.file("notes.txt")}, "the author's picture"},
        {{"--preview", a.file("notes.txt")}, "not a JPEG, PNG, BMP or HEIF picture"},
        {{"--icon", a.file("broken.ico")}, "the icon's 127x127 picture lies outside the file"},
        {{"--icon", a.file("notes.txt")}, "the icon"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.message);
        CHECK_THROWS_WITH_AS(a.make(c.args), doctest::Contains(c.message), AppError);
        // The folder is not removed between the cases, so a refusal that came after the first
        // write would fail here and in the cases that follow.
        CHECK_FALSE(fs::exists(a.data));
    }
    // One byte over the limit. This case stands apart from the table because its file has to be
    // written first.
    writeBytes(a.file("long.txt"), std::string(kMaxDescriptionBytes + 1, 'x'));
    CHECK_THROWS_WITH_AS(a.make({"--description", a.file("long.txt")}),
                         doctest::Contains("longer than the dialog's text box holds"), AppError);
}

TEST_CASE("ssaver-make's preview: slide 1 fitted to the preview window, another picture, or none") {
    Authoring a;
    const PictureSize window = kPreviewWindowSize;
    // The sample points and the sizes in the comments below are worked out for 152x112, so a
    // different window ends the test here instead of failing in confusing ways later.
    REQUIRE(window == PictureSize{152, 112});
    const struct {
        std::vector<std::string> args;
        std::uint32_t middle;  // the picture's colour in the middle of the window
        std::uint32_t corner;  // what the picture leaves free
    } cases[] = {
        // 300x100 to 152x51, centred on the background colour.
        {{"--background", "0,0,128"}, 0xFF0000, 0x000080},
        // 10x40 enlarged to 28x112.
        {{"--preview", a.file("tall.bmp")}, 0x00FF00, 0x000000},
    };
    // The first case previews slide 1 on a chosen background, the second a picture of its own on
    // the default black. Both check the exact window size, so the free area is part of the file.
    for (const auto& c : cases) {
        CAPTURE(c.args.back());
        fs::remove_all(a.data);
        a.make(c.args);
        const Bitmap preview = readBmpFile(a.dataFile("Preview.bmp"));
        CHECK(preview.width() == window.width);
        CHECK(preview.height() == window.height);
        // The centre of the window, 152 / 2 and 112 / 2, which a centred picture covers whatever
        // its shape.
        CHECK(colourAt(preview, 76, 56) == c.middle);
        // The top left corner is free in both cases: a picture 51 high leaves about 30 rows above
        // it, and one 28 wide leaves 62 columns on each side.
        CHECK(colourAt(preview, 0, 0) == c.corner);
    }
    // Slide 1 is the picture the show has made, upright and fitted: 152 wide.
    fs::remove_all(a.data);
    // No options at all: the preview is made by default.
    a.make({});
    const Bitmap fromSlide = readBmpFile(a.dataFile("Preview.bmp"));
    // The left edge at half height is already red, so the slide reaches across the full width.
    CHECK(colourAt(fromSlide, 0, 56) == 0xFF0000);
    // Row 10 lies in the band above the slide, which is black when no background is given.
    CHECK(colourAt(fromSlide, 76, 10) == 0x000000);

    fs::remove_all(a.data);
    // The folder was removed just before, so a Preview.bmp found here could come from this run
    // alone.
    a.make({"--no-preview"});
    CHECK_FALSE(fs::exists(a.dataFile("Preview.bmp")));
}

TEST_CASE("ssaver-make's author's picture is fitted inside the dialog's 320x240; a small one keeps its size") {
    Authoring a;
    // 640x480 is halved to 320x240, which fills the dialog's area exactly.
    a.make({"--author-picture", a.file("me.jpg")});
    const Bitmap large = readJpegFile(a.dataFile("Config.jpg"));
    CHECK(large.width() == 320);
    CHECK(large.height() == 240);
    // Without this the Config.jpg of the first run would still be there, and the last check of
    // this test could not tell which run wrote it.
    fs::remove_all(a.data);
    a.make({"--author-picture", a.file("small.bmp")});
    // 32x24 already fits, so it is not enlarged. The pictures are compared pixel for pixel, and
    // the file stays a BMP instead of going through a lossy JPEG.
    CHECK(readBmpFile(a.dataFile("Config.bmp")) == readBmpFile(a.file("small.bmp")));
    CHECK_FALSE(fs::exists(a.dataFile("Config.jpg")));
}

TEST_CASE("an icon made from a picture holds every size Windows asks for, in 32-bit pixels, read back") {
    // A picture twice as wide as high: each size is a square with the picture
    // across its middle and transparent bands above and below.
    Bitmap picture = solid(64, 32, 0x30, 0x20, 0x10);
    // Writes the icon and reads its directory back, then checks the pixels straight from the
    // bytes, so the test does not rest on the reader alone.
    const std::string icon = iconFromPicture(picture);
    const std::vector<IconEntry> entries = readIconDirectory(icon);
    // Required, not just checked: the loop indexes kIconSizes with the entry's number.
    REQUIRE(entries.size() == kIconSizes.size());
    REQUIRE(kIconSizes == std::vector<int>{16, 24, 32, 48, 256});
    // Where the first image must start: after the 6-byte header and 16 bytes for each entry, so 6
    // + 16 * 5 = 86 for the five sizes.
    std::uint32_t next = 6 + 16 * static_cast<std::uint32_t>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const IconEntry& entry = entries[i];
        const int size = kIconSizes[i];
        CAPTURE(size);
        CHECK(entry.width == size);
        CHECK(entry.height == size);
        CHECK(entry.bitsPerPixel == 32);
        CHECK_FALSE(entry.png);
        // The mask has one bit per pixel, and each row is padded to a multiple of four bytes: 4
        // bytes for a width of 16, 8 bytes for 48.
        const int maskStride = (size + 31) / 32 * 4;
        // A 40-byte bitmap header, four bytes per pixel, then the mask. For 16x16 that is 40 +
        // 1024 + 64 = 1128 bytes.
        CHECK(entry.bytes == 40u + static_cast<std::uint32_t>(size * size * 4 + maskStride * size));
        // The images follow each other in directory order without gaps; next is carried from one
        // to the next.
        CHECK(entry.offset == next);
        next += entry.bytes;
        // Rows bottom up: the bottom row is transparent, the middle one the picture's colour, opaque.
        const auto pixel = [&](int x, int y) {
            // Here y counts from the top while the file stores the bottom row first, so y = size -
            // 1 is the first row after the header.
            const std::size_t at = entry.offset + 40 + 4 * (static_cast<std::size_t>(size - 1 - y) * size + x);
            std::uint32_t value = 0;
            // Puts the little-endian bytes together from the highest down, giving 0xAARRGGBB. The
            // cast keeps a byte of 0x80 or more from being extended with its sign.
            for (int b = 3; b >= 0; --b) value = value << 8 | static_cast<unsigned char>(icon[at + b]);
            return value;
        };
        const auto masked = [&](int x, int y) {
            // The mask begins where the colour pixels end and is bottom up as well.
            const std::size_t row = entry.offset + 40 + 4 * static_cast<std::size_t>(size) * size +
                                    static_cast<std::size_t>(maskStride) * (size - 1 - y);
            // The leftmost pixel is the highest bit of its byte: x = 10 is bit 0x20 of the row's
            // second byte. A set bit means transparent.
            return (static_cast<unsigned char>(icon[row + x / 8]) & (0x80 >> (x % 8))) != 0;
        };
        CHECK(pixel(size / 2, size / 2) == 0xFF102030u);
        CHECK_FALSE(masked(size / 2, size / 2));
        // The bottom left pixel lies in the lower band: at size 16 the picture is 16x8 and covers
        // rows 4 to 11, so row 15 is free. The mask must agree with the alpha value there.
        CHECK((pixel(0, size - 1) >> 24) == 0);
        CHECK(masked(0, size - 1));
    }
    // The last image ends exactly at the end of the file, so nothing follows it.
    CHECK(next == icon.size());
}

TEST_CASE("an icon file's directory that does not hold together is refused with what is wrong") {
    const std::string good = encodeIcon({{16, std::vector<std::uint32_t>(16 * 16, 0xFF000000u)}});
    // One byte short: the directory is intact, but its image now ends one byte past the end of the
    // file.
    std::string cut = good.substr(0, good.size() - 1);
    std::string wrongSize = good;
    // Byte 6 is the first byte of the first entry, its width. The height in byte 7 stays 16, which
    // is why the message expected below speaks of a 32x16 picture.
    wrongSize[6] = 32;  // the directory says 32x32, the bitmap is 16x16
    const struct {
        std::string bytes;
        const char* message;
    } cases[] = {
        {"", "not an icon file"},
        {std::string("\0\0\2\0\1\0", 6) + good.substr(6), "not an icon file"},  // a cursor
        {std::string("\0\0\1\0\0\0", 6), "the icon holds no picture"},
        {good.substr(0, 12), "the icon's directory is cut short"},
        {cut, "the icon's 16x16 picture lies outside the file"},
        {wrongSize, "the icon's 32x16 picture's bitmap is 16x16"},
    };
    // The cases go through the file from the front: no header, the wrong type in byte 2, a count
    // of 0, an entry cut off after 6 of its 16 bytes, an image past the end, and an image that
    // disagrees with its entry.
    for (const auto& c : cases) {
        CAPTURE(c.message);
        CHECK_THROWS_WITH_AS(readIconDirectory(c.bytes), doctest::Contains(c.message), AppError);
    }
}

#ifndef _WIN32
TEST_CASE("the setup program names the show's icon and the .scr it installs from the show's name") {
    Authoring a;
    writeBytes(a.file("x86.scr"), [] {
        std::string bytes(0x80, '\0');
        // The least a 32-bit Windows program needs to be recognised by its headers: the MZ mark,
        // and at 0x3c the offset 0x40 where the PE header starts.
        bytes[0] = 'M', bytes[1] = 'Z', bytes[0x3c] = 0x40;
        bytes.replace(0x40, 4, std::string("PE\0\0", 4));
        // The machine field right after the PE mark, low byte first: 0x014c, 32-bit x86.
        bytes[0x44] = 0x4c, bytes[0x45] = 0x01;
        return bytes;
    }());
    // Renders the script for a show name against whatever a.data holds at the time of the call, so
    // the steps below that add icons to the folder change what the next call sees.
    const auto script = [&](const std::string& name) {
        SetupProgramOptions options;
        options.showName = name;
        options.showFolder = a.data;
        options.scrFile = a.file("x86.scr");
        options.outputFile = a.file("setup.exe");
        return setupProgramScript(options);
    };
    // A show made for installing is made for NAME.scr: its icon is NAME.ico.
    const MakerCommand made = parseMakerCommand(
        {"installer", "setup.exe", "--name", "Tide", "--icon", a.file("shell.ico"), a.pictures, a.data});
    CHECK(made.show.exeName == "Tide.scr");
    // Makes the show without building a setup program; the folder it writes is the one the script
    // calls below read.
    makeShow(made.show);
    CHECK(fs::exists(a.dataFile("Tide.ico")));
    const std::string tide = script("Tide");
    CHECK(tide.find("!define SCR \"Tide.scr\"") != std::string::npos);
    CHECK(tide.find("Tide.ico\"\n") != std::string::npos);
    // The icon already has the show's name, so it needs no renaming on the way in.
    CHECK(tide.find("/oname=Tide.ico") == std::string::npos);
    // --name already settles the name of the installed .scr, so an --exe that says otherwise is
    // refused instead of one of the two quietly winning.
    CHECK_THROWS_WITH_AS(parseMakerCommand({"installer", "setup.exe", "--name", "Tide", "--exe", "Sea.scr",
                                            a.pictures, a.data}),
                         doctest::Contains("installs the screen saver as Tide.scr"), AppError);

    // A finished folder's one icon, named for another screen saver, goes in under the show's name.
    const std::string sea = script("Sea");
    CHECK(sea.find("  File \"/oname=Sea.ico\" \"" + a.dataFile("Tide.ico") + "\"\n") != std::string::npos);
    // The uninstaller has to remove the icon by the name it was installed under, Sea.ico; the name
    // it had in the author's folder must not turn up as an installed path.
    CHECK(sea.find("Push \"$DataFolder\\Sea.ico\"\n  Call un.RemoveOwnFile") != std::string::npos);
    CHECK(sea.find("$DataFolder\\Tide.ico") == std::string::npos);
    // With two icons and neither of its name, which one the show means is not known.
    writeBytes(a.dataFile("Other.ico"), readWholeFile(a.file("shell.ico")));
    // The message names both icons in alphabetical order, though Tide.ico was written first.
    CHECK_THROWS_WITH_AS(script("Sea"), doctest::Contains("holds the icons Other.ico, Tide.ico"), AppError);
    // With the same two icons, the one that bears the show's name decides, so Tide still works.
    CHECK(script("Tide").find("/oname=Tide.ico") == std::string::npos);
}
#endif
