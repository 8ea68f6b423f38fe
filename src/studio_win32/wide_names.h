#pragma once
// Names the person chooses reach the studio as wide characters; the show's
// model holds paths as UTF-8, as the tools do (base/utf8_path.h), and the
// studio's file functions take them so. This is the one place the two meet.
#include <windows.h>

#include <string>

namespace ssaver::win32 {

// A name the system gives is whole UTF-16; the conversion loses nothing.
std::string utf8FromWideName(const std::wstring& text);
std::wstring wideNameFromUtf8(const std::string& text);

}  // namespace ssaver::win32
