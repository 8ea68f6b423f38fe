# The platform-free code as 32-bit x86 for Linux: the 32-bit Windows build's
# code generation (i686 with the same per-file instruction sets). Its unit
# tests run under qemu-user, which needs no 32-bit support from the kernel.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT -m32)
set(CMAKE_CXX_FLAGS_INIT -m32)
set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
# A processor with AVX2, so every row loop the shipping build may pick runs.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-i386 -cpu max)
