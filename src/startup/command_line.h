#pragma once
// The command-line step: turns the text the system started us with into the run
// mode. It runs before any window of ours exists, so the foreground window it
// records is the one that was active when the screen saver was launched.
#include "startup/run_mode.h"

#include <functional>
#include <string>
#include <vector>

namespace ssaver {

// Splits a whole command line (program included, as parameter 0). Parameters are
// separated by runs of characters 1 to 32; a double quote opens a stretch that
// runs to the next double quote or the end, in which blanks do not separate and
// the quotes are dropped; an empty quoted pair at the start of a parameter is
// skipped. Splitting stops at the first empty parameter.
std::vector<std::string> splitCommandLine(const std::string& commandLine);

// ParseCommandLine: `foregroundWindow` is asked only in the modes that record it.
StartupState parseCommandLine(const std::string& commandLine,
                              const std::function<WindowHandle()>& foregroundWindow);

}  // namespace ssaver
