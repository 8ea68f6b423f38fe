#pragma once
// The show settings file "Data.dat": positional, one value per line, each line's
// meaning given by its number alone (counted from 1), no keys and no comments.
// Every reader and writer of the file takes the numbers from here. A colour is
// three lines from the number given: red, green, blue. Lines not named here are
// used by no reader and written empty.
namespace ssaver {

constexpr const char* kShowSettingsFile = "Data.dat";

namespace show_settings_line {
constexpr int kStripText = 3;        // the caption strip's text; empty: no strip
constexpr int kWebLinkTarget = 4;    // the settings dialog's web link: what it opens
constexpr int kWebLinkCaption = 5;   // and its text
constexpr int kEmailAddress = 6;     // the settings dialog's e-mail link: the address behind "mailto:"
constexpr int kEmailCaption = 7;     // and its text
constexpr int kBackgroundColor = 11;
constexpr int kStripColor = 15;
constexpr int kStripTextColor = 18;
constexpr int kSoundMode = 24;
constexpr int kFitToWindow = 33;
constexpr int kDisplayMode = 34;
constexpr int kLaunchText = 39;      // handed on after F12; empty also hides the strip
constexpr int kSpanAllMonitors = 48;
constexpr int kCoverColor = 49;
}  // namespace show_settings_line

// The show reads this many lines and ignores any after them.
constexpr int kShowSettingsLineCount = 51;

// The two switches are exact, case-sensitive texts; anything else is false.
constexpr const char* kFitToWindowText = "0";
constexpr const char* kSpanAllMonitorsText = "True";

// The sound mode's values with a meaning of their own; any other number sets
// the user's stored level.
constexpr int kSoundModeSilent = 0;
constexpr int kSoundModeKeepSystem = 1;

}  // namespace ssaver
