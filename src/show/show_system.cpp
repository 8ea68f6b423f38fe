/*
 * The first loop crosses to the other side of zero, so the second stops exactly at -1 or 0.
 */
#include "show/show_system.h"

namespace ssaver {

void hideCursorExactly(ShowSystem& system) {
    while (system.showCursor(true) < 0) {
    }
    while (system.showCursor(false) >= 0) {
    }
}

void showCursorExactly(ShowSystem& system) {
    while (system.showCursor(false) >= 0) {
    }
    while (system.showCursor(true) < 0) {
    }
}

}  // namespace ssaver
