// Times a slide's start: from the slide timer's tick (onSlideTimer) to the
// first step of its transition drawn, for a show that plays from a folder that
// refuses every write (its JPEGs decoded, and fitted when asked, in memory)
// against the same show's pictures converted into bitmaps of the screen's size
// in a writable folder, both measured in one run, on the real slide sequencer
// and transition component with the machine's clock. Each slide rests as long
// as a show's slide would before its timer ticks, so the next picture is made
// meanwhile, as in a show.
//
// The refusing folder is the show's picture files refusing every write, as a
// read-only folder or a full disk does: the show stops writing after the first
// refusal, so from then on it meets the folder only through its reads.
//
//   bench_slide_timing [ticks]     (per show, the two taking turns; 12 by default)
// prints per screen size and kind of slide:
//   slide_start_<W>x<H>_<kind> ours=<ms> converted=<ms> ratio=<ours/converted>
//   slide_rest_<W>x<H>_<kind> cpu_ms_per_s=<processor ms a second, resting, next picture made>
//   slide_make_<W>x<H>_<kind> one_thread_ms=<one read-only picture made on one thread>
// kinds: screen_jpeg (JPEGs of the screen's size), photo_fit (12-megapixel
// 4000x3000 JPEGs under FitToWindow).
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <condition_variable>
#include <string>
#include <thread>
#include <vector>

#include <jpeglib.h>

#include "base/error.h"
#include "fakes/test_jpeg.h"
#include "base/file.h"
#include "data/data_folder.h"
#include "data/slide_descriptor.h"
#include "imaging/bitmap.h"
#include "imaging/bmp_file.h"
#include "imaging/resample.h"
#include "imaging/jpeg_convert.h"
#include "show/slide_sequencer.h"
#include "show/timer.h"
#include "transition/pacing_clock.h"
#include "transition/pic_show.h"
#include "transition/transition_host.h"

using namespace ssaver;
using Clock = std::chrono::steady_clock;

namespace {

double msBetween(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Processor time of the whole process (every thread), in milliseconds.
double processMs() {
#ifdef _WIN32
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto ms = [](const FILETIME& t) {
        return static_cast<double>(static_cast<std::uint64_t>(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 1e4;
    };
    return ms(kernel) + ms(user);
#else
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3;
#endif
}

// A photo-like picture: smooth shading with fine detail, different per seed.
Bitmap photo(int width, int height, int seed) {
    Bitmap b(width, height);
    std::uint32_t noise = 2463534242u + static_cast<std::uint32_t>(seed);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = b.row(y);
        for (int x = 0; x < width; ++x, p += 3) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const int grain = static_cast<int>(noise & 15);
            p[0] = static_cast<std::uint8_t>((x * 255 / width + seed * 40 + grain) & 0xFF);
            p[1] = static_cast<std::uint8_t>((y * 255 / height + seed * 70 + grain) & 0xFF);
            p[2] = static_cast<std::uint8_t>(((x + y) * 255 / (width + height) + seed * 90 + grain) & 0xFF);
        }
    }
    return b;
}

std::string jpegOf(const Bitmap& picture) {
    ssaver::testing::TestJpegSettings settings;
    settings.width = picture.width();
    settings.height = picture.height();
    settings.input = JCS_EXT_BGR;
    settings.quality = 90;
    return ssaver::testing::testJpeg(settings, [&](int y, JSAMPLE* row) {
        std::memcpy(row, picture.row(y), static_cast<std::size_t>(picture.width()) * 3);
    });
}

void writeFile(const std::string& path, const std::string& bytes) {
    File out(path, File::Mode::CreateOrReplace);
    out.write(bytes.data(), bytes.size());
    out.close();
}

// The bench ticks the slide timer itself.
struct NoTimer : Timer {
    bool on = false;
    unsigned period = 1000;
    void setEnabled(bool enabled) override { on = enabled; }
    bool enabled() const override { return on; }
    void setInterval(unsigned milliseconds) override { period = milliseconds; }
    unsigned interval() const override { return period; }
};

struct Stage : SlideStage {
    int width, height;
    Stage(int w, int h) : width(w), height(h) {}
    int showWidth() override { return width; }
    int showHeight() override { return height; }
    int randomBelow(int) override { return 0; }
    void requestClose() override {}
};

// The GUI thread's queue, pumped by the bench; notes when a step was first drawn.
struct Host : TransitionHost {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> queue;
    Clock::time_point firstDrawn{};
    bool drawn = false;

    bool postToGuiThread(std::function<void()> work) override {
        {
            std::lock_guard lock(mutex);
            queue.push_back(std::move(work));
        }
        wake.notify_all();
        return true;
    }
    void invalidate(const Rect&) override {
        if (!drawn) firstDrawn = Clock::now();
        drawn = true;
    }
    void pumpUntil(const std::function<bool()>& done) {
        while (!done()) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return !queue.empty(); });
                job = std::move(queue.front());
                queue.pop_front();
            }
            job();
        }
    }
};

struct RefusingFiles : SlidePictureFiles {
    void writeBitmap(const std::string& path, const Bitmap&) override {
        throw AppError("Cannot create file " + path);
    }
    bool removeJpeg(const std::string&) override { return false; }
};

// One show, its first slide in: each tick() rests the slide for `restMs` (the
// next picture is made meanwhile), then ticks the slide timer and times the
// start of the next transition.
class BenchShow {
public:
    BenchShow(const std::string& folder, int width, int height, bool fit, bool refusing)
        : folder_(folder), stage_(width, height) {
        services_.loaded.dataPath = dataFile(folder, "");
        services_.loaded.slideIndex = 1;
        services_.settings.fitToWindow = fit;
        picShow_.setAreaSize(width, height);
        picShow_.setOnComplete([this] {
            complete_ = true;
            sequencer_.onTransitionDone();
        });
        if (refusing) sequencer_.setPictureFiles(refusal_);
        sequencer_.prepareForWindow();
        sequencer_.showNextSlide();
        host_.pumpUntil([&] { return complete_; });
    }

    // The start's milliseconds; `restCpu` gets the processor milliseconds a
    // second of the rest once the next picture was made.
    double tick(int restMs, double& restCpu) {
        const auto rest0 = Clock::now();
        sequencer_.awaitNextPicture();
        if (msBetween(rest0, Clock::now()) > restMs / 2)
            std::fprintf(stderr, "%s: a picture took more than half the rest\n", folder_.c_str());
        std::this_thread::sleep_until(rest0 + std::chrono::milliseconds(restMs / 2));
        const double cpu0 = processMs();
        const auto wall0 = Clock::now();
        std::this_thread::sleep_until(rest0 + std::chrono::milliseconds(restMs));
        restCpu = (processMs() - cpu0) / msBetween(wall0, Clock::now()) * 1000;

        complete_ = false;
        host_.drawn = false;
        const auto tick = Clock::now();
        sequencer_.onSlideTimer();
        host_.pumpUntil([&] { return host_.drawn; });
        const double start = msBetween(tick, host_.firstDrawn);
        host_.pumpUntil([&] { return complete_; });
        return start;
    }

private:
    std::string folder_;
    NoTimer closeTimer_, transitionTimer_, loopTimer_;
    ShowServices services_{closeTimer_, transitionTimer_, loopTimer_};
    Stage stage_;
    Host host_;
    PicShow picShow_{host_, steadyClock()};
    bool complete_ = false;
    RefusingFiles refusal_;
    SlideSequencer sequencer_{stage_, picShow_, services_};
};

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 12;
    constexpr int kSlides = 3;
    const int sizes[][2] = {{1920, 1080}, {3840, 2160}};
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("ssaver-slide-timing-" + std::to_string(Clock::now().time_since_epoch().count()));
    bool failed = false;
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        for (const bool photoFit : {false, true}) {
            const char* kind = photoFit ? "photo_fit" : "screen_jpeg";
            const std::string readOnly = (work / "read-only").string(), converted = (work / "converted").string();
            std::filesystem::remove_all(work);
            std::filesystem::create_directories(readOnly);
            std::filesystem::create_directories(converted);
            for (int n = 1; n <= kSlides; ++n) {
                const std::string number = slideNumberText(n);
                // Display time 1 s, cross-fade (style 103) at 10 ms a step.
                for (const std::string& folder : {readOnly, converted})
                    writeFile(dataFile(dataFile(folder, ""), slideFileName(number, ".dat")), "1\r\n103\r\n10\r\n");
                const Bitmap picture = photoFit ? photo(4000, 3000, n) : photo(w, h, n);
                const std::string jpeg = jpegOf(picture);
                writeFile(dataFile(dataFile(readOnly, ""), slideFileName(number, ".jpg")), jpeg);
                // What a writable folder holds after one pass: the screen's bitmaps.
                Bitmap decoded = decodeJpeg(jpeg);
                Bitmap screen(w, h);
                if (photoFit)
                    resampleBSpline(decoded.view(), screen.view());
                else
                    screen = decoded;
                writeBmpFile(dataFile(dataFile(converted, ""), slideFileName(number, ".bmp")), screen);
            }
            // Long enough a rest for a 12-megapixel photo to be made on this machine.
            const int restMs = 1000;
            // The two shows take turns tick by tick, so a drift of the machine's
            // speed reaches both alike.
            std::vector<double> ourStarts, baseStarts, ourRest, baseRest;
            {
                BenchShow ours(readOnly, w, h, photoFit, true);
                BenchShow base(converted, w, h, photoFit, false);
                for (int r = 0; r < rounds; ++r) {
                    double cpu = 0;
                    ourStarts.push_back(ours.tick(restMs, cpu));
                    ourRest.push_back(cpu);
                    baseStarts.push_back(base.tick(restMs, cpu));
                    baseRest.push_back(cpu);
                }
            }
            // What the worker takes off the tick: one picture made from the read-only folder.
            std::vector<double> making;
            for (int k = 0; k < 3; ++k) {
                PictureOrder order;
                order.path = dataFile(dataFile(readOnly, ""), slideFileName(slideNumberText(1 + k % kSlides), ".jpg"));
                order.jpeg = true;
                if (photoFit) {
                    order.fitWidth = w;
                    order.fitHeight = h;
                }
                const auto t0 = Clock::now();
                makeSlidePicture(order, Frame(), nullptr);
                making.push_back(msBetween(t0, Clock::now()));
            }
            const double o = median(ourStarts), b = median(baseStarts);
            std::printf("slide_start_%dx%d_%s ours=%.2f converted=%.2f ratio=%.3f\n", w, h, kind, o, b, o / b);
            std::printf("slide_rest_%dx%d_%s cpu_ms_per_s=%.2f converted_cpu_ms_per_s=%.2f\n", w, h, kind,
                        median(ourRest), median(baseRest));
            std::printf("slide_make_%dx%d_%s one_thread_ms=%.1f (made on the worker while the slide before rests)\n", w,
                        h, kind, median(making));
            std::fflush(stdout);
            if (!(o > 0 && b > 0)) failed = true;
        }
    }
    std::filesystem::remove_all(work);
    return failed ? 1 : 0;
}
