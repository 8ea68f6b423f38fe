#pragma once
// Which of the row loops in blend_rows.h and gather_rows.h this build has and
// this processor runs. pixel_rows.cpp draws with the last of each list, and the
// tests run every one. The lists come from the library, which is compiled with
// the instruction sets the loops need, so a test program built without them
// still runs every loop the screen saver may draw with.
#include <vector>

#include "transition/blend_rows.h"
#include "transition/gather_rows.h"

namespace ssaver {

// A row loop with the name a failed check shows.
template <class Row>
struct NamedRowLoop {
    const char* name;
    Row row;
};

// The plain loop first, the widest last.
std::vector<NamedRowLoop<BlendRow>> availableBlendRows();
std::vector<NamedRowLoop<GatherRow>> availableGatherRows();

}  // namespace ssaver
