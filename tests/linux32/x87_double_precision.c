/* The x87 at double precision in every thread, as the 32-bit Windows build has
   it (mingw's CRT_fp8, and Windows itself): Linux starts 32-bit programs at
   64-bit precision, and threads inherit the control word of their creator. */
#include <fpu_control.h>

__attribute__((constructor)) static void useDoublePrecision(void) {
    fpu_control_t word;
    _FPU_GETCW(word);
    word = (word & ~_FPU_EXTENDED) | _FPU_DOUBLE;
    _FPU_SETCW(word);
}
