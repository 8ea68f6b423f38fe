// The studio's pages of the show's own values, driven by keys: the show
// properties (colours from the system's colour chooser, texts, fit, display
// mode, span, sound, music from the system's file chooser) reach the show
// settings file; the settings dialog's page (texts, description, author's
// picture, links, preview picture) shows them in its copy of the dialog,
// and once saved the real screen saver's /c dialog and /p preview show them
// and the icon lies under the screen saver's name, set on the page.
#include "harness/harness.h"
#include "harness/preview_host.h"
#include "harness/settings_dialog_driver.h"
#include "harness/studio_driver.h"

#include "data/data_line_reader.h"
#include "imaging/bitmap.h"
#include "imaging/bmp_file.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace e2e;

namespace {

constexpr int kOpenMs = 30000;

void pause(int ms) { Sleep(static_cast<DWORD>(timeLimitMs(ms))); }

std::vector<std::string> showSettingsLines(const std::string& data) {
    ssaver::DataLineReader reader(data + "Data.dat");
    std::vector<std::string> lines{""};  // numbered from 1
    for (int n = 1; n <= 51; ++n) lines.push_back(reader.readLine());
    return lines;
}

// A show of two slides whose first starts the music in its folder.
void writeShow(const DataFolder& data) {
    data.writeSolidBitmap(1, 64, 48, 0x0000FF);
    data.writeSolidBitmap(2, 64, 48, 0xFF0000);
    writeBytes(data.file("tune.wav"), "RIFF tune");
    data.writeDescriptor(1, {"5", "1", "40", "tune.wav", "FALSE"});
    data.writeDescriptor(2, {"5", "1", "40", "", ""});
    data.writeShowSettings({{24, "1"}});
}

std::string folderArgument(const DataFolder& data) {
    std::string folder = data.path();
    folder.pop_back();  // a backslash before the closing quote would escape it
    return "\"" + folder + "\"";
}

// The page of that class once it is in front with the focus in it.
HWND waitForPage(StudioDriver& studio, const char* className) {
    HWND found = nullptr;
    waitFor(
        [&] {
            for (HWND window : processWindows(studio.run().processId()))
                if (windowClass(window) == className && IsWindowVisible(window) && GetForegroundWindow() == window &&
                    focusedWindowOf(window))
                    found = window;
            return found != nullptr;
        },
        15000);
    return found;
}

// Alt with the label's letter, then the text in place of the box's.
void typeInto(WORD mnemonic, const std::string& text) {
    pressKey(mnemonic, true);
    pause(200);
    typeChars(text);
    pause(200);
}

std::string controlText(HWND control) {
    std::string text(static_cast<std::size_t>(SendMessageA(control, WM_GETTEXTLENGTH, 0, 0)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        SendMessageA(control, WM_GETTEXT, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

void writeSolidBmp(const std::string& path, int width, int height, std::uint32_t rgb) {
    ssaver::Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = picture.row(y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(rgb), p[1] = static_cast<std::uint8_t>(rgb >> 8),
            p[2] = static_cast<std::uint8_t>(rgb >> 16);
        }
    writeBytes(path, ssaver::encodeBmp(picture));
}

}  // namespace

TEST_CASE("studio: the show properties set by keys reach the show settings file") {
    DataFolder data;
    writeShow(data);
    TempFolder music("music");
    writeBytes(music.file("sea.wav"), "RIFF sea");
    StudioDriver studio(data.path(), folderArgument(data));
    REQUIRE(studio.waitForRows(2));
    pressKeyWith(VK_CONTROL, 'P');
    HWND page = waitForPage(studio, "SSaverStudioShowPage");
    REQUIRE(page);

    // Each colour through the system's chooser, its exact parts typed.
    struct Colour {
        WORD button;
        int red, green, blue;
        int line;  // the first of its three lines
    };
    const Colour colours[] = {
        {'B', 10, 20, 30, 11}, {'S', 40, 50, 60, 15}, {'X', 70, 80, 90, 18}, {'O', 200, 100, 0, 49}};
    for (const Colour& c : colours) {
        CAPTURE(c.line);
        pressKey(c.button, true);
        REQUIRE(studio.waitForDialog());
        // The chooser's boxes: red by its label's letter, then green and blue after it.
        typeInto('R', std::to_string(c.red));
        for (int part : {c.green, c.blue}) {
            pressKey(VK_TAB);
            pause(200);
            typeChars(std::to_string(part));
        }
        pause(200);
        pressKey(VK_RETURN);
        REQUIRE(waitForPage(studio, "SSaverStudioShowPage") == page);
    }
    typeInto('C', "Press F12 for the shop");
    // Typing in a box is one step: one undo takes the whole caption back, one redo brings it.
    const std::vector<HWND> boxes = findDescendants(page, "Edit");
    REQUIRE(boxes.size() == 3);
    HWND caption = boxes.front();
    CHECK(controlText(caption) == "Press F12 for the shop");
    pressKeyWith(VK_CONTROL, 'Z');
    CHECK(waitFor([&] { return controlText(caption).empty(); }, 5000));
    pressKeyWith(VK_CONTROL, 'Y');
    CHECK(waitFor([&] { return controlText(caption) == "Press F12 for the shop"; }, 5000));
    typeInto('L', "shop");
    // The preview pane shows the strip at its top and the background around the slide, as the show will.
    HWND pane = findVisibleDescendant(studio.window(), "SSaverStudioPreview");
    REQUIRE(pane);
    const POINT origin = clientOrigin(pane);
    const SIZE size = clientSize(pane);
    const auto shows = [&](int x, int y, std::uint32_t rgb) {
        return waitFor([&] { return captureArea(RECT{x, y, x + 1, y + 1}).pixels.at(0) == rgb; }, 10000);
    };
    CHECK(shows(origin.x + 2, origin.y + 2, 0x28323C));
    CHECK(shows(origin.x + 2, origin.y + size.cy - 3, 0x0A141E));
    // The lists by their mnemonics and arrows.
    for (auto [list, keys] : {std::pair{'F', std::vector<WORD>{VK_END}},
                              {'D', std::vector<WORD>{VK_HOME, VK_DOWN, VK_DOWN}},
                              {'A', std::vector<WORD>{VK_END}},
                              {'U', std::vector<WORD>{VK_HOME}}}) {
        pressKey(static_cast<WORD>(list), true);
        pause(200);
        for (WORD key : keys) pressKey(key);
        pause(200);
    }
    // The music from the system's file chooser, named there by keys.
    pressKey('W', true);
    REQUIRE(studio.waitForDialog());
    pause(500);
    typeChars(music.file("sea.wav"));
    pressKey(VK_RETURN);
    REQUIRE(waitForPage(studio, "SSaverStudioShowPage") == page);
    CHECK(waitFor([&] { return studio.title().find('*') != std::string::npos; }, 5000));

    pressKeyWith(VK_CONTROL, 'S');
    REQUIRE(waitFor([&] { return studio.title().find('*') == std::string::npos; }, 60000));
    const std::vector<std::string> lines = showSettingsLines(data.path());
    for (const Colour& c : colours) {
        CAPTURE(c.line);
        CHECK(lines[c.line] == std::to_string(c.red));
        CHECK(lines[c.line + 1] == std::to_string(c.green));
        CHECK(lines[c.line + 2] == std::to_string(c.blue));
    }
    CHECK(lines[3] == "Press F12 for the shop");
    CHECK(lines[39] == "shop");
    CHECK(lines[33] == "0");   // rescaled to the screen
    CHECK(lines[34] == "1");   // 800 x 600
    CHECK(lines[48] == "True");
    CHECK(lines[24] == "0");   // silent
    ssaver::DataLineReader first(data.file("Image001.dat"));
    for (int n = 0; n < 3; ++n) first.readLine();
    CHECK(first.readLine() == "sea.wav");
    CHECK(readBytes(data.file("sea.wav")) == "RIFF sea");

    pressKey(VK_ESCAPE);
    CHECK(waitFor([&] { return !IsWindowVisible(page); }, 5000));
    pressKey(VK_F4, true);
    CHECK(studio.run().waitExit(15000) == std::optional<DWORD>(0));
}

TEST_CASE("studio: the settings dialog's page shows its values in the dialog's copy, and the saved show's /c dialog and /p preview show them") {
    DataFolder data;
    writeShow(data);
    TempFolder pictures("pictures");
    constexpr std::uint32_t kAuthorRgb = 0x336699, kPreviewRgb = 0x22AA44;
    writeSolidBmp(pictures.file("me.bmp"), 320, 240, kAuthorRgb);
    writeSolidBmp(pictures.file("preview.bmp"), 152, 112, kPreviewRgb);
    const std::string icon = iconFileBytes(0xFFFFFF, 0x0000FF);
    writeBytes(pictures.file("sea.ico"), icon);
    StudioDriver studio(data.path(), folderArgument(data));
    REQUIRE(studio.waitForRows(2));
    pressKeyWith(VK_CONTROL, 'D');
    HWND page = waitForPage(studio, "SSaverStudioDialogPage");
    REQUIRE(page);

    struct Field {
        WORD mnemonic;
        std::string text;
    };
    const Field fields[] = {
        {'C', "Ocean"},
        {'V', "Loudness"},
        {'O', "&Fine"},
        {'A', pictures.file("me.bmp")},
        {'W', "https://example.org/ocean"},
        {'X', "Our web site"},
        {'E', "ocean@example.org"},
        {'M', "Write to us"},
        {'P', pictures.file("preview.bmp")},
        {'I', pictures.file("sea.ico")},
    };
    for (const Field& f : fields) typeInto(f.mnemonic, f.text);
    // The screen saver's name, which names the icon, in place of the one it holds.
    pressKey('N', true);
    pause(200);
    pressKey(VK_END);
    for (int i = 0; i < 12; ++i) pressKey(VK_BACK);
    typeChars("Ocean.scr");
    pause(200);
    pressKey('D', true);
    pause(200);
    typeChars("Three pictures");
    pressKey(VK_RETURN);
    typeChars("of the sea.");

    // The copy in the page: the screen saver's own dialog, with the values.
    HWND copy = nullptr;
    CHECK(waitFor(
        [&] {
            const std::vector<HWND> copies = findDescendants(page, "TfrmConfig");
            copy = copies.empty() ? nullptr : copies.front();
            return copy && windowCaption(copy) == "Ocean" && findDescendantWithText(copy, "Button", "&Fine") &&
                   findDescendantWithText(copy, "SSaverConfigLink", "Write to us") && clientSize(copy).cy == 433;
        },
        10000));
    // Its picture area, 4,4 into its client area, shows the author's picture.
    const auto pictureArea = [](HWND dialog) {
        const POINT origin = clientOrigin(dialog);
        return RECT{origin.x + 4, origin.y + 4, origin.x + 324, origin.y + 244};
    };
    CHECK(waitFor([&] { return captureScreen().countNot(kAuthorRgb, pictureArea(copy)) == 0; }, 5000));

    pressKeyWith(VK_CONTROL, 'S');
    REQUIRE(waitFor([&] { return studio.title().find('*') == std::string::npos; }, 60000));
    // The icon under the name of the screen saver that plays the show.
    CHECK(readBytes(data.file("Ocean.ico")) == icon);
    CHECK_FALSE(exists(data.file("ssaver.ico")));
    pressKey(VK_ESCAPE);
    CHECK(waitFor([&] { return !IsWindowVisible(page); }, 5000));
    pressKey(VK_F4, true);
    CHECK(studio.run().waitExit(15000) == std::optional<DWORD>(0));

    SaverInstall saver;
    saver.writeIni({{"Path", data.path()}});
    {
        RunningSaver run(saver.exePath(), "/c");
        HWND dialog = waitForSettingsDialog(run, 15000);
        REQUIRE(dialog);
        CHECK(windowCaption(dialog) == "Ocean");
        CHECK(findDescendantWithText(dialog, "Static", "Loudness"));
        CHECK(findDescendantWithText(dialog, "Button", "&Fine"));
        for (const char* link : {"Our web site", "Write to us"}) {
            CAPTURE(link);
            HWND label = findDescendantWithText(dialog, "SSaverConfigLink", link);
            CHECK((label && IsWindowVisible(label)));
        }
        const std::vector<HWND> edits = findDescendants(dialog, "Edit");
        REQUIRE(edits.size() == 1);
        CHECK(controlText(edits.front()) == "Three pictures\r\nof the sea.\r\n");
        CHECK(clientSize(dialog).cy == 433);
        CHECK(waitFor([&] { return captureScreen().countNot(kAuthorRgb, pictureArea(dialog)) == 0; }, 5000));
        PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        CHECK(run.waitExit(10000) == std::optional<DWORD>(0));
    }
    {
        constexpr RECT kHostPlace{100, 100, 252, 212};
        HostWindow host(kHostPlace, true, RGB(128, 128, 128));
        RunningSaver run(saver.exePath(), host.previewArguments());
        CHECK(waitFor([&] { return captureArea(kHostPlace).countNot(kPreviewRgb, kHostPlace) == 0; }, 15000));
        host.hide();
        CHECK(run.waitExit(10000) == std::optional<DWORD>(0));
    }
}
