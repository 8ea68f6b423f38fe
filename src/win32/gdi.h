#pragma once
// GDI objects in typed move-only owners, as wil's unique_hbrush, unique_hfont,
// unique_hbitmap, unique_hdc and unique_hrgn: each is deleted once, by the right
// function, and a brush cannot be handed where a font is wanted. SelectedObject
// is the scope guard for SelectObject: it puts the DC's previous object back
// when it goes, so the owned object is never deleted while still selected
// (declare the guard after the owner it selects). Use put() to let a creating
// function fill an owner directly.
#include "win32/unique_handle.h"

namespace ssaver::win32 {

namespace detail {
template <typename GdiObject>
void deleteGdiObject(GdiObject object) {
    DeleteObject(object);
}
}  // namespace detail

using UniqueBrush = UniqueHandle<HBRUSH, detail::deleteGdiObject<HBRUSH>>;
using UniqueFont = UniqueHandle<HFONT, detail::deleteGdiObject<HFONT>>;
using UniqueBitmap = UniqueHandle<HBITMAP, detail::deleteGdiObject<HBITMAP>>;
using UniqueRegion = UniqueHandle<HRGN, detail::deleteGdiObject<HRGN>>;
// A DC of our own making (CreateCompatibleDC, CreateDC), freed with DeleteDC.
// A window's DC from GetDC is WindowDc (unique_handle.h), given back with ReleaseDC.
using UniqueDc = UniqueMemoryDc;

// Selects `object` into `dc` for the guard's life.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(object ? SelectObject(dc, object) : nullptr) {}
    SelectedObject(SelectedObject&& other) noexcept
        : dc_(std::exchange(other.dc_, nullptr)), previous_(std::exchange(other.previous_, nullptr)) {}
    SelectedObject& operator=(SelectedObject&&) = delete;
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    ~SelectedObject() {
        if (dc_ && previous_) SelectObject(dc_, previous_);
    }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// A window's DC for WM_PAINT, as wil's unique_hdc_paint: BeginPaint when made,
// EndPaint when it goes, so no return path leaves the window invalid.
class PaintDc {
public:
    explicit PaintDc(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;
    ~PaintDc() { EndPaint(window_, &paint_); }

    HDC get() const { return dc_; }
    // The part of the window to paint.
    const RECT& area() const { return paint_.rcPaint; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// One of the system's stock brushes (BLACK_BRUSH...): shared, never deleted.
inline HBRUSH stockBrush(int which) { return static_cast<HBRUSH>(GetStockObject(which)); }

// The BITMAPINFO of a picture kept as top-down rows of 24-bit BGR pixels (rows
// padded to four bytes), as Bitmap keeps them: for StretchDIBits,
// SetDIBitsToDevice and CreateDIBSection.
inline BITMAPINFO topDownBitmapInfo(int width, int height, WORD bitsPerPixel = 24) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // negative: the first row is the top one
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bitsPerPixel;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace ssaver::win32
