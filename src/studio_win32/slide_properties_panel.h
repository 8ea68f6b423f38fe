#pragma once
// The selected slides' own values beside the slide list: display time,
// transition (each effect by number, random, none), speed, and whether the
// slide starts the show's music and loops it. A value the
// selected slides do not share shows blank until it is given. Each change
// the person makes is handed on as one field's new value; the window makes
// it an edit of the show.
#include "studio/slide.h"
#include "win32/check_box.h"
#include "win32/combo_box.h"
#include "win32/edit_box.h"
#include "win32/panel.h"
#include "win32/static_text.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ssaver::win32 {

class SlidePropertiesPanel {
public:
    explicit SlidePropertiesPanel(HWND parent);

    HWND hwnd() const { return panel_->hwnd(); }
    // Shows the values of `slides`; none disables the panel.
    void show(const std::vector<Slide>& slides);
    // `px` maps designed pixels to the window's; the font is borrowed.
    void layout(int x, int y, int width, int height, int (*px)(int, int), int dpi, HFONT font);

    // Puts the keyboard focus on the box of that field, its text selected;
    // a music switch is also checked or cleared, as its letter does in a dialog.
    void focus(SlideField field);

    std::function<void(SlideField field, int value)> onChanged;

    // The transition list's entries, in order: Random, None, then 1 to kEffectCount.
    static int styleAt(int entry);
    static int entryOf(int style);

private:
    struct Place {
        int x, y, width, height, dpi;
        HFONT font;
        bool operator==(const Place&) const = default;
    };
    // The window lays itself out whenever the list's height changes: the
    // panel's own boxes move only when it does (each move costs the thread a
    // millisecond or two under Wine).
    std::optional<Place> laidOutAt_;

    std::unique_ptr<Panel> panel_;
    std::unique_ptr<StaticText> timeLabel_, transitionLabel_, speedLabel_;
    std::unique_ptr<EditBox> time_;
    std::unique_ptr<ComboBox> transition_;
    std::unique_ptr<EditBox> speed_;
    std::unique_ptr<CheckBox> startsMusic_, loopsMusic_;
};

}  // namespace ssaver::win32
