// A temporary folder for what no one else may read: a name no one chose
// before, never one that is taken (a planted link included), rights for its
// owner only where the system keeps them as a mode, and nothing left after.
#include "base/temporary_folder.h"

#include "base/error.h"
#include "base/file.h"
#include "base/queued_random_bits.h"
#include "imaging/scratch_folder.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <string>

using namespace ssaver;
using ssaver::test::nextQueuedBits;
using ssaver::test::queuedBits;
using ssaver::test::ScratchFolder;
namespace fs = std::filesystem;

TEST_CASE("a temporary folder is made new under a name of its own, passing over a taken one, and goes whole") {
    ScratchFolder scratch;
    // What someone else may have put under the first name: a link to a folder of theirs.
    fs::create_directory(scratch.file("theirs"));
#ifdef _WIN32
    fs::create_directory(scratch.file("secret.0000000000000001"));
#else
    fs::create_directory_symlink(scratch.file("theirs"), scratch.file("secret.0000000000000001"));
#endif
    std::string made;
    {
        queuedBits = {1, 2};
        const TemporaryFolder folder(scratch.file(""), "secret", nextQueuedBits);
        made = folder.path();
        CHECK(fs::equivalent(made, scratch.file("secret.0000000000000002")));
        CHECK(fs::is_directory(made));
        const std::string password = folder.writeFile("password", "s3cret");
        CHECK(readWholeFile(password) == "s3cret");
        // A name is written once: a second file under it is refused.
        CHECK_THROWS_AS(folder.writeFile("password", "other"), InOutError);
#ifndef _WIN32
        CHECK(fs::status(made).permissions() == fs::perms::owner_all);
        CHECK(fs::status(password).permissions() == (fs::perms::owner_read | fs::perms::owner_write));
#endif
    }
    CHECK_FALSE(fs::exists(made));
    CHECK(fs::is_directory(scratch.file("secret.0000000000000001")));
    CHECK(fs::is_empty(scratch.file("theirs")));
}

TEST_CASE("a temporary folder that cannot be made is an error, not a folder someone else made") {
    ScratchFolder scratch;
    queuedBits.clear();
    for (std::uint64_t bits = 1; bits <= 8; ++bits) {
        queuedBits.push_back(bits);
        fs::create_directory(scratch.file("secret.000000000000000" + std::to_string(bits)));
    }
    CHECK_THROWS_WITH_AS(TemporaryFolder(scratch.file(""), "secret", nextQueuedBits),
                         doctest::Contains("cannot make a temporary folder"), AppError);
}
