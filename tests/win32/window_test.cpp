// The window layer's own error paths, against the real system: an error that
// escapes a message handler stops at the window procedure and reaches the error
// box, whether the message was sent or posted; a class the system refuses to
// register is an error, not a window that silently never appears.
#include "win32/window.h"

#include "base/error.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace ssaver;
using namespace ssaver::win32;

namespace {

constexpr UINT kThrow = WM_APP + 1;
constexpr UINT kAnswer = WM_APP + 2;

class ThrowingWindow : public Window {
public:
    explicit ThrowingWindow(const char* className = "SSaverThrowingTestWindow") {
        WindowCreateArgs args;
        args.className = className;
        create(args);
    }

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case kThrow:
            throw AppError("Picture too large");
        case kAnswer:
            return 7;
        default:
            return Window::onMessage(message, wParam, lParam);
        }
    }
};

// Collects what reaches the error box for the time of its life.
struct ErrorBoxLog {
    ErrorBoxLog() {
        setWindowErrorBox([this](const std::string& text) { texts.push_back(text); });
    }
    ~ErrorBoxLog() { setWindowErrorBox(nullptr); }
    std::vector<std::string> texts;
};

}  // namespace

TEST_CASE("window layer: an error escaping a handler reaches the error box and the window goes on") {
    ErrorBoxLog errors;
    ThrowingWindow window;
    SUBCASE("a sent message") {
        CHECK(SendMessageA(window.hwnd(), kThrow, 0, 0) == 0);
    }
    SUBCASE("a posted message, dispatched by a message loop") {
        REQUIRE(PostMessageA(window.hwnd(), kThrow, 0, 0));
        MSG msg;
        while (PeekMessageA(&msg, window.hwnd(), 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    CHECK(errors.texts == std::vector<std::string>{"Picture too large"});
    CHECK(SendMessageA(window.hwnd(), kAnswer, 0, 0) == 7);
    CHECK(IsWindow(window.hwnd()));
}

TEST_CASE("window layer: a class the system cannot register is an error") {
    // Class names are atoms, and an atom holds at most 255 characters.
    const std::string tooLong(300, 'C');
    CHECK_THROWS_AS(ThrowingWindow(tooLong.c_str()), AppError);
    // A class that was registered once serves every later window.
    ThrowingWindow first, second;
    CHECK(first.hwnd() != nullptr);
    CHECK(second.hwnd() != nullptr);
}
