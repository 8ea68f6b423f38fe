/*
 * Supplies windowsDirectory on POSIX as a fixed answer, without any lookup.
 */
#include "windows_directory.h"

namespace ssaver {

std::string windowsDirectory() { return ""; }

}  // namespace ssaver
