/*
 * Names a show's icon after the screen saver that plays it.
 */
#include "studio/dialog_files.h"

#include "data/data_folder.h"

namespace ssaver {

std::string iconFileFor(const std::string& exeName) { return exeBaseNameFromModulePath(exeName) + ".ico"; }

}  // namespace ssaver
