// Times one B-spline rescale in process, ours or stb_image_resize's, so that
// bench/resample.sh can set them beside the command-line peers.
//
//   bench_resample make W H out.ppm   writes a synthetic W x H test picture
//   bench_resample ours in.ppm W H    prints "ms=<rescale time> rss_kb=<peak RSS>
//                                     cpu_ms=<processor time of all threads>",
//                                     on two threads as the show fits its slides
//   bench_resample ours-1thread in.ppm W H   the same on the calling thread alone
//   bench_resample stb in.ppm W H     the same for stb's cubic B-spline (one thread)
//   bench_resample exact in.ppm W H   prints "exact" when every row-loop flavour
//                                     gives the plain loops' bytes, else "different"
//
// Reading the file and making the target picture (already sized, as a caller
// hands it over) are not timed; the timed part is the whole rescale call,
// including its own allocations and threads.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/helper_thread.h"
#include "imaging/bitmap.h"
#include "imaging/resample.h"
#include "imaging/resample_rows.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>
#pragma GCC diagnostic pop

using namespace ssaver;

namespace {

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "bench_resample: %s\n", message.c_str());
    std::exit(1);
}

// A binary PPM (P6, maxval 255) into a 24-bit picture, RGB turned to BGR.
Bitmap readPpm(const char* path) {
    FILE* f = std::fopen(path, "rb");
    if (!f) fail(std::string("cannot open ") + path);
    int w = 0, h = 0, maxval = 0;
    if (std::fscanf(f, "P6 %d %d %d", &w, &h, &maxval) != 3 || maxval != 255 || w <= 0 || h <= 0)
        fail("not a P6 picture with maxval 255");
    std::fgetc(f);
    Bitmap b(w, h);
    std::vector<std::uint8_t> line(3 * static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        if (std::fread(line.data(), 1, line.size(), f) != line.size()) fail("truncated picture");
        std::uint8_t* out = b.row(y);
        for (int x = 0; x < w; ++x) {
            out[3 * x] = line[3 * x + 2];
            out[3 * x + 1] = line[3 * x + 1];
            out[3 * x + 2] = line[3 * x];
        }
    }
    std::fclose(f);
    return b;
}

// Smooth gradients, a few sharp edges and some noise: no shortcut applies.
void writeTestPpm(int w, int h, const char* path) {
    FILE* f = std::fopen(path, "wb");
    if (!f) fail(std::string("cannot create ") + path);
    std::fprintf(f, "P6\n%d %d\n255\n", w, h);
    std::mt19937 rng(12345);
    std::vector<std::uint8_t> line(3 * static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double u = double(x) / w, v = double(y) / h;
            const int noise = int(rng() % 32) - 16;
            const int edge = ((x / 97) + (y / 89)) % 2 ? 40 : 0;
            line[3 * x] = std::uint8_t(std::clamp(int(255 * u) + noise - edge, 0, 255));
            line[3 * x + 1] = std::uint8_t(std::clamp(int(127.5 + 127.5 * std::sin(20 * u * v)) + noise, 0, 255));
            line[3 * x + 2] = std::uint8_t(std::clamp(int(255 * v) + edge + noise / 2, 0, 255));
        }
        std::fwrite(line.data(), 1, line.size(), f);
    }
    std::fclose(f);
}

// Processor time of every thread of the process so far, in ms.
double cpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

long peakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "make") == 0) {
        writeTestPpm(std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
        return 0;
    }
    if (argc != 5) fail("usage: bench_resample make W H out.ppm | ours|ours-1thread|stb|exact in.ppm W H");
    const std::string mode = argv[1];
    Bitmap source = readPpm(argv[2]);
    const int w = std::atoi(argv[3]), h = std::atoi(argv[4]);
    if (w <= 0 || h <= 0) fail("bad target size");

    if (mode == "ours" || mode == "ours-1thread") {
        Bitmap target(w, h);
        const double cpu = cpuMs();
        const auto start = std::chrono::steady_clock::now();
        HelperThread helper;
        if (mode == "ours") helper.start();
        resampleBSpline(source.view(), target.view(), helper.running() ? &helper : nullptr);
        const double ms = millisecondsSince(start);
        std::printf("ms=%.2f rss_kb=%ld cpu_ms=%.1f\n", ms, peakRssKb(), cpuMs() - cpu);
    } else if (mode == "stb") {
        Bitmap target(w, h);
        const double cpu = cpuMs();
        const auto start = std::chrono::steady_clock::now();
        const int ok = stbir_resize_uint8_generic(
            source.data(), source.width(), source.height(), static_cast<int>(source.stride()),
            target.data(), w, h, static_cast<int>(target.stride()), 3, STBIR_ALPHA_CHANNEL_NONE, 0,
            STBIR_EDGE_REFLECT, STBIR_FILTER_CUBICBSPLINE, STBIR_COLORSPACE_LINEAR, nullptr);
        const double ms = millisecondsSince(start);
        if (!ok) fail("stb failed");
        std::printf("ms=%.2f rss_kb=%ld cpu_ms=%.1f\n", ms, peakRssKb(), cpuMs() - cpu);
    } else if (mode == "exact") {
        Bitmap plain(w, h);
        resampleBSplineWith(kPlainRowLoops, source.view(), plain.view());
        bool same = true;
        for (const ResampleRowLoops* loops : availableRowLoops()) {
            Bitmap target(w, h);
            resampleBSplineWith(*loops, source.view(), target.view());
            same = same && target == plain;
            HelperThread helper;
            helper.start();
            resampleBSplineWith(*loops, source.view(), target.view(), &helper);
            same = same && target == plain;
        }
        std::printf("%s\n", same ? "exact" : "different");
    } else {
        fail("unknown mode " + mode);
    }
    return 0;
}
