#pragma once
// The first file of a name in the fully qualified folders of PATH
// (authoring/program_search.h), as the tools find a program they run: never
// in the current folder nor through PATH's empty or relative entries, where a
// show's author may have unpacked anything. The system's own search would
// look there (posix_spawnp; SearchPath and CreateProcess without a path also
// beside this program).
#include <string>

namespace ssaver {

// UTF-8; "" when there is none.
std::string programOnPath(const std::string& fileName);

}  // namespace ssaver
