#include "win32/report_list.h"

#include <commctrl.h>

namespace ssaver::win32 {

ReportList::ReportList(const Args& args)
    : Control(ControlCreateArgs{WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS,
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

void ReportList::setRows(const std::vector<std::vector<std::string>>& rows) {
    quiet_ = true;
    SendMessageA(hwnd(), WM_SETREDRAW, FALSE, 0);
    const int existing = rowCount();
    const int count = static_cast<int>(rows.size());
    for (int row = existing - 1; row >= count; --row) SendMessageA(hwnd(), LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
    for (int row = 0; row < count; ++row) {
        for (int column = 0; column < static_cast<int>(rows[row].size()); ++column) {
            LVITEMA item{};
            item.mask = LVIF_TEXT;
            item.iItem = row;
            item.iSubItem = column;
            item.pszText = const_cast<char*>(rows[row][column].c_str());
            const UINT message = row >= existing && column == 0 ? LVM_INSERTITEMA : LVM_SETITEMA;
            SendMessageA(hwnd(), message, 0, reinterpret_cast<LPARAM>(&item));
        }
    }
    SendMessageA(hwnd(), WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd(), nullptr, TRUE);
    quiet_ = false;
}

int ReportList::rowCount() const { return static_cast<int>(SendMessageA(hwnd(), LVM_GETITEMCOUNT, 0, 0)); }

std::string ReportList::cellText(int row, int column) const {
    char text[512] = "";
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(hwnd(), LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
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

bool ReportList::onNotification(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
    if (message != WM_NOTIFY) return false;
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    switch (header->code) {
    case LVN_ITEMCHANGED: {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        if (!quiet_ && (change->uChanged & LVIF_STATE) &&
            ((change->uOldState ^ change->uNewState) & LVIS_SELECTED) && onSelectionChanged)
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
