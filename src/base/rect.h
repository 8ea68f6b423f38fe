#pragma once
// A rectangle of pixels in an area, right and bottom exclusive (as a Win32 RECT).
#include <algorithm>

namespace ssaver {

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool operator==(const Rect&) const = default;
};

// The smallest rectangle holding both; an empty rectangle adds nothing.
inline Rect unite(const Rect& a, const Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// The common part of both; empty (all zero) when they do not overlap.
inline Rect intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    return r.empty() ? Rect{} : r;
}

inline Rect offsetRect(const Rect& r, int dx, int dy) {
    if (r.empty()) return r;
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

}  // namespace ssaver
