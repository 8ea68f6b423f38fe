#pragma once
// Unix programs of the repository that a test starts on the private desktop,
// beside the Windows programs under test.
#include <string>

namespace e2e {

// The repository's root as a Unix path, from the harness's own source path
// as the build gave it.
std::string sourceRoot();

// The Unix path Wine keeps a Windows path (UTF-8) at, through Wine's own
// export. Raises std::runtime_error outside Wine.
std::string unixPathOf(const std::string& windowsPath);

// Starts a Unix program with `arguments` (a shell-free command line): Wine
// runs a file that is not a Windows program as one, and then returns no
// process handle, so its end is seen by a file it writes last. Raises
// std::runtime_error when it cannot be started.
void startUnixProgram(const std::string& unixProgram, const std::string& arguments);

}  // namespace e2e
