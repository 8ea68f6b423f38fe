#pragma once
// The instruction sets that the row loops are written for, from the plainest
// to the widest, and which of them this processor runs.
//
// Each set's loops live in files named for it (`*_sse2.cpp`, `*_avx2.cpp`,
// `*_avx512.cpp`), which every build compiles for that set
// (cmake/folder_library.cmake); this is the one place that decides whether
// their code may run. Every list of row loops (availableBlendRows,
// availableGatherRows, availableRowLoops) holds the loops this processor runs
// in this order, the plain one first, and draws with the last: the widest.
namespace ssaver {

enum class InstructionSet { kPlain, kSse2, kAvx2, kAvx512 };

// "plain", "sse2", "avx2" or "avx512": the name a failed check shows, and the
// name by which the tests are told which loops a processor must run.
const char* instructionSetName(InstructionSet set);

// True where the processor has `set` and the system saves its registers
// (AVX2 and AVX-512 need both). Always true for kPlain.
bool processorRuns(InstructionSet set);

}  // namespace ssaver
