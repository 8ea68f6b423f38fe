/*
 * Builds the undoable edits of a show's slide list: setting a value, moving, removing, adding and
 * sorting. The functions at the end check or clamp their input against the document and return a
 * command; the document changes only when the command's redo runs. Commands store places in the
 * list, so redo and undo must meet the list in the state they expect, in strict turn. Moving and
 * sorting share one command, which differs only in the order it is given. Commands that hold
 * slides of their own must also follow pictures whose files move.
 */
#include "studio/slide_edits.h"

#include "authoring/capture_time.h"
#include "authoring/picture_folder.h"
#include "base/utf8_path.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <numeric>
#include <stdexcept>
#include <utility>

namespace ssaver {

namespace {

// Shared by every SetSlideField, whatever its field or slides; mergeWith tells those apart.
constexpr int kSlideFieldEditId = 1;

// Returns the places sorted and without duplicates: 3, 1, 3 becomes 1, 3. The code below depends
// on this for binary search, for removing from the back and for comparing two selections. A place
// outside the list throws, and an empty selection is allowed.
std::vector<int> checkedSelection(const ShowDocument& document, std::vector<int> slides) {
    std::sort(slides.begin(), slides.end());
    slides.erase(std::unique(slides.begin(), slides.end()), slides.end());
    for (const int slide : slides)
        if (slide < 0 || slide >= static_cast<int>(document.slides.size()))
            throw std::out_of_range("no slide at place " + std::to_string(slide));
    return slides;
}

// One slide is named by its place counted from 1, several by their number: {4} gives "slide 5",
// {1, 4} gives "2 slides".
std::string slidesText(const std::vector<int>& slides) {
    return slides.size() == 1 ? "slide " + std::to_string(slides.front() + 1) : std::to_string(slides.size()) + " slides";
}

std::string fieldText(SlideField field) {
    switch (field) {
    case SlideField::DisplaySeconds: return "display time";
    case SlideField::TransitionStyle: return "transition";
    case SlideField::TransitionDelay: return "speed";
    case SlideField::StartsMusic: return "music start";
    case SlideField::LoopMusic: return "music loop";
    }
    return "value";
}

// Sets one field to the same value on each selected slide. before_[i] holds the old values of
// slides_[i], taken when the command is made, so it must be made from the document as it stands
// just before redo.
class SetSlideField final : public UndoCommand {
public:
    SetSlideField(const ShowDocument& document, std::vector<int> slides, SlideField field, int value)
        : slides_(checkedSelection(document, std::move(slides))), field_(field), value_(value) {
        // Whole: a field's change may change another with it (the music's start its loop).
        for (const int slide : slides_) before_.push_back(document.slides[static_cast<std::size_t>(slide)].values);
    }
    void redo(ShowDocument& document) override {
        for (const int slide : slides_) setSlideField(document.slides[static_cast<std::size_t>(slide)], field_, value_);
    }
    void undo(ShowDocument& document) override {
        for (std::size_t i = 0; i < slides_.size(); ++i)
            document.slides[static_cast<std::size_t>(slides_[i])].values = before_[i];
    }
    int id() const override { return kSlideFieldEditId; }
    // Joins a following edit of the same field and slides into this one. before_ stays as it is,
    // so changing a display time from 5 to 6 and then to 7 leaves one command whose undo gives 5.
    // The cast is valid only for another SetSlideField, so ids have to be compared before the
    // call.
    bool mergeWith(const UndoCommand& next) override {
        const auto& other = static_cast<const SetSlideField&>(next);
        if (other.field_ != field_ || other.slides_ != slides_) return false;
        value_ = other.value_;
        return true;
    }
    std::string text() const override { return "change the " + fieldText(field_) + " of " + slidesText(slides_); }

private:
    std::vector<int> slides_;
    SlideField field_;
    int value_;
    std::vector<SlideValues> before_;
};

// A new order of the whole list: after[i] is before[order[i]].
class ReorderSlides final : public UndoCommand {
public:
    ReorderSlides(std::vector<int> order, std::string text) : order_(std::move(order)), text_(std::move(text)) {}
    void redo(ShowDocument& document) override {
        std::vector<Slide> after;
        // Slides are moved out, not copied, so order_ must hold every place exactly once; a
        // repeated place would yield an emptied slide.
        for (const int from : order_) after.push_back(std::move(document.slides[static_cast<std::size_t>(from)]));
        document.slides = std::move(after);
    }
    // Puts each slide back where redo took it from. With the order 2, 0, 1, redo turns A B C into
    // C A B; undo then sends C to place 2, A to 0 and B to 1.
    void undo(ShowDocument& document) override {
        std::vector<Slide> before(document.slides.size());
        for (std::size_t i = 0; i < order_.size(); ++i)
            before[static_cast<std::size_t>(order_[i])] = std::move(document.slides[i]);
        document.slides = std::move(before);
    }
    std::string text() const override { return text_; }

private:
    std::vector<int> order_;
    std::string text_;
};

// Gives the order in which the moved slides stand together, starting at place, which counts among
// the slides that stay. With 5 slides, moved 1 and 3 and place 2, the rest is 0, 2, 4 and the
// result 0, 2, 1, 3, 4. moved must be sorted for the binary search.
std::vector<int> movedOrder(std::size_t count, const std::vector<int>& moved, int place) {
    std::vector<int> rest;
    for (int slide = 0; slide < static_cast<int>(count); ++slide)
        if (!std::binary_search(moved.begin(), moved.end(), slide)) rest.push_back(slide);
    // Keeps the insertion point inside rest: -1 becomes the front, and anything too large the end.
    place = std::clamp(place, 0, static_cast<int>(rest.size()));
    rest.insert(rest.begin() + place, moved.begin(), moved.end());
    return rest;
}

// Keeps full copies of the removed slides, as the document no longer holds them once redo has run.
class RemoveSlides final : public UndoCommand {
public:
    RemoveSlides(const ShowDocument& document, std::vector<int> slides)
        : slides_(checkedSelection(document, std::move(slides))) {
        for (const int slide : slides_) removed_.push_back(document.slides[static_cast<std::size_t>(slide)]);
    }
    void redo(ShowDocument& document) override {
        // From the highest place down, because erasing a slide shifts those after it and would
        // make the later places wrong.
        for (auto slide = slides_.rbegin(); slide != slides_.rend(); ++slide)
            document.slides.erase(document.slides.begin() + *slide);
    }
    void undo(ShowDocument& document) override {
        // From the lowest place up, so each slide finds the ones before it already back. With B
        // and D removed from A B C D E, B goes in at 1 and then D at 3.
        for (std::size_t i = 0; i < slides_.size(); ++i)
            document.slides.insert(document.slides.begin() + slides_[i], removed_[i]);
    }
    // The removed slides are outside the document, so their paths must be updated here, or undo
    // would bring back slides that name the old files.
    void picturesMoved(const PictureMove& move) override {
        for (Slide& slide : removed_) slide.picture = move(slide.picture);
    }
    std::string text() const override { return "remove " + slidesText(slides_); }

private:
    std::vector<int> slides_;
    std::vector<Slide> removed_;
};

// Inserts a run of slides at one place. place_ must lie within the list, which addPicturesEdit
// sees to by clamping.
class AddSlides final : public UndoCommand {
public:
    AddSlides(std::vector<Slide> added, int place) : added_(std::move(added)), place_(place) {}
    void redo(ShowDocument& document) override {
        // Copies the slides in, so added_ stays whole for another redo after an undo.
        document.slides.insert(document.slides.begin() + place_, added_.begin(), added_.end());
    }
    void undo(ShowDocument& document) override {
        const auto first = document.slides.begin() + place_;
        // Takes out as many slides as were added, by place alone, so later edits must have been
        // undone first.
        document.slides.erase(first, first + static_cast<std::ptrdiff_t>(added_.size()));
    }
    void picturesMoved(const PictureMove& move) override {
        for (Slide& slide : added_) slide.picture = move(slide.picture);
    }
    std::string text() const override {
        return added_.size() == 1 ? "add a picture" : "add " + std::to_string(added_.size()) + " pictures";
    }

private:
    std::vector<Slide> added_;
    int place_;
};

std::vector<int> identityOrder(std::size_t count) {
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

}  // namespace

std::unique_ptr<UndoCommand> setSlideFieldEdit(const ShowDocument& document, std::vector<int> slides,
                                               SlideField field, int value) {
    return std::make_unique<SetSlideField>(document, std::move(slides), field, value);
}

// The selection is checked here already, because movedOrder needs it sorted and the text needs the
// count without duplicates.
std::unique_ptr<UndoCommand> moveSlidesEdit(const ShowDocument& document, std::vector<int> slides, int place) {
    const std::vector<int> moved = checkedSelection(document, std::move(slides));
    return std::make_unique<ReorderSlides>(movedOrder(document.slides.size(), moved, place), "move " + slidesText(moved));
}

std::unique_ptr<UndoCommand> moveSlidesUpEdit(const ShowDocument& document, std::vector<int> slides) {
    const std::vector<int> moved = checkedSelection(document, std::move(slides));
    // One place above the first selected slide. Of 5 slides, 2 and 3 go to place 1, giving 0, 2,
    // 3, 1, 4. At the top this asks for -1, which movedOrder clamps to 0. A scattered selection is
    // drawn together.
    return moveSlidesEdit(document, moved, moved.empty() ? 0 : moved.front() - 1);
}

std::unique_ptr<UndoCommand> moveSlidesDownEdit(const ShowDocument& document, std::vector<int> slides) {
    const std::vector<int> moved = checkedSelection(document, std::move(slides));
    // The place counts only the slides that stay, so one more than the first is enough for a block
    // of any length: 1 and 2 of 5 go to place 2, giving 0, 3, 1, 2, 4.
    return moveSlidesEdit(document, moved, moved.empty() ? 0 : moved.front() + 1);
}

std::unique_ptr<UndoCommand> removeSlidesEdit(const ShowDocument& document, std::vector<int> slides) {
    return std::make_unique<RemoveSlides>(document, std::move(slides));
}

std::unique_ptr<UndoCommand> addPicturesEdit(const ShowDocument& document, std::vector<std::string> pictures,
                                             int place, SlideValues values) {
    std::vector<Slide> added;
    // Every new slide starts with the same values.
    for (std::string& picture : pictures) added.push_back({std::move(picture), values});
    // A place past the end appends, and a negative one inserts at the front.
    place = std::clamp(place, 0, static_cast<int>(document.slides.size()));
    return std::make_unique<AddSlides>(std::move(added), place);
}

std::unique_ptr<UndoCommand> sortSlidesEdit(const ShowDocument& document, SlideSorting sorting) {
    const std::vector<Slide>& slides = document.slides;
    // Places are sorted instead of slides, since ReorderSlides needs the order to be able to undo
    // it.
    std::vector<int> order = identityOrder(slides.size());
    const auto path = [&](int slide) -> const std::string& { return slides[static_cast<std::size_t>(slide)].picture; };
    if (sorting == SlideSorting::Name) {
        const auto name = [&](int slide) { return utf8Of(pathFromUtf8(path(slide)).filename()); };
        // When neither name comes before the other, the full path decides, so equal names from
        // different folders get a fixed order. Slides of the very same path keep their present
        // order, as the sort is stable.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            if (naturalLess(name(a), name(b))) return true;
            if (naturalLess(name(b), name(a))) return false;
            return path(a) < path(b);
        });
        return std::make_unique<ReorderSlides>(std::move(order), "sort the slides by name");
    }
    std::vector<std::int64_t> taken;
    // Fetched once for each slide before sorting, so that the comparisons work on fixed numbers.
    for (const Slide& slide : slides) taken.push_back(captureTimeOf(slide.picture));
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const auto at = taken[static_cast<std::size_t>(a)], bt = taken[static_cast<std::size_t>(b)];
        // Earlier pictures come first; equal times fall back to the path.
        return at != bt ? at < bt : path(a) < path(b);
    });
    return std::make_unique<ReorderSlides>(std::move(order), "sort the slides by capture time");
}

}  // namespace ssaver
