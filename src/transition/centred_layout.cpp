/*
 * Places pictures centred in a view and writes just the pixels that show. Copying goes through
 * drawCentredIn, which cuts the picture's place to the view and to a given rectangle and then
 * copies row by row. drawResting first splits the area by what stands in front, so colour,
 * background and picture are written to separate parts.
 */
#include "transition/centred_layout.h"

#include <algorithm>
#include <cstring>

namespace ssaver {

Rect centredPlace(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight) {
    // A picture larger than the area gets a negative offset: 800 wide in 600 gives left -100 and
    // right 700, and the drawing routines cut off the overhang.
    const int left = (areaWidth - pictureWidth) / 2;
    const int top = (areaHeight - pictureHeight) / 2;
    return {left, top, left + pictureWidth, top + pictureHeight};
}

namespace {

// The parts of `area` outside `hole` (which lies within it): the full-width
// bands above and below the hole, and the pieces left and right of it.
template <typename Draw>
void forEachPartOutside(const Rect& area, const Rect& hole, Draw draw) {
    // The split below relies on the hole's edges, which mean nothing when it is empty, so the area
    // is then drawn whole.
    if (hole.empty()) {
        draw(area);
        return;
    }
    for (const Rect part : {Rect{area.left, area.top, area.right, hole.top},
                            Rect{area.left, hole.bottom, area.right, area.bottom},
                            Rect{area.left, hole.top, hole.left, hole.bottom},
                            Rect{hole.right, hole.top, area.right, hole.bottom}})
        if (!part.empty()) draw(part);
}

void fillRect(const FrameView& dst, std::uint32_t pixel, const Rect& r) {
    for (int y = r.top; y < r.bottom; ++y) std::fill_n(dst.row(y) + r.left, r.width(), pixel);
}

// The part of `picture`, centred in `dst`, that falls inside `clip`.
void drawCentredIn(const FrameView& dst, const Frame& picture, const Rect& clip) {
    if (picture.empty() || dst.empty()) return;
    const Rect place = centredPlace(dst.width, dst.height, picture.width(), picture.height());
    const Rect visible = intersect(intersect(place, {0, 0, dst.width, dst.height}), clip);
    if (visible.empty()) return;
    const std::size_t bytes = static_cast<std::size_t>(visible.width()) * 4;
    // Source positions are relative to place: with place.left at -100, canvas column 0 reads
    // picture column 100.
    for (int y = visible.top; y < visible.bottom; ++y)
        std::memcpy(dst.row(y) + visible.left, picture.row(y - place.top) + (visible.left - place.left), bytes);
}

Rect visiblePlace(const FrameView& dst, const Frame& picture) {
    if (picture.empty()) return {};
    return intersect(centredPlace(dst.width, dst.height, picture.width(), picture.height()), {0, 0, dst.width, dst.height});
}

}  // namespace

void fillWithColor(const FrameView& dst, std::uint32_t colorRef) {
    if (dst.empty()) return;
    fillRect(dst, pixelOfColorRef(colorRef), {0, 0, dst.width, dst.height});
}

void drawCentred(const FrameView& dst, const Frame& picture) { drawCentredIn(dst, picture, {0, 0, dst.width, dst.height}); }

void drawResting(const FrameView& dst, std::uint32_t colorRef, const Frame& background, const Frame& picture) {
    if (dst.empty()) return;
    const Rect area{0, 0, dst.width, dst.height};
    const Rect front = visiblePlace(dst, picture);
    const Rect back = visiblePlace(dst, background);
    const std::uint32_t pixel = pixelOfColorRef(colorRef);
    forEachPartOutside(area, front, [&](const Rect& part) {
        // The background's place is cut to this part first, because forEachPartOutside needs its
        // hole to lie within its area.
        forEachPartOutside(part, intersect(part, back), [&](const Rect& bare) { fillRect(dst, pixel, bare); });
        drawCentredIn(dst, background, part);
    });
    drawCentredIn(dst, picture, area);
}

}  // namespace ssaver
