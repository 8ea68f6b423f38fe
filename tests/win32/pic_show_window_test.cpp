// The picture area against the real window system: steps drawn through posted
// messages reach the screen, completion comes on the window's thread, and a
// resize or the window's end in the middle of a transition is safe.
#include "win32/pic_show_window.h"

#include "transition/pic_show.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <memory>
#include <thread>

using namespace ssaver;
using namespace ssaver::win32;

namespace {

constexpr int kWidth = 200, kHeight = 100;

Bitmap solidBitmap(int width, int height, std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = b.row(y) + 3 * x;
            p[0] = blue;
            p[1] = green;
            p[2] = red;
        }
    return b;
}

// Dispatches this thread's messages for `ms` milliseconds or until `done` holds.
template <typename Done>
bool pumpUntil(Done done, DWORD ms) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > ms) return false;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(1);
    }
    return true;
}

void pumpFor(DWORD ms) {
    pumpUntil([] { return false; }, ms);
}

// A visible top-level window at the screen's origin with the picture area filling it.
struct Stage {
    HWND parent = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, kWidth,
                                  kHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    std::unique_ptr<PicShowWindow> area;
    int completions = 0;
    std::thread::id completionThread;

    Stage() {
        area = std::make_unique<PicShowWindow>(parent);
        area->setBounds(0, 0, kWidth, kHeight);
        area->setColor(RGB(0, 0, 0));
        area->setOnComplete([this] {
            ++completions;
            completionThread = std::this_thread::get_id();
        });
        pumpFor(50);
    }
    ~Stage() {
        area.reset();
        DestroyWindow(parent);
    }
    void start(int style, std::uint16_t delay, const Bitmap& picture) {
        area->picShow().setPicture(picture);
        area->picShow().setStyle(style);
        area->picShow().setDelay(delay);
        area->picShow().startTransition();
    }
};

COLORREF screenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return c;
}

}  // namespace

TEST_CASE("picture area: the steps reach the screen and completion comes once on the window's thread") {
    Stage stage;
    REQUIRE(stage.area->picShow().canvas().width == kWidth);
    REQUIRE(stage.area->picShow().canvas().height == kHeight);
    stage.start(1, 5, solidBitmap(kWidth, kHeight, 0, 0, 255));
    CHECK(stage.area->picShow().busy());
    REQUIRE(pumpUntil([&] { return stage.completions > 0; }, 10000));
    pumpFor(100);
    CHECK(stage.completions == 1);
    CHECK(stage.completionThread == std::this_thread::get_id());
    CHECK_FALSE(stage.area->picShow().busy());
    CHECK(screenPixel(kWidth / 2, kHeight / 2) == RGB(255, 0, 0));
    CHECK(screenPixel(1, 1) == RGB(255, 0, 0));

    // A repaint of the window shows the canvas as it stands.
    InvalidateRect(stage.area->hwnd(), nullptr, FALSE);
    UpdateWindow(stage.area->hwnd());
    CHECK(screenPixel(kWidth - 2, kHeight - 2) == RGB(255, 0, 0));
}

TEST_CASE("picture area: a resize in the middle of a transition completes it at once on a new canvas") {
    Stage stage;
    stage.start(1, 60, solidBitmap(kWidth, kHeight, 255, 0, 0));
    pumpFor(150);
    REQUIRE(stage.area->picShow().busy());
    stage.area->setBounds(0, 0, kWidth / 2, kHeight / 2);
    CHECK(stage.completions == 1);
    CHECK_FALSE(stage.area->picShow().busy());
    CHECK(stage.area->picShow().canvas().width == kWidth / 2);
    pumpFor(300);
    CHECK(stage.completions == 1);
    CHECK(screenPixel(kWidth / 4, kHeight / 4) == RGB(0, 0, 255));
}

TEST_CASE("picture area: the window may go in the middle of a transition, without completion") {
    Stage stage;
    stage.start(1, 60, solidBitmap(kWidth, kHeight, 0, 255, 0));
    pumpFor(150);
    REQUIRE(stage.area->picShow().busy());
    stage.area.reset();
    pumpFor(300);  // nothing the worker posted may run now
    CHECK(stage.completions == 0);
}
