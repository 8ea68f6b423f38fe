#include "studio_win32/studio_window.h"

#include "authoring/show_maker.h"
#include "base/device_pixels.h"
#include "base/error.h"
#include "base/utf8_path.h"
#include "studio/show_folder_reading.h"
#include "studio/show_field_edit.h"
#include "studio/show_saving.h"
#include "studio/slide_edits.h"
#include "studio_win32/folder_dialog.h"
#include "studio_win32/setup_file_dialog.h"
#include "studio_win32/picture_files_dialog.h"
#include "studio_win32/wide_names.h"
#include "win32/message_font.h"
#include "win32/window_dpi.h"

#include <commctrl.h>

#include <algorithm>
#include <filesystem>
#include <utility>

namespace ssaver::win32 {

namespace {

enum Command : WORD {
    kNewFromPictures = 100,
    kOpenFolder,
    kSave,
    kSaveAs,
    kExit,
    kUndo,
    kRedo,
    kDelete,
    kMoveUp,
    kMoveDown,
    kFocusList,
    kFocusTime,
    kFocusTransition,
    kFocusSpeed,
    kShowProperties,
    kDialogPage,
    kToggleStartsMusic,
    kToggleLoopsMusic,
    kMakeSetupFile,
};

// The show as the screen saver shows it (saver_views.h).
enum SaverCommand : WORD {
    kPlay = 400,
    kPlayFromSelected,
    kSaverList,
    kSaverSettings,
};

// The slide list's commands, apart from the window's and the recent shows'.
enum SlideListCommand : WORD {
    kAddPictures = 500,
    kAddFolder,
    kSortByName,
    kSortByCaptureTime,
};

// Each range of commands is its own: a command of one taken for another's
// would do the other's work.
static_assert(kMakeSetupFile < RecentShowsMenu::kFirstCommand);
static_assert(RecentShowsMenu::kFirstCommand + RecentShows::kMaxShows <= kPlay);
static_assert(kSaverSettings < kAddPictures);

// Posted to itself so that a change of many rows' selection is seen once.
constexpr UINT kSelectionChanged = WM_APP + 0x60;
// Posted to itself: the unattended save, once the scanned show is listed.
constexpr UINT kSaveMadeShow = WM_APP + 0x68;
// Posted to itself: runFromMessageLoop's call.
constexpr UINT kRunFromMessageLoop = WM_APP + 0x69;

// Designed pixels, as laid out for 96 DPI.
constexpr int kMargin = 6;
constexpr int kPropertiesWidth = 330;
constexpr int kPropertiesHeight = 130;
constexpr int kReportHeight = 90;
constexpr int kProgressHeight = 22;
constexpr int kCancelWidth = 80;

std::string fileName(const std::string& path) { return path.substr(path.find_last_of("\\/") + 1); }

std::string transitionText(int style) {
    if (style == kRandomStyle) return "Random";
    if (style == kNoTransition) return "None";
    return std::to_string(style);
}

const char* skippedText(SkippedKind kind) {
    switch (kind) {
    case SkippedKind::Video: return "a video";
    case SkippedKind::Sidecar: return "an edit's sidecar file";
    case SkippedKind::SystemFile: return "a system file";
    default: return "not a picture";
    }
}

int pxAt(int designed, int dpi) { return toDevicePixels(designed, dpi); }

bool holdsFiles(const std::string& folder) {
    std::error_code error;
    const std::filesystem::path path = pathFromUtf8(folder);
    return std::filesystem::exists(path, error) && !std::filesystem::is_empty(path, error);
}

}  // namespace

StudioWindow::StudioWindow() : dpi_(windowDpi(nullptr)) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    WindowCreateArgs args;
    args.className = kClassName;
    args.title = kProgramName;
    args.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    args.exStyle = WS_EX_CONTROLPARENT;
    args.x = CW_USEDEFAULT;
    args.y = CW_USEDEFAULT;
    args.width = px(900);
    args.height = px(600);
    args.icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
    // A Unicode window, so that the list and the boxes hold every name whole.
    createWide(args);
    if (const int dpi = windowDpi(hwnd()); dpi != dpi_) {
        dpi_ = dpi;
        SetWindowPos(hwnd(), nullptr, 0, 0, px(900), px(600), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    createMenu();
    createControls();
    createFonts();
    layout();
    updateTitle();
    DragAcceptFiles(hwnd(), TRUE);
    wchar_t current[MAX_PATH] = L"";
    if (GetCurrentDirectoryW(MAX_PATH, current)) lastFolder_ = utf8FromWideName(current);
}

StudioWindow::~StudioWindow() = default;

int StudioWindow::px(int designed) const { return toDevicePixels(designed, dpi_); }

void StudioWindow::createMenu() {
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, kNewFromPictures, "&New from picture folder...\tCtrl+N");
    AppendMenuA(file, MF_STRING, kOpenFolder, "&Open data folder...\tCtrl+O");
    AppendMenuA(file, MF_STRING, kSave, "&Save\tCtrl+S");
    AppendMenuA(file, MF_STRING, kSaveAs, "Save &As...");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(file, MF_STRING, kMakeSetupFile, L"Make setup &file...");
    AppendMenuW(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent_.menu()), L"Recent s&hows");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_STRING, kExit, "E&xit");
    HMENU edit = CreatePopupMenu();
    AppendMenuA(edit, MF_STRING, kUndo, "&Undo\tCtrl+Z");
    AppendMenuA(edit, MF_STRING, kRedo, "&Redo\tCtrl+Y");
    AppendMenuA(edit, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(edit, MF_STRING, kDelete, "&Delete\tDel");
    HMENU slide = CreatePopupMenu();
    AppendMenuA(slide, MF_STRING, kMoveUp, "Move &up\tAlt+Up");
    AppendMenuA(slide, MF_STRING, kMoveDown, "Move &down\tAlt+Down");
    AppendMenuW(slide, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(slide, MF_STRING, kAddPictures, L"Add &pictures...");
    AppendMenuW(slide, MF_STRING, kAddFolder, L"Add &folder...");
    AppendMenuW(slide, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(slide, MF_STRING, kSortByName, L"Sort by &name");
    AppendMenuW(slide, MF_STRING, kSortByCaptureTime, L"Sort by capture &time");
    HMENU play = CreatePopupMenu();
    AppendMenuW(play, MF_STRING, kPlay, L"&Play\tF5");
    AppendMenuW(play, MF_STRING, kPlayFromSelected, L"Play from the &selected slide\tShift+F5");
    AppendMenuW(play, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(play, MF_STRING, kSaverList, L"Screen saver &list view...");
    AppendMenuW(play, MF_STRING, kSaverSettings, L"Screen saver s&ettings...");
    HMENU pages = CreatePopupMenu();
    AppendMenuW(pages, MF_STRING, kShowProperties, L"Show &properties...\tCtrl+P");
    AppendMenuW(pages, MF_STRING, kDialogPage, L"Settings &dialog...\tCtrl+D");
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(slide), "&Slide");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(pages), L"Sho&w");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(play), L"Pla&y");  // Alt+P moves to the speed
    SetMenu(hwnd(), bar);  // destroyed with the window

    // Delete is the slide list's own key: in a text box it deletes text.
    ACCEL keys[] = {
        {FVIRTKEY | FCONTROL, 'N', kNewFromPictures}, {FVIRTKEY | FCONTROL, 'O', kOpenFolder},
        {FVIRTKEY | FCONTROL, 'S', kSave},           {FVIRTKEY | FCONTROL, 'Z', kUndo},
        {FVIRTKEY | FCONTROL, 'Y', kRedo},           {FVIRTKEY | FALT, VK_UP, kMoveUp},
        {FVIRTKEY | FALT, VK_DOWN, kMoveDown},
        {FVIRTKEY, VK_F5, kPlay},                    {FVIRTKEY | FSHIFT, VK_F5, kPlayFromSelected},
        // The labels' mnemonics: the list, then the slide's values beside it.
        {FVIRTKEY | FALT, 'L', kFocusList},          {FVIRTKEY | FALT, 'T', kFocusTime},
        {FVIRTKEY | FALT, 'R', kFocusTransition},    {FVIRTKEY | FALT, 'P', kFocusSpeed},
        {FVIRTKEY | FCONTROL, 'P', kShowProperties}, {FVIRTKEY | FCONTROL, 'D', kDialogPage},
        {FVIRTKEY | FALT, 'M', kToggleStartsMusic},  {FVIRTKEY | FALT, 'O', kToggleLoopsMusic},
    };
    accelerators_.reset(CreateAcceleratorTableA(keys, static_cast<int>(std::size(keys))));
    // Alt with a key moves among the main window's controls; in a page it is the page's.
    std::vector<ACCEL> pageKeys;
    for (const ACCEL& key : keys)
        if (!(key.fVirt & FALT)) pageKeys.push_back(key);
    pageAccelerators_.reset(CreateAcceleratorTableW(pageKeys.data(), static_cast<int>(pageKeys.size())));
}

void StudioWindow::createControls() {
    // In the Tab order: the list, the slide's values, the report, Cancel.
    list_ = std::make_unique<ReportList>(ReportList::Args{hwnd(), makeWideControl});
    // Alt+L comes back here; the columns are sized with the font, at the window's DPI.
    for (const char* title : {"#", "File name", "Time", "Transition"}) list_->addColumn(title, 0);
    list_->onSelectionChanged = [this] {
        if (selectionPosted_) return;
        selectionPosted_ = true;
        PostMessageA(hwnd(), kSelectionChanged, 0, 0);
    };
    list_->onKey = [this](WORD key) {
        if (key != VK_DELETE) return false;
        removeSelected();
        return true;
    };
    slideList_ = std::make_unique<SlideList>(*list_, hwnd(), dpi_);
    slideList_->onDrop = [this](const std::vector<int>& rows, int before) { dropSlides(rows, before); };
    properties_ = std::make_unique<SlidePropertiesPanel>(hwnd());
    properties_->onChanged = [this](SlideField field, int value) { changeSelected(field, value); };
    preview_ = std::make_unique<TransitionPreview>(hwnd());
    report_ = std::make_unique<ReadOnlyEdit>(ReadOnlyEdit::Args{hwnd(), makeWideControl});
    progress_ = std::make_unique<ProgressBar>(ProgressBar::Args{hwnd()});
    cancel_ = std::make_unique<Button>(Button::Args{hwnd(), "Cancel", makeWideControl});
    cancel_->onClicked = [this] { cancelScan(); };
    cancel_->setVisible(false);
    saverViews_ = std::make_unique<SaverViews>(hwnd());
}

void StudioWindow::createFonts() {
    UniqueFont font = messageFont(dpi_);
    for (Control* control : {static_cast<Control*>(list_.get()), static_cast<Control*>(report_.get()),
                             static_cast<Control*>(cancel_.get())})
        control->setFont(font.get());
    font_ = std::move(font);
    // Once made and at each new DPI; between those the person's widths stay.
    const int columnWidths[] = {40, 200, 60, 80};
    for (int column = 0; column < 4; ++column) list_->setColumnWidth(column, px(columnWidths[column]));
}

void StudioWindow::layout() {
    RECT client{};
    GetClientRect(hwnd(), &client);
    const int margin = px(kMargin);
    const int right = std::max(static_cast<int>(client.right) - margin, margin);
    const int bottom = std::max(static_cast<int>(client.bottom) - margin, margin);
    const int reportTop = std::max(margin, bottom - px(kReportHeight));
    const int progressTop = reportTop - px(kProgressHeight) - margin;
    const int columnLeft = std::max(margin, right - px(kPropertiesWidth));
    const int listBottom = scan_ || save_ || open_ ? progressTop - margin : reportTop - margin;
    list_->setBounds(margin, margin, std::max(0, columnLeft - 2 * margin), std::max(0, listBottom - margin));
    properties_->layout(columnLeft, margin, right - columnLeft, px(kPropertiesHeight), pxAt, dpi_, font_.get());
    const int previewTop = margin + px(kPropertiesHeight) + margin;
    preview_->setBounds(columnLeft, previewTop, right - columnLeft, std::max(0, listBottom - previewTop));
    progress_->setBounds(margin, progressTop, std::max(0, columnLeft - 3 * margin - px(kCancelWidth)),
                         px(kProgressHeight));
    cancel_->setBounds(columnLeft - margin - px(kCancelWidth), progressTop, px(kCancelWidth), px(kProgressHeight));
    report_->setBounds(margin, reportTop, right - margin, bottom - reportTop);
}

void StudioWindow::runFromMessageLoop(std::function<void()> run) {
    fromMessageLoop_ = std::move(run);
    PostMessageW(hwnd(), kRunFromMessageLoop, 0, 0);
}

std::string StudioWindow::showName() const {
    if (!show_) return {};
    const ShowDocument& document = show_->document();
    std::string folder = document.dataFolder;
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return folder.empty() ? "New show" : fileName(folder);
}

void StudioWindow::updateTitle() {
    std::string title = kProgramName;
    if (show_) title = showName() + (show_->hasUnsavedChanges() ? "*" : "") + " - " + title;
    const std::wstring wide = wideNameFromUtf8(title);
    if (windowTextW(hwnd()) != wide) SetWindowTextW(hwnd(), wide.c_str());
}

void StudioWindow::updateMenu(HMENU menu) {
    const bool idle = !scan_ && !save_ && !open_;  // nothing of a show the worker saves is read
    const auto enable = [&](WORD id, bool enabled) { EnableMenuItem(menu, id, enabled ? MF_ENABLED : MF_GRAYED); };
    const bool hasSelection = show_ && !selection().empty();
    enable(kNewFromPictures, idle);
    enable(kOpenFolder, idle);
    enable(kSave, idle && show_);
    enable(kSaveAs, idle && show_);
    enable(kMakeSetupFile, idle && show_);
    if (menu == recent_.menu()) recent_.fill();
    enable(kUndo, idle && show_ && show_->undoStack().canUndo());
    enable(kRedo, idle && show_ && show_->undoStack().canRedo());
    enable(kDelete, idle && hasSelection);
    enable(kMoveUp, idle && hasSelection);
    enable(kMoveDown, idle && hasSelection);
    enable(kAddPictures, idle && show_);
    enable(kAddFolder, idle && show_);
    enable(kSortByName, idle && show_);
    enable(kSortByCaptureTime, idle && show_);
    for (WORD id : {kPlay, kSaverList, kSaverSettings}) enable(id, idle && show_);
    enable(kPlayFromSelected, idle && hasSelection);
    const bool undoable = idle && show_ && show_->undoStack().canUndo();
    const bool redoable = idle && show_ && show_->undoStack().canRedo();
    const std::string undo = undoable ? "&Undo " + show_->undoStack().undoText() : "&Undo";
    const std::string redo = redoable ? "&Redo " + show_->undoStack().redoText() : "&Redo";
    ModifyMenuW(menu, kUndo, MF_BYCOMMAND | MF_STRING, kUndo, wideNameFromUtf8(undo + "\tCtrl+Z").c_str());
    ModifyMenuW(menu, kRedo, MF_BYCOMMAND | MF_STRING, kRedo, wideNameFromUtf8(redo + "\tCtrl+Y").c_str());
    enable(kUndo, idle && show_ && show_->undoStack().canUndo());
    enable(kRedo, idle && show_ && show_->undoStack().canRedo());
}

void StudioWindow::setReport(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
    report_->setText(wideNameFromUtf8(text));
}

std::vector<int> StudioWindow::selection() const { return list_->selectedRows(); }

void StudioWindow::command(int id) {
    if ((scan_ || save_ || open_) && id != kExit) return;  // the menu is greyed; a shortcut is ignored likewise
    switch (id) {
    case kNewFromPictures: newFromPictureFolder(); return;
    case kOpenFolder: chooseAndOpen(); return;
    case kSave: save(); return;
    case kSaveAs: saveAs(); return;
    case kExit: PostMessageA(hwnd(), WM_CLOSE, 0, 0); return;
    case kUndo: undo(); return;
    case kRedo: redo(); return;
    case kDelete: removeSelected(); return;
    case kMoveUp: moveSelected(-1); return;
    case kMoveDown: moveSelected(1); return;
    case kAddPictures: addPictures(); return;
    case kAddFolder: addPictureFolder(); return;
    case kSortByName: sortSlides(SlideSorting::Name); return;
    case kSortByCaptureTime: sortSlides(SlideSorting::CaptureTime); return;
    case kFocusList: list_->focus(); return;
    case kFocusTime: properties_->focus(SlideField::DisplaySeconds); return;
    case kFocusTransition: properties_->focus(SlideField::TransitionStyle); return;
    case kFocusSpeed: properties_->focus(SlideField::TransitionDelay); return;
    case kPlay:
    case kPlayFromSelected:
    case kSaverList:
    case kSaverSettings: showAsSaver(id); return;
    case kShowProperties: openPage(showPage_, false); return;
    case kDialogPage: openPage(dialogPage_, true); return;
    case kToggleStartsMusic: properties_->focus(SlideField::StartsMusic); return;
    case kToggleLoopsMusic: properties_->focus(SlideField::LoopMusic); return;
    case kMakeSetupFile: makeSetupFile(); return;
    default:
        if (RecentShowsMenu::isCommand(id)) openRecent(id);
        return;
    }
}

void StudioWindow::newFromPictureFolder() {
    if (!mayClose()) return;
    const auto folder = chooseFolder({hwnd(), "The folder of the show's pictures:", lastFolder_});
    if (!folder) return;
    lastFolder_ = *folder;
    startScan(*folder, false);
}

void StudioWindow::cancelScan() {
    if (scan_) scan_->cancel();
    if (open_) open_->cancel();
}

void StudioWindow::scanFinished() {
    std::unique_ptr<PictureScanJob> job = std::move(scan_);
    const bool adds = std::exchange(scanAdds_, false);
    progress_->setVisible(false);
    cancel_->setVisible(false);
    layout();
    PictureFolderScan scan;
    try {
        scan = job->takeResult();
    } catch (const std::exception& e) {
        setReport({e.what()});
        return;
    }
    if (scan.cancelled) {
        setReport({adds ? "Cancelled: no picture was added." : "Cancelled: no new show was made."});
        return;
    }
    std::vector<std::string> report{std::to_string(scan.pictures.size()) + " pictures found in " + job->folder() + "."};
    for (const UnreadablePicture& picture : scan.unreadable)
        report.push_back("Not readable, left out: " + picture.path + " (" + picture.reason + ")");
    for (const SkippedFile& file : scan.skipped)
        report.push_back(std::string("Passed over, ") + skippedText(file.kind) + ": " + file.path);
    if (scan.pictures.empty()) {
        report.front() = "No picture could be read in " + job->folder() + ".";
        setReport(report);
        return;
    }
    if (adds) return addScanned(scan, std::move(report));
    setShow(std::make_unique<EditedShow>(newShowFrom(scan)), report);
    slideList_->takeThumbnails(scan.thumbnails, scan.thumbnailBox);
    // The save begins from a message of its own, as a person's Save As
    // would: the window answers between the listing and the save.
    if (!makeInto_.empty()) PostMessageW(hwnd(), kSaveMadeShow, 0, 0);
}

void StudioWindow::chooseAndOpen() {
    if (!mayClose()) return;
    const auto folder = chooseFolder({hwnd(), "The show's data folder:", lastFolder_});
    if (!folder) return;
    lastFolder_ = *folder;
    openFolder(*folder);
}

void StudioWindow::makeSetupFile() {
    if (!show_) return;
    if (show_->hasUnsavedChanges() || show_->document().dataFolder.empty()) {
        const wchar_t* question = L"The setup file is made from the saved data folder. Save the show first?";
        if (MessageBoxW(hwnd(), question, wideNameFromUtf8(kProgramName).c_str(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK ||
            !save())
            return;
    }
    runSetupFileDialog(setupFileDialogArgs(hwnd(), show_->document(), showName()));
}

void StudioWindow::openRecent(int id) {
    if (!mayClose()) return;
    if (const std::optional<std::string> folder = recent_.choose(id, hwnd())) openFolder(*folder);
}

void StudioWindow::openDropped(HDROP drop) {
    std::wstring name(DragQueryFileW(drop, 0, nullptr, 0) + 1, L'\0');
    name.resize(DragQueryFileW(drop, 0, name.data(), static_cast<UINT>(name.size())));
    DragFinish(drop);
    SetForegroundWindow(hwnd());
    if (scan_ || open_ || name.empty() || !mayClose()) return;  // a scan's or an open's show comes first
    openFolder(utf8FromWideName(name));
}

void StudioWindow::setShow(std::unique_ptr<EditedShow> show, const std::vector<std::string>& report) {
    show_ = std::move(show);
    slideList_->newDocument();
    setReport(report);
    showDocument(show_->document().slides.empty() ? std::vector<int>{} : std::vector<int>{0});
    list_->focus();
}

bool StudioWindow::save() {
    if (!show_) return false;
    if (show_->document().dataFolder.empty()) return saveAs();
    const std::vector<Slide> before = show_->document().slides;
    checkDataFolderPath(show_->document().dataFolder);
    EditedShow* show = show_.get();
    const MadeShow made = runSave([show](const PictureProgress& progress) { return show->save(progress); });
    slideList_->picturesMoved(before, show_->document().slides);
    setReport({"Saved " + std::to_string(made.slideCount) + " slides to " + show_->document().dataFolder + "."});
    recent_.opened(show_->document().dataFolder);
    updateTitle();
    return true;
}

bool StudioWindow::saveAs() {
    if (!show_) return false;
    const auto folder = chooseFolder({hwnd(), "The folder to save the show's data in:", lastFolder_});
    if (!folder) return false;
    lastFolder_ = *folder;
    checkDataFolderPath(*folder);
    bool replace = false;
    if (holdsFiles(*folder)) {
        const std::string question = *folder + " holds files already. Replace the show in it?";
        if (ask(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
        replace = true;
    }
    const std::vector<Slide> before = show_->document().slides;
    EditedShow* show = show_.get();
    const MadeShow made = runSave([show, folder = *folder, replace](const PictureProgress& progress) {
        return show->saveAs(folder, replace, progress);
    });
    slideList_->picturesMoved(before, show_->document().slides);
    setReport({"Saved " + std::to_string(made.slideCount) + " slides to " + show_->document().dataFolder + "."});
    recent_.opened(show_->document().dataFolder);
    updateTitle();
    return true;
}

bool StudioWindow::mayClose() {
    if (!show_ || !show_->hasUnsavedChanges()) return true;
    const std::string question = "Save the changes to " + showName() + "?";
    switch (ask(question, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: {
        bool saved = false;
        try {
            saved = save();
        } catch (const std::exception& e) {
            ask(e.what(), MB_OK | MB_ICONERROR);
        }
        return saved;
    }
    case IDNO: return true;
    default: return false;
    }
}

void StudioWindow::showAsSaver(int command) {
    if (!show_) return;
    const std::vector<int> rows = selection();
    if (command == kPlayFromSelected && rows.empty()) return;
    if (show_->hasUnsavedChanges() && !save()) return;
    switch (command) {
    case kPlay: saverViews_->play(show_->document(), 1); return;
    case kPlayFromSelected: saverViews_->play(show_->document(), rows.front() + 1); return;
    case kSaverList: saverViews_->showSaverList(show_->document()); return;
    default: saverViews_->openSettings(show_->document()); return;
    }
}

MadeShow StudioWindow::runSave(ShowSaveJob::Save save) {
    progress_->setProgress(0, 1);
    progress_->setVisible(true);
    setReport({"Saving the show..."});
    // No edit and no selection while the worker holds the show.
    EnableWindow(list_->hwnd(), FALSE);
    EnableWindow(properties_->hwnd(), FALSE);
    saveFinished_ = false;
    save_ = std::make_unique<ShowSaveJob>(hwnd(), std::move(save));
    layout();
    std::optional<int> quit;
    MSG msg;
    while (!saveFinished_) {
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
            quit = static_cast<int>(msg.wParam);  // for the main loop, once the save is done
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    const std::unique_ptr<ShowSaveJob> job = std::move(save_);
    const auto finished = [&] {
        EnableWindow(list_->hwnd(), TRUE);
        EnableWindow(properties_->hwnd(), TRUE);
        progress_->setVisible(false);
        layout();
        if (quit) PostQuitMessage(*quit);
    };
    try {
        MadeShow made = job->takeResult();
        finished();
        return made;
    } catch (const std::exception& e) {
        finished();
        setReport({std::string("Not saved: ") + e.what()});
        throw;
    }
}

int StudioWindow::ask(const std::string& question, UINT buttons) {
    return MessageBoxW(hwnd(), wideNameFromUtf8(question).c_str(), wideNameFromUtf8(kProgramName).c_str(), buttons);
}

void StudioWindow::apply(std::unique_ptr<UndoCommand> edit, std::vector<int> selection) {
    if (open_) return;  // the show listed may yet give way to the one before
    show_->apply(std::move(edit));
    showDocument(std::move(selection));
}

void StudioWindow::undo() {
    if (!show_ || !show_->undoStack().canUndo()) return;
    show_->undoStack().undo();
    showDocument(selection());
}

void StudioWindow::redo() {
    if (!show_ || !show_->undoStack().canRedo()) return;
    show_->undoStack().redo();
    showDocument(selection());
}

void StudioWindow::removeSelected() {
    const std::vector<int> rows = selection();
    if (!show_ || rows.empty()) return;
    const int remaining = static_cast<int>(show_->document().slides.size() - rows.size());
    std::vector<int> next;
    if (remaining > 0) next.push_back(std::min(rows.front(), remaining - 1));
    apply(removeSlidesEdit(show_->document(), rows), next);
}

void StudioWindow::moveSelected(int direction) {
    const std::vector<int> rows = selection();
    if (!show_ || rows.empty()) return;
    const int count = static_cast<int>(rows.size());
    const int last = static_cast<int>(show_->document().slides.size()) - count;
    const int place = std::clamp(rows.front() + direction, 0, last);
    std::vector<int> moved;
    for (int n = 0; n < count; ++n) moved.push_back(place + n);
    apply(direction < 0 ? moveSlidesUpEdit(show_->document(), rows) : moveSlidesDownEdit(show_->document(), rows),
          moved);
}

void StudioWindow::changeSelected(SlideField field, int value) {
    const std::vector<int> rows = selection();
    if (!show_ || rows.empty()) return;
    apply(setSlideFieldEdit(show_->document(), rows, field, value), rows);
}

void StudioWindow::changeShow(ShowField field, const ShowValue& value) {
    if (show_) apply(setShowFieldEdit(show_->document(), field, value), selection());
}

void StudioWindow::openPage(std::unique_ptr<StudioPage>& page, bool dialog) {
    if (!page) {
        if (dialog) page = std::make_unique<DialogPage>(hwnd());
        else page = std::make_unique<ShowPropertiesPage>(hwnd());
        page->onChanged = [this](ShowField field, const ShowValue& value) { changeShow(field, value); };
        page->show(show_ ? &show_->document().show : nullptr);
    }
    page->open();
}

void StudioWindow::showPages() {
    const ShowWideValues* values = show_ ? &show_->document().show : nullptr;
    for (StudioPage* page : {showPage_.get(), dialogPage_.get()})
        if (page) page->show(values);
    // The preview's colours and strip follow.
    if (!selectionPosted_) {
        selectionPosted_ = true;
        PostMessageW(hwnd(), kSelectionChanged, 0, 0);
    }
}

void StudioWindow::showDocument(std::vector<int> selection) {
    std::vector<std::vector<std::wstring>> rows;
    if (show_) {
        const std::vector<Slide>& slides = show_->document().slides;
        for (std::size_t n = 0; n < slides.size(); ++n)
            rows.push_back({wideNameFromUtf8(std::to_string(n + 1)), wideNameFromUtf8(fileName(slides[n].picture)),
                            wideNameFromUtf8(std::to_string(slides[n].values.displaySeconds) + " s"),
                            wideNameFromUtf8(transitionText(slides[n].values.style))});
        selection.erase(std::remove_if(selection.begin(), selection.end(),
                                       [&](int row) { return row >= static_cast<int>(slides.size()); }),
                        selection.end());
    }
    list_->setRows(rows);
    slideList_->showSlides(show_ ? show_->document().slides : std::vector<Slide>{});
    list_->setSelectedRows(selection);
    updateTitle();
    showPages();
}

void StudioWindow::selectionChanged() {
    selectionPosted_ = false;
    std::vector<Slide> selected;
    std::optional<Slide> before, first;
    COLORREF background = 0;
    if (show_) {
        const ShowDocument& document = show_->document();
        const std::vector<int> rows = selection();
        for (int row : rows) selected.push_back(document.slides[static_cast<std::size_t>(row)]);
        if (!rows.empty()) {
            first = document.slides[static_cast<std::size_t>(rows.front())];
            if (rows.front() > 0) before = document.slides[static_cast<std::size_t>(rows.front() - 1)];
        }
        const Rgb color = document.show.backgroundColor;
        background = RGB(color.red, color.green, color.blue);
    }
    preview_->setCaptionStrip(show_ ? &show_->document().show : nullptr);
    properties_->show(selected);
    preview_->play(before, first, background);
}

LRESULT StudioWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (Control::reflect(message, wParam, lParam, result)) return result;
    switch (message) {
    case WM_COMMAND:
        if (lParam == 0) command(LOWORD(wParam));  // a menu item or a shortcut
        return 0;
    case WM_INITMENUPOPUP:
        updateMenu(reinterpret_cast<HMENU>(wParam));
        return 0;
    case WM_SIZE:
        if (list_) layout();
        return 0;
    case WM_ERASEBKGND: {
        // The margins between the parts, in the system's face colour.
        RECT client{};
        GetClientRect(hwnd(), &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case WM_GETMINMAXINFO: {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMinTrackSize = {px(640), px(420)};
        return 0;
    }
    case kRunFromMessageLoop:
        if (std::function<void()> run = std::exchange(fromMessageLoop_, nullptr)) run();
        return 0;
    case kSaveMadeShow:
        if (!makeInto_.empty() && show_) saveMadeShow();
        return 0;
    case kSelectionChanged:
        if (save_) {
            selectionPosted_ = false;  // shown anew once the save is done
            return 0;
        }
        selectionChanged();
        return 0;
    case ShowSaveJob::kProgressMessage:
        if (save_) progress_->setProgress(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    case ShowSaveJob::kFinishedMessage:
        saveFinished_ = true;
        return 0;
    case PictureScanJob::kProgressMessage:
        if (scan_) progress_->setProgress(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    case ThumbnailJob::kMadeMessage:
        slideList_->takeMade();
        return 0;
    case PictureScanJob::kFinishedMessage:
        if (scan_) scanFinished();
        return 0;
    case ShowOpenJob::kReadMessage:
        if (open_) openRead();
        return 0;
    case ShowOpenJob::kProgressMessage:
        if (open_) progress_->setProgress(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    case ShowOpenJob::kFinishedMessage:
        if (open_) openFinished();
        return 0;
    case WM_CLOSE:
        if (save_) return 0;  // a save is never left half done; it ends soon
        if (scan_) {
            scan_->cancel();
            scan_.reset();  // waits for the worker, which stops before its next picture
        }
        if (open_) {
            open_.reset();  // likewise
            putBackShownBeforeOpen();
        }
        if (mayClose()) DestroyWindow(hwnd());
        return 0;
    case WM_DROPFILES:
        openDropped(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case kWmDpiChanged: {
        dpi_ = LOWORD(wParam);
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        slideList_->dpiChanged(dpi_);  // before the list's new font, which measures its rows again
        createFonts();
        SetWindowPos(hwnd(), nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        layout();
        return 0;
    }
    default:
        return Window::onMessage(message, wParam, lParam);
    }
}

}  // namespace ssaver::win32
