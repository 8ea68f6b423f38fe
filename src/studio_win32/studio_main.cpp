// ssaver-studio.exe: makes and changes a show in a window. A data folder
// given on the command line is opened, as a document is.
//   ssaver-studio.exe --make <picture folder> <new data folder>
// makes a new show from the picture folder as File > New does, saves it into
// the data folder as Save As does, and closes: the benchmark's way to time
// the studio beside ssaver-make.exe.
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
        if (__argc == 4 && std::string(__argv[1]) == "--make") {
            window.makeShow(__argv[2], __argv[3]);
        } else if (__argc > 1) {
            try {
                window.openFolder(__argv[1]);
            } catch (const std::exception& e) {
                MessageBoxA(window.hwnd(), (std::string(e.what()) + ".").c_str(), StudioWindow::kProgramName,
                            MB_OK | MB_ICONERROR);
            }
        }
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            if (TranslateAcceleratorA(window.hwnd(), window.accelerators(), &msg)) continue;
            if (IsDialogMessageA(window.hwnd(), &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        status = static_cast<int>(msg.wParam);
    }
    OleUninitialize();
    return status;
}
