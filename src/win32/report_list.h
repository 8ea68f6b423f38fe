#pragma once
// The system's list view in report style: columns of text, whole rows
// selected, one or many. The window that holds it fills the rows; the list
// tells it when the selection changes and which keys it was given.
#include "win32/control.h"

#include <functional>
#include <string>
#include <vector>

namespace ssaver::win32 {

class ReportList : public Control {
public:
    struct Args {
        HWND parent = nullptr;
        ControlMaker maker = nullptr;  // makeWideControl: a Unicode one (control.h)
    };
    explicit ReportList(const Args& args);

    void addColumn(const std::string& title, int width);
    void setColumnWidth(int column, int width);
    // Replaces every row; the selection is given anew with setSelectedRows.
    void setRows(const std::vector<std::vector<std::string>>& rows);
    int rowCount() const;
    std::string cellText(int row, int column) const;
    // The same in UTF-16, through the list view's W messages, which hold a
    // wide list's texts whole.
    void addColumn(const std::wstring& title, int width);
    void setRows(const std::vector<std::vector<std::wstring>>& rows);
    std::wstring cellTextW(int row, int column) const;
    // Ascending.
    std::vector<int> selectedRows() const;
    // Selects these rows alone and puts the focus mark on the first; raises
    // onSelectionChanged once.
    void setSelectedRows(const std::vector<int>& rows);

    std::function<void()> onSelectionChanged;
    // A key pressed while the list has the focus; true when it was handled.
    std::function<bool(WORD virtualKey)> onKey;
    // The mouse began to drag the row, which is selected.
    std::function<void(int row)> onBeginDrag;

protected:
    bool onNotification(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool quiet_ = false;  // while the rows or the selection are set from here
    int columns_ = 0;
};

}  // namespace ssaver::win32
