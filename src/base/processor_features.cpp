#include "base/processor_features.h"

namespace ssaver {

const char* instructionSetName(InstructionSet set) {
    switch (set) {
        case InstructionSet::kPlain: return "plain";
        case InstructionSet::kSse2: return "sse2";
        case InstructionSet::kAvx2: return "avx2";
        case InstructionSet::kAvx512: return "avx512";
    }
    return "?";
}

bool processorRuns(InstructionSet set) {
    // The compiler's own test reads the processor's identification and, for
    // the wide registers, whether the system has enabled them.
    __builtin_cpu_init();
    switch (set) {
        case InstructionSet::kPlain: return true;
        case InstructionSet::kSse2: return __builtin_cpu_supports("sse2");
        case InstructionSet::kAvx2: return __builtin_cpu_supports("avx2");
        case InstructionSet::kAvx512: return __builtin_cpu_supports("avx512f");
    }
    return false;
}

}  // namespace ssaver
