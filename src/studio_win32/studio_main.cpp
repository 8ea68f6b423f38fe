// ssaver-studio.exe: makes and changes a show in a window. A data folder
// given on the command line is opened, as a document is, by its wide name.
#include "studio_win32/studio_window.h"
#include "studio_win32/wide_names.h"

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
        int count = 0;
        LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
        const std::string folder = arguments && count > 1 ? ssaver::win32::utf8FromWideName(arguments[1]) : "";
        if (arguments) LocalFree(arguments);
        if (!folder.empty()) {
            try {
                window.openFolder(folder);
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
