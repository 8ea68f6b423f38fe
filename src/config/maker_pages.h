#pragma once
// The maker's two pages that the built-in picture links to. Both are build
// settings (CMake cache variables SupportPageAddress and HomePageAddress).
namespace ssaver {

extern const char* const kSupportPageAddress;  // its path is "/support.asp"
extern const char* const kHomePageAddress;

}  // namespace ssaver
