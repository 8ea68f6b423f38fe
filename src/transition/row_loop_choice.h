#pragma once
// Which of the row loops in blend_rows.h and gather_rows.h this processor runs:
// pixel_rows.cpp picks the widest once, and the tests run every one it can.
namespace ssaver {

// True where the processor and the system both support AVX2.
bool processorRunsAvx2();

}  // namespace ssaver
