// No file is written, replaced or removed through a link: a symbolic link, a
// file with a second name, or a file in a folder that is a symbolic link. Each
// is planted in a data folder with a file of "someone else's" behind it, and
// every way of writing or removing is tried on it. The Windows side, with the
// system's own reparse points, is tests/win32/file_links_test.cpp.
#include "base/error.h"
#include "base/file.h"
#include "base/replacing_file.h"
#include "base/refused_writes.h"
#include "imaging/scratch_folder.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

using namespace ssaver;
using ssaver::test::RefusedWrite;
using ssaver::test::refusedWrites;
using ssaver::test::ScratchFolder;
namespace fs = std::filesystem;

namespace {

// Every file under `folder` with its bytes, and every link with where it leads.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (entry.is_symlink())
            out[name] = "link to " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            out[name] = readWholeFile(entry.path().string());
        else
            out[name] = "folder";
    }
    return out;
}

void writeText(const fs::path& path, const std::string& text) {
    File f(path.string(), File::Mode::CreateOrReplace);
    f.write(text.data(), text.size());
    f.close();
}

// A data folder "data" and, beside it, a folder "other" of someone else's.
struct Planted {
    ScratchFolder root;
    fs::path data = fs::path(root.file("data"));
    fs::path other = fs::path(root.file("other"));
    std::string target;  // the file the program means to write or remove

    Planted() {
        fs::create_directory(data);
        fs::create_directory(other);
        writeText(other / "Startup.cmd", "someone else's");
        target = (data / "QuelmLaunch.dat").string();
    }
};

struct Plant {
    const char* name;
    std::function<void(Planted&)> make;
};

const Plant kPlants[] = {
#ifndef _WIN32
    {"the target is a symbolic link to a file",
     [](Planted& p) { fs::create_symlink(p.other / "Startup.cmd", p.target); }},
    {"the target is a symbolic link to no file yet",
     [](Planted& p) { fs::create_symlink(p.other / "New.cmd", p.target); }},
    {"the folder is a symbolic link",
     [](Planted& p) {
         fs::create_directory_symlink(p.other, p.data / "link");
         p.target = (p.data / "link" / "Startup.cmd").string();
     }},
#endif
    {"the target has a second name", [](Planted& p) { fs::create_hard_link(p.other / "Startup.cmd", p.target); }},
};

}  // namespace

TEST_CASE("nothing is written, replaced or removed through a link, and what it leads to is untouched") {
    for (const Plant& plant : kPlants) {
        for (const RefusedWrite& way : refusedWrites()) {
            CAPTURE(std::string(plant.name));
            CAPTURE(std::string(way.name));
            Planted planted;
            plant.make(planted);
            const auto before = snapshot(planted.root.file(""));
            way.act(planted.target);
            CHECK(snapshot(planted.root.file("")) == before);
        }
    }
}

TEST_CASE("a plain file in a plain folder is still written, replaced and removed") {
    Planted planted;
    writeText(planted.target, "old");
    {
        ReplacingFile file(planted.target);
        file.write("new", 3);
        file.commit();
    }
    CHECK(readWholeFile(planted.target) == "new");
    writeText(planted.target, "shorter");
    writeText(planted.target, "x");
    CHECK(readWholeFile(planted.target) == "x");
    CHECK(removeFile(planted.target));
    CHECK_FALSE(fileExists(planted.target));
    CHECK_FALSE(removeFile(planted.target));
    CHECK(snapshot(planted.root.file("")) ==
          std::map<std::string, std::string>{{"data", "folder"}, {"other", "folder"},
                                             {(fs::path("other") / "Startup.cmd").string(), "someone else's"}});
}
