#pragma once
// The show's own values, the same for every slide: the background, strip,
// strip text and cover colours (each from the system's colour chooser), the
// caption and launch texts, how pictures fit, the display mode, the span
// over the monitors, the sound mode and the music (from the system's file
// chooser, or typed).
#include "studio_win32/studio_page.h"
#include "win32/combo_box.h"
#include "win32/edit_box.h"
#include "win32/panel.h"

#include <memory>
#include <vector>

namespace ssaver::win32 {

class ShowPropertiesPage : public StudioPage {
public:
    static constexpr const char* kClassName = "SSaverStudioShowPage";

    explicit ShowPropertiesPage(HWND owner);

private:
    void refresh(const ShowWideValues* values) override;
    SIZE layout() override;
    void setEnabled(bool enabled) override;
    void chooseColorOf(std::size_t row);
    void chooseMusic();

    struct ColorRow {
        ShowField field;
        std::unique_ptr<Button> button;
        std::unique_ptr<Panel> swatch;
    };
    std::vector<ColorRow> colors_;
    ShowWideValues shown_;  // what the controls show
    std::unique_ptr<StaticText> captionLabel_, launchLabel_, fitLabel_, displayLabel_, spanLabel_, soundLabel_,
        musicLabel_;
    std::unique_ptr<EditBox> caption_, launchText_, music_;
    std::unique_ptr<ComboBox> fit_, displayMode_, span_, soundMode_;
    std::unique_ptr<Button> browseMusic_;
};

}  // namespace ssaver::win32
