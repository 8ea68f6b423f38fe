#pragma once
// What the screen saver reads as 8-bit text on the PCs that play a show: the
// ini's path of the data folder, the settings file's texts, the music's name.
// Each is written in those PCs' code page, and a text it cannot hold is
// refused, never written with a look-alike in a character's place. Every
// maker of a show refuses with the same words (the command line's and the
// studio's), so a person meets one rule.
#include "authoring/show_options.h"

#include <string>

namespace ssaver {

// `text` in `codePage`; raises AppError naming it as `what` when the code
// page has no place for one of its characters.
std::string textForPlayers(const std::string& text, const std::string& what, int codePage);

// The options' data folder as a Windows program sees it (windowsPathFor),
// from options.windowsPath when given, else from the folder itself.
std::string dataFolderWindowsPath(const ShowOptions& options);

// That path as the players' ini holds it, in options.codePage; raises
// AppError when the code page cannot hold it or the ini cannot keep it.
std::string dataFolderPathForPlayers(const ShowOptions& options);

}  // namespace ssaver
