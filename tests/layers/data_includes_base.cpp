// Built with only the data library's include roots: a lower layer is found (the
// check's own control, so the two failures above are the rule's and not the set-up's).
#include "base/file.h"
#include "data/data_line_reader.h"
