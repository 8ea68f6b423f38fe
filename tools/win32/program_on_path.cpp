#include "program_on_path.h"

#include "authoring/program_search.h"
#include "program_file.h"

namespace ssaver {

std::string programOnPath(const std::string& fileName) {
    return findProgramOnPath(environmentVariable("PATH").value_or(""), PathStyle::windows, fileName, isProgramFile);
}

}  // namespace ssaver
