// The window layer's own error paths, against the real system: an error that
// escapes a message handler stops at the window procedure and reaches the error
// box, whether the message was sent or posted; a class the system refuses to
// register, or a window or control it refuses to make, is an error that carries
// the system's code, not a window that silently never appears.
#include "win32/window.h"

#include "base/error.h"
#include "win32/button.h"

#include <doctest/doctest.h>

#include <functional>
#include <string>
#include <vector>

using namespace ssaver;
using namespace ssaver::win32;

namespace {

constexpr UINT kThrow = WM_APP + 1;
constexpr UINT kAnswer = WM_APP + 2;

class ThrowingWindow : public Window {
public:
    explicit ThrowingWindow(const char* className = "SSaverThrowingTestWindow", DWORD style = WS_POPUP) {
        WindowCreateArgs args;
        args.className = className;
        args.style = style;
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

TEST_CASE("window layer: a window or control the system refuses is an error with the system's code") {
    const std::string tooLong(300, 'C');
    struct Case {
        std::string name;
        std::function<void()> make;
        std::string message;
    };
    const Case cases[] = {
        {"a child window without a parent", [] { ThrowingWindow window("SSaverThrowingTestWindow", WS_CHILD); },
         "Error creating window SSaverThrowingTestWindow (system error 1406)"},  // ERROR_TLW_WITH_WSCHILD
        {"a control whose parent is no window",
         [] { Button button(Button::Args{reinterpret_cast<HWND>(0x7FF0), "OK"}); },
         "Error creating window BUTTON (system error 1400)"},  // ERROR_INVALID_WINDOW_HANDLE
        {"a class name longer than an atom", [&] { ThrowingWindow window(tooLong.c_str()); },
         "Error registering window class " + tooLong + " (system error 122)"},  // ERROR_INSUFFICIENT_BUFFER
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        std::string message;
        try {
            c.make();
        } catch (const AppError& e) {
            message = e.what();
        }
        CHECK(message == c.message);
    }
}
