#pragma once
// The system's colour chooser, opened at a colour, with its full part for
// exact red, green and blue values; the custom colours stay for the
// program's run.
#include "authoring/show_options.h"

#include <windows.h>

#include <optional>

namespace ssaver::win32 {

// Nothing when the person cancels.
std::optional<Rgb> chooseColor(HWND owner, const Rgb& current);

}  // namespace ssaver::win32
