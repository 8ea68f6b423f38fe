/*
 * Gives the two build-time address macros linkable names for other code.
 */
#include "config/maker_pages.h"

namespace ssaver {

const char* const kSupportPageAddress = SSAVER_SUPPORT_PAGE_ADDRESS;
const char* const kHomePageAddress = SSAVER_HOME_PAGE_ADDRESS;

}  // namespace ssaver
