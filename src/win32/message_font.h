#pragma once
// The font the system shows its messages in, at a window's DPI: the face and
// size the person chose for message boxes, scaled from the screen's DPI (which
// the system's metrics are given in) to the window's.
#include "win32/gdi.h"

#include <windows.h>

namespace ssaver::win32 {

// Where the system does not answer, MS Shell Dlg at 11 designed pixels.
UniqueFont messageFont(int dpi);

}  // namespace ssaver::win32
