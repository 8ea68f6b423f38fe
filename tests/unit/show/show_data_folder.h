#pragma once
// A data folder for a show in a fresh temporary folder: the first slide's
// picture and descriptor and a "Data.dat" built line by line, each of which a
// test can leave out or change. Removed with everything in it at the end.
#include "base/file.h"
#include "imaging/scratch_folder.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace ssaver::test {

class ShowDataFolder {
public:
    // A settings file whose every line has its own recognisable value; the lines
    // that no reader uses hold text that would fail as a number.
    static std::vector<std::string> settingsLines() {
        const std::pair<int, const char*> used[] = {
            {3, "Press F12 for more"},
            {11, "10"}, {12, "20"}, {13, "30"},  // background
            {15, "40"}, {16, "50"}, {17, "60"},  // strip
            {18, "70"}, {19, "80"}, {20, "90"},  // strip text
            {24, "2"}, {33, "0"}, {34, "1"}, {39, "Go"}, {48, "True"},
            {49, "1"}, {50, "2"}, {51, "3"},     // cover
        };
        std::vector<std::string> lines(51, "unused");
        for (const auto& [number, text] : used) lines[static_cast<std::size_t>(number - 1)] = text;
        return lines;
    }

    // The dataPath of the folder: its name with a final separator, a plain prefix.
    std::string dataPath() const { return folder_.file(""); }
    std::string file(const std::string& name) const { return folder_.file(name); }

    void write(const std::string& name, const std::string& bytes) const {
        File out(folder_.file(name), File::Mode::CreateOrReplace);
        out.write(bytes.data(), bytes.size());
        out.close();
    }
    // "Data.dat" from `lines`, each followed by `lineEnd`.
    void writeSettings(const std::vector<std::string>& lines, const std::string& lineEnd = "\r\n") const {
        std::string bytes;
        for (const std::string& line : lines) bytes += line + lineEnd;
        write("Data.dat", bytes);
    }
    // Everything a show needs to start: "Image001.jpg", "Image001.dat" and "Data.dat".
    void writeShow(const std::vector<std::string>& lines = settingsLines()) const {
        write("Image001.jpg", "\xFF\xD8\xFF\xD9");
        write("Image001.dat", "1\r\n");
        writeSettings(lines);
    }

private:
    ScratchFolder folder_;
};

}  // namespace ssaver::test
