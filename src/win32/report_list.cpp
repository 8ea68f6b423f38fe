#include "win32/report_list.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>

namespace ssaver::win32 {

namespace {

// Into the list view's buffer, cut to fit: the list asks with its own.
void copyCell(const std::wstring& cell, wchar_t* buffer, int size) {
    const std::size_t length = std::min(cell.size(), static_cast<std::size_t>(size - 1));
    std::wmemcpy(buffer, cell.data(), length);
    buffer[length] = L'\0';
}

void copyCell(const std::wstring& cell, char* buffer, int size) {
    // In the system's code page, as an 8-bit list's owner reads it.
    const int written =
        WideCharToMultiByte(CP_ACP, 0, cell.data(), static_cast<int>(cell.size()), buffer, size - 1, nullptr, nullptr);
    buffer[std::max(written, 0)] = '\0';
}

}  // namespace

ReportList::ReportList(const Args& args)
    : Control(ControlCreateArgs{WC_LISTVIEWA, "",
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDATA,
                                WS_EX_CLIENTEDGE, args.parent, 0, 0, 0, 0, args.maker}) {
    SendMessageA(hwnd(), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
}

void ReportList::addColumn(const std::string& title, int width) {
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<char*>(title.c_str());
    column.cx = width;
    SendMessageA(hwnd(), LVM_INSERTCOLUMNA, static_cast<WPARAM>(columns_++), reinterpret_cast<LPARAM>(&column));
}

void ReportList::setColumnWidth(int column, int width) {
    SendMessageA(hwnd(), LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), width);
}

void ReportList::setRows(std::vector<std::vector<std::wstring>> rows) {
    quiet_ = true;
    rows_ = std::move(rows);
    images_.resize(rows_.size(), 0);
    SendMessageA(hwnd(), LVM_SETITEMCOUNT, rows_.size(), LVSICF_NOSCROLL);
    InvalidateRect(hwnd(), nullptr, TRUE);
    quiet_ = false;
}

int ReportList::rowCount() const { return static_cast<int>(rows_.size()); }

std::wstring ReportList::cellTextW(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0) return {};
    const std::vector<std::wstring>& cells = rows_[static_cast<std::size_t>(row)];
    return column < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(column)] : std::wstring();
}

void ReportList::setRowImage(int row, int image) {
    if (row < 0 || row >= rowCount() || images_[static_cast<std::size_t>(row)] == image) return;
    images_[static_cast<std::size_t>(row)] = image;
    SendMessageA(hwnd(), LVM_REDRAWITEMS, static_cast<WPARAM>(row), row);
}

void ReportList::setRowImages(std::vector<int> images) {
    images.resize(rows_.size(), 0);
    if (images == images_) return;
    images_ = std::move(images);
    InvalidateRect(hwnd(), nullptr, FALSE);
}

std::vector<int> ReportList::selectedRows() const {
    std::vector<int> rows;
    for (int row = -1;;) {
        row = static_cast<int>(SendMessageA(hwnd(), LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED));
        if (row < 0) return rows;
        rows.push_back(row);
    }
}

void ReportList::setSelectedRows(const std::vector<int>& rows) {
    quiet_ = true;
    LVITEMA clear{};
    clear.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(hwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&clear));
    for (int row : rows) {
        LVITEMA item{};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = row == rows.front() ? (LVIS_SELECTED | LVIS_FOCUSED) : LVIS_SELECTED;
        SendMessageA(hwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }
    if (!rows.empty()) SendMessageA(hwnd(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(rows.front()), FALSE);
    quiet_ = false;
    if (onSelectionChanged) onSelectionChanged();
}

template <typename Info>
void ReportList::answerCell(Info& info) const {
    auto& item = info.item;
    if (item.iItem < 0 || item.iItem >= rowCount()) return;
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0)
        copyCell(cellTextW(item.iItem, item.iSubItem), item.pszText, item.cchTextMax);
    if ((item.mask & LVIF_IMAGE) && item.iSubItem == 0) item.iImage = images_[static_cast<std::size_t>(item.iItem)];
}

bool ReportList::onNotification(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
    if (message != WM_NOTIFY) return false;
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    switch (header->code) {
    case LVN_GETDISPINFOW:
        answerCell(*reinterpret_cast<NMLVDISPINFOW*>(lParam));
        result = 0;
        return true;
    case LVN_GETDISPINFOA:
        answerCell(*reinterpret_cast<NMLVDISPINFOA*>(lParam));
        result = 0;
        return true;
    case LVN_ITEMCHANGED: {
        // A change of every row at once comes as row -1, its states untold.
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        if (!quiet_ && (change->uChanged & LVIF_STATE) &&
            (change->iItem < 0 || ((change->uOldState ^ change->uNewState) & LVIS_SELECTED)) && onSelectionChanged)
            onSelectionChanged();
        result = 0;
        return true;
    }
    case LVN_ODSTATECHANGED: {
        // A range of rows, as Shift with the mouse or an arrow selects it.
        const auto* change = reinterpret_cast<const NMLVODSTATECHANGE*>(lParam);
        if (!quiet_ && ((change->uOldState ^ change->uNewState) & LVIS_SELECTED) && onSelectionChanged)
            onSelectionChanged();
        result = 0;
        return true;
    }
    case LVN_KEYDOWN: {
        const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(lParam);
        if (onKey) onKey(key->wVKey);
        result = 0;
        return true;
    }
    case LVN_BEGINDRAG: {
        const auto* drag = reinterpret_cast<const NMLISTVIEW*>(lParam);
        if (onBeginDrag) onBeginDrag(drag->iItem);
        result = 0;
        return true;
    }
    default:
        return false;
    }
}

}  // namespace ssaver::win32
