/*
 * Checks how slide numbers become file names and back, and how a slide's descriptor file turns
 * into calls on a target. The descriptor is read by line position: display seconds, transition
 * style, delay, music file, loop line. Tests write its bytes into a ShowDataFolder, run
 * readSlideDescriptor and compare what RecordingTarget logged, both values and call order. Later
 * cases use the same recorder to check that the file gets closed.
 */
#include "data/slide_descriptor.h"

#include "base/error.h"
#include "base/file.h"
#include "show/show_data_folder.h"

#include <doctest/doctest.h>

#include <optional>
#include <string>
#include <vector>

using namespace ssaver;

namespace {

// Records what a descriptor sets, in the order it sets it. The random style is
// a fixed stand-in so a test can see where it was used.
struct RecordingTarget : SlideDescriptorTarget {
    // No descriptor in the tables parses to 77, so a style of 77 can only have come from
    // randomStyle.
    static constexpr int kRandom = 77;

    std::vector<std::string> calls;
    // Unset means the setter was never called, which differs from a call with 0: a display line of
    // "0" does set the interval to 0.
    std::optional<unsigned> interval;
    std::optional<int> style;
    std::optional<std::uint16_t> delay;
    std::optional<std::string> music, loopLine;
    int randomDraws = 0;
    // While null, the recorder deletes nothing; the closing test sets it, and the folder must then
    // outlive the read.
    const ssaver::test::ShowDataFolder* folder = nullptr;
    bool descriptorWritableDuringMusic = false;

    void setDisplayInterval(unsigned ms) override {
        calls.push_back("interval");
        interval = ms;
    }
    void setTransitionStyle(int s) override {
        calls.push_back("style");
        style = s;
    }
    void setTransitionDelay(std::uint16_t ms) override {
        calls.push_back("delay");
        delay = ms;
    }
    void startSlideMusic(const std::string& name, const std::string& loop) override {
        calls.push_back("music");
        music = name;
        loopLine = loop;
        // Removing the descriptor succeeds on Windows only once it is closed.
        if (folder) descriptorWritableDuringMusic = removeFile(folder->file("Image004.dat"));
    }
    int randomStyle() override {
        ++randomDraws;
        return kRandom;
    }
};

// Puts the line end after the last line too. Rows that test other line ends write out their bytes
// instead.
std::string joinLines(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + end;
    return bytes;
}

}  // namespace

TEST_CASE("slide number text and file names") {
    struct Case {
        std::int32_t index;
        const char* text;
    };
    // Numbers are padded with zeros to three digits but never cut: 7 gives 007 and 1000 keeps all
    // four.
    const Case cases[] = {{1, "001"}, {7, "007"}, {42, "042"}, {999, "999"}, {1000, "1000"}, {1234, "1234"}};
    for (const Case& c : cases) {
        CAPTURE(c.index);
        CHECK(slideNumberText(c.index) == c.text);
    }
    CHECK(slideFileName("007", ".dat") == "Image007.dat");
    CHECK(slideFileName("1234", ".jpg") == "Image1234.jpg");
    CHECK(slideFileName(kFirstSlideNumber, ".bmp") == "Image001.bmp");
}

TEST_CASE("slide file names taken apart: the slide's number and the extension, in any letter case") {
    struct Case {
        const char* name;
        std::int32_t slide;    // 0: not a slide file
        const char* extension;
    };
    // One to nine digits are accepted, padded or not. Ten are refused even though 1234567890 would
    // fit in 32 bits, so the limit is on digits, not on the value. The extension comes back in
    // lower case: image042.JPG gives 42 and .jpg.
    const Case cases[] = {
        {"Image001.dat", 1, ".dat"},        {"image042.JPG", 42, ".jpg"},     {"IMAGE1234.Bmp", 1234, ".bmp"},
        {"Image7.dat", 7, ".dat"},          {"Image01.jpg", 1, ".jpg"},       {"Image999999999.bmp", 999999999, ".bmp"},
        {"Image.dat", 0, ""},               {"Image1234567890.dat", 0, ""},   {"Image-1.dat", 0, ""},
        {"Image 1.dat", 0, ""},             {"Image001.png", 0, ""},          {"Picture001.jpg", 0, ""},
        {"Image001.dat.bak", 0, ""},        {"Data.dat", 0, ""},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        const std::optional<SlideFile> file = parseSlideFileName(c.name);
        REQUIRE(file.has_value() == (c.slide != 0));
        if (!file) continue;
        CHECK(file->slide == c.slide);
        CHECK(file->extension == c.extension);
    }
}

TEST_CASE("descriptor lines read as files, normal and speed-level") {
    struct Case {
        const char* name;
        std::string bytes;
        // The same third line reads differently: "2" is 2 ms in Normal but 15 ms as a speed level.
        // Normal falls back to 40 for text that is not a number and otherwise keeps the low 16
        // bits, so 65537 gives 1. A speed level outside 1 to 6 sets nothing.
        DelayReading reading;
        // Seconds times 1000 in signed 32-bit arithmetic, with a negative product giving 0.
        // 2147483 gives 2147483000, which still fits; 2147484 wraps below zero and gives 0;
        // 4294968 gives 4294968000 minus 4294967296, which is 704. Text that does not parse counts
        // as 1 second.
        unsigned interval;
        // The number before the first colon, reduced modulo 256: 300 gives 44 and -1 gives 255. A
        // remainder of 0 draws at random, so 256 does too, while 128 becomes 0. Empty or
        // unparsable text gives 0 directly, without a draw.
        int style;                           // RecordingTarget::kRandom when drawn at random
        std::optional<std::uint16_t> delay;  // nullopt: the delay was kept (never set)
        std::optional<std::string> music;    // nullopt: no music started
        std::string loopLine;
    };
    const DelayReading N = DelayReading::Normal, S = DelayReading::SpeedLevel;
    const int R = RecordingTarget::kRandom;
    // Missing lines act like empty ones, so an empty file still sets 1000, 0 and 40. A lone LF
    // stays inside its line, so 5, LF, 6 is no number and the interval falls back to 1000. The
    // Ctrl+Z literal is split because \x1A51 would be taken as one hex escape.
    const Case cases[] = {
        {"plain values", joinLines({"5", "51", "25", "", ""}), N, 5000, 51, 25, {}, ""},
        {"display empty", joinLines({"", "1", "1"}), N, 1000, 1, 1, {}, ""},
        {"display not a number", joinLines({"abc", "1", "1"}), N, 1000, 1, 1, {}, ""},
        {"display 0 never fires", joinLines({"0", "1", "1"}), N, 0, 1, 1, {}, ""},
        {"display negative never fires", joinLines({"-3", "1", "1"}), N, 0, 1, 1, {}, ""},
        {"display hex", joinLines({"$A", "1", "1"}), N, 10000, 1, 1, {}, ""},
        {"display largest that fits", joinLines({"2147483", "1", "1"}), N, 2147483000u, 1, 1, {}, ""},
        {"display product wraps negative", joinLines({"2147484", "1", "1"}), N, 0, 1, 1, {}, ""},
        {"display product wraps to 704 ms", joinLines({"4294968", "1", "1"}), N, 704, 1, 1, {}, ""},
        {"display with trailing blank", joinLines({"5 ", "1", "1"}), N, 1000, 1, 1, {}, ""},
        {"style with name", joinLines({"1", "51:Slide in", "1"}), N, 1000, 51, 1, {}, ""},
        {"style only first colon", joinLines({"1", "7:a:b", "1"}), N, 1000, 7, 1, {}, ""},
        {"style 0 is random", joinLines({"1", "0", "1"}), N, 1000, R, 1, {}, ""},
        {"style 256 is random", joinLines({"1", "256", "1"}), N, 1000, R, 1, {}, ""},
        {"style 128 is immediate", joinLines({"1", "128", "1"}), N, 1000, 0, 1, {}, ""},
        {"style 300 is 44", joinLines({"1", "300", "1"}), N, 1000, 44, 1, {}, ""},
        {"style -1 is 255", joinLines({"1", "-1", "1"}), N, 1000, 255, 1, {}, ""},
        {"style 129 stays", joinLines({"1", "129", "1"}), N, 1000, 129, 1, {}, ""},
        {"style empty", joinLines({"1", "", "1"}), N, 1000, 0, 1, {}, ""},
        {"style not a number", joinLines({"1", "abc", "1"}), N, 1000, 0, 1, {}, ""},
        {"style colon first", joinLines({"1", ":51", "1"}), N, 1000, 0, 1, {}, ""},
        {"delay empty", joinLines({"1", "1", ""}), N, 1000, 1, 40, {}, ""},
        {"delay not a number", joinLines({"1", "1", "fast"}), N, 1000, 1, 40, {}, ""},
        {"delay modulo 65536", joinLines({"1", "1", "65537"}), N, 1000, 1, 1, {}, ""},
        {"delay -1", joinLines({"1", "1", "-1"}), N, 1000, 1, 65535, {}, ""},
        {"speed level 1", joinLines({"1", "1", "1"}), S, 1000, 1, 1, {}, ""},
        {"speed level 2", joinLines({"1", "1", "2"}), S, 1000, 1, 15, {}, ""},
        {"speed level 3", joinLines({"1", "1", "3"}), S, 1000, 1, 30, {}, ""},
        {"speed level 4", joinLines({"1", "1", "4"}), S, 1000, 1, 45, {}, ""},
        {"speed level 5", joinLines({"1", "1", "5"}), S, 1000, 1, 60, {}, ""},
        {"speed level 6", joinLines({"1", "1", "6"}), S, 1000, 1, 65, {}, ""},
        {"speed level 0 keeps", joinLines({"1", "1", "0"}), S, 1000, 1, {}, {}, ""},
        {"speed level 7 keeps", joinLines({"1", "1", "7"}), S, 1000, 1, {}, {}, ""},
        {"speed level 25 keeps", joinLines({"1", "1", "25"}), S, 1000, 1, {}, {}, ""},
        {"speed level empty keeps", joinLines({"1", "1", ""}), S, 1000, 1, {}, {}, ""},
        {"two lines", joinLines({"3", "12"}), N, 3000, 12, 40, {}, ""},
        {"empty file", "", N, 1000, 0, 40, {}, ""},
        {"lone LF is not a line end", "5\n6\r\n1\r\n", N, 1000, 1, 40, {}, ""},
        {"CR alone ends a line", "5\r51\r25\r", N, 5000, 51, 25, {}, ""},
        {"Ctrl+Z ends the file", "5\r\n\x1A" "51\r\n25\r\n", N, 5000, 0, 40, {}, ""},
        {"music looped", joinLines({"1", "1", "1", "song.wav", "TRUE"}), N, 1000, 1, 1, "song.wav", "TRUE"},
        {"music loop lower case", joinLines({"1", "1", "1", "song.wav", "true"}), N, 1000, 1, 1, "song.wav", "true"},
        {"music loop line as is", joinLines({"1", "1", "1", "song.wav", " TRUE"}), N, 1000, 1, 1, "song.wav", " TRUE"},
        {"music without line 5", joinLines({"1", "1", "1", "song.wav"}), N, 1000, 1, 1, "song.wav", ""},
        {"music file missing", joinLines({"1", "1", "1", "gone.wav", "TRUE"}), N, 1000, 1, 1, {}, ""},
        {"lines after 5 ignored", joinLines({"1", "1", "1", "song.wav", "x", "junk", "more"}), N, 1000, 1, 1,
         "song.wav", "x"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        ssaver::test::ShowDataFolder folder;
        folder.write("song.wav", "RIFF");
        folder.write("Image004.dat", c.bytes);
        RecordingTarget target;
        readSlideDescriptor(folder.dataPath(), "004", c.reading, target);
        CHECK(target.interval == c.interval);
        CHECK(target.style == c.style);
        CHECK(target.randomDraws == (c.style == R ? 1 : 0));
        CHECK(target.delay == c.delay);
        CHECK(target.music == c.music);
        if (c.music) CHECK(target.loopLine == c.loopLine);
        // Builds the full call list, so a setter called twice, out of order or for a value that
        // should be kept fails even when the final values match.
        std::vector<std::string> order{"interval", "style"};
        if (c.delay) order.push_back("delay");
        if (c.music) order.push_back("music");
        CHECK(target.calls == order);
    }
}

TEST_CASE("the descriptor is closed when the music starts and on every error path") {
    SUBCASE("closed before the music starts") {
        ssaver::test::ShowDataFolder folder;
        folder.write("song.wav", "RIFF");
        folder.write("Image004.dat", joinLines({"1", "1", "1", "song.wav", "TRUE"}));
        RecordingTarget target;
        target.folder = &folder;
        readSlideDescriptor(folder.dataPath(), "004", DelayReading::Normal, target);
        CHECK(target.descriptorWritableDuringMusic);
    }
    SUBCASE("closed without music") {
        ssaver::test::ShowDataFolder folder;
        folder.write("Image004.dat", joinLines({"1", "1", "1", "", ""}));
        RecordingTarget target;
        readSlideDescriptor(folder.dataPath(), "004", DelayReading::Normal, target);
        CHECK(removeFile(folder.file("Image004.dat")));
    }
    SUBCASE("a missing descriptor raises the file error and sets nothing") {
        ssaver::test::ShowDataFolder folder;
        RecordingTarget target;
        // An absent file is not treated as an empty one, which would set the defaults 1000, 0 and
        // 40.
        CHECK_THROWS_AS(readSlideDescriptor(folder.dataPath(), "004", DelayReading::Normal, target), InOutError);
        CHECK(target.calls.empty());
    }
    SUBCASE("a target that fails midway leaves the file closed and the earlier lines in effect") {
        struct FailingStyle : RecordingTarget {
            void setTransitionStyle(int) override { throw AppError("style refused"); }
        };
        ssaver::test::ShowDataFolder folder;
        folder.write("Image004.dat", joinLines({"5", "1", "1"}));
        FailingStyle target;
        CHECK_THROWS_WITH(readSlideDescriptor(folder.dataPath(), "004", DelayReading::Normal, target),
                          "style refused");
        CHECK(target.interval == 5000u);
        CHECK(!target.delay);
        CHECK(removeFile(folder.file("Image004.dat")));
    }
}

TEST_CASE("the descriptor is found under a data path that is a plain prefix") {
    ssaver::test::ShowDataFolder folder;
    // The data path is joined to file names with no separator added, so show plus Image002.dat
    // gives showImage002.dat, and the music is looked up the same way as showsong.wav.
    folder.write("showImage002.dat", joinLines({"2", "3", "4", "song.wav"}));
    folder.write("showsong.wav", "RIFF");
    RecordingTarget target;
    readSlideDescriptor(folder.file("show"), "002", DelayReading::Normal, target);
    CHECK(target.interval == 2000u);
    CHECK(target.music == "song.wav");
}
