#pragma once
// A show in the studio: its ShowDocument, the undo stack every edit goes
// through, and its saving. The stack's clean mark is the state last saved,
// so the window knows whether closing loses changes. A save into the folder
// the show came from moves the old show's files into a folder of their own
// beside it, kept while the show is edited, so that undoing past the save
// still finds every picture the commands refer to.
#include "studio/show_saving.h"
#include "studio/undo_stack.h"

#include <memory>
#include <string>
#include <vector>

namespace ssaver {

class EditedShow {
public:
    explicit EditedShow(ShowDocument document);  // opened, or new from pictures
    ~EditedShow();                               // removes the old shows' files kept for undo
    EditedShow(const EditedShow&) = delete;
    EditedShow& operator=(const EditedShow&) = delete;

    const ShowDocument& document() const { return document_; }
    UndoStack& undoStack() { return stack_; }
    const UndoStack& undoStack() const { return stack_; }
    void apply(std::unique_ptr<UndoCommand> edit) { stack_.push(std::move(edit)); }
    // A scan decoded these pictures: an edit that adds them need not have them decoded again.
    void notePicturesChecked(const CheckedPictures& pictures) { document_.checked.insert(pictures.begin(), pictures.end()); }

    // An edit since the last save, or a show never saved.
    bool hasUnsavedChanges() const { return document_.dataFolder.empty() || !stack_.isClean(); }

    // Into the show's data folder, replacing the show there; raises AppError
    // for a show never saved and for whatever saveShow refuses.
    MadeShow save(const PictureProgress& progress = {});
    // Into `folder`, which becomes the show's; a folder that holds files is
    // refused unless `replaceShow`.
    MadeShow saveAs(const std::string& folder, bool replaceShow, const PictureProgress& progress = {});

private:
    MadeShow saveTo(const std::string& folder, bool replaceShow, const PictureProgress& progress);

    ShowDocument document_;
    UndoStack stack_{document_};
    std::vector<std::string> keptFolders_;
};

}  // namespace ssaver
