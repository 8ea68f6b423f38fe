#pragma once
// Move-only owners for Win32 handles: each kind of handle is released by its own
// function exactly once, when its owner goes away or is reset. The GDI owners
// (brushes, fonts, bitmaps, DCs, regions, selections) are in win32/gdi.h.
#include <windows.h>
// The multimedia handles; the lean windows.h leaves these out.
#include <mmsystem.h>

#include <utility>

namespace ssaver::win32 {

template <typename Handle, auto Close, Handle Invalid = Handle{}>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle h) : handle_(h) {}
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, Invalid)) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(std::exchange(other.handle_, Invalid));
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Invalid; }
    void reset(Handle h = Invalid) {
        if (handle_ != Invalid) Close(handle_);
        handle_ = h;
    }
    Handle release() { return std::exchange(handle_, Invalid); }
    // For a function that creates the handle into an out parameter: frees what
    // is held, then lends the slot, as wil's put() does.
    Handle* put() {
        reset();
        return &handle_;
    }

private:
    Handle handle_ = Invalid;
};

namespace detail {
inline void closeKernelHandle(HANDLE h) { CloseHandle(h); }
inline void destroyWindow(HWND h) { DestroyWindow(h); }
inline void freeLibrary(HMODULE h) { FreeLibrary(h); }
inline void deleteObject(HGDIOBJ h) { DeleteObject(h); }
inline void deleteDc(HDC h) { DeleteDC(h); }
inline void regCloseKey(HKEY h) { RegCloseKey(h); }
inline void destroyIcon(HICON h) { DestroyIcon(h); }
inline void destroyAcceleratorTable(HACCEL h) { DestroyAcceleratorTable(h); }
inline void closeMixer(HMIXER h) { mixerClose(h); }
inline void closeMciDevice(MCIDEVICEID id) { mciSendCommandA(id, MCI_CLOSE, MCI_WAIT, 0); }
}  // namespace detail

using UniqueKernelHandle = UniqueHandle<HANDLE, detail::closeKernelHandle>;
using UniqueWindow = UniqueHandle<HWND, detail::destroyWindow>;
using UniqueLibrary = UniqueHandle<HMODULE, detail::freeLibrary>;
using UniqueGdiObject = UniqueHandle<HGDIOBJ, detail::deleteObject>;
using UniqueMemoryDc = UniqueHandle<HDC, detail::deleteDc>;
using UniqueRegKey = UniqueHandle<HKEY, detail::regCloseKey>;
using UniqueIcon = UniqueHandle<HICON, detail::destroyIcon>;
using UniqueAcceleratorTable = UniqueHandle<HACCEL, detail::destroyAcceleratorTable>;
using UniqueMixer = UniqueHandle<HMIXER, detail::closeMixer>;
// An open MCI device; 0 is no device.
using UniqueMciDevice = UniqueHandle<MCIDEVICEID, detail::closeMciDevice, MCIDEVICEID{0}>;

// A DC taken with GetDC, given back to its window with ReleaseDC.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

}  // namespace ssaver::win32
