#pragma once
// Where the preview's 32x32 icon is in each frame: it starts near the middle of
// the host window and moves diagonally one pixel per frame on each axis,
// bouncing off the window's edges.
namespace ssaver {

// The preview's idea of the host window's size: one more than the window's
// width and height, taken from its window rectangle (right and bottom
// exclusive). Frames cover 0..width-2 by 0..height-2.
struct PreviewExtent {
    int width = 0;   // W
    int height = 0;  // H
};
PreviewExtent previewExtentOf(int left, int top, int right, int bottom);

class PreviewBounce {
public:
    static constexpr int kIconSize = 32;

    // Starts at (W div 2 - 16, H div 2 - 16), moving right and down.
    explicit PreviewBounce(PreviewExtent extent);

    int x() const { return x_; }
    int y() const { return y_; }

    // Moves to the next frame's position. An axis reverses first when the icon
    // sits exactly at 0 or at W - 33 (H - 33), so on a host of 33 pixels or more
    // it stays within 0..W-33 and never leaves the window. Equality, not a range:
    // a position outside that span keeps its direction, and where 0 and W - 33
    // coincide (a host exactly 32 wide) the single reversal sends the icon off
    // the window for good.
    void step();

private:
    int right_;   // W - 33
    int bottom_;  // H - 33
    int x_, y_;
    int dx_ = 1, dy_ = 1;
};

}  // namespace ssaver
