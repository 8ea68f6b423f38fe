#pragma once
// Which of the row loops in blend_rows.h and gather_rows.h this processor
// runs, in the order of base/processor_features.h: pixel_rows.cpp draws with
// the last of each list, and the tests run every one. The lists come from the
// library, which compiles each loop for its instruction set, so a test
// program built without those sets still runs every loop the screen saver
// may draw with.
#include <vector>

#include "base/processor_features.h"
#include "transition/blend_rows.h"
#include "transition/gather_rows.h"

namespace ssaver {

// A row loop and the instruction set it is written for.
template <class Row>
struct RowLoop {
    InstructionSet set;
    Row row;

    const char* name() const { return instructionSetName(set); }
};

// The plain loop first, the widest last.
std::vector<RowLoop<BlendRow>> availableBlendRows();
std::vector<RowLoop<GatherRow>> availableGatherRows();

}  // namespace ssaver
