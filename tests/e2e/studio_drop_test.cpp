// A data folder dropped on the studio's window from a file manager (by XDND,
// as on the X desktop Wine runs on) opens as File > Open opens it: its slides
// listed, the title naming it, first in File > Recent shows, a name beyond
// ASCII whole; a dropped file, which is no data folder, gets File > Open's
// message and changes nothing.
#include "harness/file_drop.h"
#include "harness/harness.h"
#include "harness/studio_driver.h"

#include "base/utf8_path.h"
#include "studio_win32/recent_shows_key.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace e2e;
using ssaver::win32::kRecentShowsKey;

namespace {

// The stored list, "1" first, in UTF-8.
std::vector<std::string> storedRecentShows() {
    std::vector<std::string> folders;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRecentShowsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return folders;
    for (int n = 1; n <= 6; ++n) {
        wchar_t text[MAX_PATH + 1] = L"";
        DWORD size = sizeof text - sizeof text[0], type = 0;
        if (RegQueryValueExW(key, std::to_wstring(n).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text), &size) ==
            ERROR_SUCCESS)
            folders.push_back(ssaver::utf8Of(std::filesystem::path(std::wstring(text))));
    }
    RegCloseKey(key);
    return folders;
}

// The middle of the slide list, where a person lets a dragged folder go.
POINT listMiddle(const StudioDriver& studio) {
    RECT rect{};
    GetWindowRect(studio.list(), &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// A data folder of `slides` slides under `name` (UTF-8) in `parent`, moved
// back under its first name for its own removal.
class NamedShow {
public:
    NamedShow(const TempFolder& parent, const std::string& name, int slides)
        : path_(ssaver::utf8Of(ssaver::pathFromUtf8(parent.path()) / ssaver::pathFromUtf8(name))) {
        for (int n = 1; n <= slides; ++n) {
            data_.writeSolidBitmap(n, 64, 48, 0x0000FFu * static_cast<unsigned>(n));
            data_.writeDescriptor(n, {"5", "128", "40", "", ""});
        }
        data_.writeShowSettings();
        std::filesystem::rename(ssaver::pathFromUtf8(data_.path()), ssaver::pathFromUtf8(path_));
    }
    ~NamedShow() {
        std::error_code ignored;
        std::filesystem::rename(ssaver::pathFromUtf8(path_), ssaver::pathFromUtf8(data_.path()), ignored);
    }
    const std::string& path() const { return path_; }

private:
    DataFolder data_;
    std::string path_;
};

}  // namespace

TEST_CASE("studio: a data folder dropped on the window from a file manager opens and joins Recent shows; "
          "a dropped file is refused as File > Open refuses it, and nothing changes") {
    RegDeleteKeyW(HKEY_CURRENT_USER, kRecentShowsKey);
    TempFolder work("drop");
    const NamedShow before(work, "Before", 2);
    const NamedShow plain(work, "Harbour", 3);
    const NamedShow accented(work, "Été à l'île", 1);
    const std::string file = work.file("notes.txt");
    writeBytes(file, "not a show\r\n");

    struct Case {
        std::string what;
        std::string dropped;
        std::optional<int> openedRows;  // none: refused, the show before kept
        const char* titleName;
    };
    const Case cases[] = {
        {"a data folder", plain.path(), 3, "Harbour"},
        {"a data folder named beyond ASCII", accented.path(), 1, "Été à l'île"},
        {"a file", file, std::nullopt, "Before"},
    };
    for (const Case& c : cases) {
        INFO(c.what);
        StudioDriver studio(work.path(), "\"" + before.path() + "\"");
        REQUIRE(studio.waitForRows(2));
        REQUIRE(waitFor([&] { return studio.report().find("Opened " + before.path()) != std::string::npos; }, 60000));
        const std::vector<std::string> rowsBefore = studio.rows();

        REQUIRE(dropFromFileManager(listMiddle(studio), c.dropped) == "finished");
        if (c.openedRows) {
            CHECK(waitFor([&] { return studio.report().find("Opened " + c.dropped) != std::string::npos; }, 60000));
            CHECK(studio.rows().size() == static_cast<std::size_t>(*c.openedRows));
            CHECK(storedRecentShows() == std::vector<std::string>{c.dropped, before.path()});
        } else {
            HWND message = studio.waitForDialog();
            REQUIRE(message);
            CHECK(StudioDriver::messageOf(message).find(c.dropped + ": no such folder") != std::string::npos);
            pressKey(VK_RETURN);
            CHECK(studio.waitForNoDialog());
            CHECK(studio.rows() == rowsBefore);
            CHECK(studio.report().find("Not opened: " + c.dropped) != std::string::npos);
            CHECK(storedRecentShows() == std::vector<std::string>{before.path()});
        }
        CHECK(studio.title().rfind(std::string(c.titleName) + " - ", 0) == 0);
        studio.run().kill();
        RegDeleteKeyW(HKEY_CURRENT_USER, kRecentShowsKey);
    }
}
