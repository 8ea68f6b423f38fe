#pragma once
// Drives a running ssaver-studio.exe as a person would, and reads what its
// window shows: the slide list's rows (read out of the studio's own memory,
// as a screen reader would), the title, the report box, the folder chooser.
// Every text is read with the wide messages, whole in any language, and
// given here as UTF-8.
#include "harness/harness.h"

#include <string>
#include <vector>

namespace e2e {

// ssaver-studio.exe, beside the screen saver under test.
std::string studioPath();

// A window's text in UTF-8, asked of the window itself: GetWindowText does
// not ask another process's controls.
std::string windowTextOf(HWND window);

class StudioDriver {
public:
    // Starts the studio in `workingFolder` (where its first folder choice
    // starts) with `arguments`, and waits for its window.
    StudioDriver(const std::string& workingFolder, const std::string& arguments = {});

    RunningSaver& run() { return run_; }
    HWND window() const { return window_; }
    HWND list() const { return list_; }
    std::string title() const;
    std::string report() const;

    // The slide list, each row as its cells joined by "|".
    std::vector<std::string> rows() const;
    // Waits until the list has `count` rows.
    bool waitForRows(int count, int timeoutMs = 60000) const;
    // Clicks the row with the mouse: it alone is selected.
    void clickRow(int row) const;
    // A part of the row (LVIR_ICON, LVIR_LABEL, ...) in the list's client area.
    RECT rowRect(int row, int part) const;
    // Drags the row with the mouse, held down, and lets it go on the upper
    // part of row `onto` (the row count: below the last row).
    void dragRow(int row, int onto) const;

    // Waits for a dialog of the studio in front of its window (the folder
    // chooser, a question), with the keyboard focus in it; nullptr on timeout.
    HWND waitForDialog(int timeoutMs = 15000) const;
    bool waitForNoDialog(int timeoutMs = 15000) const;
    // The name of the folder selected in the folder chooser's tree.
    std::string chosenFolderName(HWND chooser) const;
    // A message box's message.
    static std::string messageOf(HWND box);

private:
    RunningSaver run_;
    HWND window_ = nullptr;
    HWND list_ = nullptr;
};

}  // namespace e2e
