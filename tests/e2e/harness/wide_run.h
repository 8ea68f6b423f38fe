#pragma once
// A program run as a console started from a person's folder runs it: its
// command line in wide characters, so that names in any language reach it,
// its standard output and error kept in a file of the scratch folder.
// Texts here are UTF-8.
#include "harness/harness.h"

#include <string>
#include <vector>

namespace e2e {

std::wstring wideOfUtf8(const std::string& text);
std::string utf8OfWide(const std::wstring& text);

struct ProgramRun {
    DWORD code = 0;
    std::string output;  // its standard output and error
};

// Each argument quoted; fails the test when the program does not end in time.
ProgramRun runWide(const std::string& exePath, const std::vector<std::string>& args, const TempFolder& scratch);

}  // namespace e2e
