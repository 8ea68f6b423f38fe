// Writes the screen saver's own icon: a gilt picture frame around a sun rising
// over the sea, as a .ico holding a 32x32 and a 16x16 picture of 32 bits per
// pixel. The committed src/win32/ssaver.ico is this program's output:
//
//   make_icon src/win32/ssaver.ico
#include "authoring/icon_file.h"
#include "base/error.h"
#include "base/file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

using namespace ssaver;

namespace {

struct Rgb {
    double r, g, b;
};

Rgb mix(Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

constexpr Rgb kFrameLine{74, 44, 18};
constexpr Rgb kFrameLit{232, 186, 84};
constexpr Rgb kFrameShade{166, 114, 34};
constexpr Rgb kSkyHigh{28, 52, 120};
constexpr Rgb kSkyLow{240, 138, 60};
constexpr Rgb kGlow{255, 196, 96};
constexpr Rgb kSun{255, 226, 92};
constexpr Rgb kSeaHigh{34, 58, 112};
constexpr Rgb kSeaLow{14, 28, 64};
constexpr Rgb kGlint{255, 190, 90};

// The scene inside the frame at (u, v) in 0..1 across and down.
Rgb scene(double u, double v) {
    constexpr double horizon = 0.62;
    constexpr double sunRadius = 0.30;
    const double du = u - 0.5;
    if (v < horizon) {
        const double dv = v - horizon;
        const double distance = std::sqrt(du * du + dv * dv);
        if (distance <= sunRadius) return kSun;
        const Rgb sky = mix(kSkyHigh, kSkyLow, v / horizon);
        return mix(sky, kGlow, 0.7 * (1.0 - (distance - sunRadius) / 0.25));
    }
    // The sun's path on the water: streaks that narrow with depth.
    const double depth = (v - horizon) / (1.0 - horizon);
    const Rgb sea = mix(kSeaHigh, kSeaLow, depth);
    const int band = static_cast<int>(depth * 5.0);
    const double halfWidth = sunRadius * (1.0 - depth * 0.8);
    if (band % 2 == 0 && std::fabs(du) < halfWidth) return mix(sea, kGlint, 1.0 - depth * 0.4);
    return sea;
}

// One square picture as 0xAARRGGBB, top row first.
std::vector<std::uint32_t> drawIcon(int size) {
    const int border = size / 8;  // frame band: dark line, gilt body, dark line when there is room
    const int inner = size - 2 * border;
    constexpr int kSub = 4;  // samples per pixel on each axis
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int edge = std::min({x, y, size - 1 - x, size - 1 - y});
            Rgb c{};
            if (edge == 0 || (border > 2 && edge == border - 1)) {
                c = kFrameLine;
            } else if (edge < border) {
                // Light falls from the top left; the corners are mitred.
                c = (x + y < size - 1) ? kFrameLit : kFrameShade;
            } else {
                for (int sy = 0; sy < kSub; ++sy)
                    for (int sx = 0; sx < kSub; ++sx) {
                        const Rgb s = scene((x - border + (sx + 0.5) / kSub) / inner,
                                            (y - border + (sy + 0.5) / kSub) / inner);
                        c.r += s.r;
                        c.g += s.g;
                        c.b += s.b;
                    }
                c = {c.r / (kSub * kSub), c.g / (kSub * kSub), c.b / (kSub * kSub)};
            }
            auto channel = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
            pixels[static_cast<std::size_t>(y) * size + x] =
                0xFF000000u | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
        }
    }
    return pixels;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon out.ico\n");
        return 2;
    }
    try {
        const std::string bytes = encodeIcon({{32, drawIcon(32)}, {16, drawIcon(16)}});
        File out(argv[1], File::Mode::CreateOrReplace);
        out.write(bytes.data(), bytes.size());
        out.close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_icon: %s\n", e.what());
        return 1;
    }
    return 0;
}
