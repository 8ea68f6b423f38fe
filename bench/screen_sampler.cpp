// Watches the screen from outside the program that draws it: samples five
// pixels (the centre and the centres of the four quarters) of an X display
// every ~2 ms and prints, in milliseconds from its own start, when the first
// window that covers the screen was mapped, when the screen first shows colour A at every
// point, when it first leaves A after that and when it first shows colour B at
// every point. Built and run by bench/screen.sh.
//
//   screen_sampler TIMEOUT_S RRGGBB_A RRGGBB_B
// prints: window=<ms> a=<ms> leave_a=<ms> b=<ms>   (-1 for what never came)
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

struct Colour {
    int r, g, b;
};

Colour parse(const char* hex) {
    const long v = std::strtol(hex, nullptr, 16);
    return {static_cast<int>(v >> 16 & 0xFF), static_cast<int>(v >> 8 & 0xFF), static_cast<int>(v & 0xFF)};
}

// Within 3 levels a channel: the screen's depth may round a colour.
bool near(const Colour& a, const Colour& b) {
    return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: screen_sampler TIMEOUT_S RRGGBB_A RRGGBB_B\n");
        return 2;
    }
    const double timeout = std::atof(argv[1]) * 1000;
    const Colour a = parse(argv[2]);
    const Colour b = parse(argv[3]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "screen_sampler: cannot open the display\n");
        return 1;
    }
    // A window gone before it is asked about is no error here.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const Window root = DefaultRootWindow(display);
    // The show's window is told by the server, not by its pixels: it may come up
    // already showing its first picture. Wine maps small windows of its own
    // (a system tray, a desktop), so only one covering the screen counts.
    XSelectInput(display, root, SubstructureNotifyMask);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    const int w = attributes.width, h = attributes.height;
    const int points[5][2] = {{w / 2, h / 2}, {w / 4, h / 4}, {3 * w / 4, h / 4}, {w / 4, 3 * h / 4}, {3 * w / 4, 3 * h / 4}};

    const auto start = std::chrono::steady_clock::now();
    auto now = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(); };
    double window = -1, seenA = -1, leftA = -1, seenB = -1;
    while (now() < timeout && seenB < 0) {
        const double t = now();
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify || window >= 0) continue;
            XWindowAttributes mapped;
            if (XGetWindowAttributes(display, event.xmap.window, &mapped) && mapped.x <= 0 && mapped.y <= 0 &&
                mapped.x + mapped.width >= w && mapped.y + mapped.height >= h)
                window = t;
        }
        bool allA = true, allB = true;
        for (const auto& p : points) {
            XImage* image = XGetImage(display, root, p[0], p[1], 1, 1, AllPlanes, ZPixmap);
            if (!image) return 1;
            const unsigned long pixel = XGetPixel(image, 0, 0);
            XDestroyImage(image);
            const Colour c{static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(pixel >> 8 & 0xFF),
                           static_cast<int>(pixel & 0xFF)};
            allA = allA && near(c, a);
            allB = allB && near(c, b);
        }
        if (seenA < 0 && allA) seenA = t;
        if (seenA >= 0 && leftA < 0 && !allA) leftA = t;
        if (leftA >= 0 && allB) seenB = t;
        std::this_thread::sleep_until(start + std::chrono::duration<double, std::milli>(t + 2));
    }
    std::printf("window=%.1f a=%.1f leave_a=%.1f b=%.1f\n", window, seenA, leftA, seenB);
    XCloseDisplay(display);
    return seenB >= 0 ? 0 : 1;
}
