#pragma once
// The edits of a show's slide list, each a command of the undo stack. Slides
// are named by their 0-based place in the list when the edit is made; the
// stack replays edits in order, so the places hold on undo and redo. A place
// outside the list raises std::out_of_range when the command is made.
#include "studio/undo_stack.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ssaver {

// One field of a selection of slides. Changes of the same field of the same
// selection, one after another, merge into one step.
std::unique_ptr<UndoCommand> setSlideFieldEdit(const ShowDocument& document, std::vector<int> slides,
                                               SlideField field, int value);

// The selected slides, in their order, moved together to start at `place`
// of the list they leave (clamped to the ends).
std::unique_ptr<UndoCommand> moveSlidesEdit(const ShowDocument& document, std::vector<int> slides, int place);
// One place towards the start or the end, as the arrow keys do it.
std::unique_ptr<UndoCommand> moveSlidesUpEdit(const ShowDocument& document, std::vector<int> slides);
std::unique_ptr<UndoCommand> moveSlidesDownEdit(const ShowDocument& document, std::vector<int> slides);

std::unique_ptr<UndoCommand> removeSlidesEdit(const ShowDocument& document, std::vector<int> slides);

// New slides for `pictures`, each with `values`, inserted at `place` (the end when beyond it).
std::unique_ptr<UndoCommand> addPicturesEdit(const ShowDocument& document, std::vector<std::string> pictures,
                                             int place, SlideValues values = {});

// By picture file name as a person reads names ("2.jpg" before "10.jpg"), or
// by when each photo was taken as the maker's capture order has it; equal
// ones keep the order of their paths. Reading the capture times may raise
// AppError for a picture that cannot be read.
enum class SlideSorting { Name, CaptureTime };
std::unique_ptr<UndoCommand> sortSlidesEdit(const ShowDocument& document, SlideSorting sorting);

}  // namespace ssaver
