#pragma once
// Names that become file names on the players' Windows: the show's name in a
// setup program, the screen saver that plays a show (which names its ini and
// its icon).
#include <string>

namespace ssaver {

// Why `name` cannot be a file name on Windows, or "": a character Windows
// refuses, a blank at the start, a dot or blank at the end, or a reserved
// device name (CON, NUL, COM1...) before the first dot.
std::string windowsNameProblem(const std::string& name);

// Refuses, naming it as `what` ("--exe"), a screen saver's file name that is
// not a Windows file name with its extension, such as "Ocean.scr".
void checkScreenSaverName(const std::string& what, const std::string& exeName);

}  // namespace ssaver
