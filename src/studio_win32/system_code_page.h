#pragma once
// Names the person chooses reach the studio as wide characters; the show's
// model and the screen saver's files take 8-bit paths in the system's code
// page (base/file.h). This is the one place the two meet.
#include <windows.h>

#include <string>

namespace ssaver::win32 {

// Raises AppError naming the text when the code page has no character for
// some of it, so that no path is ever silently changed.
std::string toSystemCodePage(const std::wstring& text);
std::wstring fromSystemCodePage(const std::string& text);

}  // namespace ssaver::win32
