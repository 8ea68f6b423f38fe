// The File menu's recent shows: newest first, each folder once however it is
// written, at most a handful, and a folder that is gone leaves the list when
// it is chosen.
#include "studio/recent_shows.h"

#include "joined.h"

#include <doctest/doctest.h>

#include <set>
#include <string>
#include <vector>

using namespace ssaver;

namespace {

std::string listed(const RecentShows& shows) { return testing::joined(shows.folders()); }

}  // namespace

TEST_CASE("recent shows: opening and saving put a folder first, once, and the list stays short") {
    const struct {
        const char* what;
        std::vector<std::string> stored;
        std::vector<std::string> opened;
        const char* after;
    } cases[] = {
        {"a first show", {}, {"C:\\Shows\\Tide"}, "C:\\Shows\\Tide"},
        {"newest first", {"C:\\A"}, {"C:\\B", "C:\\C"}, "C:\\C | C:\\B | C:\\A"},
        {"opened again, it moves up",
         {"C:\\A", "C:\\B", "C:\\C"}, {"C:\\C"}, "C:\\C | C:\\A | C:\\B"},
        {"case, separators and a trailing one name the same folder",
         {"C:\\Shows\\Tide", "C:\\B"}, {"c:/shows/TIDE/"}, "c:/shows/TIDE | C:\\B"},
        {"a drive's root keeps its separator", {}, {"D:\\"}, "D:\\"},
        {"the oldest falls off",
         {"C:\\1", "C:\\2", "C:\\3", "C:\\4", "C:\\5", "C:\\6"}, {"C:\\7"}, "C:\\7 | C:\\1 | C:\\2 | C:\\3 | C:\\4 | C:\\5"},
        {"a stored list with blanks, repeats and too many",
         {"", "C:\\1", "c:\\1\\", "C:\\2", "C:\\3", "C:\\4", "C:\\5", "C:\\6", "C:\\7"}, {},
         "C:\\1 | C:\\2 | C:\\3 | C:\\4 | C:\\5 | C:\\6"},
        {"nothing opened from an empty name", {"C:\\A"}, {""}, "C:\\A"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        RecentShows shows(c.stored);
        for (const std::string& folder : c.opened) shows.opened(folder);
        CHECK(listed(shows) == c.after);
    }
}

TEST_CASE("recent shows: a chosen folder that is gone is dropped and not given") {
    const std::set<std::string> present = {"C:\\A", "C:\\C"};
    const auto exists = [&](const std::string& folder) { return present.count(folder) > 0; };
    const struct {
        std::size_t index;
        std::optional<std::string> given;
        const char* after;
    } cases[] = {
        {0, "C:\\A", "C:\\A | C:\\B | C:\\C"},
        {1, std::nullopt, "C:\\A | C:\\C"},
        {2, "C:\\C", "C:\\A | C:\\B | C:\\C"},
        {3, std::nullopt, "C:\\A | C:\\B | C:\\C"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.index);
        RecentShows shows({"C:\\A", "C:\\B", "C:\\C"});
        CHECK(shows.choose(c.index, exists) == c.given);
        CHECK(listed(shows) == c.after);
    }
}
