// Faults on the data folder while a show runs: a full disk when a JPEG is
// converted, when a bitmap is rewritten at the screen's size and when F12's
// launch request is written; a picture held open by another program; a picture
// that vanishes as the show opens it. The pictures that were there stay whole,
// nothing half-written is left behind; a picture that cannot be written comes
// from memory, and for any other error the show goes on or ends as it would
// at that point.
//
// The full disk is the session's small file system (scripts/lib/wine-session.sh
// mounts one where it runs as root); without it those cases say so and check
// nothing.
#include "harness/data_faults.h"
#include "harness/harness.h"
#include "harness/show_driver.h"
#include "harness/slide_screen.h"

#include "imaging/bmp_file.h"
#include "imaging/jpeg_convert.h"
#include "imaging/resample.h"

#include <doctest/doctest.h>

#include <algorithm>

using namespace e2e;

// A folder's names in a failed check, so it shows what was left or lost.
template <>
struct doctest::StringMaker<std::set<std::string>> {
    static doctest::String convert(const std::set<std::string>& names) {
        std::string text = "{";
        for (const std::string& name : names) text += (text.size() > 1 ? ", " : "") + name;
        return (text + "}").c_str();
    }
};

namespace {

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

int screenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int screenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

// An installed screen saver with a data folder of the test's slides, in the
// temp folder or on a disk of the test's choice.
struct Show {
    SaverInstall saver;
    DataFolder data;
    explicit Show(const std::map<int, std::string>& settings = {}) { setUp(settings); }
    Show(const std::string& disk, const std::map<int, std::string>& settings) : data(dataFolderIn(disk)) {
        setUp(settings);
    }
    std::string file(int slide, const char* extension) const { return data.file(slideName(slide, extension)); }
    void picture(int slide, const ssaver::Bitmap& picture) const { ssaver::writeBmpFile(file(slide, ".bmp"), picture); }

private:
    void setUp(const std::map<int, std::string>& settings) {
        data.writeShowSettings(settings);
        saver.writeIni({{"Path", data.path()}});
    }
};

// The session's small disk, or "" after skipping the case that needs it.
std::string smallDiskOrSkip(const char* caseName) {
    const std::string disk = smallDiskFolder();
    if (disk.empty())
        skipCase(std::string(caseName) +
                 ": no small disk (SSAVER_SMALL_DISK is set by wine_session_small_disk, which needs root)");
    return disk;
}

// Ends the show with a key, as the user would, and checks that it went.
void endShow(RunningSaver& run) {
    pressKey('Q');
    CHECK(run.waitExit(8000).has_value());
}

// Waits for the show's error box.
ErrorBox waitForErrorBox(RunningSaver& run, int timeoutMs = 10000) {
    ErrorBox box;
    waitFor([&] { return (box = findErrorBox(run.processId())).window != nullptr; }, timeoutMs);
    return box;
}

// After the error box of a slide is dismissed, nothing moves on: no transition,
// no slide timer, no other box, the picture before still on the screen.
void checkStaysOn(RunningSaver& run, std::uint32_t rgb) {
    const StillWatch still = watchStill(run, screenWidth() / 2, screenHeight() / 2, rgb, 2500);
    CHECK(still.running);
    CHECK_FALSE(still.errorBoxSeen);
    CHECK(still.colours == std::vector<std::uint32_t>{rgb});
}

}  // namespace

// The full-disk cases need the session's small disk; ctest runs them as a test
// of their own, which reports them as skipped where there is none.
TEST_SUITE("full disk") {

TEST_CASE("a full disk while a picture is written: it comes from memory, the original stays; with space again it is written") {
    struct Case {
        std::string name;
        const char* extension;  // what slide 2 holds
    };
    const Case cases[] = {
        {"converting a JPEG", ".jpg"},
        {"rewriting a bitmap at the screen's size", ".bmp"},
    };
    const std::string disk = smallDiskOrSkip("a full disk while a picture is written");
    if (disk.empty()) return;
    const int w = screenWidth(), h = screenHeight();
    for (const Case& c : cases) {
        CAPTURE(c.name);
        Show show(disk, {{33, "0"}});  // pictures fitted to the screen
        show.picture(1, solidPicture(w, h, kRed));  // already the screen's size: never written
        show.data.writeDescriptor(1, {"1", "128", "40", "", ""});
        const ssaver::Bitmap original = gradientPicture(320, 240);
        const bool fromJpeg = std::string(c.extension) == ".jpg";
        if (fromJpeg)
            writeBytes(show.file(2, ".jpg"), jpegBytes(original));
        else
            show.picture(2, original);
        show.data.writeDescriptor(2, {"0", "128", "40", "", ""});  // once it has come, it stays
        const std::string slide2 = show.file(2, c.extension);
        const std::string slide2Bytes = readBytes(slide2);
        const std::uint64_t slide2Written = fileWriteTime(slide2);
        const std::set<std::string> names = folderNames(show.data.path());
        ssaver::Bitmap shown = fromJpeg ? ssaver::decodeJpeg(slide2Bytes) : original;
        ssaver::Bitmap fitted(w, h);
        ssaver::resampleBSpline(shown.view(), fitted.view());

        // The new bitmap is far larger than what is left: its writing starts and fails.
        DiskFiller filler(disk + "filler", 64 * 1024);
        REQUIRE(freeBytes(disk) <= 64 * 1024);
        {
            RunningSaver run(show.saver.exePath(), "/s");
            REQUIRE(waitForShowWindow(run) != nullptr);
            const PictureArrival came = waitForPicture(run, fitted, 15000);
            CHECK(came.seen);
            CHECK_FALSE(came.errorBoxSeen);
            CHECK(readBytes(slide2) == slide2Bytes);
            CHECK(fileWriteTime(slide2) == slide2Written);
            CHECK(folderNames(show.data.path()) == names);  // no temporary file, nothing deleted
            endShow(run);
        }
        CHECK(readBytes(slide2) == slide2Bytes);
        CHECK(folderNames(show.data.path()) == names);

        // With space again the next start writes the fitted picture.
        filler.release();
        RunningSaver run(show.saver.exePath(), "/s");
        REQUIRE(waitForShowWindow(run) != nullptr);
        const PictureArrival came = waitForPicture(run, fitted, 15000);
        REQUIRE(came.seen);
        CHECK_FALSE(came.errorBoxSeen);
        CHECK(readBytes(show.file(2, ".bmp")) == ssaver::encodeBmp(fitted));
        std::set<std::string> after = names;
        after.erase(slideName(2, ".jpg"));
        after.insert(slideName(2, ".bmp"));
        CHECK(folderNames(show.data.path()) == after);
        endShow(run);
    }
}

TEST_CASE("a show whose every write fails plays every slide from memory, its folder as it was") {
    // JPEGs of the screen's size and of another, bitmaps of the screen's size
    // and of another, fitted to the screen: twice round, each slide's whole
    // picture on the screen in its turn, and no error box at any time.
    const std::string disk = smallDiskOrSkip("a show whose every write fails");
    if (disk.empty()) return;
    const int w = screenWidth(), h = screenHeight();
    Show show(disk, {{33, "0"}});
    const auto fittedToScreen = [&](ssaver::Bitmap picture) {
        ssaver::Bitmap out(w, h);
        ssaver::resampleBSpline(picture.view(), out.view());
        return out;
    };
    const std::string jpeg1 = jpegBytes(gradientPicture(w, h)), jpeg3 = jpegBytes(solidPicture(200, 150, kGreen));
    writeBytes(show.file(1, ".jpg"), jpeg1);
    show.picture(2, gradientPicture(320, 240));
    writeBytes(show.file(3, ".jpg"), jpeg3);
    show.picture(3, solidPicture(w, h, kRed));  // an older bitmap its JPEG would replace
    show.picture(4, solidPicture(w, h, kBlue));
    const ssaver::Bitmap expected[] = {
        ssaver::decodeJpeg(jpeg1),
        fittedToScreen(gradientPicture(320, 240)),
        fittedToScreen(ssaver::decodeJpeg(jpeg3)),
        solidPicture(w, h, kBlue),
    };
    for (int slide = 1; slide <= 4; ++slide) show.data.writeDescriptor(slide, {"1", "128", "40", "", ""});
    const std::map<std::string, std::string> before = folderContents(show.data.path());

    DiskFiller filler(disk + "filler", 0);
    REQUIRE(freeBytes(disk) == 0);
    RunningSaver run(show.saver.exePath(), "/s");
    REQUIRE(waitForShowWindow(run) != nullptr);
    for (int turn = 0; turn < 8; ++turn) {
        CAPTURE(turn);
        const PictureArrival came = waitForPicture(run, expected[turn % 4], 8000);
        CHECK(came.seen);
        CHECK_FALSE(came.errorBoxSeen);
        if (!came.seen) break;
    }
    CHECK(findErrorBox(run.processId()).window == nullptr);
    endShow(run);
    const std::map<std::string, std::string> after = folderContents(show.data.path());
    CHECK(after.size() == before.size());
    CHECK(after == before);
}

TEST_CASE("F12 on a full disk: the launch request's error comes in a box at the very end, and no request is left") {
    const std::string disk = smallDiskOrSkip("F12 on a full disk");
    if (disk.empty()) return;
    const std::string launchText = "C:\\Apps\\Companion.exe /go";
    Show show(disk, {{3, "Press F12"}, {39, launchText}});
    show.picture(1, solidPicture(200, 150, kRed));
    show.data.writeDescriptor(1, {"0", "128", "40", "", ""});
    const std::string launchFile = show.data.file("QuelmLaunch.dat");
    DiskFiller filler(disk + "filler", 0);
    REQUIRE(freeBytes(disk) == 0);

    RunningSaver run(show.saver.exePath(), "/s");
    REQUIRE(waitForShowWindow(run) != nullptr);
    REQUIRE(waitFor([&] { return screenPixel(screenWidth() / 2, screenHeight() / 2) == kRed; }, 8000));
    pressKey(VK_F12);
    const ErrorBox box = waitForErrorBox(run);
    REQUIRE(box.window != nullptr);
    CHECK(box.text == "Disk full.");
    // The file is made before its line fails to fit; a request is complete only
    // with its line end, and what is left has none.
    const std::string left = exists(launchFile) ? readBytes(launchFile) : std::string();
    MESSAGE("launch request file " << (exists(launchFile) ? "left with " : "not left, ") << left.size() << " bytes");
    CHECK(left.size() < launchText.size() + 2);
    CHECK((launchText + "\r\n").compare(0, left.size(), left) == 0);
    dismissErrorBox(box);
    CHECK(run.waitExit(5000).has_value());
}

}  // TEST_SUITE

TEST_CASE("a picture held open by another program when its slide comes: unreadable, the error box and the show stays; unwritable, it comes from memory; nothing lost") {
    // Held with no sharing, the picture passes the show's existence test and
    // its open is refused: the path of a picture that vanishes between the two.
    // (A file whose deletion is pending would be the closer stand-in, but Wine
    // still opens such a file.) Held by a reader, the picture reads, but a
    // rewritten one cannot be put in its place: the show plays it from memory.
    struct Case {
        std::string name;
        const char* extension;  // what slide 2 holds
        DWORD shareMode;        // what the holder lets the show do
        bool fit;               // Data.dat line 33 "0": pictures fitted to the screen
        std::string message;    // the error box's text; empty: no box, slide 2 comes
    };
    const Case cases[] = {
        {"bitmap held with no sharing", ".bmp", 0, false, "I/O error 32."},  // a sharing violation
        {"JPEG held with no sharing", ".jpg", 0, false, "I/O error 32."},
        {"bitmap held by a reader when it must be rewritten", ".bmp", FILE_SHARE_READ, true, ""},
    };
    const int w = screenWidth(), h = screenHeight();
    for (const Case& c : cases) {
        CAPTURE(c.name);
        Show show(c.fit ? std::map<int, std::string>{{33, "0"}} : std::map<int, std::string>{});
        show.picture(1, solidPicture(w, h, kRed));
        show.data.writeDescriptor(1, {"1", "128", "40", "", ""});
        const std::string slide2 = show.file(2, c.extension);
        if (std::string(c.extension) == ".jpg")
            writeBytes(slide2, jpegBytes(solidPicture(200, 150, kGreen)));
        else
            show.picture(2, solidPicture(200, 150, kGreen));
        show.data.writeDescriptor(2, {"1", "128", "40", "", ""});
        const std::string slide1Bytes = readBytes(show.file(1, ".bmp")), slide2Bytes = readBytes(slide2);
        const std::uint64_t slide2Written = fileWriteTime(slide2);
        const std::set<std::string> names = folderNames(show.data.path());

        LockedFile locked(slide2, c.shareMode);
        RunningSaver run(show.saver.exePath(), "/s");
        REQUIRE(waitForShowWindow(run) != nullptr);
        REQUIRE(waitFor([&] { return screenPixel(w / 2, h / 2) == kRed; }, 8000));
        if (c.message.empty()) {
            ssaver::Bitmap fitted(w, h);
            ssaver::Bitmap green = solidPicture(200, 150, kGreen);
            ssaver::resampleBSpline(green.view(), fitted.view());
            const PictureArrival came = waitForPicture(run, fitted, 8000);
            CHECK(came.seen);
            CHECK_FALSE(came.errorBoxSeen);
            locked.release();
        } else {
            const ErrorBox box = waitForErrorBox(run);
            REQUIRE(box.window != nullptr);
            CHECK(box.text == c.message);
            CHECK(screenPixel(5, 5) == kRed);
            dismissErrorBox(box);
            locked.release();
            checkStaysOn(run, kRed);
        }
        endShow(run);

        CHECK(readBytes(slide2) == slide2Bytes);
        CHECK(fileWriteTime(slide2) == slide2Written);
        CHECK(readBytes(show.file(1, ".bmp")) == slide1Bytes);
        CHECK(folderNames(show.data.path()) == names);  // nothing deleted or made
    }
}

TEST_CASE("a picture gone from under its name (a folder in its place) is a missing picture: no error, nothing deleted") {
    // The other outcome of a picture that vanishes around the existence test,
    // without a race: a folder of the picture's name is no picture.
    struct Case {
        std::string name;
        const char* folderName;
        std::uint32_t shownForSlide2;
    };
    const Case cases[] = {
        // No bitmap: slide 1's picture comes with slide 2's descriptor, and slide 3 never.
        {"the bitmap", "Image002.bmp", kRed},
        // No JPEG to convert: the bitmap beside it comes.
        {"the JPEG", "Image002.jpg", kGreen},
    };
    const int w = screenWidth(), h = screenHeight();
    for (const Case& c : cases) {
        CAPTURE(c.name);
        Show show;
        show.picture(1, solidPicture(w, h, kRed));
        show.data.writeDescriptor(1, {"1", "128", "40", "", ""});
        REQUIRE(CreateDirectoryA(show.data.file(c.folderName).c_str(), nullptr));
        if (c.shownForSlide2 == kGreen) show.picture(2, solidPicture(w, h, kGreen));
        show.data.writeDescriptor(2, {"1", "128", "40", "", ""});
        show.picture(3, solidPicture(w, h, kBlue));
        show.data.writeDescriptor(3, {"1", "128", "40", "", ""});
        const std::set<std::string> names = folderNames(show.data.path());

        RunningSaver run(show.saver.exePath(), "/s");
        REQUIRE(waitForShowWindow(run) != nullptr);
        const auto seen = traceColours(w / 2, h / 2, 100, 6000);
        std::vector<std::uint32_t> colours;
        for (const ColourChange& change : seen) colours.push_back(change.rgb);
        if (c.shownForSlide2 == kGreen) {
            CHECK(std::find(colours.begin(), colours.end(), kGreen) != colours.end());
            CHECK(std::find(colours.begin(), colours.end(), kBlue) != colours.end());
        } else {
            CHECK(std::find(colours.begin(), colours.end(), kBlue) == colours.end());
        }
        CHECK(findErrorBox(run.processId()).window == nullptr);
        CHECK(run.running());
        endShow(run);
        CHECK(folderNames(show.data.path()) == names);
        RemoveDirectoryA(show.data.file(c.folderName).c_str());
    }
}
