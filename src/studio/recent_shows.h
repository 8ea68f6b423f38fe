#pragma once
// The File menu's recent shows: the data folders opened or saved last, the
// newest first, each once. The list is kept short, and a folder that is gone
// when it is chosen leaves it. Where the list is stored is the window's part.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ssaver {

class RecentShows {
public:
    static constexpr std::size_t kMaxShows = 6;

    // `folders` as stored, newest first; blanks and repeats are passed over.
    explicit RecentShows(const std::vector<std::string>& folders = {});

    const std::vector<std::string>& folders() const { return folders_; }

    // `folder` was opened or saved: it comes first.
    void opened(const std::string& folder);
    void remove(const std::string& folder);

    // The folder of entry `index` when `exists` finds it there; a folder
    // that is gone is removed, and nothing is given.
    std::optional<std::string> choose(std::size_t index, const std::function<bool(const std::string&)>& exists);

private:
    std::vector<std::string> folders_;
};

// Two names of one folder on Windows: letter case and the kind of separator
// do not count, nor separators at the end.
bool sameFolder(const std::string& a, const std::string& b);

}  // namespace ssaver
