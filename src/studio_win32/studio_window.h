#pragma once
// The studio's main window: the menu and its accelerators, the slide list,
// the selected slides' properties, the transition preview, and at the bottom
// what the last scan, open or save found, with the progress of a scan or an
// open and its Cancel button, or of a save. Every change of the show goes through
// EditedShow's undo stack; after each, the window shows the document anew.
#include "studio/edited_show.h"
#include "studio_win32/dialog_page.h"
#include "studio_win32/show_properties_page.h"
#include "studio_win32/picture_scan_job.h"
#include "studio_win32/saver_views.h"
#include "studio_win32/show_open_job.h"
#include "studio_win32/show_save_job.h"
#include "studio_win32/recent_shows_menu.h"
#include "studio/slide_edits.h"
#include "studio_win32/slide_list.h"
#include "studio_win32/slide_properties_panel.h"
#include "studio_win32/transition_preview.h"
#include "win32/button.h"
#include "win32/gdi.h"
#include "win32/progress_bar.h"
#include "win32/read_only_edit.h"
#include "win32/report_list.h"
#include "win32/window.h"

#include <shellapi.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ssaver::win32 {

class StudioWindow : public Window {
public:
    static constexpr const char* kClassName = "SSaverStudio";
    static constexpr const char* kProgramName = "Show Studio";

    StudioWindow();
    ~StudioWindow() override;

    // The menu's shortcuts, for the message loop's TranslateAccelerator.
    HACCEL accelerators() const { return accelerators_.get(); }
    // Those of a page of the show's values: the show's own, not the keys of
    // the main window's controls.
    HACCEL pageAccelerators() const { return pageAccelerators_.get(); }
    // Opens a data folder, as each way of opening one does: on a worker, the
    // slides listed as soon as they are read, the findings once the check
    // ends. Until then the window answers and nothing is edited; Cancel puts
    // back the show that was open before.
    void openFolder(const std::string& folder);
    // Starts a new show from the picture folder, as File > New does, saves it
    // into the data folder, which must be new or empty, once the scan ends,
    // and closes: unattended, for timing the studio beside the maker.
    void makeShow(const std::string& pictureFolder, const std::string& dataFolder);
    // `run` once the message loop runs: what the command line asks begins
    // after the window first answers. A fault it raises is shown as any
    // message's is.
    void runFromMessageLoop(std::function<void()> run);

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void createMenu();
    void createControls();
    void createFonts();
    void layout();
    void command(int id);

    void newFromPictureFolder();
    void chooseAndOpen();
    bool save();    // false: not saved (refused or cancelled)
    bool saveAs();
    // Runs `save` on a worker and waits for it as a modal dialog waits: the
    // window answers and shows the progress, its commands and lists wait.
    // Raises the save's error.
    MadeShow runSave(ShowSaveJob::Save save);
    int ask(const std::string& question, UINT buttons);
    bool mayClose();
    void scanFinished();
    void cancelScan();
    void makeSetupFile();
    void openRecent(int id);
    void openDropped(HDROP drop);

    // Play, the screen-saver list's view and the settings dialog show the
    // saved show: unsaved changes are saved first, as Save saves them, so
    // what they show is what the list shows, numbered as it is.
    void showAsSaver(int command);

    void apply(std::unique_ptr<UndoCommand> edit, std::vector<int> selection);
    void undo();
    void redo();
    void removeSelected();
    void moveSelected(int direction);
    void changeSelected(SlideField field, int value);
    void changeShow(ShowField field, const ShowValue& value);
    void openPage(std::unique_ptr<StudioPage>& page, bool dialog);
    void showPages();
    // The slide list's own commands: adding, sorting, a drop of dragged rows.
    void startScan(const std::string& folder, bool adds);
    void addPictures();
    void addPictureFolder();
    void addScanned(const PictureFolderScan& scan, std::vector<std::string> report);
    void sortSlides(SlideSorting sorting);
    void dropSlides(const std::vector<int>& rows, int before);
    int placeForAdded() const;
    void saveMadeShow();
    void openRead();
    void openFinished();
    void putBackShownBeforeOpen();

    void setShow(std::unique_ptr<EditedShow> show, const std::vector<std::string>& report);
    void showDocument(std::vector<int> selection);
    void selectionChanged();
    void updateTitle();
    void updateMenu(HMENU menu);
    void setReport(const std::vector<std::string>& lines);
    std::vector<int> selection() const;
    std::string showName() const;
    int px(int designed) const;

    std::unique_ptr<EditedShow> show_;
    std::unique_ptr<PictureScanJob> scan_;
    std::unique_ptr<ShowSaveJob> save_;  // the show is the worker's while it is set
    bool saveFinished_ = false;
    RecentShowsMenu recent_;
    std::string lastFolder_;  // where the next folder choice starts
    int dpi_ = 96;
    bool selectionPosted_ = false;

    UniqueFont font_;  // before the controls that borrow it
    UniqueAcceleratorTable accelerators_;
    UniqueAcceleratorTable pageAccelerators_;
    std::unique_ptr<ReportList> list_;
    std::unique_ptr<SlidePropertiesPanel> properties_;
    std::unique_ptr<TransitionPreview> preview_;
    std::unique_ptr<ReadOnlyEdit> report_;
    std::unique_ptr<ProgressBar> progress_;
    std::unique_ptr<Button> cancel_;
    std::unique_ptr<SaverViews> saverViews_;
    std::unique_ptr<StudioPage> showPage_, dialogPage_;  // made when first opened
    std::unique_ptr<SlideList> slideList_;  // after the list it draws in
    bool scanAdds_ = false;                 // the scan's pictures join the show, not start one
    std::function<void()> fromMessageLoop_;
    std::string makeInto_;                  // makeShow's data folder, until the save
    std::unique_ptr<ShowOpenJob> open_;     // the show listed is the open's, not yet editable
    bool openListed_ = false;               // the open's slides are listed; the show before waits
    std::unique_ptr<EditedShow> shownBeforeOpen_;
    std::vector<int> selectedBeforeOpen_;
};

}  // namespace ssaver::win32
