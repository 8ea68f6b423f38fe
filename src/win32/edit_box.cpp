#include "win32/edit_box.h"

#include <cstdlib>

namespace ssaver::win32 {

EditBox::EditBox(const Args& args)
    : Control(ControlCreateArgs{"EDIT", "",
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL |
                                    static_cast<DWORD>(args.number ? ES_NUMBER : 0),
                                WS_EX_CLIENTEDGE, args.parent, 0, 0, 0, 0, args.maker}) {}

void EditBox::setTextQuietly(const std::string& text) {
    quiet_ = true;
    setText(text);
    quiet_ = false;
}

std::optional<int> EditBox::number() const {
    const std::string digits = text();
    if (digits.empty() || digits.size() > 9) return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    return std::atoi(digits.c_str());
}

bool EditBox::onNotification(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    if (message != WM_COMMAND || HIWORD(wParam) != EN_CHANGE) return false;
    if (!quiet_ && onChanged) onChanged();
    result = 0;
    return true;
}

}  // namespace ssaver::win32
