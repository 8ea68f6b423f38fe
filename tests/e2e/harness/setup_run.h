#pragma once
// What the suites of a show's setups share (the setup program's "installer",
// the Windows Installer package's "msi"): the PC's folders and registry as a
// setup sees them, a setup run to its end as an administrator's script would
// run it, Unix links planted in the prefix, and the snapshot of everything an
// install could leave behind, compared before and after.
#include "harness/harness.h"
#include "harness/system_snapshot.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// The folder Screen Saver Settings lists: a 32-bit screen saver on 64-bit
// Windows lands in SysWOW64.
std::string systemSaverFolder();
std::string shellFolder(int csidl);
std::string tempFolder();
std::string longPath(const std::string& path);

// A value's raw data, or nothing when the key or the value is absent.
std::optional<std::string> registryValue(HKEY root, const std::string& path, const std::string& name, DWORD& type);
std::optional<std::string> registryText(HKEY root, const std::string& path, const std::string& name);
std::optional<DWORD> registryNumber(HKEY root, const std::string& path, const std::string& name);
void setRegistryText(HKEY root, const std::string& path, const std::string& name, const std::string& text);

std::string iniText(const std::string& ini, const char* key);

// The suite's own files: the one folder of the temp folder that the snapshot
// passes over.
const TempFolder& setupScratch();

// Runs a command line to its end, as `start /wait` would, its standard
// output into `output` when given (as a script's redirection to a log).
std::optional<DWORD> runToEnd(const std::string& commandLine, int timeoutMs, std::string* output = nullptr);

// The Unix path Wine keeps a Windows path at.
std::string unixPath(const std::string& windowsPath);
// A Unix shell command, run to its end (see setup_run.cpp for why).
void runUnix(const std::string& command);
// A single-quoted shell word of a Windows path's Unix path.
std::string shellPath(const std::string& windowsPath);
bool isReparsePoint(const std::string& path);

// Everything of the prefix that an install could leave behind: each file of
// drive C: with its size and a hash of its bytes, each registry key and value
// with its data. Only the suite's own scratch folder is passed over.
SystemSnapshot takeSnapshot();

// The files that wait to be deleted at the next restart, each first in its
// pair, its new name (none) second; a pending deletion's path in the
// snapshot's form; whether it is the setup program's uninstaller's copy of
// itself in the temp folder.
std::vector<std::string> pendingDeletions();
std::string pendingPath(std::string name);
bool isUninstallerCopy(const std::string& path);

// What differs, one line each: "+" only now, "-" only before, "~" changed.
// Wine's own state is passed over, and the uninstaller's copy where the
// system is to delete it at the next restart.
std::string differences(const SystemSnapshot& before, const SystemSnapshot& now);

// The files new in `now` (by their lower-case paths, one a line) that
// `expected` does not take: what an install added where it does not belong.
std::string filesAddedElsewhere(const SystemSnapshot& before, const SystemSnapshot& now,
                                const std::function<bool(const std::string& path)>& expected);

// The three-slide show the suites' scripts make, as a setup program or a
// package installs it: nothing outside its places (`elsewhere`, as
// filesAddedElsewhere gives it, is empty), its .scr and its files in place,
// and the ini naming its data folder.
void checkShowInstalled(const std::string& elsewhere, const std::string& scr, const std::string& dataFolder,
                        const std::string& ini);

// Plays the installed screen saver as the system starts it and waits for
// slide 1, whose picture (0xRRGGBB) fills the screen's middle.
void seeSlideOne(const std::string& scr, std::uint32_t rgb);

}  // namespace e2e
