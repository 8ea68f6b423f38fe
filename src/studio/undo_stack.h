#pragma once
// Every edit of a show is a command on one undo stack, arranged as Qt's
// QUndoStack arranges it: pushing a command does it; each command undoes and
// redoes itself; a command pushed right after one of the same id is offered
// to it to merge (consecutive changes of one field become one step), except
// onto the saved state; pushing after an undo drops the commands that could
// have been redone; and a clean mark records the saved state, so whether the
// show has unsaved changes is known.
#include "studio/show_document.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ssaver {

// Where a save moved pictures that commands still refer to: the new path of
// an old one, or the same path when it did not move.
using PictureMove = std::function<std::string(const std::string& oldPath)>;

class UndoCommand {
public:
    virtual ~UndoCommand() = default;
    virtual void redo(ShowDocument& document) = 0;
    virtual void undo(ShowDocument& document) = 0;
    // Commands of one id may merge; -1 never merges.
    virtual int id() const { return -1; }
    // Takes `next`'s change into this command when both change the same
    // thing; `next` is done already. False leaves both apart.
    virtual bool mergeWith(const UndoCommand& next) {
        (void)next;
        return false;
    }
    // A save moved pictures; commands that hold slides follow them.
    virtual void picturesMoved(const PictureMove& move) { (void)move; }
    // What the edit did, for "Undo ..." in a menu.
    virtual std::string text() const = 0;
};

class UndoStack {
public:
    explicit UndoStack(ShowDocument& document) : document_(document) {}

    // Does the command and keeps it for undo.
    void push(std::unique_ptr<UndoCommand> command);
    bool canUndo() const { return index_ > 0; }
    bool canRedo() const { return index_ < static_cast<int>(commands_.size()); }
    void undo();
    void redo();
    std::string undoText() const;
    std::string redoText() const;

    int count() const { return static_cast<int>(commands_.size()); }
    int index() const { return index_; }  // the commands done

    // The document as it is now is the saved one.
    void setClean();
    bool isClean() const { return index_ == cleanIndex_; }

    void picturesMoved(const PictureMove& move);

private:
    ShowDocument& document_;
    std::vector<std::unique_ptr<UndoCommand>> commands_;
    int index_ = 0;
    int cleanIndex_ = 0;  // -1: the saved state can no longer be reached
};

}  // namespace ssaver
