/*
 * Draws the moving effects: pushes, covers, fades, zooms, flips, doors, combs and a mosaic. The
 * sliding and scaling routines turn progress into an eased share, round it to whole pixels and
 * paint the rectangles that follow from it. Some repaint the whole canvas at each step; others
 * rely on it still holding the previous step and paint just what has changed since. Writes are cut
 * to the frame's rows, but the geometry and the returned rectangle are worked out for the whole
 * picture, so two bands drawn at once fit together.
 */
#include "transition/motion_effects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "transition/pixel_rows.h"

namespace ssaver {
namespace {

// Slow at both ends, as a moving picture should be; ease(1) is exactly 1.
double ease(double t) { return t * t * (3 - 2 * t); }

// The share `e` (0..1) of `n` pixels, n exactly at e == 1.
int part(int n, double e) { return static_cast<int>(std::lround(n * e)); }

// Paints `src` (unmoved) over `outer` less `inner`, where inner lies within outer.
void copyAround(const EffectFrame& f, const FrameView& src, const Rect& outer, const Rect& inner) {
    if (inner.empty()) {
        copyRect(f.canvas, src, f.rows(outer));
        return;
    }
    // The bands above and below take the full width and the side pieces are only as tall as inner,
    // so the four never overlap and no pixel is written twice.
    copyRect(f.canvas, src, f.rows({outer.left, outer.top, outer.right, inner.top}));
    copyRect(f.canvas, src, f.rows({outer.left, inner.bottom, outer.right, outer.bottom}));
    copyRect(f.canvas, src, f.rows({outer.left, inner.top, inner.left, inner.bottom}));
    copyRect(f.canvas, src, f.rows({inner.right, inner.top, outer.right, inner.bottom}));
}

// The same split as copyAround, with one colour in place of a picture; here too inner must lie
// within outer.
void fillAround(const EffectFrame& f, const std::uint32_t* colorRow, const Rect& outer, const Rect& inner) {
    if (inner.empty()) {
        fillRectFromRow(f.canvas, colorRow, f.rows(outer));
        return;
    }
    fillRectFromRow(f.canvas, colorRow, f.rows({outer.left, outer.top, outer.right, inner.top}));
    fillRectFromRow(f.canvas, colorRow, f.rows({outer.left, inner.bottom, outer.right, outer.bottom}));
    fillRectFromRow(f.canvas, colorRow, f.rows({outer.left, inner.top, inner.left, inner.bottom}));
    fillRectFromRow(f.canvas, colorRow, f.rows({inner.right, inner.top, outer.right, inner.bottom}));
}

// Canvas pixel (x, y) takes source pixel (x - dx, y - dy). Only the rectangle is cut to the band;
// the offsets stay those of the whole picture, so both bands show the same movement.
void shifted(const EffectFrame& f, const Rect& r, const FrameView& src, int dx, int dy) {
    copyShifted(f.canvas, f.rows(r), src, dx, dy);
}

// r is passed uncut because the scale follows from its full size; the band's row limits go along
// separately. f.columns belongs to this band, so two threads never share it.
void scaled(const EffectFrame& f, const Rect& r, const FrameView& src) {
    drawScaled(f.canvas, r, src, f.columns, f.rowBegin, f.rowEnd);
}

// --- pushes, covers, uncovers ----------------------------------------------------
// Dx, Dy: the direction the pictures move (-1, 0, 1).
template <int Dx, int Dy>
Rect push(const EffectFrame& f) {
    const Rect area = f.area();
    const double e = ease(f.t());
    const int sx = part(area.width(), e);
    const int sy = part(area.height(), e);
    // Moving right in an 800 wide area with sx = 200, newX is -600: the new picture's last 200
    // columns fill 0..199 and the old picture starts at 200. Both offsets come from the same
    // rounded sx, so no gap or overlap opens between them.
    const int newX = Dx * (sx - area.width());
    const int newY = Dy * (sy - area.height());
    shifted(f, intersect(area, offsetRect(area, newX, newY)), f.to, newX, newY);
    shifted(f, intersect(area, offsetRect(area, Dx * sx, Dy * sy)), f.from, Dx * sx, Dy * sy);
    return area;
}

// The new picture slides in over the old one, which stays.
template <int Dx, int Dy>
Rect cover(const EffectFrame& f) {
    const Rect area = f.area();
    const double e = ease(f.t());
    const int x = Dx * (part(area.width(), e) - area.width());
    const int y = Dy * (part(area.height(), e) - area.height());
    // This rectangle only grows from step to step, so it covers what the last step drew, and the
    // old picture around it is still on the canvas.
    const Rect covered = intersect(area, offsetRect(area, x, y));
    shifted(f, covered, f.to, x, y);
    return covered;
}

// The old picture slides away and uncovers the new one, which stays.
template <int Dx, int Dy>
Rect uncover(const EffectFrame& f) {
    const Rect area = f.area();
    auto oldRect = [&](double t, int& x, int& y) {
        const double e = ease(t);
        x = Dx * part(area.width(), e);
        y = Dy * part(area.height(), e);
        return intersect(area, offsetRect(area, x, y));
    };
    int px, py, x, y;
    // The old picture's visible part shrinks inside its previous place. Everything outside that
    // place already shows the new picture, so only the ring between the two is copied and the rest
    // of the old picture redrawn at its new offset.
    const Rect before = oldRect(f.previousT(), px, py);
    const Rect now = oldRect(f.t(), x, y);
    copyAround(f, f.to, before, now);
    shifted(f, now, f.from, x, y);
    return before;
}

// --- fades -----------------------------------------------------------------------
Rect crossFade(const EffectFrame& f) {
    blendRect(f.canvas, f.from, f.to, f.rows(f.area()), blendWeight(f.t()));
    return f.area();
}

Rect fadeThroughColor(const EffectFrame& f) {
    const std::uint32_t* color = f.scratch->colorRow.data();
    // The colour's share rises to 1 at the middle and falls again: 0.5 at progress 25, 1 at 50,
    // 0.5 at 75 and 0 at 100. The pictures change over at 50, where the colour hides them both.
    if (f.progress < 50)
        blendRectWithRow(f.canvas, f.from, color, f.rows(f.area()), blendWeight(f.t() * 2));
    else
        blendRectWithRow(f.canvas, f.to, color, f.rows(f.area()), blendWeight(2 - f.t() * 2));
    return f.area();
}
// Runs as prepare, after reset has filled colorRow with the background colour, and replaces it.
void useWhite(EffectScratch& s) { s.setColorRow(0xFFFFFF); }
void useBlack(EffectScratch& s) { s.setColorRow(0); }

// --- zooms and stretches -----------------------------------------------------------
// The new picture grows, scaled, from an anchor (0 left/top, 1 centre, 2 right/bottom)
// over the old one; the rectangle only grows, so the rest of the canvas stays.
template <int Ax, int Ay, bool GrowX, bool GrowY>
Rect grow(const EffectFrame& f) {
    const int width = f.canvas.width;
    const int height = f.canvas.height;
    const double e = ease(f.t());
    const int w = GrowX ? part(width, e) : width;
    const int h = GrowY ? part(height, e) : height;
    // With width 800 and w 200, Ax 0, 1 and 2 give left 0, 300 and 600. Where GrowX is false, w is
    // the full width and left is 0 for any Ax; the same holds for Ay and GrowY.
    const int left = Ax * (width - w) / 2;
    const int top = Ay * (height - h) / 2;
    const Rect r{left, top, left + w, top + h};
    scaled(f, r, f.to);
    return r;
}

// The result is counted from 0, 0 and not from the area's own corner, which is enough because
// EffectFrame::area starts there. Rectangles of shrinking size nest within each other, as
// copyAround and fillAround need.
Rect centredRect(const Rect& area, int w, int h) {
    const int left = (area.width() - w) / 2;
    const int top = (area.height() - h) / 2;
    return {left, top, left + w, top + h};
}

// The old picture shrinks into the centre and uncovers the new one.
Rect shrinkAway(const EffectFrame& f) {
    const Rect area = f.area();
    auto at = [&](double t) {
        // At progress 0 this is 1, so the first step's earlier rectangle is the whole area; at 100
        // it is 0, so the rectangle is empty and copyAround paints all that was left with the new
        // picture.
        const double keep = 1 - ease(t);
        return centredRect(area, part(area.width(), keep), part(area.height(), keep));
    };
    const Rect before = at(f.previousT());
    const Rect now = at(f.t());
    copyAround(f, f.to, before, now);
    scaled(f, now, f.from);
    return before;
}

// The new picture stretches in from one side while the old one is squeezed out.
template <bool Across>
Rect squeeze(const EffectFrame& f) {
    const Rect area = f.area();
    const double e = ease(f.t());
    if (Across) {
        // Both pictures are scaled to meet at s: with width 800 at progress 50 each takes 400
        // columns. At 100, s is the full width and nothing is left for the old picture.
        const int s = part(area.width(), e);
        scaled(f, {0, 0, s, area.bottom}, f.to);
        scaled(f, {s, 0, area.right, area.bottom}, f.from);
    } else {
        const int s = part(area.height(), e);
        scaled(f, {0, 0, area.right, s}, f.to);
        scaled(f, {0, s, area.right, area.bottom}, f.from);
    }
    return area;
}

// A card turning over: the old picture narrows to a line, the new one widens from it.
template <bool Across>
Rect flip(const EffectFrame& f) {
    const Rect area = f.area();
    auto at = [&](double t) {
        const double e = ease(t);
        // The share runs from 1 down to 0 at e = 0.5 and back to 1, so e = 0.25 and e = 0.75 both
        // give half the size.
        const double share = e < 0.5 ? 1 - 2 * e : 2 * e - 1;
        return Across ? centredRect(area, part(area.width(), share), area.height())
                      : centredRect(area, area.width(), part(area.height(), share));
    };
    const Rect before = at(f.previousT());
    const Rect now = at(f.t());
    // The card may be narrower or wider than in the last step, so both places are repainted: the
    // new one with the picture and what is left of the old one with the colour.
    const Rect outer = unite(before, now);
    fillAround(f, f.scratch->colorRow.data(), outer, now);
    // The pictures change over where the card has no width, so the switch itself is never seen.
    scaled(f, now, ease(f.t()) < 0.5 ? f.from : f.to);
    return outer;
}

// --- doors and combs -------------------------------------------------------------
// The old picture parts in the middle; its halves slide out to both sides.
template <bool Across>
Rect doorsOpen(const EffectFrame& f) {
    const Rect area = f.area();
    const int n = Across ? area.width() : area.height();
    const int half = n / 2;
    auto gap = [&](double t, int& a, int& b) {
        const double e = ease(t);
        // The halves may differ by a pixel: for n = 801, half is 400 and the other side has 401,
        // so at e = 1 the gap runs exactly from 0 to 801.
        a = half - part(half, e);
        b = half + part(n - half, e);
    };
    int pa, pb, a, b;
    gap(f.previousT(), pa, pb);
    gap(f.t(), a, b);
    if (Across) {
        // Only the strips opened since the last step, a..pa and pb..b, need the new picture; the
        // gap between them already shows it.
        copyRect(f.canvas, f.to, f.rows({a, 0, pa, area.bottom}));
        copyRect(f.canvas, f.to, f.rows({pb, 0, b, area.bottom}));
        // With half 400 and a 300 the offset is -100, so the old picture's column 399 lands on
        // 299, at the gap's edge.
        shifted(f, {0, 0, a, area.bottom}, f.from, a - half, 0);
        shifted(f, {b, 0, area.right, area.bottom}, f.from, b - half, 0);
    } else {
        copyRect(f.canvas, f.to, f.rows({0, a, area.right, pa}));
        copyRect(f.canvas, f.to, f.rows({0, pb, area.right, b}));
        shifted(f, {0, 0, area.right, a}, f.from, 0, a - half);
        shifted(f, {0, b, area.right, area.bottom}, f.from, 0, b - half);
    }
    return area;
}

// The new picture's halves slide in from both sides and meet in the middle.
template <bool Across>
Rect doorsClose(const EffectFrame& f) {
    const Rect area = f.area();
    const int n = Across ? area.width() : area.height();
    const int half = n / 2;
    const double e = ease(f.t());
    const int a = part(half, e);
    // Counted back from n so that the halves meet without a gap when n is odd: for 801, a ends at
    // 400 and b at 801 - 401 = 400. Until then the columns between them keep the starting image.
    const int b = n - part(n - half, e);
    if (Across) {
        shifted(f, {0, 0, a, area.bottom}, f.to, a - half, 0);
        shifted(f, {b, 0, area.right, area.bottom}, f.to, b - half, 0);
    } else {
        shifted(f, {0, 0, area.right, a}, f.to, 0, a - half);
        shifted(f, {0, b, area.right, area.bottom}, f.to, 0, b - half);
    }
    return area;
}

// Stripes of the new picture slide in, alternately from either side.
template <bool Across>
Rect combSlide(const EffectFrame& f) {
    const Rect area = f.area();
    // A twelfth of the shorter side, at least 1 so that the loop below moves on in a tiny area. A
    // 1920x1080 canvas gives 90, and the last stripe is cut where the size does not divide evenly.
    const int size = std::max(1, std::min(area.width(), area.height()) / 12);
    const double e = ease(f.t());
    const int along = Across ? area.width() : area.height();
    const int across = Across ? area.height() : area.width();
    const int s = part(along, e);
    for (int k = 0, start = 0; start < across; ++k, start += size) {
        const int end = std::min(across, start + size);
        // With along 800 and s 200, an even stripe is offset by -600 and shows source 600..799 at
        // 0..199, while an odd one is offset by 600 and shows source 0..199 at 600..799.
        const int shift = k % 2 ? along - s : s - along;
        const Rect r = (k % 2) ? (Across ? Rect{along - s, start, along, end} : Rect{start, along - s, end, along})
                               : (Across ? Rect{0, start, s, end} : Rect{start, 0, end, s});
        if (Across)
            shifted(f, r, f.to, shift, 0);
        else
            shifted(f, r, f.to, 0, shift);
    }
    return area;
}

// --- mosaic ----------------------------------------------------------------------
// Draws `src` as cells of `cell` pixels of one colour each, the mean of a sample
// grid of the cell (at most about 4x4 samples, so big cells cost no more to read).
void pixelate(const EffectFrame& f, const FrameView& src, int cell) {
    const FrameView& dst = f.canvas;
    // Mosaic comes down to one pixel cells at progress 100, and this plain copy then leaves the
    // canvas equal to the target.
    if (cell <= 1) {
        copyRect(dst, src, f.rows(f.area()));
        return;
    }
    const int sampleStep = std::max(1, cell / 4);
    std::uint32_t* line = f.workRow;
    const std::size_t bytes = static_cast<std::size_t>(dst.width) * 4;
    // Starts at the cell boundary at or above the band, so a cell cut by the band's edge gets the
    // same colour in both bands. With cell 50 and rowBegin 540 it starts at 500; the samples are
    // read from src, which neither band writes.
    for (int y0 = f.rowBegin / cell * cell; y0 < f.rowEnd; y0 += cell) {
        const int y1 = std::min(dst.height, y0 + cell);
        for (int x0 = 0; x0 < dst.width; x0 += cell) {
            const int x1 = std::min(dst.width, x0 + cell);
            std::uint32_t b = 0, g = 0, r = 0, n = 0;
            // The remainder is halved to centre the samples: 16 rows with a step of 4 give 15 % 4
            // / 2 = 1, so rows 1, 5, 9 and 13. The start always lies inside the cell, even one cut
            // off at the edge, so n is at least 1 for the division below.
            for (int y = y0 + (y1 - y0 - 1) % sampleStep / 2; y < y1; y += sampleStep) {
                const std::uint32_t* p = src.row(y);
                for (int x = x0 + (x1 - x0 - 1) % sampleStep / 2; x < x1; x += sampleStep) {
                    b += p[x] & 0xFF;
                    g += p[x] >> 8 & 0xFF;
                    r += p[x] >> 16 & 0xFF;
                    ++n;
                }
            }
            // Adding n / 2 rounds each channel's mean to the nearest value; the top byte comes out
            // as 0.
            const std::uint32_t mean = (b + n / 2) / n | (g + n / 2) / n << 8 | (r + n / 2) / n << 16;
            std::fill(line + x0, line + x1, mean);
        }
        // The finished line serves every row of the cell that lies in this band; rows above or
        // below belong to the other one.
        for (int y = std::max(y0, f.rowBegin); y < std::min(y1, f.rowEnd); ++y) std::memcpy(dst.row(y), line, bytes);
    }
}

Rect mosaic(const EffectFrame& f) {
    const int largest = std::max(2, std::min(f.canvas.width, f.canvas.height) / 12);
    const double t = f.t();
    const double coarse = t < 0.5 ? t * 2 : 2 - t * 2;
    // With largest 90, progress 25 gives 1 + lround(44.5) = 46, and progress 50 gives the full 90,
    // which is where the source changes from old to new.
    const int cell = 1 + static_cast<int>(std::lround((largest - 1) * coarse));
    pixelate(f, t < 0.5 ? f.from : f.to, cell);
    return f.area();
}

// A null prepare makes EffectPreparer::start return with nothing prepared; just the two fades with
// a fixed colour need one.
const Effect kEffects[] = {
    {"push from left", nullptr, push<1, 0>},
    {"push from right", nullptr, push<-1, 0>},
    {"push from top", nullptr, push<0, 1>},
    {"push from bottom", nullptr, push<0, -1>},
    {"cover from left", nullptr, cover<1, 0>},
    {"cover from right", nullptr, cover<-1, 0>},
    {"cover from top", nullptr, cover<0, 1>},
    {"cover from bottom", nullptr, cover<0, -1>},
    {"cover from top left", nullptr, cover<1, 1>},
    {"cover from top right", nullptr, cover<-1, 1>},
    {"cover from bottom left", nullptr, cover<1, -1>},
    {"cover from bottom right", nullptr, cover<-1, -1>},
    {"uncover to the right", nullptr, uncover<1, 0>},
    {"uncover to the left", nullptr, uncover<-1, 0>},
    {"uncover downwards", nullptr, uncover<0, 1>},
    {"uncover upwards", nullptr, uncover<0, -1>},
    {"cross-fade", nullptr, crossFade},
    {"fade through the background", nullptr, fadeThroughColor},
    {"fade through white", useWhite, fadeThroughColor},
    {"fade through black", useBlack, fadeThroughColor},
    {"zoom in", nullptr, grow<1, 1, true, true>},
    {"zoom from top left", nullptr, grow<0, 0, true, true>},
    {"zoom from bottom right", nullptr, grow<2, 2, true, true>},
    {"zoom out", nullptr, shrinkAway},
    {"stretch across", nullptr, grow<1, 1, true, false>},
    {"stretch down", nullptr, grow<1, 1, false, true>},
    {"unroll from left", nullptr, grow<0, 1, true, false>},
    {"unroll from right", nullptr, grow<2, 1, true, false>},
    {"unroll from top", nullptr, grow<1, 0, false, true>},
    {"unroll from bottom", nullptr, grow<1, 2, false, true>},
    {"squeeze across", nullptr, squeeze<true>},
    {"squeeze down", nullptr, squeeze<false>},
    {"mosaic", nullptr, mosaic},
    {"flip across", nullptr, flip<true>},
    {"flip down", nullptr, flip<false>},
    {"doors open", nullptr, doorsOpen<true>},
    {"doors open down", nullptr, doorsOpen<false>},
    {"doors close", nullptr, doorsClose<true>},
    {"doors close down", nullptr, doorsClose<false>},
    {"comb slide across", nullptr, combSlide<true>},
    {"comb slide down", nullptr, combSlide<false>},
};

static_assert(std::size(kEffects) == kMotionEffectCount, "a row added or taken away here renumbers the styles after it");

}  // namespace

// The table lives as long as the program, so the pointers effectForStyle takes from this span stay
// valid.
std::span<const Effect> motionEffects() { return kEffects; }

}  // namespace ssaver
