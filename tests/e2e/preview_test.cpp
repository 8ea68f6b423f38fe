// The live preview as the display properties see it: the test makes the host
// window, starts "/p <host>" and watches the host's pixels on the screen and the
// process's end.
#include "harness/harness.h"
#include "harness/preview_host.h"

#include "imaging/bitmap.h"
#include "imaging/bmp_file.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

using namespace e2e;

namespace {

// The display properties' monitor picture: 152x112 at a known place.
constexpr RECT kHostPlace{100, 100, 252, 212};
constexpr COLORREF kHostFill = RGB(128, 128, 128);
constexpr std::uint32_t kHostRgb = 0x808080;
constexpr std::uint32_t kBlack = 0x000000;

LARGE_INTEGER now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t;
}

double millisecondsBetween(const LARGE_INTEGER& start, const LARGE_INTEGER& end) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// A picture where neighbouring pixels differ, so a shift or a scale shows.
ssaver::Bitmap patternPicture(int width, int height) {
    ssaver::Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = picture.row(y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(x * 5 + 1);   // blue
            p[1] = static_cast<std::uint8_t>(y * 7 + 2);   // green
            p[2] = static_cast<std::uint8_t>((x ^ y) * 3);  // red
        }
    return picture;
}

std::uint32_t rgbAt(const ssaver::Bitmap& picture, int x, int y) {
    const std::uint8_t* p = picture.row(y) + 3 * x;
    return std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

// Host pixels that differ from what the preview should show: the picture's
// top-left part, black beyond a smaller picture.
int mismatches(const Screenshot& shot, const ssaver::Bitmap& picture) {
    int wrong = 0;
    for (int y = 0; y < 112; ++y)
        for (int x = 0; x < 152; ++x) {
            const std::uint32_t expected = x < picture.width() && y < picture.height() ? rgbAt(picture, x, y) : kBlack;
            if (shot.at(kHostPlace.left + x, kHostPlace.top + y) != expected) ++wrong;
        }
    return wrong;
}

// "At once": the preview looks at its host every frame (a pause of 10 or 20 ms)
// and ends its process. How long Wine takes to end a process depends on the
// machine and its load, so that share is measured on the same machine just
// before (promptEndMs). Beyond it the preview's own share is allowed
// kOwnShareMs, well below the one second that waiting for a timer of that
// interval would add. The allowance is not stretched on a slower processor:
// the program's timers and pauses run at the same pace there.
constexpr double kOwnShareMs = 400;

struct EndOfPreview {
    std::optional<DWORD> code;
    double ms;
};

// Ends `run` by `act` and measures until the process is gone.
template <typename Act>
EndOfPreview endBy(RunningSaver& run, Act act) {
    const LARGE_INTEGER start = now();
    act();
    auto code = run.waitExit(5000);
    return {code, millisecondsBetween(start, now())};
}

// Hides the host (or destroys it) and measures until the process is gone.
EndOfPreview endByHiding(HostWindow& host, RunningSaver& run, bool destroy) {
    return endBy(run, [&] { destroy ? host.destroy() : host.hide(); });
}

// The preview's message box, once it is up.
HWND waitForMessageBox(const RunningSaver& run) {
    HWND box = nullptr;
    waitFor([&] { return (box = findMessageBox(run.processId())) != nullptr; }, 10000);
    return box;
}

// How long the end of a preview process takes here and now when the preview
// waits for nothing of its own: one whose icon file does not load ends the
// moment its error box's OK comes. No other preview may run meanwhile (the
// second one would end at once).
double promptEndMs() {
    SaverInstall saver;
    DataFolder data;
    saver.writeIni({{"Path", data.path()}});
    writeBytes(data.file("Ocean.ico"), "not an icon");
    HostWindow host(kHostPlace, true, kHostFill);
    RunningSaver run(saver.exePath(), host.previewArguments());
    const HWND box = waitForMessageBox(run);
    REQUIRE(box != nullptr);
    const EndOfPreview end = endBy(run, [&] { PostMessageA(box, WM_COMMAND, IDOK, 0); });
    REQUIRE(end.code.has_value());
    return end.ms;
}

// The preview ended with exit code 0, within its own share of the prompt end.
void checkEndedAtOnce(const EndOfPreview& end, double promptEnd) {
    REQUIRE(end.code.has_value());
    CHECK(*end.code == 0);
    CAPTURE(promptEnd);
    CHECK(end.ms < promptEnd + kOwnShareMs);
}

// A whole frame of the icon preview: black with the 32x32 icon.
bool iconFrameShown() { return captureScreen().countNot(kBlack, kHostPlace) == 32 * 32; }

}  // namespace

TEST_CASE("the preview picture fills the host with its own top-left pixels") {
    struct Case {
        const char* name;
        int width, height;
        bool withIni;  // without one, the files are looked up in the current folder
    };
    const Case cases[] = {
        {"larger than the host: its top-left 152x112", 200, 150, true},
        {"smaller than the host: black beyond it", 100, 60, true},
        {"no ini: Preview.bmp from the current folder", 160, 120, false},
    };
    const double promptEnd = promptEndMs();
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        SaverInstall saver;
        DataFolder data;
        std::string folder = data.path();
        if (c.withIni)
            saver.writeIni({{"Path", data.path()}});
        else
            folder = saver.exePath().substr(0, saver.exePath().find_last_of('\\') + 1);  // the saver's current folder
        const ssaver::Bitmap picture = patternPicture(c.width, c.height);
        writeBytes(folder + "Preview.bmp", ssaver::encodeBmp(picture));
        // With the picture there the icon file is never read: a broken one does no harm.
        writeBytes(folder + "Ocean.ico", "not an icon");

        HostWindow host(kHostPlace, true, kHostFill);
        RunningSaver run(saver.exePath(), host.previewArguments());
        const bool shown = waitFor([&] { return mismatches(captureScreen(), picture) == 0; }, 10000);
        CHECK(shown);
        CHECK(run.running());

        const EndOfPreview end = endByHiding(host, run, false);
        MESSAGE("picture preview ended " << end.ms << " ms after the host was hidden, a prompt end takes "
                                         << promptEnd << " ms");
        checkEndedAtOnce(end, promptEnd);
    }
}

TEST_CASE("the icon bounces diagonally over black inside the host") {
    struct Case {
        const char* name;
        bool iconFile;
        double pauseMs;
        std::uint32_t cornerRgb;  // the icon's top-left pixel
        std::uint32_t centreRgb;  // and one in its middle
    };
    const Case cases[] = {
        {"the show's icon file", true, 20, 0x00FF00, 0xFF00FF},
        {"no icon file: the executable's own icon", false, 10, 0x4A2C12, 0xFFE25C},
    };
    const double promptEnd = promptEndMs();
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        SaverInstall saver;
        DataFolder data;
        saver.writeIni({{"Path", data.path()}});
        if (c.iconFile) writeBytes(data.file("Ocean.ico"), iconFileBytes(c.cornerRgb, c.centreRgb));

        HostWindow host(kHostPlace, true, kHostFill);
        RunningSaver run(saver.exePath(), host.previewArguments());
        REQUIRE(waitFor([] { return captureScreen().countNot(kHostRgb, kHostPlace) > 2000; }, 10000));

        int frame = 0;
        int firstFrame = -1;
        LARGE_INTEGER firstSeen{};
        double lastSeenMs = 0;  // from the first sample to the last
        int distinct = 0;
        POINT last{-1, -1};
        for (int i = 0; i < 25; ++i) {
            Sleep(60);
            const LARGE_INTEGER taken = now();
            const Screenshot shot = captureScreen();
            const auto box = boundsNot(shot, kBlack, kHostPlace);
            REQUIRE(box.has_value());
            CAPTURE(box->left);
            CAPTURE(box->top);
            CHECK(box->right - box->left == 32);
            CHECK(box->bottom - box->top == 32);
            // Only the icon is not black; it lies wholly inside 0..120 x 0..80.
            CHECK(shot.countNot(kBlack, kHostPlace) == 32 * 32);
            CHECK(shot.at(box->left, box->top) == c.cornerRgb);
            CHECK(shot.at(box->left + 16, box->top + 12) == c.centreRgb);
            const POINT at{box->left - kHostPlace.left, box->top - kHostPlace.top};
            CHECK(at.x >= 0);
            CHECK(at.x <= 120);
            CHECK(at.y >= 0);
            CHECK(at.y <= 80);
            // Every place it takes is on the one diagonal path from (60, 40).
            const int k = nextFrameAt(at, frame);
            REQUIRE(k >= 0);
            if (firstFrame < 0) {
                firstFrame = k;
                firstSeen = taken;
            } else {
                lastSeenMs = millisecondsBetween(firstSeen, taken);
            }
            frame = k;
            if (at.x != last.x || at.y != last.y) ++distinct;
            last = at;
        }
        CHECK(distinct >= 5);
        // One frame per pause at most: it never runs ahead of the pauses.
        const double msPerFrame = lastSeenMs / std::max(1, frame - firstFrame);
        MESSAGE(std::string(c.name) << ": " << frame - firstFrame << " frames in " << lastSeenMs << " ms, " << msPerFrame
                       << " ms per frame");
        CHECK(msPerFrame >= c.pauseMs * 0.9);

        const EndOfPreview end = endByHiding(host, run, false);
        MESSAGE("icon preview ended " << end.ms << " ms after the host was hidden, a prompt end takes " << promptEnd
                                      << " ms");
        checkEndedAtOnce(end, promptEnd);
    }
}

TEST_CASE("hiding or destroying the host ends the preview at once with exit code 0") {
    const double promptEnd = promptEndMs();
    for (bool destroy : {false, true}) {
        CAPTURE(destroy);
        SaverInstall saver;
        HostWindow host(kHostPlace, true, kHostFill);
        RunningSaver run(saver.exePath(), host.previewArguments());
        REQUIRE(waitFor(iconFrameShown, 10000));

        const EndOfPreview end = endByHiding(host, run, destroy);
        MESSAGE(std::string(destroy ? "destroyed" : "hidden") << " host: the preview ended after " << end.ms
                                                              << " ms, a prompt end takes " << promptEnd << " ms");
        checkEndedAtOnce(end, promptEnd);
    }
}

TEST_CASE("a host that starts hidden gets nothing drawn until it is shown") {
    const double promptEnd = promptEndMs();
    SaverInstall saver;
    HostWindow host(kHostPlace, false, kHostFill);
    const Screenshot before = captureArea(kHostPlace);
    RunningSaver run(saver.exePath(), host.previewArguments());

    // Watched from the moment the preview is known to run, for longer than it
    // takes to look at its host many times over.
    REQUIRE(waitUntilAnswering(run, 10000));
    const bool drawn = waitFor(
        [&] {
            const Screenshot now = captureArea(kHostPlace);
            return now.pixels != before.pixels;
        },
        1000);
    CHECK_FALSE(drawn);
    CHECK(run.running());

    host.show();
    // Drawn now: black with the 32x32 icon.
    CHECK(waitFor(iconFrameShown, 10000));
    checkEndedAtOnce(endByHiding(host, run, false), promptEnd);
}

TEST_CASE("a host destroyed before it was ever shown ends the waiting preview with exit code 0") {
    const double promptEnd = promptEndMs();
    SaverInstall saver;
    HostWindow host(kHostPlace, false, kHostFill);
    RunningSaver run(saver.exePath(), host.previewArguments());
    // Destroyed while the preview waits for it, not before the process looked.
    REQUIRE(waitUntilAnswering(run, 10000));
    REQUIRE(run.running());
    checkEndedAtOnce(endByHiding(host, run, true), promptEnd);
}

TEST_CASE("with a show or preview running (the mutex held) nothing is drawn and the process ends") {
    SaverInstall saver;
    HeldMutex held("SSaverSaverMutex");
    HostWindow host(kHostPlace, true, kHostFill);
    RunningSaver run(saver.exePath(), host.previewArguments());
    auto code = run.waitExit(10000);
    REQUIRE(code.has_value());
    CHECK(*code == 0);
    CHECK(captureScreen().countNot(kHostRgb, kHostPlace) == 0);
}

TEST_CASE("a picture or icon file that does not load shows the error and ends with exit code 1") {
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"Preview.bmp", "Bitmap image is not valid."},
        {"Ocean.ico", "Icon image is not valid."},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.file));
        SaverInstall saver;
        DataFolder data;
        saver.writeIni({{"Path", data.path()}});
        writeBytes(data.file(c.file), "BM but nothing that loads");
        HostWindow host(kHostPlace, true, kHostFill);
        RunningSaver run(saver.exePath(), host.previewArguments());

        const HWND box = waitForMessageBox(run);
        REQUIRE(box != nullptr);
        CHECK(windowCaption(box) == "Ocean");
        CHECK(messageBoxText(box) == c.message);
        CHECK(captureScreen().countNot(kHostRgb, kHostPlace) == 0);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        auto code = run.waitExit(5000);
        REQUIRE(code.has_value());
        CHECK(*code == 1);
    }
}
