#pragma once
// What a show being edited holds for all its slides: the show settings file's
// values, the settings dialog's texts, description, picture and links, the
// preview picture, the icon, the music, and how the maker fits pictures.
#include "authoring/show_maker.h"

#include <string>
#include <variant>

namespace ssaver {

struct ShowWideValues {
    Rgb backgroundColor{0, 0, 0};
    Rgb stripColor{0, 0, 0};
    Rgb stripTextColor{255, 255, 255};
    Rgb coverColor{0, 0, 0};
    std::string stripText;   // the caption strip; shown only with a launch text
    std::string launchText;  // handed to a companion program after F12
    bool fitToWindow = false;
    int displayMode = -1;  // 0, 1, 2 switch to 640x480, 800x600, 1024x768; else the mode is kept
    bool spanAllMonitors = false;
    int soundMode = 1;  // 0 silent, 1 volume left alone, 2 the user's stored level
    std::string music;  // the music file the slides start; empty: none

    // The settings dialog.
    std::string webLinkTarget;
    std::string webLinkCaption;
    std::string emailAddress;
    std::string emailCaption;
    std::string dialogCaption;  // "Language.dat": written when any of the three is not empty
    std::string volumeLabel;
    std::string okButtonText;  // "&" marks the accelerator
    std::string description;   // "Settings.txt", as it will be loaded into the text box
    std::string authorPicture;  // stored as "Config.jpg" or "Config.bmp"; empty: the built-in picture
    std::string previewPicture;  // stored as "Preview.bmp"
    std::string icon;            // an icon file, stored under the screen saver's name
    std::string exeName = "ssaver.scr";  // the screen saver that plays the show; names the icon

    // Pictures larger than this are rescaled to fit inside it as the maker
    // does; 0 x 0 keeps every picture's size.
    PictureSize fitTo{0, 0};
    int quality = 90;

    bool operator==(const ShowWideValues&) const = default;
};

// A show-wide value edited on its own.
enum class ShowField {
    BackgroundColor, StripColor, StripTextColor, CoverColor,
    StripText, LaunchText, FitToWindow, DisplayMode, SpanAllMonitors, SoundMode, Music,
    WebLinkTarget, WebLinkCaption, EmailAddress, EmailCaption,
    DialogCaption, VolumeLabel, OkButtonText, Description, AuthorPicture, PreviewPicture, Icon, ExeName,
    FitTo, Quality,
};

using ShowValue = std::variant<bool, int, std::string, Rgb, PictureSize>;

ShowValue showFieldValue(const ShowWideValues& values, ShowField field);
// Raises std::bad_variant_access when the value is not of the field's type.
void setShowField(ShowWideValues& values, ShowField field, const ShowValue& value);

}  // namespace ssaver
