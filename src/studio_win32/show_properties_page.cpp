/*
 * Builds the page that edits the values a whole show shares. Each control's handler hands its
 * ShowField and the new value to change(), while refresh() goes the other way, putting the show's
 * values into the controls and into shown_, from which the colour and music choosers start. Combo
 * box entries stand for values by their position, so the items' order, the handlers and refresh()
 * must agree.
 */
#include "studio_win32/show_properties_page.h"

#include "studio_win32/color_choice.h"
#include "studio_win32/file_choice.h"

namespace ssaver::win32 {

namespace {

// Designed pixels, as laid out for 96 DPI.
constexpr int kMargin = 10;
constexpr int kWidth = 420;
constexpr int kSwatchWidth = 60;
constexpr int kButtonWidth = 160;
constexpr int kRowHeight = 23;
constexpr int kRowGap = 6;

COLORREF colorOf(const Rgb& rgb) { return RGB(rgb.red, rgb.green, rgb.blue); }

// The display mode's entries: the current mode kept, then the three switches.
int displayEntryOf(int mode) { return mode >= 0 && mode <= 2 ? mode + 1 : 0; }
// The way back from displayEntryOf: mode 1 is shown as entry 2, "800 x 600", and entry 2 gives
// mode 1 again. Picking entry 0 gives -1, whichever number outside 0 to 2 led to that entry being
// shown.
int displayModeAt(int entry) { return entry == 0 ? -1 : entry - 1; }

// Adds the items in the order given, which fixes the index each one has in selection().
std::unique_ptr<ComboBox> choices(HWND parent, std::initializer_list<const char*> items) {
    auto box = std::make_unique<ComboBox>(ComboBox::Args{parent});
    for (const char* item : items) box->addItem(item);
    return box;
}

}  // namespace

ShowPropertiesPage::ShowPropertiesPage(HWND owner) : StudioPage(owner, kClassName, "Show properties") {
    // In the Tab order, as each is made.
    const std::pair<ShowField, const char*> colorRows[] = {
        {ShowField::BackgroundColor, "&Background colour..."},
        {ShowField::StripColor, "&Strip colour..."},
        {ShowField::StripTextColor, "Strip te&xt colour..."},
        {ShowField::CoverColor, "C&over colour..."},
    };
    for (const auto& [field, text] : colorRows) {
        ColorRow row{field, std::make_unique<Button>(Button::Args{hwnd(), text}), nullptr};
        Panel::Args swatch;
        swatch.parent = hwnd();
        swatch.bevel = true;
        row.swatch = std::make_unique<Panel>(swatch);
        // The handler keeps the row's index and not its address, since push_back may move the rows
        // as colors_ grows. Taken before the push, the size is the index the new row will have.
        const std::size_t index = colors_.size();
        row.button->onClicked = [this, index] { chooseColorOf(index); };
        colors_.push_back(std::move(row));
    }
    captionLabel_ = std::make_unique<StaticText>(StaticText::Args{hwnd(), "&Caption:"});
    caption_ = std::make_unique<EditBox>(EditBox::Args{hwnd()});
    caption_->onChanged = [this] { change(ShowField::StripText, textOf(caption_->hwnd())); };
    launchLabel_ = std::make_unique<StaticText>(StaticText::Args{hwnd(), "&Launch text:"});
    launchText_ = std::make_unique<EditBox>(EditBox::Args{hwnd()});
    launchText_->onChanged = [this] { change(ShowField::LaunchText, textOf(launchText_->hwnd())); };
    fitLabel_ = std::make_unique<StaticText>(StaticText::Args{hwnd(), "&Fit:"});
    fit_ = choices(hwnd(), {"Pictures as they are", "Pictures rescaled to the screen"});
    // Entry 1 is the rescaling, so the comparison yields the flag itself; the span below works the
    // same way.
    fit_->onChanged = [this] { change(ShowField::FitToWindow, fit_->selection() == 1); };
    displayLabel_ = std::make_unique<StaticText>(StaticText::Args{hwnd(), "&Display mode:"});
    displayMode_ = choices(hwnd(), {"The current one", "640 x 480", "800 x 600", "1024 x 768"});
    displayMode_->onChanged = [this] { change(ShowField::DisplayMode, displayModeAt(displayMode_->selection())); };
    spanLabel_ = std::make_unique<StaticText>(StaticText::Args{hwnd(), "Sp&an:"});
    span_ = choices(hwnd(), {"The main monitor, the others covered", "All monitors, in one window"});
    span_->onChanged = [this] { change(ShowField::SpanAllMonitors, span_->selection() == 1); };
    soundLabel_ = std::make_unique<StaticText>(StaticText::Args{hwnd(), "So&und:"});
    soundMode_ = choices(hwnd(), {"Silent", "The volume left as it is", "The volume the user chose"});
    // The entry's index is the sound mode itself, 0 to 2, without the shift by one that the
    // display mode needs.
    soundMode_->onChanged = [this] { change(ShowField::SoundMode, soundMode_->selection()); };
    musicLabel_ = std::make_unique<StaticText>(StaticText::Args{hwnd(), "&Music:"});
    music_ = std::make_unique<EditBox>(EditBox::Args{hwnd()});
    music_->onChanged = [this] { change(ShowField::Music, textOf(music_->hwnd())); };
    browseMusic_ = std::make_unique<Button>(Button::Args{hwnd(), "Bro&wse..."});
    browseMusic_->onClicked = [this] { chooseMusic(); };
    close_ = std::make_unique<Button>(Button::Args{hwnd(), "Close"});
    // Posted rather than sent, so the click's handler can return before the page deals with its
    // closing.
    close_->onClicked = [this] { PostMessageW(hwnd(), WM_CLOSE, 0, 0); };
    finishCreate();
}

SIZE ShowPropertiesPage::layout() {
    // `width` is what lies between the side margins: 420 - 2 * 10 = 400 at 96 DPI.
    const int left = px(kMargin), width = px(kWidth) - 2 * left, row = px(kRowHeight), gap = px(kRowGap);
    int top = left;
    for (ColorRow& color : colors_) {
        color.button->setFont(font());
        color.button->setBounds(left, top, px(kButtonWidth), row);
        color.swatch->setBounds(left + px(kButtonWidth) + gap, top, px(kSwatchWidth), row);
        // At 96 DPI each colour row takes 23 + 6 = 29 pixels, so the four of them bring `top` from
        // 10 to 126.
        top += row + gap;
    }
    placeRow(captionLabel_.get(), caption_->hwnd(), top, left, width);
    placeRow(launchLabel_.get(), launchText_->hwnd(), top, left, width);
    for (auto [label, box] : {std::pair{fitLabel_.get(), fit_.get()}, {displayLabel_.get(), displayMode_.get()},
                              {spanLabel_.get(), span_.get()}, {soundLabel_.get(), soundMode_.get()}})
        placeRow(label, box->hwnd(), top, left, width, nullptr, 0, RowKind::DropDown);
    placeRow(musicLabel_.get(), music_->hwnd(), top, left, width, browseMusic_->hwnd());
    close_->setFont(font());
    // Lined up with the right margin: at 96 DPI it starts at 10 + 400 - 80 = 330.
    close_->setBounds(left + width - px(80), top + gap, px(80), row);
    // The last `left` is the bottom margin, the same size as the side ones.
    return {px(kWidth), top + gap + row + left};
}

// The Close button is left out, so this call does not disable it along with the editing controls.
void ShowPropertiesPage::setEnabled(bool enabled) {
    for (ColorRow& color : colors_) color.button->setEnabled(enabled);
    for (Control* control : std::initializer_list<Control*>{caption_.get(), launchText_.get(), fit_.get(),
                                                            displayMode_.get(), span_.get(), soundMode_.get(),
                                                            music_.get(), browseMusic_.get()})
        control->setEnabled(enabled);
}

// With null, for no values to show, shown_ falls back to its defaults, the swatches take the
// button face colour and the combo boxes have nothing selected.
void ShowPropertiesPage::refresh(const ShowWideValues* values) {
    shown_ = values ? *values : ShowWideValues{};
    for (ColorRow& color : colors_)
        color.swatch->setColor(values ? colorOf(std::get<Rgb>(showFieldValue(shown_, color.field)))
                                      : GetSysColor(COLOR_BTNFACE));
    setTextOf(caption_->hwnd(), shown_.stripText);
    setTextOf(launchText_->hwnd(), shown_.launchText);
    fit_->setSelection(values ? (shown_.fitToWindow ? 1 : 0) : -1);
    displayMode_->setSelection(values ? displayEntryOf(shown_.displayMode) : -1);
    span_->setSelection(values ? (shown_.spanAllMonitors ? 1 : 0) : -1);
    // A sound mode outside 0 to 2 selects nothing, whereas a display mode outside that range is
    // shown as entry 0.
    soundMode_->setSelection(values && shown_.soundMode >= 0 && shown_.soundMode <= 2 ? shown_.soundMode : -1);
    setTextOf(music_->hwnd(), shown_.music);
}

// std::get throws if the field's value is not an Rgb, so colorRows may name only colour fields. An
// empty answer from the chooser changes nothing.
void ShowPropertiesPage::chooseColorOf(std::size_t row) {
    const ShowField field = colors_[row].field;
    if (const auto chosen = chooseColor(hwnd(), std::get<Rgb>(showFieldValue(shown_, field))))
        change(field, *chosen);
}

void ShowPropertiesPage::chooseMusic() {
    FileChoice choice;
    choice.owner = hwnd();
    choice.title = L"The show's music";
    // Pairs of a shown name and its patterns, each ended by a null; the literal's own closing null
    // follows the last one and ends the list.
    choice.filter = L"Music (*.mid, *.rmi, *.wav, *.mp3, *.wma)\0*.mid;*.midi;*.rmi;*.wav;*.mp3;*.wma\0All files\0*.*\0";
    choice.start = shown_.music;
    if (const auto file = chooseFile(choice)) change(ShowField::Music, *file);
}

}  // namespace ssaver::win32
