/*
 * Shows the values of the selected slides in a column of labelled boxes and reports what is typed,
 * picked or clicked there. The constructor makes the controls and ties each one's change to
 * onChanged, as one field and one int. In the other direction show reduces the selection to a
 * single value for each field and fills the boxes. The transition list counts entries differently
 * from the styles, so styleAt and entryOf translate on the way out and in.
 */
#include "studio_win32/slide_properties_panel.h"

#include "authoring/show_maker.h"
#include "transition/effect_table.h"
#include "win32/gdi.h"

#include <algorithm>
#include <string>

namespace ssaver::win32 {

namespace {
constexpr const char* kPropertiesPanelClass = "SSaverStudioSlidePanel";

// A check box's text in `font`, less the "&" that only marks its letter.
int textWidth(const CheckBox& box, HFONT font) {
    std::wstring text = box.textW();
    // std::remove only moves the kept characters forward; the erase cuts off what is left behind
    // them.
    text.erase(std::remove(text.begin(), text.end(), L'&'), text.end());
    WindowDc dc(box.hwnd());
    // Without this the text would be measured in the DC's own default font.
    SelectedObject selected(dc.get(), font);
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// The value all `slides` share, if they share one.
std::optional<int> shared(const std::vector<Slide>& slides, SlideField field) {
    // front() needs at least one slide. The caller gets the same empty result for no slides as for
    // slides that differ: 5, 5, 7 gives nothing, 5, 5 gives 5.
    if (slides.empty()) return std::nullopt;
    const int first = slideFieldValue(slides.front(), field);
    for (const Slide& slide : slides)
        if (slideFieldValue(slide, field) != first) return std::nullopt;
    return first;
}
}  // namespace

// Entries 0 and 1 are the two named choices, so effect 1 sits at entry 2. The entry must not be
// negative: the transition handler filters out "nothing selected" first.
int SlidePropertiesPanel::styleAt(int entry) {
    if (entry == 0) return kRandomStyle;
    if (entry == 1) return kNoTransition;
    return entry - 1;
}

// The way back from styleAt: style 1 gives entry 2, and entry 2 gives style 1. A number that is
// neither random nor an effect shows as None.
int SlidePropertiesPanel::entryOf(int style) {
    if (style == kRandomStyle) return 0;
    if (style >= 1 && style <= kEffectCount) return style + 1;
    return 1;
}

SlidePropertiesPanel::SlidePropertiesPanel(HWND parent) {
    Panel::Args args;
    args.parent = parent;
    args.color = GetSysColor(COLOR_BTNFACE);
    args.className = kPropertiesPanelClass;
    panel_ = std::make_unique<Panel>(args);
    // Each label's mnemonic (the window's shortcut) moves the focus to the box after it.
    timeLabel_ = std::make_unique<StaticText>(StaticText::Args{panel_->hwnd(), "Display &time (seconds):"});
    time_ = std::make_unique<EditBox>(EditBox::Args{panel_->hwnd(), true, makeWideControl});
    transitionLabel_ = std::make_unique<StaticText>(StaticText::Args{panel_->hwnd(), "T&ransition:"});
    transition_ = std::make_unique<ComboBox>(ComboBox::Args{panel_->hwnd(), makeWideControl});
    speedLabel_ = std::make_unique<StaticText>(StaticText::Args{panel_->hwnd(), "S&peed (ms a step):"});
    speed_ = std::make_unique<EditBox>(EditBox::Args{panel_->hwnd(), true, makeWideControl});
    // The music's own switches: Alt+M and Alt+O are the window's shortcuts to them.
    startsMusic_ = std::make_unique<CheckBox>(CheckBox::Args{panel_->hwnd(), "Starts the &music", makeWideControl});
    loopsMusic_ = std::make_unique<CheckBox>(CheckBox::Args{panel_->hwnd(), "L&oops it", makeWideControl});
    // styleAt and entryOf count on this order; a new named entry would shift every effect.
    transition_->addItem("Random");
    transition_->addItem("None");
    for (int style = 1; style <= kEffectCount; ++style) transition_->addItem(std::to_string(style));

    // Text that yields no number is not handed on. onChanged is tested at each call because it is
    // set only after construction.
    time_->onChanged = [this] {
        if (const auto seconds = time_->number(); seconds && onChanged) onChanged(SlideField::DisplaySeconds, *seconds);
    };
    speed_->onChanged = [this] {
        if (const auto delay = speed_->number(); delay && onChanged) onChanged(SlideField::TransitionDelay, *delay);
    };
    startsMusic_->onChanged = [this] {
        if (onChanged) onChanged(SlideField::StartsMusic, startsMusic_->checked() ? 1 : 0);
    };
    loopsMusic_->onChanged = [this] {
        if (onChanged) onChanged(SlideField::LoopMusic, loopsMusic_->checked() ? 1 : 0);
    };
    transition_->onChanged = [this] {
        if (const int entry = transition_->selection(); entry >= 0 && onChanged)
            onChanged(SlideField::TransitionStyle, styleAt(entry));
    };
    // Starts out blank and disabled, as with no slides selected.
    show({});
}

void SlidePropertiesPanel::show(const std::vector<Slide>& slides) {
    const auto text = [](std::optional<int> value) { return value ? std::to_string(*value) : std::string(); };
    // A box with the focus keeps what is being typed there.
    if (!time_->focused()) time_->setTextQuietly(text(shared(slides, SlideField::DisplaySeconds)));
    if (!speed_->focused()) speed_->setTextQuietly(text(shared(slides, SlideField::TransitionDelay)));
    const auto style = shared(slides, SlideField::TransitionStyle);
    // With no shared style, -1 leaves no entry selected.
    transition_->setSelection(style ? entryOf(*style) : -1);
    // The loop switch is left out here, since it depends on the start switch as well and is set
    // last.
    for (Control* control : {static_cast<Control*>(time_.get()), static_cast<Control*>(transition_.get()),
                             static_cast<Control*>(speed_.get()), static_cast<Control*>(startsMusic_.get())})
        control->setEnabled(!slides.empty());
    // Checked only when every selected slide says so.
    const auto starts = shared(slides, SlideField::StartsMusic);
    // An empty optional never equals 1, so both slides that differ and no slides clear the box
    // and, further down, disable the loop switch.
    startsMusic_->setChecked(starts == 1);
    loopsMusic_->setChecked(shared(slides, SlideField::LoopMusic) == 1);
    // Only a slide that starts the music can loop it.
    loopsMusic_->setEnabled(starts == 1);
}

void SlidePropertiesPanel::focus(SlideField field) {
    if (field == SlideField::StartsMusic || field == SlideField::LoopMusic) {
        // As a dialog's check box takes its letter: checked or cleared too.
        CheckBox& box = field == SlideField::StartsMusic ? *startsMusic_ : *loopsMusic_;
        // A disabled switch takes neither the focus nor the click, so its shortcut does nothing.
        if (!box.enabled()) return;
        box.focus();
        // The click goes through the button itself, so the check mark changes as it would under
        // the mouse.
        SendMessageW(box.hwnd(), BM_CLICK, 0, 0);
        return;
    }
    if (field == SlideField::TransitionStyle) {
        transition_->focus();
        return;
    }
    EditBox& box = field == SlideField::DisplaySeconds ? *time_ : *speed_;
    box.focus();
    // From 0 to -1 is the whole text, so typing replaces it.
    SendMessageA(box.hwnd(), EM_SETSEL, 0, -1);
}

void SlidePropertiesPanel::layout(int x, int y, int width, int height, int (*px)(int, int), int dpi, HFONT font) {
    const Place place{x, y, width, height, dpi, font};
    // The font is compared by its handle, so a new font at the same bounds still lays the boxes
    // out again.
    if (laidOutAt_ == place) return;
    laidOutAt_ = place;
    panel_->setBounds(x, y, width, height);
    int top = px(8, dpi);
    // Where px leaves the numbers as they are, a width of 300 gives inner 284, boxes from 158 that
    // are 134 wide, rows at 8, 37 and 66, and the switches at 95.
    const int left = px(8, dpi), inner = width - 2 * left, row = px(23, dpi), gap = px(6, dpi);
    for (auto [label, box] : {std::pair<StaticText*, Control*>{timeLabel_.get(), time_.get()},
                              {transitionLabel_.get(), transition_.get()},
                              {speedLabel_.get(), speed_.get()}}) {
        label->setFont(font);
        box->setFont(font);
        const SIZE size = label->textSize(font);
        // Centres the label on its row: text 15 high in a row of 23 starts 4 lower.
        label->setBounds(left, top + (row - size.cy) / 2, size.cx, size.cy);
        const int boxLeft = left + px(150, dpi);
        // A drop-down list's height includes the list it drops.
        box->setBounds(boxLeft, top, inner - (boxLeft - left), box == transition_.get() ? px(300, dpi) : row);
        top += row + gap;
    }
    // The music's switches side by side under the boxes, each as wide as its text.
    int left2 = left;
    for (CheckBox* box : {startsMusic_.get(), loopsMusic_.get()}) {
        box->setFont(font);
        // The extra 24 leaves room for the check mark beside the text.
        const int width = textWidth(*box, font) + px(24, dpi);
        box->setBounds(left2, top, width, row);
        left2 += width + px(12, dpi);
    }
}

}  // namespace ssaver::win32
