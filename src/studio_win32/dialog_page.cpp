/*
 * Edits the texts and file names of the settings dialog and keeps a live copy of that dialog
 * beside them. An edit box or a file choice reports its new value through change; refresh takes in
 * the show's values, fills the controls and starts a short timer when something the copy depends
 * on differs. When the timer fires, remakeCopy builds a new copy from the values last shown, with
 * the author's picture taken from a one-entry cache. A DPI change rebuilds the copy at once.
 */
#include "studio_win32/dialog_page.h"

#include "base/device_pixels.h"
#include "imaging/resample.h"
#include "studio/dialog_content.h"
#include "studio_win32/file_choice.h"
#include "win32/settings_picture_area.h"
#include "win32/window_dpi.h"

#include <algorithm>

namespace ssaver::win32 {

namespace {

// Designed pixels, as laid out for 96 DPI.
constexpr int kMargin = 10;
// Includes a margin on both sides, so the rows are 400 wide at 96 DPI; the copy starts where this
// width ends.
constexpr int kFieldsWidth = 420;
constexpr int kDescriptionHeight = 80;
constexpr int kRowHeight = 23;
constexpr int kRowGap = 6;
// Room for the copy at its tallest, its frame and caption included.
constexpr int kCopyWidth = 340;
constexpr int kCopyHeight = 480;

// A moment after the last change: typing makes no copy for every key.
constexpr UINT_PTR kRemakeTimer = 1;
constexpr UINT kRemakeMs = 150;

constexpr const wchar_t* kPictureFilter =
    L"Pictures (*.jpg, *.png, *.bmp, *.heic)\0*.jpg;*.jpeg;*.png;*.bmp;*.heic;*.heif\0All files\0*.*\0";

// Decides whether a refresh remakes the copy. The preview picture, icon and file name are left
// out, so changing them alone starts no timer.
bool sameDialog(const ShowWideValues& a, const ShowWideValues& b) {
    return a.dialogCaption == b.dialogCaption && a.volumeLabel == b.volumeLabel && a.okButtonText == b.okButtonText &&
           a.description == b.description && a.authorPicture == b.authorPicture &&
           a.webLinkTarget == b.webLinkTarget && a.webLinkCaption == b.webLinkCaption &&
           a.emailAddress == b.emailAddress && a.emailCaption == b.emailCaption && a.soundMode == b.soundMode;
}

}  // namespace

DialogPage::DialogPage(HWND owner) : StudioPage(owner, kClassName, "Settings dialog") {
    // In the Tab order, as each is made.
    const auto text = [this](ShowField field, const char* label) {
        rows_.push_back({field, std::make_unique<StaticText>(StaticText::Args{hwnd(), label}),
                         std::make_unique<EditBox>(EditBox::Args{hwnd()}), nullptr});
        // The handler keeps the box's own address, not the row's: rows_ moves its rows as it
        // grows, while the box stays where it was allocated.
        EditBox* box = rows_.back().box.get();
        box->onChanged = [this, field, box] { change(field, textOf(box->hwnd())); };
    };
    const auto file = [&](ShowField field, const char* label, const char* browse, const wchar_t* title,
                          const wchar_t* filter) {
        text(field, label);
        rows_.back().browse = std::make_unique<Button>(Button::Args{hwnd(), browse});
        // The title and filter are kept as bare pointers until a click, so callers must pass
        // strings that live as long as the page, such as literals.
        rows_.back().browse->onClicked = [this, field, title, filter] { choosePicture(field, title, filter); };
    };
    text(ShowField::DialogCaption, "Dialog &caption:");
    text(ShowField::VolumeLabel, "&Volume label:");
    text(ShowField::OkButtonText, "&OK button:");
    descriptionLabel_ = std::make_unique<StaticText>(StaticText::Args{hwnd(), "&Description:"});
    description_ = std::make_unique<TextArea>(hwnd());
    description_->onChanged = [this] { change(ShowField::Description, textOf(description_->hwnd())); };
    file(ShowField::AuthorPicture, "&Author's picture:", "Br&owse...", L"The author's picture", kPictureFilter);
    text(ShowField::WebLinkTarget, "&Web link:");
    text(ShowField::WebLinkCaption, "Web link's te&xt:");
    text(ShowField::EmailAddress, "&E-mail address:");
    text(ShowField::EmailCaption, "E-&mail link's text:");
    file(ShowField::PreviewPicture, "&Preview picture:", "Brow&se...", L"The preview picture", kPictureFilter);
    file(ShowField::Icon, "&Icon:", "Brows&e...", L"The show's icon", L"Icons (*.ico)\0*.ico\0All files\0*.*\0");
    // The icon is stored under this name, less its extension.
    text(ShowField::ExeName, "Screen saver's file &name:");
    note_ = std::make_unique<StaticText>(StaticText::Args{hwnd(), ""});
    close_ = std::make_unique<Button>(Button::Args{hwnd(), "Close"});
    // Posted rather than sent, so the button's click handler returns before the page handles the
    // close.
    close_->onClicked = [this] { PostMessageW(hwnd(), WM_CLOSE, 0, 0); };
    finishCreate();
}

DialogPage::~DialogPage() { KillTimer(hwnd(), kRemakeTimer); }

DialogPage::TextRow& DialogPage::row(ShowField field) {
    return *std::find_if(rows_.begin(), rows_.end(), [&](const TextRow& r) { return r.field == field; });
}

SIZE DialogPage::layout() {
    const int left = px(kMargin), width = px(kFieldsWidth) - 2 * left, rowHeight = px(kRowHeight);
    int top = left;
    for (TextRow& r : rows_) {
        placeRow(r.label.get(), r.box->hwnd(), top, left, width, r.browse ? r.browse->hwnd() : nullptr);
        // The description is a text area and has no entry in rows_, so it is placed here, after
        // the OK button's row, to match its place in the Tab order.
        if (r.field == ShowField::OkButtonText)
            placeRow(descriptionLabel_.get(), description_->hwnd(), top, left, width, nullptr,
                     px(kDescriptionHeight));
    }
    note_->setFont(font());
    note_->setBounds(left, top, width, rowHeight);
    top += rowHeight + px(kRowGap);
    close_->setFont(font());
    close_->setBounds(left + width - px(80), top, px(80), rowHeight);
    top += rowHeight + left;
    // The copy keeps its own size, as the screen saver's dialog does.
    if (copy_) SetWindowPos(copy_->hwnd(), nullptr, px(kFieldsWidth), left, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // At 96 DPI the width is 420 + 340 + 10 = 770, and the height is at least 490 even when the
    // rows need less.
    return {px(kFieldsWidth + kCopyWidth) + left, std::max(top, px(kCopyHeight) + left)};
}

// The Close button is left alone, so the page can be closed while its fields are disabled.
void DialogPage::setEnabled(bool enabled) {
    for (TextRow& r : rows_) {
        r.box->setEnabled(enabled);
        if (r.browse) r.browse->setEnabled(enabled);
    }
    description_->setEnabled(enabled);
}

void DialogPage::refresh(const ShowWideValues* values) {
    const ShowWideValues next = values ? *values : ShowWideValues{};
    // Worked out before hasShow_ and shown_ are overwritten, as it compares the old state with the
    // new. A null pointer means no show, and the fields then take default values.
    const bool changed = hasShow_ != (values != nullptr) || !sameDialog(shown_, next);
    hasShow_ = values != nullptr;
    shown_ = next;
    for (TextRow& r : rows_) setTextOf(r.box->hwnd(), std::get<std::string>(showFieldValue(shown_, r.field)));
    setTextOf(description_->hwnd(), shown_.description);
    // Setting a timer with the same id replaces the pending one, so changes 100 ms apart make a
    // single copy, 150 ms after the last.
    if (changed) SetTimer(hwnd(), kRemakeTimer, kRemakeMs, nullptr);
}

std::shared_ptr<const Bitmap> DialogPage::authorPicture() {
    // Read once for each file named, and brought to the size the dialog
    // shows it at by the dialog's own resampler, so the copy made at every
    // change takes it as it is, however large the photo.
    if (shown_.authorPicture == picturePath_ && dpi() == pictureDpi_ && shown_.quality == pictureQuality_)
        return picture_;
    // The key is stored before the read is tried, so a picture that fails is not read again until
    // its path, the DPI or the quality changes; its error text stays for the note.
    picturePath_ = shown_.authorPicture;
    pictureDpi_ = dpi();
    pictureQuality_ = shown_.quality;
    picture_.reset();
    pictureError_.clear();
    if (picturePath_.empty()) return picture_;
    try {
        Bitmap stored = authorPictureAsStored(picturePath_, shown_.quality);
        const DeviceBox size = toDevicePixels(
            DeviceBox{0, 0, SettingsPictureArea::kDesignedWidth, SettingsPictureArea::kDesignedHeight}, dpi());
        if (stored.width() == size.width && stored.height() == size.height) {
            picture_ = std::make_shared<const Bitmap>(std::move(stored));
        } else {
            auto shown = std::make_shared<Bitmap>(size.width, size.height);
            resampleBSpline(stored.view(), shown->view());
            picture_ = std::move(shown);
        }
    } catch (const std::exception& e) {
        pictureError_ = e.what();
    }
    return picture_;
}

void DialogPage::remakeCopy() {
    // A window timer repeats until killed. This also drops a pending remake when the call comes
    // from a DPI change.
    KillTimer(hwnd(), kRemakeTimer);
    if (!hasShow_) {
        copy_.reset();
        setTextOf(note_->hwnd(), "");
        return;
    }
    SettingsDialogContent content = settingsDialogContentOf(shown_);
    // Must come before the note is set, because this call fills or clears pictureError_.
    content.picture = authorPicture();
    setTextOf(note_->hwnd(), pictureError_.empty() ? "" : "The author's picture cannot be shown: " + pictureError_);
    try {
        // Made before the old one goes, in the same place, so nothing flickers.
        auto copy = std::make_unique<Win32SettingsDialog>(hwnd(), px(kFieldsWidth), px(kMargin), content);
        copy_ = std::move(copy);
    } catch (const std::exception& e) {
        // If the new copy cannot be made, copy_ still holds the previous one, and this reason
        // replaces any note about the picture.
        setTextOf(note_->hwnd(), std::string("The dialog cannot be shown: ") + e.what());
    }
}

void DialogPage::choosePicture(ShowField field, const wchar_t* title, const wchar_t* filter) {
    FileChoice choice;
    choice.owner = hwnd();
    choice.title = title;
    choice.filter = filter;
    // The field must be one whose value is a string, or std::get throws. Cancelling the chooser
    // leaves the field unchanged.
    choice.start = std::get<std::string>(showFieldValue(shown_, field));
    if (const auto file = chooseFile(choice)) change(field, *file);
}

LRESULT DialogPage::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kRemakeTimer) {
        remakeCopy();
        return 0;
    }
    if (message == kWmDpiChanged) {
        // The copy, a child, hears of no new DPI, and its author's picture was
        // brought to the old one: both are made again at the page's new DPI.
        const LRESULT result = StudioPage::onMessage(message, wParam, lParam);
        remakeCopy();
        return result;
    }
    return StudioPage::onMessage(message, wParam, lParam);
}

}  // namespace ssaver::win32
