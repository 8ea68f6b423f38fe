// A show made by the authoring helper's own code with every option of the
// settings dialog and the preview, opened by the real screen saver: its /c
// dialog shows the texts, the links, the description and the author's picture
// it was given, and its /p preview the preview picture made from slide 1, or,
// without one, the icon made from a picture under the .scr's own name.
#include "harness/harness.h"
#include "harness/preview_host.h"
#include "harness/settings_dialog_driver.h"
#include "harness/show_driver.h"
#include "harness/slide_screen.h"

#include "authoring/maker_command_line.h"
#include "authoring/show_maker.h"
#include "imaging/bmp_file.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace e2e;

namespace {

constexpr std::uint32_t kRed = 0xFF0000, kNavy = 0x000080, kGreen = 0x00FF00, kBlack = 0x000000;
constexpr RECT kHostPlace{100, 100, 252, 212};  // the display properties' 152x112 monitor picture
constexpr POINT kPictureInClient{4, 4};         // the dialog's picture area

// A 320x240 picture whose neighbouring pixels differ, so any shift or rescale shows.
ssaver::Bitmap authorPicture() {
    ssaver::Bitmap picture(320, 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            std::uint8_t* p = picture.row(y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(x), p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>((x / 16 + y / 16) % 2 ? 200 : 40);
        }
    return picture;
}

// A control's text as it holds it: GetWindowText does not reach an edit
// control of another process.
std::string controlText(HWND control) {
    char text[4096] = {};
    SendMessageA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

// Slide 1 red and twice as wide as high, slide 2 green; the author's files beside.
struct MadeWithDialog {
    TempFolder pictures{"pictures"};
    TempFolder authors{"authors"};
    TempFolder made{"made"};
    SaverInstall saver{"Tide.scr"};

    explicit MadeWithDialog(std::vector<std::string> options) {
        ssaver::writeBmpFile(pictures.file("1.bmp"), solidPicture(400, 200, kRed));
        ssaver::writeBmpFile(pictures.file("2.bmp"), solidPicture(400, 200, kGreen));
        ssaver::writeBmpFile(authors.file("me.bmp"), authorPicture());
        ssaver::writeBmpFile(authors.file("shell.bmp"), solidPicture(64, 64, kGreen));
        // UTF-8, as an author's editor saves it; the dialog reads the players' code page.
        writeBytes(authors.file("about.txt"), "Photos of the Caf\xC3\xA9 de la Mer\nin May.\n");
        for (std::string& option : options)
            if (option.starts_with("@")) option = authors.file(option.substr(1));
        options.insert(options.end(), {"--background", "0,0,128", "--exe", "Tide.scr", "--ini", saver.iniPath(),
                                       pictures.path(), made.file("show")});
        const ssaver::MadeShow show = ssaver::makeShow(ssaver::parseShowArguments(options));
        REQUIRE(show.slideCount == 2);
    }
};

}  // namespace

TEST_CASE("a show made with the dialog's options opens the real /c dialog with them") {
    MadeWithDialog show({"--dialog-caption", "R\xC3\xA9glages de Tide", "--volume-label", "Loudness", "--ok-button",
                   "&Fine", "--description", "@about.txt", "--author-picture", "@me.bmp", "--web-link",
                   "https://example.org/tide", "--web-caption", "Our site", "--email", "ann@example.org"});
    RunningSaver run(show.saver.exePath(), "/c");
    HWND dialog = waitForSettingsDialog(run);
    REQUIRE(dialog != nullptr);
    CHECK(findErrorBox(run.processId()).window == nullptr);
    // The caption in the players' code page, 1252, as the window's ANSI text.
    CHECK(windowCaption(dialog) == "R\xE9glages de Tide");
    CHECK(windowCaption(findDescendants(dialog, "Static").front()) == "Loudness");
    CHECK(windowCaption(findDescendants(dialog, "Button").front()) == "&Fine");
    CHECK(controlText(findDescendants(dialog, "Edit").front()) == "Photos of the Caf\xE9 de la Mer\r\nin May.\r\n");
    HWND web = findDescendantWithText(dialog, "SSaverConfigLink", "Our site");
    HWND mail = findDescendantWithText(dialog, "SSaverConfigLink", "ann@example.org");
    CHECK(web != nullptr);
    CHECK(mail != nullptr);
    CHECK((web && IsWindowVisible(web)));
    CHECK((mail && IsWindowVisible(mail)));
    // Contacts and a description: the tallest dialog.
    CHECK(clientSize(dialog).cy == 433);
    // The author's picture, 320x240 already, in the card's place pixel for pixel.
    const POINT client = clientOrigin(dialog);
    const POINT origin{client.x + kPictureInClient.x, client.y + kPictureInClient.y};
    const Picture expected = asPicture(authorPicture());
    CHECK(waitFor([&] { return countDifferences(captureScreen(), expected, origin) == 0; }, 3000));
    PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    const auto code = run.waitExit(5000);
    CHECK((code && *code == 0));
}

TEST_CASE("a made show's /p preview: slide 1 fitted to the host, or without it the icon made from a picture") {
    SUBCASE("the preview picture made from slide 1") {
        MadeWithDialog show({});
        HostWindow host(kHostPlace, true, RGB(128, 128, 128));
        RunningSaver run(show.saver.exePath(), host.previewArguments());
        // 400x200 fitted to 152x76, centred on the show's navy background.
        const auto shows = [&] {
            const Screenshot shot = captureScreen();
            return shot.at(kHostPlace.left + 76, kHostPlace.top + 56) == kRed &&
                   shot.at(kHostPlace.left + 2, kHostPlace.top + 2) == kNavy &&
                   shot.at(kHostPlace.left + 2, kHostPlace.top + 109) == kNavy &&
                   shot.at(kHostPlace.left + 2, kHostPlace.top + 56) == kRed;
        };
        CHECK(waitFor(shows, 10000));
        host.hide();
        CHECK(run.waitExit(5000).has_value());
    }
    SUBCASE("no preview picture: the icon Tide.ico bounces for Tide.scr") {
        MadeWithDialog show({"--no-preview", "--icon", "@shell.bmp"});
        REQUIRE(exists(show.made.file("show\\Tide.ico")));
        HostWindow host(kHostPlace, true, RGB(128, 128, 128));
        RunningSaver run(show.saver.exePath(), host.previewArguments());
        // The green square of the icon, not the screen saver's own picture frame.
        const auto iconShown = [&] {
            const Screenshot shot = captureScreen();
            const std::optional<RECT> icon = boundsNot(shot, kBlack, kHostPlace);
            if (!icon || icon->right - icon->left != 32 || icon->bottom - icon->top != 32) return false;
            return shot.countNot(kGreen, *icon) == 0;
        };
        CHECK(waitFor(iconShown, 10000));
        host.hide();
        CHECK(run.waitExit(5000).has_value());
    }
}
