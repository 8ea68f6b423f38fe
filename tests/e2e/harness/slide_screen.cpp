/*
 * Makes test pictures, samples single screen pixels and turns the samples into timed observations
 * of what a show paints. Colours travel as 0x00RRGGBB, while bitmap rows hold blue, green, red
 * bytes, so the code that touches rows converts or declares that order. The watchers poll one
 * screen point and stamp their samples with the same clock, so times from separate calls can be
 * subtracted. Waiting for a colour goes through the general wait for an arrival with a tolerant
 * comparison; the still watch and the pixel count compare exactly.
 */
#include "harness/slide_screen.h"

#include "harness/show_driver.h"

#include "fakes/test_jpeg.h"

#include <algorithm>

#include <cstdlib>

namespace e2e {

// Ticks divided by ticks per second, times 1000: 25,000,000 ticks at 10,000,000 a second are 2500
// ms. Only differences between two results mean anything.
double nowMs() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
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
            // Three bytes a pixel, blue first: 0x00112233 is stored as 33, 22, 11.
            std::uint8_t* p = b.row(y) + 3 * x;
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
            p[0] = static_cast<std::uint8_t>(x * 255 / width);
            p[1] = static_cast<std::uint8_t>(y * 255 / height);
            // Wraps at 256, so neighbouring pixels still differ where a large picture makes the
            // two ramps above too shallow to change at each step.
            p[2] = static_cast<std::uint8_t>((x * 7 + y * 13) & 0xFF);
        }
    return b;
}

std::string jpegBytes(const ssaver::Bitmap& picture, int quality) {
    ssaver::testing::TestJpegSettings settings;
    settings.width = picture.width();
    settings.height = picture.height();
    settings.input = JCS_EXT_BGR;  // the bitmap's own byte order
    settings.quality = quality;
    return ssaver::testing::testJpeg(settings, [&](int y, JSAMPLE* row) {
        std::copy_n(picture.row(y), static_cast<std::size_t>(picture.width()) * 3, row);
    });
}

std::uint64_t fileWriteTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    // The two 32-bit halves join into one number of 100 ns units, so a later write compares
    // greater.
    return (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

Arrival waitForArrival(int x, int y, const std::function<bool(std::uint32_t)>& matches, double absentAtMs,
                       int timeoutMs) {
    Arrival arrival;
    arrival.notYetMs = absentAtMs;
    waitFor(
        [&] {
            // Read before the pixel, while seenMs is read after it, so the bounds still hold if
            // the thread is held up in between.
            const double before = nowMs();
            const bool there = matches(screenPixel(x, y));
            if (!there) {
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
        // Only a change from the last entry is stored, so a colour that comes back counts again:
        // red, black, red gives three entries.
        if (seen.empty() || seen.back().rgb != rgb) seen.push_back({rgb, nowMs()});
        Sleep(5);
    }
    ReleaseDC(nullptr, screen);
    return seen;
}

StillWatch watchStill(const RunningSaver& run, int x, int y, std::uint32_t rgb, int forMs) {
    StillWatch watch;
    // On timeout the watch goes back with no colours and `running` false, whatever the process is
    // doing, so check `colours` first.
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
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (shot.at(x, y) == rgb) ++count;
    return count;
}

bool closeTo(std::uint32_t rgb, std::uint32_t expected) {
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((rgb >> shift) & 0xFF), b = static_cast<int>((expected >> shift) & 0xFF);
        // The limit is inclusive: 200 against 212 passes, 213 does not.
        if (std::abs(a - b) > 12) return false;
    }
    return true;
}

Arrival waitForColour(int x, int y, std::uint32_t rgb, double absentAtMs, int timeoutMs) {
    return waitForArrival(x, y, [&](std::uint32_t seen) { return closeTo(seen, rgb); }, absentAtMs, timeoutMs);
}

}  // namespace e2e
