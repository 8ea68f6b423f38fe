#pragma once
// Where a show's files are: the ini file named after the executable (kept by the
// system's private-profile functions in the Windows directory) and the data
// folder, whose path from the ini is a plain prefix of every data file name.
#include <string>

namespace ssaver {

// The executable's file name (after the last "\" or ":" of its module path) less
// its last four characters, whatever they are: "C:\x\Ocean.scr" gives "Ocean".
std::string exeBaseNameFromModulePath(const std::string& modulePath);

// The ini file's name, without folder: ExeBaseName + ".ini".
std::string iniFileNameFor(const std::string& exeBaseName);

// A data file's full name: dataPath immediately followed by the file's own name.
inline std::string dataFile(const std::string& dataPath, const std::string& name) {
    return dataPath + name;
}

// The screen saver's file as it is built; its ini is then "ssaver.ini".
constexpr const char* kScreenSaverFile = "ssaver.scr";

constexpr const char* kIniSection = "Data";
constexpr const char* kIniKeyPath = "Path";
constexpr const char* kIniKeyVolume = "Volume";
constexpr int kNoVolume = -1;

}  // namespace ssaver
