/*
 * Keeps a short list of folders, newest first, each stored without trailing separators. Every
 * comparison goes through sameFolder, which works on the text alone and never asks the disk; only
 * choose asks, through its callback.
 */
#include "studio/recent_shows.h"

#include "authoring/text_case.h"

#include <algorithm>

namespace ssaver {

namespace {

std::string withoutTrailingSeparators(std::string folder) {
    // "C:\" and "/" keep their separator, which makes them a root; "C:\Shows\\" becomes
    // "C:\Shows".
    while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/') && folder[folder.size() - 2] != ':')
        folder.pop_back();
    return folder;
}

std::string comparable(const std::string& folder) {
    std::string text = lowered(withoutTrailingSeparators(folder));
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

}  // namespace

bool sameFolder(const std::string& a, const std::string& b) { return comparable(a) == comparable(b); }

RecentShows::RecentShows(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        // Once the list is full the rest is passed over, so the newest entries stay.
        if (folder.empty() || folders_.size() == kMaxShows) continue;
        if (std::none_of(folders_.begin(), folders_.end(), [&](const std::string& known) { return sameFolder(known, folder); }))
            folders_.push_back(withoutTrailingSeparators(folder));
    }
}

void RecentShows::remove(const std::string& folder) {
    std::erase_if(folders_, [&](const std::string& known) { return sameFolder(known, folder); });
}

void RecentShows::opened(const std::string& folder) {
    if (folder.empty()) return;
    remove(folder);
    folders_.insert(folders_.begin(), withoutTrailingSeparators(folder));
    // The new entry is at the front, so the oldest one drops off.
    if (folders_.size() > kMaxShows) folders_.resize(kMaxShows);
}

std::optional<std::string> RecentShows::choose(std::size_t index,
                                               const std::function<bool(const std::string&)>& exists) {
    if (index >= folders_.size()) return std::nullopt;
    // A copy, because remove compares with this name while it erases the entry.
    const std::string folder = folders_[index];
    if (exists(folder)) return folder;
    remove(folder);
    return std::nullopt;
}

}  // namespace ssaver
