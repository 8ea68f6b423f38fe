#pragma once
// The settings dialog's page: the dialog's caption, volume label and OK
// button texts, its description, the author's picture, the web and e-mail
// links, the preview picture and the icon; beside them, a copy of the
// screen saver's own dialog (win32_settings_dialog.h) showing them as the
// screen saver will, made again a moment after each change.
#include "config/settings_dialog.h"
#include "studio_win32/studio_page.h"
#include "studio_win32/text_area.h"
#include "win32/edit_box.h"
#include "win32/win32_settings_dialog.h"

#include <memory>
#include <string>

namespace ssaver::win32 {

class DialogPage : public StudioPage {
public:
    static constexpr const char* kClassName = "SSaverStudioDialogPage";

    explicit DialogPage(HWND owner);
    ~DialogPage() override;

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void refresh(const ShowWideValues* values) override;
    SIZE layout() override;
    void setEnabled(bool enabled) override;
    void remakeCopy();
    std::shared_ptr<const Bitmap> authorPicture();
    void choosePicture(ShowField field, const wchar_t* title, const wchar_t* filter);

    struct TextRow {
        ShowField field;
        std::unique_ptr<StaticText> label;
        std::unique_ptr<EditBox> box;
        std::unique_ptr<Button> browse;  // for a file
    };
    TextRow& row(ShowField field);

    std::vector<TextRow> rows_;
    std::unique_ptr<StaticText> descriptionLabel_;
    std::unique_ptr<TextArea> description_;
    std::unique_ptr<StaticText> note_;  // why the author's picture does not show
    std::unique_ptr<Win32SettingsDialog> copy_;

    bool hasShow_ = false;
    ShowWideValues shown_;
    std::string picturePath_;  // the author's picture last read, at what DPI and quality, and what came of it
    int pictureDpi_ = 0;
    int pictureQuality_ = 0;
    std::shared_ptr<const Bitmap> picture_;
    std::string pictureError_;
};

}  // namespace ssaver::win32
