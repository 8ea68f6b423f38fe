/*
 * Walks a folder tree and sorts its files into pictures and skipped files. readPictureFolder
 * checks the top folder, then Walk::folder calls itself for each sub-folder it may enter and adds
 * to one shared FolderContents. naturalLess puts the names of each folder in order, and
 * pictureKindOf and skippedKindOf judge a file by its name, so no file is opened here.
 * skippedSummary turns the skipped list into a line for the author.
 */
#include "authoring/picture_folder.h"

#include "authoring/slide_picture.h"
#include "authoring/text_case.h"
#include "base/error.h"
#include "base/utf8_path.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace ssaver {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isOneOf(const std::string& text, std::initializer_list<std::string_view> choices) {
    return std::find(choices.begin(), choices.end(), text) != choices.end();
}

// The state of one walk: the two settings stay fixed while `contents` grows in the order of the
// visits. An empty `excluded` means that no folder is left out.
struct Walk {
    bool topOnly;
    fs::path excluded;
    FolderContents contents;

    void folder(const fs::path& path, const std::string& relative) {
        std::error_code error;
        // Names are gathered before any is handled, because a directory iterator promises no
        // order. An entry whose type cannot be read counts as a file.
        std::vector<std::string> files, folders;
        for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
            const std::string name = utf8Of(it->path().filename());
            std::error_code typeError;
            if (it->is_directory(typeError))
                folders.push_back(name);
            else
                files.push_back(name);
        }
        // A failed step ends the loop above just as the last entry does, so without this check a
        // half-read folder would pass for a whole one.
        if (error) throw AppError(utf8Of(path) + ": cannot read the folder (" + error.message() + ")");
        std::sort(files.begin(), files.end(), naturalLess);
        std::sort(folders.begin(), folders.end(), naturalLess);
        for (const std::string& name : files) {
            const std::string file = utf8Of(path / pathFromUtf8(name));
            // Hidden files include a copy's "._IMG_0001.JPG", which holds no picture.
            if (name[0] != '.' && pictureKindOf(name) != PictureKind::Other)
                contents.pictures.push_back({file, relative});
            else
                contents.skipped.push_back({file, skippedKindOf(name)});
        }
        // Sub-folders are left out without a trace here: their files do not reach the skipped list
        // either.
        if (topOnly) return;
        for (const std::string& name : folders) {
            if (name[0] == '.') continue;
            const fs::path sub = path / pathFromUtf8(name);
            // Compares the folders themselves, not their spelling, so a relative path or a link to
            // the excluded folder matches too.
            if (!excluded.empty() && fs::equivalent(sub, excluded, error)) continue;
            // Names below the top folder carry no "./": "2023" inside "." stays "2023", and "May"
            // inside that becomes "2023/May".
            folder(sub, relative == "." ? name : relative + "/" + name);
        }
    }
};

}  // namespace

// Walks both names at once, taking a run of digits as one step and any other byte as another. Only
// ASCII digits count as numbers.
bool naturalLess(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t iEnd = i, jEnd = j;
            while (iEnd < a.size() && isDigit(a[iEnd])) ++iEnd;
            while (jEnd < b.size() && isDigit(b[jEnd])) ++jEnd;
            std::string_view da(a.data() + i, iEnd - i), db(b.data() + j, jEnd - j);
            // Leading zeros do not count towards the value. A run of zeros alone finds no other
            // digit, and std::min then cuts it to nothing instead of past its end.
            da.remove_prefix(std::min(da.find_first_not_of('0'), da.size()));
            db.remove_prefix(std::min(db.find_first_not_of('0'), db.size()));
            // Without leading zeros the longer run is the larger number, so runs of any length
            // compare without being converted and cannot overflow: "10" beats "2" by its length.
            if (da.size() != db.size()) return da.size() < db.size();
            if (da != db) return da < db;
            i = iEnd;
            j = jEnd;
            continue;
        }
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[j]));
        if (ca != cb) return ca < cb;
        ++i;
        ++j;
    }
    // One name has run out, and the one with nothing left comes first: "img" before "img2".
    if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
    // Names equal so far, such as "IMG_2" and "img_02", still get a fixed order by their bytes.
    // Two different names therefore never tie, and the sorted order does not depend on how the
    // disk lists them.
    return a < b;
}

SkippedKind skippedKindOf(const std::string& fileName) {
    const std::string name = lowered(fileName);
    // Finder's and Explorer's own files, and anything hidden.
    if (name.empty() || name[0] == '.' || isOneOf(name, {"thumbs.db", "desktop.ini", "ehthumbs.db"}))
        return SkippedKind::SystemFile;
    // Checked after the hidden names, so "._clip.mov" is a system file and not a video.
    const std::string extension = lowered(utf8Of(pathFromUtf8(fileName).extension()));
    if (isOneOf(extension, {".mov", ".mp4", ".m4v", ".3gp", ".avi", ".mkv", ".mts", ".m2ts", ".webm", ".wmv",
                            ".mpg", ".mpeg"}))
        return SkippedKind::Video;
    // A phone's or an editor's notes about a photo: its edits, its metadata.
    if (isOneOf(extension, {".aae", ".xmp", ".thm"})) return SkippedKind::Sidecar;
    return SkippedKind::Other;
}

std::string skippedSummary(const std::vector<SkippedFile>& skipped) {
    struct Word {
        SkippedKind kind;
        const char* one;
        const char* many;
    };
    constexpr std::array<Word, 4> words{{{SkippedKind::Video, "video", "videos"},
                                         {SkippedKind::Sidecar, "edit sidecar", "edit sidecars"},
                                         {SkippedKind::SystemFile, "system file", "system files"},
                                         {SkippedKind::Other, "other file", "other files"}}};
    std::string text;
    for (const Word& word : words) {
        const auto count = std::count_if(skipped.begin(), skipped.end(),
                                         [&](const SkippedFile& file) { return file.kind == word.kind; });
        // Kinds with no file are left out, so one video and two other files give "skipped 1 video,
        // 2 other files".
        if (count == 0) continue;
        text += (text.empty() ? "skipped " : ", ") + std::to_string(count) + " " + (count == 1 ? word.one : word.many);
    }
    return text;
}

FolderContents readPictureFolder(const std::string& pictureFolder, bool topOnly, const std::string& excludedFolder) {
    std::error_code error;
    if (!fs::is_directory(pathFromUtf8(pictureFolder), error)) throw AppError(pictureFolder + ": no such folder");
    const fs::path excluded = pathFromUtf8(excludedFolder);
    // An excluded folder that does not exist yet becomes an empty path, as there is nothing to
    // compare the sub-folders with.
    Walk walk{topOnly, excludedFolder.empty() || !fs::exists(excluded, error) ? fs::path() : excluded, {}};
    walk.folder(pathFromUtf8(pictureFolder), ".");
    return std::move(walk.contents);
}

}  // namespace ssaver
