// The Unicode forms of the shared controls, against the real system: in a
// Unicode window, each control made by makeWideControl is a Unicode window
// that holds a name outside the system's code page whole and gives it back
// whole; made the 8-bit way, as the screen saver makes them, it is not.
#include "win32/window.h"

#include "win32/button.h"
#include "win32/check_box.h"
#include "win32/combo_box.h"
#include "win32/edit_box.h"
#include "win32/read_only_edit.h"
#include "win32/report_list.h"
#include "win32/static_text.h"

#include <doctest/doctest.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>

using namespace ssaver::win32;

namespace {

const std::wstring kName = L"\u0424\u043e\u0442\u043e \u00e9t\u00e9 \u6771\u4eac";  // "Фото été 東京"

class UnicodeWindow : public Window {
public:
    UnicodeWindow() {
        WindowCreateArgs args;
        args.className = "SSaverWideControlsTestWindow";
        args.style = WS_POPUP;
        createWide(args);
    }

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        // As every window of ours hands its controls their notifications.
        LRESULT result = 0;
        if (Control::reflect(message, wParam, lParam, result)) return result;
        return Window::onMessage(message, wParam, lParam);
    }
};

// A control made either way, and its text set and read back through its own wide forms.
struct Row {
    const char* name;
    std::function<std::unique_ptr<Control>(HWND parent, ControlMaker maker)> make;
    std::function<std::wstring(Control& control)> roundTrip;
    // The system's list view is a Unicode window however it is made: only its W messages matter.
    bool eightBitWhenMadeSo = true;
};

std::wstring windowTextRoundTrip(Control& control) {
    control.setText(kName);
    return control.textW();
}

}  // namespace

TEST_CASE("wide controls: in a Unicode window, controls made wide are Unicode ones and hold every name whole") {
    UnicodeWindow window;
    CHECK(IsWindowUnicode(window.hwnd()));
    SetWindowTextW(window.hwnd(), kName.c_str());
    CHECK(windowTextW(window.hwnd()) == kName);

    const Row rows[] = {
        {"text box", [](HWND p, ControlMaker m) { return std::make_unique<EditBox>(EditBox::Args{p, false, m}); },
         windowTextRoundTrip},
        {"report box", [](HWND p, ControlMaker m) { return std::make_unique<ReadOnlyEdit>(ReadOnlyEdit::Args{p, m}); },
         windowTextRoundTrip},
        {"label", [](HWND p, ControlMaker m) { return std::make_unique<StaticText>(StaticText::Args{p, "", m}); },
         windowTextRoundTrip},
        {"button", [](HWND p, ControlMaker m) { return std::make_unique<Button>(Button::Args{p, "", m}); },
         windowTextRoundTrip},
        {"check box", [](HWND p, ControlMaker m) { return std::make_unique<CheckBox>(CheckBox::Args{p, "", m}); },
         windowTextRoundTrip},
        {"quiet text", [](HWND p, ControlMaker m) { return std::make_unique<EditBox>(EditBox::Args{p, false, m}); },
         [](Control& control) {
             auto& box = static_cast<EditBox&>(control);
             bool raised = false;
             box.onChanged = [&] { raised = true; };
             box.setTextQuietly(kName);
             CHECK_FALSE(raised);
             return box.textW();
         }},
        {"drop-down item", [](HWND p, ControlMaker m) { return std::make_unique<ComboBox>(ComboBox::Args{p, m}); },
         [](Control& control) {
             static_cast<ComboBox&>(control).addItem(kName);
             wchar_t text[64] = L"";
             SendMessageW(control.hwnd(), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
             return std::wstring(text);
         }},
        {"list cell and column", [](HWND p, ControlMaker m) { return std::make_unique<ReportList>(ReportList::Args{p, m}); },
         [](Control& control) {
             auto& list = static_cast<ReportList&>(control);
             list.addColumn(kName, 100);
             list.addColumn(std::wstring(L"#"), 30);
             list.setRows(std::vector<std::vector<std::wstring>>{{L"1", kName}, {L"2", L"b"}});
             CHECK(list.rowCount() == 2);
             CHECK(SendMessageW(list.hwnd(), LVM_GETITEMCOUNT, 0, 0) == 2);
             // Read as another program reads it: through the list view, which asks its owner.
             wchar_t cell[64] = L"";
             LVITEMW item{};
             item.iSubItem = 1;
             item.pszText = cell;
             item.cchTextMax = 64;
             SendMessageW(list.hwnd(), LVM_GETITEMTEXTW, 1, reinterpret_cast<LPARAM>(&item));
             CHECK(std::wstring(cell) == L"b");
             wchar_t title[64] = L"";
             LVCOLUMNW column{};
             column.mask = LVCF_TEXT;
             column.pszText = title;
             column.cchTextMax = 64;
             SendMessageW(list.hwnd(), LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
             CHECK(std::wstring(title) == kName);
             item.pszText = cell;
             SendMessageW(list.hwnd(), LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
             return std::wstring(cell);
         },
         false},
    };
    for (const Row& row : rows) {
        CAPTURE(row.name);
        const std::unique_ptr<Control> wide = row.make(window.hwnd(), makeWideControl);
        CHECK(IsWindowUnicode(wide->hwnd()));
        CHECK(row.roundTrip(*wide) == kName);
        // As the screen saver makes them: 8-bit windows, whose texts Windows
        // keeps in the code page (Wine keeps them whole, so only the kind is seen here).
        const std::unique_ptr<Control> narrow = row.make(window.hwnd(), nullptr);
        if (row.eightBitWhenMadeSo) CHECK_FALSE(IsWindowUnicode(narrow->hwnd()));
    }
}

TEST_CASE("wide controls: a wide label measures its whole text") {
    UnicodeWindow window;
    StaticText label(StaticText::Args{window.hwnd(), "", makeWideControl});
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    label.setText(std::wstring(L"\u0424\u0424\u0424\u0424"));
    const SIZE four = label.textSizeW(font);
    label.setText(std::wstring(L"\u0424\u0424"));
    const SIZE two = label.textSizeW(font);
    CHECK(two.cx > 0);
    CHECK(four.cx > two.cx);
    CHECK(four.cy == two.cy);
}
