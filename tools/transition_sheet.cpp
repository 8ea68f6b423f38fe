// Renders every numbered transition effect at 25 %, 50 % and 75 % between two
// generated pictures into one 24-bit BMP contact sheet, so that a person can judge
// them all at a glance.
//
//   transition_sheet [out.bmp] [thumbnail-width thumbnail-height]
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "imaging/bitmap.h"
#include "imaging/frame.h"
#include "transition/effect.h"
#include "transition/effect_table.h"
#include "transition/pixel_rows.h"

using namespace ssaver;

namespace {

// Pixels outside the bitmap are dropped, so a number may run over an edge; blit writes directly
// and has no such check.
void put(Bitmap& b, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t bl) {
    if (x < 0 || y < 0 || x >= b.width() || y >= b.height()) return;
    std::uint8_t* p = b.row(y) + 3 * x;
    p[0] = bl;
    p[1] = g;
    p[2] = r;
}

// A colourful diagonal gradient with a white grid.
Bitmap gradientPicture(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // At the default 192x108 the lines fall every 24 columns and every 18 rows.
            const bool grid = x % (w / 8) == 0 || y % (h / 6) == 0;
            if (grid)
                put(b, x, y, 255, 255, 255);
            else
                put(b, x, y, static_cast<std::uint8_t>(255 * x / w), static_cast<std::uint8_t>(255 * y / h),
                    static_cast<std::uint8_t>(255 - 255 * (x + y) / (w + h)));
        }
    return b;
}

// Dark rings whose colour turns with the angle.
Bitmap radialPicture(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = x - w / 2.0;
            const double dy = y - h / 2.0;
            const double r = std::hypot(dx, dy);
            const double a = std::atan2(dy, dx);
            // The cosine repeats every 8 pi pixels of radius, so the bright rings lie about 25
            // pixels apart.
            const double ring = 0.5 + 0.5 * std::cos(r / 4.0);
            // ring and both angle terms stay within 0..1, so red peaks at 180, green at 80 and
            // blue at 220, and the casts cannot overflow.
            put(b, x, y, static_cast<std::uint8_t>(40 + 140 * ring * (0.5 + 0.5 * std::cos(a))),
                static_cast<std::uint8_t>(20 + 60 * ring), static_cast<std::uint8_t>(60 + 160 * ring * (0.5 + 0.5 * std::sin(a))));
        }
    return b;
}

// Digits 0..9 of 3x5 pixels, one row per 3 bits.
const std::uint16_t kDigits[10] = {0x7B6F, 0x2C97, 0x73E7, 0x73CF, 0x5BC9, 0x79CF, 0x79EF, 0x7249, 0x7BEF, 0x7BCF};

// n must not be negative: a minus sign has no entry in kDigits.
void drawNumber(Bitmap& b, int x, int y, int n, int scale) {
    const std::string text = std::to_string(n);
    for (char c : text) {
        const std::uint16_t glyph = kDigits[c - '0'];
        // Bit 14 is the top left pixel and bit 0 the bottom right; row 1, column 2 tests bit 14 -
        // 5 = 9. A set bit becomes a square of scale by scale pixels.
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (glyph >> (14 - (row * 3 + col)) & 1)
                    for (int sy = 0; sy < scale; ++sy)
                        for (int sx = 0; sx < scale; ++sx) put(b, x + col * scale + sx, y + row * scale + sy, 255, 255, 0);
        // Three columns and a blank one: 8 pixels per digit at scale 2.
        x += 4 * scale;
    }
}

// The colours of a 32-bit frame into the 24-bit sheet.
void blit(Bitmap& dst, int x0, int y0, const Frame& src) {
    // src must fit into dst at (x0, y0), as nothing is clipped; main's cell sizes leave room for
    // it.
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            const std::uint32_t pixel = src.row(y)[x];
            std::uint8_t* p = dst.row(y0 + y) + 3 * (x0 + x);
            p[0] = static_cast<std::uint8_t>(pixel);
            p[1] = static_cast<std::uint8_t>(pixel >> 8);
            p[2] = static_cast<std::uint8_t>(pixel >> 16);
        }
}

bool writeBmp(const char* path, const Bitmap& b) {
    const std::uint32_t stride = static_cast<std::uint32_t>(b.stride());
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(b.height());
    std::uint8_t header[54] = {'B', 'M'};
    auto le32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    le32(2, 54 + imageSize);
    le32(10, 54);
    le32(14, 40);
    le32(18, static_cast<std::uint32_t>(b.width()));
    // The negative height keeps its two's complement bits through the cast: -126 is stored as
    // 0xFFFFFF82.
    le32(22, static_cast<std::uint32_t>(-b.height()));  // top-down rows
    header[26] = 1;
    header[28] = 24;
    le32(34, imageSize);
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = std::fwrite(header, 1, 54, f) == 54 && std::fwrite(b.data(), 1, imageSize, f) == imageSize;
    // fclose comes first so that the file is closed even after a failed write, and because
    // buffered bytes may fail only then.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    const char* out = argc > 1 ? argv[1] : "transition_sheet.bmp";
    // The size counts only when both numbers are given; a lone width is ignored.
    const int w = argc > 3 ? std::atoi(argv[2]) : 192;
    const int h = argc > 3 ? std::atoi(argv[3]) : 108;
    const int perRow = 3;
    const int gap = 4;
    const int label = 14;
    // By default 3 * 196 + 12 = 600 pixels: three thumbnails with their gaps, then space before
    // the next cell.
    const int cellW = 3 * (w + gap) + 3 * gap;
    const int cellH = h + label + gap;
    // Rounds up, so a last row that is not full still gets its space: 4 effects need 2 rows.
    const int rows = (kEffectCount + perRow - 1) / perRow;
    Bitmap sheet(perRow * cellW, rows * cellH);
    std::memset(sheet.data(), 32, static_cast<std::size_t>(sheet.stride()) * sheet.height());

    // The effects draw on frames in the screen's layout, as in the show.
    Frame from = frameOf(gradientPicture(w, h));
    Frame to = frameOf(radialPicture(w, h));
    for (int style = 1; style <= kEffectCount; ++style) {
        const Effect& effect = *effectForStyle(style);
        EffectScratch scratch;
        // Each effect gets its own scratch, which must be reset before prepare and then serves all
        // three draws.
        scratch.reset(w, h, 12345, 0x00602010);
        if (effect.prepare) effect.prepare(scratch);
        // The canvas is not reset between the steps: each draw finds the picture left by the last
        // one, and previous (0, 25, 50) says how far that had come.
        Frame canvas = from;
        // Style 5 is in column 1 of row 1, so by default x0 = 600 + 4 = 604 and y0 = 126.
        const int x0 = (style - 1) % perRow * cellW + gap;
        const int y0 = (style - 1) / perRow * cellH;
        drawNumber(sheet, x0, y0 + 2, style, 2);
        int previous = 0;
        for (int k = 1; k <= 3; ++k) {
            effect.draw(EffectFrame::whole(canvas.view(), from.view(), to.view(), 25 * k, previous, scratch));
            previous = 25 * k;
            blit(sheet, x0 + (k - 1) * (w + gap), y0 + label, canvas);
        }
        std::printf("%3d %s\n", style, effect.name);
    }
    if (!writeBmp(out, sheet)) {
        std::fprintf(stderr, "cannot write %s\n", out);
        return 1;
    }
    return 0;
}
