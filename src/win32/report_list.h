#pragma once
// The system's list view in report style: columns of text, whole rows
// selected, one or many. The window that holds it fills the rows; the list
// tells it when the selection changes and which keys it was given.
//
// The rows live here, and the list view asks for the cells it draws (a
// virtual list): filling a thousand rows is one message, not one per cell,
// each answered with notifications, which held the window for a quarter of
// a second at two hundred slides.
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
    void addColumn(const std::wstring& title, int width);
    void setColumnWidth(int column, int width);
    // Replaces every row; a row still there keeps its image. The selection
    // is given anew with setSelectedRows.
    void setRows(std::vector<std::vector<std::wstring>> rows);
    int rowCount() const;
    std::wstring cellTextW(int row, int column) const;
    // The picture drawn in the row's first cell, from the list's small image
    // list; 0 until set.
    void setRowImage(int row, int image);
    // Every row's at once, one a row: one redrawing, not one a row.
    void setRowImages(std::vector<int> images);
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
    template <typename Info>
    void answerCell(Info& info) const;

    bool quiet_ = false;  // while the rows or the selection are set from here
    int columns_ = 0;
    std::vector<std::vector<std::wstring>> rows_;
    std::vector<int> images_;  // one a row
};

}  // namespace ssaver::win32
