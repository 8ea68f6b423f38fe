#include "win32/message_font.h"

#include "base/device_pixels.h"
#include "win32/window_dpi.h"

namespace ssaver::win32 {

UniqueFont messageFont(int dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    LOGFONTW face{};
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        face = metrics.lfMessageFont;
        face.lfHeight = MulDiv(face.lfHeight, dpi, windowDpi(nullptr));
    } else {
        face.lfHeight = -toDevicePixels(11, dpi);
        lstrcpyW(face.lfFaceName, L"MS Shell Dlg");
    }
    return UniqueFont(CreateFontIndirectW(&face));
}

}  // namespace ssaver::win32
