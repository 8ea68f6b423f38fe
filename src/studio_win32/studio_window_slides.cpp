// The studio window's commands of the slide list: pictures and folders added
// to the show, the slides sorted, dragged rows dropped. Each is one command
// on the show's undo stack.
#include "studio_win32/studio_window.h"

#include "authoring/slide_picture.h"
#include "studio/slide_edits.h"
#include "studio_win32/folder_dialog.h"
#include "studio_win32/picture_files_dialog.h"

#include <algorithm>
#include <filesystem>
#include <numeric>

namespace ssaver::win32 {

namespace {

// The consecutive rows a block of slides takes up: first 4 and count 3 give 4, 5, 6. A zero or
// negative count gives no rows.
std::vector<int> rowsFrom(int first, int count) {
    std::vector<int> rows(static_cast<std::size_t>(std::max(0, count)));
    std::iota(rows.begin(), rows.end(), first);
    return rows;
}

// Adds the plural s for every count but one: "0 pictures", "1 picture", "2 pictures".
std::string countText(std::size_t count, const char* what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

}  // namespace

// Returns while the scan still runs, so `adds` is kept in scanAdds_ for when it ends. The list's
// thumbnail box goes along, so the scan can make its small pictures at the size the list shows.
void StudioWindow::startScan(const std::string& folder, bool adds) {
    scanAdds_ = adds;
    PictureScanOptions options;
    options.thumbnailBox = slideList_->thumbnailBox();
    scan_ = std::make_unique<PictureScanJob>(hwnd(), folder, options);
    progress_->setProgress(0, 1);
    progress_->setVisible(true);
    cancel_->setVisible(true);
    setReport({"Looking at the pictures in " + folder + "..."});
    layout();
}

// Added slides go after the last selected row, or at the end when nothing is selected: rows 2 and
// 5 give 6, and no selection in a show of 10 slides gives 10. Needs an open show.
int StudioWindow::placeForAdded() const {
    const std::vector<int> rows = selection();
    return rows.empty() ? static_cast<int>(show_->document().slides.size()) : rows.back() + 1;
}

void StudioWindow::addPictures() {
    if (!show_) return;
    std::vector<std::string> report;
    std::vector<std::string> pictures;
    // Files that aren't pictures are reported and passed over, so one of them doesn't stop the
    // others from being added.
    for (std::string& path : choosePictureFiles(hwnd(), lastFolder_)) {
        if (pictureKindOf(path) == PictureKind::Other) {
            report.push_back("Passed over, not a picture: " + path);
            continue;
        }
        pictures.push_back(std::move(path));
    }
    if (pictures.empty() && report.empty()) return;  // cancelled
    // Count and folder are read before the list of paths is moved into the edit.
    const int count = static_cast<int>(pictures.size());
    if (count > 0) {
        lastFolder_ = std::filesystem::path(pictures.front()).parent_path().string();
        const int place = placeForAdded();
        apply(addPicturesEdit(show_->document(), std::move(pictures), place), rowsFrom(place, count));
    }
    report.insert(report.begin(), count > 0 ? countText(static_cast<std::size_t>(count), "picture") + " added."
                                            : "No picture was added.");
    setReport(report);
}

// Only starts the scan. The slides join the show in addScanned, which names the folder from
// lastFolder_ in its report.
void StudioWindow::addPictureFolder() {
    if (!show_) return;
    const auto folder = chooseFolder({hwnd(), "A folder of pictures to add to the show:", lastFolder_});
    if (!folder) return;
    lastFolder_ = *folder;
    startScan(*folder, true);
}

// The place is worked out now, not when the scan began, so it follows the present selection.
// `report` must hold at least one line, because its first is overwritten with the count added.
void StudioWindow::addScanned(const PictureFolderScan& scan, std::vector<std::string> report) {
    if (!show_) return;
    std::vector<std::string> pictures;
    for (const FolderPicture& picture : scan.pictures) pictures.push_back(picture.path);
    const int place = placeForAdded();
    const int count = static_cast<int>(pictures.size());
    show_->notePicturesChecked(scan.checked);
    apply(addPicturesEdit(show_->document(), std::move(pictures), place), rowsFrom(place, count));
    slideList_->takeThumbnails(scan.thumbnails, scan.thumbnailBox);
    report.front() = countText(static_cast<std::size_t>(count), "picture") + " added from " + lastFolder_ + ".";
    setReport(report);
}

// The edit is applied directly and the document shown afterwards, because the rows to select are
// known only once the sort is done. Slides are recognised by picture path, as their row numbers
// change.
void StudioWindow::sortSlides(SlideSorting sorting) {
    if (!show_) return;
    // The same slides stay selected, wherever the sort puts them.
    const std::vector<Slide>& slides = show_->document().slides;
    std::vector<std::string> selected;
    for (const int row : selection()) selected.push_back(slides[static_cast<std::size_t>(row)].picture);
    show_->apply(sortSlidesEdit(show_->document(), sorting));
    // `slides` refers to the document's own list, so this loop reads the new order.
    std::vector<int> rows;
    for (int row = 0; row < static_cast<int>(slides.size()); ++row)
        if (std::find(selected.begin(), selected.end(), slides[static_cast<std::size_t>(row)].picture) != selected.end())
            rows.push_back(row);
    showDocument(rows);
}

// `before` counts rows as they stand before the move. Dragging rows 1 and 3 to before row 5 gives
// place 5 - 2 = 3, and they end up as rows 3 and 4. Drops are ignored while a scan runs.
void StudioWindow::dropSlides(const std::vector<int>& rows, int before) {
    if (!show_ || scan_ || rows.empty()) return;
    // The place among the slides that stay, as the move takes it.
    const int place = before - static_cast<int>(std::count_if(rows.begin(), rows.end(), [&](int row) { return row < before; }));
    const std::vector<int> moved = rowsFrom(place, static_cast<int>(rows.size()));
    // Rows 2 and 3 dropped before row 4 give place 2 and the same rows again, so no empty step
    // lands on the undo stack. The comparison counts on `rows` being in ascending order.
    if (moved == rows) return;  // dropped where they were
    apply(moveSlidesEdit(show_->document(), rows, place), moved);
}

}  // namespace ssaver::win32
