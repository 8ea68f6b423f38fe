#pragma once
// The show as the screen saver shows it, from the studio: played full
// screen, in the screen-saver list's small monitor, and its settings dialog.
// Each works on the show's saved data folder, as an installed show's files
// are, through the ini the studio holds in memory for them (the volume the
// dialog stores is the one the next play uses).
#include "studio/held_show_ini.h"
#include "studio/show_document.h"
#include "studio_win32/saver_list_preview.h"

#include <windows.h>

#include <cstdint>
#include <memory>

namespace ssaver::win32 {

class SaverViews {
public:
    explicit SaverViews(HWND studio) : studio_(studio) {}

    // Each takes a document that has a data folder and no unsaved changes.
    void play(const ShowDocument& document, std::int32_t firstSlide);
    void showSaverList(const ShowDocument& document);
    void openSettings(const ShowDocument& document);

    // The list's window, once it was opened.
    SaverListPreview* saverList() const { return saverList_.get(); }

private:
    HWND studio_;
    HeldShowIni ini_;
    std::unique_ptr<SaverListPreview> saverList_;
};

}  // namespace ssaver::win32
