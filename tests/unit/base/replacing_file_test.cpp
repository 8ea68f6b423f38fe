// Temporary files: a name of their own each time, and a taken name never used.
#include "base/error.h"
#include "base/file.h"
#include "base/queued_random_bits.h"
#include "base/replacing_file.h"
#include "imaging/scratch_folder.h"

#include <doctest/doctest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>

using namespace ssaver;
using ssaver::test::nextQueuedBits;
using ssaver::test::queuedBits;
using ssaver::test::ScratchFolder;

namespace {

// Lays down the files that stand in a test's way. Contents go in by length, so the check that
// reads them back compares every byte.
void writeText(const std::string& path, const std::string& text) {
    File f(path, File::Mode::CreateNew);
    f.write(text.data(), text.size());
    f.close();
}

}  // namespace

TEST_CASE("each temporary file has a name of its own beside its target, from the system's random bits") {
    ScratchFolder folder;
    const std::string target = folder.file("Image001.bmp");
    std::set<std::string> seen;
    // Passes for the target's path followed by 21 characters: a dot at 0, hex digits at 1 to 16
    // and ".tmp" at 17 to 20. The size is tested first because front() on an empty tail is
    // undefined and compare(17, ...) throws on a tail shorter than 17.
    const auto wellNamed = [&](const std::string& path) {
        const std::string tail = path.substr(target.size());
        bool hex = tail.size() == 1 + 16 + 4 && tail.front() == '.' && tail.compare(17, 4, ".tmp") == 0;
        // The loop stops at the first character that is no hex digit. The cast matters because
        // isxdigit is undefined for a negative char.
        for (std::size_t i = 1; hex && i <= 16; ++i) hex = std::isxdigit(static_cast<unsigned char>(tail[i])) != 0;
        return path.compare(0, target.size(), target) == 0 && hex;
    };
    {
        // Two at once for one target.
        ReplacingFile first(target), second(target);
        CHECK(first.temporaryPath() != second.temporaryPath());
        CHECK(wellNamed(first.temporaryPath()));
        CHECK(wellNamed(second.temporaryPath()));
        // Two names and no third: the target itself does not exist before a commit.
        CHECK(folder.names().size() == 2);
    }
    // Neither file was committed, so leaving the scope had to remove both.
    CHECK(folder.names().empty());
    // From the second round on the target already exists, so commit has to replace it as well as
    // create it.
    for (int i = 0; i < 64; ++i) {
        ReplacingFile file(target);
        CHECK(wellNamed(file.temporaryPath()));
        // insert() reports false for a name seen in an earlier round, which makes a repeat fail
        // here.
        CHECK(seen.insert(file.temporaryPath()).second);
        const std::string text = "picture " + std::to_string(i);
        file.write(text.data(), text.size());
        file.commit();
        CHECK(readWholeFile(target) == text);
    }
    CHECK(folder.names() == std::set<std::string>{"Image001.bmp"});
}

#ifndef _WIN32
TEST_CASE("a temporary name taken by a link is passed over, and what the link leads to is untouched") {
    ScratchFolder folder;
    const std::string target = folder.file("Image001.bmp");
    writeText(folder.file("other.cmd"), "someone else's");
    // Bits 1 lead to an existing file and bits 2 to one that does not exist. Writing through the
    // first would change other.cmd, and creating through the second would make new.cmd.
    std::filesystem::create_symlink(folder.file("other.cmd"), ReplacingFile::temporaryPathFor(target, 1));
    std::filesystem::create_symlink(folder.file("new.cmd"), ReplacingFile::temporaryPathFor(target, 2));
    // Assigning drops whatever an earlier case left in the shared queue. Three draws are enough: 1
    // and 2 are taken, 3 is free.
    queuedBits = {1, 2, 3};
    {
        ReplacingFile file(target, nextQueuedBits);
        CHECK(file.temporaryPath() == ReplacingFile::temporaryPathFor(target, 3));
        file.write("picture", 7);
        file.commit();
    }
    CHECK(readWholeFile(target) == "picture");
    CHECK(readWholeFile(folder.file("other.cmd")) == "someone else's");
    // exists() follows links, so the check is made on the name the dangling link leads to.
    CHECK_FALSE(std::filesystem::exists(folder.file("new.cmd")));
    CHECK(std::filesystem::is_symlink(ReplacingFile::temporaryPathFor(target, 1)));
    CHECK(std::filesystem::is_symlink(ReplacingFile::temporaryPathFor(target, 2)));
}
#endif

TEST_CASE("a temporary name that is taken is never written: new bits are drawn, a few times") {
    struct Case {
        const char* name;
        int taken;
    };
    const Case cases[] = {
        {"the first name taken", 1},
        {"all names but the last taken", ReplacingFile::kNameTries - 1},
        {"every name taken", ReplacingFile::kNameTries},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        ScratchFolder folder;
        const std::string target = folder.file("QuelmLaunch.dat");
        // The queue outlives each case: with one name taken only two values are drawn, and the
        // rest would be handed to the next case.
        queuedBits.clear();
        // Exactly kNameTries values are queued, since nextQueuedBits must not be called on an
        // empty queue. A constructor that drew once more would break that.
        for (int i = 0; i < ReplacingFile::kNameTries; ++i) queuedBits.push_back(0xfeed0000u + static_cast<unsigned>(i));
        // Reads the queue by index without popping, so the constructor below draws the same values
        // from the start.
        for (int i = 0; i < c.taken; ++i)
            writeText(ReplacingFile::temporaryPathFor(target, queuedBits[static_cast<std::size_t>(i)]),
                      "someone else's " + std::to_string(i));

        if (c.taken < ReplacingFile::kNameTries) {
            ReplacingFile file(target, nextQueuedBits);
            // With one name taken, 0xfeed0000 is passed over and the file gets the name made from
            // 0xfeed0001.
            CHECK(file.temporaryPath() ==
                  ReplacingFile::temporaryPathFor(target, 0xfeed0000u + static_cast<unsigned>(c.taken)));
            file.write("Go\r\n", 4);
            file.commit();
            CHECK(readWholeFile(target) == "Go\r\n");
        } else {
            try {
                ReplacingFile file(target, nextQueuedBits);
                FAIL_CHECK("made a file under a taken name");
            } catch (const CannotCreateFile& error) {
                // The message names the target the caller asked for, not the temporary name; that
                // the name was taken shows only in cause().
                CHECK(std::string(error.what()) == "Cannot create file " + target);
                CHECK(error.cause() == kIoFileExists);
            }
            CHECK_FALSE(fileExists(target));
        }
        // The names are worked out again from the constant because the constructor has emptied
        // part or all of the queue.
        for (int i = 0; i < c.taken; ++i)
            CHECK(readWholeFile(ReplacingFile::temporaryPathFor(target, 0xfeed0000u + static_cast<unsigned>(i))) ==
                  "someone else's " + std::to_string(i));
        // The comparison adds 1 for the committed target. One name taken gives 2 files; every name
        // taken gives kNameTries files and no target.
        CHECK(folder.names().size() == static_cast<std::size_t>(c.taken) + (c.taken < ReplacingFile::kNameTries));
    }
}
