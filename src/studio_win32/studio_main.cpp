// ssaver-studio.exe: makes and changes a show in a window. A data folder
// given on the command line is opened, as a document is, by its wide name.
//   ssaver-studio.exe --make <picture folder> <new data folder>
// makes a new show from the picture folder as File > New does, saves it into
// the data folder as Save As does, and closes: the benchmark's way to time
// the studio beside ssaver-make.exe.
#include "studio_win32/studio_window.h"
#include "studio_win32/wide_names.h"

#include <ole2.h>
#include <shellapi.h>

#include <string>

using ssaver::win32::StudioWindow;

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
    // The folder chooser's new style needs OLE on this thread.
    OleInitialize(nullptr);
    const auto errorBox = [](HWND owner, const std::string& message) {
        MessageBoxW(owner, ssaver::win32::wideNameFromUtf8(message + ".").c_str(),
                    ssaver::win32::wideNameFromUtf8(StudioWindow::kProgramName).c_str(), MB_OK | MB_ICONERROR);
    };
    ssaver::win32::setWindowErrorBox([&](const std::string& message) { errorBox(GetActiveWindow(), message); });
    int status = 0;
    {
        StudioWindow window;
        ShowWindow(window.hwnd(), showCommand);
        // The wide command line: a folder's name in any language.
        int count = 0;
        LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
        std::vector<std::wstring> words;
        for (int i = 1; arguments && i < count; ++i) words.emplace_back(arguments[i]);
        LocalFree(arguments);
        if (words.size() == 3 && words[0] == L"--make") {
            const std::string pictures = ssaver::win32::utf8FromWideName(words[1]);
            const std::string data = ssaver::win32::utf8FromWideName(words[2]);
            window.runFromMessageLoop([&window, pictures, data] { window.makeShow(pictures, data); });
        } else if (!words.empty()) {
            const std::string folder = ssaver::win32::utf8FromWideName(words[0]);
            window.runFromMessageLoop([&window, folder] { window.openFolder(folder); });
        }
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            // A page of the show's values is a dialog of its own, with the show's shortcuts only.
            HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
            const bool page = root && root != window.hwnd();
            if (TranslateAcceleratorW(window.hwnd(), page ? window.pageAccelerators() : window.accelerators(), &msg))
                continue;
            if (IsDialogMessageW(page ? root : window.hwnd(), &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        status = static_cast<int>(msg.wParam);
    }
    OleUninitialize();
    return status;
}
