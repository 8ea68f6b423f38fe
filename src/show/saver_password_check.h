#pragma once
// The Windows 9x screen-saver password check that the input watch asks before
// the show may end. Everything it needs from the system goes through
// PasswordSystem: the platform, the "ScreenSaveUsePassword" switch and the
// system's password dialog in "PASSWORD.CPL".
#include "show/show_system.h"

#include <cstdint>
#include <optional>

namespace ssaver {

class PasswordSystem {
public:
    virtual ~PasswordSystem() = default;
    // GetVersionExA's platform id (1 is the Windows 9x family).
    virtual std::uint32_t platformId() = 0;
    // "ScreenSaveUsePassword" under HKEY_CURRENT_USER "Control Panel\desktop" as a
    // REG_DWORD; nothing when the key cannot be opened (it is never created) or
    // the value is missing, of another type or longer than four bytes.
    virtual std::optional<std::uint32_t> readUsePassword() = 0;
    // Loads "PASSWORD.CPL" from the system directory and calls
    // "VerifyScreenSavePwd"(owner); nothing when the library or the function is
    // missing. The library is freed again before returning.
    virtual std::optional<bool> verifyPasswordDialog(std::uintptr_t owner) = 0;
};

constexpr std::uint32_t kPlatformWin32Windows = 1;

struct PasswordCheckState {
    bool closeAllowed = false;
    bool cursorHiddenByShow = false;
};

// True when the show may end. Blocks while the system's dialog is open.
bool verifySaverPassword(const PasswordCheckState& state, PasswordSystem& passwords, ShowSystem& system,
                         std::uintptr_t showWindow);

}  // namespace ssaver
