// The studio's edits on one undo stack: each edit does and undoes itself and
// the whole table comes back on redo; consecutive changes of one field of the
// same slides merge into one step, never onto the saved state; the clean mark
// tells the saved state apart.
#include "studio/edited_show.h"
#include "studio/show_field_edit.h"
#include "studio/slide_edits.h"

#include "base/error.h"
#include "studio_workspace.h"

#include <doctest/doctest.h>

#include <functional>
#include <string>
#include <vector>

using namespace ssaver;
using namespace ssaver::testing;

namespace {

// Five pictures whose names, taken as text, as numbers and by capture time,
// sort three different ways.
struct FivePictures : StudioWorkspace {
    // The slides name pictures inside this workspace, so the document is of use only while the
    // fixture lives. The clean mark test hands this very document to an UndoStack and reads the
    // changed values back from it.
    ShowDocument document;
    FivePictures() {
        // The number is an hour counted from kMay1. As text the names sort 10, 2, a, b, c; with
        // numbers by value 2, 10, a, b, c; by hour 10, b, 2, a, c.
        const std::pair<const char*, std::int64_t> pictures[] = {
            {"c.jpg", 5}, {"10.jpg", 1}, {"a.jpg", 4}, {"2.jpg", 3}, {"b.jpg", 2}};
        for (const auto& [name, hour] : pictures) {
            const std::string path = addJpeg(name, 8, 8, 100);
            // The sort by capture time is expected to follow this file time, so the hours in the
            // table decide that order and not the moment each file was written.
            setModified(path, kMay1 + hour * 3600);
            document.slides.push_back({path, SlideValues{}});
        }
    }
};

// What slidesText gives for the untouched show: each slide's name, display seconds, transition and
// transition delay. SlideValues{} therefore has to mean 5 seconds, a random transition and 20 ms,
// or the REQUIRE at the start of each row fails.
const std::string kBefore = "c.jpg 5s random 20ms | 10.jpg 5s random 20ms | a.jpg 5s random 20ms | "
                            "2.jpg 5s random 20ms | b.jpg 5s random 20ms";

using Edits = std::function<void(EditedShow&)>;

// The command is handed over with its ownership: the rows pass a fresh one straight from the
// function that builds it.
void edit(EditedShow& show, std::unique_ptr<UndoCommand> command) { show.apply(std::move(command)); }

// The last three fields go together: showText reads the value, showAfter is its text after the
// edits and after the redo, showBefore its text once all is undone. A row about slides alone
// leaves them out.
struct EditRow {
    const char* name;
    Edits edits;
    int steps;          // on the undo stack after the edits
    std::string after;  // the slides; "" for the same as before
    std::function<std::string(const ShowDocument&)> showText = {};  // a show-wide value, when the row is about one
    std::string showAfter = {};
    std::string showBefore = {};
};

}  // namespace

TEST_CASE("studio edits: each row's edits, undone to the start and redone to their end") {
    // The written return type keeps this a reference; without it the lambda would return a copy of
    // the document. The rows call doc(s) anew for each edit, so an edit is built from what the one
    // before it left.
    const auto doc = [](EditedShow& show) -> const ShowDocument& { return show.document(); };
    // With both texts empty this gives "/", which is the text the caption row expects after the
    // undo.
    const auto caption = [](const ShowDocument& d) { return d.show.stripText + "/" + d.show.launchText; };
    const auto background = [](const ShowDocument& d) {
        const Rgb& c = d.show.backgroundColor;
        return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
    };
    const EditRow rows[] = {
        {"slide 3 gets transition 45 and 7 seconds",
         [&](EditedShow& s) {
             // Slides are given by index from 0, so {2} is slide 3, a.jpg. The two edits change
             // different fields and stay two steps, though they follow each other on the same
             // slide.
             edit(s, setSlideFieldEdit(doc(s), {2}, SlideField::TransitionStyle, 45));
             edit(s, setSlideFieldEdit(doc(s), {2}, SlideField::DisplaySeconds, 7));
         },
         2,
         "c.jpg 5s random 20ms | 10.jpg 5s random 20ms | a.jpg 7s #45 20ms | 2.jpg 5s random 20ms | b.jpg 5s random 20ms"},
        {"a selection of three shows without transition at a slower speed",
         [&](EditedShow& s) {
             // The selection is given out of order here and sorted in the next edit; both must
             // reach slides 1, 3 and 5. The changed field differs, hence two steps.
             edit(s, setSlideFieldEdit(doc(s), {4, 0, 2}, SlideField::TransitionStyle, kNoTransition));
             edit(s, setSlideFieldEdit(doc(s), {0, 2, 4}, SlideField::TransitionDelay, 60));
         },
         2,
         "c.jpg 5s none 60ms | 10.jpg 5s random 20ms | a.jpg 5s none 60ms | 2.jpg 5s random 20ms | b.jpg 5s none 60ms"},
        {"the time of slide 2 typed digit by digit is one step",
         [&](EditedShow& s) {
             // Each value merges into the step before it, so the stack holds one step from 5 to
             // 120 seconds, and a single undo skips 12 and 1.
             for (const int seconds : {1, 12, 120}) edit(s, setSlideFieldEdit(doc(s), {1}, SlideField::DisplaySeconds, seconds));
         },
         1,
         "c.jpg 5s random 20ms | 10.jpg 120s random 20ms | a.jpg 5s random 20ms | 2.jpg 5s random 20ms | b.jpg 5s random 20ms"},
        {"a transition set back to random after an effect",
         [&](EditedShow& s) {
             // The merged step ends where it began, at random, and still counts as one: the stack
             // is not expected to drop a step that changes nothing in the end.
             edit(s, setSlideFieldEdit(doc(s), {0}, SlideField::TransitionStyle, 12));
             edit(s, setSlideFieldEdit(doc(s), {0}, SlideField::TransitionStyle, kRandomStyle));
         },
         1, kBefore},
        {"the music starts at slide 2 and loops",
         [&](EditedShow& s) {
             // The start comes first because the loop belongs to a slide that starts the music.
             // They are two fields, so undo takes the loop off before the start.
             edit(s, setSlideFieldEdit(doc(s), {1}, SlideField::StartsMusic, 1));
             edit(s, setSlideFieldEdit(doc(s), {1}, SlideField::LoopMusic, 1));
         },
         2,
         "c.jpg 5s random 20ms | 10.jpg 5s random 20ms music loop | a.jpg 5s random 20ms | 2.jpg 5s random 20ms | "
         "b.jpg 5s random 20ms"},
        {"slide 5 to the front", [&](EditedShow& s) { edit(s, moveSlidesEdit(doc(s), {4}, 0)); }, 1,
         "b.jpg 5s random 20ms | c.jpg 5s random 20ms | 10.jpg 5s random 20ms | a.jpg 5s random 20ms | 2.jpg 5s random 20ms"},
        {"slides 2 and 4 one up: they go together", [&](EditedShow& s) { edit(s, moveSlidesUpEdit(doc(s), {3, 1})); }, 1,
         "10.jpg 5s random 20ms | 2.jpg 5s random 20ms | c.jpg 5s random 20ms | a.jpg 5s random 20ms | b.jpg 5s random 20ms"},
        {"slide 1 down twice",
         [&](EditedShow& s) {
             // After the first move c.jpg stands at index 1, which is why the second edit names
             // {1}. The order goes from c, 10, a to 10, c, a and then 10, a, c, and the two moves
             // do not merge.
             edit(s, moveSlidesDownEdit(doc(s), {0}));
             edit(s, moveSlidesDownEdit(doc(s), {1}));
         },
         2,
         "10.jpg 5s random 20ms | a.jpg 5s random 20ms | c.jpg 5s random 20ms | 2.jpg 5s random 20ms | b.jpg 5s random 20ms"},
        {"the last slide down stays last", [&](EditedShow& s) { edit(s, moveSlidesDownEdit(doc(s), {4})); }, 1, kBefore},
        {"slides 2 and 4 removed, then the new slide 1",
         [&](EditedShow& s) {
             // Both indices refer to the list before the removal: 10.jpg and 2.jpg go, leaving c,
             // a, b. The next edit is built from that shorter list, so its index 0 is c.jpg.
             edit(s, removeSlidesEdit(doc(s), {1, 3}));
             edit(s, removeSlidesEdit(doc(s), {0}));
         },
         2, "a.jpg 5s random 20ms | b.jpg 5s random 20ms"},
        {"two pictures added at place 2 with their own time",
         [&](EditedShow& s) {
             // Place 1 is an index from 0, so the pictures go in ahead of 10.jpg and keep their
             // given order. SlideValues{9, 3, 40} reads as 9 seconds, effect 3 and 40 ms.
             edit(s, addPicturesEdit(doc(s), {"x.jpg", "y.png"}, 1, SlideValues{9, 3, 40}));
         },
         1,
         "c.jpg 5s random 20ms | x.jpg 9s #3 40ms | y.png 9s #3 40ms | 10.jpg 5s random 20ms | a.jpg 5s random 20ms | "
         "2.jpg 5s random 20ms | b.jpg 5s random 20ms"},
        {"a picture added beyond the end comes last",
         [&](EditedShow& s) { edit(s, addPicturesEdit(doc(s), {"z.bmp"}, 99)); }, 1,
         kBefore + " | z.bmp 5s random 20ms"},
        {"sorted by name, numbers by their value", [&](EditedShow& s) { edit(s, sortSlidesEdit(doc(s), SlideSorting::Name)); },
         1,
         "2.jpg 5s random 20ms | 10.jpg 5s random 20ms | a.jpg 5s random 20ms | b.jpg 5s random 20ms | c.jpg 5s random 20ms"},
        {"sorted by capture time, after a change of slide 1 that moves with it",
         [&](EditedShow& s) {
             // The 8 seconds mark c.jpg, so the row shows that sorting moves a slide together with
             // its values: c.jpg has the latest hour and must end last, still with 8s.
             edit(s, setSlideFieldEdit(doc(s), {0}, SlideField::DisplaySeconds, 8));
             edit(s, sortSlidesEdit(doc(s), SlideSorting::CaptureTime));
         },
         2,
         "10.jpg 5s random 20ms | b.jpg 5s random 20ms | 2.jpg 5s random 20ms | a.jpg 5s random 20ms | c.jpg 8s random 20ms"},
        {"caption and launch text",
         [&](EditedShow& s) {
             // The slides stay as they were, so the row leaves their text empty and lets caption
             // tell the states apart: "/" before, "Press F12/go" after.
             edit(s, setShowFieldEdit(doc(s), ShowField::StripText, std::string("Press F12")));
             edit(s, setShowFieldEdit(doc(s), ShowField::LaunchText, std::string("go")));
         },
         2, "", caption, "Press F12/go", "/"},
        {"the background colour chosen three times is one step",
         [&](EditedShow& s) {
             // Show-wide fields merge as slide fields do: one step leads from 0,0,0 to 30,0,5, and
             // the undo does not stop at red 20 or 10.
             for (const int red : {10, 20, 30}) edit(s, setShowFieldEdit(doc(s), ShowField::BackgroundColor, Rgb{red, 0, 5}));
         },
         1, "", background, "30,0,5", "0,0,0"},
    };
    // Each row starts with its own pictures and its own show, so no row sees the steps or files of
    // another.
    for (const EditRow& row : rows) {
        CAPTURE(row.name);
        FivePictures five;
        EditedShow show(five.document);
        REQUIRE(slidesText(show.document()) == kBefore);
        row.edits(show);
        const std::string after = row.after.empty() ? kBefore : row.after;
        // Counted before the undo loop, while all the row's steps are done; a merge that fails to
        // happen, or one too many, shows here even when the slides come out right.
        CHECK(show.undoStack().count() == row.steps);
        CHECK(slidesText(show.document()) == after);
        // An empty std::function tests false; calling it would throw std::bad_function_call, so
        // rows without a show-wide value must be skipped here and below.
        if (row.showText) CHECK(row.showText(show.document()) == row.showAfter);
        while (show.undoStack().canUndo()) show.undoStack().undo();
        // Compares the documents themselves, since slidesText tells nothing of show-wide values
        // such as the caption.
        CHECK(show.document().sameShow(five.document));
        if (row.showText) CHECK(row.showText(show.document()) == row.showBefore);
        while (show.undoStack().canRedo()) show.undoStack().redo();
        CHECK(slidesText(show.document()) == after);
        if (row.showText) CHECK(row.showText(show.document()) == row.showAfter);
    }
}

TEST_CASE("studio edits: a slide that no longer starts the music stops looping it, and the undo gives both back") {
    FivePictures five;
    EditedShow show(five.document);
    // The reference is kept across the edits below and is expected to show the document's present
    // state after each of them.
    const auto& d = show.document();
    show.apply(setSlideFieldEdit(d, {1}, SlideField::StartsMusic, 1));
    show.apply(setSlideFieldEdit(d, {1}, SlideField::LoopMusic, 1));
    const std::string looping = slidesText(d);
    REQUIRE(looping.find("10.jpg 5s random 20ms music loop") != std::string::npos);
    // One edit has to clear two fields: the start it names and the loop that hangs on it. A single
    // undo must then bring both back, because no second step holds the loop.
    show.apply(setSlideFieldEdit(d, {1}, SlideField::StartsMusic, 0));
    CHECK(slidesText(d) == kBefore);  // a loop without its start the save would refuse
    show.undoStack().undo();
    CHECK(slidesText(d) == looping);
    show.undoStack().redo();
    CHECK(slidesText(d) == kBefore);
}

TEST_CASE("studio edits: only changes of one field of the same slides merge") {
    FivePictures five;
    EditedShow show(five.document);
    const auto& d = show.document();
    show.apply(setSlideFieldEdit(d, {0, 1}, SlideField::DisplaySeconds, 3));
    // The order of the indices does not matter for a merge: {0, 1} and {1, 0} are the same slides,
    // so the count stays at 1.
    show.apply(setSlideFieldEdit(d, {1, 0}, SlideField::DisplaySeconds, 4));  // the same selection
    CHECK(show.undoStack().count() == 1);
    show.apply(setSlideFieldEdit(d, {0}, SlideField::DisplaySeconds, 6));  // another selection
    show.apply(setSlideFieldEdit(d, {0}, SlideField::TransitionDelay, 6));  // another field
    show.apply(setShowFieldEdit(d, ShowField::StripText, std::string("a")));
    show.apply(setShowFieldEdit(d, ShowField::LaunchText, std::string("b")));  // another show field
    // One merged step, then one each for the other selection, the other slide field, the caption
    // and the launch text: 1 + 4 = 5.
    CHECK(show.undoStack().count() == 5);

    // An edit between two changes of one field keeps them apart.
    show.apply(setShowFieldEdit(d, ShowField::StripText, std::string("c")));
    CHECK(show.undoStack().count() == 6);
    show.undoStack().undo();
    // Had "c" merged into the step that set "a", this undo would have taken the caption back past
    // "a".
    CHECK(d.show.stripText == "a");
    CHECK(show.undoStack().undoText() == "change a show setting");
    // A new edit after an undo drops the one that could have been redone.
    show.apply(setSlideFieldEdit(d, {4}, SlideField::TransitionStyle, 7));
    CHECK_FALSE(show.undoStack().canRedo());
    // The undone caption step is dropped and the new one takes its place, so five steps plus one
    // make 6 again.
    CHECK(show.undoStack().count() == 6);
    CHECK(show.undoStack().undoText() == "change the transition of slide 5");

    // Five slides have the indices 0 to 4, so 5 is the first one out of range. Both refusals come
    // while the edit is built, before anything could reach the stack.
    CHECK_THROWS_AS(setSlideFieldEdit(d, {5}, SlideField::DisplaySeconds, 1), std::out_of_range);
    CHECK_THROWS_AS(setShowFieldEdit(d, ShowField::StripText, 3), std::bad_variant_access);
}

TEST_CASE("studio edits: the clean mark is the saved state") {
    FivePictures five;
    UndoStack stack(five.document);
    CHECK(stack.isClean());
    stack.push(setSlideFieldEdit(five.document, {0}, SlideField::DisplaySeconds, 1));
    CHECK_FALSE(stack.isClean());
    stack.undo();
    CHECK(stack.isClean());
    stack.redo();
    // The mark now sits after step 1, with slide 1 at 1 second. The checks below turn on that
    // position.
    stack.setClean();
    CHECK(stack.isClean());

    // The next change of the same field is a step of its own: merged, it
    // would change the saved state and undo could not reach it.
    stack.push(setSlideFieldEdit(five.document, {0}, SlideField::DisplaySeconds, 2));
    CHECK(stack.count() == 2);
    CHECK_FALSE(stack.isClean());
    stack.undo();
    CHECK(stack.isClean());
    // The undo lands exactly on the marked state: 1 second, neither the 2 of the later step nor
    // the 5 of the start.
    CHECK(five.document.slides[0].values.displaySeconds == 1);

    // Undone past the saved state, a new edit makes it unreachable.
    stack.undo();
    CHECK_FALSE(stack.isClean());
    // This push drops the undone steps, and the marked state with them. Back at the start after
    // the next undo, the stack must not report clean, as no sequence of undo and redo leads to the
    // saved state any more.
    stack.push(setSlideFieldEdit(five.document, {1}, SlideField::DisplaySeconds, 9));
    stack.undo();
    CHECK_FALSE(stack.isClean());
}

TEST_CASE("studio edits: a show never saved has unsaved changes; save needs a folder") {
    FivePictures five;
    EditedShow show(five.document);
    // Nothing has been edited, so the answer rests on the show having no data folder and not on
    // the undo stack alone.
    CHECK(show.hasUnsavedChanges());
    CHECK_THROWS_WITH_AS(show.save(), "the show has no data folder yet: save it as a new one", AppError);
}
