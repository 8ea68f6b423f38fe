// The authoring helper's show maker: a folder it makes must read back through
// the show's own readers with every option in its place; bad input is refused
// before anything is written; an existing show is replaced only when asked.
#include "authoring/maker_command_line.h"
#include "authoring/show_maker.h"
#include "authoring/show_staging.h"
#include "authoring/show_folder_check.h"
#include "authoring/slide_batch.h"

#include "base/error.h"
#include "base/file.h"
#include "base/utf8_path.h"
#include "data/show_settings_file.h"
#include "data/slide_descriptor.h"
#include "fakes/memory_ini_file.h"
#include "joined.h"
#include "imaging/bmp_file.h"
#include "imaging/scratch_folder.h"

#include <doctest/doctest.h>
#include "fakes/solid_jpeg.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <jpeglib.h>

#include "authoring/jpeg_encode.h"
#include "imaging/exif_block.h"
#include "imaging/jpeg_convert.h"
#include "tools/busy_texture.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
// A JPEG decoder of its own, to judge the helper's JPEG files by.
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

using namespace ssaver;
using testing::joined;
using ssaver::test::ScratchFolder;
using ssaver::testing::MemoryIniFile;

namespace {


// stb_image_write hands over the encoded file through this callback. Appending means the string
// collects the whole file even if it comes in several pieces, and C linkage matches the library's
// C interface.
extern "C" void appendPngBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// A 2 x 1 RGB PNG.
std::string pngFile() {
    // A red pixel, then a blue one, three bytes each, so the row stride given to the writer is 2 *
    // 3 = 6.
    const std::uint8_t rgb[] = {255, 0, 0, 0, 0, 255};
    std::string bytes;
    REQUIRE(stbi_write_png_to_func(appendPngBytes, &bytes, 2, 1, 3, rgb, 6));
    return bytes;
}

// Filling all three channels with the same byte gives a flat grey. The fill runs over stride times
// height, so any padding at the row ends is set as well and the encoded bytes do not depend on
// leftover memory.
std::string bmpOf(int width, int height, std::uint8_t shade) {
    Bitmap picture(width, height);
    std::fill(picture.data(), picture.data() + picture.stride() * height, shade);
    return encodeBmp(picture);
}

// Creates the file or replaces one already there. It is closed before returning, so the code under
// test reads a finished file.
void writeBytes(const std::string& path, const std::string& bytes) {
    File out(path, File::Mode::CreateOrReplace);
    out.write(bytes.data(), bytes.size());
    out.close();
}

// A picture folder and, beside it, where the data folder goes.
struct Workspace {
    // Must stay the first member: the paths below are initialised from it in declaration order.
    ScratchFolder scratch;
    std::string pictures = scratch.file("pictures");
    // Only a name at first. The constructor makes the picture folder but not this one, so a test
    // can tell from its existence whether the maker wrote anything.
    std::string data = scratch.file("show");
    std::string music = scratch.file("tune.wav");

    Workspace() { std::filesystem::create_directories(pictures); }
    std::string picture(const std::string& name) const { return (std::filesystem::path(pictures) / name).string(); }
    // For opening a single file of the finished show. The show's own readers get dataPath()
    // instead, which ends in a separator because they put file names straight after it.
    std::string dataFile(const std::string& name) const { return (std::filesystem::path(data) / name).string(); }
    // The data folder as the show's readers take it: a plain prefix.
    std::string dataPath() const { return (std::filesystem::path(data) / "").string(); }
    // Three pictures whose names sort differently by text and by number.
    void addThreePictures() const {
        // Sorted as text the order would be 1.JPEG, 10.bmp, 2.jpg; sorted by number it is 1, 2,
        // 10. The bitmap therefore becomes slide 3 only under number order, and the different
        // sizes and shades keep the three files distinct in byte comparisons.
        writeBytes(picture("10.bmp"), bmpOf(6, 4, 200));
        writeBytes(picture("2.jpg"), testing::solidJpeg(8, 8, 90));
        writeBytes(picture("1.JPEG"), testing::solidJpeg(16, 8, 30));
    }
    // The three, a picture sorting before them ("0.") that --strict refuses,
    // and a large photo on its side sorting between: pictures are made two at
    // a time, so when the first is refused the large one is still being turned
    // and the three wait, and the cleanup must leave none of them behind.
    void addRefusedFirst(const std::string& name, const std::string& bytes) const {
        addThreePictures();
        writeBytes(picture(name), bytes);
        writeBytes(picture("0a.jpg"),
                   testing::withExif(encodeJpeg(Bitmap(2400, 1600), 90), testing::orientationExif(6)));
    }
    // Runs the maker as the command line would, with the two folders after the options. An option
    // left without its value at the end of args would swallow the picture folder, so tests of that
    // case call parseShowArguments themselves.
    MadeShow make(std::vector<std::string> args) const {
        args.push_back(pictures);
        args.push_back(data);
        return makeShow(parseShowArguments(args));
    }
};

// Writes down the settings calls as text in the order they arrive, so one string comparison checks
// both the values and their sequence. Hiding the cursor and the second argument of applySoundMode
// leave no trace in the log.
class SettingsLog : public ShowSettingsTarget {
public:
    void requestClose() override { log.push_back("close"); }
    void hideCursorForShow() override {}
    // Colours are logged as decimal numbers with red in the lowest byte: 10,20,30 becomes 10 + 20
    // * 256 + 30 * 65536 = 1971210.
    void setBackgroundColor(std::uint32_t color) override { log.push_back("background " + std::to_string(color)); }
    void setStripVisible(bool visible) override { log.push_back(visible ? "strip shown" : "strip hidden"); }
    void setStripColor(std::uint32_t color) override { log.push_back("strip " + std::to_string(color)); }
    void setStripTextColor(std::uint32_t color) override { log.push_back("text " + std::to_string(color)); }
    void applySoundMode(int soundMode, int) override { log.push_back("sound " + std::to_string(soundMode)); }
    std::vector<std::string> log;
};

// Collects what the descriptor reader reports for one slide. The starting values are ones the
// tests never expect from a descriptor, so a setter that was not called shows up as a wrong value.
struct SlideRead : SlideDescriptorTarget {
    // One millisecond cannot come from a descriptor that counts whole seconds, so it differs from
    // both 0 and the multiples of 1000.
    unsigned interval = 1;
    int style = -1;
    // An int rather than the setter's 16-bit type, so that -1 stays distinct from every delay that
    // can be read.
    int delay = -1;
    std::string music = "(none)";
    std::string loop;
    void setDisplayInterval(unsigned milliseconds) override { interval = milliseconds; }
    void setTransitionStyle(int value) override { style = value; }
    void setTransitionDelay(std::uint16_t milliseconds) override { delay = milliseconds; }
    void startSlideMusic(const std::string& name, const std::string& loopLine) override {
        music = name;
        loop = loopLine;
    }
    // A fixed answer instead of a random one. A slide whose style reads back as 77 therefore had
    // its style drawn by the reader rather than named in the file.
    int randomStyle() override { return 77; }
};

// Reads one descriptor of the made folder, counting slides from 1. Each call starts from a fresh
// SlideRead, so nothing carries over from another slide.
SlideRead readSlide(const Workspace& w, int slide) {
    SlideRead read;
    readSlideDescriptor(w.dataPath(), slideNumberText(slide), DelayReading::Normal, read);
    return read;
}

// Keeps the log of calls together with the settings filled in during the same load, as some
// options arrive through calls and others only as fields.
struct LoadedShow {
    SettingsLog target;
    ShowSettings settings;
    LoadedShowData loaded;
};

// Loads the folder through an ini held in memory. Its Path is where the test's folder really lies,
// not the path in the made ini text, which may name a Windows folder such as C:\Shows\Ocean that
// does not exist here.
LoadedShow loadShow(const Workspace& w) {
    LoadedShow show;
    MemoryIniFile ini;
    ini.set("Path", w.dataPath());
    loadShowSettings(ini, show.target, show.settings, show.loaded);
    return show;
}

// A directory iterator gives its entries in no fixed order, so they go into a set that can be
// compared directly. Subfolders are listed by name too, but not entered.
std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}


// The luminance quantisation table of a baseline JPEG file, in zigzag order as
// stored, read from its DQT segment; empty when it has none.
std::vector<int> luminanceTable(const std::string& jpeg) {
    // Starts after the two-byte start-of-image marker, which has no length field. From there each
    // step expects 0xFF, a marker byte and a two-byte length.
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && static_cast<std::uint8_t>(jpeg[at]) == 0xFF) {
        const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(jpeg[i]); };
        const int marker = byte(at + 1);
        // Big-endian, and it counts its own two bytes but not the marker's two. The next segment
        // therefore starts at at + 2 + length, which is both the table loop's limit and the step
        // at the end of this loop.
        const std::size_t length = std::size_t{byte(at + 2)} << 8 | byte(at + 3);
        if (marker == 0xDA) break;  // the scan: no tables after it
        // One segment may hold several tables, each a header byte and 64 entries. With a single
        // table the length is 2 + 65 = 67, so t = at + 4 just fits, as t + 65 equals at + 69, and
        // the next t does not.
        if (marker == 0xDB)
            for (std::size_t t = at + 4; t + 65 <= at + 2 + length; t += 65)
                if (byte(t) == 0) {  // 8-bit table 0
                    std::vector<int> table;
                    // Counts from 1 because byte 0 of the table is its header.
                    for (std::size_t i = 1; i <= 64; ++i) table.push_back(byte(t + i));
                    return table;
                }
        at += 2 + length;
    }
    // An empty result cannot equal the 64 entries it is compared with, so a file without the table
    // fails the check.
    return {};
}

// The JPEG standard's example luminance table (Annex K), scaled for a quality
// as the IJG library's quality setting scales it, in zigzag order.
std::vector<int> standardLuminanceTable(int quality) {
    // Laid out row by row, eight to a line, unlike the result; kZigzag picks the entries in stored
    // order.
    static const int kBase[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                  14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                  18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                  49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
    // Position in the file to index in kBase. The third stored entry, for example, has index 8,
    // the first of the second row, whose base value is 12.
    static const int kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                    12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                    35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                    58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
    // A percentage applied to the base table: quality 50 gives 100, 70 gives 60, 90 gives 20 and
    // 100 gives 0.
    const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    std::vector<int> table;
    // Adding 50 rounds to nearest. The first entry, 16, becomes 1010 / 100 = 10 at quality 70 and
    // 370 / 100 = 3 at 90. At quality 100 each entry comes to 0 and is raised to 1, since a
    // divisor of 0 is not allowed; 255 is the most an 8-bit table can hold.
    for (const int natural : kZigzag) table.push_back(std::clamp((kBase[natural] * scale + 50) / 100, 1, 255));
    return table;
}

// Decoded by stb_image, not by the libjpeg the helper encodes with: RGB samples.
std::vector<std::uint8_t> decodedElsewhere(const std::string& jpeg, int& width, int& height) {
    int channels = 0;
    // The final 3 asks for RGB whatever the file holds, while channels receives the file's own
    // count and is not used. The result has no row padding, so its size is exactly 3 * width *
    // height.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(jpeg.data()), static_cast<int>(jpeg.size()),
                                            &width, &height, &channels, 3);
    REQUIRE(pixels != nullptr);
    // Copied into a vector so that stb's buffer can be freed here and callers own plain memory.
    std::vector<std::uint8_t> samples(pixels, pixels + 3 * static_cast<std::size_t>(width) * height);
    stbi_image_free(pixels);
    return samples;
}

// The mean absolute difference per sample, in levels of 0 to 255. The bytes are promoted to int
// before the subtraction, so a negative difference does not wrap. Pictures of different size stop
// the test, as their samples would not line up.
double meanDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    REQUIRE(a.size() == b.size());
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += std::abs(a[i] - b[i]);
    return sum / static_cast<double>(a.size());
}

}  // namespace

// doctest runs the body again for each SUBCASE, so both start from a fresh workspace with the same
// pictures and nothing made yet.
TEST_CASE("show maker: a made show reads back through the show's own readers") {
    Workspace w;
    w.addThreePictures();
    // Neither this file nor the empty subfolder below may become a slide or stop the making; the
    // slide count of 3 and the list of names show that.
    writeBytes(w.picture(".thumbnails.db"), "hidden files are passed over");
    std::filesystem::create_directories(w.picture("originals"));
    // Not a playable sound: the maker only has to carry the bytes over, so a recognisable text is
    // enough.
    writeBytes(w.music, "RIFF....WAVE");

    SUBCASE("every option in its place") {
        const std::string ini = w.scratch.file("Ocean.ini");
        // Values are given both as a separate argument and after an equals sign, to cover the two
        // spellings. No two of the colours share a part, so a swapped colour or channel would show
        // in the checks.
        const MadeShow made = w.make({"--seconds", "3,0", "--style", "random,51,none", "--delay=10,20,30",
                                      "--background", "#0A141E", "--strip-colour", "40,50,60",
                                      "--strip-text-colour", "70,80,90", "--caption", "Press F12 for more",
                                      "--launch", "Go", "--fit", "--music", w.music, "--music-slide", "2",
                                      "--loop", "--span", "--cover-colour", "1,2,3", "--sound", "2", "--exe",
                                      "Ocean.scr", "--windows-path", "C:\\Shows\\Ocean", "--ini", ini});
        CHECK(made.slideCount == 3);
        CHECK(made.iniFileName == "Ocean.ini");
        // The path was given without a final backslash and gains one here, because the show uses
        // it as a prefix for file names.
        CHECK(made.iniText == "[Data]\r\nPath=C:\\Shows\\Ocean\\\r\n");
        CHECK(readWholeFile(ini) == made.iniText);

        // Pictures in number order, each copied byte for byte under its slide name.
        CHECK(namesIn(w.data) == std::set<std::string>{"Data.dat", "Image001.dat", "Image001.jpg", "Image002.dat",
                                                       "Image002.jpg", "Image003.bmp", "Image003.dat", "tune.wav", "Preview.bmp"});
        CHECK(readWholeFile(w.dataFile("Image001.jpg")) == readWholeFile(w.picture("1.JPEG")));
        CHECK(readWholeFile(w.dataFile("Image002.jpg")) == readWholeFile(w.picture("2.jpg")));
        CHECK(readWholeFile(w.dataFile("Image003.bmp")) == readWholeFile(w.picture("10.bmp")));
        CHECK(readWholeFile(w.dataFile("tune.wav")) == "RIFF....WAVE");

        const LoadedShow show = loadShow(w);
        // Red is the lowest byte in all three colours: 40,50,60 gives 40 + 12800 + 3932160 =
        // 3945000, and 70,80,90 gives 70 + 20480 + 5898240 = 5918790.
        CHECK(joined(show.target.log) == "strip shown | background 1971210 | strip 3945000 | text 5918790 | sound 2");
        CHECK(show.settings.stripText == "Press F12 for more");
        CHECK(show.settings.launchText == "Go");
        CHECK(show.settings.fitToWindow);
        CHECK(show.settings.displayMode == -1);
        CHECK(show.settings.spanAllMonitors);
        // The same byte order as the logged colours: red 1 lowest, then green 2, then blue 3.
        CHECK(show.settings.coverColor == 0x030201);

        // Lists are used in turn and repeated: seconds 3, 0, 3.
        const SlideRead first = readSlide(w, 1), second = readSlide(w, 2), third = readSlide(w, 3);
        CHECK(first.interval == 3000);
        // The descriptor stores a random style as 0, as the bytes checked below show, and the
        // reader then takes the number from randomStyle, here 77.
        CHECK(first.style == 77);  // random
        CHECK(first.delay == 10);
        CHECK(first.music == "(none)");
        // Zero is a value of its own and not a missing one: the reader reports it, or the field
        // would still hold its starting 1.
        CHECK(second.interval == 0);
        CHECK(second.style == 51);
        CHECK(second.delay == 20);
        CHECK(second.music == "tune.wav");
        // The reader hands on the loop line as text, so the comparison is with the word in the
        // file and not with a bool.
        CHECK(second.loop == "TRUE");
        CHECK(third.interval == 3000);
        CHECK(third.style == 0);  // none: the picture appears at once
        CHECK(third.delay == 30);
        // Five lines: seconds, style, delay, music name and loop. A slide without music keeps its
        // last two lines, empty, so the line count stays the same.
        CHECK(readWholeFile(w.dataFile("Image001.dat")) == "3\r\n0\r\n10\r\n\r\n\r\n");
        CHECK(readWholeFile(w.dataFile("Image002.dat")) == "0\r\n51\r\n20\r\ntune.wav\r\nTRUE\r\n");

        // The lines no reader uses stay empty.
        std::vector<std::string> lines(51);
        // Numbered from 1, as the error messages for Data.dat count its lines. Each colour takes
        // three lines for red, green and blue: 11 to 13 the background, 15 to 17 the strip, 18 to
        // 20 its text and 49 to 51 the cover.
        const std::pair<int, const char*> used[] = {
            {3, "Press F12 for more"}, {11, "10"}, {12, "20"}, {13, "30"}, {15, "40"}, {16, "50"},
            {17, "60"}, {18, "70"}, {19, "80"}, {20, "90"}, {24, "2"}, {33, "0"}, {39, "Go"},
            {48, "True"}, {49, "1"}, {50, "2"}, {51, "3"},
        };
        // The table counts from 1 and the vector from 0.
        for (const auto& [number, text] : used) lines[static_cast<std::size_t>(number - 1)] = text;
        // Empty lines count as well, and the last line also ends in CR LF. Since a value is found
        // by its line number, one line too many or too few would shift all that follow, which the
        // comparison of the whole file catches.
        std::string expected;
        for (const std::string& line : lines) expected += line + "\r\n";
        CHECK(readWholeFile(w.dataFile("Data.dat")) == expected);
    }

    SUBCASE("defaults: no strip, black, pictures as they are, the ini printed for ssaver.scr") {
        const MadeShow made = w.make({});
        CHECK(made.iniFileName == "ssaver.ini");
        // Without --windows-path the maker works out the path itself, and it ends in a backslash
        // all the same.
        CHECK(made.windowsPath.back() == '\\');
        // Without --ini the text is only returned to the caller; no file appears beside the data
        // folder.
        CHECK_FALSE(std::filesystem::exists(w.scratch.file("ssaver.ini")));
        const LoadedShow show = loadShow(w);
        // The strip is hidden a second time after the sound mode when there is neither caption nor
        // launch text; with a launch text alone, as in the next test, that last call is missing.
        // The text colour 16777215 is 0xFFFFFF, white.
        CHECK(joined(show.target.log) == "strip hidden | background 0 | strip 0 | text 16777215 | sound 1 | strip hidden");
        CHECK_FALSE(show.settings.fitToWindow);
        CHECK_FALSE(show.settings.spanAllMonitors);
        const SlideRead first = readSlide(w, 1);
        // The defaults are 5 seconds a slide, a random style and a delay of 20.
        CHECK(first.interval == 5000);
        CHECK(first.style == 77);
        CHECK(first.delay == 20);
        CHECK(readSlide(w, 2).music == "(none)");
    }
}

// The reverse, a caption without a launch text, is refused in the bad input below, so the two
// options do not depend on each other in the same way.
TEST_CASE("show maker: a launch text without a caption is kept, with no strip") {
    Workspace w;
    w.addThreePictures();
    w.make({"--launch", "go"});
    const LoadedShow show = loadShow(w);
    CHECK(show.settings.launchText == "go");
    CHECK(show.settings.stripText.empty());
    CHECK(joined(show.target.log) == "strip hidden | background 0 | strip 0 | text 16777215 | sound 1");
}

// Each row gives the arguments, how to fill the workspace and a part of the expected message. A
// row whose input is a file prepares the rest properly, so that the named reason is the one that
// stops the maker.
TEST_CASE("show maker: bad input is refused with its reason and writes nothing") {
    struct Case {
        const char* name;
        // An argument starting with @ stands for a file in the scratch folder, whose path is known
        // only once the row's workspace exists.
        std::vector<std::string> args;
        std::function<void(const Workspace&)> prepare;
        const char* message;  // part of the error's text
    };
    const auto threePictures = [](const Workspace& w) { w.addThreePictures(); };
    const auto nothing = [](const Workspace&) {};
    const Case cases[] = {
        {"no pictures", {}, nothing, "no JPEG, PNG, BMP or HEIF pictures in it"},
        {"strict: a file of another format", {"--strict"}, [](const Workspace& w) {
             w.addThreePictures();
             writeBytes(w.picture("4.gif"), "GIF89a");
         }, "4.gif: only JPEG (.jpg, .jpeg), PNG (.png), BMP (.bmp) and HEIF (.heic, .heif) pictures can be slides"},
        {"strict: a PNG that is not one", {"--strict"}, [](const Workspace& w) {
             // The escape ends at P, which is no hex digit, so these are the first four bytes of
             // the PNG signature with nothing after them: enough to look like a PNG, too little to
             // be one.
             w.addRefusedFirst("0.png", "\x89PNG");
         }, "0.png: not a PNG picture ("},
        {"a box without its height", {"--fit-to", "1920"}, threePictures,
         "--fit-to takes a size as WxH, such as 1920x1080, not '1920'"},
        {"a box of no width", {"--fit-to", "0x1080"}, threePictures, "--fit-to must be 1 to 65535, not 0"},
        {"a quality beyond 100", {"--quality", "101"}, threePictures, "--quality must be 1 to 100, not 101"},
        {"the ini both installed and written elsewhere", {"--install", "--ini", "@x.ini"}, threePictures,
         "give --install or --ini, not both"},
        {"strict: a JPEG that is not one", {"--strict"}, [](const Workspace& w) {
             w.addRefusedFirst("0.jpg", "not a picture");
         }, "0.jpg: not a picture the show can read (JPEG error #"},
        {"strict: a cut-off bitmap", {"--strict"}, [](const Workspace& w) {
             // The pixels alone need at least 6 * 4 * 3 = 72 bytes, so a file of 60 cannot hold
             // them, whatever its header says.
             w.addRefusedFirst("0.bmp", bmpOf(6, 4, 200).substr(0, 60));
         }, "0.bmp: not a picture the show can read (Bitmap image is not valid)"},
        {"no picture that can be read", {}, [](const Workspace& w) { writeBytes(w.picture("1.jpg"), "not a picture"); },
         "none of its pictures could be read ("},
        {"an order of no kind", {"--order", "size"}, threePictures, "--order takes \"name\" or \"taken\", not 'size'"},
        {"music that cannot be read", {"--music", "@missing.wav"}, threePictures, "missing.wav: File not found"},
        {"music named like a show file", {"--music", "@Image001.dat"}, [](const Workspace& w) {
             w.addThreePictures();
             // The file exists, though empty, so the refusal is about its name and not about
             // missing music.
             writeBytes(w.scratch.file("Image001.dat"), "");
         }, "may not be named like a show file"},
        {"music for a slide beyond the show", {"--music", "@x.wav", "--music-slide", "4"}, threePictures,
         "--music-slide must be 1 to 3 for this show, not 4"},
        {"an unknown option", {"--colour", "1,2,3"}, threePictures, "unknown option --colour"},
        {"a switch given a value", {"--fit=yes"}, threePictures, "--fit takes no value"},
        {"seconds below zero", {"--seconds", "5,-1"}, threePictures, "--seconds must be 0 to 2147483, not -1"},
        {"seconds that overflow the timer", {"--seconds", "2147484"}, threePictures, "--seconds must be 0 to"},
        {"a delay beyond 16 bits", {"--delay", "70000"}, threePictures, "--delay must be 0 to 65535, not 70000"},
        {"a delay that is not a number", {"--delay", "fast"}, threePictures, "--delay takes a whole number, not 'fast'"},
        {"a style beyond the effects", {"--style", "128"}, threePictures, "--style must be 1 to 127, not 128"},
        {"a style by an unknown name", {"--style", "fancy"}, threePictures, "--style takes effect numbers"},
        {"a colour of two parts", {"--background", "1,2"}, threePictures, "--background takes a colour as R,G,B"},
        {"a colour part beyond 255", {"--cover-colour", "0,256,0"}, threePictures,
         "--cover-colour must be 0 to 255, not 256"},
        {"a sound mode beyond 2", {"--sound", "3"}, threePictures, "--sound must be 0 to 2, not 3"},
        {"a caption without launch text", {"--caption", "Press F12"}, threePictures,
         "a --caption shows only with a --launch text"},
        {"a caption of two lines", {"--caption", "one\r\ntwo", "--launch", "Go"}, threePictures,
         "--caption must be a single line of text"},
        {"looping without music", {"--loop"}, threePictures, "--loop and --music-slide need --music"},
        {"an executable name without extension", {"--exe", "abc"}, threePictures,
         "--exe takes a file name with its extension"},
        {"an executable named as a device", {"--exe", "nul.scr"}, threePictures,
         "--exe 'nul.scr' cannot be a Windows file name: it is the reserved device name NUL"},
        {"an executable name Windows refuses", {"--exe", "Sea?.scr"}, threePictures,
         "--exe 'Sea?.scr' cannot be a Windows file name: it holds '?'"},
        {"a Windows path the PCs' code page cannot hold", {"--windows-path", "D:\\Фото"}, threePictures,
         "the data folder's Windows path D:\\Фото\\ cannot be written in code page 1252"},
        {"the same in the code page of Greek PCs", {"--windows-path", "D:\\Фото", "--code-page", "1253"},
         threePictures, "cannot be written in code page 1253"},
        {"a caption the PCs' code page cannot hold", {"--caption", "Фото", "--launch", "Go"}, threePictures,
         "Data.dat line 3 'Фото' cannot be written in code page 1252"},
        {"music named outside it", {"--music", "@Зима.wav"}, [](const Workspace& w) {
             w.addThreePictures();
             // Present and readable under its Cyrillic name, so the only thing left to refuse is
             // writing that name in code page 1252.
             writeBytes(w.scratch.file("Зима.wav"), "RIFF....WAVE");
         }, "the music's name Зима.wav cannot be written in code page 1252"},
        {"a code page no system has", {"--code-page", "12345"}, threePictures,
         "--code-page 12345 is not an 8-bit code page this system knows"},
        {"UTF-8, in which no ini of the screen saver is read", {"--code-page", "65001"}, threePictures,
         "--code-page 65001 is not an 8-bit code page"},
    };
    for (const Case& c : cases) {
        const std::string name = c.name;
        CAPTURE(name);
        // A new workspace for each row, so files prepared for one cannot change the outcome of
        // another.
        Workspace w;
        c.prepare(w);
        // A copy, because the rows are const and the @ arguments are rewritten below.
        std::vector<std::string> args = c.args;
        for (std::string& arg : args)
            if (!arg.empty() && arg[0] == '@') arg = w.scratch.file(arg.substr(1));  // a file beside the folders
        // Only a part is compared, as many messages also carry the scratch folder's path or the
        // decoder's own wording.
        CHECK_THROWS_WITH_AS(w.make(args), doctest::Contains(c.message), AppError);
        CHECK_FALSE(std::filesystem::exists(w.data));
        // The show is put together in a folder beside the data folder with .making in its name, so
        // a refusal must clear that away too, not just leave the data folder unmade.
        for (const std::string& name : w.scratch.names()) CHECK(name.find(".making") == std::string::npos);
    }

    SUBCASE("folders: one, the same twice, or one that does not exist; an option without its value") {
        Workspace w;
        w.addThreePictures();
        // Parsed directly: Workspace::make would add the folders after --seconds, which would then
        // take the picture folder as its value.
        CHECK_THROWS_WITH_AS(parseShowArguments({w.pictures, w.data, "--seconds"}), "--seconds needs a value",
                             AppError);
        CHECK_THROWS_WITH_AS(parseShowArguments({w.pictures}), "give two folders: the pictures and the data folder to make",
                             AppError);
        // Parsing accepts a folder that does not exist, so this reason comes from makeShow, when
        // it goes to look for the pictures.
        CHECK_THROWS_WITH_AS(makeShow(parseShowArguments({w.scratch.file("nowhere"), w.data})),
                             doctest::Contains("nowhere: no such folder"), AppError);
        // The picture folder exists and holds files, so without this check it would be treated as
        // an old show to be replaced.
        CHECK_THROWS_WITH_AS(makeShow(parseShowArguments({w.pictures, w.pictures})),
                             doctest::Contains("the data folder must not be the picture folder"), AppError);
    }
}

TEST_CASE("show maker: an existing data folder is replaced only with --force") {
    Workspace w;
    w.addThreePictures();
    std::filesystem::create_directories(w.data);
    // Slides beyond the three new ones, so nothing overwrites them and they go only if they are
    // removed. image005.JPG differs in case from the names the maker writes, so the removal has to
    // ignore case.
    for (const char* name : {"Image004.dat", "Image004.bmp", "image005.JPG", "notes.txt"})
        writeBytes(w.dataFile(name), "old");

    CHECK_THROWS_WITH_AS(w.make({}), doctest::Contains("already holds files; add --force"), AppError);
    // The refusal comes before any change: the old files are all there and nothing new has joined
    // them.
    CHECK(namesIn(w.data) == std::set<std::string>{"Image004.dat", "Image004.bmp", "image005.JPG", "notes.txt"});

    // The old show's slides go, so none of them plays after the new ones; the
    // person's other files stay.
    w.make({"--force"});
    CHECK(namesIn(w.data) == std::set<std::string>{"Data.dat", "Image001.dat", "Image001.jpg", "Image002.dat",
                                                   "Image002.jpg", "Image003.bmp", "Image003.dat", "notes.txt", "Preview.bmp"});

    // What calls for --force is a file that could be lost, not the folder itself.
    SUBCASE("an empty folder needs no --force") {
        Workspace empty;
        empty.addThreePictures();
        std::filesystem::create_directories(empty.data);
        CHECK(empty.make({}).slideCount == 3);
    }
}

TEST_CASE("show maker: a refusal returns only once the picture being made beside it is written, and starts no other") {
    // Picture 0 is refused while picture 1 is being made; picture 1 is held a
    // while before it is written, so leaving without waiting for it shows.
    Workspace w;
    writeBytes(w.picture("0.jpg"), "not a picture");
    writeBytes(w.picture("1.jpg"), testing::solidJpeg(8, 8, 90));
    writeBytes(w.picture("2.jpg"), testing::solidJpeg(8, 8, 90));
    const std::vector<std::string> pictures{w.picture("0.jpg"), w.picture("1.jpg"), w.picture("2.jpg")};
    // Atomic because slideFile is called from the threads that make the pictures, while the test
    // reads the counts from its own.
    std::atomic<int> asked[3] = {0, 0, 0};
    // Called once a picture's extension is known, so the count tells which pictures got as far as
    // being written.
    const auto slideFile = [&](int index, const char* extension) {
        ++asked[index];
        // Long enough for the refusal of picture 0 to arrive while picture 1 is still held here.
        if (index == 1) std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return w.scratch.file("slide" + std::to_string(index) + extension);
    };
    // Receives the outcomes in picture order and throws at the first failure, which is how a
    // caller stops the whole batch.
    const auto refuse = [](int, const SlideOutcome& outcome) {
        if (!outcome.made) throw AppError("refused: " + outcome.reason);
    };
    // The exception has to wait inside makeSlidesInOrder until the running picture is done. The
    // callbacks refer to this test's local variables, so a thread still running after the return
    // would use them after their lifetime.
    CHECK_THROWS_WITH_AS(makeSlidesInOrder(pictures, {}, slideFile, nullptr, refuse), doctest::Contains("refused: "),
                         AppError);
    CHECK(asked[1].load() == 1);
    // Checked straight after the exception: the file can be here only if the 300 ms pause was
    // waited out.
    CHECK(std::filesystem::exists(w.scratch.file("slide1.jpg")));
    // Picture 2 is readable, so a count of zero means it was never started, not that it failed.
    CHECK(asked[2].load() == 0);
}

TEST_CASE("show maker: a picture refused halfway leaves the old show as it was") {
    Workspace w;
    w.addThreePictures();
    w.make({});
    const std::set<std::string> before = namesIn(w.data);
    const std::string firstSlide = readWholeFile(w.dataFile("Image001.jpg"));
    // By number 20 sorts after 1, 2 and 10, so the three readable pictures come before the refused
    // one and the new show is already partly made when it stops.
    writeBytes(w.picture("20.jpg"), "not a picture");
    CHECK_THROWS_WITH_AS(w.make({"--force", "--strict"}), doctest::Contains("20.jpg: not a picture the show can read"),
                         AppError);
    CHECK(namesIn(w.data) == before);
    // The names alone would not tell an old slide from a new one, as a new show would use the same
    // ones.
    CHECK(readWholeFile(w.dataFile("Image001.jpg")) == firstSlide);
    for (const std::string& name : w.scratch.names()) CHECK(name.find(".making") == std::string::npos);
}

TEST_CASE("show maker: the folders beside the data folder are made new under names no one can guess") {
    Workspace w;
    w.addThreePictures();
    // Folders planted where a predictable name would be, one of them holding a file.
    for (const char* name : {".show.making", ".show.replaced", ".show.making1"})
        std::filesystem::create_directories(w.scratch.file(name));
    // A file named like a slide: if the maker reused this folder, the planted bytes could end up
    // in the show or be overwritten.
    writeBytes(w.scratch.file(".show.making") + "/Image001.jpg", "planted");
    // Taken before the first show exists, so the comparison at the end has to leave out the data
    // folder itself.
    const std::set<std::string> before = w.scratch.names();
    w.make({});
    // The second run finds a show in place, so it also goes through setting the old folder aside,
    // not just making a new one.
    w.make({"--force"});
    CHECK(readWholeFile(w.scratch.file(".show.making") + "/Image001.jpg") == "planted");
    CHECK(readWholeFile(w.dataFile("Image001.jpg")) != "planted");
    std::set<std::string> after = w.scratch.names();
    after.erase("show");
    // Equality covers both directions: no working folder is left behind, and none of the planted
    // ones was removed or renamed.
    CHECK(after == before);

    // 64 random bits after the role: two at once differ, and a third cannot be foretold.
    const StagingFolder one(w.data, ".making"), two(w.data, ".making");
    CHECK(one.path() != two.path());
    for (const StagingFolder* staging : {&one, &two}) {
        const std::string name = std::filesystem::path(staging->path()).filename().string();
        // rfind with position 0 tests only the start of the name, so this asks whether it begins
        // with the prefix.
        CHECK(name.rfind(".show.making.", 0) == 0);
        // At four bits a character, 16 characters hold the 64 bits.
        CHECK(name.size() == std::string(".show.making.").size() + 16);
    }
}

TEST_CASE("show maker: a folder of photos becomes upright slides, the large ones fitted") {
    Workspace w;
    // A portrait photo stored on its side (64 x 48, orientation 6), a PNG, and
    // a large landscape picture.
    writeBytes(w.picture("1.jpg"), testing::withExif(encodeJpeg(Bitmap(64, 48), 90), testing::orientationExif(6)));
    writeBytes(w.picture("2.png"), pngFile());
    writeBytes(w.picture("3.jpg"), encodeJpeg(Bitmap(400, 300), 90));
    // The box is larger than the first two pictures and smaller than the third, so one run covers
    // both keeping and fitting.
    const MadeShow made = w.make({"--fit-to", "200x200", "--quality", "70"});
    CHECK(made.slideCount == 3);
    CHECK(namesIn(w.data) == std::set<std::string>{"Data.dat", "Image001.dat", "Image001.jpg", "Image002.bmp",
                                                   "Image002.dat", "Image003.dat", "Image003.jpg", "Preview.bmp"});
    const Bitmap first = readJpegFile(w.dataFile("Image001.jpg"));
    // Orientation 6 swaps the sides, 64 x 48 to 48 x 64. Both sides are multiples of 16, so the
    // turn has no partial block to trim and the size is exact.
    CHECK(first.width() == 48);
    CHECK(first.height() == 64);
    // A PNG that needs no fitting is stored as a bitmap at its own size, hence the .bmp reader.
    const Bitmap second = readBmpFile(w.dataFile("Image002.bmp"));
    CHECK(second.width() == 2);
    CHECK(second.height() == 1);
    const Bitmap third = readJpegFile(w.dataFile("Image003.jpg"));
    // Width reaches the box first: 400 x 300 is halved to 200 x 150, and the height follows in
    // proportion.
    CHECK(third.width() == 200);
    CHECK(third.height() == 150);
    // Data files and pictures, byte for byte.
    std::uint64_t total = 0;
    // Adds up everything in the folder, including Data.dat, the descriptors and Preview.bmp, so
    // the reported size has to count those as well as the slides.
    for (const std::string& name : namesIn(w.data)) total += std::filesystem::file_size(w.dataFile(name));
    CHECK(made.dataBytes == total);
}

TEST_CASE("show maker: the data folder's path as Windows sees it") {
    const struct {
        const char* folder;
        const char* expected;
    } cases[] = {
        {"/tmp/show", "Z:\\tmp\\show\\"},
        {"/tmp/show/", "Z:\\tmp\\show\\"},
        {"C:\\Shows\\Ocean", "C:\\Shows\\Ocean\\"},
        {"C:/Shows/Ocean/", "C:\\Shows\\Ocean\\"},
        {"D:\\", "D:\\"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.folder);
        CHECK(windowsPathFor(c.folder) == c.expected);
    }
}

TEST_CASE("show maker: folders and files named in any language; the ini's path in the players' code page") {
    ScratchFolder scratch;
    // Joins names through pathFromUtf8 because a filesystem path built straight from a narrow
    // string is read in the system's own encoding, which on Windows need not be UTF-8.
    const auto in = [](const std::string& folder, const char* name) {
        return utf8Of(pathFromUtf8(folder) / pathFromUtf8(name));
    };
    const std::string pictures = scratch.file("Fotos Café");
    const std::string photos = in(pictures, "Фото");
    // Makes the picture folder along with the one inside it.
    std::filesystem::create_directories(pathFromUtf8(photos));
    writeBytes(in(pictures, "été.jpg"), testing::solidJpeg(8, 8, 90));
    writeBytes(in(photos, "Зима.png"), pngFile());
    // The caption and the music's name go into the show's files in the code page
    // too: the screen saver finds the music by the name its slide's
    // descriptor holds.
    const struct {
        const char* windowsPath;
        const char* word;  // the caption, and the music's name before ".wav"
        int codePage;
        std::vector<std::string> options;
        // One byte a letter: É is C9 in code page 1252 and Ф is D4 in 1251, where UTF-8 takes two
        // bytes for each. The ini path also gains its final backslash.
        std::string iniPath, wordLine;  // in the code page
    } cases[] = {
        {"D:\\Diaporamas\\Été", "Été", 1252, {}, "D:\\Diaporamas\\\xC9t\xE9\\", "\xC9t\xE9"},
        {"D:\\Фото", "Зима", 1251, {"--code-page", "1251"}, "D:\\\xD4\xEE\xF2\xEE\\", "\xC7\xE8\xEC\xE0"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.windowsPath);
        const std::string data = scratch.file("Été show");
        const std::string ini = scratch.file("Été.ini");
        const std::string musicName = std::string(c.word) + ".wav";
        const std::string music = scratch.file(musicName);
        writeBytes(music, "RIFF....WAVE");
        // Both rounds use the same data folder and ini, so the second needs --force to replace the
        // first one's show.
        std::vector<std::string> args{"--force", "--windows-path", c.windowsPath, "--ini", ini, "--music", music,
                                      "--caption", c.word, "--launch", "Go"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {pictures, data});
        const MadeShow made = makeShow(parseShowArguments(args));
        CHECK(made.slideCount == 2);
        // The picture folder itself and the one inside it, each with one picture. REQUIRE, because
        // the next line reads the second entry.
        REQUIRE(made.slidesPerFolder.size() == 2);
        CHECK(made.slidesPerFolder[1].folder == "Фото");
        CHECK(made.unreadable.empty());
        CHECK(readWholeFile(in(data, "Image001.jpg")) == readWholeFile(in(pictures, "été.jpg")));
        CHECK(std::filesystem::exists(pathFromUtf8(in(data, "Image002.bmp"))));
        CHECK(made.iniText == "[Data]\r\nPath=" + c.iniPath + "\r\n");
        CHECK(readWholeFile(ini) == made.iniText);
        CHECK(readWholeFile(in(data, "Data.dat")).find("\r\n" + c.wordLine + "\r\n") != std::string::npos);
        // The defaults of 5 seconds, random style and delay 20. Without --music-slide the music
        // belongs to the first slide, and without --loop its last line is FALSE.
        CHECK(readWholeFile(in(data, "Image001.dat")) == "5\r\n0\r\n20\r\n" + c.wordLine + ".wav\r\nFALSE\r\n");
        // The file on disk keeps its name in Unicode; only the mention of it inside the descriptor
        // is in the code page.
        CHECK(readWholeFile(in(data, musicName.c_str())) == "RIFF....WAVE");
        // The check finds the music by the name the descriptor holds, as the show does.
        CHECK(checkShowFolder(data, {}, c.codePage).empty());
    }
}

TEST_CASE("show maker: --quality sets the JPEG quality of the rescaled slides") {
    Workspace w;
    // A bitmap, so no earlier JPEG loss mixes in, and larger than the box, so the slide has to be
    // encoded anew. The busy texture gives the quantisation fine detail to lose.
    writeBytes(w.picture("1.bmp"), encodeBmp(testing::busyTexture(400, 300)));
    const struct {
        std::string name;
        std::vector<std::string> args;
        int quality;
    } cases[] = {
        {"--quality 100", {"--quality", "100"}, 100},
        {"--quality 90", {"--quality", "90"}, 90},
        {"--quality 70", {"--quality", "70"}, 70},
        {"no --quality", {}, 90},
    };
    // Filled in the order of the rows, and the comparison at the end relies on it: 0 is quality
    // 100, 1 is 90 and 2 is 70. A new row belongs at the end.
    std::vector<std::vector<std::uint8_t>> decoded;
    for (const auto& c : cases) {
        CAPTURE(std::string(c.name));
        std::vector<std::string> args = {"--force", "--fit-to", "200x200"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        w.make(args);
        const std::string slide = readWholeFile(w.dataFile("Image001.jpg"));
        // The tables stored in the file state the quality exactly, which the decoded pixels could
        // show only roughly. The row without --quality fixes the default at 90.
        CHECK(luminanceTable(slide) == standardLuminanceTable(c.quality));
        int width = 0, height = 0;
        // Decoding with a separate library also shows that the slide is a valid JPEG beyond the
        // library that wrote it.
        decoded.push_back(decodedElsewhere(slide, width, height));
        CHECK(width == 200);
        CHECK(height == 150);
    }
    // Against the nearly lossless file, the one at 70 is further off than the one at 90.
    const double at90 = meanDifference(decoded[1], decoded[0]), at70 = meanDifference(decoded[2], decoded[0]);
    CAPTURE(at90);
    CAPTURE(at70);
    // The factor asks for a clear gap, so that a quality setting which reached the tables but
    // hardly changed the picture would fail.
    CHECK(at70 > 1.5 * at90);
}
