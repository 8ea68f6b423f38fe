#pragma once
// What a program could leave behind in the system, to compare before and
// after: the files of a folder (each with its size and a hash of its bytes,
// or its size and write time where hashing a whole tree takes too long), and
// the registry's keys and values with their data. Names are kept in lower
// case, as the system compares them.
#include <windows.h>

#include <functional>
#include <map>
#include <string>

namespace e2e {

// One entry per file, folder, key and value: "file <path>", "key <path>",
// "value <key> :: <name>", each with what identifies its content.
using SystemSnapshot = std::map<std::string, std::string>;

// Every file under `folder`, its size and a hash of its bytes; the folder
// `passedOver` (a full path ending in a separator), when given, is left out.
void snapshotFileContents(const std::string& folder, SystemSnapshot& into, const std::string& passedOver = "");
// Every file under `folder`, its size and last write time.
void snapshotFileTimes(const std::string& folder, SystemSnapshot& into);
// The key `path` under `root` (named `rootName` in the entries), with its
// values and all its subkeys.
void snapshotRegistry(HKEY root, const std::string& rootName, const std::string& path, SystemSnapshot& into);

// Whether an entry is state that Wine itself adds on first use, whoever runs
// what: the state of the emulated PC, not of the program that happened to
// come first.
bool isWineOwnState(const std::string& entry);

// What differs, one line each: "+" only now, "-" only before, "~" changed.
// Wine's own state is passed over, and whatever `passedOver` names.
using SnapshotFilter = std::function<bool(const std::string& entry)>;
std::string snapshotDifferences(const SystemSnapshot& before, const SystemSnapshot& now,
                                const SnapshotFilter& passedOver = {});

}  // namespace e2e
