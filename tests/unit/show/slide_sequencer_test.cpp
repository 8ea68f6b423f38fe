#include "show/slide_sequencer.h"

#include "base/error.h"
#include "fakes/fake_timer.h"
#include "imaging/bmp_file.h"
#include "imaging/jpeg_convert.h"
#include "imaging/resample.h"
#include "show/show_data_folder.h"
#include "transition/pic_show.h"
#include "transition/transition_test_host.h"

#include <doctest/doctest.h>
#include "fakes/solid_jpeg.h"
#include "fakes/test_jpeg.h"

#include <jpeglib.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace ssaver;
using namespace ssaver::testing;
using ssaver::test::ShowDataFolder;

namespace {

// Show gives this size to the stage and to PicShow::setAreaSize, and the two must agree. The
// rescaling cases also rely on it: 40 x 30 has to differ from it for a rewrite to be expected.
constexpr int kShowWidth = 64, kShowHeight = 48;

// Owns the three timers as well as answering the sequencer's questions. ShowServices is built on
// these same timer objects, so a test can set or inspect them here and the sequencer sees the same
// state.
struct FakeStage : SlideStage {
    FakeTimer fakeCloseTimer{100};
    FakeTimer fakeTransitionTimer{1000};
    FakeTimer fakeLoopTimer{500};
    int closeRequests = 0;
    int nextRandom = 0;  // what randomBelow returns
    int width = kShowWidth, height = kShowHeight;

    int showWidth() override { return width; }
    int showHeight() override { return height; }
    // The remainder keeps the answer within the range asked for: with nextRandom 129 and a count
    // of 126 the result is 3. The count must not be 0, and nextRandom must not be negative.
    int randomBelow(int count) override { return nextRandom % count; }
    // Counts the request and does nothing else, so a test can go on to inspect the picture, the
    // timer and the index after the show was asked to close.
    void requestClose() override { ++closeRequests; }
};

// Notes what would be played as name and loop line joined by a bar, for example "song.wav|TRUE".
// It does not touch the loop timer, so the timer's state in a test comes from the test or the
// sequencer.
struct RecordingMusic : SlideMusic {
    std::vector<std::string> started;
    void startSlideMusic(const std::string& name, const std::string& loopLine) override {
        started.push_back(name + "|" + loopLine);
    }
};

// The three bytes of a pixel differ by one: shade 60 gives 60, 61, 62, so swapped colour bytes
// would fail a whole-picture comparison. The first byte is the shade itself, which centreShade()
// relies on. A shade above 253 would wrap round to 0 in the last byte.
Bitmap solid(int width, int height, std::uint8_t shade) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x) b.row(y)[x] = static_cast<std::uint8_t>(shade + x % 3);
    return b;
}

// A picture with detail in both directions, so a rescale shows in every byte.
Bitmap gradient(int width, int height) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = b.row(y) + 3 * x;
            // Rises from 0 across the width without quite reaching 255: at width 40 the last
            // column gets 39 * 255 / 40 = 248.
            p[0] = static_cast<std::uint8_t>(x * 255 / width);
            p[1] = static_cast<std::uint8_t>(y * 255 / height);
            // Keeps the low eight bits of the product, so the value jumps back in larger pictures:
            // x 99 and y 19 give 1881, stored as 89.
            p[2] = static_cast<std::uint8_t>((x * y) & 0xFF);
        }
    return b;
}


// The picture as a JPEG file's bytes.
std::string jpegOf(const Bitmap& picture) {
    testing::TestJpegSettings settings;
    settings.width = picture.width();
    settings.height = picture.height();
    settings.input = JCS_EXT_BGR;
    return testing::testJpeg(settings, [&](int y, JSAMPLE* row) {
        std::memcpy(row, picture.row(y), static_cast<std::size_t>(picture.width()) * 3);
    });
}

// The picture fitted to the show window, as the design's rescale makes it.
Bitmap fitted(Bitmap picture) {
    Bitmap out(kShowWidth, kShowHeight);
    resampleBSpline(picture.view(), out.view());
    return out;
}

// Every file of the folder with its bytes.
std::map<std::string, std::string> contentsOf(const ShowDataFolder& folder) {
    std::map<std::string, std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder.dataPath()))
        out[entry.path().filename().string()] = readWholeFile(entry.path().string());
    return out;
}

// A data folder that refuses every picture, as a read-only one or a full disk does.
struct RefusingFiles : SlidePictureFiles {
    bool diskFull = false;
    int attempts = 0;
    int removals = 0;
    void writeBitmap(const std::string& path, const Bitmap&) override {
        ++attempts;
        if (diskFull) throw InOutError(kIoDiskFull);
        throw AppError("Cannot create file " + path);
    }
    bool removeJpeg(const std::string&) override {
        ++removals;
        return false;
    }
};

// The data folder's own files, each write and deletion logged.
struct RecordingFiles : DataFolderPictureFiles {
    std::vector<std::string> log;
    void writeBitmap(const std::string& path, const Bitmap& picture) override {
        log.push_back("write " + path);
        DataFolderPictureFiles::writeBitmap(path, picture);
    }
    bool removeJpeg(const std::string& path) override {
        log.push_back("remove " + path);
        return DataFolderPictureFiles::removeJpeg(path);
    }
};

// The last value gets its line end too: {"1", "128", "2"} becomes "1\r\n128\r\n2\r\n".
std::string lines(const std::vector<std::string>& values) {
    std::string bytes;
    for (const std::string& v : values) bytes += v + "\r\n";
    return bytes;
}

// A show window's worth of sequencer: the real transition component paced by a
// fake clock, its steps pumped by the test as the GUI thread.
struct Show {
    ShowDataFolder folder;
    FakeStage stage;
    QueueHost host;
    FakeClock clock;
    PicShow picShow{host, clock};
    ShowServices services;
    // These two are references into services, so a test that sets settings.fitToWindow or
    // loaded.slideIndex changes what the sequencer itself reads. They also tie the struct to its
    // place: a copy would still refer to the first object's data.
    LoadedShowData& loaded = services.loaded;
    ShowSettings& settings = services.settings;
    RecordingMusic music;
    SlideSequencer sequencer{stage, picShow, services};
    int completions = 0;

    explicit Show(ShowRunOptions options = {})
        : services{stage.fakeCloseTimer, stage.fakeTransitionTimer, stage.fakeLoopTimer, options} {
        loaded.dataPath = folder.dataPath();
        picShow.setAreaSize(kShowWidth, kShowHeight);
        picShow.setOnComplete([this] {
            ++completions;
            sequencer.onTransitionDone();
        });
        sequencer.setMusic(&music);
    }
    void writeSlide(int n, const std::vector<std::string>& descriptor) const {
        folder.write(slideFileName(slideNumberText(n), ".dat"), lines(descriptor));
    }
    void writePicture(int n, const Bitmap& picture) const {
        writeBmpFile(bmp(n), picture);
    }
    std::string bmp(int n) const { return folder.file(slideFileName(slideNumberText(n), ".bmp")); }
    std::string jpg(int n) const { return folder.file(slideFileName(slideNumberText(n), ".jpg")); }

    // The first call, as the window's activation makes it, then the transition to its end.
    void first() {
        sequencer.showNextSlide();
        finishTransition();
    }
    // The slide timer's tick, then the transition to its end.
    void tick() {
        REQUIRE(stage.fakeTransitionTimer.enabled());
        sequencer.onSlideTimer();
        finishTransition();
    }
    // The transition to its end, and the slide's rest until the next picture is
    // made: a test then changes files the worker no longer holds open.
    void finishTransition() {
        if (picShow.busy()) REQUIRE(host.pumpUntil([&] { return !picShow.busy(); }));
        sequencer.awaitNextPicture();
    }
    // The first byte of the canvas's centre pixel: which solid picture is shown.
    int centreShade() const { return picShow.canvas().pixel(kShowWidth / 2, kShowHeight / 2)[0]; }
};

// Four slides, one of each kind the show turns into its picture: 1 a JPEG of
// the window's size to convert, 2 a JPEG to fit, 3 a bitmap to fit, 4 a bitmap
// of the window's size. Returns each slide's picture as the show shows it to
// fit the window.
std::vector<Bitmap> writeSlidesOfEveryKind(const Show& show) {
    for (int n = 1; n <= 4; ++n) show.writeSlide(n, {"1", "128", "1"});
    const Bitmap detail1 = gradient(kShowWidth, kShowHeight), detail2 = gradient(40, 30);
    show.folder.write("Image001.jpg", jpegOf(detail1));
    show.folder.write("Image002.jpg", jpegOf(detail2));
    show.writePicture(3, gradient(100, 20));
    show.writePicture(4, solid(kShowWidth, kShowHeight, 200));
    return {decodeJpeg(jpegOf(detail1)), fitted(decodeJpeg(jpegOf(detail2))), fitted(gradient(100, 20)),
            solid(kShowWidth, kShowHeight, 200)};
}

}  // namespace

// Runs two full passes over three slides, because the second reads slide 1's delay line
// differently from the first.
TEST_CASE("slides come in order 1, 2, 3, then wrap around to 1 with the speed-level delay") {
    Show show;
    show.writeSlide(1, {"1", "128", "2"});
    show.writeSlide(2, {"2", "51", "20", "song.wav", "TRUE"});
    show.writeSlide(3, {"3", "0", "30"});
    show.folder.write("song.wav", "RIFF");
    for (int n = 1; n <= 3; ++n) show.writePicture(n, solid(kShowWidth, kShowHeight, static_cast<std::uint8_t>(n * 60)));
    // Slide 3 has style 0, which asks for a random one: a draw of 41 gives style 1 + 41 = 42.
    show.stage.nextRandom = 41;

    struct Expected {
        unsigned interval;
        std::uint16_t delay;
        // Slide 1's descriptor says 128, which reads back from PicShow as 0.
        int style;
        int shade;
        // The index already points at the slide to come. After slide 3 it is 4, which has no
        // descriptor, so the next tick starts again at slide 1 and leaves 2.
        std::int32_t indexAfter;
    };
    // Slide 1's "2" is 2 ms read normally and level 2 (15 ms) after a wrap-around.
    const Expected expected[] = {
        {1000, 2, 0, 60, 2},  {2000, 20, 51, 120, 3}, {3000, 30, 42, 180, 4},
        {1000, 15, 0, 60, 2}, {2000, 20, 51, 120, 3}, {3000, 30, 42, 180, 4},
    };
    int call = 0;
    for (const Expected& e : expected) {
        CAPTURE(call);
        show.stage.fakeLoopTimer.setEnabled(true);  // as looping music of the slide before would leave it
        if (call == 0)
            show.first();
        else
            show.tick();
        CHECK(show.stage.fakeTransitionTimer.interval() == e.interval);
        CHECK(show.picShow.delay() == e.delay);
        CHECK(show.picShow.style() == e.style);
        CHECK(show.centreShade() == e.shade);
        CHECK(show.loaded.slideIndex == e.indexAfter);
        CHECK(show.completions == call + 1);
        CHECK(show.stage.fakeTransitionTimer.enabled());
        // Holds for slide 2 as well, whose music is merely recorded: moving to a new slide
        // switches off the loop timer left by the one before.
        CHECK_FALSE(show.stage.fakeLoopTimer.enabled());
        ++call;
    }
    // One entry per pass, from slide 2. Slides 1 and 3 have no music lines and start nothing.
    CHECK(show.music.started == std::vector<std::string>{"song.wav|TRUE", "song.wav|TRUE"});
    CHECK(show.stage.closeRequests == 0);
}

// Slide 2's picture is 20 x 10 in a 64 x 48 area, so the centre shows the new shade 120 while the
// corner still shows 60 from the slide before.
TEST_CASE("the picture before becomes the background of the next one") {
    Show show;
    show.writeSlide(1, {"1", "128", "1"});
    show.writeSlide(2, {"1", "128", "1"});
    show.writePicture(1, solid(kShowWidth, kShowHeight, 60));
    show.writePicture(2, solid(20, 10, 120));
    show.first();
    CHECK(show.picShow.bgPicture().empty());
    show.tick();
    CHECK(show.picShow.bgPicture() == solid(kShowWidth, kShowHeight, 60));
    CHECK(show.centreShade() == 120);
    CHECK(show.picShow.canvas().pixel(0, 0)[0] == 60);  // the slide before shows around it
}

// With slide 2's picture absent, slide 1's picture is shown for slide 2's 7 seconds with its delay
// of 22. The index then ends at 2, as it does after slide 1, so the next tick meets slide 2 again
// and slide 3's values 9 and 33 do not turn up in these passes.
TEST_CASE("a slide without a picture shows slide 1's picture with its own descriptor") {
    Show show;
    show.writeSlide(1, {"1", "128", "1"});
    show.writeSlide(2, {"7", "128", "22"});
    show.writeSlide(3, {"9", "128", "33"});
    show.writePicture(1, solid(kShowWidth, kShowHeight, 60));
    show.writePicture(3, solid(kShowWidth, kShowHeight, 180));
    show.first();
    // Slide 1's JPEG is not converted on this path: this one would fail to decode.
    show.folder.write("Image001.jpg", "not a JPEG");
    for (int pass = 0; pass < 3; ++pass) {
        CAPTURE(pass);
        show.tick();
        CHECK(show.stage.fakeTransitionTimer.interval() == 7000u);
        CHECK(show.picShow.delay() == 22);
        CHECK(show.centreShade() == 60);
        CHECK(show.loaded.slideIndex == 2);
    }
    CHECK(fileExists(show.jpg(1)));
}

TEST_CASE("the show is asked to close when slide 1 is gone at a wrap-around") {
    struct Case {
        const char* name;
        bool removeDescriptor;
        bool removePicture;
        // Tells how far the sequencer got. Without slide 1's descriptor the interval stays at
        // slide 2's 2000; with the descriptor there but the picture gone, slide 1's 1000 has
        // already been set.
        unsigned intervalAfter;
    };
    const Case cases[] = {
        {"descriptor of slide 1 deleted", true, false, 2000},
        {"picture of slide 1 deleted", false, true, 1000},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        Show show;
        show.writeSlide(1, {"1", "128", "1"});
        show.writeSlide(2, {"2", "128", "1"});
        show.writePicture(1, solid(kShowWidth, kShowHeight, 60));
        show.writePicture(2, solid(kShowWidth, kShowHeight, 120));
        show.first();
        show.tick();
        if (c.removeDescriptor) REQUIRE(removeFile(show.folder.file("Image001.dat")));
        if (c.removePicture) REQUIRE(removeFile(show.bmp(1)));
        // Switched on explicitly so that the check below proves the sequencer turned it off.
        show.stage.fakeTransitionTimer.setEnabled(true);
        // Not tick(), which would pump a wrongly started transition to its end and hide it from
        // the busy check.
        show.sequencer.onSlideTimer();
        CHECK(show.stage.closeRequests == 1);
        CHECK_FALSE(show.picShow.busy());
        CHECK(show.host.posted() == 2 * 2);  // no worker started after the two slides
        CHECK(show.centreShade() == 120);
        CHECK(show.loaded.slideIndex == 1);
        CHECK_FALSE(show.stage.fakeTransitionTimer.enabled());
        CHECK(show.stage.fakeTransitionTimer.interval() == c.intervalAfter);
    }
}

TEST_CASE("an error leaves the show on its picture: no transition, timer off, SlideIndex kept") {
    struct Case {
        const char* name;
        void (*breakSlide2)(const Show&);
        const char* message;
    };
    const Case cases[] = {
        {"broken bitmap", [](const Show& s) { s.folder.write("Image002.bmp", "BM this is not a bitmap"); },
         "Bitmap image is not valid"},
        {"corrupt JPEG", [](const Show& s) { s.folder.write("Image002.jpg", "\xFF\xD8 broken"); }, "JPEG error #"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        Show show;
        show.writeSlide(1, {"1", "128", "1"});
        show.writePicture(1, solid(kShowWidth, kShowHeight, 60));
        show.writeSlide(2, {"4", "51", "1"});
        show.writePicture(2, solid(kShowWidth, kShowHeight, 120));
        c.breakSlide2(show);
        // Slide 2's picture is made on the worker while slide 1 rests: its error
        // comes with slide 2's tick, as if it had been met there.
        CHECK_NOTHROW(show.first());
        const int posted = show.host.posted();
        show.stage.fakeTransitionTimer.setEnabled(true);
        try {
            show.sequencer.onSlideTimer();
            FAIL("no error");
        } catch (const AppError& e) {
            if (c.message) CHECK(std::string(e.what()).rfind(c.message, 0) == 0);
        }
        CHECK_FALSE(show.picShow.busy());
        CHECK(show.host.posted() == posted);
        CHECK_FALSE(show.stage.fakeTransitionTimer.enabled());
        CHECK(show.loaded.slideIndex == 2);
        CHECK(show.centreShade() == 60);
        CHECK(show.picShow.picture() == solid(kShowWidth, kShowHeight, 60));
        show.picShow.repaint();  // a repaint shows the same resting picture
        CHECK(show.centreShade() == 60);
    }
}

// Decoding has to succeed before the bitmap is replaced or the JPEG deleted. In the other order a
// damaged JPEG would cost the slide its last good picture.
TEST_CASE("a corrupt JPEG keeps its file and the bitmap beside it") {
    Show show;
    show.writeSlide(1, {"1", "128", "1"});
    show.writePicture(1, solid(kShowWidth, kShowHeight, 60));
    show.folder.write("Image001.jpg", "\xFF\xD8\xFF\xE0 cut short");
    CHECK_THROWS_AS(show.sequencer.showNextSlide(), AppError);
    CHECK(fileExists(show.jpg(1)));
    CHECK(readBmpFile(show.bmp(1)) == solid(kShowWidth, kShowHeight, 60));
}

TEST_CASE("a JPEG slide is converted into its bitmap once and deleted") {
    Show show;
    show.writeSlide(1, {"1", "128", "1"});
    show.writePicture(1, solid(8, 8, 7));  // an older bitmap the JPEG replaces
    show.folder.write("Image001.jpg", testing::solidJpeg(kShowWidth, kShowHeight, 200));
    show.first();
    CHECK_FALSE(fileExists(show.jpg(1)));
    const Bitmap converted = readBmpFile(show.bmp(1));
    CHECK(converted.width() == kShowWidth);
    CHECK(converted.height() == kShowHeight);
    // JPEG is lossy, so the decoded shade may be slightly off 200. The older bitmap's shade of 7
    // is far outside the tolerance.
    CHECK(std::abs(show.centreShade() - 200) <= 2);
    show.tick();  // wraps around and shows the bitmap
    CHECK(readBmpFile(show.bmp(1)) == converted);
    CHECK(show.loaded.slideIndex == 2);
}

// Fitting stretches to the full 64 x 48 whatever the proportions, so a 100 x 20 picture gets no
// border. The rescaled picture replaces the file, which spares later passes the work.
TEST_CASE("pictures are rescaled to the show window and written back once, when asked") {
    struct Case {
        const char* name;
        bool fit;
        int width, height;
        bool rewritten;
    };
    const Case cases[] = {
        {"fit, smaller picture", true, 40, 30, true},
        {"fit, larger and other proportions", true, 100, 20, true},
        {"fit, only the height differs", true, kShowWidth, 30, true},
        {"fit, exactly the window's size", true, kShowWidth, kShowHeight, false},
        {"no fit", false, 40, 30, false},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        Show show;
        show.settings.fitToWindow = c.fit;
        show.writeSlide(1, {"1", "128", "1"});
        const Bitmap original = gradient(c.width, c.height);
        show.writePicture(1, original);
        // Moving the file's time back an hour makes a later write visible even where the file
        // system's clock is coarse or the test runs fast.
        const auto old = std::filesystem::last_write_time(show.bmp(1)) - std::chrono::hours(1);
        std::filesystem::last_write_time(show.bmp(1), old);

        show.first();
        const Bitmap onDisk = readBmpFile(show.bmp(1));
        if (c.rewritten) {
            Bitmap expected(kShowWidth, kShowHeight);
            // The expected picture comes from the original in memory, since the file has been
            // overwritten by now.
            Bitmap source = original;
            resampleBSpline(source.view(), expected.view());
            CHECK(onDisk == expected);
            CHECK(show.picShow.picture() == expected);
        } else {
            CHECK(onDisk == original);
            CHECK(std::filesystem::last_write_time(show.bmp(1)) == old);
            CHECK(show.picShow.picture() == original);
        }
        // The second pass finds the picture ready and writes nothing.
        const auto afterFirst = std::filesystem::last_write_time(show.bmp(1)) - std::chrono::hours(1);
        std::filesystem::last_write_time(show.bmp(1), afterFirst);
        show.tick();
        // Equal contents alone would not show this: rewriting the same picture would pass the
        // comparison below but change the time.
        CHECK(std::filesystem::last_write_time(show.bmp(1)) == afterFirst);
        CHECK(readBmpFile(show.bmp(1)) == onDisk);
    }
}

TEST_CASE("a folder that refuses writes plays from memory: each slide's picture, no file changed, no second try") {
    // A slide of every kind, all of them shown twice over.
    struct Case {
        const char* name;
        bool diskFull;  // the write fails on the way (InOutError) rather than at the start
    };
    const Case cases[] = {{"the file cannot be created", false}, {"the disk is full", true}};
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        Show show;
        RefusingFiles refusing;
        refusing.diskFull = c.diskFull;
        show.sequencer.setPictureFiles(refusing);
        show.settings.fitToWindow = true;
        const std::vector<Bitmap> expected = writeSlidesOfEveryKind(show);
        show.writePicture(2, solid(8, 8, 7));  // an older bitmap the JPEG would have replaced
        const auto before = contentsOf(show.folder);

        REQUIRE(expected[0].width() == kShowWidth);
        for (int call = 0; call < 8; ++call) {
            CAPTURE(call);
            CHECK_NOTHROW(call == 0 ? show.first() : show.tick());
            CHECK(show.picShow.picture() == expected[call % 4]);
            CHECK(show.completions == call + 1);
        }
        CHECK(contentsOf(show.folder) == before);
        CHECK(refusing.attempts == 1);  // the first refusal ends the show's writing
        CHECK(refusing.removals == 0);
    }
}

TEST_CASE("a show started never to write plays from memory from the slide it starts at") {
    // A slide of every kind in the data folder's own files, which would take
    // every write.
    struct Case {
        const char* name;
        std::int32_t startAt;  // as the controller's load leaves slideIndex
        std::vector<int> slides;
    };
    const Case cases[] = {
        {"from slide 1", 1, {1, 2, 3, 4, 1, 2}},
        {"from slide 3, round to 1", 3, {3, 4, 1, 2, 3}},
        {"from past the last slide: slide 1", 9, {1, 2}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        Show show({true, c.startAt});
        RecordingFiles recording;
        show.sequencer.setPictureFiles(recording);
        show.settings.fitToWindow = true;
        show.loaded.slideIndex = c.startAt;
        const std::vector<Bitmap> expected = writeSlidesOfEveryKind(show);
        const auto before = contentsOf(show.folder);
        show.sequencer.prepareForWindow();
        for (std::size_t call = 0; call < c.slides.size(); ++call) {
            CAPTURE(call);
            CHECK_NOTHROW(call == 0 ? show.first() : show.tick());
            CHECK(show.picShow.picture() == expected[c.slides[call] - 1]);
        }
        CHECK(recording.log.empty());
        CHECK(contentsOf(show.folder) == before);
    }
}

TEST_CASE("a folder that takes writes keeps converting and writing back, through the same files") {
    Show show;
    RecordingFiles recording;
    show.sequencer.setPictureFiles(recording);
    show.settings.fitToWindow = true;
    show.writeSlide(1, {"1", "128", "1"});
    show.writeSlide(2, {"1", "128", "1"});
    const Bitmap detail = gradient(40, 30);
    show.folder.write("Image001.jpg", jpegOf(detail));
    show.writePicture(2, gradient(100, 20));
    show.first();
    show.tick();
    show.tick();  // slide 1 again, from its bitmap
    show.tick();
    const Bitmap decoded = decodeJpeg(jpegOf(detail));
    CHECK(recording.log == std::vector<std::string>{"write " + show.bmp(1), "remove " + show.jpg(1),
                                                    "write " + show.bmp(1), "write " + show.bmp(2)});
    CHECK_FALSE(fileExists(show.jpg(1)));
    CHECK(readBmpFile(show.bmp(1)) == fitted(decoded));
    CHECK(readBmpFile(show.bmp(2)) == fitted(gradient(100, 20)));
    CHECK(show.picShow.picture() == fitted(gradient(100, 20)));
}

TEST_CASE("the next picture is made while a slide rests; one made for another file or size is dropped") {
    // Once slide 1 has come in, slide 2's picture is made ahead. Its file is
    // then replaced by one of another shade (by its size, whether it still is
    // what the next slide shows): a picture made ahead shows the shade before,
    // one made at the tick the new one.
    struct Case {
        const char* name;
        bool refusing;        // the folder refuses writes (the show plays from memory)
        bool fit;
        bool jpeg;            // slide 2 is a JPEG, else a bitmap
        int newWidth;         // the window's width once slide 1 is in
        bool dropSlide2;      // slide 2's descriptor deleted: slide 1 comes next
        int shownShade;
    };
    const Case cases[] = {
        {"a bitmap, made ahead", false, false, false, kShowWidth, false, 120},
        {"a JPEG from memory, made ahead", true, false, true, kShowWidth, false, 120},
        {"a JPEG to fit from memory, made ahead", true, true, true, kShowWidth, false, 120},
        {"a JPEG to convert: what is written comes from the file as it is now", false, false, true, kShowWidth, false, 30},
        {"a bitmap to fit and write back: the same", false, true, false, kShowWidth, false, 30},
        {"the window's size changed: made again for the new size", true, true, false, kShowWidth - 10, false, 30},
        {"another slide comes: slide 1's picture", true, false, false, kShowWidth, true, 60},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        Show show;
        RefusingFiles refusing;
        if (c.refusing) show.sequencer.setPictureFiles(refusing);
        show.settings.fitToWindow = c.fit;
        show.writeSlide(1, {"1", "128", "1"});
        show.writeSlide(2, {"1", "128", "1"});
        show.writePicture(1, solid(kShowWidth, kShowHeight, 60));
        const int width = c.fit ? 40 : kShowWidth, height = c.fit ? 30 : kShowHeight;
        const auto slide2 = [&](std::uint8_t shade) {
            if (c.jpeg)
                show.folder.write("Image002.jpg", testing::solidJpeg(width, height, shade));
            else
                show.writePicture(2, solid(width, height, shade));
        };
        slide2(120);
        if (c.refusing) {
            // A first refusal, so the show already plays from memory when slide 2 is ordered.
            show.folder.write("Image001.jpg", testing::solidJpeg(kShowWidth, kShowHeight, 60));
        }
        show.first();
        CHECK(std::abs(show.centreShade() - 60) <= 2);
        slide2(30);
        show.stage.width = c.newWidth;
        if (c.dropSlide2) REQUIRE(removeFile(show.folder.file("Image002.dat")));
        show.tick();
        CHECK(std::abs(show.centreShade() - c.shownShade) <= 2);
        if (c.fit) CHECK(show.picShow.picture().width() == c.newWidth);
        if (c.refusing) CHECK(refusing.attempts == 1);
    }
}

TEST_CASE("the random style is drawn from 1..126") {
    Show show;
    show.writeSlide(1, {"0", "0", "1"});
    show.writePicture(1, solid(kShowWidth, kShowHeight, 60));
    // The lowest and highest draws give styles 1 and 126. The third, 129, is brought down to 3 by
    // the stage and gives 4, which shows that the sequencer asks for a number below 126.
    for (int drawn : {0, 125, 126 + 3}) {
        CAPTURE(drawn);
        show.stage.nextRandom = drawn;
        show.sequencer.showNextSlide();
        show.finishTransition();
        CHECK(show.picShow.style() == 1 + drawn % 126);
        CHECK(show.stage.fakeTransitionTimer.interval() == 0u);
    }
}

TEST_CASE("slides take turns in two pictures' memory, once the show runs") {
    // A screen-sized picture in fresh memory costs thousands of page faults:
    // after the first two slides each is read into the one shown before.
    for (const bool prepared : {false, true}) {
        CAPTURE(prepared);
        Show show;
        for (int n = 1; n <= 4; ++n) {
            show.writeSlide(n, {"1", "128", "1"});
            show.writePicture(n, solid(kShowWidth, kShowHeight, static_cast<std::uint8_t>(40 * n)));
        }
        // Reading ahead must not upset the exchange of memory, so the same pointers are expected
        // with and without it.
        if (prepared) show.sequencer.prepareForWindow();
        show.first();
        const std::uint32_t* firstMemory = show.picShow.picture().data();
        show.tick();
        const std::uint32_t* secondMemory = show.picShow.picture().data();
        CHECK(secondMemory != firstMemory);
        show.tick();
        // Slide 3 goes into slide 1's memory, which is free again. Slide 2's memory cannot be
        // taken yet, because its picture is now the background, as the shade 80 below confirms.
        CHECK(show.picShow.picture().data() == firstMemory);
        CHECK(show.picShow.picture() == solid(kShowWidth, kShowHeight, 120));
        CHECK(show.picShow.bgPicture() == solid(kShowWidth, kShowHeight, 80));
        show.tick();
        CHECK(show.picShow.picture().data() == secondMemory);
        CHECK(show.picShow.picture() == solid(kShowWidth, kShowHeight, 160));
    }
}

TEST_CASE("the first slide's picture is read before the window shows when reading is all it needs") {
    // The slide's bitmap is replaced once the window is prepared: a picture read
    // ahead shows what the file held before, one read at the first slide shows the
    // new one. Only the first slide takes a picture read ahead.
    struct Case {
        const char* name;
        bool fit;
        int width, height;        // of the bitmap on disk
        enum { kNoJpeg, kJpeg, kJpegLater } jpeg;  // slide 1's JPEG to convert, there from the start or later
        std::int32_t slideIndex;  // where the show starts
        bool readAhead;
    };
    const Case cases[] = {
        {"a bitmap of the window's size", true, kShowWidth, kShowHeight, Case::kNoJpeg, 1, true},
        {"another size, not fitted", false, 40, 30, Case::kNoJpeg, 1, true},
        {"a start past the last descriptor: slide 1's picture", false, kShowWidth, kShowHeight, Case::kNoJpeg, 7, true},
        {"another size, to be fitted", true, 40, 30, Case::kNoJpeg, 1, false},
        {"a JPEG to convert", false, kShowWidth, kShowHeight, Case::kJpeg, 1, false},
        {"a JPEG arriving once the window is prepared", false, kShowWidth, kShowHeight, Case::kJpegLater, 1, false},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        Show show;
        show.settings.fitToWindow = c.fit;
        show.loaded.slideIndex = c.slideIndex;
        show.writeSlide(1, {"1", "128", "1"});
        show.writePicture(1, solid(c.width, c.height, 60));
        const std::string jpeg = testing::solidJpeg(kShowWidth, kShowHeight, 200);
        if (c.jpeg == Case::kJpeg) show.folder.write("Image001.jpg", jpeg);
        const auto old = std::filesystem::last_write_time(show.bmp(1)) - std::chrono::hours(1);
        std::filesystem::last_write_time(show.bmp(1), old);

        show.sequencer.prepareForWindow();
        show.sequencer.awaitNextPicture();
        // Reading ahead changes nothing in the data folder.
        CHECK(std::filesystem::last_write_time(show.bmp(1)) == old);
        if (c.jpeg == Case::kJpeg) CHECK(readWholeFile(show.jpg(1)) == jpeg);

        if (c.jpeg == Case::kJpegLater) show.folder.write("Image001.jpg", jpeg);
        if (c.jpeg == Case::kNoJpeg) show.writePicture(1, solid(c.width, c.height, 90));
        const int now = c.jpeg == Case::kNoJpeg ? 90 : 200;  // what the files hold by the first slide
        show.first();
        CHECK(std::abs(show.centreShade() - (c.readAhead ? 60 : now)) <= 2);
        show.tick();  // slide 1 again: read from its file now
        CHECK(std::abs(show.centreShade() - now) <= 2);
    }
}

TEST_CASE("a first picture that cannot be read ahead is reported by the first slide") {
    Show show;
    show.writeSlide(1, {"1", "128", "1"});
    show.folder.write("Image001.bmp", "BM not a bitmap");
    // The read-ahead is an optional shortcut, so it keeps the failure to itself. The first slide
    // reads the file again and raises the error where the window can show it.
    CHECK_NOTHROW(show.sequencer.prepareForWindow());
    CHECK_THROWS_WITH_AS(show.sequencer.showNextSlide(), "Bitmap image is not valid", AppError);
    CHECK_FALSE(show.stage.fakeTransitionTimer.enabled());
    // The failed slide stays the next one to show.
    CHECK(show.loaded.slideIndex == 1);
}
