#include "studio_win32/slide_properties_panel.h"

#include "authoring/show_maker.h"
#include "transition/effect_table.h"

#include <string>

namespace ssaver::win32 {

namespace {
constexpr const char* kPropertiesPanelClass = "SSaverStudioSlidePanel";

// The value all `slides` share, if they share one.
std::optional<int> shared(const std::vector<Slide>& slides, SlideField field) {
    if (slides.empty()) return std::nullopt;
    const int first = slideFieldValue(slides.front(), field);
    for (const Slide& slide : slides)
        if (slideFieldValue(slide, field) != first) return std::nullopt;
    return first;
}
}  // namespace

int SlidePropertiesPanel::styleAt(int entry) {
    if (entry == 0) return kRandomStyle;
    if (entry == 1) return kNoTransition;
    return entry - 1;
}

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
    time_ = std::make_unique<EditBox>(EditBox::Args{panel_->hwnd(), true});
    transitionLabel_ = std::make_unique<StaticText>(StaticText::Args{panel_->hwnd(), "T&ransition:"});
    transition_ = std::make_unique<ComboBox>(ComboBox::Args{panel_->hwnd()});
    speedLabel_ = std::make_unique<StaticText>(StaticText::Args{panel_->hwnd(), "S&peed (ms a step):"});
    speed_ = std::make_unique<EditBox>(EditBox::Args{panel_->hwnd(), true});
    transition_->addItem("Random");
    transition_->addItem("None");
    for (int style = 1; style <= kEffectCount; ++style) transition_->addItem(std::to_string(style));

    time_->onChanged = [this] {
        if (const auto seconds = time_->number(); seconds && onChanged) onChanged(SlideField::DisplaySeconds, *seconds);
    };
    speed_->onChanged = [this] {
        if (const auto delay = speed_->number(); delay && onChanged) onChanged(SlideField::TransitionDelay, *delay);
    };
    transition_->onChanged = [this] {
        if (const int entry = transition_->selection(); entry >= 0 && onChanged)
            onChanged(SlideField::TransitionStyle, styleAt(entry));
    };
    show({});
}

void SlidePropertiesPanel::show(const std::vector<Slide>& slides) {
    const auto text = [](std::optional<int> value) { return value ? std::to_string(*value) : std::string(); };
    // A box with the focus keeps what is being typed there.
    if (!time_->focused()) time_->setTextQuietly(text(shared(slides, SlideField::DisplaySeconds)));
    if (!speed_->focused()) speed_->setTextQuietly(text(shared(slides, SlideField::TransitionDelay)));
    const auto style = shared(slides, SlideField::TransitionStyle);
    transition_->setSelection(style ? entryOf(*style) : -1);
    for (Control* control : {static_cast<Control*>(time_.get()), static_cast<Control*>(transition_.get()),
                             static_cast<Control*>(speed_.get())})
        control->setEnabled(!slides.empty());
}

void SlidePropertiesPanel::focus(SlideField field) {
    if (field == SlideField::TransitionStyle) {
        transition_->focus();
        return;
    }
    EditBox& box = field == SlideField::DisplaySeconds ? *time_ : *speed_;
    box.focus();
    SendMessageA(box.hwnd(), EM_SETSEL, 0, -1);
}

void SlidePropertiesPanel::layout(int x, int y, int width, int height, int (*px)(int, int), int dpi, HFONT font) {
    panel_->setBounds(x, y, width, height);
    int top = px(8, dpi);
    const int left = px(8, dpi), inner = width - 2 * left, row = px(23, dpi), gap = px(6, dpi);
    for (auto [label, box] : {std::pair<StaticText*, Control*>{timeLabel_.get(), time_.get()},
                              {transitionLabel_.get(), transition_.get()},
                              {speedLabel_.get(), speed_.get()}}) {
        label->setFont(font);
        box->setFont(font);
        const SIZE size = label->textSize(font);
        label->setBounds(left, top + (row - size.cy) / 2, size.cx, size.cy);
        const int boxLeft = left + px(150, dpi);
        // A drop-down list's height includes the list it drops.
        box->setBounds(boxLeft, top, inner - (boxLeft - left), box == transition_.get() ? px(300, dpi) : row);
        top += row + gap;
    }
}

}  // namespace ssaver::win32
