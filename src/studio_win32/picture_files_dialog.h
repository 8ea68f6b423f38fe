#pragma once
// The system's file chooser for pictures to add to a show: one or many, of
// the kinds a show is made from.
#include <windows.h>

#include <string>
#include <vector>

namespace ssaver::win32 {

// The chosen pictures' paths as UTF-8, in the order the chooser gives them;
// none when the person cancelled. `start` is the folder it opens in.
std::vector<std::string> choosePictureFiles(HWND owner, const std::string& start);

}  // namespace ssaver::win32
