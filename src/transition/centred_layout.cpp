#include "transition/centred_layout.h"

#include <algorithm>
#include <cstring>

namespace ssaver {

Rect centredPlace(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight) {
    const int left = (areaWidth - pictureWidth) / 2;
    const int top = (areaHeight - pictureHeight) / 2;
    return {left, top, left + pictureWidth, top + pictureHeight};
}

void fillWithColor(const FrameView& dst, std::uint32_t colorRef) {
    if (dst.empty()) return;
    const std::uint32_t pixel = pixelOfColorRef(colorRef);
    for (int y = 0; y < dst.height; ++y) std::fill_n(dst.row(y), dst.width, pixel);
}

void drawCentred(const FrameView& dst, const Frame& picture) {
    if (picture.empty() || dst.empty()) return;
    const Rect place = centredPlace(dst.width, dst.height, picture.width(), picture.height());
    const Rect visible = intersect(place, {0, 0, dst.width, dst.height});
    if (visible.empty()) return;
    const std::size_t bytes = static_cast<std::size_t>(visible.width()) * 4;
    for (int y = visible.top; y < visible.bottom; ++y)
        std::memcpy(dst.row(y) + visible.left, picture.row(y - place.top) + (visible.left - place.left), bytes);
}

}  // namespace ssaver
