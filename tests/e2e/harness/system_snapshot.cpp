/*
 * Records folders and registry keys as named entries with text values, and lists what differs
 * between two such records. An entry's name starts with its kind, and file and key paths are
 * lowered, so a change of letter case alone is no difference. The snapshot functions add to the
 * record they are given, so several roots can share one. Folders and keys have an empty value:
 * only their presence is compared. The comparison leaves out what Wine changes by itself and what
 * the caller's filter names.
 */
#include "harness/system_snapshot.h"

#include "authoring/text_case.h"

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <vector>

using ssaver::lowered;

namespace e2e {

namespace {

std::string contentHash(const std::string& path) {
    // Shares reading, writing and deleting, so that a file another process holds open for these
    // can still be read.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "unreadable";
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    // One buffer of 1 MiB kept for all calls, which therefore must not overlap in different
    // threads.
    static std::vector<unsigned char> buffer(1 << 20);
    DWORD got = 0;
    while (ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) && got > 0)
        for (DWORD i = 0; i < got; ++i) hash = (hash ^ buffer[i]) * 1099511628211ull;
    CloseHandle(file);
    // Sixteen hexadecimal digits and the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Walks the tree depth first and lets `describe` give each file's value, so contents and times
// share one walk. `passedOver` must be lowered and end in a backslash, as it is compared with the
// whole folder path in that form: "c:\work\logs\" leaves out C:\Work\Logs and everything below it.
// A folder that cannot be searched adds nothing.
template <typename Describe>
void snapshotFiles(const std::string& folder, const std::string& passedOver, SystemSnapshot& into,
                   const Describe& describe) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        const std::string path = folder + "\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (!passedOver.empty() && lowered(path + "\\") == passedOver) continue;
            // The final backslash keeps a folder apart from a file of the same name, so one
            // replacing the other shows as a removal and an addition.
            into["file " + lowered(path) + "\\"] = "";
            // A link is recorded, not entered: its target is recorded where it is.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                snapshotFiles(path, passedOver, into, describe);
        } else {
            into["file " + lowered(path)] = describe(path, found);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// The walk adds its own backslash, so "C:\" has to become "C:" or the recorded paths would hold
// two in a row.
std::string withoutFinalSeparator(std::string folder) {
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return folder;
}

// Wine's desktop process names the graphics driver of each desktop it starts
// in a volatile key of its own, Control\Video\{a new GUID}\0000. A desktop
// whose key is written after the first snapshot leaves one behind; the
// emulated PC, slower to start, showed it once. Only that key's shape is
// Wine's: any other value under Control\Video still counts.
bool isWineDesktopDriverKey(const std::string& entry) {
    static const std::string kVideo = "HKLM\\system\\currentcontrolset\\control\\video\\{";
    if (entry.starts_with("key " + kVideo)) return true;
    // Matched at both ends, because the GUID between them varies. The value names keep their
    // capitals, as snapshotRegistry lowers only the key's path.
    return entry.starts_with("value " + kVideo) &&
           (entry.ends_with("\\0000 :: GraphicsDriver") || entry.ends_with("\\0000 :: DriverError"));
}

}  // namespace

void snapshotFileContents(const std::string& folder, SystemSnapshot& into, const std::string& passedOver) {
    snapshotFiles(withoutFinalSeparator(folder), lowered(passedOver), into,
                  [](const std::string& path, const WIN32_FIND_DATAA& found) {
                      return std::to_string(found.nFileSizeLow) + ":" + contentHash(path);
                  });
}

// Reads no contents, which keeps it quick on large folders. A file rewritten with the same bytes
// shows here by its new time, but not in snapshotFileContents.
void snapshotFileTimes(const std::string& folder, SystemSnapshot& into) {
    snapshotFiles(withoutFinalSeparator(folder), "", into, [](const std::string&, const WIN32_FIND_DATAA& found) {
        return std::to_string(found.nFileSizeLow) + ":" + std::to_string(found.ftLastWriteTime.dwHighDateTime) + "." +
               std::to_string(found.ftLastWriteTime.dwLowDateTime);
    });
}

void snapshotRegistry(HKEY root, const std::string& rootName, const std::string& path, SystemSnapshot& into) {
    HKEY key;
    // A link is opened as a key of its own rather than followed, so its target is not walked again
    // through it. A key that cannot be opened leaves no entry.
    if (RegOpenKeyExA(root, path.c_str(), REG_OPTION_OPEN_LINK, KEY_READ, &key) != ERROR_SUCCESS) return;
    const std::string keyName = rootName + (path.empty() ? "" : "\\" + lowered(path));
    into["key " + keyName] = "";
    std::vector<char> name(32768), data(1 << 16);
    for (DWORD i = 0;; ++i) {
        // Both sizes go in as capacity and come back as length, so they must be reset each round;
        // otherwise a short value would shrink the room for the next.
        DWORD nameSize = static_cast<DWORD>(name.size()), dataSize = static_cast<DWORD>(data.size()), type = 0;
        const LONG result = RegEnumValueA(key, i, name.data(), &nameSize, nullptr, &type,
                                          reinterpret_cast<BYTE*>(data.data()), &dataSize);
        if (result == ERROR_MORE_DATA) {  // too big to compare by content: its size stands in
            into["value " + keyName + " #" + std::to_string(i)] = std::to_string(dataSize);
            continue;
        }
        if (result != ERROR_SUCCESS) break;
        into["value " + keyName + " :: " + std::string(name.data(), nameSize)] =
            std::to_string(type) + ":" + std::string(data.data(), dataSize);
    }
    // The names are collected first so that the key can be closed before the recursion, which then
    // holds no chain of open handles however deep it goes.
    std::vector<std::string> subkeys;
    for (DWORD i = 0;; ++i) {
        DWORD nameSize = static_cast<DWORD>(name.size());
        if (RegEnumKeyExA(key, i, name.data(), &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        subkeys.emplace_back(name.data(), nameSize);
    }
    RegCloseKey(key);
    for (const std::string& subkey : subkeys)
        snapshotRegistry(root, rootName, path.empty() ? subkey : path + "\\" + subkey, into);
}

// The console's defaults, Wine's own settings (the sound drivers it picked,
// the system parameters it keeps for the session only), the sound devices
// (a program's first sound), a new desktop's driver key.
bool isWineOwnState(const std::string& entry) {
    // The prefixes' endings set their reach. The space after "value HKCU\console" covers that
    // key's own values but not its subkeys' values, and the backslash after "wine" covers what
    // lies below that key, while the key itself still counts.
    static const char* const kPrefixes[] = {
        "key HKCU\\console", "value HKCU\\console ",
        "key HKCU\\software\\wine\\", "value HKCU\\software\\wine\\",
        "key HKLM\\software\\microsoft\\windows\\currentversion\\mmdevices",
        "value HKLM\\software\\microsoft\\windows\\currentversion\\mmdevices\\",
    };
    for (const char* prefix : kPrefixes)
        if (entry.starts_with(prefix)) return true;
    return isWineDesktopDriverKey(entry);
}

// Writes one line per entry: "+" for new, "~" for a changed value, "-" for gone. An empty result
// means that nothing that counts has changed; `passedOver` may be an empty function.
std::string snapshotDifferences(const SystemSnapshot& before, const SystemSnapshot& now,
                                const SnapshotFilter& passedOver) {
    const auto counts = [&](const std::string& entry) {
        return !isWineOwnState(entry) && !(passedOver && passedOver(entry));
    };
    std::ostringstream out;
    for (const auto& [name, value] : now) {
        if (!counts(name)) continue;
        const auto old = before.find(name);
        if (old == before.end())
            out << "+ " << name << "\n";
        else if (old->second != value)
            out << "~ " << name << "\n";
    }
    // The loop above sees only what exists now, so entries that vanished need this second pass
    // over `before`.
    for (const auto& [name, value] : before)
        if (counts(name) && !now.count(name)) out << "- " << name << "\n";
    return out.str();
}

}  // namespace e2e
