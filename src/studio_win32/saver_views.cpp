/*
 * Points the one held ini at the document's data folder before each view opens, so that a view
 * started after another show was viewed reads the files of the current one.
 */
#include "studio_win32/saver_views.h"

#include "data/data_folder.h"
#include "studio_win32/saver_settings.h"
#include "studio_win32/show_player.h"

#include <string>

namespace ssaver::win32 {

void SaverViews::play(const ShowDocument& document, std::int32_t firstSlide) {
    ini_.setDataFolder(document.dataFolder);
    playShow(studio_, ini_, firstSlide);
}

void SaverViews::showSaverList(const ShowDocument& document) {
    ini_.setDataFolder(document.dataFolder);
    // Made at the first use and kept; later calls show the preview anew in the same window.
    if (!saverList_) saverList_ = std::make_unique<SaverListPreview>(studio_);
    const std::string dataPath = ini_.readString(kIniSection, kIniKeyPath, std::string());
    const std::string exeBaseName = exeBaseNameFromModulePath(document.show.exeName);
    saverList_->showPreview({dataPath, exeBaseName}, "Screen saver list - " + exeBaseName);
}

void SaverViews::openSettings(const ShowDocument& document) {
    ini_.setDataFolder(document.dataFolder);
    openSaverSettings(studio_, ini_);
}

}  // namespace ssaver::win32
