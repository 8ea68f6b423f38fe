/*
 * Makes the command that sets one show-wide value. It holds the new value and the one it replaces,
 * which it reads from the document when it is made, so it must be made from the state it will be
 * applied to.
 */
#include "studio/show_field_edit.h"

namespace ssaver {

namespace {

// Shared by the edits of all fields, so mergeWith has to compare the fields itself.
constexpr int kShowFieldEditId = 2;

class SetShowField final : public UndoCommand {
public:
    SetShowField(const ShowDocument& document, ShowField field, ShowValue value)
        : field_(field), value_(std::move(value)), before_(showFieldValue(document.show, field)) {
        // A value of the wrong type is refused here, before the command can reach the stack.
        if (value_.index() != before_.index()) throw std::bad_variant_access();
    }
    void redo(ShowDocument& document) override { setShowField(document.show, field_, value_); }
    void undo(ShowDocument& document) override { setShowField(document.show, field_, before_); }
    int id() const override { return kShowFieldEditId; }
    bool mergeWith(const UndoCommand& next) override {
        // The cast holds only for a command with the same id.
        const auto& other = static_cast<const SetShowField&>(next);
        if (other.field_ != field_) return false;
        // before_ stays: red to green to blue merges into one step, and its undo gives red.
        value_ = other.value_;
        return true;
    }
    void picturesMoved(const PictureMove& move) override {
        if (field_ != ShowField::Music && field_ != ShowField::AuthorPicture && field_ != ShowField::PreviewPicture &&
            field_ != ShowField::Icon)
            return;
        // Both values may name a moved file, one for redo and one for undo. An empty path names
        // none and stays empty.
        for (ShowValue* value : {&value_, &before_})
            if (auto* path = std::get_if<std::string>(value); path && !path->empty()) *path = move(*path);
    }
    std::string text() const override { return "change a show setting"; }

private:
    ShowField field_;
    ShowValue value_;
    ShowValue before_;
};

}  // namespace

std::unique_ptr<UndoCommand> setShowFieldEdit(const ShowDocument& document, ShowField field, ShowValue value) {
    return std::make_unique<SetShowField>(document, field, std::move(value));
}

}  // namespace ssaver
