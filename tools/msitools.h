#pragma once
// Runs msitools' wixl and msibuild, for ssaver-make msi: found on PATH by the
// safe search (authoring/program_search.h), never in the current folder.
// Raises AppError with what to install when one is missing, and when one
// fails.
#include <string>
#include <vector>

namespace ssaver {

void runWixl(const std::string& wxs, const std::string& msi, bool x64, const std::string& sourceRoot);
void runMsibuild(const std::string& msi, const std::vector<std::string>& arguments);

}  // namespace ssaver
