/*
 * Converts texts to the code page of the PCs that play the show, and refuses those that do not
 * fit. dataFolderPathForPlayers takes the path from dataFolderWindowsPath, passes it through
 * textForPlayers and then checks its length.
 */
#include "authoring/players_text.h"

#include "authoring/refuse.h"
#include "authoring/show_writing.h"
#include "base/code_page.h"
#include "base/utf8_path.h"
#include "data/ini_file.h"

#include <filesystem>
#include <optional>

namespace ssaver {

std::string textForPlayers(const std::string& text, const std::string& what, int codePage) {
    const std::optional<std::string> written = inCodePage(text, codePage);
    if (!written)
        refuse(what + " cannot be written in code page " + std::to_string(codePage) +
               ", in which the screen saver reads it on the PCs that play the show; give --code-page with "
               "theirs (such as 1251 for Cyrillic), or a text it holds");
    return *written;
}

std::string dataFolderWindowsPath(const ShowOptions& options) {
    // Without a given path the folder is made absolute against the current folder and its "." and
    // ".." parts are resolved.
    return windowsPathFor(options.windowsPath.empty()
                              ? utf8Of(std::filesystem::absolute(pathFromUtf8(options.dataFolder)).lexically_normal())
                              : options.windowsPath);
}

std::string dataFolderPathForPlayers(const ShowOptions& options) {
    const std::string windowsPath = dataFolderWindowsPath(options);
    const std::string iniPath =
        textForPlayers(windowsPath, "the data folder's Windows path " + windowsPath, options.codePage);
    // Measured after the conversion, since the ini holds those bytes: a Cyrillic letter takes two
    // in UTF-8 but one in code page 1251.
    if (iniPath.size() > kIniMaxText) refuse("the data folder's Windows path is longer than the ini keeps");
    return iniPath;
}

}  // namespace ssaver
