// ssaver-studio.exe: makes and changes a show in a window. A data folder
// given on the command line is opened, as a document is.
#include "studio_win32/studio_window.h"

#include <ole2.h>
#include <shellapi.h>

#include <string>

using ssaver::win32::StudioWindow;

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
    // The folder chooser's new style needs OLE on this thread.
    OleInitialize(nullptr);
    ssaver::win32::setWindowErrorBox([](const std::string& message) {
        MessageBoxA(GetActiveWindow(), (message + ".").c_str(), StudioWindow::kProgramName, MB_OK | MB_ICONERROR);
    });
    int status = 0;
    {
        StudioWindow window;
        ShowWindow(window.hwnd(), showCommand);
        if (__argc > 1) {
            try {
                window.openFolder(__argv[1]);
            } catch (const std::exception& e) {
                MessageBoxA(window.hwnd(), (std::string(e.what()) + ".").c_str(), StudioWindow::kProgramName,
                            MB_OK | MB_ICONERROR);
            }
        }
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            // A page of the show's values is a dialog of its own, with the show's shortcuts only.
            HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
            const bool page = root && root != window.hwnd();
            if (TranslateAcceleratorA(window.hwnd(), page ? window.pageAccelerators() : window.accelerators(), &msg))
                continue;
            if (IsDialogMessageA(page ? root : window.hwnd(), &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        status = static_cast<int>(msg.wParam);
    }
    OleUninitialize();
    return status;
}
