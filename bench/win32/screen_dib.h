#pragma once
// A 32-bit top-down DIB section of the screen's size, selected into a memory
// DC of its own, as the show's picture area keeps its canvas; for the bare
// display-path programs beside it. ok() is false when it could not be made.
#include <windows.h>

#include <cstddef>
#include <cstdint>

class ScreenDib {
public:
    ScreenDib(int width, int height) : width_(width), height_(height), memory_(CreateCompatibleDC(nullptr)) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        if (memory_) dib_ = CreateDIBSection(memory_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (dib_ && bits) {
            original_ = SelectObject(memory_, dib_);
            pixels_ = static_cast<std::uint32_t*>(bits);
        }
    }
    ~ScreenDib() {
        if (original_) SelectObject(memory_, original_);
        if (dib_) DeleteObject(dib_);
        if (memory_) DeleteDC(memory_);
    }
    ScreenDib(const ScreenDib&) = delete;
    ScreenDib& operator=(const ScreenDib&) = delete;

    bool ok() const { return pixels_ != nullptr; }
    std::uint32_t* pixels() const { return pixels_; }
    std::size_t count() const { return static_cast<std::size_t>(width_) * height_; }

    // All of it to `target` at 0, 0, done before the pixels are written again.
    void blitTo(HDC target) const {
        BitBlt(target, 0, 0, width_, height_, memory_, 0, 0, SRCCOPY);
        GdiFlush();
    }

private:
    int width_, height_;
    HDC memory_;
    HBITMAP dib_ = nullptr;
    HGDIOBJ original_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
};
