#pragma once
// What a program could leave behind in the system, to compare before and
// after: the files of a folder (each with its size and a hash of its bytes,
// or its size and write time where hashing a whole tree takes too long), and
// the registry's keys and values with their data.
#include <windows.h>

#include <map>
#include <string>

namespace e2e {

// One entry per file, folder, key and value: "file <path>", "key <path>",
// "value <key> :: <name>", each with what identifies its content.
using SystemSnapshot = std::map<std::string, std::string>;

// Every file under `folder`, its size and a hash of its bytes.
void snapshotFileContents(const std::string& folder, SystemSnapshot& into);
// Every file under `folder`, its size and last write time.
void snapshotFileTimes(const std::string& folder, SystemSnapshot& into);
// The key `path` under `root` (named `rootName` in the entries), with its
// values and all its subkeys.
void snapshotRegistry(HKEY root, const std::string& rootName, const std::string& path, SystemSnapshot& into);

// Drops what Wine adds to the registry on its first use of a device (the
// sound devices, for one), whoever uses it: the state of the emulated PC,
// not of the program that happened to come first.
void dropWineFirstUseState(SystemSnapshot& snapshot);

// What differs, one line each: "+" only now, "-" only before, "~" changed.
std::string snapshotDifferences(const SystemSnapshot& before, const SystemSnapshot& now);

// The Windows directory, where the system keeps a screen saver's ini.
std::string windowsDirectory();

}  // namespace e2e
