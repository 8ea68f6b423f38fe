// The lists of row loops shrink with the processor, so a processor or a
// detection that lost an instruction set would test fewer loops in silence.
// Each lane of scripts/test therefore names its processor's instruction sets
// in SSAVER_ROW_LOOPS ("sse2 avx2"), and these checks hold the lists to it.
// Unset, only what every build assumes (SSE2) is required.
#include <doctest/doctest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/processor_features.h"
#include "imaging/resample_rows.h"
#include "transition/row_loop_choice.h"

using namespace ssaver;

namespace {

constexpr InstructionSet kSets[] = {InstructionSet::kPlain, InstructionSet::kSse2, InstructionSet::kAvx2,
                                    InstructionSet::kAvx512};

struct LaneSets {
    bool named = false;  // false: the variable is unset
    std::set<InstructionSet> sets;
    std::vector<std::string> unknown;
};

LaneSets laneSets() {
    LaneSets lane;
    lane.sets = {InstructionSet::kPlain, InstructionSet::kSse2};
    const char* text = std::getenv("SSAVER_ROW_LOOPS");
    if (!text) return lane;
    lane.named = true;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        const auto* known = std::find_if(std::begin(kSets), std::end(kSets),
                                         [&](InstructionSet set) { return word == instructionSetName(set); });
        if (known == std::end(kSets))
            lane.unknown.push_back(word);
        else
            lane.sets.insert(*known);
    }
    return lane;
}

// Each family of row loops with the instruction sets it has a loop for in this
// build, and those of its loops this processor runs.
struct Family {
    const char* name;
    std::vector<InstructionSet> built;
    std::vector<InstructionSet> available;
};

template <class Loops>
std::vector<InstructionSet> setsOf(const Loops& loops) {
    std::vector<InstructionSet> sets;
    for (const auto& loop : loops) sets.push_back(loop.set);
    return sets;
}

std::vector<InstructionSet> setsOf(const std::vector<const ResampleRowLoops*>& loops) {
    std::vector<InstructionSet> sets;
    for (const ResampleRowLoops* loop : loops) sets.push_back(loop->set);
    return sets;
}

// "plain sse2 avx2", as a failed check shows it.
std::string namesOf(const std::vector<InstructionSet>& sets) {
    std::string names;
    for (InstructionSet set : sets) names += std::string(names.empty() ? "" : " ") + instructionSetName(set);
    return names;
}

}  // namespace

TEST_CASE("every row loop for an instruction set of the lane's processor is there, in order") {
    using enum InstructionSet;
    const LaneSets lane = laneSets();
    for (const std::string& word : lane.unknown) FAIL_CHECK("SSAVER_ROW_LOOPS names no instruction set called ", word);
    if (!lane.named) MESSAGE("SSAVER_ROW_LOOPS is unset: only the loops every build assumes are required");

    // The processor has what the lane says, and where the lane names its sets,
    // nothing more: a lane meant for a processor without AVX2 must not test AVX2.
    for (InstructionSet set : kSets) {
        CAPTURE(std::string(instructionSetName(set)));
        if (lane.named)
            CHECK(processorRuns(set) == lane.sets.contains(set));
        else if (lane.sets.contains(set))
            CHECK(processorRuns(set));
    }

    std::vector<InstructionSet> resample = {kPlain, kSse2, kAvx2};
    if (sizeof(void*) == 8) resample.push_back(kAvx512);
    const Family families[] = {
        {"blend", {kPlain, kSse2, kAvx2}, setsOf(availableBlendRows())},
        {"gather", {kPlain, kAvx2}, setsOf(availableGatherRows())},
        {"resample", resample, setsOf(availableRowLoops())},
    };
    for (const Family& family : families) {
        CAPTURE(std::string(family.name));
        std::vector<InstructionSet> expected;
        for (InstructionSet set : family.built)
            if (lane.sets.contains(set)) expected.push_back(set);
        if (lane.named) {
            // The plainest first, the one drawn with last.
            CHECK(namesOf(family.available) == namesOf(expected));
        } else {
            for (InstructionSet set : expected) {
                CAPTURE(std::string(instructionSetName(set)));
                CHECK(std::find(family.available.begin(), family.available.end(), set) != family.available.end());
            }
        }
    }
}
