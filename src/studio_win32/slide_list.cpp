#include "studio_win32/slide_list.h"

#include "base/device_pixels.h"
#include "win32/gdi.h"
#include "win32/window.h"

#include <algorithm>
#include <cstring>

namespace ssaver::win32 {

namespace {

constexpr UINT_PTR kSubclassId = 1;

// A cell of the image list: the background colour, `thumbnail` in its middle.
Bitmap cellWith(const Bitmap& thumbnail, PictureSize box, COLORREF background) {
    Bitmap cell(box.width, box.height);
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x) {
            std::uint8_t* p = cell.row(y) + 3 * x;
            p[0] = GetBValue(background), p[1] = GetGValue(background), p[2] = GetRValue(background);
        }
    const int width = std::min(thumbnail.width(), box.width), height = std::min(thumbnail.height(), box.height);
    const int left = (box.width - width) / 2, top = (box.height - height) / 2;
    for (int y = 0; y < height; ++y) std::memcpy(cell.row(top + y) + 3 * left, thumbnail.row(y), 3 * width);
    return cell;
}

// A picture that could not be made: a grey cross on the background.
Bitmap unreadableCell(PictureSize box, COLORREF background) {
    Bitmap cell = cellWith(Bitmap(), box, background);
    const int side = std::min(box.width, box.height) / 2;
    const int left = (box.width - side) / 2, top = (box.height - side) / 2;
    for (int n = 0; n < side; ++n)
        for (const int x : {left + n, left + side - 1 - n}) {
            std::uint8_t* p = cell.row(top + n) + 3 * x;
            p[0] = p[1] = p[2] = 0x80;
        }
    return cell;
}

}  // namespace

SlideList::SlideList(ReportList& list, HWND window, int dpi)
    : list_(list), box_{toDevicePixels(kThumbnailWidth, dpi), toDevicePixels(kThumbnailHeight, dpi)} {
    // The list would destroy the image list with itself; this owner does.
    const LONG_PTR style = GetWindowLongPtrW(list_.hwnd(), GWL_STYLE);
    SetWindowLongPtrW(list_.hwnd(), GWL_STYLE, style | LVS_SHAREIMAGELISTS);
    makeImages();
    SetWindowSubclass(list_.hwnd(), subclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    list_.onBeginDrag = [this](int row) { beginDrag(row); };
    job_ = std::make_unique<ThumbnailJob>(window, box_);
}

SlideList::~SlideList() {
    job_.reset();
    list_.onBeginDrag = nullptr;
    RemoveWindowSubclass(list_.hwnd(), subclassProc, kSubclassId);
    SendMessageW(list_.hwnd(), LVM_SETIMAGELIST, LVSIL_SMALL, 0);
}

void SlideList::makeImages() {
    // The list lets go of the old one before it is destroyed.
    const UniqueImageList old = std::move(images_);
    images_.reset(ImageList_Create(box_.width, box_.height, ILC_COLOR24, 64, 64));
    // Rows get image 0 when they are made: a blank until their picture comes.
    addThumbnail(Bitmap());
    unreadableImage_ = ImageList_GetImageCount(images_.get());
    addThumbnailCell(unreadableCell(box_, GetSysColor(COLOR_WINDOW)));
    // The list measures its rows by the small images: they follow the box.
    SendMessageW(list_.hwnd(), LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images_.get()));
}

void SlideList::dpiChanged(int dpi) {
    const PictureSize box{toDevicePixels(kThumbnailWidth, dpi), toDevicePixels(kThumbnailHeight, dpi)};
    if (box == box_) return;
    box_ = box;
    // What is on its way at the old box is dropped as it comes (takeMade).
    job_->dropRequests();
    job_->setBox(box_);
    asked_.clear();
    moved_.clear();
    // A picture that could not be made stays the cross, which the new list
    // holds at the same place; every other is made again.
    std::erase_if(made_, [this](const auto& made) { return made.second != unreadableImage_; });
    makeImages();
    showRowImages();
}

int SlideList::addThumbnailCell(const Bitmap& cell) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = cell.width();
    info.bmiHeader.biHeight = -cell.height();  // top-down, as Bitmap is laid out
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    UniqueGdiObject bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits) return 0;
    std::memcpy(bits, cell.data(), static_cast<std::size_t>(cell.stride()) * static_cast<std::size_t>(cell.height()));
    const int image = ImageList_Add(images_.get(), static_cast<HBITMAP>(bitmap.get()), nullptr);
    return image < 0 ? 0 : image;
}

int SlideList::addThumbnail(const Bitmap& thumbnail) {
    return addThumbnailCell(cellWith(thumbnail, box_, GetSysColor(COLOR_WINDOW)));
}

void SlideList::newDocument() {
    ++document_;
    job_->dropRequests();
    made_.clear();
    asked_.clear();
    moved_.clear();
    rows_.clear();
    // The blank and the cross stay.
    ImageList_SetImageCount(images_.get(), static_cast<UINT>(unreadableImage_ + 1));
}

void SlideList::setRowImage(int row, int image) {
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iImage = image;
    SendMessageW(list_.hwnd(), LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void SlideList::showSlides(const std::vector<Slide>& slides) {
    rows_.clear();
    for (const Slide& slide : slides) rows_.push_back(slide.picture);
    showRowImages();
}

void SlideList::showRowImages() {
    for (int row = 0; row < static_cast<int>(rows_.size()); ++row) {
        const std::string& picture = rows_[static_cast<std::size_t>(row)];
        const auto made = made_.find(picture);
        setRowImage(row, made == made_.end() ? 0 : made->second);
        if (made == made_.end() && asked_.insert(picture).second) job_->request(document_, picture);
    }
}

void SlideList::picturesMoved(const std::vector<Slide>& before, const std::vector<Slide>& after) {
    for (std::size_t n = 0; n < std::min(before.size(), after.size()); ++n) {
        const std::string &from = before[n].picture, &to = after[n].picture;
        if (from == to) continue;
        if (const auto made = made_.find(from); made != made_.end()) made_.emplace(to, made->second);
        if (asked_.count(from)) moved_[from] = to;
    }
}

void SlideList::takeThumbnails(const std::map<std::string, Bitmap>& thumbnails, PictureSize box) {
    // What the worker was asked is asked again below, if still wanted.
    job_->dropRequests();
    asked_.clear();
    // Made for the DPI the scan began at: when another came since, the worker makes them.
    for (const auto& [picture, thumbnail] : thumbnails)
        if (box == box_ && !made_.count(picture) && std::find(rows_.begin(), rows_.end(), picture) != rows_.end())
            made_[picture] = addThumbnail(thumbnail);
    showRowImages();
}

void SlideList::takeMade() {
    for (ThumbnailJob::Made& made : job_->takeMade()) {
        if (made.document != document_ || made.box != box_) continue;
        asked_.erase(made.picture);
        if (const auto moved = moved_.find(made.picture); moved != moved_.end()) {
            made.picture = moved->second;
            moved_.erase(moved);
        }
        if (made_.count(made.picture)) continue;  // put in from elsewhere meanwhile
        if (std::find(rows_.begin(), rows_.end(), made.picture) == rows_.end()) continue;  // its slide went
        const int image = made.thumbnail.empty() ? unreadableImage_ : addThumbnail(made.thumbnail);
        made_[made.picture] = image;
        for (int row = 0; row < static_cast<int>(rows_.size()); ++row)
            if (rows_[static_cast<std::size_t>(row)] == made.picture) setRowImage(row, image);
    }
}

// Dragging: the list holds the mouse from the drag's start to the button's
// release; Escape or a lost capture ends it without a move.

void SlideList::beginDrag(int row) {
    if (row < 0 || rows_.empty()) return;
    dragged_ = list_.selectedRows();
    if (std::find(dragged_.begin(), dragged_.end(), row) == dragged_.end()) dragged_ = {row};
    SetCapture(list_.hwnd());
    dragging_ = true;
    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_SIZENS)));
}

int SlideList::dropPlace(POINT at) const {
    const HWND list = list_.hwnd();
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    const int top = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    const int page = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    for (int row = std::max(0, top); row < std::min(count, top + page + 1); ++row) {
        RECT bounds{};
        bounds.left = LVIR_BOUNDS;
        if (!SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds))) continue;
        if (at.y < (bounds.top + bounds.bottom) / 2) return row;
    }
    return std::min(count, std::max(0, top + page + 1));
}

void SlideList::markDropPlace(int place) {
    const int count = static_cast<int>(SendMessageW(list_.hwnd(), LVM_GETITEMCOUNT, 0, 0));
    LVINSERTMARK mark{};
    mark.cbSize = sizeof mark;
    mark.iItem = place < count ? place : count - 1;
    mark.dwFlags = place < count ? 0 : LVIM_AFTER;
    if (place < 0) mark.iItem = -1;
    SendMessageW(list_.hwnd(), LVM_SETINSERTMARK, 0, reinterpret_cast<LPARAM>(&mark));
}

void SlideList::endDrag(bool drop, POINT at) {
    if (!dragging_) return;
    dragging_ = false;
    markDropPlace(-1);
    if (GetCapture() == list_.hwnd()) ReleaseCapture();
    if (drop && onDrop) onDrop(dragged_, dropPlace(at));
}

LRESULT SlideList::listMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEMOVE: {
        const POINT at = mousePoint(lParam);
        RECT client{};
        GetClientRect(list_.hwnd(), &client);
        // Near an edge, the list scrolls a row towards it.
        const int row = box_.height;
        if (at.y < row / 2) SendMessageW(list_.hwnd(), LVM_SCROLL, 0, -row);
        if (at.y > client.bottom - row / 2) SendMessageW(list_.hwnd(), LVM_SCROLL, 0, row);
        markDropPlace(dropPlace(at));
        return 0;
    }
    case WM_LBUTTONUP: {
        // The list ends its own part of the drag first; then the move.
        const LRESULT result = DefSubclassProc(list_.hwnd(), message, wParam, lParam);
        endDrag(true, mousePoint(lParam));
        return result;
    }
    case WM_GETDLGCODE:
        // Escape comes here, not to the window's dialog keys, while a drag lasts.
        return DefSubclassProc(list_.hwnd(), message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) endDrag(false, {});
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != list_.hwnd()) endDrag(false, {});
        break;
    case WM_CANCELMODE:
        endDrag(false, {});
        break;
    case WM_SETCURSOR:
        SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_SIZENS)));
        return TRUE;
    default:
        break;
    }
    return DefSubclassProc(list_.hwnd(), message, wParam, lParam);
}

LRESULT CALLBACK SlideList::subclassProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR self) {
    auto* slides = reinterpret_cast<SlideList*>(self);
    if (!slides->dragging_) return DefSubclassProc(list, message, wParam, lParam);
    return slides->listMessage(message, wParam, lParam);
}

}  // namespace ssaver::win32
