/*
 * Decides whether the show may end: the answer is true unless the Windows 9x password dialog
 * itself returns false.
 */
#include "show/saver_password_check.h"

#include <exception>

namespace ssaver {

bool verifySaverPassword(const PasswordCheckState& state, PasswordSystem& passwords, ShowSystem& system,
                         std::uintptr_t showWindow) {
    // Already closing: the close under way completes whatever is answered here.
    if (state.closeAllowed) return true;
    if (passwords.platformId() != kPlatformWin32Windows) return true;
    try {
        std::optional<std::uint32_t> usePassword = passwords.readUsePassword();
        if (!usePassword || *usePassword == 0) return true;
        showCursorExactly(system);
        bool result = true;
        // Guarded separately so that the cursor is hidden again below even when the dialog raises.
        try {
            // A missing library or function gives no value, which counts as a yes.
            result = passwords.verifyPasswordDialog(showWindow).value_or(true);
        } catch (const std::exception&) {
            result = true;
        }
        if (state.cursorHiddenByShow) hideCursorExactly(system);
        return result;
    } catch (const std::exception&) {
        return true;
    }
}

}  // namespace ssaver
