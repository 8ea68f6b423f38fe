#include "win32/settings_picture_area.h"

#include "config/card_highlights.h"
#include "imaging/resample.h"
#include "win32/gdi.h"
#include "win32/picture_drawing.h"
#include "win32/window_names.h"

#include <cstdlib>
#include <utility>

namespace ssaver::win32 {

namespace {

// Places inside the area, in designed pixels.
constexpr DeviceBox kSupportArea{91, 101, 137, 48};
constexpr DeviceBox kSupportAreaLine{61, 119, 198, 16};
constexpr DeviceBox kHomePageArea{65, 189, 184, 17};

// The right and bottom edges lie outside: at 96 DPI a box with left 65 and width 184 holds x from
// 65 to 248, not 249.
bool contains(const DeviceBox& box, POINT p) {
    return p.x >= box.left && p.x < box.left + box.width && p.y >= box.top && p.y < box.top + box.height;
}

// A bitmap resource of the executable as a 24-bit picture; empty when missing.
Bitmap loadBitmapResource(const char* name) {
    UniqueBitmap handle(
        static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!handle) return {};
    BITMAP description{};
    GetObjectA(handle.get(), sizeof description, &description);
    // A bitmap's height can be negative to mark its row order, while the picture needs a plain row
    // count.
    Bitmap picture(description.bmWidth, std::abs(description.bmHeight));
    BITMAPINFO info = topDownBitmapInfo(picture.width(), picture.height());
    // GetDIBits needs a device context even though nothing is drawn; the screen's serves. It also
    // converts the pixels to the layout that `info` describes.
    WindowDc screen(nullptr);
    if (!GetDIBits(screen.get(), handle.get(), 0, static_cast<UINT>(picture.height()),
                   picture.data(), &info, DIB_RGB_COLORS))
        return {};
    return picture;
}

// `source` at `width` x `height`: the same pixels when the size is its own,
// else rescaled by our resampler (GDI's stretching would blur or break up the
// card's small print).
Bitmap scaledTo(Bitmap source, int width, int height) {
    // An empty picture stays empty at any size; paint relies on this to fall back to the card.
    if (source.empty() || (source.width() == width && source.height() == height)) return source;
    Bitmap target(width, height);
    resampleBSpline(source.view(), target.view());
    return target;
}

}  // namespace

// All five callbacks must be set, because they are called without a check and an empty
// std::function throws. The window is created before setDpi runs, since that sizes and invalidates
// it.
SettingsPictureArea::SettingsPictureArea(HWND parent, int dpi, Events events)
    : events_(std::move(events)),
      card_(loadBitmapResource("ConfigCard")),
      support_(loadBitmapResource("ConfigSupport")),
      webSite_(loadBitmapResource("ConfigWebSite")) {
    WindowCreateArgs args;
    args.className = kSettingsPictureClass;
    args.style = WS_CHILD | WS_VISIBLE;
    args.parent = parent;
    args.classStyle = 0;
    create(args);
    setDpi(dpi);
}

void SettingsPictureArea::setDpi(int dpi) {
    dpi_ = dpi;
    const DeviceBox size = box({0, 0, kDesignedWidth, kDesignedHeight});
    setBounds(0, 0, size.width, size.height);
    // Scaling starts from the loaded bitmaps each time, not from the last shown copies, so
    // repeated DPI changes do not add up their blur.
    shownCard_ = scaledTo(card_, size.width, size.height);
    shownPicture_ = scaledTo(picture_, size.width, size.height);
    const DeviceBox support = box(kSupportHighlight), web = box(kWebHighlight);
    shownSupport_ = scaledTo(support_, support.width, support.height);
    shownWebSite_ = scaledTo(webSite_, web.width, web.height);
    InvalidateRect(hwnd(), nullptr, FALSE);
}

void SettingsPictureArea::setSupportVisible(bool visible) {
    // An unchanged state returns early, so repeated calls, say on every mouse move, cause no
    // repainting.
    if (visible == supportVisible_) return;
    supportVisible_ = visible;
    invalidate(kSupportHighlight);
}

void SettingsPictureArea::setWebSiteVisible(bool visible) {
    if (visible == webSiteVisible_) return;
    webSiteVisible_ = visible;
    invalidate(kWebHighlight);
}

void SettingsPictureArea::setPicture(const Bitmap& picture) {
    picture_ = picture;
    // Setting the same DPI again rescales the new picture and repaints the whole area.
    setDpi(dpi_);
}

LRESULT SettingsPictureArea::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        // Reporting the background as erased keeps the system from filling it before paint, which
        // would flicker.
        return 1;
    case WM_PAINT:
        paint();
        return 0;
    case WM_MOUSEMOVE:
        pointerOver(hitTest(mousePoint(lParam)));
        return 0;
    case WM_LBUTTONDOWN:
        pressed_ = hitTest(mousePoint(lParam));
        return 0;
    case WM_LBUTTONUP: {
        const Part released = hitTest(mousePoint(lParam));
        // The press is forgotten before any callback runs. A click counts only when press and
        // release hit the same part; hitTest never returns None, so a release without a press here
        // matches nothing.
        const Part pressed = std::exchange(pressed_, Part::None);
        if (released != pressed) return 0;
        if (released == Part::SupportArea) events_.supportAreaClicked();
        if (released == Part::HomePageArea) events_.homePageAreaClicked();
        return 0;
    }
    default:
        return Window::onMessage(message, wParam, lParam);
    }
}

// Topmost first: the hot areas, the highlights, the picture.
SettingsPictureArea::Part SettingsPictureArea::hitTest(POINT point) const {
    // Hot areas are invisible but win over a highlight below them: at 96 DPI the point (100, 110)
    // lies in both kSupportArea and kSupportHighlight and gives SupportArea.
    if (hotAreas_ && (contains(box(kSupportArea), point) || contains(box(kSupportAreaLine), point)))
        return Part::SupportArea;
    if (hotAreas_ && contains(box(kHomePageArea), point)) return Part::HomePageArea;
    if ((supportVisible_ && contains(box(kSupportHighlight), point)) ||
        (webSiteVisible_ && contains(box(kWebHighlight), point)))
        return Part::Highlight;
    return Part::Picture;
}

void SettingsPictureArea::pointerOver(Part part) {
    switch (part) {
    case Part::Picture: events_.pointerOverPicture(); break;
    case Part::SupportArea: events_.pointerOverSupportArea(); break;
    case Part::HomePageArea: events_.pointerOverHomePageArea(); break;
    default: break;  // a highlight image has no handler of its own
    }
}

void SettingsPictureArea::invalidate(const DeviceBox& designed) {
    // The area is scaled just as paint places the image, so the whole highlight is redrawn when it
    // appears or goes.
    const DeviceBox b = box(designed);
    const RECT r{b.left, b.top, b.left + b.width, b.top + b.height};
    InvalidateRect(hwnd(), &r, FALSE);
}

void SettingsPictureArea::paint() {
    const PaintDc paint(hwnd());
    const HDC dc = paint.get();
    // The base picture goes first because the highlights are drawn over it; hiding one works by
    // painting the base again without it.
    drawPicture(dc, shownPicture_.empty() ? shownCard_ : shownPicture_);
    if (supportVisible_) drawPicture(dc, shownSupport_, box(kSupportHighlight).left, box(kSupportHighlight).top);
    if (webSiteVisible_) drawPicture(dc, shownWebSite_, box(kWebHighlight).left, box(kWebHighlight).top);
}

}  // namespace ssaver::win32
