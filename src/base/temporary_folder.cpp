#include "base/temporary_folder.h"

#include "base/error.h"
#include "base/replacing_file.h"
#include "base/utf8_path.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace ssaver {

TemporaryFolder::TemporaryFolder(const std::string& parent, const std::string& prefix, RandomBits randomBits) {
    for (int attempt = 1; attempt <= ReplacingFile::kNameTries; ++attempt) {
        const std::string name = ReplacingFile::temporaryPathFor(prefix, randomBits());
        const fs::path folder = pathFromUtf8(parent) / pathFromUtf8(name.substr(0, name.size() - 4));
        std::error_code error;
        // False when anything, a link included, has the name already: only a
        // folder made here and now is taken.
        if (!fs::create_directory(folder, error)) {
            if (error && error != std::errc::file_exists) break;
            continue;
        }
        // Before anything is put in it; no one else could have put anything
        // there yet, as the folder takes no one else's writes.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
        if (error) {
            fs::remove(folder, error);
            break;
        }
        path_ = utf8Of(folder);
        return;
    }
    throw AppError("cannot make a temporary folder in " + parent);
}

TemporaryFolder::TemporaryFolder(const std::string& prefix) : TemporaryFolder(utf8Of(fs::temp_directory_path()), prefix) {}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    fs::remove_all(pathFromUtf8(path_), ignored);
}

std::string TemporaryFolder::file(const std::string& name) const { return utf8Of(pathFromUtf8(path_) / pathFromUtf8(name)); }

std::string TemporaryFolder::writeFile(const std::string& name, const std::string& bytes) const {
    const std::string path = file(name);
    File out(path, File::Mode::CreateNew);
    std::error_code error;
    fs::permissions(pathFromUtf8(path), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace,
                    error);
    if (error) {
        out.discard();
        throw InOutError(kIoAccessDenied);
    }
    out.write(bytes.data(), bytes.size());
    out.close();
    return path;
}

}  // namespace ssaver
