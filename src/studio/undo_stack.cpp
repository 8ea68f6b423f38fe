#include "studio/undo_stack.h"

namespace ssaver {

void UndoStack::push(std::unique_ptr<UndoCommand> command) {
    command->redo(document_);
    commands_.resize(static_cast<std::size_t>(index_));
    if (cleanIndex_ > index_) cleanIndex_ = -1;
    // A merge into the saved state's last command would change the saved
    // state itself, and the show would seem clean after an edit.
    if (index_ > 0 && index_ != cleanIndex_) {
        UndoCommand& last = *commands_.back();
        if (last.id() != -1 && last.id() == command->id() && last.mergeWith(*command)) return;
    }
    commands_.push_back(std::move(command));
    ++index_;
}

void UndoStack::undo() {
    if (!canUndo()) return;
    --index_;
    commands_[static_cast<std::size_t>(index_)]->undo(document_);
}

void UndoStack::redo() {
    if (!canRedo()) return;
    commands_[static_cast<std::size_t>(index_)]->redo(document_);
    ++index_;
}

std::string UndoStack::undoText() const {
    return canUndo() ? commands_[static_cast<std::size_t>(index_ - 1)]->text() : std::string();
}

std::string UndoStack::redoText() const {
    return canRedo() ? commands_[static_cast<std::size_t>(index_)]->text() : std::string();
}

void UndoStack::setClean() { cleanIndex_ = index_; }

void UndoStack::picturesMoved(const PictureMove& move) {
    for (const auto& command : commands_) command->picturesMoved(move);
}

}  // namespace ssaver
