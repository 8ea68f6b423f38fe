#pragma once
// The files of a data folder that the settings dialog and the preview read
// besides the show settings file: the dialog's three texts, its description,
// the author's picture, the preview picture and the icon named after the
// screen saver. The show's readers, the maker's writer and its check all
// name them from here.
#include "data/data_folder.h"

#include <string>

namespace ssaver {

constexpr const char* kLanguageFile = "Language.dat";  // caption, volume label, OK button
constexpr const char* kDescriptionFile = "Settings.txt";
constexpr const char* kAuthorBitmapFile = "Config.bmp";  // preferred over the JPEG when both are there
constexpr const char* kAuthorJpegFile = "Config.jpg";
constexpr const char* kPreviewPictureFile = "Preview.bmp";
constexpr const char* kIconExtension = ".ico";

// ExeBaseName + ".ico": the show run as "Ocean.scr" shows "Ocean.ico".
inline std::string iconFileForBaseName(const std::string& exeBaseName) { return exeBaseName + kIconExtension; }
inline std::string iconFileFor(const std::string& exeName) {
    return iconFileForBaseName(exeBaseNameFromModulePath(exeName));
}

}  // namespace ssaver
