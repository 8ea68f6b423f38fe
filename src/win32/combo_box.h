#pragma once
// The system's drop-down list: a fixed list of choices, one chosen, with its
// own change notification.
#include "win32/control.h"

#include <functional>
#include <string>

namespace ssaver::win32 {

class ComboBox : public Control {
public:
    struct Args {
        HWND parent = nullptr;
        ControlMaker maker = nullptr;  // makeWideControl: a Unicode one (control.h)
    };
    explicit ComboBox(const Args& args);

    void addItem(const std::string& text);
    void addItem(const std::wstring& text);
    // -1 for none.
    int selection() const;
    // Chooses without raising onChanged; -1 shows none.
    void setSelection(int index);
    // Raised when the user chooses another item, by mouse or keys.
    std::function<void()> onChanged;

protected:
    bool onNotification(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

}  // namespace ssaver::win32
