#pragma once
// File > Make setup file: a modal dialog that asks for the show's name,
// version and publisher, the screen saver to ship and where to write the
// setup program, refuses what the setup program would refuse before anything
// is built, makes it on a worker thread with a progress bar, and offers to
// run the file it made.
#include "studio/setup_file_request.h"
#include "studio/show_document.h"
#include "studio_win32/setup_file_dialog_controls.h"

#include <windows.h>

#include <string>

namespace ssaver::win32 {

struct SetupFileDialogArgs {
    HWND owner = nullptr;
    SetupFileRequest request;  // what the fields start with
    std::string showFolder;    // the saved data folder the setup program ships
};

// What the dialog starts with for a saved show: its folder's name, version
// 1.0, the publisher its links suggest, the 32-bit ssaver.scr shipped beside
// the studio, and a setup file beside the data folder.
SetupFileDialogArgs setupFileDialogArgs(HWND owner, const ShowDocument& document, const std::string& showName);

// Returns when the person closes the dialog.
void runSetupFileDialog(const SetupFileDialogArgs& args);

}  // namespace ssaver::win32
