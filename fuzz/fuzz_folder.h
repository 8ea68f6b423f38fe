#pragma once
// A private temporary folder for one fuzzing process: the readers that take a
// path get their input through files written here. Removed when the process
// ends normally.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "base/file.h"

namespace ssaver::fuzz {

class FuzzFolder {
public:
    // Made new by mkdtemp under a name no one can guess: a folder another user
    // made first could hand the readers its own files.
    explicit FuzzFolder(const char* tag) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("ssaver-fuzz-" + std::string(tag) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~FuzzFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    // The folder as the data files take it: a prefix that ends in a separator.
    std::string dataPath() const { return (path_ / "").string(); }

    // Creates or replaces `name` with exactly `bytes`.
    void write(const std::string& name, std::string_view bytes) const {
        File file(dataPath() + name, File::Mode::CreateOrReplace);
        if (!bytes.empty()) file.write(bytes.data(), bytes.size());
        file.close();
    }
    void remove(const std::string& name) const { removeFile(dataPath() + name); }

private:
    std::filesystem::path path_;
};

// Splits the fuzz input into up to `N` files at a separator line, so one input
// can drive a reader that looks at several files. A part that is absent (fewer
// separators than parts) means the file does not exist.
constexpr std::string_view kPartSeparator = "\n=====\n";

template <std::size_t N>
struct InputParts {
    std::string_view text[N];
    bool present[N] = {};
};

template <std::size_t N>
InputParts<N> splitInput(const std::uint8_t* data, std::size_t size) {
    InputParts<N> parts;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (std::size_t i = 0; i < N; ++i) {
        parts.present[i] = true;
        const std::size_t at = rest.find(kPartSeparator);
        if (at == std::string_view::npos || i + 1 == N) {
            parts.text[i] = rest;
            break;
        }
        parts.text[i] = rest.substr(0, at);
        rest.remove_prefix(at + kPartSeparator.size());
    }
    return parts;
}

}  // namespace ssaver::fuzz
