#include "win32/system_error.h"

#include "base/error.h"

#include <string>

namespace ssaver::win32 {

void raiseSystemError(const char* action, const char* object) {
    const DWORD code = GetLastError();  // first: building the text may change it
    std::string message = action;
    if (object) message += std::string(" ") + object;
    throw AppError(message + " (system error " + std::to_string(code) + ")");
}

}  // namespace ssaver::win32
