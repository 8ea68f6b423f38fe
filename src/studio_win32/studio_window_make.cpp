// The studio making a show unattended, from a picture folder to a saved data
// folder, through the same scan, document and save as a person's File > New
// and Save As: the benchmark times it beside ssaver-make.exe on one folder.
#include "studio_win32/studio_window.h"

#include <exception>
#include <utility>

namespace ssaver::win32 {

void StudioWindow::makeShow(const std::string& pictureFolder, const std::string& dataFolder) {
    makeInto_ = dataFolder;
    startScan(pictureFolder, false);
}

void StudioWindow::saveMadeShow() {
    const std::string folder = std::exchange(makeInto_, {});
    try {
        const std::vector<Slide> before = show_->document().slides;
        EditedShow* show = show_.get();
        // On the save's worker, as Save As saves, with the window answering.
        const MadeShow made = runSave(
            [show, folder](const PictureProgress& progress) { return show->saveAs(folder, false, progress); });
        slideList_->picturesMoved(before, show_->document().slides);
        setReport({"Saved " + std::to_string(made.slideCount) + " slides to " + folder + "."});
        updateTitle();
    } catch (const std::exception& e) {
        // Closed all the same: nothing waits for an answer; the folder tells.
        setReport({e.what()});
    }
    // Saved or not, nothing asks before it closes.
    show_.reset();
    PostMessageW(hwnd(), WM_CLOSE, 0, 0);
}

}  // namespace ssaver::win32
