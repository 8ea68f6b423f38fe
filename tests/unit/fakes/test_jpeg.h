#pragma once
// JPEG files for tests, made with libjpeg's own compressor: the unit tests'
// pictures, the fuzzers' seeds and the end-to-end harness's slides. Each
// caller fills the rows; the settings left alone are libjpeg's defaults.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace ssaver::testing {

struct TestJpegSettings {
    int width = 8;
    int height = 8;
    J_COLOR_SPACE input = JCS_RGB;         // the layout of the rows filled in
    std::optional<J_COLOR_SPACE> stored;   // the colour space inside the file; unset: libjpeg's choice
    bool adobeMarker = false;              // with `stored`: whether the file says it in an Adobe marker
    int quality = 75;
    bool progressive = false;
};

inline int componentsOf(J_COLOR_SPACE space) {
    switch (space) {
        case JCS_GRAYSCALE: return 1;
        case JCS_CMYK:
        case JCS_YCCK: return 4;
        default: return 3;
    }
}

// `fillRow(y, row)` writes row y's width x components samples.
inline std::string testJpeg(const TestJpegSettings& s, const std::function<void(int y, JSAMPLE* row)>& fillRow) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(s.width);
    c.image_height = static_cast<JDIMENSION>(s.height);
    c.input_components = componentsOf(s.input);
    c.in_color_space = s.input;
    jpeg_set_defaults(&c);
    if (s.stored) {
        jpeg_set_colorspace(&c, *s.stored);
        c.write_Adobe_marker = s.adobeMarker;
    }
    jpeg_set_quality(&c, s.quality, TRUE);
    if (s.progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(c.input_components));
    while (c.next_scanline < c.image_height) {
        fillRow(static_cast<int>(c.next_scanline), row.data());
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    jpeg_destroy_compress(&c);
    std::free(out);
    return bytes;
}

// The JPEG with its baseline frame header's size replaced: a header that
// claims a picture its bytes do not code, as a crafted or truncated file does.
inline std::string withFrameSize(std::string jpeg, int width, int height) {
    const std::size_t sof = jpeg.find("\xFF\xC0");
    if (sof == std::string::npos) throw std::invalid_argument("withFrameSize: no baseline frame header");
    jpeg[sof + 5] = static_cast<char>(height >> 8);
    jpeg[sof + 6] = static_cast<char>(height & 0xFF);
    jpeg[sof + 7] = static_cast<char>(width >> 8);
    jpeg[sof + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

}  // namespace ssaver::testing
