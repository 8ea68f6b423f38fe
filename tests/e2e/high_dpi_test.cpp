// The screen saver on a 150 % display (144 DPI, which a new Wine process reads
// from the user's LogPixels): the settings dialog and the show's caption strip
// are drawn at the scaled size, figure by figure, and at 96 DPI nothing moved;
// the show's window and its slides stay in device pixels.
// Wine stretches nothing itself, so what is measured here is what the program
// draws.
#include "harness/harness.h"
#include "harness/settings_dialog_driver.h"
#include "harness/show_driver.h"
#include "harness/slide_screen.h"
#include "imaging/bitmap.h"
#include "imaging/bmp_file.h"
#include "imaging/resample.h"

#include <doctest/doctest.h>

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

using namespace e2e;

namespace {

// Limits in ms: how long the dialog may take to open and, below, to repaint after the mouse has
// moved.
constexpr int kOpenMs = 15000;
constexpr int kRedrawMs = 3000;

// The DPI that processes started while it lives read; the old setting comes back.
class DisplayDpi {
public:
    // The old value is read before the new one is written, as the destructor has nothing else to
    // restore from. Lives of two objects must nest, or the setting left at the end is the wrong
    // one.
    explicit DisplayDpi(DWORD dpi) {
        // Opens the key, or creates it where the user has none yet; the handle stays open for the
        // destructor.
        RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                        &key_, nullptr);
        DWORD size = sizeof old_;
        // Whether the value existed is kept apart from what it was, so that a missing value is
        // deleted again and not left behind as 0.
        had_ = RegQueryValueExA(key_, "LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&old_), &size) ==
               ERROR_SUCCESS;
        RegSetValueExA(key_, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
    }
    // A copy would restore the setting a second time and close the same key twice.
    DisplayDpi(const DisplayDpi&) = delete;
    DisplayDpi& operator=(const DisplayDpi&) = delete;
    ~DisplayDpi() {
        if (had_)
            RegSetValueExA(key_, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&old_), sizeof old_);
        else
            RegDeleteValueA(key_, "LogPixels");
        RegCloseKey(key_);
    }

private:
    HKEY key_ = nullptr;
    DWORD old_ = 0;
    bool had_ = false;
};

// A child's rectangle in its dialog's client coordinates.
RECT placeIn(HWND dialog, HWND child) {
    // The rectangle comes in screen coordinates, and a null source window means the screen. A RECT
    // is mapped as its two corner points, hence the 2.
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Takes a size where the RECT has edges: {4, 4, 324, 244} matches 4, 4, 320, 240.
bool sameRect(const RECT& r, int left, int top, int width, int height) {
    return r.left == left && r.top == top && r.right - r.left == width && r.bottom - r.top == height;
}

// A resource of the executable as the dialog shows it at `width` x `height`:
// rescaled by the program's own resampler, so the comparison is exact.
Picture scaledResource(const std::string& exePath, const char* name, int width, int height) {
    const Picture source = loadBitmapResource(exePath, name);
    // At the resource's own size nothing is resampled, so at 96 DPI a picture designed at that
    // size is compared as it is stored.
    if (source.width == width && source.height == height) return source;
    ssaver::Bitmap from(source.width, source.height), to(width, height);
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) {
            std::uint8_t* p = from.row(y) + 3 * x;
            const std::uint32_t rgb = source.at(x, y);
            // The casts keep the low byte, which puts blue first, green second and red third, as
            // the bitmap's rows have them.
            p[0] = static_cast<std::uint8_t>(rgb), p[1] = static_cast<std::uint8_t>(rgb >> 8);
            p[2] = static_cast<std::uint8_t>(rgb >> 16);
        }
    ssaver::resampleBSpline(from.view(), to.view());
    Picture out;
    out.width = width;
    out.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = to.row(y) + 3 * x;
            // Back to 0x00RRGGBB, row by row from the top, so that it can be compared with a
            // screenshot.
            out.pixels.push_back((std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0]);
        }
    return out;
}

// One settings dialog opened at a given DPI, with its own installed saver and data folder. The
// constructor writes the settings and the ini before it starts the program. `dialog` is null when
// none opened in time, so a test has to require it before use; the destructor copes with either.
struct DialogAt {
    DialogAt(DWORD dpiValue, const std::map<int, std::string>& lines, const std::string& description = "")
        : dpi(dpiValue) {
        std::map<int, std::string> values = lines;
        values.emplace(24, "2");
        data.writeShowSettings(values, 40);
        if (!description.empty()) data.writeLines("Settings.txt", {description});
        saver.writeIni({{"Path", data.path()}});
        run.emplace(saver.exePath(), "");
        dialog = waitForSettingsDialog(*run, kOpenMs);
    }
    ~DialogAt() {
        // Closes as the system menu would. Posted and not sent, so the test does not hang in the
        // dialog's handler; the wait after it is for the process to end.
        if (dialog) PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        if (run) run->waitExit(5000);
    }
    // The first descendant of that class, or null when there is none.
    HWND child(const char* className) const {
        auto found = findDescendants(dialog, className);
        return found.empty() ? nullptr : found.front();
    }

    // The order of the members matters. The DPI is set first, so it is in place when the program
    // starts, and restored last. `run` comes after the saver and the data, so it is destroyed
    // before the files it uses.
    DisplayDpi dpi;
    SaverInstall saver;
    DataFolder data;
    std::optional<RunningSaver> run;
    HWND dialog = nullptr;
};

}  // namespace

TEST_SUITE("settings dialog") {

TEST_CASE("the dialog's every figure scales with the DPI, and at 96 it is as designed") {
    struct Row {
        DWORD dpi;
        // Client sizes: the picture only, with the contacts strip, with a description.
        int width, smallest, withContacts, withDescription;
        RECT picture, slider, ok, volumeStrip;  // left, top, width, height in the client area
    };
    // Sizes at 144 are the designed ones times 1.5 with halves rounded up, 327 to 491 and 25 to
    // 38. The volume strip keeps a margin of one pixel at both: its width is the client width less
    // 2 (325 and 489), and its bottom edge is one above the client's (285 and 428). The slider's
    // left edge is counted from the strip, so 1 + 80 becomes 1 + 120 = 121 and not 122.
    const Row rows[] = {
        {96, 327, 286, 330, 433, {4, 4, 320, 240}, {81, 253, 155, 25}, {246, 253, 75, 25}, {1, 247, 325, 38}},
        {144, 491, 429, 495, 650, {6, 6, 480, 360}, {121, 380, 233, 38}, {369, 380, 113, 38}, {1, 371, 489, 57}},
    };
    for (const Row& row : rows) {
        CAPTURE(row.dpi);
        {
            // Each dialog has a block of its own, so it is closed and the DPI restored before the
            // next one is opened.
            DialogAt d(row.dpi, {});
            REQUIRE(d.dialog);
            CHECK(clientSize(d.dialog).cx == row.width);
            CHECK(clientSize(d.dialog).cy == row.smallest);
            const RECT& p = row.picture;
            CHECK(sameRect(placeIn(d.dialog, d.child("SSaverConfigPicture")), p.left, p.top, p.right, p.bottom));
            const RECT& s = row.slider;
            CHECK(sameRect(placeIn(d.dialog, d.child(TRACKBAR_CLASSA)), s.left, s.top, s.right, s.bottom));
            const RECT& o = row.ok;
            CHECK(sameRect(placeIn(d.dialog, d.child("Button")), o.left, o.top, o.right, o.bottom));
            // The picture area on the screen: the card, rescaled by our own resampler.
            const Picture card = scaledResource(d.saver.exePath(), "ConfigCard", p.right, p.bottom);
            const POINT origin = clientOrigin(d.dialog);
            const POINT at{origin.x + p.left, origin.y + p.top};
            // Two moves one pixel apart: the second changes the position even if the pointer
            // already stood at the first.
            moveMouseTo(at.x + 20, at.y + 20);
            moveMouseTo(at.x + 21, at.y + 20);
            CHECK(waitFor([&] { return countDifferences(captureScreen(), card, at) == 0; }, kRedrawMs));
            // The web highlight, at its scaled place and size.
            const int scale = static_cast<int>(row.dpi);
            // Adding 48, half the divisor, rounds to the nearest pixel: 19 becomes (19 * 144 + 48)
            // / 96 = 29 at 144 DPI and stays 19 at 96.
            auto px = [&](int designed) { return (designed * scale + 48) / 96; };
            const Picture web = scaledResource(d.saver.exePath(), "ConfigWebSite", px(192), px(19));
            // The point lies inside the highlight, which spans 61 to 253 across and 187 to 206
            // down in designed pixels from the picture's corner.
            moveMouseTo(at.x + px(157), at.y + px(197));
            moveMouseTo(at.x + px(158), at.y + px(197));
            CHECK(waitFor([&] { return countDifferences(captureScreen(), web, {at.x + px(61), at.y + px(187)}) == 0; },
                          kRedrawMs));
        }
        {
            DialogAt d(row.dpi, {{5, "Our site"}});
            REQUIRE(d.dialog);
            CHECK(clientSize(d.dialog).cy == row.withContacts);
        }
        {
            DialogAt d(row.dpi, {}, "A show of the sea.");
            REQUIRE(d.dialog);
            CHECK(clientSize(d.dialog).cy == row.withDescription);
            const RECT& v = row.volumeStrip;
            // The volume strip stays at the bottom: the description takes the rest.
            const RECT strip = placeIn(d.dialog, GetParent(d.child(TRACKBAR_CLASSA)));
            // The table's top edge for the strip holds only without a description, so here the
            // bottom edge and the size are checked: at 96 DPI the bottom is 432 in a client area
            // 433 high.
            CHECK(strip.bottom == row.withDescription - 1);
            CHECK(strip.right - strip.left == v.right);
            CHECK(strip.bottom - strip.top == v.bottom);
        }
    }
}

}  // TEST_SUITE

// Plays a small slide with a caption at both DPIs and measures in a screenshot the strip's height
// and the rows its text takes. The two text heights are kept outside the loop, to be compared once
// both runs are done.
TEST_CASE("the caption strip's height and font scale with the DPI, and at 96 it is 25 pixels") {
    struct Row {
        DWORD dpi;
        int stripHeight;
    };
    int textHeightAt96 = 0, textHeightAt144 = 0;
    for (const Row& row : {Row{96, 25}, Row{144, 38}}) {
        CAPTURE(row.dpi);
        DisplayDpi dpi(row.dpi);
        SaverInstall saver;
        DataFolder data;
        data.writeSolidBitmap(1, 64, 48, 0x0000FF);
        data.writeDescriptor(1, {"5", "128", "40", "", ""});
        data.writeShowSettings({{3, "Press F12 to start"}, {39, "launch"}, {11, "0"}, {12, "0"}, {13, "100"},
                                {15, "255"}, {16, "255"}, {17, "0"}, {18, "0"}, {19, "0"}, {20, "0"}});
        saver.writeIni({{"Path", data.path()}});
        moveMouseTo(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2);
        RunningSaver run(saver.exePath(), "/s");
        REQUIRE(waitForShowWindow(run) != nullptr);
        const int width = GetSystemMetrics(SM_CXSCREEN);
        Screenshot shot;
        int top = 0, bottom = -1;  // rows of the strip's text
        waitFor(
            [&] {
                // The last screenshot outlives the wait, so after a timeout the checks below still
                // tell which part was wrong.
                shot = captureScreen();
                // Reset for each screenshot, so that rows found in a half-painted one do not carry
                // over. A bottom of -1 means no text was found.
                top = row.stripHeight, bottom = -1;
                // Whatever is not the strip's yellow counts as text. Text in rows 7 to 18 gives a
                // height of 12.
                for (int y = 0; y < row.stripHeight; ++y)
                    for (int x = 0; x < width; ++x)
                        if (shot.at(x, y) != 0xFFFF00) top = std::min(top, y), bottom = std::max(bottom, y);
                // The text counts only once the strip reaches exactly its height, with yellow in
                // its last row and the background right below. Otherwise rows not painted yet
                // would pass for text.
                return shot.at(2, row.stripHeight - 1) == 0xFFFF00 && shot.at(2, row.stripHeight) == 0x000064 &&
                       bottom >= top;
            },
            3000);
        CHECK(shot.at(2, 0) == 0xFFFF00);
        CHECK(shot.at(2, row.stripHeight - 1) == 0xFFFF00);  // the strip's last row
        CHECK(shot.at(2, row.stripHeight) == 0x000064);      // the background right below it
        REQUIRE(bottom >= top);
        (row.dpi == 96 ? textHeightAt96 : textHeightAt144) = bottom - top + 1;
        pressKey(VK_ESCAPE);
        CHECK(run.waitExit(5000).has_value());
    }
    // The text's font grew with the strip: about half as tall again.
    CHECK(textHeightAt144 * 10 >= textHeightAt96 * 13);
    // The bounds are 1.3 and 1.7 times in whole numbers, as a font's height goes in whole pixels:
    // 12 rows at 96 DPI allow 16 to 20 at 144.
    CHECK(textHeightAt144 * 10 <= textHeightAt96 * 17);
}

TEST_CASE("at 144 DPI as at 96 the show covers the whole screen and draws a slide 1:1 in device pixels, centred") {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    const ssaver::Bitmap picture = gradientPicture(200, 150);
    // On a screen of 1024 x 768 this is 412, 309 to 612, 459; the right and bottom edges are
    // exclusive.
    const RECT at{(w - 200) / 2, (h - 150) / 2, (w - 200) / 2 + 200, (h - 150) / 2 + 150};
    // The whole screen as it should look: the picture at its place, black around it.
    const auto wrongPixels = [&](const Screenshot& shot) {
        // Counts the pixels that differ from the expected screen over its whole area, so a picture
        // that is shifted, scaled or drawn twice shows up as well as a wrong colour.
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool inside = x >= at.left && x < at.right && y >= at.top && y < at.bottom;
                std::uint32_t expected = 0;
                if (inside) {
                    const std::uint8_t* p = picture.row(y - at.top) + 3 * (x - at.left);
                    expected = (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
                }
                if (shot.at(x, y) != expected) ++wrong;
            }
        return wrong;
    };
    for (DWORD dpiValue : {96, 144}) {
        CAPTURE(dpiValue);
        DisplayDpi dpi(dpiValue);
        SaverInstall saver;
        DataFolder data;
        // A BMP keeps each byte of the picture, which the exact comparison needs; JPEG would
        // change some.
        ssaver::writeBmpFile(data.file(slideName(1, ".bmp")), picture);
        data.writeDescriptor(1, {"5", "128", "40", "", ""});
        data.writeShowSettings();
        saver.writeIni({{"Path", data.path()}});
        moveMouseTo(w / 2, h / 2);
        RunningSaver run(saver.exePath(), "/s");
        const HWND window = waitForShowWindow(run);
        REQUIRE(window != nullptr);
        RECT covered{};
        GetWindowRect(window, &covered);
        CHECK(covered.left == 0);
        CHECK(covered.top == 0);
        CHECK(covered.right == w);
        CHECK(covered.bottom == h);
        int wrong = -1;
        CAPTURE(wrong);
        // The assignment keeps the count of the latest screenshot for the message; -1 means none
        // was compared.
        CHECK(waitFor([&] { return (wrong = wrongPixels(captureScreen())) == 0; }, 5000));
        pressKey(VK_ESCAPE);
        // The show has to be gone before the pass ends, since its files and the DPI setting go
        // with the pass and the next one starts a show of its own.
        CHECK(run.waitExit(5000).has_value());
    }
}
