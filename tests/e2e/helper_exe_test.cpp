// The authoring helper as a Windows program: ssaver-make.exe, built beside the
// screen saver, makes a show from a folder of a sideways phone photo, a PNG
// with a transparent half and a picture larger than the screen, installs its
// ini into the Windows directory, and the screen saver plays the show upright,
// blended and fitted. Its --check tells by its exit code a clean folder, one
// with findings, and one it could not check. From a phone's folder as it is,
// it makes the slides the native helper makes. Folders and files named in any
// language are taken from its command line, and a data folder whose path the
// players' code page cannot write is refused.
#include "harness/harness.h"
#include "harness/show_driver.h"
#include "harness/slide_screen.h"
#include "harness/wide_run.h"

#include "../unit/imaging/exif_block.h"
#include "../unit/tools/phone_folder_fixture.h"

#include "base/file.h"
#include "base/utf8_path.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

using namespace e2e;

namespace {

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;
constexpr std::uint32_t kNavy = 0x000080, kYellow = 0xFFFF00;

std::string helperPath() {
    const std::string& saver = builtSaverPath();
    return saver.substr(0, saver.find_last_of("\\/") + 1) + "ssaver-make.exe";
}

// Runs ssaver-make.exe with the arguments (each quoted) and returns its exit code.
DWORD runHelper(const std::vector<std::string>& args) {
    std::string line;
    for (const std::string& arg : args) {
        // A backslash before the closing quote would escape it: doubled, it stays one.
        const std::string tail = !arg.empty() && arg.back() == '\\' ? "\\" : "";
        line += (line.empty() ? "\"" : " \"") + arg + tail + "\"";
    }
    RunningSaver helper(helperPath(), line);
    const auto code = helper.waitExit(120000);
    REQUIRE(code.has_value());
    return *code;
}

// Runs ssaver-make.exe as a console started from a person's folder does.
ProgramRun runHelperWide(const std::vector<std::string>& args, const TempFolder& scratch) {
    return runWide(helperPath(), args, scratch);
}

void writeFile(const std::string& utf8Path, const std::string& bytes) {
    ssaver::File file(utf8Path, ssaver::File::Mode::CreateOrReplace);
    file.write(bytes.data(), bytes.size());
    file.close();
}

// A portrait photo as a phone stores it: the pixels on their side (200 x 300,
// the upright picture's left half red at the bottom, its right half blue at
// the top) and EXIF orientation 6, "turn a quarter clockwise to view".
std::string sidewaysPhoto() {
    ssaver::Bitmap stored = solidPicture(200, 300, kBlue);
    const ssaver::Bitmap red = solidPicture(200, 150, kRed);
    for (int y = 0; y < 150; ++y) std::copy(red.row(y), red.row(y) + red.stride(), stored.row(150 + y));
    return ssaver::testing::withExif(jpegBytes(stored), ssaver::testing::orientationExif(6));
}

extern "C" void appendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// 300 x 200, its left half transparent, its right half green.
std::string halfTransparentPng() {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) rgba.insert(rgba.end(), {0, 255, 0, static_cast<std::uint8_t>(x < 150 ? 0 : 255)});
    std::string bytes;
    REQUIRE(stbi_write_png_to_func(appendBytes, &bytes, 300, 200, 4, rgba.data(), 300 * 4));
    return bytes;
}

}  // namespace

TEST_CASE("ssaver-make.exe makes a show from photos that the screen saver plays") {
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    const int cx = width / 2, cy = height / 2;
    TempFolder pictures("photos");
    writeBytes(pictures.file("IMG_0001.jpg"), sidewaysPhoto());
    writeBytes(pictures.file("IMG_0002.png"), halfTransparentPng());
    // Twice the screen's width: fitted to the screen it is half the screen high.
    writeBytes(pictures.file("IMG_0003.jpg"), jpegBytes(solidPicture(2 * width, height, kYellow)));
    TempFolder made("made");
    SaverInstall saver("Made.scr");
    const std::string data = made.file("show");

    REQUIRE(runHelper({"--seconds", "2", "--style", "none", "--background", "0,0,128", "--fit-to",
                       std::to_string(width) + "x" + std::to_string(height), "--exe", "Made.scr", "--install",
                       pictures.path(), data}) == 0);
    CHECK(readBytes(saver.iniPath()) == "[Data]\r\nPath=" + data + "\\\r\n");
    CHECK(runHelper({"--check", data}) == 0);

    moveMouseTo(cx, cy);
    Sleep(50);
    const double started = nowMs();
    RunningSaver run(saver.exePath(), "/s");
    REQUIRE(waitForShowWindow(run) != nullptr);

    // Upright: 300 wide, red on the left and blue on the right. On its side it
    // would be blue above red, 200 wide.
    const Arrival photo = waitForColour(cx - 75, cy - 50, kRed, started, 10000);
    REQUIRE(photo.seen());
    CHECK(closeTo(screenPixel(cx + 75, cy + 50), kBlue));
    CHECK(closeTo(screenPixel(cx + 125, cy), kBlue));

    // The PNG: its transparent half shows the show's background.
    const Arrival png = waitForColour(cx + 75, cy, kGreen, photo.seenFromMs, 8000);
    REQUIRE(png.seen());
    CHECK(screenPixel(cx - 75, cy) == kNavy);

    // The large picture fitted inside the screen: background above and below it.
    const Arrival large = waitForColour(cx, cy, kYellow, png.seenFromMs, 8000);
    REQUIRE(large.seen());
    CHECK(closeTo(screenPixel(cx, cy - height / 4 + 20), kYellow));
    CHECK(screenPixel(cx, cy - height / 4 - 20) == kNavy);
    CHECK(screenPixel(cx, cy + height / 4 + 20) == kNavy);

    pressKey('Q');
    CHECK(run.waitExit(8000).has_value());
}

TEST_CASE("ssaver-make.exe --check exits 1 on findings and 2 when it cannot check") {
    TempFolder pictures("photos");
    writeBytes(pictures.file("1.jpg"), jpegBytes(solidPicture(64, 48, kRed)));
    writeBytes(pictures.file("2.jpg"), jpegBytes(solidPicture(64, 48, kBlue)));
    TempFolder made("made");
    const std::string data = made.file("show");
    REQUIRE(runHelper({"--exe", "Made.scr", pictures.path(), data}) == 0);
    REQUIRE(runHelper({"--check", data}) == 0);

    // Without slide 2's descriptor the show ends at slide 1: slide 2's picture is never shown.
    REQUIRE(DeleteFileA((data + "\\Image002.dat").c_str()));
    CHECK(runHelper({"--check", data}) == 1);

    const struct {
        const char* name;
        std::vector<std::string> args;
    } cannotCheck[] = {
        {"no such folder", {"--check", made.file("nowhere")}},
        {"no folder named", {"--check"}},
        {"an option --check does not take", {"--check", "--seconds", "2", data}},
        {"--screen without its value", {"--check", data, "--screen"}},
        {"a caption that forgot its value, not a check", {"--caption", "--check", data}},
    };
    for (const auto& c : cannotCheck) {
        CAPTURE(std::string(c.name));
        CHECK(runHelper(c.args) == 2);
    }
}

TEST_CASE("ssaver-make.exe takes a phone's folder as it is, as the native helper does") {
    TempFolder root("phone");
    const ssaver::testing::PhoneFolder phone(root.path());
    TempFolder made("made");
    const std::string data = made.file("show");

    // Only the folder passed over: nothing written, exit code 1.
    CHECK(runHelper({"--strict", phone.top, data}) == 1);
    CHECK_FALSE(exists(data));
    CHECK(runHelper({"--order", "sometime", phone.top, data}) == 2);

    REQUIRE(runHelper({"--order", "taken", "--ini", made.file("Made.ini"), phone.top, data}) == 0);
    CHECK(ssaver::testing::slidesOf(data, 5) == ssaver::testing::kSlidesByTime);
    CHECK_FALSE(exists(data + "\\Image006.dat"));
}

TEST_CASE("ssaver-make.exe takes folders and files named in any language") {
    const int cx = GetSystemMetrics(SM_CXSCREEN) / 2, cy = GetSystemMetrics(SM_CYSCREEN) / 2;
    TempFolder work("names");
    // The harness removes folders by their 8-bit names, which these have not.
    struct RemovedFirst {
        std::string folder;
        ~RemovedFirst() {
            std::error_code ignored;
            std::filesystem::remove_all(ssaver::pathFromUtf8(folder), ignored);
        }
    } removed{work.path() + "all"};
    const auto in = [](const std::string& folder, const char* name) {
        return ssaver::utf8Of(ssaver::pathFromUtf8(folder) / ssaver::pathFromUtf8(name));
    };
    const std::string pictures = in(removed.folder, "Fotos Café");
    const std::string photos = in(pictures, "Фото");
    std::filesystem::create_directories(ssaver::pathFromUtf8(photos));
    writeFile(in(pictures, "été.jpg"), jpegBytes(solidPicture(320, 240, kRed)));
    writeFile(in(photos, "Зима 1.jpg"), jpegBytes(solidPicture(320, 240, kBlue)));
    // The screen saver reads the ini in the PC's code page, Windows-1252 here.
    const std::string data = in(removed.folder, "Diaporamas\\Été");
    const std::string dataInCodePage = removed.folder + "\\Diaporamas\\\xC9t\xE9";
    SaverInstall saver("Names.scr");

    const ProgramRun made = runHelperWide(
        {"--seconds", "2", "--style", "none", "--exe", "Names.scr", "--install", pictures, data}, work);
    INFO(made.output);
    REQUIRE(made.code == 0);
    CHECK(made.output.find("Made a show of 2 slides") != std::string::npos);
    CHECK(made.output.find("1 from Фото") != std::string::npos);
    CHECK(readBytes(saver.iniPath()) == "[Data]\r\nPath=" + dataInCodePage + "\\\r\n");
    const ProgramRun checked = runHelperWide({"--check", data}, work);
    INFO(checked.output);
    CHECK(checked.code == 0);

    moveMouseTo(cx, cy);
    Sleep(50);
    const double started = nowMs();
    RunningSaver run(saver.exePath(), "/s");
    REQUIRE(waitForShowWindow(run) != nullptr);
    const Arrival first = waitForColour(cx, cy, kRed, started, 10000);
    REQUIRE(first.seen());
    CHECK(waitForColour(cx, cy, kBlue, first.seenFromMs, 8000).seen());
    pressKey('Q');
    CHECK(run.waitExit(8000).has_value());

    // A data folder the players' code page cannot write is refused, unless told theirs.
    {
        const std::string cyrillic = in(removed.folder, "Фото show");
        const ProgramRun refused = runHelperWide({"--ini", work.file("Names.ini"), pictures, cyrillic}, work);
        CHECK(refused.code == 1);
        CHECK(refused.output.find("cannot be written in code page 1252") != std::string::npos);
        CHECK_FALSE(std::filesystem::exists(ssaver::pathFromUtf8(cyrillic)));

        const ProgramRun told =
            runHelperWide({"--code-page", "1251", "--ini", work.file("Names.ini"), pictures, cyrillic}, work);
        INFO(told.output);
        CHECK(told.code == 0);
        CHECK(readBytes(work.file("Names.ini")) ==
              "[Data]\r\nPath=" + removed.folder + "\\\xD4\xEE\xF2\xEE show\\\r\n");
    }
}
