/*
 * Shows the Windows colour dialog over an owner window and converts between Rgb and COLORREF.
 */
#include "studio_win32/color_choice.h"

#include <commdlg.h>

namespace ssaver::win32 {

std::optional<Rgb> chooseColor(HWND owner, const Rgb& current) {
    // ChooseColorW needs sixteen entries and writes the person's custom colours back, so the array
    // must outlive the call.
    static COLORREF customColors[16] = {};
    CHOOSECOLORW choice{};
    choice.lStructSize = sizeof choice;
    choice.hwndOwner = owner;
    choice.rgbResult = RGB(current.red, current.green, current.blue);
    choice.lpCustColors = customColors;
    choice.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColorW(&choice)) return std::nullopt;
    return Rgb{GetRValue(choice.rgbResult), GetGValue(choice.rgbResult), GetBValue(choice.rgbResult)};
}

}  // namespace ssaver::win32
