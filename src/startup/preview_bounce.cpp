/*
 * Keeps the icon's position and turns an axis around before moving it.
 */
#include "startup/preview_bounce.h"

namespace ssaver {

PreviewExtent previewExtentOf(int left, int top, int right, int bottom) {
    return {right - left + 1, bottom - top + 1};
}

// A host 100 wide gives W 101: x_ starts at 34 and turns at 68, the icon then covering columns 68
// to 99.
PreviewBounce::PreviewBounce(PreviewExtent extent)
    : right_(extent.width - (kIconSize + 1)),
      bottom_(extent.height - (kIconSize + 1)),
      x_(extent.width / 2 - kIconSize / 2),
      y_(extent.height / 2 - kIconSize / 2) {}

void PreviewBounce::step() {
    if (x_ == 0 || x_ == right_) dx_ = -dx_;
    if (y_ == 0 || y_ == bottom_) dy_ = -dy_;
    x_ += dx_;
    y_ += dy_;
}

}  // namespace ssaver
