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

// Fills the map from f(u, v), with u and v the pixel centre in 0..1 across the area.
template <class F>
void fillUV(EffectScratch& s, F f) {
    s.map.resize(s.width, s.height);
    const double iw = 1.0 / s.width;
    const double ih = 1.0 / s.height;
    s.map.fill([&](int x, int y) { return f((x + 0.5) * iw, (y + 0.5) * ih); });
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
void fillCells(EffectScratch& s, int size, F f) {
    const int cols = (s.width + size - 1) / size;
    const int rows = (s.height + size - 1) / size;
    s.map.resize(s.width, s.height);
    const double inv = 1.0 / size;
    s.map.fill([&](int x, int y) {
        const int cx = x / size;
        const int cy = y / size;
        return f(cx, cy, cols, rows, (x - cx * size + 0.5) * inv, (y - cy * size + 0.5) * inv);
    });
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
void wipeLeft(EffectScratch& s) { fillUV(s, [](double u, double) { return u; }); }
void wipeRight(EffectScratch& s) { fillUV(s, [](double u, double) { return 1 - u; }); }
void wipeTop(EffectScratch& s) { fillUV(s, [](double, double v) { return v; }); }
void wipeBottom(EffectScratch& s) { fillUV(s, [](double, double v) { return 1 - v; }); }
void wipeTopLeft(EffectScratch& s) { fillUV(s, [](double u, double v) { return (u + v) / 2; }); }
void wipeTopRight(EffectScratch& s) { fillUV(s, [](double u, double v) { return (1 - u + v) / 2; }); }
void wipeBottomLeft(EffectScratch& s) { fillUV(s, [](double u, double v) { return (u + 1 - v) / 2; }); }
void wipeBottomRight(EffectScratch& s) { fillUV(s, [](double u, double v) { return (2 - u - v) / 2; }); }
void barnOpen(EffectScratch& s) { fillUV(s, [](double u, double) { return std::fabs(u - 0.5) * 2; }); }
void barnClose(EffectScratch& s) { fillUV(s, [](double u, double) { return 1 - std::fabs(u - 0.5) * 2; }); }
void splitOpen(EffectScratch& s) { fillUV(s, [](double, double v) { return std::fabs(v - 0.5) * 2; }); }
void splitClose(EffectScratch& s) { fillUV(s, [](double, double v) { return 1 - std::fabs(v - 0.5) * 2; }); }
void diagonalSplit(EffectScratch& s) { fillUV(s, [](double u, double v) { return std::fabs(u - v); }); }
void antiDiagonalSplit(EffectScratch& s) { fillUV(s, [](double u, double v) { return std::fabs(u + v - 1); }); }

// --- blinds and stripes ----------------------------------------------------------
template <int Across>
void blindsDown(EffectScratch& s) {
    const double size = cellSize(s, Across);
    fillUV(s, [&](double, double v) { return frac(v * s.height / size); });
}
template <int Across>
void blindsAcross(EffectScratch& s) {
    const double size = cellSize(s, Across);
    fillUV(s, [&](double u, double) { return frac(u * s.width / size); });
}
void blindsOpenDown(EffectScratch& s) {
    const double size = cellSize(s, 10);
    fillUV(s, [&](double, double v) { return std::fabs(frac(v * s.height / size) - 0.5) * 2; });
}
void blindsOpenAcross(EffectScratch& s) {
    const double size = cellSize(s, 10);
    fillUV(s, [&](double u, double) { return std::fabs(frac(u * s.width / size) - 0.5) * 2; });
}
void combAcross(EffectScratch& s) {
    const int size = cellSize(s, 14);
    s.map.resize(s.width, s.height);
    const double iw = 1.0 / s.width;
    s.map.fill([&](int x, int y) {
        const double u = (x + 0.5) * iw;
        return (y / size) % 2 ? 1 - u : u;
    });
}
void combDown(EffectScratch& s) {
    const int size = cellSize(s, 14);
    s.map.resize(s.width, s.height);
    const double ih = 1.0 / s.height;
    s.map.fill([&](int x, int y) {
        const double v = (y + 0.5) * ih;
        return (x / size) % 2 ? 1 - v : v;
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
void staggeredDown(EffectScratch& s) {
    const double size = cellSize(s, 12);
    const double stripes = std::ceil(s.height / size);
    s.map.resize(s.width, s.height);
    s.map.fill([&](int, int y) {
        const double pos = (y + 0.5) / size;
        return (frac(pos) + std::floor(pos) / stripes * 1.5) / 2.5;
    });
}
void staggeredAcross(EffectScratch& s) {
    const double size = cellSize(s, 12);
    const double stripes = std::ceil(s.width / size);
    s.map.resize(s.width, s.height);
    s.map.fill([&](int x, int) {
        const double pos = (x + 0.5) / size;
        return (frac(pos) + std::floor(pos) / stripes * 1.5) / 2.5;
    });
}

// --- checkerboards ---------------------------------------------------------------
void checkerAcross(EffectScratch& s) {
    fillCells(s, cellSize(s, 8), [](int cx, int cy, int, int, double lu, double) {
        return (((cx + cy) & 1) + lu) / 2;
    });
}
void checkerDown(EffectScratch& s) {
    fillCells(s, cellSize(s, 8), [](int cx, int cy, int, int, double, double lv) {
        return (((cx + cy) & 1) + lv) / 2;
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
void randomRows(EffectScratch& s) {
    randomRanks(s.ranks, static_cast<std::size_t>(s.height), s.seed);
    const double n = s.height;
    s.map.resize(s.width, s.height);
    s.map.fill([&](int, int y) { return (s.ranks[y] + 0.5) / n; });
}
void randomColumns(EffectScratch& s) {
    randomRanks(s.ranks, static_cast<std::size_t>(s.width), s.seed);
    const double n = s.width;
    s.map.resize(s.width, s.height);
    s.map.fill([&](int x, int) { return (s.ranks[x] + 0.5) / n; });
}
void randomBarsDown(EffectScratch& s) {
    const int size = std::max(3, s.height / 40);
    const int bars = rowsOf(s, size);
    randomRanks(s.ranks, static_cast<std::size_t>(bars), s.seed);
    s.map.resize(s.width, s.height);
    s.map.fill([&](int, int y) { return (s.ranks[y / size] + 0.5) / bars; });
}
void randomBarsAcross(EffectScratch& s) {
    const int size = std::max(3, s.width / 60);
    const int bars = columnsOf(s, size);
    randomRanks(s.ranks, static_cast<std::size_t>(bars), s.seed);
    s.map.resize(s.width, s.height);
    s.map.fill([&](int x, int) { return (s.ranks[x / size] + 0.5) / bars; });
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
void snakeAcross(EffectScratch& s) {
    const int size = cellSize(s, 6);
    const int cols = columnsOf(s, size);
    const int rows = rowsOf(s, size);
    const double n = static_cast<double>(cols) * rows;
    fillCells(s, size, [&](int cx, int cy, int, int, double lu, double) {
        const bool back = cy % 2;
        return (cy * cols + (back ? cols - 1 - cx + (1 - lu) : cx + lu)) / n;
    });
}
void snakeDown(EffectScratch& s) {
    const int size = cellSize(s, 6);
    const int cols = columnsOf(s, size);
    const int rows = rowsOf(s, size);
    const double n = static_cast<double>(cols) * rows;
    fillCells(s, size, [&](int cx, int cy, int, int, double, double lv) {
        const bool back = cx % 2;
        return (cx * rows + (back ? rows - 1 - cy + (1 - lv) : cy + lv)) / n;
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
void waveAcross(EffectScratch& s) {
    fillUV(s, [](double u, double v) { return 0.82 * u + 0.18 * (0.5 + 0.5 * std::sin(v * 2 * kPi * 3)); });
}
void waveDown(EffectScratch& s) {
    fillUV(s, [](double u, double v) { return 0.82 * v + 0.18 * (0.5 + 0.5 * std::sin(u * 2 * kPi * 4)); });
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
    {"wipe from left", wipeLeft, drawReveal},
    {"wipe from right", wipeRight, drawReveal},
    {"wipe from top", wipeTop, drawReveal},
    {"wipe from bottom", wipeBottom, drawReveal},
    {"wipe from top left", wipeTopLeft, drawReveal},
    {"wipe from top right", wipeTopRight, drawReveal},
    {"wipe from bottom left", wipeBottomLeft, drawReveal},
    {"wipe from bottom right", wipeBottomRight, drawReveal},
    {"barn doors open", barnOpen, drawReveal},
    {"barn doors close", barnClose, drawReveal},
    {"split open", splitOpen, drawReveal},
    {"split close", splitClose, drawReveal},
    {"diagonal split", diagonalSplit, drawReveal},
    {"anti-diagonal split", antiDiagonalSplit, drawReveal},
    {"blinds down, wide", blindsDown<4>, drawReveal},
    {"blinds down", blindsDown<8>, drawReveal},
    {"blinds down, narrow", blindsDown<16>, drawReveal},
    {"blinds down, fine", blindsDown<40>, drawReveal},
    {"blinds across, wide", blindsAcross<4>, drawReveal},
    {"blinds across", blindsAcross<8>, drawReveal},
    {"blinds across, narrow", blindsAcross<16>, drawReveal},
    {"blinds across, fine", blindsAcross<40>, drawReveal},
    {"blinds opening down", blindsOpenDown, drawReveal},
    {"blinds opening across", blindsOpenAcross, drawReveal},
    {"comb across", combAcross, drawReveal},
    {"comb down", combDown, drawReveal},
    {"diagonal blinds", diagonalBlinds, drawReveal},
    {"anti-diagonal blinds", antiDiagonalBlinds, drawReveal},
    {"staggered blinds down", staggeredDown, drawReveal},
    {"staggered blinds across", staggeredAcross, drawReveal},
    {"checkerboard across", checkerAcross, drawReveal},
    {"checkerboard down", checkerDown, drawReveal},
    {"checkerboard at random", checkerRandom, drawCells},
    {"checkerboard boxes", checkerBoxes, drawReveal},
    {"random blocks, small", randomBlocks<48>, drawCells},
    {"random blocks", randomBlocks<18>, drawCells},
    {"random blocks, large", randomBlocks<6>, drawCells},
    {"random lines", randomRows, drawReveal},
    {"random columns", randomColumns, drawReveal},
    {"random bars", randomBarsDown, drawReveal},
    {"random upright bars", randomBarsAcross, drawReveal},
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
    {"snake across", snakeAcross, drawReveal},
    {"snake down", snakeDown, drawReveal},
    {"double snake", doubleSnake, drawReveal},
    {"zigzag blocks", zigzag, drawReveal},
    {"circle grid", circleGrid, drawReveal},
    {"rings", rings, drawReveal},
    {"wave across", waveAcross, drawReveal},
    {"wave down", waveDown, drawReveal},
    {"rain", rain, drawReveal},
    {"staircase", staircase, drawReveal},
    {"sawtooth down", sawtoothDown, drawReveal},
    {"tiles", tilesDiagonal, drawReveal},
};

}  // namespace

std::span<const Effect> revealEffects() { return kEffects; }

}  // namespace ssaver
