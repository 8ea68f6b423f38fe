#include "show/show_system.h"

namespace ssaver {

void HideCursorExactly(ShowSystem& system) {
    while (system.showCursor(true) < 0) {
    }
    while (system.showCursor(false) >= 0) {
    }
}

void ShowCursorExactly(ShowSystem& system) {
    while (system.showCursor(false) >= 0) {
    }
    while (system.showCursor(true) < 0) {
    }
}

}  // namespace ssaver
