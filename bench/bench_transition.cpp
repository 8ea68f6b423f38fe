// Times one step of every transition effect at 1920x1080 and 3840x2160 against a
// plain copy of a whole 32-bit frame of the same size, measured in the same run. A
// step is drawn as the component draws it (two row bands on two threads) on the
// 32-bit frames the screen takes, and again on one thread, as the copy runs.
//
//   bench_transition [per-style-output-file [style...]]
// prints per size: transition_<W>x<H> worst_style=<n> ours=<ms> memcpy=<ms> ratio=<x>
//                      one_thread=<ms> one_thread_ratio=<x>
// and writes one line per style and size to the file (default transition_styles.txt).
// A style that does not end on the target picture, on either count of threads,
// gets no ratio: it is named on stderr, its size has no summary line, and the
// program exits 1.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "imaging/frame.h"
#include "transition/effect.h"
#include "transition/effect_table.h"
#include "transition/step_painter.h"

using namespace ssaver;
using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

Frame picture(int w, int h, int seed) {
    Frame f(w, h);
    for (int y = 0; y < h; ++y) {
        std::uint32_t* p = f.row(y);
        for (int x = 0; x < w; ++x) {
            const auto byte = [&](int i) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>((3 * x + i) * seed + y * (seed + 3))); };
            p[x] = byte(0) | byte(1) << 8 | byte(2) << 16;
        }
    }
    return f;
}

std::size_t frameBytes(const Frame& f) { return static_cast<std::size_t>(f.width()) * f.height() * 4; }

double memcpyMs(Frame& dst, const Frame& src) {
    const std::size_t bytes = frameBytes(src);
    const auto t0 = Clock::now();
    std::memcpy(dst.data(), src.data(), bytes);
    return msSince(t0);
}

}  // namespace

int main(int argc, char** argv) {
    const char* perStylePath = argc > 1 ? argv[1] : "transition_styles.txt";
    std::FILE* perStyle = std::fopen(perStylePath, "w");
    if (!perStyle) {
        std::fprintf(stderr, "cannot write %s\n", perStylePath);
        return 1;
    }
    std::vector<int> styles;
    for (int i = 2; i < argc; ++i) styles.push_back(std::atoi(argv[i]));
    if (styles.empty())
        for (int style = 1; style <= kEffectCount; ++style) styles.push_back(style);
    const int sizes[][2] = {{1920, 1080}, {3840, 2160}};
    bool failed = false;
    for (const auto& size : sizes) {
        const int w = size[0];
        const int h = size[1];
        Frame from = picture(w, h, 5);
        Frame to = picture(w, h, 11);
        Frame canvas(w, h);
        Frame copyTarget(w, h);
        EffectScratch scratch;
        StepPainter painter;
        StepPainter onePainter;  // never prepared: it draws every step in one band
        // The machine is shared and other work only ever adds time, in bursts that
        // can outlast a style's steps. So every style runs one whole transition in
        // each of five rounds over all the styles, each step counts with its best
        // time of the five, and the median over the 25 steps is the style's figure.
        // The copies beside the steps are taken the same way.
        constexpr int kRounds = 5;
        struct Timing {
            std::vector<double> steps = std::vector<double>(25, 1e9);
            std::vector<double> oneThreadSteps = std::vector<double>(25, 1e9);
            std::vector<double> copies = std::vector<double>(25, 1e9);
            double firstRoundSlowest = 0;
            double prepareMs = 0;
            bool endsOnTarget = true;
        };
        std::vector<Timing> timings(styles.size());
        std::vector<double> copies;
        // One whole transition: true when it ends on the target picture.
        const auto transition = [&](const Effect& effect, StepPainter& by, std::vector<double>& steps, Timing& timing,
                                    bool firstTwoThreadRound) {
            const auto p0 = Clock::now();
            scratch.reset(w, h, 99, 0x00102030);
            if (&by == &painter) by.prepare(w, h);
            {
                const RevealMap::HelperLoan loan(scratch.map, by.helper());
                if (effect.prepare) effect.prepare(scratch);
            }
            if (firstTwoThreadRound) timing.prepareMs = msSince(p0);
            std::memcpy(canvas.data(), from.data(), frameBytes(from));
            for (int k = 1; k <= 25; ++k) {
                // Copies interleaved with the steps, so both see the same machine state.
                const double c = memcpyMs(copyTarget, to);
                const auto t0 = Clock::now();
                by.draw(effect, canvas.view(), from.view(), to.view(), 4 * k, 4 * (k - 1), scratch);
                const double t = msSince(t0);
                steps[k - 1] = std::min(steps[k - 1], t);
                timing.copies[k - 1] = std::min(timing.copies[k - 1], c);
                copies.push_back(c);
                if (firstTwoThreadRound) timing.firstRoundSlowest = std::max(timing.firstRoundSlowest, t);
            }
            return std::memcmp(canvas.data(), to.data(), frameBytes(to)) == 0;
        };
        for (int round = 0; round < kRounds; ++round) {
            for (std::size_t i = 0; i < styles.size(); ++i) {
                const Effect& effect = *effectForStyle(styles[i]);
                Timing& timing = timings[i];
                // Which count of threads goes first alternates, so neither always meets a cooler cache.
                for (const bool twoThreads : {round % 2 == 0, round % 2 != 0}) {
                    const bool ends = twoThreads ? transition(effect, painter, timing.steps, timing, round == 0)
                                                 : transition(effect, onePainter, timing.oneThreadSteps, timing, false);
                    if (!ends && timing.endsOnTarget) {
                        std::fprintf(stderr, "style %d at %dx%d does not end on the target on %s\n", styles[i], w, h,
                                     twoThreads ? "two threads" : "one thread");
                        timing.endsOnTarget = false;
                    }
                }
            }
        }
        double worst = 0;
        double worstCopy = 0;
        double worstOneThread = 0;
        int worstStyle = 0;
        bool allEnd = true;
        for (std::size_t i = 0; i < styles.size(); ++i) {
            const int style = styles[i];
            const Timing& timing = timings[i];
            const double step = median(timing.steps);
            const double oneThread = median(timing.oneThreadSteps);
            const double copy = median(timing.copies);
            if (!timing.endsOnTarget) {
                std::fprintf(perStyle, "transition_%dx%d style=%d name=\"%s\" FAILED: does not end on the target\n", w,
                             h, style, effectForStyle(style)->name);
                allEnd = false;
                continue;
            }
            std::fprintf(perStyle,
                         "transition_%dx%d style=%d name=\"%s\" ours=%.3f memcpy=%.3f ratio=%.2f one_thread=%.3f "
                         "one_thread_ratio=%.2f first_run_slowest_step=%.3f prepare=%.1f\n",
                         w, h, style, effectForStyle(style)->name, step, copy, step / copy, oneThread, oneThread / copy,
                         timing.firstRoundSlowest, timing.prepareMs);
            if (step / copy > (worstStyle ? worst / worstCopy : -1)) {
                worst = step;
                worstCopy = copy;
                worstOneThread = oneThread;
                worstStyle = style;
            }
        }
        if (!allEnd) {
            std::printf("transition_%dx%d FAILED: a style does not end on the target: no ratio\n", w, h);
            failed = true;
            continue;
        }
        std::printf(
            "transition_%dx%d worst_style=%d ours=%.3f memcpy=%.3f ratio=%.2f one_thread=%.3f one_thread_ratio=%.2f "
            "(memcpy median of run %.3f)\n",
            w, h, worstStyle, worst, worstCopy, worst / worstCopy, worstOneThread, worstOneThread / worstCopy,
            median(copies));
        std::fflush(stdout);
    }
    std::fclose(perStyle);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("transition peak_rss_kb=%ld\n", usage.ru_maxrss);
    return failed ? 1 : 0;
}
