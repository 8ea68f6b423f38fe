// The 24-bit bitmap writer: the exact layout, round trips through the reader,
// and files that are replaced only when the new one is complete.
#include "base/error.h"
#include "base/file.h"
#include "imaging/bmp_file.h"
#include "base/replacing_file.h"
#include "imaging/scratch_folder.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <set>
#include <string>

using namespace ssaver;
using ssaver::test::ScratchFolder;

namespace {

// A picture where every byte differs, so a misplaced row or channel shows.
Bitmap numbered(int width, int height) {
    // Checks the bitmap writer in three steps: encodeBmp against literal bytes, then round trips
    // through the reader, then what writeBmpFile does to the target and its folder. The numbered
    // pictures carry a byte pattern that depends on both row and column. Each test that touches
    // the disk has its own scratch folder and lists its names afterwards, so a leftover temporary
    // file fails the test as surely as wrong contents.
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x) b.row(y)[x] = static_cast<std::uint8_t>(1 + y * 31 + x * 7);
    return b;
}

// Puts a file in place directly, without the writer under test, to serve as the older contents
// that must be replaced or kept.
void writeText(const std::string& path, const std::string& text) {
    File f(path, File::Mode::CreateOrReplace);
    f.write(text.data(), text.size());
    f.close();
}

}  // namespace

TEST_CASE("a 24-bit bitmap file is laid out byte for byte") {
    Bitmap b(2, 2);
    const std::uint8_t top[] = {1, 2, 3, 4, 5, 6};
    const std::uint8_t bottom[] = {7, 8, 9, 10, 11, 12};
    // Row 0 is the top row in memory but comes last in the file, which the expected bytes below
    // show.
    std::copy(std::begin(top), std::end(top), b.row(0));
    std::copy(std::begin(bottom), std::end(bottom), b.row(1));
    // Padding the caller left dirty must not reach the file.
    b.row(0)[6] = b.row(0)[7] = b.row(1)[6] = b.row(1)[7] = 0xEE;

    const unsigned char expected[] = {
        'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header: size 70, pixels at 54
        40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0,             // info header, 2 x 2, bottom-up
        1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0,            // 1 plane, 24 bpp, BI_RGB, 16 bytes of pixels
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // no resolution, no palette
        7, 8, 9, 10, 11, 12, 0, 0,                       // bottom row first, padded to 8
        1, 2, 3, 4, 5, 6, 0, 0,
    };
    // The string is built from a pair of iterators because the data is full of zero bytes, at
    // which a C string would end. The comparison covers the length too.
    CHECK(encodeBmp(b) == std::string(std::begin(expected), std::end(expected)));
}

TEST_CASE("written bitmaps read back unchanged") {
    // The widths cover every padding from 0 to 3 bytes: 4 needs none, 1, 5 and 33 need one, 2
    // needs two and 3 needs three.
    const int sizes[][2] = {{1, 1}, {1, 5}, {2, 3}, {3, 2}, {4, 4}, {5, 1}, {33, 7}};
    ScratchFolder folder;
    for (const auto& size : sizes) {
        CAPTURE(size[0]);
        CAPTURE(size[1]);
        const Bitmap picture = numbered(size[0], size[1]);
        const std::string file = encodeBmp(picture);
        // For 33 x 7 a row is 99 bytes padded to 100, so the file has 54 + 700 = 754 bytes.
        CHECK(file.size() == kBmpHeaderSize + static_cast<std::size_t>(bitmapStride(size[0]) * size[1]));
        CHECK(decodeBmp(file) == picture);

        const std::string path = folder.file("picture.bmp");
        // The same path serves every size, so from the second round on this also replaces an
        // existing bitmap.
        writeBmpFile(path, picture);
        CHECK(readWholeFile(path) == file);
        CHECK(folder.names() == std::set<std::string>{"picture.bmp"});
    }
}

TEST_CASE("writing a bitmap file replaces the target only when the new file is complete") {
    // The test body runs again from the top for each SUBCASE, so each one starts with an empty
    // folder.
    ScratchFolder folder;
    const std::string target = folder.file("Image001.bmp");
    const Bitmap picture = numbered(3, 2);

    SUBCASE("an existing file is replaced") {
        writeText(target, "old picture");
        writeBmpFile(target, picture);
        CHECK(readBmpFile(target) == picture);
        CHECK(folder.names() == std::set<std::string>{"Image001.bmp"});
    }
    SUBCASE("a folder that does not exist") {
        const std::string missing = folder.file("missing") + "/Image001.bmp";
        CHECK_THROWS_WITH_AS(writeBmpFile(missing, picture), ("Cannot create file " + missing).c_str(), AppError);
        // The failed write must create neither the missing folder nor a temporary file in the
        // parent.
        CHECK(folder.names().empty());
    }
    SUBCASE("a target that may not be replaced, a file of two names, is left as it was") {
        writeText(target, "old picture");
        // Both names now lead to one file. The writer has to refuse, and the old contents and both
        // names must remain.
        std::filesystem::create_hard_link(target, folder.file("second name"));
        CHECK_THROWS_WITH_AS(writeBmpFile(target, picture), ("Cannot create file " + target).c_str(), AppError);
        CHECK(readWholeFile(target) == "old picture");
        CHECK(folder.names() == std::set<std::string>{"Image001.bmp", "second name"});
    }
    SUBCASE("a target that cannot be replaced loses no temporary file") {
        // A directory stands where the file should go, so the write fails and must clear away
        // whatever it created beside it.
        std::filesystem::create_directory(target);
        CHECK_THROWS_WITH_AS(writeBmpFile(target, picture), ("Cannot create file " + target).c_str(), AppError);
        CHECK(folder.names() == std::set<std::string>{"Image001.bmp"});
        CHECK(std::filesystem::is_directory(target));
    }
    SUBCASE("a file abandoned before commit leaves nothing behind") {
        writeText(target, "old picture");
        {
            // Goes out of scope without a commit, so the bytes written must be dropped and the
            // target left alone.
            ReplacingFile file(target);
            file.write("partial", 7);
        }
        CHECK(readWholeFile(target) == "old picture");
        CHECK(folder.names() == std::set<std::string>{"Image001.bmp"});
    }
}
