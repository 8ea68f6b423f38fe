#pragma once
// The files of a data folder that the settings dialog and the preview read
// besides "Data.dat": the dialog's three texts, its description, the author's
// picture, the preview picture and the icon named after the screen saver.
#include <string>

namespace ssaver {

constexpr const char* kLanguageFile = "Language.dat";  // caption, volume label, OK button
constexpr const char* kDescriptionFile = "Settings.txt";
constexpr const char* kAuthorBitmapFile = "Config.bmp";  // preferred over the JPEG when both are there
constexpr const char* kAuthorJpegFile = "Config.jpg";
constexpr const char* kPreviewPictureFile = "Preview.bmp";

// ExeBaseName + ".ico": "Ocean.scr" plays a show whose icon is "Ocean.ico".
std::string iconFileFor(const std::string& exeName);

}  // namespace ssaver
