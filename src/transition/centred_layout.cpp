#include "transition/centred_layout.h"

#include <cstring>

namespace ssaver {

Rect centredPlace(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight) {
    const int left = (areaWidth - pictureWidth) / 2;
    const int top = (areaHeight - pictureHeight) / 2;
    return {left, top, left + pictureWidth, top + pictureHeight};
}

void fillWithColor(const BitmapView& dst, std::uint32_t colorRef) {
    if (dst.empty()) return;
    const std::uint8_t bgr[3] = {static_cast<std::uint8_t>(colorRef >> 16),
                                 static_cast<std::uint8_t>(colorRef >> 8),
                                 static_cast<std::uint8_t>(colorRef)};
    std::uint8_t* first = dst.row(0);
    for (int x = 0; x < dst.width; ++x) std::memcpy(first + 3 * x, bgr, 3);
    for (int y = 1; y < dst.height; ++y) std::memcpy(dst.row(y), first, static_cast<std::size_t>(dst.width) * 3);
}

void drawCentred(const BitmapView& dst, const Bitmap& picture) {
    if (picture.empty() || dst.empty()) return;
    const Rect place = centredPlace(dst.width, dst.height, picture.width(), picture.height());
    const Rect visible = intersect(place, {0, 0, dst.width, dst.height});
    if (visible.empty()) return;
    const std::size_t bytes = static_cast<std::size_t>(visible.width()) * 3;
    for (int y = visible.top; y < visible.bottom; ++y)
        std::memcpy(dst.pixel(visible.left, y),
                    picture.row(y - place.top) + 3 * (visible.left - place.left), bytes);
}

}  // namespace ssaver
