/*
 * Lets one show-wide value be read or set by its ShowField, so callers need no code for each
 * field. memberOf is the single table from field to struct member, and both showFieldValue and
 * setShowField visit the member pointer it returns, so they cannot disagree about which member a
 * field means. The type of that member decides which alternative of ShowValue is used.
 */
#include "studio/show_wide_values.h"

#include <type_traits>

namespace ssaver {

namespace {

using Member = std::variant<bool ShowWideValues::*, int ShowWideValues::*, std::string ShowWideValues::*,
                            Rgb ShowWideValues::*, PictureSize ShowWideValues::*>;

// A new ShowField needs a case here, and a member of a new type also needs an alternative in both
// Member and ShowValue.
Member memberOf(ShowField field) {
    using V = ShowWideValues;
    switch (field) {
    case ShowField::BackgroundColor: return &V::backgroundColor;
    case ShowField::StripColor: return &V::stripColor;
    case ShowField::StripTextColor: return &V::stripTextColor;
    case ShowField::CoverColor: return &V::coverColor;
    case ShowField::StripText: return &V::stripText;
    case ShowField::LaunchText: return &V::launchText;
    case ShowField::FitToWindow: return &V::fitToWindow;
    case ShowField::DisplayMode: return &V::displayMode;
    case ShowField::SpanAllMonitors: return &V::spanAllMonitors;
    case ShowField::SoundMode: return &V::soundMode;
    case ShowField::Music: return &V::music;
    case ShowField::WebLinkTarget: return &V::webLinkTarget;
    case ShowField::WebLinkCaption: return &V::webLinkCaption;
    case ShowField::EmailAddress: return &V::emailAddress;
    case ShowField::EmailCaption: return &V::emailCaption;
    case ShowField::DialogCaption: return &V::dialogCaption;
    case ShowField::VolumeLabel: return &V::volumeLabel;
    case ShowField::OkButtonText: return &V::okButtonText;
    case ShowField::Description: return &V::description;
    case ShowField::AuthorPicture: return &V::authorPicture;
    case ShowField::PreviewPicture: return &V::previewPicture;
    case ShowField::Icon: return &V::icon;
    case ShowField::ExeName: return &V::exeName;
    case ShowField::FitTo: return &V::fitTo;
    case ShowField::Quality: return &V::quality;
    }
    // Reached only by a number outside the enumeration, as every named field returns above.
    return &V::stripText;
}

}  // namespace

// Returns a copy, so changing the result leaves the values as they were.
ShowValue showFieldValue(const ShowWideValues& values, ShowField field) {
    return std::visit([&](auto member) -> ShowValue { return values.*member; }, memberOf(field));
}

void setShowField(ShowWideValues& values, ShowField field, const ShowValue& value) {
    std::visit(
        [&](auto member) {
            using Type = std::remove_reference_t<decltype(values.*member)>;
            // The held type must match exactly: an int given for a bool field such as FitToWindow
            // throws and is not converted. std::get throws before the assignment, so the old value
            // stays.
            values.*member = std::get<Type>(value);
        },
        memberOf(field));
}

}  // namespace ssaver
