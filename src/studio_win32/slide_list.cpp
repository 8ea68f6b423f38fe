#include "studio_win32/slide_list.h"

#include "base/device_pixels.h"
#include "win32/gdi.h"
#include "win32/window.h"

#include <algorithm>
#include <cstring>

namespace ssaver::win32 {

namespace {

constexpr UINT_PTR kSubclassId = 1;

// A cell of the image list into `cell`, rows `stride` bytes apart, 24-bit
// BGR: the background colour, `thumbnail` in its middle.
void drawCell(const Bitmap& thumbnail, PictureSize box, COLORREF background, std::uint8_t* cell, int stride) {
    for (int y = 0; y < box.height; ++y) {
        std::uint8_t* p = cell + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < box.width; ++x, p += 3)
            p[0] = GetBValue(background), p[1] = GetGValue(background), p[2] = GetRValue(background);
    }
    const int width = std::min(thumbnail.width(), box.width), height = std::min(thumbnail.height(), box.height);
    const int left = (box.width - width) / 2, top = (box.height - height) / 2;
    for (int y = 0; y < height; ++y)
        std::memcpy(cell + static_cast<std::ptrdiff_t>(top + y) * stride + 3 * left, thumbnail.row(y), 3 * width);
}

Bitmap cellWith(const Bitmap& thumbnail, PictureSize box, COLORREF background) {
    Bitmap cell(box.width, box.height);
    drawCell(thumbnail, box, background, cell.data(), cell.stride());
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
    const std::vector<const Bitmap*> one{&cell};
    return addCells(one, [](const Bitmap* cell, std::uint8_t* to, int stride) {
        for (int y = 0; y < cell->height(); ++y)
            std::memcpy(to + static_cast<std::ptrdiff_t>(y) * stride, cell->row(y), 3 * static_cast<std::size_t>(cell->width()));
    });
}

int SlideList::addThumbnail(const Bitmap& thumbnail) {
    const std::vector<const Bitmap*> one{&thumbnail};
    return addThumbnails(one).front();
}

std::vector<int> SlideList::addThumbnails(const std::vector<const Bitmap*>& thumbnails) {
    // A strip of cells side by side is one ImageList_Add: each call costs
    // the window's thread far more than the copying does.
    constexpr std::size_t kCellsAStrip = 32;
    const COLORREF background = GetSysColor(COLOR_WINDOW);
    std::vector<int> images;
    for (std::size_t first = 0; first < thumbnails.size(); first += kCellsAStrip) {
        const std::vector<const Bitmap*> strip(thumbnails.begin() + static_cast<std::ptrdiff_t>(first),
                                               thumbnails.begin() + static_cast<std::ptrdiff_t>(std::min(thumbnails.size(), first + kCellsAStrip)));
        const int image = addCells(strip, [&](const Bitmap* thumbnail, std::uint8_t* to, int stride) {
            drawCell(*thumbnail, box_, background, to, stride);
        });
        for (std::size_t n = 0; n < strip.size(); ++n) images.push_back(image ? image + static_cast<int>(n) : 0);
    }
    return images;
}

template <typename Draw>
int SlideList::addCells(const std::vector<const Bitmap*>& cells, Draw draw) {
    const int count = static_cast<int>(cells.size());
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = box_.width * count;
    info.bmiHeader.biHeight = -box_.height;  // top-down, as Bitmap is laid out
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    UniqueGdiObject bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits) return 0;
    const int stride = (box_.width * count * 3 + 3) & ~3;
    for (int n = 0; n < count; ++n)
        draw(cells[static_cast<std::size_t>(n)], static_cast<std::uint8_t*>(bits) + 3 * box_.width * n, stride);
    const int image = ImageList_Add(images_.get(), static_cast<HBITMAP>(bitmap.get()), nullptr);
    return image < 0 ? 0 : image;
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

void SlideList::showSlides(const std::vector<Slide>& slides) {
    rows_.clear();
    for (const Slide& slide : slides) rows_.push_back(slide.picture);
    showRowImages();
}

void SlideList::showRowImages() {
    std::vector<int> images;
    for (const std::string& picture : rows_) {
        const auto made = made_.find(picture);
        images.push_back(made == made_.end() ? 0 : made->second);
        if (made == made_.end() && asked_.insert(picture).second) job_->request(document_, picture);
    }
    list_.setRowImages(std::move(images));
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
    const std::set<std::string> shown(rows_.begin(), rows_.end());
    std::vector<const std::string*> pictures;
    std::vector<const Bitmap*> cells;
    for (const auto& [picture, thumbnail] : thumbnails)
        if (box == box_ && !made_.count(picture) && shown.count(picture)) {
            pictures.push_back(&picture);
            cells.push_back(&thumbnail);
        }
    const std::vector<int> images = addThumbnails(cells);
    for (std::size_t n = 0; n < pictures.size(); ++n) made_[*pictures[n]] = images[n];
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
            if (rows_[static_cast<std::size_t>(row)] == made.picture) list_.setRowImage(row, image);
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
