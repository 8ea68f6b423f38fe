#pragma once
// The file a show leaves in its data folder after F12, for a companion program
// to read. The setup program's uninstaller removes it with the show's files.

namespace ssaver {

constexpr const char* kLaunchRequestFile = "QuelmLaunch.dat";

}  // namespace ssaver
