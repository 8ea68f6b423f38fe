#pragma once
// The system's single-line text box, with its own change notification. A
// number box takes digits only, as the system's ES_NUMBER style does.
#include "win32/control.h"

#include <functional>
#include <optional>
#include <string>

namespace ssaver::win32 {

class EditBox : public Control {
public:
    struct Args {
        HWND parent = nullptr;
        bool number = false;
        ControlMaker maker = nullptr;  // makeWideControl: a Unicode one (control.h)
    };
    explicit EditBox(const Args& args);

    // Replaces the text without raising onChanged.
    void setTextQuietly(const std::string& text);
    void setTextQuietly(const std::wstring& text);
    // The text as a whole number; nothing when it is empty or too long for one.
    std::optional<int> number() const;
    // Raised by every change the user makes: typing, pasting, cutting.
    std::function<void()> onChanged;

protected:
    bool onNotification(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool quiet_ = false;
};

}  // namespace ssaver::win32
