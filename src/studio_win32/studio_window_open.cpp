// A data folder opened beside the window: the readers' slides listed first,
// so that their small pictures come while the check decodes every picture,
// then the check's findings; Cancel, or closing, puts back what was open.
#include "studio_win32/studio_window.h"

#include <utility>

namespace ssaver::win32 {

// Starts the open and returns. A call made while an open, a scan or a save is under way is
// ignored. The previous show stays in show_ until openRead has a document to replace it.
void StudioWindow::openFolder(const std::string& folder) {
    if (open_ || scan_ || save_) return;
    open_ = std::make_unique<ShowOpenJob>(hwnd(), folder);
    openListed_ = false;
    progress_->setProgress(0, 1);
    progress_->setVisible(true);
    cancel_->setVisible(true);
    setReport({"Opening " + folder + "..."});
    layout();
}

// Runs once per open; openListed_ turns a second call away. The flag is set after takeRead
// returns, so an exception there leaves the previous show listed and in place.
void StudioWindow::openRead() {
    if (openListed_) return;
    ShowDocument document = open_->takeRead();
    openListed_ = true;
    // The selection and the show are put aside before setShow replaces them;
    // putBackShownBeforeOpen needs both.
    selectedBeforeOpen_ = selection();
    shownBeforeOpen_ = std::move(show_);
    // Counted here because the document is moved from in the next statement.
    const std::string slides = std::to_string(document.slides.size());
    setShow(std::make_unique<EditedShow>(std::move(document)),
            {"Opening " + open_->folder() + ": " + slides + " slides; checking their pictures..."});
    // The panel stays disabled until openFinished or putBackShownBeforeOpen enables it again.
    EnableWindow(properties_->hwnd(), FALSE);
}

// Works at either stage of an open: if no slides were listed yet, show_ was not replaced and
// enabling the panel is all there is to do.
void StudioWindow::putBackShownBeforeOpen() {
    EnableWindow(properties_->hwnd(), TRUE);
    if (!std::exchange(openListed_, false)) return;
    show_ = std::move(shownBeforeOpen_);
    slideList_->newDocument();
    showDocument(std::exchange(selectedBeforeOpen_, {}));
}

void StudioWindow::openFinished() {
    // Taken out of open_ first, so the window no longer counts as opening on whichever path leaves
    // this method, the rethrow included.
    std::unique_ptr<ShowOpenJob> job = std::move(open_);
    progress_->setVisible(false);
    cancel_->setVisible(false);
    layout();
    // No value means the open was cancelled; an empty vector means the check ended and found
    // nothing.
    std::optional<std::vector<FolderFinding>> findings;
    try {
        findings = job->takeFindings();
    } catch (const std::exception&) {
        putBackShownBeforeOpen();
        setReport({"Not opened: " + job->folder() + "."});
        throw;  // the window's error box says why
    }
    if (!findings) {
        putBackShownBeforeOpen();
        setReport({"Cancelled: " + job->folder() + " was not opened."});
        return;
    }
    // The end can be handled before the slides were listed. openRead reads the job from open_, so
    // the job goes back there for the call.
    if (!openListed_) {
        open_ = std::move(job);  // for openRead, which reads it
        openRead();
        job = std::move(open_);
    }
    EnableWindow(properties_->hwnd(), TRUE);
    openListed_ = false;
    // From here the open can't be undone: the show kept for putting back is dropped.
    shownBeforeOpen_.reset();
    selectedBeforeOpen_.clear();
    std::vector<std::string> report{"Opened " + job->folder() + ": " + std::to_string(show_->document().slides.size()) +
                                    " slides."};
    for (const FolderFinding& finding : *findings) report.push_back(finding.file + ": " + finding.message);
    if (findings->empty()) report.push_back("The check found nothing to report.");
    setReport(report);
    recent_.opened(job->folder());
    updateTitle();
}

}  // namespace ssaver::win32
