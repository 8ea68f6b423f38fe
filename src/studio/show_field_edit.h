#pragma once
// The edit of one show-wide value, a command of the undo stack. Changes of
// the same value one after another (a colour chooser's moves, typing in a
// text box) merge into one step.
#include "studio/undo_stack.h"

#include <memory>

namespace ssaver {

// Raises std::bad_variant_access when `value` is not of the field's type.
std::unique_ptr<UndoCommand> setShowFieldEdit(const ShowDocument& document, ShowField field, ShowValue value);

}  // namespace ssaver
