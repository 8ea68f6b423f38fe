#include "transition/reveal_effects.h"

#include <algorithm>
#include <cmath>

#include "transition/pixel_rows.h"
#include "transition/random_bits.h"

namespace ssaver {
namespace {

constexpr double kPi = 3.14159265358979323846;

// atan2 to about 1e-5 radians, several times cheaper than the library's; a map of
// a 4K area needs eight million of them.
double fastAtan2(double y, double x) {
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    const double hi = std::max(ax, ay);
    if (hi == 0) return 0;
    const double a = std::min(ax, ay) / hi;
    const double s = a * a;
    double r = ((-0.0464964749 * s + 0.15931422) * s - 0.327622764) * s * a + a;
    if (ay > ax) r = kPi / 2 - r;
    if (x < 0) r = kPi - r;
    return y < 0 ? -r : r;
}

// Angle of (dx, dy) in turns 0..1, clockwise from twelve o'clock (y grows downwards).
double clockTurns(double dx, double dy) {
    double turns = fastAtan2(dx, -dy) / (2 * kPi);
    if (turns < 0) turns += 1;
    return turns >= 1 ? 0 : turns;
}

double frac(double v) { return v - std::floor(v); }

// Length of (dx, dy); std::hypot guards against overflow at several times the cost.
double distance(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

double hashUnit(std::uint32_t a, std::uint32_t b, std::uint32_t seed) {
    return mixBits(a, b, seed) * (1.0 / 4294967296.0);
}

// How a pattern written for one direction lies on the area: with its axes swapped
// (a pattern across the area drawn down it instead), then mirrored along its own
// axes. The pattern sees an area of `width` x `height`, the transpose of the real
// one when the axes are swapped, and is asked for the time of its own pixels.
struct Orientation {
    bool swapAxes = false;
    bool flipX = false;
    bool flipY = false;
};

constexpr Orientation kAsWritten{};
constexpr Orientation kSwapped{true, false, false};

struct OrientedArea {
    EffectScratch& s;
    Orientation o;
    int width;
    int height;

    OrientedArea(EffectScratch& scratch, Orientation orientation)
        : s(scratch), o(orientation), width(o.swapAxes ? s.height : s.width),
          height(o.swapAxes ? s.width : s.height) {}

    // Sets the map from timeOf(x, y), x and y the pattern's own pixel indices
    // (mirrored pixel indices where a flip asks for it).
    template <class F>
    void fill(F timeOf) const {
        s.map.resize(s.width, s.height);
        const Orientation orientation = o;
        const int w = width, h = height;
        s.map.fill([&](int x, int y) {
            int px = orientation.swapAxes ? y : x;
            int py = orientation.swapAxes ? x : y;
            if (orientation.flipX) px = w - 1 - px;
            if (orientation.flipY) py = h - 1 - py;
            return timeOf(px, py);
        });
    }
};

// Fills the map from f(u, v), with u and v the pixel centre in 0..1 across the
// pattern's area. A flip mirrors the coordinate itself (u becomes 1 - u), so a
// mirrored pattern computes exactly what its hand-written mirror image did.
template <class F>
void fillUV(const OrientedArea& a, F f) {
    const double iw = 1.0 / a.width;
    const double ih = 1.0 / a.height;
    const Orientation o = a.o;
    OrientedArea unflipped{a.s, {o.swapAxes, false, false}};
    unflipped.fill([&](int x, int y) {
        double u = (x + 0.5) * iw;
        double v = (y + 0.5) * ih;
        if (o.flipX) u = 1 - u;
        if (o.flipY) v = 1 - v;
        return f(u, v);
    });
}

template <class F>
void fillUV(EffectScratch& s, F f) {
    fillUV(OrientedArea{s, kAsWritten}, f);
}

// Centred coordinates with square pixels: dx, dy in units of the area's height.
template <class F>
void fillCentred(EffectScratch& s, F f) {
    const double aspect = static_cast<double>(s.width) / s.height;
    fillUV(s, [&](double u, double v) { return f((u - 0.5) * aspect, v - 0.5); });
}

// A square cell edge that gives about `across` cells over the shorter side (at
// least 3 pixels, so that fine patterns stay patterns on small areas).
int cellSize(const EffectScratch& s, int across) {
    return std::max(3, std::min(s.width, s.height) / across);
}

// Cells of `size` pixels: f(cx, cy, cols, rows, lu, lv), lu and lv the place in the cell.
template <class F>
void fillCells(const OrientedArea& a, int size, F f) {
    const int cols = (a.width + size - 1) / size;
    const int rows = (a.height + size - 1) / size;
    const double inv = 1.0 / size;
    a.fill([&](int x, int y) {
        const int cx = x / size;
        const int cy = y / size;
        return f(cx, cy, cols, rows, (x - cx * size + 0.5) * inv, (y - cy * size + 0.5) * inv);
    });
}

template <class F>
void fillCells(EffectScratch& s, int size, F f) {
    fillCells(OrientedArea{s, kAsWritten}, size, f);
}

// Cells revealed one after another in the order of s.ranks, each with a small wipe.
void fillRankedCells(EffectScratch& s, int size, int cols) {
    const double n = static_cast<double>(s.ranks.size());
    fillCells(s, size, [&](int cx, int cy, int, int, double lu, double lv) {
        return (s.ranks[static_cast<std::size_t>(cy) * cols + cx] + (lu + lv) * 0.5) / n;
    });
}

int columnsOf(const EffectScratch& s, int size) { return (s.width + size - 1) / size; }
int rowsOf(const EffectScratch& s, int size) { return (s.height + size - 1) / size; }

// The largest value f takes on the area's border: for shapes growing outwards from
// the centre that is the largest value anywhere, which scales the map to 0..1.
template <class F>
double borderMax(const EffectScratch& s, F f) {
    const double aspect = static_cast<double>(s.width) / s.height;
    double best = 1e-12;
    auto at = [&](int x, int y) {
        best = std::max(best, f(((x + 0.5) / s.width - 0.5) * aspect, (y + 0.5) / s.height - 0.5));
    };
    for (int x = 0; x < s.width; ++x) {
        at(x, 0);
        at(x, s.height - 1);
    }
    for (int y = 0; y < s.height; ++y) {
        at(0, y);
        at(s.width - 1, y);
    }
    return best;
}

// Distance from the centre relative to a five-pointed star of outer radius 1 and
// inner radius 0.45, one point up: 1 on its outline.
class Star {
public:
    Star() {
        for (int k = 0; k <= kCorners; ++k) {
            const double r = k % 2 ? 0.45 : 1.0;
            x_[k] = r * std::sin(k * kStep);
            y_[k] = -r * std::cos(k * kStep);
        }
    }
    double operator()(double dx, double dy) const {
        const double r = distance(dx, dy);
        if (r == 0) return 0;
        double angle = fastAtan2(dx, -dy);
        if (angle < 0) angle += 2 * kPi;
        const int i = std::min(kCorners - 1, static_cast<int>(angle / kStep));
        // Where the ray from the centre through the pixel meets the edge from corner i to i + 1.
        const double ex = x_[i + 1] - x_[i];
        const double ey = y_[i + 1] - y_[i];
        const double reach = (x_[i] * ey - y_[i] * ex) / ((dx / r) * ey - (dy / r) * ex);
        return r / reach;
    }

private:
    static constexpr int kCorners = 10;
    static constexpr double kStep = 2 * kPi / kCorners;
    double x_[kCorners + 1];
    double y_[kCorners + 1];
};

template <class F>
void fillRadial(EffectScratch& s, bool outward, F shape) {
    const double scale = 1.0 / borderMax(s, shape);
    fillCentred(s, [&](double dx, double dy) {
        const double t = shape(dx, dy) * scale;
        return outward ? t : 1 - t;
    });
}

// --- wipes, splits ---------------------------------------------------------------
// Each pattern below is written once, across the area from its left edge (or
// from its top left corner); `oriented` lays it onto the area in any direction.
template <void (*Pattern)(const OrientedArea&), bool SwapAxes, bool FlipX = false, bool FlipY = false>
void oriented(EffectScratch& s) {
    Pattern(OrientedArea{s, {SwapAxes, FlipX, FlipY}});
}

void wipe(const OrientedArea& a) { fillUV(a, [](double u, double) { return u; }); }
void diagonalWipe(const OrientedArea& a) { fillUV(a, [](double u, double v) { return (u + v) / 2; }); }
void barnDoorsOpen(const OrientedArea& a) { fillUV(a, [](double u, double) { return std::fabs(u - 0.5) * 2; }); }
void barnDoorsClose(const OrientedArea& a) {
    fillUV(a, [](double u, double) { return 1 - std::fabs(u - 0.5) * 2; });
}
void diagonalSplit(EffectScratch& s) { fillUV(s, [](double u, double v) { return std::fabs(u - v); }); }
void antiDiagonalSplit(EffectScratch& s) { fillUV(s, [](double u, double v) { return std::fabs(u + v - 1); }); }

// --- blinds and stripes ----------------------------------------------------------
// Stripes across the area, each revealed from its left edge.
template <int Across>
void blinds(const OrientedArea& a) {
    const double size = cellSize(a.s, Across);
    const int width = a.width;
    fillUV(a, [&](double u, double) { return frac(u * width / size); });
}
void blindsOpening(const OrientedArea& a) {
    const double size = cellSize(a.s, 10);
    const int width = a.width;
    fillUV(a, [&](double u, double) { return std::fabs(frac(u * width / size) - 0.5) * 2; });
}
// Rows that wipe across, alternately from either side.
void comb(const OrientedArea& a) {
    const int size = cellSize(a.s, 14);
    const double iw = 1.0 / a.width;
    a.fill([&](int x, int y) {
        const double u = (x + 0.5) * iw;
        return (y / size) % 2 ? 1 - u : u;
    });
}
void diagonalBlinds(EffectScratch& s) {
    const double size = cellSize(s, 8) * 1.5;
    s.map.resize(s.width, s.height);
    s.map.fill([&](int x, int y) { return frac((x + y + 1) / size); });
}
void antiDiagonalBlinds(EffectScratch& s) {
    const double size = cellSize(s, 8) * 1.5;
    s.map.resize(s.width, s.height);
    s.map.fill([&](int x, int y) { return frac((x - y + 1e6 * size) / size); });
}
// Stripes across the area, each starting a little after the one on its left.
void staggered(const OrientedArea& a) {
    const double size = cellSize(a.s, 12);
    const double stripes = std::ceil(a.width / size);
    a.fill([&](int x, int) {
        const double pos = (x + 0.5) / size;
        return (frac(pos) + std::floor(pos) / stripes * 1.5) / 2.5;
    });
}

// --- checkerboards ---------------------------------------------------------------
void checker(const OrientedArea& a) {
    fillCells(a, cellSize(a.s, 8), [](int cx, int cy, int, int, double lu, double) {
        return (((cx + cy) & 1) + lu) / 2;
    });
}
// Cells of `size` that turn over whole, cell (cx, cy) at time timeOf(cx, cy) in 0..1.
template <class F>
void fillCellSteps(EffectScratch& s, int size, F timeOf) {
    s.cell = size;
    s.cellColumns = columnsOf(s, size);
    const int rows = rowsOf(s, size);
    s.cellSteps.resize(static_cast<std::size_t>(s.cellColumns) * rows);
    for (int cy = 0; cy < rows; ++cy)
        for (int cx = 0; cx < s.cellColumns; ++cx)
            s.cellSteps[static_cast<std::size_t>(cy) * s.cellColumns + cx] = RevealMap::progressFor(timeOf(cx, cy));
}

// Copies the cells of this step: only the pixels that change are touched.
Rect drawCells(const EffectFrame& f) {
    const EffectScratch& s = *f.scratch;
    Rect changed;
    for (std::size_t i = 0; i < s.cellSteps.size(); ++i) {
        const int p = s.cellSteps[i];
        if (p <= f.previous || p > f.progress) continue;
        const int left = static_cast<int>(i % s.cellColumns) * s.cell;
        const int top = static_cast<int>(i / s.cellColumns) * s.cell;
        const Rect r{left, top, std::min(s.width, left + s.cell), std::min(s.height, top + s.cell)};
        copyRect(f.canvas, f.to, f.rows(r));
        changed = unite(changed, r);
    }
    return changed;
}

void checkerRandom(EffectScratch& s) {
    fillCellSteps(s, cellSize(s, 10), [&](int cx, int cy) { return (((cx + cy) & 1) + hashUnit(cx, cy, s.seed)) / 2; });
}
void checkerBoxes(EffectScratch& s) {
    fillCells(s, cellSize(s, 6), [](int cx, int cy, int, int, double lu, double lv) {
        return (((cx + cy) & 1) + std::max(std::fabs(lu - 0.5), std::fabs(lv - 0.5)) * 2) / 2;
    });
}

// --- random blocks and dissolves -------------------------------------------------
template <int Across>
void randomBlocks(EffectScratch& s) {
    const int size = cellSize(s, Across);
    const int cols = columnsOf(s, size);
    randomRanks(s.ranks, static_cast<std::size_t>(cols) * rowsOf(s, size), s.seed);
    const double n = static_cast<double>(s.ranks.size());
    fillCellSteps(s, size, [&](int cx, int cy) { return (s.ranks[static_cast<std::size_t>(cy) * cols + cx] + 0.5) / n; });
}
// Rows of the area, in a random order.
void randomLines(const OrientedArea& a) {
    EffectScratch& s = a.s;
    randomRanks(s.ranks, static_cast<std::size_t>(a.height), s.seed);
    const double n = a.height;
    a.fill([&](int, int y) { return (s.ranks[y] + 0.5) / n; });
}
// Bars of 1/PerHeight of the area's height (at least 3 pixels) in a random order.
template <int PerHeight>
void randomBars(const OrientedArea& a) {
    EffectScratch& s = a.s;
    const int size = std::max(3, a.height / PerHeight);
    const int bars = (a.height + size - 1) / size;
    randomRanks(s.ranks, static_cast<std::size_t>(bars), s.seed);
    a.fill([&](int, int y) { return (s.ranks[y / size] + 0.5) / bars; });
}
void pixelDissolve(EffectScratch& s) {
    s.map.resize(s.width, s.height);
    s.map.fill([&](int x, int y) { return hashUnit(x, y, s.seed); });
}
void noisyWipe(EffectScratch& s) {
    s.map.resize(s.width, s.height);
    const double iw = 1.0 / s.width;
    const double ih = 1.0 / s.height;
    s.map.fill([&](int x, int y) {
        return 0.7 * ((x + 0.5) * iw + (y + 0.5) * ih) / 2 + 0.3 * hashUnit(x, y, s.seed);
    });
}

// --- irises ----------------------------------------------------------------------
auto circle = [](double dx, double dy) { return distance(dx, dy); };
auto diamond = [](double dx, double dy) { return std::fabs(dx) + std::fabs(dy); };
const Star star;
void circleIn(EffectScratch& s) { fillRadial(s, true, circle); }
void circleOut(EffectScratch& s) { fillRadial(s, false, circle); }
void ellipseIn(EffectScratch& s) {
    fillUV(s, [](double u, double v) { return distance(u - 0.5, v - 0.5) / std::sqrt(0.5); });
}
void ellipseOut(EffectScratch& s) {
    fillUV(s, [](double u, double v) { return 1 - distance(u - 0.5, v - 0.5) / std::sqrt(0.5); });
}
void diamondIn(EffectScratch& s) { fillRadial(s, true, diamond); }
void diamondOut(EffectScratch& s) { fillRadial(s, false, diamond); }
void boxIn(EffectScratch& s) {
    fillUV(s, [](double u, double v) { return std::max(std::fabs(u - 0.5), std::fabs(v - 0.5)) * 2; });
}
void boxOut(EffectScratch& s) {
    fillUV(s, [](double u, double v) { return 1 - std::max(std::fabs(u - 0.5), std::fabs(v - 0.5)) * 2; });
}
void starIn(EffectScratch& s) { fillRadial(s, true, star); }
void starOut(EffectScratch& s) { fillRadial(s, false, star); }
void crossIn(EffectScratch& s) {
    fillUV(s, [](double u, double v) { return std::min(std::fabs(u - 0.5), std::fabs(v - 0.5)) * 2; });
}
void crossOut(EffectScratch& s) {
    fillUV(s, [](double u, double v) { return 1 - std::min(std::fabs(u - 0.5), std::fabs(v - 0.5)) * 2; });
}
// A quarter circle growing from corner (cx, cy), each 0 or 1.
template <int Cx, int Cy>
void cornerCircle(EffectScratch& s) {
    const double aspect = static_cast<double>(s.width) / s.height;
    const double reach = distance(aspect, 1.0);
    fillUV(s, [&](double u, double v) { return distance((u - Cx) * aspect, v - Cy) / reach; });
}
// A half circle growing from the middle of the top (Cy 0) or bottom (Cy 1) edge.
template <int Cy>
void edgeCircle(EffectScratch& s) {
    const double aspect = static_cast<double>(s.width) / s.height;
    const double reach = distance(aspect / 2, 1.0);
    fillUV(s, [&](double u, double v) { return distance((u - 0.5) * aspect, v - Cy) / reach; });
}

// --- clocks and radial sweeps ----------------------------------------------------
void clockwise(EffectScratch& s) { fillCentred(s, [](double dx, double dy) { return clockTurns(dx, dy); }); }
void counterClockwise(EffectScratch& s) {
    fillCentred(s, [](double dx, double dy) { return 1 - clockTurns(dx, dy); });
}
void clockwiseFromNine(EffectScratch& s) {
    fillCentred(s, [](double dx, double dy) { return frac(clockTurns(dx, dy) + 0.25); });
}
void fanTop(EffectScratch& s) {
    fillCentred(s, [](double dx, double dy) {
        const double t = clockTurns(dx, dy);
        return std::min(t, 1 - t) * 2;
    });
}
void fanBottom(EffectScratch& s) {
    fillCentred(s, [](double dx, double dy) { return std::fabs(clockTurns(dx, dy) - 0.5) * 2; });
}
void doubleSweep(EffectScratch& s) {
    fillCentred(s, [](double dx, double dy) { return frac(clockTurns(dx, dy) * 2); });
}
void windmill(EffectScratch& s) {
    fillCentred(s, [](double dx, double dy) { return frac(clockTurns(dx, dy) * 4); });
}
void sweepFromCorner(EffectScratch& s) {
    s.map.resize(s.width, s.height);
    s.map.fill([](int x, int y) { return fastAtan2(y + 0.5, x + 0.5) / (kPi / 2); });
}
void pendulum(EffectScratch& s) {
    const double cx = s.width / 2.0;
    s.map.resize(s.width, s.height);
    s.map.fill([&](int x, int y) { return 1 - fastAtan2(y + 0.5, x + 0.5 - cx) / kPi; });
}

// --- spirals and snakes ----------------------------------------------------------
void spiralOut(EffectScratch& s) {
    const double turns = 3;
    const double reach = borderMax(s, circle);
    fillCentred(s, [&](double dx, double dy) {
        return (turns * distance(dx, dy) / reach + clockTurns(dx, dy)) / (turns + 1);
    });
}
void spiralIn(EffectScratch& s) {
    const double turns = 3;
    const double reach = borderMax(s, circle);
    fillCentred(s, [&](double dx, double dy) {
        return (turns * (1 - distance(dx, dy) / reach) + 1 - clockTurns(dx, dy)) / (turns + 1);
    });
}
// Ranks of a cols x rows grid walked clockwise from the top-left corner inwards.
void spiralRanks(std::vector<std::uint32_t>& ranks, int cols, int rows) {
    ranks.assign(static_cast<std::size_t>(cols) * rows, 0);
    int left = 0, top = 0, right = cols - 1, bottom = rows - 1;
    std::uint32_t next = 0;
    auto put = [&](int x, int y) { ranks[static_cast<std::size_t>(y) * cols + x] = next++; };
    while (left <= right && top <= bottom) {
        for (int x = left; x <= right; ++x) put(x, top);
        for (int y = top + 1; y <= bottom; ++y) put(right, y);
        if (top < bottom)
            for (int x = right - 1; x >= left; --x) put(x, bottom);
        if (left < right)
            for (int y = bottom - 1; y > top; --y) put(left, y);
        ++left, ++top, --right, --bottom;
    }
}
void blockSpiralIn(EffectScratch& s) {
    const int size = cellSize(s, 6);
    spiralRanks(s.ranks, columnsOf(s, size), rowsOf(s, size));
    fillRankedCells(s, size, columnsOf(s, size));
}
void blockSpiralOut(EffectScratch& s) {
    const int size = cellSize(s, 6);
    spiralRanks(s.ranks, columnsOf(s, size), rowsOf(s, size));
    const std::uint32_t last = static_cast<std::uint32_t>(s.ranks.size()) - 1;
    for (auto& r : s.ranks) r = last - r;
    fillRankedCells(s, size, columnsOf(s, size));
}
// Cells walked row by row, each row the other way from the one before.
void snake(const OrientedArea& a) {
    const int size = cellSize(a.s, 6);
    fillCells(a, size, [&](int cx, int cy, int cols, int rows, double lu, double) {
        const double n = static_cast<double>(cols) * rows;
        const bool back = cy % 2;
        return (cy * cols + (back ? cols - 1 - cx + (1 - lu) : cx + lu)) / n;
    });
}
void doubleSnake(EffectScratch& s) {
    // Two snakes: one from the top-left going down, one from the bottom-right going up.
    const int size = cellSize(s, 6);
    const int cols = columnsOf(s, size);
    const int rows = rowsOf(s, size);
    const int half = (rows + 1) / 2;
    const double n = static_cast<double>(cols) * half;
    fillCells(s, size, [&](int cx, int cy, int, int, double lu, double) {
        const bool lower = cy >= half;
        const int row = lower ? rows - 1 - cy : cy;
        const int col = lower ? cols - 1 - cx : cx;
        const double l = lower ? 1 - lu : lu;
        const bool back = row % 2;
        return (row * cols + (back ? cols - 1 - col + (1 - l) : col + l)) / n;
    });
}
void zigzag(EffectScratch& s) {
    // Cells by anti-diagonals, alternating direction along each (as a zigzag scan).
    const int size = cellSize(s, 6);
    const int cols = columnsOf(s, size);
    const int rows = rowsOf(s, size);
    s.ranks.assign(static_cast<std::size_t>(cols) * rows, 0);
    std::uint32_t next = 0;
    for (int d = 0; d < cols + rows - 1; ++d) {
        const int y0 = std::max(0, d - cols + 1);
        const int y1 = std::min(rows - 1, d);
        for (int k = 0; k <= y1 - y0; ++k) {
            const int y = d % 2 ? y0 + k : y1 - k;
            s.ranks[static_cast<std::size_t>(y) * cols + (d - y)] = next++;
        }
    }
    fillRankedCells(s, size, cols);
}

// --- patterns ----------------------------------------------------------------------
void circleGrid(EffectScratch& s) {
    fillCells(s, cellSize(s, 5), [](int, int, int, int, double lu, double lv) {
        return distance(lu - 0.5, lv - 0.5) / std::sqrt(0.5);
    });
}
void rings(EffectScratch& s) {
    const double reach = borderMax(s, circle);
    fillCentred(s, [&](double dx, double dy) {
        const double r = distance(dx, dy) / reach * 5;
        const double f = frac(r);
        return static_cast<int>(r) % 2 ? 1 - f : f;
    });
}
// A wipe across whose edge waves `Waves` times over the area's height.
template <int Waves>
void wave(const OrientedArea& a) {
    fillUV(a, [](double u, double v) { return 0.82 * u + 0.18 * (0.5 + 0.5 * std::sin(v * 2 * kPi * Waves)); });
}
void rain(EffectScratch& s) {
    const int size = std::max(1, s.width / 96);
    const double ih = 1.0 / s.height;
    s.map.resize(s.width, s.height);
    s.map.fill([&](int x, int y) { return 0.65 * (y + 0.5) * ih + 0.35 * hashUnit(x / size, 1, s.seed); });
}
void staircase(EffectScratch& s) {
    const int size = std::max(1, s.height / 36);
    const double iw = 1.0 / s.width;
    s.map.resize(s.width, s.height);
    s.map.fill([&](int x, int y) { return 0.65 * (x + 0.5) * iw + 0.35 * hashUnit(2, y / size, s.seed); });
}
void sawtoothDown(EffectScratch& s) {
    fillUV(s, [](double u, double v) { return 0.85 * v + 0.15 * std::fabs(frac(u * 8) - 0.5) * 2; });
}
void tilesDiagonal(EffectScratch& s) {
    fillCells(s, cellSize(s, 6), [](int cx, int cy, int cols, int rows, double lu, double lv) {
        const double order = static_cast<double>(cx + cy) / std::max(1, cols + rows - 2);
        return 0.5 * order + 0.5 * std::max(std::fabs(lu - 0.5), std::fabs(lv - 0.5)) * 2;
    });
}

Rect drawReveal(const EffectFrame& f) {
    return f.scratch->map.reveal(f.canvas, f.to, f.previous, f.progress, f.rowBegin, f.rowEnd, f.columns);
}

const Effect kEffects[] = {
    {"wipe from left", oriented<wipe, false>, drawReveal},
    {"wipe from right", oriented<wipe, false, true>, drawReveal},
    {"wipe from top", oriented<wipe, true>, drawReveal},
    {"wipe from bottom", oriented<wipe, true, true>, drawReveal},
    {"wipe from top left", oriented<diagonalWipe, false>, drawReveal},
    {"wipe from top right", oriented<diagonalWipe, false, true>, drawReveal},
    {"wipe from bottom left", oriented<diagonalWipe, false, false, true>, drawReveal},
    {"wipe from bottom right", oriented<diagonalWipe, false, true, true>, drawReveal},
    {"barn doors open", oriented<barnDoorsOpen, false>, drawReveal},
    {"barn doors close", oriented<barnDoorsClose, false>, drawReveal},
    {"split open", oriented<barnDoorsOpen, true>, drawReveal},
    {"split close", oriented<barnDoorsClose, true>, drawReveal},
    {"diagonal split", diagonalSplit, drawReveal},
    {"anti-diagonal split", antiDiagonalSplit, drawReveal},
    {"blinds down, wide", oriented<blinds<4>, true>, drawReveal},
    {"blinds down", oriented<blinds<8>, true>, drawReveal},
    {"blinds down, narrow", oriented<blinds<16>, true>, drawReveal},
    {"blinds down, fine", oriented<blinds<40>, true>, drawReveal},
    {"blinds across, wide", oriented<blinds<4>, false>, drawReveal},
    {"blinds across", oriented<blinds<8>, false>, drawReveal},
    {"blinds across, narrow", oriented<blinds<16>, false>, drawReveal},
    {"blinds across, fine", oriented<blinds<40>, false>, drawReveal},
    {"blinds opening down", oriented<blindsOpening, true>, drawReveal},
    {"blinds opening across", oriented<blindsOpening, false>, drawReveal},
    {"comb across", oriented<comb, false>, drawReveal},
    {"comb down", oriented<comb, true>, drawReveal},
    {"diagonal blinds", diagonalBlinds, drawReveal},
    {"anti-diagonal blinds", antiDiagonalBlinds, drawReveal},
    {"staggered blinds down", oriented<staggered, true>, drawReveal},
    {"staggered blinds across", oriented<staggered, false>, drawReveal},
    {"checkerboard across", oriented<checker, false>, drawReveal},
    {"checkerboard down", oriented<checker, true>, drawReveal},
    {"checkerboard at random", checkerRandom, drawCells},
    {"checkerboard boxes", checkerBoxes, drawReveal},
    {"random blocks, small", randomBlocks<48>, drawCells},
    {"random blocks", randomBlocks<18>, drawCells},
    {"random blocks, large", randomBlocks<6>, drawCells},
    {"random lines", oriented<randomLines, false>, drawReveal},
    {"random columns", oriented<randomLines, true>, drawReveal},
    {"random bars", oriented<randomBars<40>, false>, drawReveal},
    {"random upright bars", oriented<randomBars<60>, true>, drawReveal},
    {"pixel dissolve", pixelDissolve, drawReveal},
    {"dissolving wipe", noisyWipe, drawReveal},
    {"circle in", circleIn, drawReveal},
    {"circle out", circleOut, drawReveal},
    {"ellipse in", ellipseIn, drawReveal},
    {"ellipse out", ellipseOut, drawReveal},
    {"diamond in", diamondIn, drawReveal},
    {"diamond out", diamondOut, drawReveal},
    {"box in", boxIn, drawReveal},
    {"box out", boxOut, drawReveal},
    {"star in", starIn, drawReveal},
    {"star out", starOut, drawReveal},
    {"cross in", crossIn, drawReveal},
    {"cross out", crossOut, drawReveal},
    {"circle from top left", cornerCircle<0, 0>, drawReveal},
    {"circle from top right", cornerCircle<1, 0>, drawReveal},
    {"circle from bottom left", cornerCircle<0, 1>, drawReveal},
    {"circle from bottom right", cornerCircle<1, 1>, drawReveal},
    {"half circle from top", edgeCircle<0>, drawReveal},
    {"half circle from bottom", edgeCircle<1>, drawReveal},
    {"clock", clockwise, drawReveal},
    {"clock backwards", counterClockwise, drawReveal},
    {"clock from nine", clockwiseFromNine, drawReveal},
    {"fan from top", fanTop, drawReveal},
    {"fan from bottom", fanBottom, drawReveal},
    {"double sweep", doubleSweep, drawReveal},
    {"windmill", windmill, drawReveal},
    {"sweep from corner", sweepFromCorner, drawReveal},
    {"pendulum", pendulum, drawReveal},
    {"spiral out", spiralOut, drawReveal},
    {"spiral in", spiralIn, drawReveal},
    {"block spiral in", blockSpiralIn, drawReveal},
    {"block spiral out", blockSpiralOut, drawReveal},
    {"snake across", oriented<snake, false>, drawReveal},
    {"snake down", oriented<snake, true>, drawReveal},
    {"double snake", doubleSnake, drawReveal},
    {"zigzag blocks", zigzag, drawReveal},
    {"circle grid", circleGrid, drawReveal},
    {"rings", rings, drawReveal},
    {"wave across", oriented<wave<3>, false>, drawReveal},
    {"wave down", oriented<wave<4>, true>, drawReveal},
    {"rain", rain, drawReveal},
    {"staircase", staircase, drawReveal},
    {"sawtooth down", sawtoothDown, drawReveal},
    {"tiles", tilesDiagonal, drawReveal},
};

static_assert(std::size(kEffects) == kRevealEffectCount, "a row added or taken away here renumbers the styles after it");

}  // namespace

std::span<const Effect> revealEffects() { return kEffects; }

}  // namespace ssaver
