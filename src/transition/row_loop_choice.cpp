/*
 * Filters fixed tables of row loops through processorRuns; erasing keeps the tables' order, so the
 * last entry left belongs to the highest instruction set that this processor runs, and
 * pixel_rows.cpp can take it without comparing.
 */
#include "transition/row_loop_choice.h"

#include <algorithm>

namespace ssaver {

namespace {

template <class Row>
std::vector<RowLoop<Row>> runnable(std::vector<RowLoop<Row>> built) {
    std::erase_if(built, [](const RowLoop<Row>& loop) { return !processorRuns(loop.set); });
    return built;
}

}  // namespace

std::vector<RowLoop<BlendRow>> availableBlendRows() {
    return runnable<BlendRow>({{InstructionSet::kPlain, blendRowPlain},
                               {InstructionSet::kSse2, blendRowSse2},
                               {InstructionSet::kAvx2, blendRowAvx2}});
}

std::vector<RowLoop<GatherRow>> availableGatherRows() {
    return runnable<GatherRow>({{InstructionSet::kPlain, gatherRowPlain}, {InstructionSet::kAvx2, gatherRowAvx2}});
}

}  // namespace ssaver
