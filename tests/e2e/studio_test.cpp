// The studio, ssaver-studio.exe, driven as a person would with real keys and
// the mouse: a new show from a phone's folder through the system's folder
// chooser, slide values set in the properties beside the list, a slide moved
// by keyboard, the move undone and redone, the show saved and checked by
// ssaver-make.exe; closing with unsaved changes asks; a long scan keeps the
// window answering and stops at Cancel; a folder with faults opens with its
// findings and is left as it was, and a large one opens beside the window,
// which answers, and its Cancel keeps the show open before; the preview pane
// plays the selected slide's transition from the slide before it; folders
// and files named in any language go through whole, and a data folder's path
// that the players' code page cannot hold is refused as ssaver-make refuses
// it; a slide set to start the music and loop it saves so; each slide's
// picture comes into the list, rows dragged with the mouse move and Ctrl+Z
// puts them back; the slides sort by name and by capture time from the Slide
// menu; pictures and a folder added from the Slide menu join after the
// selection, are taken out by Ctrl+Z and save in the list's order.
#include "harness/harness.h"
#include "harness/settings_dialog_driver.h"
#include "harness/slide_screen.h"
#include "harness/studio_driver.h"
#include "harness/wave_file.h"
#include "harness/wide_run.h"

#include "authoring/jpeg_encode.h"
#include "base/file.h"
#include "base/utf8_path.h"

#include "../unit/joined.h"
#include "../unit/tools/phone_folder_fixture.h"

#include <doctest/doctest.h>

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace e2e;

namespace {

std::string makerPath() {
    const std::string& saver = builtSaverPath();
    return saver.substr(0, saver.find_last_of("\\/") + 1) + "ssaver-make.exe";
}

std::vector<std::string> fileLines(const std::string& path) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : readBytes(path)) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The file name column of each row.
std::vector<std::string> fileNames(const StudioDriver& studio) {
    std::vector<std::string> names;
    for (const std::string& row : studio.rows()) {
        const auto first = row.find('|');
        names.push_back(row.substr(first + 1, row.find('|', first + 1) - first - 1));
    }
    return names;
}

void pause(int ms) { Sleep(static_cast<DWORD>(timeLimitMs(ms))); }

// A data folder of one slide a colour (0x00BBGGRR), each picture 200 x 150
// with `descriptor`; the quoted folder, as a command line names it.
std::string writeSolidShow(const DataFolder& data, const std::vector<std::uint32_t>& colours,
                           const std::vector<std::string>& descriptor) {
    for (std::size_t n = 0; n < colours.size(); ++n) {
        data.writeSolidBitmap(static_cast<int>(n) + 1, 200, 150, colours[n]);
        data.writeDescriptor(static_cast<int>(n) + 1, descriptor);
    }
    data.writeShowSettings();
    const std::string folder = data.path();
    return "\"" + folder.substr(0, folder.size() - 1) + "\"";
}


// Opens the folder chooser with `open`, waits until it has selected the
// folder it starts at, then presses `keys` one by one and, when `step` is
// given, that arrow key until `chosen` is selected (the tree's order of names
// beyond ASCII is the system's), and takes it with Enter.
void chooseFolderStepping(const StudioDriver& studio, const std::function<void()>& open, const std::string& start,
                          const std::vector<WORD>& keys, WORD step, const std::string& chosen) {
    open();
    HWND chooser = studio.waitForDialog();
    REQUIRE(chooser);
    if (!waitFor([&] { return studio.chosenFolderName(chooser) == start; }, 15000)) {
        // Wine's chooser now and then comes up at the desktop: once more.
        pressKey(VK_ESCAPE);
        REQUIRE(studio.waitForNoDialog());
        open();
        chooser = studio.waitForDialog();
        REQUIRE(chooser);
        waitFor([&] { return studio.chosenFolderName(chooser) == start; }, 15000);
    }
    REQUIRE(studio.chosenFolderName(chooser) == start);
    for (WORD key : keys) {
        pause(300);
        pressKey(key);
    }
    const auto selected = [&] { return studio.chosenFolderName(chooser) == chosen; };
    if (!step) waitFor(selected, 5000);
    for (int n = 0; step && n < 8 && !waitFor(selected, 1000); ++n) pressKey(step);
    REQUIRE(studio.chosenFolderName(chooser) == chosen);
    pressKey(VK_RETURN);
    REQUIRE(studio.waitForNoDialog());
}

// The same, opened with Ctrl and `shortcut`, by `keys` alone.
void chooseFolder(const StudioDriver& studio, WORD shortcut, const std::string& start, const std::vector<WORD>& keys,
                  const std::string& chosen) {
    chooseFolderStepping(studio, [shortcut] { pressKeyWith(VK_CONTROL, shortcut); }, start, keys, 0, chosen);
}

// Folders named beyond the system's code page, which the harness's 8-bit
// removal cannot reach: removed by their UTF-8 names first.
struct NamedFolders {
    std::string root;
    ~NamedFolders() {
        std::error_code ignored;
        std::filesystem::remove_all(ssaver::pathFromUtf8(root), ignored);
    }
    std::string in(const std::string& name) const {
        return ssaver::utf8Of(ssaver::pathFromUtf8(root) / ssaver::pathFromUtf8(name));
    }
};

void writeNamedFile(const std::string& utf8Path, const std::string& bytes) {
    ssaver::File file(utf8Path, ssaver::File::Mode::CreateOrReplace);
    file.write(bytes.data(), bytes.size());
    file.close();
}

}  // namespace

TEST_CASE("studio: a new show from a phone's folder, edited by keys, undone, redone and saved") {
    // Not in the temp folder: the chooser's tree does not show the profile's hidden folders.
    TempFolder root("studio", "C:\\");
    const ssaver::testing::PhoneFolder phone(root.path());
    std::filesystem::create_directories(root.file("show"));
    StudioDriver studio(root.path());
    CHECK(studio.title() == "Show Studio");
    const std::string rootName = std::filesystem::path(root.path()).parent_path().filename().string();

    // The chooser starts at the working folder: into it, to "phone".
    chooseFolder(studio, 'N', rootName, {VK_RIGHT, VK_RIGHT}, "phone");
    REQUIRE(studio.waitForRows(5));
    // Every readable picture in capture order; the rest named.
    const std::vector<std::string> taken{"1|cover.bmp|5 s|Random", "2|IMG_0001.JPG|5 s|Random",
                                         "3|IMG_0001.jpg|5 s|Random", "4|IMG_0002.HEIC|5 s|Random",
                                         "5|IMG_0002.bmp|5 s|Random"};
    CHECK(studio.rows() == taken);
    const std::string report = studio.report();
    for (const char* named : {"IMG_0004.JPG", "notes.txt", "Thumbs.db", "IMG_0002.AAE", "IMG_0003.MOV"})
        CHECK_MESSAGE(report.find(named) != std::string::npos, named);
    CHECK(studio.title() == "New show* - Show Studio");

    // Slide 3: 7 seconds and transition 45, through the properties' mnemonics.
    studio.clickRow(2);
    pressKey('T', true);
    pause(300);
    typeText("7");
    pressKey('R', true);
    pause(300);
    pressKey(VK_HOME);
    for (int n = 0; n < 46; ++n) pressKey(VK_DOWN);
    waitFor([&] { return studio.rows()[2] == "3|IMG_0001.jpg|7 s|45"; }, 10000);
    REQUIRE(studio.rows()[2] == "3|IMG_0001.jpg|7 s|45");

    // Slide 5 to the front by keyboard, one place at a time.
    pressKey('L', true);
    pressKey(VK_END);
    for (int n = 0; n < 4; ++n) {
        pressKey(VK_UP, true);
        pause(200);
    }
    const std::vector<std::string> moved{"IMG_0002.bmp", "cover.bmp", "IMG_0001.JPG", "IMG_0001.jpg", "IMG_0002.HEIC"};
    const std::vector<std::string> inOrder{"cover.bmp", "IMG_0001.JPG", "IMG_0001.jpg", "IMG_0002.HEIC", "IMG_0002.bmp"};
    waitFor([&] { return fileNames(studio) == moved; }, 10000);
    REQUIRE(fileNames(studio) == moved);
    for (int n = 0; n < 4; ++n) pressKeyWith(VK_CONTROL, 'Z');
    waitFor([&] { return fileNames(studio) == inOrder; }, 10000);
    CHECK(fileNames(studio) == inOrder);
    for (int n = 0; n < 4; ++n) pressKeyWith(VK_CONTROL, 'Y');
    waitFor([&] { return fileNames(studio) == moved; }, 10000);
    CHECK(fileNames(studio) == moved);

    // Save: a show never saved asks where; from "phone" to its neighbour "show".
    chooseFolder(studio, 'S', "phone", {'S'}, "show");
    waitFor([&] { return studio.title() == "show - Show Studio"; }, 60000);
    REQUIRE(studio.title() == "show - Show Studio");
    const std::string data = root.file("show");
    CHECK(ssaver::testing::slidesOf(data, 5) ==
          ssaver::testing::joined({ssaver::testing::kSecondCamera2, ssaver::testing::kCover,
                                   ssaver::testing::kFirstCamera1, ssaver::testing::kSecondCamera1,
                                   ssaver::testing::kHeic}));
    CHECK_FALSE(exists(data + "\\Image006.dat"));
    const std::vector<std::string> descriptor = fileLines(data + "\\Image004.dat");
    REQUIRE(descriptor.size() >= 2);
    CHECK(descriptor[0] == "7");
    CHECK(descriptor[1] == "45");
    CHECK(fileLines(data + "\\Image001.dat").at(0) == "5");
    RunningSaver check(makerPath(), "--check \"" + data + "\"");
    CHECK(check.waitExit(60000) == std::optional<DWORD>(0));

    // Delete removes the selected slide; closing with that change unsaved
    // asks, and Cancel keeps the window as it was.
    pressKey('L', true);
    pressKey(VK_DELETE);
    REQUIRE(studio.waitForRows(4, 10000));
    CHECK(studio.title() == "show* - Show Studio");
    pressKey(VK_F4, true);
    REQUIRE(studio.waitForDialog());
    pressKey(VK_ESCAPE);
    REQUIRE(studio.waitForNoDialog());
    pause(500);
    CHECK(studio.run().running());
    CHECK(IsWindowVisible(studio.window()));
    CHECK(studio.rows().size() == 4);
    // Undone, the show is the saved one again; redone, it is not, and No
    // closes without saving.
    pressKeyWith(VK_CONTROL, 'Z');
    REQUIRE(studio.waitForRows(5, 10000));
    CHECK(studio.title() == "show - Show Studio");
    pressKeyWith(VK_CONTROL, 'Y');
    REQUIRE(studio.waitForRows(4, 10000));
    pressKey(VK_F4, true);
    REQUIRE(studio.waitForDialog());
    pressKey('N');
    CHECK(studio.run().waitExit(15000) == std::optional<DWORD>(0));
    CHECK(exists(data + "\\Image005.dat"));
}

TEST_CASE("studio: a scan of a large picture folder keeps the window answering and stops at Cancel") {
    // 1000 photos of 12 megapixels, each a flat colour so that the folder
    // stays small: the scan checks two at a time at an eighth of their size,
    // and at Cancel it has read a few dozen of them on this machine, so a busy
    // one still cancels long before the end.
    TempFolder root("scan", "C:\\");
    const std::string photo = ssaver::encodeJpeg(ssaver::testing::solid(4000, 3000, 0x336699), 90);
    std::filesystem::create_directories(root.file("photos"));
    for (int n = 0; n < 1000; ++n) writeBytes(root.file("photos\\" + std::to_string(1000 + n) + ".jpg"), photo);
    StudioDriver studio(root.path());
    chooseFolder(studio, 'N', std::filesystem::path(root.path()).parent_path().filename().string(),
                 {VK_RIGHT, VK_RIGHT}, "photos");
    HWND cancel = nullptr;
    REQUIRE(waitFor([&] { return (cancel = findDescendantWithText(studio.window(), "Button", "Cancel")) &&
                                 IsWindowVisible(cancel); }, 10000));
    // The window answers while the worker reads the pictures.
    for (int n = 0; n < 5; ++n) {
        DWORD_PTR ignored = 0;
        CHECK(SendMessageTimeoutA(studio.window(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 100, &ignored) != 0);
        Sleep(50);
    }
    const RECT button = [&] {
        RECT r{};
        GetClientRect(cancel, &r);
        return r;
    }();
    clickAt(cancel, button.right / 2, button.bottom / 2);
    waitFor([&] { return studio.report().find("Cancelled") != std::string::npos; }, 30000);
    INFO("progress ", SendMessageA(findVisibleDescendant(studio.window(), "msctls_progress32"), PBM_GETPOS, 0, 0));
    REQUIRE(studio.report() == "Cancelled: no new show was made.");
    CHECK(studio.rows().empty());
    CHECK(studio.title() == "Show Studio");
    CHECK_FALSE(IsWindowVisible(cancel));
    // Nothing to lose: closing asks nothing.
    pressKey(VK_F4, true);
    CHECK(studio.run().waitExit(15000) == std::optional<DWORD>(0));
}

TEST_CASE("studio: a save runs beside the window, which answers and shows its progress") {
    // 100 photos to make into slides: a few seconds of work on this machine.
    TempFolder root("save", "C:\\");
    const std::string photo = ssaver::encodeJpeg(ssaver::testing::solid(2400, 1800, 0x336699), 90);
    std::filesystem::create_directories(root.file("photos"));
    std::filesystem::create_directories(root.file("show"));
    for (int n = 0; n < 100; ++n) writeBytes(root.file("photos\\" + std::to_string(1000 + n) + ".jpg"), photo);
    StudioDriver studio(root.path());
    chooseFolder(studio, 'N', std::filesystem::path(root.path()).parent_path().filename().string(),
                 {VK_RIGHT, VK_RIGHT}, "photos");
    REQUIRE(studio.waitForRows(100));

    chooseFolder(studio, 'S', "photos", {'S'}, "show");
    HWND progress = nullptr;
    REQUIRE(waitFor([&] { return (progress = findVisibleDescendant(studio.window(), "msctls_progress32")); }, 10000));
    // The window answers while the worker makes the slides, and the bar moves.
    for (int n = 0; n < 5; ++n) {
        DWORD_PTR ignored = 0;
        CHECK(SendMessageTimeoutA(studio.window(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG,
                                  static_cast<UINT>(timeLimitMs(100)), &ignored) != 0);
        Sleep(50);
    }
    CHECK(waitFor([&] { return SendMessageA(progress, PBM_GETPOS, 0, 0) > 0; }, 30000));
    CHECK(studio.title() == "New show* - Show Studio");
    waitFor([&] { return studio.title() == "show - Show Studio"; }, 120000);
    REQUIRE(studio.title() == "show - Show Studio");
    CHECK_FALSE(IsWindowVisible(progress));
    CHECK(exists(root.file("show\\Image100.dat")));
    CHECK(studio.report().find("Saved 100 slides") != std::string::npos);
}

TEST_CASE("studio: the preview pane plays the selected slide's transition from the slide before, again and again") {
    DataFolder data;
    data.writeSolidBitmap(1, 200, 150, 0x0000FF);  // red, as 0x00BBGGRR
    data.writeSolidBitmap(2, 200, 150, 0xFF0000);  // blue
    data.writeDescriptor(1, {"5", "128", "40", "", ""});
    data.writeDescriptor(2, {"5", "1", "40", "", ""});
    data.writeShowSettings();
    std::string folder = data.path();
    folder.pop_back();  // a backslash before the closing quote would escape it
    StudioDriver studio(data.path(), "\"" + folder + "\"");
    REQUIRE(studio.waitForRows(2));
    HWND pane = findVisibleDescendant(studio.window(), "SSaverStudioPreview");
    REQUIRE(pane);
    // The second slide, by keyboard: the list has the focus once a show opens.
    pressKey(VK_DOWN);
    const POINT origin = clientOrigin(pane);
    const SIZE size = clientSize(pane);
    const RECT centre{origin.x + size.cx / 2, origin.y + size.cy / 2, origin.x + size.cx / 2 + 1,
                      origin.y + size.cy / 2 + 1};
    const auto shows = [&](std::uint32_t rgb) {
        return waitFor(
            [&] {
                const std::uint32_t seen = captureArea(centre).pixels.at(0);
                for (int shift : {0, 8, 16})
                    if (std::abs(static_cast<int>((seen >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF)) > 12)
                        return false;
                return true;
            },
            10000);
    };
    constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;
    for (int round = 0; round < 2; ++round) {
        CAPTURE(round);
        CHECK(shows(kRed));
        CHECK(shows(kBlue));
    }
    // Nothing unsaved: closing asks nothing.
    pressKey(VK_F4, true);
    CHECK(studio.run().waitExit(15000) == std::optional<DWORD>(0));
}

TEST_CASE("studio: a data folder with faults opens with its findings listed, and nothing is written") {
    DataFolder data;
    data.writeMinimalShow();
    data.writeDescriptor(2, {"5", "128", "40", "", ""});  // a slide without its picture
    const auto snapshot = [&] {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(data.path()))
            files.push_back(entry.path().filename().string() + " " + readBytes(entry.path().string()));
        std::sort(files.begin(), files.end());
        return files;
    };
    const std::vector<std::string> before = snapshot();
    std::string folder = data.path();
    folder.pop_back();
    StudioDriver studio(data.path(), "\"" + folder + "\"");
    REQUIRE(waitFor([&] { return studio.report().find("Opened") != std::string::npos; }, 30000));
    const std::string report = studio.report();
    CHECK(report.find("Image002") != std::string::npos);
    CHECK(report.find("found nothing") == std::string::npos);
    CHECK(studio.title() == std::filesystem::path(folder).filename().string() + " - Show Studio");
    // Opened and not changed: closing asks nothing.
    pressKey(VK_F4, true);
    CHECK(studio.run().waitExit(15000) == std::optional<DWORD>(0));
    CHECK(snapshot() == before);
}

TEST_CASE("studio: a large data folder opens beside the window, which answers, and Cancel keeps the show open before") {
    // 800 slides of 12-megapixel photos, each a flat colour so that the folder
    // stays small: the check decodes every one, which takes seconds, and the
    // slides are listed before it ends.
    DataFolder small;
    small.writeMinimalShow();
    std::string smallFolder = small.path();
    smallFolder.pop_back();
    TempFolder root("open", "C:\\");
    const std::string photo = ssaver::encodeJpeg(ssaver::testing::solid(4000, 3000, 0x336699), 90);
    std::filesystem::create_directories(root.file("large"));
    writeBytes(root.file("large\\Data.dat"), readBytes(small.file("Data.dat")));
    const std::string descriptor = readBytes(small.file(slideName(1, ".dat")));
    for (int slide = 1; slide <= 800; ++slide) {
        writeBytes(root.file("large\\" + slideName(slide, ".dat")), descriptor);
        writeBytes(root.file("large\\" + slideName(slide, ".jpg")), photo);
    }
    StudioDriver studio(root.path(), "\"" + smallFolder + "\"");
    REQUIRE(waitFor([&] { return studio.report().find("Opened") != std::string::npos; }, 30000));
    const std::string shown = std::filesystem::path(smallFolder).filename().string() + " - Show Studio";
    REQUIRE(studio.title() == shown);

    chooseFolder(studio, 'O', std::filesystem::path(root.path()).parent_path().filename().string(),
                 {VK_RIGHT, VK_RIGHT}, "large");
    REQUIRE(studio.waitForRows(800));
    HWND cancel = findDescendantWithText(studio.window(), "Button", "Cancel");
    REQUIRE(cancel);
    CHECK(IsWindowVisible(cancel));
    CHECK(studio.report().find("checking") != std::string::npos);
    // The window answers while the worker checks the pictures.
    for (int n = 0; n < 5; ++n) {
        DWORD_PTR ignored = 0;
        CHECK(SendMessageTimeoutA(studio.window(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG,
                                  static_cast<UINT>(timeLimitMs(100)), &ignored) != 0);
        Sleep(50);
    }
    RECT button{};
    GetClientRect(cancel, &button);
    clickAt(cancel, button.right / 2, button.bottom / 2);
    waitFor([&] { return studio.report().find("Cancelled") != std::string::npos; }, 30000);
    REQUIRE(studio.report() == "Cancelled: " + root.file("large") + " was not opened.");
    CHECK(studio.rows().size() == 1);
    CHECK(studio.title() == shown);
    CHECK_FALSE(IsWindowVisible(cancel));
    // The show open before, unchanged: closing asks nothing.
    pressKey(VK_F4, true);
    CHECK(studio.run().waitExit(15000) == std::optional<DWORD>(0));
}

namespace {

// Pictures in "Café" and its sub-folder "Фото", and two data folders beside
// them: "Été", which code page 1252 holds, and "Шоу", which it does not. The
// studio starts in the folder that holds them all.
struct NamedPictures {
    TempFolder root{"studio", "C:\\"};
    NamedFolders names{root.path() + "names"};
    std::string pictures = names.in("Café");
    std::string westernShow = names.in("Été");
    std::string cyrillicShow = names.in("Шоу");

    NamedPictures() {
        for (const std::string& folder : {names.in("Café\\Фото"), westernShow, cyrillicShow})
            std::filesystem::create_directories(ssaver::pathFromUtf8(folder));
        writeNamedFile(pictures + "\\été.jpg", ssaver::encodeJpeg(solidPicture(320, 240, 0xFF0000), 90));
        writeNamedFile(pictures + "\\Фото\\Зима 1.jpg", ssaver::encodeJpeg(solidPicture(320, 240, 0x0000FF), 90));
    }

    // A new show from "Café", chosen from the working folder, as its first folder.
    void newShow(const StudioDriver& studio) const {
        chooseFolderStepping(
            studio, [] { pressKeyWith(VK_CONTROL, 'N'); }, "names", {VK_RIGHT, VK_RIGHT}, VK_DOWN, "Café");
        REQUIRE(studio.waitForRows(2));
    }
    // Saves the show never saved: the chooser starts at the picture folder.
    void saveInto(const StudioDriver& studio, const std::string& folder) const {
        chooseFolderStepping(studio, [] { pressKeyWith(VK_CONTROL, 'S'); }, "Café", {}, VK_DOWN, folder);
    }
};

}  // namespace

// Under Wine the folder chooser, opened a third time in a process, comes up
// at the desktop instead of the folder it is told to start at: each case
// opens it twice.
TEST_CASE("studio: pictures and folders named in any language make a show that saves and checks clean") {
    const NamedPictures named;
    StudioDriver studio(named.names.root);
    named.newShow(studio);
    std::vector<std::string> listed = fileNames(studio);
    std::sort(listed.begin(), listed.end());
    CHECK(listed == std::vector<std::string>{"été.jpg", "Зима 1.jpg"});
    CHECK(studio.report().find("2 pictures found in " + named.pictures) != std::string::npos);
    CHECK(studio.title() == "New show* - Show Studio");

    named.saveInto(studio, "Été");
    waitFor([&] { return studio.title() == "Été - Show Studio"; }, 60000);
    REQUIRE(studio.title() == "Été - Show Studio");
    for (const char* file : {"Image001.jpg", "Image002.jpg", "Image002.dat"})
        CHECK_MESSAGE(std::filesystem::exists(ssaver::pathFromUtf8(named.westernShow + "\\" + file)), file);
    const ProgramRun check = runWide(makerPath(), {"--check", named.westernShow}, named.root);
    INFO(check.output);
    CHECK(check.code == 0);
    CHECK(studio.rows().size() == 2);
}

TEST_CASE("studio: a data folder whose path the players' code page cannot hold is refused in ssaver-make's words") {
    const NamedPictures named;
    StudioDriver studio(named.names.root);
    named.newShow(studio);
    named.saveInto(studio, "Шоу");
    HWND box = studio.waitForDialog();
    REQUIRE(box);
    std::string message = StudioDriver::messageOf(box);
    if (!message.empty() && message.back() == '.') message.pop_back();
    CHECK(message.find("cannot be written in code page 1252") != std::string::npos);
    const ProgramRun maker = runWide(makerPath(), {named.pictures, named.cyrillicShow}, named.root);
    CHECK(maker.code == 1);
    INFO(maker.output);
    CHECK(maker.output.find(message) != std::string::npos);
    pressKey(VK_RETURN);
    REQUIRE(studio.waitForNoDialog());
    // Refused before anything was made: nothing there, nothing beside it.
    CHECK(std::filesystem::is_empty(ssaver::pathFromUtf8(named.cyrillicShow)));
    std::size_t beside = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(ssaver::pathFromUtf8(named.names.root)))
        ++beside;
    CHECK(beside == 3);
    CHECK(studio.title() == "New show* - Show Studio");
}

TEST_CASE("studio: a slide set to start the music and loop it saves so, each switch one undoable step") {
    TempFolder root("studio", "C:\\");
    CreateDirectoryA(root.file("pictures").c_str(), nullptr);
    int n = 0;
    for (const std::uint32_t colour : {0xFF0000u, 0x00FF00u, 0x0000FFu})
        writeBytes(root.file("pictures\\" + std::string(1, static_cast<char>('a' + n++)) + ".jpg"),
                   ssaver::encodeJpeg(solidPicture(320, 240, colour), 90));
    writeBytes(root.file("tune.wav"), waveFile(std::vector<std::int16_t>(800, 0), 1, 8000));
    const std::string data = root.file("show");
    const ProgramRun made = runWide(makerPath(), {"--music", root.file("tune.wav"), root.file("pictures"), data}, root);
    INFO(made.output);
    REQUIRE(made.code == 0);
    // The descriptor's music line: the file the slide starts.
    const auto music = [&](int slide) {
        const std::vector<std::string> lines = fileLines(data + "\\Image00" + std::to_string(slide) + ".dat");
        return lines.size() > 3 ? lines[3] : std::string();
    };
    REQUIRE(music(1) == "tune.wav");  // only slide 1 starts it
    REQUIRE(music(2).empty());

    StudioDriver studio(root.path(), "\"" + data + "\"");
    REQUIRE(studio.waitForRows(3));
    const auto loops = [&] {
        for (HWND button : findDescendants(studio.window(), "Button"))
            if (windowCaption(button) == "L&oops it") return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
        return false;
    };
    studio.clickRow(1);
    pause(300);
    pressKey('M', true);  // starts the music
    pause(300);
    pressKey('O', true);  // and loops it
    waitFor(loops, 5000);
    REQUIRE(loops());
    pressKeyWith(VK_CONTROL, 'Z');
    waitFor([&] { return !loops(); }, 5000);
    CHECK_FALSE(loops());
    pressKeyWith(VK_CONTROL, 'Y');
    waitFor(loops, 5000);
    CHECK(loops());
    pressKeyWith(VK_CONTROL, 'S');
    waitFor([&] { return studio.title() == "show - Show Studio"; }, 60000);
    REQUIRE(studio.title() == "show - Show Studio");

    const std::vector<std::string> second = fileLines(data + "\\Image002.dat");
    REQUIRE(second.size() >= 5);
    CHECK(second[3] == "tune.wav");
    CHECK(second[4] == "TRUE");
    CHECK(music(1) == "tune.wav");
    CHECK(music(3).empty());
    RunningSaver check(makerPath(), "--check \"" + data + "\"");
    CHECK(check.waitExit(60000) == std::optional<DWORD>(0));
}

namespace {

// The picture at the middle of each row's image, as 0xRRGGBB.
std::vector<std::uint32_t> rowPictures(const StudioDriver& studio) {
    const POINT origin = clientOrigin(studio.list());
    std::vector<std::uint32_t> pictures;
    for (int row = 0; row < static_cast<int>(studio.rows().size()); ++row) {
        const RECT icon = studio.rowRect(row, LVIR_ICON);
        const int x = origin.x + (icon.left + icon.right) / 2, y = origin.y + (icon.top + icon.bottom) / 2;
        pictures.push_back(captureArea({x, y, x + 1, y + 1}).pixels.at(0));
    }
    return pictures;
}

bool looksLike(std::uint32_t seen, std::uint32_t rgb) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((seen >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF)) > 24) return false;
    return true;
}

// The list draws a selected row's picture tinted while it has the focus:
// the focus goes to the slide's display time first.
bool showPictures(const StudioDriver& studio, const std::vector<std::uint32_t>& expected) {
    pressKey('T', true);
    return waitFor(
        [&] {
            const std::vector<std::uint32_t> seen = rowPictures(studio);
            if (seen.size() != expected.size()) return false;
            for (std::size_t n = 0; n < seen.size(); ++n)
                if (!looksLike(seen[n], expected[n])) return false;
            return true;
        },
        15000);
}

}  // namespace

TEST_CASE("studio: each slide's picture comes into the list; a row dragged with the mouse moves and Ctrl+Z puts it back") {
    DataFolder data;
    // As 0x00BBGGRR, and as the screen shows them.
    const std::vector<std::uint32_t> colours{0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};
    const std::uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, yellow = 0xFFFF00;
    StudioDriver studio(data.path(), writeSolidShow(data, colours, {"5", "128", "40", "", ""}));
    REQUIRE(studio.waitForRows(4));
    const std::vector<std::string> before{"Image001.bmp", "Image002.bmp", "Image003.bmp", "Image004.bmp"};
    REQUIRE(fileNames(studio) == before);
    REQUIRE(showPictures(studio, {red, green, blue, yellow}));

    const struct {
        const char* name;
        int row, onto;
        std::vector<std::string> after;
        std::vector<std::uint32_t> pictures;
    } drags[] = {
        {"up to the top", 2, 0, {"Image003.bmp", "Image001.bmp", "Image002.bmp", "Image004.bmp"}, {blue, red, green, yellow}},
        {"down below the last", 0, 4, {"Image002.bmp", "Image003.bmp", "Image004.bmp", "Image001.bmp"}, {green, blue, yellow, red}},
        {"one place down", 1, 3, {"Image001.bmp", "Image003.bmp", "Image002.bmp", "Image004.bmp"}, {red, blue, green, yellow}},
        {"onto itself", 1, 1, before, {red, green, blue, yellow}},
    };
    for (const auto& drag : drags) {
        CAPTURE(drag.name);
        studio.dragRow(drag.row, drag.onto);
        waitFor([&] { return fileNames(studio) == drag.after; }, 10000);
        CHECK(fileNames(studio) == drag.after);
        CHECK(showPictures(studio, drag.pictures));
        if (drag.after == before) {
            // Nothing moved: nothing to undo.
            CHECK(studio.title().find('*') == std::string::npos);
            continue;
        }
        CHECK(studio.title().find('*') != std::string::npos);
        pressKeyWith(VK_CONTROL, 'Z');
        waitFor([&] { return fileNames(studio) == before; }, 10000);
        CHECK(fileNames(studio) == before);
        CHECK(showPictures(studio, {red, green, blue, yellow}));
    }
    // Every move undone: closing asks nothing.
    pressKey(VK_F4, true);
    CHECK(studio.run().waitExit(15000) == std::optional<DWORD>(0));
}

TEST_CASE("studio: the Slide menu sorts the phone's pictures by name and by capture time, each sort undone by Ctrl+Z") {
    TempFolder root("sorting", "C:\\");
    const ssaver::testing::PhoneFolder phone(root.path());
    StudioDriver studio(root.path());
    chooseFolder(studio, 'N', std::filesystem::path(root.path()).parent_path().filename().string(),
                 {VK_RIGHT, VK_RIGHT}, "phone");
    REQUIRE(studio.waitForRows(5));
    // Names as a person reads them, the same name's letter case apart; the
    // capture times by EXIF, the HEIC's own block and the files' times.
    const std::vector<std::string> byTime{"cover.bmp", "IMG_0001.JPG", "IMG_0001.jpg", "IMG_0002.HEIC", "IMG_0002.bmp"};
    const std::vector<std::string> byName{"cover.bmp", "IMG_0001.JPG", "IMG_0001.jpg", "IMG_0002.bmp", "IMG_0002.HEIC"};
    REQUIRE(fileNames(studio) == byTime);
    const auto menu = [](WORD item) {
        return [item] {
            pressKey('S', true);  // the Slide menu
            pause(300);
            pressKey(item);
        };
    };
    const auto undo = [] { pressKeyWith(VK_CONTROL, 'Z'); };
    const struct {
        const char* name;
        std::function<void()> step;
        std::vector<std::string> after;
    } steps[] = {
        {"sort by name", menu('N'), byName},
        {"sort by capture time", menu('T'), byTime},
        {"undo the sort by capture time", undo, byName},
        {"undo the sort by name", undo, byTime},
    };
    for (const auto& step : steps) {
        CAPTURE(step.name);
        step.step();
        waitFor([&] { return fileNames(studio) == step.after; }, 10000);
        CHECK(fileNames(studio) == step.after);
    }
    // A new show is never saved: closing asks, and No closes.
    pressKey(VK_F4, true);
    REQUIRE(studio.waitForDialog());
    pressKey('N');
    CHECK(studio.run().waitExit(15000) == std::optional<DWORD>(0));
}

TEST_CASE("studio: Slide > Add pictures and Add folder put the pictures after the selection, Ctrl+Z takes them out, "
          "and the show saves as the list shows it") {
    using namespace ssaver::testing;
    // The pictures not in the temp folder: the folder chooser's tree does not
    // show the profile's hidden folders.
    TempFolder root("adding", "C:\\");
    const std::string pictures = root.file("pictures"), views = root.file("views");
    for (const std::string& folder : {pictures, views}) CreateDirectoryA(folder.c_str(), nullptr);
    const auto writePicture = [](const std::string& path, std::uint32_t rgb) {
        writeBytes(path, ssaver::encodeJpeg(solidPicture(200, 150, rgb), 90));
    };
    writePicture(pictures + "\\sand.jpg", kYellow);
    writePicture(pictures + "\\sea.jpg", kCyan);
    writeBytes(pictures + "\\notes.txt", "not a picture");
    writePicture(views + "\\dawn.jpg", kMagenta);
    writePicture(views + "\\dusk.jpg", kGrey);
    // Taken in name order too, by the files' times, as neither has EXIF.
    const auto taken = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
    std::filesystem::last_write_time(views + "\\dawn.jpg", taken);
    std::filesystem::last_write_time(views + "\\dusk.jpg", taken + std::chrono::hours(1));

    DataFolder data;
    // Red, green and blue; the choosers start at the working folder.
    const std::string opening = writeSolidShow(data, {0x0000FF, 0x00FF00, 0xFF0000}, {"3", "12", "40", "", ""});
    StudioDriver studio(root.path(), opening);
    REQUIRE(studio.waitForRows(3));
    const std::vector<std::string> opened{"Image001.bmp", "Image002.bmp", "Image003.bmp"};
    REQUIRE(fileNames(studio) == opened);
    const auto slideMenu = [](WORD item) {
        pressKey('S', true);
        pause(300);
        pressKey(item);
    };

    // Two pictures and a text file by name in the file chooser, after slide 1,
    // in the order they were named; the text file named in the report.
    studio.clickRow(0);
    slideMenu('P');
    REQUIRE(studio.waitForDialog());
    pause(500);
    typeChars(pictures);
    pressKey(VK_RETURN);  // into the folder
    pause(1000);
    pressKey(VK_HOME);
    pressKeyWith(VK_SHIFT, VK_END);
    typeChars("\"sea.jpg\" \"sand.jpg\" \"notes.txt\"");
    pressKey(VK_RETURN);
    REQUIRE(studio.waitForNoDialog());
    const std::vector<std::string> withPictures{"Image001.bmp", "sea.jpg", "sand.jpg", "Image002.bmp", "Image003.bmp"};
    waitFor([&] { return fileNames(studio) == withPictures; }, 10000);
    REQUIRE(fileNames(studio) == withPictures);
    CHECK(studio.rows()[1] == "2|sea.jpg|5 s|Random");
    CHECK(studio.rows()[3] == "4|Image002.bmp|3 s|12");
    CHECK(studio.report().find("2 pictures added.") != std::string::npos);
    CHECK(studio.report().find("Passed over, not a picture: " + pictures + "\\notes.txt") != std::string::npos);
    CHECK(studio.title().find('*') != std::string::npos);

    // Taken out whole by one Ctrl+Z, and back by Ctrl+Y.
    pressKeyWith(VK_CONTROL, 'Z');
    waitFor([&] { return fileNames(studio) == opened; }, 10000);
    CHECK(fileNames(studio) == opened);
    CHECK(studio.title().find('*') == std::string::npos);
    pressKeyWith(VK_CONTROL, 'Y');
    waitFor([&] { return fileNames(studio) == withPictures; }, 10000);
    REQUIRE(fileNames(studio) == withPictures);

    // A folder after the last slide: its chooser starts where the pictures
    // came from, and its neighbour is taken.
    studio.clickRow(4);
    chooseFolderStepping(studio, [&] { slideMenu('F'); }, "pictures", {}, VK_DOWN, "views");
    REQUIRE(studio.waitForRows(7));
    const std::vector<std::string> withFolder{"Image001.bmp", "sea.jpg",  "sand.jpg", "Image002.bmp",
                                              "Image003.bmp", "dawn.jpg", "dusk.jpg"};
    CHECK(fileNames(studio) == withFolder);
    CHECK(studio.report().find("2 pictures added from " + views + ".") != std::string::npos);
    pressKeyWith(VK_CONTROL, 'Z');
    waitFor([&] { return fileNames(studio) == withPictures; }, 10000);
    CHECK(fileNames(studio) == withPictures);
    pressKeyWith(VK_CONTROL, 'Y');
    waitFor([&] { return fileNames(studio) == withFolder; }, 10000);
    REQUIRE(fileNames(studio) == withFolder);

    // Saved in place: a slide's picture and descriptor for each row, in the
    // list's order, and ssaver-make finds nothing to report.
    pressKeyWith(VK_CONTROL, 'S');
    waitFor([&] { return studio.title().find('*') == std::string::npos; }, 60000);
    REQUIRE(studio.title().find('*') == std::string::npos);
    const auto solid = [](const char* colour) {
        const std::string c = colour;
        return "200x150 " + c + " " + c + " " + c + " " + c;
    };
    CHECK(slidesOf(data.path(), 7) == joined({solid("red"), solid("cyan"), solid("yellow"), solid("green"),
                                              solid("blue"), solid("magenta"), solid("grey")}));
    CHECK_FALSE(exists(data.file("Image008.dat")));
    const std::vector<std::pair<std::string, std::string>> timings{{"3", "12"}, {"5", "0"}, {"5", "0"}, {"3", "12"},
                                                                   {"3", "12"}, {"5", "0"}, {"5", "0"}};
    for (int n = 1; n <= 7; ++n) {
        CAPTURE(n);
        const std::vector<std::string> descriptor = fileLines(data.file(slideName(n, ".dat")));
        REQUIRE(descriptor.size() >= 2);
        CHECK(std::pair(descriptor[0], descriptor[1]) == timings[static_cast<std::size_t>(n - 1)]);
    }
    RunningSaver check(makerPath(), "--check " + opening);
    CHECK(check.waitExit(60000) == std::optional<DWORD>(0));
    pressKey(VK_F4, true);
    CHECK(studio.run().waitExit(15000) == std::optional<DWORD>(0));
}
