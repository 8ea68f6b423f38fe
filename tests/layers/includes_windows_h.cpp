// Built as a platform-free library would be: must not compile.
#include <windows.h>
