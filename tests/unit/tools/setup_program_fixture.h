#pragma once
// What a setup program is made of in the tests: a Windows program's headers
// for a processor, and the smallest show the setup program accepts.
#include "base/file.h"
#include "imaging/scratch_folder.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace ssaver::testing {

inline void writeSetupFile(const std::string& path, const std::string& bytes) {
    File file(path, File::Mode::CreateOrReplace);
    file.write(bytes.data(), bytes.size());
    file.close();
}

// The headers of a Windows program for `machine`: makensis packs the file as
// it is, and the helper reads only these.
inline std::string windowsProgram(std::uint16_t machine) {
    std::string bytes(0x80, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    bytes[0x3c] = 0x40;
    bytes.replace(0x40, 4, std::string("PE\0\0", 4));
    bytes[0x44] = static_cast<char>(machine & 0xFF);
    bytes[0x45] = static_cast<char>(machine >> 8);
    return bytes;
}

// The smallest show the helper accepts.
inline std::string writeShow(const test::ScratchFolder& scratch) {
    const std::string folder = scratch.file("show");
    std::filesystem::create_directories(folder);
    writeSetupFile(folder + "/Data.dat", "\r\n\r\n\r\n\r\nTide Pictures\r\n");
    writeSetupFile(folder + "/Image001.dat", "5\r\n0\r\n20\r\n\r\n\r\n");
    writeSetupFile(folder + "/Image001.bmp", "BM");
    // Made for another screen saver's name: installed under the show's.
    writeSetupFile(folder + "/ssaver.ico", std::string("\0\0\1\0", 4));
    return folder;
}

}  // namespace ssaver::testing
