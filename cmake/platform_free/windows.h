// Stands in front of the system's <windows.h> for every library but the Win32
// layer (cmake/folder_library.cmake), so that a platform-free folder that
// includes it fails to build instead of quietly depending on Windows.
#error "platform-free code must not include <windows.h>: the Win32 layer (src/win32) is the only place for it"
