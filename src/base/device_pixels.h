#pragma once
// The one mapping from the designed pixel figures (laid out for a 96-DPI
// screen) to the pixels of a device at another DPI. Every fixed size of the
// windows goes through it once, so nothing is scaled twice or left out, and at
// 96 DPI every figure is exactly as designed.
#include <cstdint>

namespace ssaver {

constexpr int kDesignDpi = 96;

// designed * dpi / 96, rounded to the nearest pixel with halves away from zero
// (as the system's MulDiv rounds). A dpi of 0 or less, which is what a failed
// query of the system gives, counts as 96.
constexpr int toDevicePixels(int designed, int dpi) {
    if (dpi <= 0) dpi = kDesignDpi;
    const std::int64_t product = static_cast<std::int64_t>(designed) * dpi;
    const std::int64_t magnitude = (product < 0 ? -product : product) + kDesignDpi / 2;
    const std::int64_t rounded = magnitude / kDesignDpi;
    return static_cast<int>(product < 0 ? -rounded : rounded);
}

// A designed box (left, top, width, height) in device pixels. Each figure is
// mapped on its own, so equal designed sizes stay equal wherever they stand.
struct DeviceBox {
    int left = 0, top = 0, width = 0, height = 0;
};

constexpr DeviceBox toDevicePixels(const DeviceBox& designed, int dpi) {
    return {toDevicePixels(designed.left, dpi), toDevicePixels(designed.top, dpi),
            toDevicePixels(designed.width, dpi), toDevicePixels(designed.height, dpi)};
}

}  // namespace ssaver
