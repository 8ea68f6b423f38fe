// make_card: draws the settings dialog's built-in picture and its two highlight
// images and writes them as 8-bit bitmaps sharing one palette:
//   config_card.bmp     320x240, the card
//   config_support.bmp  136x16, the support heading highlighted (at 91,102)
//   config_web.bmp      192x19, the web address highlighted (at 61,187)
// Usage: make_card <output folder> [bold font .ttf] [regular font .ttf]
// Text is anti-aliased with 16 coverage steps over flat colours only, so the
// whole artwork fits a 256-colour palette exactly, with no dithering.
#include "config/card_highlights.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace {

using Rgb = std::uint32_t;  // 0xRRGGBB

using ssaver::kCardHeight;
using ssaver::kCardWidth;
using Box = ssaver::DeviceBox;
// Each box decides both where drawCard puts the highlighted text and which part of the card main
// crops out, so changing one moves the two together.
constexpr Box kSupportBox = ssaver::kSupportHighlight;
constexpr Box kWebBox = ssaver::kWebHighlight;

// Every text colour blended over a flat background brings up to 14 in-between shades besides
// itself, so a new colour or pairing here counts against the 256 entries Palette allows.
constexpr Rgb kBackground = 0x1D3557;
constexpr Rgb kBand = 0x264B78;
constexpr Rgb kAccent = 0xE9B44C;
constexpr Rgb kTitle = 0xFFFFFF;
constexpr Rgb kSubtitle = 0xBFD3EC;
constexpr Rgb kBody = 0xC9D8EA;
constexpr Rgb kQuiet = 0x8EA6C4;
constexpr Rgb kLink = 0xFFFFFF;
constexpr Rgb kHighlightBack = 0x2E5A8C;
constexpr Rgb kHighlightText = 0xFFD45A;

// A row-major pixel grid, top row first. Writes through set and blend are clipped at the edges, so
// shapes may overhang the canvas; reads through at are not checked, so the caller keeps x and y in
// range.
class Canvas {
public:
    Canvas(int width, int height, Rgb fill) : width_(width), height_(height), pixels_(width * height, fill) {}
    int width() const { return width_; }
    int height() const { return height_; }
    Rgb at(int x, int y) const { return pixels_[y * width_ + x]; }
    void set(int x, int y, Rgb c) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[y * width_ + x] = c;
    }
    void fill(Box b, Rgb c) {
        for (int y = b.top; y < b.top + b.height; ++y)
            for (int x = b.left; x < b.left + b.width; ++x) set(x, y, c);
    }
    // `coverage` 0..255 quantised to 16 steps, blended over the pixel.
    void blend(int x, int y, Rgb c, int coverage) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        // Rounds to the nearest of 0..15: coverage 8 gives 247 / 255 = 0 and leaves the pixel
        // alone, 9 gives 262 / 255 = 1, 128 gives 8 and 255 gives 15.
        const int step = (coverage * 15 + 127) / 255;
        if (step == 0) return;
        Rgb under = at(x, y);
        Rgb out = 0;
        // Blends blue, green and red in turn, each rounded by the + 7. White at step 8 over the
        // background's red of 29 gives (255 * 8 + 29 * 7 + 7) / 15 = 150. At step 15 the old pixel
        // drops out and the result is exactly `c`, so solid areas add no near-duplicate colours.
        for (int shift = 0; shift <= 16; shift += 8) {
            int a = (c >> shift) & 0xFF, b = (under >> shift) & 0xFF;
            out |= static_cast<Rgb>((a * step + b * (15 - step) + 7) / 15) << shift;
        }
        set(x, y, out);
    }
    // Copies pixels unchanged, so a crop never holds a colour its source lacks. The box must lie
    // wholly inside this canvas, because at does not clip.
    Canvas crop(Box b) const {
        Canvas out(b.width, b.height, 0);
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) out.set(x, y, at(b.left + x, b.top + y));
        return out;
    }

private:
    int width_, height_;
    std::vector<Rgb> pixels_;
};

// A TrueType font read whole into memory. width, fit and drawCentred share the same scale,
// advances and kerning, so a text measured by one takes the same room when drawn by the other.
class Font {
public:
    explicit Font(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read font " + path);
        data_.assign(std::istreambuf_iterator<char>(in), {});
        // Offset 0 means the font starts at the first byte of the file. stb_truetype returns 0
        // when it cannot find the tables it needs.
        if (!stbtt_InitFont(&info_, reinterpret_cast<const unsigned char*>(data_.data()), 0))
            throw std::runtime_error("not a TrueType font: " + path);
    }

    // Width in pixels of `text` at a cap-to-descender height of `pixels`.
    float width(const std::string& text, float pixels) const {
        const float scale = stbtt_ScaleForPixelHeight(&info_, pixels);
        float x = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            int advance, lsb;
            stbtt_GetCodepointHMetrics(&info_, text[i], &advance, &lsb);
            x += advance * scale;
            // Kerning applies between two characters, so the last one adds none.
            if (i + 1 < text.size()) x += scale * stbtt_GetCodepointKernAdvance(&info_, text[i], text[i + 1]);
        }
        return x;
    }

    // Draws `text` with its baseline at `baseline`, centred on `centreX`;
    // returns the left and right of the drawn run.
    std::pair<int, int> drawCentred(Canvas& canvas, const std::string& text, float pixels, float centreX,
                                    int baseline, Rgb color) const {
        const float scale = stbtt_ScaleForPixelHeight(&info_, pixels);
        // The run starts on a whole pixel, so the same text at the same size and centre gets the
        // same glyph shapes whatever its colour. Later glyphs still fall at fractional positions.
        const float left = std::round(centreX - width(text, pixels) / 2);
        float x = left;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const int c = static_cast<unsigned char>(text[i]);
            int advance, lsb, x0, y0, x1, y1;
            stbtt_GetCodepointHMetrics(&info_, c, &advance, &lsb);
            // The fraction of the pen position goes to the rasteriser and the whole part is added
            // back when blending. At x = 20.25 the glyph is rendered shifted by 0.25 and placed
            // from column 20. The box and the bitmap must get the same shift, or the glyph may not
            // fit its buffer.
            const float shift = x - std::floor(x);
            stbtt_GetCodepointBitmapBoxSubpixel(&info_, c, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
            const int w = x1 - x0, h = y1 - y0;
            // A space has an empty box: nothing is drawn, but the pen still advances below.
            if (w > 0 && h > 0) {
                std::vector<unsigned char> glyph(static_cast<std::size_t>(w * h));
                stbtt_MakeCodepointBitmapSubpixel(&info_, glyph.data(), w, h, w, scale, scale, shift, 0, c);
                for (int gy = 0; gy < h; ++gy)
                    for (int gx = 0; gx < w; ++gx)
                        canvas.blend(static_cast<int>(std::floor(x)) + x0 + gx, baseline + y0 + gy, color,
                                     glyph[static_cast<std::size_t>(gy * w + gx)]);
            }
            x += advance * scale;
            if (i + 1 < text.size()) x += scale * stbtt_GetCodepointKernAdvance(&info_, c, text[i + 1]);
        }
        // The right end is the pen position after the last advance, rounded up, not the last inked
        // column. drawCard uses the pair as the extent of its underlines.
        return {static_cast<int>(left), static_cast<int>(std::ceil(x))};
    }

    // The largest size up to `most` at which `text` fits `room` pixels.
    float fit(const std::string& text, float most, float room) const {
        // Goes down in half-pixel steps and stops at 6 even if the text is still too wide, so very
        // long text can overrun `room`. A `most` of 6 or less comes back unchanged.
        float pixels = most;
        while (pixels > 6 && width(text, pixels) > room) pixels -= 0.5f;
        return pixels;
    }

private:
    // info_ keeps a pointer into these bytes rather than a copy, so they must stay alive and
    // unmoved for as long as the font is used.
    std::string data_;
    stbtt_fontinfo info_{};
};

void fillCircle(Canvas& c, float cx, float cy, float r, Rgb color) {
    // The bounds reach a pixel past the circle on each side so that truncating to int cuts off no
    // edge pixel; the extra ones get coverage 0 and blend skips them.
    for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
        for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
            // Coverage from 4x4 samples keeps the edge on the 16-step ramp.
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel on each axis.
                    const float dx = x + (sx + 0.5f) / 4 - cx, dy = y + (sy + 0.5f) / 4 - cy;
                    inside += dx * dx + dy * dy <= r * r;
                }
            // All 16 samples inside give 255, full colour; 8 give 127, which blend turns into step
            // 7 of 15.
            c.blend(x, y, color, inside * 255 / 16);
        }
}

// A small framed picture: sky, sun and hills, the sign of a slide show.
void drawPictureSign(Canvas& c, int left, int top) {
    const int w = 44, h = 34;
    c.fill({left, top, w, h}, kTitle);
    c.fill({left + 3, top + 3, w - 6, h - 6}, 0x7FB4E6);
    fillCircle(c, left + 31.5f, top + 11.5f, 4.5f, kAccent);
    for (int x = left + 3; x < left + w - 3; ++x) {
        // Two sine waves give the hill heights above the inner bottom edge. At the first column, x
        // - left = 3, the back hill is 11 rows high and the front one 6, so the upper 5 rows take
        // the back colour and the lower 6 the front. Rows are filled only from the back hill down,
        // so a front hill that rose above it would be cut off there.
        const int back = top + h - 3 - static_cast<int>(9 + 6 * std::sin((x - left) * 0.16));
        const int front = top + h - 3 - static_cast<int>(5 + 4 * std::sin((x - left) * 0.23 + 2.0));
        for (int y = back; y < top + h - 3; ++y) c.set(x, y, y >= front ? 0x2F7A4E : 0x4F9A68);
    }
}

struct Fonts {
    Font bold;
    Font regular;
};

// The card, with the support heading and the web address drawn plain or highlighted.
Canvas drawCard(const Fonts& f, bool supportHighlighted, bool webHighlighted) {
    Canvas c(kCardWidth, kCardHeight, kBackground);

    // Flat areas go down before the text on them, because blend mixes with whatever is already
    // there.
    c.fill({0, 0, kCardWidth, 66}, kBand);
    c.fill({0, 66, kCardWidth, 2}, kAccent);
    drawPictureSign(c, 16, 16);
    f.bold.drawCentred(c, "Slide Show", 23, 184, 33, kTitle);
    f.regular.drawCentred(c, "Screen Saver", 15, 184, 53, kSubtitle);

    f.regular.drawCentred(c, "Thank you for choosing this show.", 11.5f, 160, 88, kQuiet);

    const std::string heading = "Support and questions";
    const float centreSupport = kSupportBox.left + kSupportBox.width / 2.0f;
    if (supportHighlighted) c.fill(kSupportBox, kHighlightBack);
    // The size and centre do not depend on the highlight flag, so the highlighted crop lines up
    // exactly with the plain heading. The 6 pixels held back leave a margin of about 3 on each
    // side.
    const float headingSize = f.bold.fit(heading, 13, kSupportBox.width - 6);
    auto [hl, hr] = f.bold.drawCentred(c, heading, headingSize, centreSupport, kSupportBox.top + 12,
                                       supportHighlighted ? kHighlightText : kLink);
    // The underline goes two rows below the baseline, within the 16-row box; a row outside the box
    // would be lost in the crop.
    if (supportHighlighted) c.fill({hl, kSupportBox.top + 14, hr - hl, 1}, kHighlightText);
    f.regular.drawCentred(c, "Visit our support page for help", 11.5f, 160, 131, kBody);
    f.regular.drawCentred(c, "with the screen saver.", 11.5f, 160, 145, kBody);

    f.regular.drawCentred(c, "Our home page", 11.5f, 157, 180, kQuiet);
    const std::string address = "www.example.org";
    const float centreWeb = kWebBox.left + kWebBox.width / 2.0f;
    if (webHighlighted) c.fill(kWebBox, kHighlightBack);
    auto [wl, wr] = f.bold.drawCentred(c, address, f.bold.fit(address, 15, kWebBox.width - 8), centreWeb,
                                       kWebBox.top + 14, webHighlighted ? kHighlightText : kLink);
    if (webHighlighted) c.fill({wl, kWebBox.top + 16, wr - wl, 1}, kHighlightText);

    c.fill({0, kCardHeight - 2, kCardWidth, 2}, kAccent);
    return c;
}

// Gives each colour an index in order of first use. An index never changes once given, which lets
// several bitmaps share one palette.
class Palette {
public:
    std::uint8_t indexOf(Rgb c) {
        auto it = index_.find(c);
        if (it != index_.end()) return it->second;
        // Checked before adding, so the highest index is 255 and always fits the byte.
        if (colors_.size() == 256) throw std::runtime_error("more than 256 colours");
        colors_.push_back(c);
        return index_[c] = static_cast<std::uint8_t>(colors_.size() - 1);
    }
    const std::vector<Rgb>& colors() const { return colors_; }

private:
    std::vector<Rgb> colors_;
    std::map<Rgb, std::uint8_t> index_;
};

// Bitmap headers are little-endian, so the low byte goes first whatever machine this runs on.
void put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

// An 8-bit bottom-up bitmap with a full 256-entry palette.
void writeBitmap8(const std::string& path, const Canvas& c, Palette& palette) {
    // Rows are padded to a multiple of 4 bytes, as the format demands: a width of 135 becomes 136,
    // while 136 stays.
    const int stride = (c.width() + 3) & ~3;
    std::string pixels;
    // Pixels are encoded before the palette is written out below, because indexOf may still add
    // colours here. A positive height in the header means the bottom row comes first.
    for (int y = c.height() - 1; y >= 0; --y) {
        for (int x = 0; x < c.width(); ++x) pixels += static_cast<char>(palette.indexOf(c.at(x, y)));
        pixels.append(static_cast<std::size_t>(stride - c.width()), '\0');
    }
    // File header, info header and palette: 1078 bytes before the first pixel.
    const std::uint32_t offset = 14 + 40 + 256 * 4;
    std::string file = "BM";
    put32(file, offset + static_cast<std::uint32_t>(pixels.size()));
    put32(file, 0);
    put32(file, offset);
    put32(file, 40);
    put32(file, static_cast<std::uint32_t>(c.width()));
    put32(file, static_cast<std::uint32_t>(c.height()));
    put16(file, 1);
    put16(file, 8);
    put32(file, 0);  // BI_RGB
    put32(file, static_cast<std::uint32_t>(pixels.size()));
    put32(file, 2835);
    put32(file, 2835);
    put32(file, 256);
    put32(file, 0);
    // Entries are stored blue, green, red, zero. Unused ones are written as black, so the table
    // always has the 256 entries the offset counts on.
    for (std::size_t i = 0; i < 256; ++i) {
        const Rgb color = i < palette.colors().size() ? palette.colors()[i] : 0;
        file += static_cast<char>(color & 0xFF);
        file += static_cast<char>((color >> 8) & 0xFF);
        file += static_cast<char>((color >> 16) & 0xFF);
        file += '\0';
    }
    file += pixels;
    std::ofstream out(path, std::ios::binary);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    // A file that could not be opened also ends here, since writing to a failed stream does
    // nothing and leaves it failed. The output folder must already exist.
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_card <output folder> [bold font] [regular font]\n");
        return 2;
    }
    try {
        const std::string folder = std::string(argv[1]) + "/";
        Fonts fonts{Font(argc > 2 ? argv[2] : "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"),
                    Font(argc > 3 ? argv[3] : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")};
        const Canvas card = drawCard(fonts, false, false);
        // One drawing serves both highlight images, as each is cropped from its own box.
        const Canvas highlighted = drawCard(fonts, true, true);
        // All three bitmaps share the palette; it is complete before the first is written.
        Palette palette;
        for (const Canvas* c : {&card, &highlighted})
            for (int y = 0; y < c->height(); ++y)
                for (int x = 0; x < c->width(); ++x) palette.indexOf(c->at(x, y));
        writeBitmap8(folder + "config_card.bmp", card, palette);
        writeBitmap8(folder + "config_support.bmp", highlighted.crop(kSupportBox), palette);
        writeBitmap8(folder + "config_web.bmp", highlighted.crop(kWebBox), palette);
        std::printf("%zu colours\n", palette.colors().size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_card: %s\n", e.what());
        return 1;
    }
    return 0;
}
