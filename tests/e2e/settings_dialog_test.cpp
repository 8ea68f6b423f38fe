// The settings dialog as a person meets it: started with no parameters or by the
// display properties with /c:<window>, filled from the data folder, driven with
// real keys and clicks, and seen on the screen.
#include "harness/harness.h"
#include "harness/settings_dialog_driver.h"
#include "harness/show_driver.h"
#include "imaging/bitmap.h"
#include "imaging/bmp_file.h"

#include <doctest/doctest.h>

#include <commctrl.h>
#include <shellapi.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

using namespace e2e;

namespace {

// The picture area lies 3,3 into BackPanel, which sits inside the dialog body's one-pixel
// bevel: 4,4 in the dialog's client area.
constexpr POINT kPictureInClient{4, 4};
// Upper limit for the dialog or an error box to come up after the start.
constexpr int kOpenMs = 15000;
// How long a repaint after a hover, or the first paint, may take on a loaded machine.
constexpr int kRedrawMs = 3000;

// Starts the saver over a folder that `fill` prepares; the ini's Path is the folder.
struct Session {
    // The order matters: the folder is filled and the ini written before the process starts. The
    // dialog handle is null when none appears within kOpenMs, so each test requires it before
    // using the other helpers.
    Session(const std::function<void(const DataFolder&)>& fill, const std::map<std::string, std::string>& ini = {},
            const std::string& arguments = "") {
        fill(data);
        std::map<std::string, std::string> keys = ini;
        // emplace leaves an existing key alone, so a test that passes its own Path in `ini` keeps
        // it.
        keys.emplace("Path", data.path());
        saver.writeIni(keys);
        run.emplace(saver.exePath(), arguments);
        dialog = waitForSettingsDialog(*run, kOpenMs);
    }

    // The first descendant of that class, or null when there is none. Tests that ask for "Static"
    // or "Button" rely on the volume label and the OK button coming first.
    HWND child(const char* className) const {
        auto found = findDescendants(dialog, className);
        return found.empty() ? nullptr : found.front();
    }
    int sliderPosition() const {
        // TBM_GETPOS carries no pointers, so it can be sent to a control in another process and
        // the answer comes back as the return value.
        return static_cast<int>(SendMessageA(child(TRACKBAR_CLASSA), TBM_GETPOS, 0, 0));
    }
    // In screen coordinates, and worked out anew on each call, so it can be compared with a
    // screenshot directly.
    POINT pictureOrigin() const {
        const POINT client = clientOrigin(dialog);
        return {client.x + kPictureInClient.x, client.y + kPictureInClient.y};
    }
    std::string iniText() const { return exists(saver.iniPath()) ? readBytes(saver.iniPath()) : ""; }
    bool endsWithin(int ms) {
        // A process that is still running after `ms` and one that ended with another code both
        // give false.
        auto code = run->waitExit(ms);
        return code && *code == 0;
    }
    // The close box's command.
    void closeBox() { PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }

    SaverInstall saver;
    DataFolder data;
    // Optional because the process can only start once the folder and the ini are written.
    // Declared after `saver` and `data`, it is destroyed before them.
    std::optional<RunningSaver> run;
    HWND dialog = nullptr;
};

void showSettings(const DataFolder& data, const std::map<int, std::string>& lines) {
    std::map<int, std::string> values = lines;
    values.emplace(24, "2");  // the slider follows the master volume
    data.writeShowSettings(values, 40);
}

// A 320x240 picture with a pattern that shows any misplacement.
ssaver::Bitmap patternPicture() {
    ssaver::Bitmap picture(320, 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            std::uint8_t* p = picture.row(y) + 3 * x;
            // A row holds blue, green, red. Blue follows the column (wrapping at 256), green the
            // row, and red is a checkerboard of 16-pixel squares: at (20, 5) the bytes are 20, 5
            // and 200, since 20/16 + 5/16 = 1 is odd.
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>((x / 16 + y / 16) % 2 ? 200 : 40);
        }
    return picture;
}

// A sunset over the sea, standing in for an author's picture in the screenshots.
ssaver::Bitmap sunsetPicture() {
    ssaver::Bitmap picture(320, 240);
    // Goes in a straight line from a at t = 0 to b at t = 1.
    auto mix = [](int a, int b, double t) { return static_cast<std::uint8_t>(a + (b - a) * t); };
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            std::uint8_t* p = picture.row(y) + 3 * x;
            // The sun's centre is at column 160 on the horizon, row 150. The disc is drawn in the
            // sky branch only, so just its upper half shows.
            const double dx = x - 160, dy = y - 150;
            const double sun = dx * dx + dy * dy;
            if (y < 150) {
                const double t = y / 150.0;  // sky: deep blue to orange
                p[2] = mix(40, 250, t), p[1] = mix(50, 150, t), p[0] = mix(110, 70, t);
                if (sun < 28 * 28) p[2] = 255, p[1] = 220, p[0] = 120;
            } else {
                const double t = (y - 150) / 90.0;  // sea, with the sun's path on it
                // The lit path narrows from 30 pixels either side of the centre at the horizon
                // towards nothing at the bottom: at row 195, t is 0.5 and only columns 146 to 174
                // can glint. Within it the second condition picks every third cell of a 7x3 grid.
                const bool glint = std::abs(dx) < 30 * (1 - t) && (y / 3 + x / 7) % 3 == 0;
                p[2] = glint ? 255 : mix(200, 20, t), p[1] = glint ? 200 : mix(110, 40, t),
                p[0] = glint ? 120 : mix(90, 80, t);
            }
        }
    return picture;
}

// Shift goes down on its own, stays down while Tab is pressed and released, and must then be let
// go, or the keys pressed later would arrive with Shift held.
void pressShiftTab() {
    INPUT shift{};
    shift.type = INPUT_KEYBOARD;
    shift.ki.wVk = VK_SHIFT;
    SendInput(1, &shift, sizeof shift);
    pressKey(VK_TAB);
    shift.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &shift, sizeof shift);
}

}  // namespace

TEST_SUITE("settings dialog") {

TEST_CASE("no parameters: the dialog with its caption, the built-in card at its place and the smallest height") {
    Session s([](const DataFolder& d) { showSettings(d, {}); });
    REQUIRE(s.dialog);
    CHECK(windowCaption(s.dialog) == "Settings...");
    CHECK(clientSize(s.dialog).cx == 327);
    CHECK(clientSize(s.dialog).cy == 286);
    CHECK(IsWindowVisible(s.child(TRACKBAR_CLASSA)));
    CHECK(windowCaption(s.child("Button")) == "&Ok");
    CHECK(focusedWindowOf(s.dialog) == s.child("Button"));

    // Read from the executable under test itself, so the screen is compared with the very bitmap
    // that program carries.
    const Picture card = loadBitmapResource(s.saver.exePath(), "ConfigCard");
    CHECK(card.width == 320);
    CHECK(card.height == 240);
    // The pointer may have started over a hot area: a move over the plain card
    // takes any highlight away.
    const POINT at = s.pictureOrigin();
    moveMouseTo(at.x + 20, at.y + 20);
    // One pixel further on, so at least one of the two moves changes the position, wherever the
    // pointer stood before.
    moveMouseTo(at.x + 21, at.y + 20);
    CHECK(waitFor([&] { return countDifferences(captureScreen(), card, at) == 0; }, kRedrawMs));

    // Over the web address its highlight shows; elsewhere on the card it goes.
    const Picture web = loadBitmapResource(s.saver.exePath(), "ConfigWebSite");
    moveMouseTo(at.x + 157, at.y + 197);
    moveMouseTo(at.x + 158, at.y + 197);
    CHECK(waitFor([&] { return countDifferences(captureScreen(), web, {at.x + 61, at.y + 187}) == 0; }, kRedrawMs));
    // Over the support notice's second line (the support area's second line) the support heading lights up instead.
    const Picture support = loadBitmapResource(s.saver.exePath(), "ConfigSupport");
    moveMouseTo(at.x + 100, at.y + 127);
    // Kept outside the lambda so that the two checks after the wait judge the same last screenshot
    // and tell which of the two conditions failed.
    Screenshot supportShot;
    waitFor(
        [&] {
            supportShot = captureScreen();
            // The heading must be at its place, and the picture must differ from the plain card in
            // exactly as many pixels as the heading has. That holds when each of the heading's
            // pixels differs from the card and the web highlight is gone again.
            return countDifferences(supportShot, support, {at.x + 91, at.y + 102}) == 0 &&
                   countDifferences(supportShot, card, at) == support.width * support.height;
        },
        kRedrawMs);
    CHECK(countDifferences(supportShot, support, {at.x + 91, at.y + 102}) == 0);
    CHECK(countDifferences(supportShot, card, at) == support.width * support.height);
    moveMouseTo(at.x + 20, at.y + 30);
    CHECK(waitFor([&] { return countDifferences(captureScreen(), card, at) == 0; }, kRedrawMs));

    s.closeBox();
    CHECK(s.endsWithin(5000));
}

TEST_CASE("without a show settings file the picture area is black") {
    Session s([](const DataFolder&) {});
    REQUIRE(s.dialog);
    CHECK(clientSize(s.dialog).cy == 286);
    const POINT at = s.pictureOrigin();
    // Counts the pixels of the 320x240 picture area that are not black; none may be left.
    CHECK(waitFor([&] { return captureScreen().countNot(0x000000, RECT{at.x, at.y, at.x + 320, at.y + 240}) == 0; },
                  kRedrawMs));
    s.closeBox();
    CHECK(s.endsWithin(5000));
}

TEST_CASE("Language.dat gives the caption, the volume label and the button text") {
    Session s([](const DataFolder& d) {
        showSettings(d, {});
        // The ampersand stays in the window text; it marks B as the button's accelerator.
        d.writeLines("Language.dat", {"Reglages", "Volume sonore", "&Bien"});
    });
    REQUIRE(s.dialog);
    CHECK(windowCaption(s.dialog) == "Reglages");
    CHECK(windowCaption(s.child("Static")) == "Volume sonore");
    CHECK(windowCaption(s.child("Button")) == "&Bien");
    s.closeBox();
    CHECK(s.endsWithin(5000));
}

TEST_CASE("the client height follows the contact captions and the description") {
    struct Case {
        const char* name;
        std::map<int, std::string> lines;
        const char* description;  // nullptr: no Settings.txt
        int height;
        int memoHeight;
    };
    // The heights add up from the smallest, 286. A row of contacts adds 44, giving 330. A
    // description alone adds a memo of 147, giving 433. With both, the total stays 433 and the
    // memo gives up the 44 for the contacts: 286 + 44 + 103. A file holding just an empty line
    // counts as no description.
    const Case cases[] = {
        {"only the web caption", {{5, "Our site"}}, nullptr, 330, 0},
        {"a one-line description without contacts", {}, "Hello\r\n", 433, 147},
        {"contacts and a description", {{5, "Our site"}, {7, "Write"}}, "Hello", 433, 103},
        {"one empty line, no captions", {}, "\r\n", 286, 0},
    };
    for (const Case& c : cases) {
        const std::string name = c.name;
        CAPTURE(name);
        Session s([&](const DataFolder& d) {
            showSettings(d, c.lines);
            if (c.description) writeBytes(d.file("Settings.txt"), c.description);
        });
        REQUIRE(s.dialog);
        CHECK(clientSize(s.dialog).cy == c.height);
        RECT memo{};
        // The memo is measured by its outer rectangle, border included, while the dialog's height
        // above is that of its client area.
        GetWindowRect(s.child("Edit"), &memo);
        CHECK(memo.bottom - memo.top == c.memoHeight);
        s.closeBox();
        CHECK(s.endsWithin(5000));
    }
}

TEST_CASE("the author's bitmap takes the card's place, before a JPEG") {
    ssaver::Bitmap picture = patternPicture();
    Session s([&](const DataFolder& d) {
        showSettings(d, {});
        ssaver::writeBmpFile(d.file("Config.bmp"), picture);
        // A file that cannot load as a JPEG: the check below that no error box is up goes with it,
        // as the bitmap alone should be used.
        writeBytes(d.file("Config.jpg"), "not a JPEG");
    });
    REQUIRE(s.dialog);
    CHECK(findErrorBox(s.run->processId()).window == nullptr);
    const Picture expected = asPicture(picture);
    CHECK(waitFor([&] { return countDifferences(captureScreen(), expected, s.pictureOrigin()) == 0; }, kRedrawMs));
    s.closeBox();
    CHECK(s.endsWithin(5000));
}

TEST_CASE("/c:1234 with a window in the foreground: it owns the dialog, disabled until the dialog closes") {
    // Made before the saver starts, so that it is the window in the foreground when the dialog
    // looks for an owner.
    ForegroundWindow before;
    SaverInstall saver;
    DataFolder data;
    showSettings(data, {});
    saver.writeIni({{"Path", data.path()}});
    // The number is fixed and not taken from `before`; the owner expected below is the foreground
    // window, not the one the parameter names.
    RunningSaver run(saver.exePath(), "/c:1234");
    HWND dialog = nullptr;
    REQUIRE(waitFor(
        [&] {
            // Disabling a window sends it messages even from another process, so the test has to
            // keep handling its own window's messages while the dialog opens. That is why the wait
            // for the dialog is cut into slices of 50 ms.
            ForegroundWindow::pump();
            dialog = waitForSettingsDialog(run, 50);
            return dialog != nullptr;
        },
        kOpenMs));
    CHECK(GetWindow(dialog, GW_OWNER) == before.hwnd());
    CHECK_FALSE(IsWindowEnabled(before.hwnd()));

    // The watch starts and the earlier activation is forgotten before the key press, so only a
    // return to the foreground that follows it counts.
    ForegroundWatch watch;
    before.resetActivated();
    pressKey(VK_SPACE);  // OK has the focus
    CHECK(waitFor(
        [&] {
            ForegroundWindow::pump();
            return !run.running();
        },
        5000));
    CHECK(IsWindowEnabled(before.hwnd()));
    // Either sign is enough: the window was told that it was activated, or the watch saw it in the
    // foreground.
    CHECK(waitFor(
        [&] {
            ForegroundWindow::pump();
            return before.activated() || watch.sawForeground(before.hwnd());
        },
        2000));
}

TEST_CASE("the slider: the stored volume clamped, keys move it, OK stores it, the close box does not") {
    SUBCASE("stored 70000 shows 65535; Shift+Tab, Home and two steps right; OK stores 2") {
        // 70000 lies above the slider's top of 65535, so the position shown must be the clamped
        // one.
        Session s([](const DataFolder& d) { showSettings(d, {}); }, {{"Volume", "70000"}});
        REQUIRE(s.dialog);
        CHECK(s.sliderPosition() == 65535);
        pressShiftTab();  // from OK back to the slider
        CHECK(waitFor([&] { return focusedWindowOf(s.dialog) == s.child(TRACKBAR_CLASSA); }, 2000));
        pressKey(VK_HOME);
        // Each step is awaited before the next key, so a failure points at the key that was not
        // handled. From 0, two presses of the right arrow give 2: one unit each.
        CHECK(waitFor([&] { return s.sliderPosition() == 0; }, 2000));
        pressKey(VK_RIGHT);
        pressKey(VK_RIGHT);
        CHECK(waitFor([&] { return s.sliderPosition() == 2; }, 2000));
        pressKey(VK_TAB);
        CHECK(waitFor([&] { return focusedWindowOf(s.dialog) == s.child("Button"); }, 2000));
        pressKey(VK_SPACE);
        CHECK(s.endsWithin(5000));
        // The line end is part of the search text, so that a stored 20 or 200 would not pass for
        // 2.
        CHECK(s.iniText().find("Volume=2\r\n") != std::string::npos);
    }
    SUBCASE("a mouse drag of the thumb to the left end, then the close box: nothing stored") {
        Session s([](const DataFolder& d) { showSettings(d, {}); }, {{"Volume", "65535"}});
        REQUIRE(s.dialog);
        HWND slider = s.child(TRACKBAR_CLASSA);
        const POINT origin = clientOrigin(slider);
        const SIZE size = clientSize(slider);
        // At 65535 the thumb stands at the right end, and a point 13 pixels in from the edge lies
        // on it. The short sleep lets the move arrive before the button goes down.
        moveMouseTo(origin.x + size.cx - 13, origin.y + 10);
        Sleep(50);
        INPUT down{};
        down.type = INPUT_MOUSE;
        down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        SendInput(1, &down, sizeof down);
        // Steps of 10 pixels make this a drag and not a jump. The last ones lie left of the
        // slider, so the thumb is pushed against its lower end and the position reaches exactly 0.
        for (int x = size.cx - 13; x >= -20; x -= 10) {
            moveMouseTo(origin.x + x, origin.y + 10);
            Sleep(10);
        }
        down.mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(1, &down, sizeof down);
        CHECK(waitFor([&] { return s.sliderPosition() == 0; }, 2000));
        s.closeBox();
        CHECK(s.endsWithin(5000));
        // The position was 0 when the dialog closed, so the old value in the ini shows that the
        // close box stored nothing.
        CHECK(s.iniText().find("Volume=65535\r\n") != std::string::npos);
    }
}

TEST_CASE("sound modes 0 and 1 hide the slider; mode 0 stores 0 on OK (Alt+O), mode 1 nothing") {
    struct Case {
        const char* mode;
        const char* stored;
    };
    for (const Case& c : {Case{"0", "Volume=0\r\n"}, Case{"1", "Volume=30000\r\n"}}) {
        const std::string mode = c.mode;
        CAPTURE(mode);
        Session s([&](const DataFolder& d) { d.writeShowSettings({{24, c.mode}}, 40); }, {{"Volume", "30000"}});
        REQUIRE(s.dialog);
        CHECK_FALSE(IsWindowVisible(s.child(TRACKBAR_CLASSA)));
        CHECK_FALSE(IsWindowVisible(s.child("Static")));
        // The hidden slider stands at 0 in both modes although the ini says 30000. In mode 1 the
        // 30000 found after OK therefore shows that nothing was written: storing the slider's
        // position would have left 0.
        CHECK(s.sliderPosition() == 0);
        pressKey('O', true);  // Alt with the accelerator letter of "&Ok"
        CHECK(s.endsWithin(5000));
        CHECK(s.iniText().find(c.stored) != std::string::npos);
    }
}

TEST_CASE("a sound mode that is not a number: the error box, then the dialog at its smallest height") {
    // Session does not fit here: it waits for the dialog straight away, while this start first
    // brings an error box that has to be dismissed.
    SaverInstall saver;
    DataFolder data;
    data.writeShowSettings({{5, "Our site"}, {24, "loud"}}, 40);
    saver.writeIni({{"Path", data.path()}});
    RunningSaver run(saver.exePath(), "");
    ErrorBox box;
    REQUIRE(waitFor([&] { return (box = findErrorBox(run.processId())).window != nullptr; }, kOpenMs));
    CHECK(box.text == "'loud' is not a valid integer value.");
    dismissErrorBox(box);
    HWND dialog = waitForSettingsDialog(run, kOpenMs);
    REQUIRE(dialog);
    CHECK(clientSize(dialog).cy == 286);
    CHECK_FALSE(IsWindowVisible(findDescendantWithText(dialog, "SSaverConfigLink", "Our site")));
    PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    CHECK(run.waitExit(5000).has_value());
}

// Pixels of the window's area in that colour (0x00RRGGBB).
int pixelsOf(HWND window, std::uint32_t rgb) {
    RECT r;
    GetWindowRect(window, &r);
    const Screenshot shot = captureArea(r);
    const int area = (r.right - r.left) * (r.bottom - r.top);
    // countNot gives the pixels of any other colour, so what is left of the area has the wanted
    // one.
    return area - shot.countNot(rgb, r);
}

TEST_CASE("a link opens a web page or a mail through its scheme's handler, and nothing else") {
    // The handlers of every scheme a row uses, the unknown one included, so that
    // whatever the shell were asked to open would show here.
    ShellHandlerStandIn handlers({"http", "https", "mailto", "ssaver-unknown"});
    TempFolder programs("links");
    const std::string program = programs.file("prog.exe");
    const std::string script = programs.file("script.cmd");
    const std::string scriptProgram = programs.file("script.exe");
    REQUIRE(CopyFileA(SSAVER_LINK_HANDLER, program.c_str(), FALSE));
    REQUIRE(CopyFileA(SSAVER_LINK_HANDLER, scriptProgram.c_str(), FALSE));
    // A script leaves no record of its own, so it starts a second copy of the handler under
    // another name. Starts of script.exe then stand for runs of script.cmd.
    writeBytes(script, "@\"" + scriptProgram + "\" ran\r\n");
    std::string fileUrl = "file:///" + program;
    for (char& c : fileUrl)
        if (c == '\\') c = '/';

    struct Row {
        const char* name;
        std::string webTarget;     // line 4, under the caption "Our site"
        std::string emailAddress;  // line 6, under the caption "Write to me"
        std::string opens;         // what the handler is given; empty: the link is dead
        std::string watched;       // a dead link's program, which must not start
    };
    const Row rows[] = {
        {"http", "http://show.test/page", "", "http://show.test/page", ""},
        {"https", "https://show.test/a?b=1&c=2", "", "https://show.test/a?b=1&c=2", ""},
        {"a bare www. address", "www.show.test/new", "", "http://www.show.test/new", ""},
        {"mailto, the address encoded", "", "x@show.test?attach=C:\\a", "mailto:x@show.test%3Fattach%3DC%3A%5Ca", ""},
        {"a local .exe", program, "", "", program},
        {"a local .cmd", script, "", "", scriptProgram},
        {"a file: URL", fileUrl, "", "", program},
        // A UNC path needs a network under Wine; a \\?\ path is the same form to the shell.
        {"a path of the \\\\ form", "\\\\?\\" + program, "", "", program},
        {"an unknown scheme", "ssaver-unknown:run", "", "", handlers.program()},
    };
    constexpr std::uint32_t kNavy = 0x000080;
    // How many targets the handlers have been given so far. They live through all the rows and
    // their list only grows, so the third row, for example, starts with 2 and expects exactly 3,
    // the last being its own.
    std::size_t opened = 0;
    for (const Row& row : rows) {
        CAPTURE(std::string(row.name));
        const bool web = !row.webTarget.empty();
        Session s([&](const DataFolder& d) {
            showSettings(d, web ? std::map<int, std::string>{{4, row.webTarget}, {5, "Our site"}}
                                : std::map<int, std::string>{{6, row.emailAddress}, {7, "Write to me"}});
        });
        REQUIRE(s.dialog);
        HWND link = findDescendantWithText(s.dialog, "SSaverConfigLink", web ? "Our site" : "Write to me");
        REQUIRE(link);
        CHECK(IsWindowVisible(link));
        // A dead link keeps its place and caption, in the text colour, not the link's navy.
        moveMouseTo(0, 0);
        CHECK(waitFor([&] { return (pixelsOf(link, kNavy) > 0) == !row.opens.empty(); }, kRedrawMs));

        // Several rows watch the same prog.exe, and the test itself starts it in each of them, so
        // only the increase within this row says anything: the file: row already begins with one
        // start from the .exe row.
        const std::size_t startsBefore = row.watched.empty() ? 0 : linkHandlerStarts(row.watched).size();
        clickAt(link, 161, 7);
        if (!row.opens.empty()) {
            const std::vector<std::string> targets = handlers.targets(opened + 1, timeLimitMs(10000));
            REQUIRE(targets.size() == opened + 1);
            CHECK(targets.back() == row.opens);
            ++opened;
        } else {
            Sleep(500);  // the click is the dialog's to handle first
            // The same target given to the shell by the test does start the
            // program: the row would show a link that runs it.
            ShellExecuteA(nullptr, "open", row.webTarget.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
            CHECK(waitFor([&] { return linkHandlerStarts(row.watched).size() > startsBefore; }, timeLimitMs(10000)));
            Sleep(1000);
            // After the extra second for a late start, exactly one more than before is allowed:
            // the test's own. A second one would have come from the click.
            CHECK(linkHandlerStarts(row.watched).size() == startsBefore + 1);
            if (row.watched == handlers.program()) ++opened;
        }
        s.closeBox();
        CHECK(s.endsWithin(5000));
    }
}

TEST_CASE("the card's hot areas open the maker's pages through the shell") {
    ShellHandlerStandIn handlers({"http", "https"});
    Session s([](const DataFolder& d) { showSettings(d, {}); });
    REQUIRE(s.dialog);
    // The support notice and the web address (the build's default addresses).
    clickAt(s.dialog, kPictureInClient.x + 150, kPictureInClient.y + 125);
    // The whole list is compared, so one click must open one page and no other.
    CHECK(handlers.targets(1, timeLimitMs(10000)) == std::vector<std::string>{"https://example.org/support.asp"});
    clickAt(s.dialog, kPictureInClient.x + 157, kPictureInClient.y + 197);
    const std::vector<std::string> afterWeb = handlers.targets(2, timeLimitMs(10000));
    REQUIRE(afterWeb.size() == 2);
    CHECK(afterWeb.back() == "https://example.org/");
    // Posts WM_CLOSE itself rather than the system command that closeBox uses; the dialog must end
    // with code 0 this way too.
    PostMessageA(s.dialog, WM_CLOSE, 0, 0);
    CHECK(s.endsWithin(5000));
}

// Not part of the suite: writes the screenshots of the documentation as BMP files
// into the folder named by SSAVER_SCREENSHOT_DIR.
TEST_CASE("documentation screenshots" * doctest::skip()) {
    // Skipped tests run only when doctest is told not to skip them; without the variable the test
    // stops at the next line.
    const char* folder = std::getenv("SSAVER_SCREENSHOT_DIR");
    REQUIRE(folder);
    auto save = [&](HWND dialog, const std::string& name) {
        // Gives the dialog time to finish painting after the pointer has moved away.
        Sleep(500);
        RECT r;
        GetWindowRect(dialog, &r);
        const Screenshot shot = captureScreen();
        ssaver::Bitmap out(r.right - r.left, r.bottom - r.top);
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                const std::uint32_t p = shot.at(r.left + x, r.top + y);
                std::uint8_t* q = out.row(y) + 3 * x;
                // A screen pixel is 0x00RRGGBB and a bitmap row wants blue first: 0x123456 becomes
                // the bytes 0x56, 0x34, 0x12.
                q[0] = static_cast<std::uint8_t>(p);
                q[1] = static_cast<std::uint8_t>(p >> 8);
                q[2] = static_cast<std::uint8_t>(p >> 16);
            }
        ssaver::writeBmpFile(std::string(folder) + "\\" + name, out);
    };
    const char* description =
        "A slide show of the coast in autumn: forty pictures with music.\r\n"
        "Move the slider to choose how loud the music plays during the show.";
    {
        Session s([&](const DataFolder& d) {
            showSettings(d, {{4, "https://example.org/shows/"}, {5, "More shows"}});
            writeBytes(d.file("Settings.txt"), description);
        });
        REQUIRE(s.dialog);
        // The pointer goes to the corner of the screen so that no hot area is lit in the picture.
        moveMouseTo(0, 0);
        save(s.dialog, "settings-dialog-card.bmp");
        s.closeBox();
        // The result is not used; the call only waits for this process to end before the next
        // session starts.
        s.endsWithin(5000);
    }
    {
        ssaver::Bitmap picture = sunsetPicture();
        Session s([&](const DataFolder& d) {
            showSettings(d, {{4, "https://example.org/shows/"}, {5, "More shows"}, {6, "a@example.org"},
                             {7, "Write to the author"}});
            writeBytes(d.file("Settings.txt"), description);
            ssaver::writeBmpFile(d.file("Config.bmp"), picture);
        });
        REQUIRE(s.dialog);
        moveMouseTo(0, 0);
        save(s.dialog, "settings-dialog-picture.bmp");
        s.closeBox();
        s.endsWithin(5000);
    }
}

}  // TEST_SUITE
