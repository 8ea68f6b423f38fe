/*
 * Asks for the details of a setup program, has a job make it and offers to run the result. The
 * dialog's template is built in memory, and the dialog is modal until Close. Make checks the
 * fields, disables the controls and starts the job, which reports by messages to the dialog; the
 * finishing message enables the controls again and shows the outcome. job_ ties this together:
 * while it is set, neither Make nor Close does anything.
 */
#include "studio_win32/setup_file_dialog.h"

#include "studio_win32/setup_file_job.h"
#include "studio_win32/wide_names.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <memory>
#include <vector>

namespace ssaver::win32 {

namespace {

// An in-memory dialog template: the dialog manager gives it the keyboard's
// Tab, Enter and Escape, and lays it out in dialog units of its font, so it
// scales with the system's.
class DialogTemplate {
public:
    // Writes the header in the order the dialog manager reads it: the structure, menu, class,
    // title and then, because of DS_SETFONT, the font's size and name. The item count starts at 0
    // and item() raises it.
    DialogTemplate(const wchar_t* title, short width, short height) {
        DLGTEMPLATE head{};
        head.style = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
        head.cx = width;
        head.cy = height;
        add(&head, sizeof head);
        word(0);  // no menu
        word(0);  // the dialog class
        text(title);
        word(8);
        text(L"MS Shell Dlg");
        // An offset, not a pointer: bytes_ can move in memory as it grows.
        countAt_ = offsetof(DLGTEMPLATE, cdit);
    }

    // `atom`: 0x80 button, 0x81 edit, 0x82 static; or a class name.
    void item(DWORD style, short x, short y, short cx, short cy, int id, WORD atom, const wchar_t* className,
              const wchar_t* title) {
        // Each item must start on a DWORD boundary: after 38 bytes, two zeros are added.
        align();
        DLGITEMTEMPLATE item{};
        item.style = style | WS_CHILD | WS_VISIBLE;
        item.x = x;
        item.y = y;
        item.cx = cx;
        item.cy = cy;
        item.id = static_cast<WORD>(id);
        add(&item, sizeof item);
        if (className) {
            text(className);
        } else {
            // 0xFFFF tells the dialog manager that a class atom follows, not a name.
            word(0xFFFF);
            word(atom);
        }
        text(title);
        word(0);  // no creation data
        WORD count = 0;
        std::memcpy(&count, bytes_.data() + countAt_, sizeof count);
        ++count;
        std::memcpy(bytes_.data() + countAt_, &count, sizeof count);
    }

    // The pointer stays good until the next get() or the end of this object. The size is rounded
    // up to whole DWORDs: 13 bytes take 4.
    const DLGTEMPLATE* get() const {
        // DWORD alignment of the start, as the dialog manager needs.
        aligned_.assign((bytes_.size() + 3) / 4, 0);
        std::memcpy(aligned_.data(), bytes_.data(), bytes_.size());
        return reinterpret_cast<const DLGTEMPLATE*>(aligned_.data());
    }

private:
    void add(const void* data, std::size_t size) {
        const auto* from = static_cast<const std::uint8_t*>(data);
        bytes_.insert(bytes_.end(), from, from + size);
    }
    void word(WORD value) { add(&value, sizeof value); }
    void text(const wchar_t* value) { add(value, (wcslen(value) + 1) * sizeof(wchar_t)); }
    void align() {
        while (bytes_.size() % 4) bytes_.push_back(0);
    }

    std::vector<std::uint8_t> bytes_;
    mutable std::vector<std::uint32_t> aligned_;
    std::size_t countAt_ = 0;
};

std::wstring fieldText(HWND dialog, int id) {
    const int length = GetWindowTextLengthW(GetDlgItem(dialog, id));
    // One character more than the text, for the terminator the call writes; the second resize cuts
    // the string to what was copied, so an empty field gives an empty string.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetDlgItemTextW(dialog, id, text.data(), length + 1)));
    return text;
}

std::string field(HWND dialog, int id) { return utf8FromWideName(fieldText(dialog, id)); }

void setField(HWND dialog, int id, const std::string& text) { SetDlgItemTextW(dialog, id, wideNameFromUtf8(text).c_str()); }

// One run of the dialog. The window finds this object through DWLP_USER, so it must live until
// run() returns.
class SetupFileDialog {
public:
    explicit SetupFileDialog(const SetupFileDialogArgs& args) : args_(args) {}

    // The order of the items is the Tab order, and each label comes just before its edit field
    // because a label's Alt key moves the focus to the next control that can take it.
    void run() {
        DialogTemplate layout(kSetupFileDialogTitle, 300, 160);
        const auto label = [&](short y, const wchar_t* text) {
            layout.item(SS_LEFT, 7, static_cast<short>(y + 2), 70, 10, -1, 0x82, nullptr, text);
        };
        const auto edit = [&](short y, int id, short width) {
            layout.item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 80, y, width, 13, id, 0x81, nullptr, L"");
        };
        const auto button = [&](short x, short y, short width, int id, DWORD style, const wchar_t* text) {
            layout.item(style | WS_TABSTOP, x, y, width, 14, id, 0x80, nullptr, text);
        };
        label(7, L"&Name:");
        edit(7, kSetupNameEdit, 213);
        label(25, L"&Version:");
        edit(25, kSetupVersionEdit, 213);
        label(43, L"&Publisher:");
        edit(43, kSetupPublisherEdit, 213);
        label(61, L"&Screen saver:");
        edit(61, kSetupScrEdit, 158);
        button(243, 60, 50, kSetupScrBrowse, BS_PUSHBUTTON, L"&Browse...");
        label(79, L"Setup &file:");
        edit(79, kSetupOutputEdit, 158);
        button(243, 78, 50, kSetupOutputBrowse, BS_PUSHBUTTON, L"B&rowse...");
        layout.item(0, 7, 100, 286, 10, kSetupProgress, 0, PROGRESS_CLASSW, L"");
        // SS_NOPREFIX, since the status names files: an & in a path must show as it is.
        layout.item(SS_LEFT | SS_NOPREFIX, 7, 114, 286, 22, kSetupStatus, 0x82, nullptr, L"");
        button(187, 140, 50, IDOK, BS_DEFPUSHBUTTON, L"&Make");
        button(243, 140, 50, IDCANCEL, BS_PUSHBUTTON, L"Close");
        DialogBoxIndirectParamW(GetModuleHandleW(nullptr), layout.get(), args_.owner, &SetupFileDialog::procedure,
                                reinterpret_cast<LPARAM>(this));
    }

private:
    static INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_INITDIALOG) SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        // Messages that come before WM_INITDIALOG find no object yet and are left to the dialog
        // manager.
        auto* self = reinterpret_cast<SetupFileDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
        if (!self) return FALSE;
        // No exception may pass into the system code that calls this procedure, so it ends here as
        // an error box.
        try {
            return self->onMessage(dialog, message, wParam);
        } catch (const std::exception& e) {
            self->say(e.what(), MB_ICONERROR);
            return TRUE;
        }
    }

    INT_PTR onMessage(HWND dialog, UINT message, WPARAM wParam) {
        switch (message) {
        case WM_INITDIALOG:
            dialog_ = dialog;
            setField(dialog, kSetupNameEdit, args_.request.showName);
            setField(dialog, kSetupVersionEdit, args_.request.version);
            setField(dialog, kSetupPublisherEdit, args_.request.publisher);
            setField(dialog, kSetupScrEdit, args_.request.scrFile);
            setField(dialog, kSetupOutputEdit, args_.request.outputFile);
            // With the range at 0 to kSteps, the wParam of a progress message serves as the bar's
            // position unchanged.
            SendDlgItemMessageW(dialog, kSetupProgress, PBM_SETRANGE32, 0, SetupFileJob::kSteps);
            return TRUE;  // the focus in the first field
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
            case IDOK: make(); return TRUE;
            case IDCANCEL:
                if (!job_) EndDialog(dialog, IDCANCEL);  // makensis cannot be stopped half way
                return TRUE;
            case kSetupScrBrowse: browse(kSetupScrEdit, false); return TRUE;
            case kSetupOutputBrowse: browse(kSetupOutputEdit, true); return TRUE;
            default: return FALSE;
            }
        case SetupFileJob::kProgressMessage:
            SendDlgItemMessageW(dialog, kSetupProgress, PBM_SETPOS, wParam, 0);
            return TRUE;
        case SetupFileJob::kFinishedMessage:
            if (job_) finished();
            return TRUE;
        default: return FALSE;
        }
    }

    SetupFileRequest request() const {
        return {field(dialog_, kSetupNameEdit), field(dialog_, kSetupVersionEdit), field(dialog_, kSetupPublisherEdit),
                field(dialog_, kSetupScrEdit), field(dialog_, kSetupOutputEdit)};
    }

    void make() {
        if (job_) return;
        // The fields are checked before anything is disabled, so a refused request leaves the
        // dialog ready to be corrected.
        const SetupFileRequest wanted = request();
        if (const std::string problem = setupFileRequestProblem(wanted, args_.showFolder); !problem.empty()) {
            setStatus("Not made: " + problem + ".");
            say(problem + ".", MB_ICONERROR);
            return;
        }
        enable(false);
        SendDlgItemMessageW(dialog_, kSetupProgress, PBM_SETPOS, 0, 0);
        setStatus("Making " + wanted.outputFile + " with NSIS...");
        job_ = std::make_unique<SetupFileJob>(dialog_, setupProgramOptions(wanted, args_.showFolder));
    }

    void finished() {
        // Moving the job out clears job_ at once, so Make and Close work again whichever way this
        // method ends; the job itself lives until the return, after its error and options have
        // been read.
        const std::unique_ptr<SetupFileJob> job = std::move(job_);
        const std::string error = job->takeError();
        const std::string made = job->options().outputFile;
        enable(true);
        if (!error.empty()) {
            SendDlgItemMessageW(dialog_, kSetupProgress, PBM_SETPOS, 0, 0);
            setStatus("Not made: " + error + ".");
            say(error + ".", MB_ICONERROR);
            return;
        }
        setStatus("Made " + made + ".");
        const std::wstring question = L"Made " + wideNameFromUtf8(made) + L".\n\nRun it now?";
        if (MessageBoxW(dialog_, question.c_str(), kSetupFileDialogTitle, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
        // The file just made, by the full path the request check insisted on.
        const auto started = reinterpret_cast<INT_PTR>(
            ShellExecuteW(dialog_, L"open", wideNameFromUtf8(made).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
        // ShellExecuteW gives a value above 32 on success; 2, for example, means the file was not
        // found and shows as (error 2).
        if (started <= 32) say(made + " could not be started (error " + std::to_string(started) + ").", MB_ICONERROR);
    }

    void browse(int editId, bool save) {
        wchar_t path[MAX_PATH] = L"";
        const std::wstring current = fieldText(dialog_, editId);
        // The field's text is the starting choice if it fits with its terminator, up to 259
        // characters; a longer one leaves the choice empty.
        if (current.size() < MAX_PATH) std::wcscpy(path, current.c_str());
        OPENFILENAMEW choice{};
        choice.lStructSize = sizeof choice;
        choice.hwndOwner = dialog_;
        choice.lpstrFile = path;
        choice.nMaxFile = MAX_PATH;
        if (save) {
            // Label and pattern each end in a zero; the literal's own terminator adds the second
            // zero that ends the list.
            choice.lpstrFilter = L"Programs (*.exe)\0*.exe\0";
            choice.lpstrDefExt = L"exe";
            choice.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
            if (!GetSaveFileNameW(&choice)) return;
        } else {
            choice.lpstrFilter = L"Screen savers (*.scr)\0*.scr\0";
            choice.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
            if (!GetOpenFileNameW(&choice)) return;
        }
        SetDlgItemTextW(dialog_, editId, path);
    }

    void enable(bool enabled) {
        for (int id : {int(kSetupNameEdit), int(kSetupVersionEdit), int(kSetupPublisherEdit), int(kSetupScrEdit),
                       int(kSetupScrBrowse), int(kSetupOutputEdit), int(kSetupOutputBrowse), int(IDOK), int(IDCANCEL)})
            EnableWindow(GetDlgItem(dialog_, id), enabled ? TRUE : FALSE);
        // Comes after the loop, because a disabled control cannot take the focus.
        if (enabled) SetFocus(GetDlgItem(dialog_, IDOK));
    }

    void setStatus(const std::string& text) { setField(dialog_, kSetupStatus, text); }

    void say(const std::string& text, UINT icon) {
        MessageBoxW(dialog_, wideNameFromUtf8(text).c_str(), kSetupFileDialogTitle, MB_OK | icon);
    }

    // The caller's object, not a copy: it must outlive the dialog.
    const SetupFileDialogArgs& args_;
    HWND dialog_ = nullptr;
    // Set from Make until the finishing message is handled.
    std::unique_ptr<SetupFileJob> job_;
};

std::filesystem::path studioFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // A path that does not fit is cut and the length given equals the buffer's size, so the
        // buffer doubles, 260 to 520 and on, until the length is smaller. A failure gives 0, which
        // ends the loop with an empty path.
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return std::filesystem::path(path).parent_path();
}

}  // namespace

SetupFileDialogArgs setupFileDialogArgs(HWND owner, const ShowDocument& document, const std::string& showName) {
    SetupFileDialogArgs args;
    args.owner = owner;
    args.showFolder = document.dataFolder;
    args.request.showName = showName;
    args.request.version = "1.0";
    args.request.publisher = suggestedPublisher(document.show);
    args.request.scrFile = utf8FromWideName((studioFolder() / L"ssaver.scr").wstring());
    std::wstring folder = wideNameFromUtf8(document.dataFolder);
    while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
    const std::filesystem::path beside = std::filesystem::path(folder).parent_path();
    args.request.outputFile = utf8FromWideName((beside / wideNameFromUtf8(showName + "-setup.exe")).wstring());
    return args;
}

void runSetupFileDialog(const SetupFileDialogArgs& args) { SetupFileDialog(args).run(); }

}  // namespace ssaver::win32
