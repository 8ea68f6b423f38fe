#pragma once
// The authoring code's refusals: an AppError whose message says what is wrong
// and with which file or option.
#include "base/error.h"

#include <string>

namespace ssaver {

[[noreturn]] inline void refuse(const std::string& message) { throw AppError(message); }

}  // namespace ssaver
