#pragma once
// A fresh empty folder under the system's temporary folder, removed with
// everything in it when the test ends.
#include "base/utf8_path.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

namespace ssaver::test {

class ScratchFolder {
public:
    ScratchFolder() {
        static std::atomic<unsigned> counter{0};
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = std::filesystem::temp_directory_path() /
                ("ssaver-imaging-" + std::to_string(stamp) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Path of `name` inside the folder, in the form the program's file functions take.
    std::string file(const std::string& name) const { return utf8Of(path_ / pathFromUtf8(name)); }

    // Names of everything in the folder.
    std::set<std::string> names() const {
        std::set<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            out.insert(utf8Of(entry.path().filename()));
        return out;
    }

private:
    std::filesystem::path path_;
};

}  // namespace ssaver::test
