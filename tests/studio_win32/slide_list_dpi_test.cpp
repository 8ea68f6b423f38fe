// The studio's slide list at a new DPI, against the real list view and the
// thumbnail worker: the image list is made anew at the new box, every row goes
// back to the blank and gets its picture made again at that box, a picture
// made at the old box and still on its way is dropped, the rows are as high
// as the new box, and a scan's thumbnails of the old box are not put in. The
// studio's window does the same when the system tells it of a new DPI.
#include "studio_win32/slide_list.h"
#include "studio_win32/studio_window.h"

#include "base/device_pixels.h"
#include "harness/time_limit.h"
#include "imaging/bmp_file.h"
#include "imaging/scratch_folder.h"
#include "win32/window.h"
#include "win32/window_dpi.h"

#include <doctest/doctest.h>

#include <commctrl.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace ssaver;
using namespace ssaver::win32;

namespace {

// Takes what the thumbnail worker posts, as the studio's window does.
class ListHolder : public Window {
public:
    std::function<void()> onMade;

    ListHolder() {
        WindowCreateArgs args;
        args.className = "SSaverSlideListDpiTestWindow";
        args.style = WS_POPUP | WS_VISIBLE;
        args.width = 400;
        args.height = 400;
        createWide(args);
    }

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == ThumbnailJob::kMadeMessage) {
            if (onMade) onMade();
            return 0;
        }
        // The list asks its owner for what a row shows.
        LRESULT result = 0;
        if (Control::reflect(message, wParam, lParam, result)) return result;
        return Window::onMessage(message, wParam, lParam);
    }
};

PictureSize boxAt(int dpi) {
    return {toDevicePixels(SlideList::kThumbnailWidth, dpi), toDevicePixels(SlideList::kThumbnailHeight, dpi)};
}

// Of the box's proportions, so that it fills a cell edge to edge at any DPI:
// red down the left quarter, green across the bottom quarter, blue elsewhere.
// A picture made at a smaller box leaves the cell's left edge blank; one made
// at a larger box and cut to the cell shows no green along its bottom.
Bitmap markedPicture() {
    Bitmap picture(SlideList::kThumbnailWidth * 4, SlideList::kThumbnailHeight * 4);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            std::uint8_t* p = picture.row(y) + 3 * x;
            const bool red = x < picture.width() / 4, green = !red && y >= picture.height() * 3 / 4;
            p[0] = red || green ? 0 : 255, p[1] = green ? 255 : 0, p[2] = red ? 255 : 0;
        }
    return picture;
}

// 'r', 'g', 'b' for a clear red, green or blue, '?' for anything else.
char hueOf(COLORREF color) {
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    if (r > 200 && g < 60 && b < 60) return 'r';
    if (g > 200 && r < 60 && b < 60) return 'g';
    if (b > 200 && r < 60 && g < 60) return 'b';
    return '?';
}

// Dispatches this thread's messages until `done` holds or the limit passes.
bool pumpUntil(const std::function<bool()>& done, double ms) {
    const DWORD start = GetTickCount();
    const auto limit = static_cast<DWORD>(e2e::timeLimitMs(ms));
    while (!done()) {
        if (GetTickCount() - start > limit) return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(2);
    }
    return true;
}

// Waits, dispatching nothing, until the worker's notice is posted to `window`.
bool waitForMade(HWND window, double ms) {
    const DWORD start = GetTickCount();
    const auto limit = static_cast<DWORD>(e2e::timeLimitMs(ms));
    MSG msg;
    while (!PeekMessageW(&msg, window, ThumbnailJob::kMadeMessage, ThumbnailJob::kMadeMessage, PM_NOREMOVE)) {
        if (GetTickCount() - start > limit) return false;
        Sleep(2);
    }
    return true;
}

HIMAGELIST rowImages(HWND list) {
    return reinterpret_cast<HIMAGELIST>(SendMessageW(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
}

PictureSize imageSize(HWND list) {
    int width = 0, height = 0;
    ImageList_GetIconSize(rowImages(list), &width, &height);
    return {width, height};
}

int rowImage(HWND list, int row) {
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return item.iImage;
}

int rowHeight(HWND list) {
    RECT bounds{};
    bounds.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&bounds));
    return bounds.bottom - bounds.top;
}

// The hues at the cell's left middle, top right and bottom right.
std::string cellHues(HWND list, int image, PictureSize box) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, box.width, box.height);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    ImageList_Draw(rowImages(list), image, dc, 0, 0, ILD_NORMAL);
    const std::string hues{hueOf(GetPixel(dc, 0, box.height / 4)), hueOf(GetPixel(dc, box.width - 1, 0)),
                           hueOf(GetPixel(dc, box.width - 1, box.height - 1))};
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return hues;
}

constexpr const char* kMarked = "rbg";

}  // namespace

namespace doctest {
template <>
struct StringMaker<PictureSize> {
    static String convert(const PictureSize& size) {
        return (std::to_string(size.width) + " x " + std::to_string(size.height)).c_str();
    }
};
}  // namespace doctest

TEST_CASE("slide list: at a new DPI the pictures are made again at its box, and none of the old box is put in") {
    struct Change {
        int from, to;
    };
    for (const Change change : {Change{96, 144}, Change{144, 96}}) {
        CAPTURE(change.from);
        CAPTURE(change.to);
        test::ScratchFolder folder;
        std::vector<Slide> slides;
        for (const char* name : {"first.bmp", "second.bmp", "late.bmp"}) {
            writeBmpFile(folder.file(name), markedPicture());
            slides.push_back(Slide{folder.file(name), {}});
        }
        std::ofstream(folder.file("broken.bmp"), std::ios::binary) << "not a picture";
        slides.insert(slides.begin() + 1, Slide{folder.file("broken.bmp"), {}});
        const Slide late = slides.back();
        slides.pop_back();  // asked for just before the change

        ListHolder holder;
        ReportList rows(ReportList::Args{holder.hwnd(), makeWideControl});
        rows.setBounds(0, 0, 400, 400);
        rows.addColumn("File name", 200);
        SlideList list(rows, holder.hwnd(), change.from);
        holder.onMade = [&] { list.takeMade(); };
        const HWND view = rows.hwnd();
        const auto show = [&](const std::vector<Slide>& shown) {
            rows.setRows(std::vector<std::vector<std::wstring>>(shown.size(), std::vector<std::wstring>{L"slide"}));
            list.showSlides(shown);
        };
        const auto allMade = [&] {
            for (int row = 0; row < rows.rowCount(); ++row)
                if (rowImage(view, row) == 0) return false;
            return true;
        };
        show(slides);
        REQUIRE(pumpUntil(allMade, 10000));
        pumpUntil([] { return false; }, 100);  // a notice posted after its picture was taken
        const PictureSize from = boxAt(change.from), to = boxAt(change.to);
        CHECK(imageSize(view) == from);
        const int cross = rowImage(view, 1);
        const int padding = rowHeight(view) - from.height;

        // One picture is made at the old box and waits to be taken when the DPI changes.
        slides.push_back(late);
        show(slides);
        REQUIRE(waitForMade(holder.hwnd(), 10000));
        list.dpiChanged(change.to);
        CHECK(list.thumbnailBox() == to);
        CHECK(imageSize(view) == to);
        CHECK(rowHeight(view) == to.height + padding);
        CHECK(ImageList_GetImageCount(rowImages(view)) == 2);  // the blank and the cross
        for (int row = 0; row < rows.rowCount(); ++row) {
            CAPTURE(row);
            CHECK(rowImage(view, row) == (row == 1 ? cross : 0));
        }

        // What was made at the old box comes first, and is dropped: put in, it would stand in the
        // late row for good, the same picture made at the new box then taken for one made already.
        REQUIRE(pumpUntil(allMade, 10000));
        CHECK(ImageList_GetImageCount(rowImages(view)) == 2 + 3);
        CHECK(rowImage(view, 1) == cross);
        for (const int row : {0, 2, 3}) {
            CAPTURE(row);
            CHECK(cellHues(view, rowImage(view, row), to) == kMarked);
        }

        // A scan that began at the old DPI hands over pictures of the old box: the worker makes them anew.
        list.newDocument();
        show(slides);
        std::map<std::string, Bitmap> scanned;
        for (const Slide& slide : slides) scanned[slide.picture] = Bitmap(from.width, from.height);
        list.takeThumbnails(scanned, from);
        CHECK(ImageList_GetImageCount(rowImages(view)) == 2);
        REQUIRE(pumpUntil(allMade, 10000));
        CHECK(cellHues(view, rowImage(view, 0), to) == kMarked);
    }
}

TEST_CASE("studio window: told of a new DPI, its slide list's pictures and rows take the new box") {
    StudioWindow window;
    const HWND list = FindWindowExW(window.hwnd(), nullptr, WC_LISTVIEWW, nullptr);
    REQUIRE(list);
    // A row to measure: the list holds its rows itself, the list view only their number.
    REQUIRE(SendMessageW(list, LVM_SETITEMCOUNT, 1, 0));
    const int dpi = windowDpi(window.hwnd());
    const PictureSize before = boxAt(dpi);
    REQUIRE(imageSize(list) == before);
    const int padding = rowHeight(list) - before.height;

    for (const int next : {dpi * 3 / 2, dpi}) {
        CAPTURE(next);
        RECT suggested{0, 0, toDevicePixels(900, next), toDevicePixels(600, next)};
        SendMessageW(window.hwnd(), kWmDpiChanged, MAKEWPARAM(next, next), reinterpret_cast<LPARAM>(&suggested));
        CHECK(imageSize(list) == boxAt(next));
        CHECK(rowHeight(list) == boxAt(next).height + padding);
    }
}
