/*
 * Makes test pictures, as 24-bit bitmaps or JPEG bytes, and samples single screen points through
 * GDI to time what a running show displays. waitForArrival and watchStill read through
 * screenPixel, which takes and gives back the screen's device context for each read, while
 * traceColours holds one context for its whole loop. Their times come from nowMs, so moments from
 * different calls can be subtracted. Running out of time raises nothing: the caller gets what was
 * gathered and has to look at it.
 */
#include "harness/slide_screen.h"

#include "harness/show_driver.h"

#include <jpeglib.h>

#include <cstdlib>

namespace e2e {

double nowMs() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    // Ticks over ticks per second, in double so that nothing is cut off: 25,000,000 ticks at
    // 10,000,000 per second give 2500 ms.
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::uint32_t screenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return rgbOf(c);
}

ssaver::Bitmap solidPicture(int width, int height, std::uint32_t rgb) {
    ssaver::Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = b.row(y) + 3 * x;
            // Blue comes first in memory: 0xFF8000 is stored as 00 80 FF.
            p[0] = static_cast<std::uint8_t>(rgb & 0xFF);
            p[1] = static_cast<std::uint8_t>((rgb >> 8) & 0xFF);
            p[2] = static_cast<std::uint8_t>((rgb >> 16) & 0xFF);
        }
    return b;
}

ssaver::Bitmap gradientPicture(int width, int height) {
    ssaver::Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = b.row(y) + 3 * x;
            // The last column stays below 255: for x = 199 of 200 it is 253.
            p[0] = static_cast<std::uint8_t>(x * 255 / width);
            p[1] = static_cast<std::uint8_t>(y * 255 / height);
            p[2] = static_cast<std::uint8_t>((x * 7 + y * 13) & 0xFF);
        }
    return b;
}

std::string jpegBytes(const ssaver::Bitmap& picture, int quality) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The error manager has to be in place before jpeg_create_compress, which can already report
    // through it. The standard one ends the process on a fatal error, so no call below returns a
    // failure to check.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates one itself; `out` and `size` are final only after
    // jpeg_finish_compress, and the caller frees the buffer.
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(picture.width());
    c.image_height = static_cast<JDIMENSION>(picture.height());
    c.input_components = 3;
    c.in_color_space = JCS_EXT_BGR;  // the bitmap's own byte order
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(picture.row(static_cast<int>(c.next_scanline)));
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    std::string bytes(reinterpret_cast<char*>(out), size);
    std::free(out);
    jpeg_destroy_compress(&c);
    return bytes;
}

std::uint64_t fileWriteTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

Arrival waitForArrival(int x, int y, const std::function<bool(std::uint32_t)>& matches, double absentAtMs,
                       int timeoutMs) {
    Arrival arrival;
    arrival.notYetMs = absentAtMs;
    waitFor(
        [&] {
            const double before = nowMs();
            const bool there = matches(screenPixel(x, y));
            if (!there) {
                // The colour may come while the read is under way, so only its start counts as
                // "not yet". Reads begun at 100 and 110, the second matching and done at 112, give
                // notYetMs 100, seenFromMs 110 and seenMs 112.
                arrival.notYetMs = before;
                return false;
            }
            arrival.seenFromMs = before;
            arrival.seenMs = nowMs();
            return true;
        },
        timeoutMs);
    return arrival;
}

std::vector<ColourChange> traceColours(int x, int y, std::size_t changes, int timeoutMs) {
    std::vector<ColourChange> seen;
    const double end = nowMs() + timeLimitMs(timeoutMs);
    HDC screen = GetDC(nullptr);
    while (seen.size() < changes && nowMs() < end) {
        const std::uint32_t rgb = rgbOf(GetPixel(screen, x, y));
        // Only a change from the last entry is kept, so a colour that comes back counts again:
        // red, blue, red makes three entries.
        if (seen.empty() || seen.back().rgb != rgb) seen.push_back({rgb, nowMs()});
        Sleep(5);
    }
    ReleaseDC(nullptr, screen);
    return seen;
}

StillWatch watchStill(const RunningSaver& run, int x, int y, std::uint32_t rgb, int forMs) {
    StillWatch watch;
    // Here `running` is false without having been asked; the empty `colours` tells this case
    // apart.
    if (!waitFor([&] { return screenPixel(x, y) == rgb; }, 3000)) return watch;
    const double end = nowMs() + timeLimitMs(forMs);
    while (nowMs() < end) {
        const std::uint32_t now = screenPixel(x, y);
        if (watch.colours.empty() || watch.colours.back() != now) watch.colours.push_back(now);
        if (findErrorBox(run.processId()).window) watch.errorBoxSeen = true;
        Sleep(5);
    }
    watch.running = run.running();
    return watch;
}

int countColour(const Screenshot& shot, std::uint32_t rgb, RECT area) {
    int count = 0;
    // The right and bottom edges are exclusive: {0, 0, 2, 3} covers 6 pixels.
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (shot.at(x, y) == rgb) ++count;
    return count;
}

}  // namespace e2e
