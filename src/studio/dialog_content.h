#pragma once
// What the settings dialog will show of a show being edited: the files its
// save writes, as the maker's writer (authoring/dialog_files.h) makes them
// and the screen saver reads them. The author's picture is the caller's to
// read (it may be slow); a copy of the dialog is filled from the result.
#include "authoring/show_options.h"
#include "base/code_page.h"
#include "config/settings_dialog.h"
#include "studio/show_wide_values.h"

namespace ssaver {

// The sources of the dialog's files that the save hands the writer.
DialogFileSources dialogFileSourcesOf(const ShowWideValues& show);

// A text the save would refuse shows as it is given, until the save says why.
SettingsDialogContent settingsDialogContentOf(const ShowWideValues& show, int codePage = kWesternCodePage);

// The author's picture at `path` as the dialog reads it once saved: stored
// as the writer stores it (fitted inside the dialog's picture area, a JPEG
// of `quality`), then read. Raises AppError when it cannot be.
Bitmap authorPictureAsStored(const std::string& path, int quality);

}  // namespace ssaver
