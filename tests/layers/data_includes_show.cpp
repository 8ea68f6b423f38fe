// Built with only the data library's include roots: the show's header must not be found.
#include "show/show_system.h"
