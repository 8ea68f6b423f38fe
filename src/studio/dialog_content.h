#pragma once
// What the settings dialog will show of a show being edited, as its save
// writes the dialog's files (Language.dat only when a text of it is given,
// Settings.txt only for a description, the show settings file always) and as
// the screen saver reads them: the texts in the players' code page. The
// author's picture is the caller's to read (the save stores it as the maker
// stores a picture); a copy of the dialog is filled from the result.
#include "base/code_page.h"
#include "config/settings_dialog.h"
#include "studio/show_wide_values.h"

namespace ssaver {

SettingsDialogContent settingsDialogContentOf(const ShowWideValues& show, int codePage = kWesternCodePage);

// The author's picture at `path` as the dialog reads it once saved: made as
// the maker makes a picture, then read. Raises AppError when it cannot be.
Bitmap authorPictureAsStored(const std::string& path);

}  // namespace ssaver
