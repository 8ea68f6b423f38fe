#include "win32/preview.h"

#include "base/error.h"
#include "base/file.h"
#include "data/data_folder.h"
#include "data/dialog_file_names.h"
#include "imaging/bmp_file.h"
#include "startup/preview_bounce.h"
#include "win32/gdi.h"
#include "win32/picture_drawing.h"
#include "win32/system_paths.h"
#include "win32/win32_ini_file.h"

#include <string>

namespace ssaver::win32 {

namespace {

constexpr DWORD kPicturePauseMs = 20;
constexpr DWORD kIconFilePauseMs = 20;
constexpr DWORD kOwnIconPauseMs = 10;
constexpr DWORD kHostPollMs = 20;

// A memory DC with one bitmap selected for its whole life. The members go in
// reverse order: the bitmap is selected out before either is freed.
class MemoryCanvas {
public:
    MemoryCanvas(HDC compatibleWith, int width, int height)
        : dc_(CreateCompatibleDC(compatibleWith)),
          bitmap_(CreateCompatibleBitmap(compatibleWith, width, height)),
          selection_(checked(dc_.get(), bitmap_.get())) {}

    HDC dc() const { return dc_.get(); }

private:
    static SelectedObject checked(HDC dc, HBITMAP bitmap) {
        if (!dc || !bitmap) throw AppError("Out of system resources");
        return SelectedObject(dc, bitmap);
    }

    UniqueDc dc_;
    UniqueBitmap bitmap_;
    SelectedObject selection_;
};

void fillBlack(HDC dc, const RECT& area) { FillRect(dc, &area, stockBrush(BLACK_BRUSH)); }

class PreviewPainter {
public:
    PreviewPainter(const std::function<void()>& pumpMessages, HWND host, PreviewExtent extent)
        : pumpMessages_(pumpMessages),
          host_(host),
          extent_(extent),
          area_{0, 0, extent.width - 1, extent.height - 1},
          canvas_(host),
          background_(canvas_.get(), extent.width, extent.height),
          frame_(canvas_.get(), extent.width, extent.height) {
        fillBlack(background_.dc(), area_);
    }

    // Shows the picture, black where it does not reach, until the host is hidden.
    void showPicture(const Bitmap& picture) {
        fillBlack(frame_.dc(), area_);
        drawPicture(frame_.dc(), picture);
        while (IsWindowVisible(host_)) {
            pumpMessages_();
            present();
            Sleep(kPicturePauseMs);
        }
    }

    // Bounces `icon` over black until the host is hidden.
    void bounce(HICON icon, DWORD pauseMs) {
        PreviewBounce path(extent_);
        while (IsWindowVisible(host_)) {
            BitBlt(frame_.dc(), 0, 0, area_.right, area_.bottom, background_.dc(), 0, 0, SRCCOPY);
            DrawIcon(frame_.dc(), path.x(), path.y(), icon);
            present();
            Sleep(pauseMs);
            pumpMessages_();
            path.step();
        }
    }

private:
    // The whole frame in one copy, so the host never shows half of one.
    void present() { BitBlt(canvas_.get(), 0, 0, area_.right, area_.bottom, frame_.dc(), 0, 0, SRCCOPY); }

    const std::function<void()>& pumpMessages_;
    HWND host_;
    PreviewExtent extent_;
    RECT area_;
    WindowDc canvas_;
    MemoryCanvas background_;
    MemoryCanvas frame_;
};

UniqueIcon loadIconFile(const std::string& path) {
    UniqueIcon icon(static_cast<HICON>(LoadImageA(nullptr, path.c_str(), IMAGE_ICON, PreviewBounce::kIconSize,
                                                  PreviewBounce::kIconSize, LR_LOADFROMFILE)));
    if (!icon) throw AppError("Icon image is not valid");
    return icon;
}

}  // namespace

void drawPreview(HWND host, const PreviewSource& source, HICON ownIcon, const std::function<void()>& pumpMessages) {
    RECT window{};
    GetWindowRect(host, &window);
    const PreviewExtent extent = previewExtentOf(window.left, window.top, window.right, window.bottom);
    const std::string picturePath = dataFile(source.dataPath, kPreviewPictureFile);
    const std::string iconPath = dataFile(source.dataPath, iconFileForBaseName(source.exeBaseName));

    PreviewPainter painter(pumpMessages, host, extent);
    if (fileExists(picturePath)) {
        painter.showPicture(readBmpFile(picturePath));
    } else if (fileExists(iconPath)) {
        UniqueIcon icon = loadIconFile(iconPath);
        painter.bounce(icon.get(), kIconFilePauseMs);
    } else {
        painter.bounce(ownIcon, kOwnIconPauseMs);
    }
}

namespace {

void drawUntilHidden(Application& application, HWND host) {
    const std::string exeBaseName = exeBaseNameFromModulePath(thisModulePath());
    const std::string dataPath = Win32IniFile(iniFileNameFor(exeBaseName)).readString(kIniSection, kIniKeyPath, "");
    // Shared by the system for the module's lifetime: never destroyed here.
    const HICON ownIcon = LoadIconA(application.instance(), MAKEINTRESOURCEA(1));
    drawPreview(host, {dataPath, exeBaseName}, ownIcon, [&] { application.processMessages(); });
}

}  // namespace

void runPreview(Application& application, HWND host) {
    // The display properties may show its monitor picture only after starting us.
    // A host that is gone can never become visible: the wait ends with it.
    while (!IsWindowVisible(host)) {
        if (!IsWindow(host)) ExitProcess(0);
        application.processMessages();
        // Another process's window sends us nothing when it is shown: look again
        // after a short sleep, which a message of our own cuts short.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kHostPollMs, QS_ALLINPUT);
    }
    drawUntilHidden(application, host);
    ExitProcess(0);
}

}  // namespace ssaver::win32
