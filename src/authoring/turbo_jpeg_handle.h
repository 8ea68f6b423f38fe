#pragma once
// A TurboJPEG instance and the buffers it hands out, each freed by its owner.
// TurboJPEG reports errors by return value, never by longjmp, so these may
// live in ordinary C++ frames.
#include "base/error.h"

#include <memory>
#include <string>

#include <turbojpeg.h>

namespace ssaver {

struct TurboJpegCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TurboJpegHandle = std::unique_ptr<void, TurboJpegCloser>;

struct TurboJpegBufferFree {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};
using TurboJpegBuffer = std::unique_ptr<unsigned char, TurboJpegBufferFree>;

// Raises AppError("<what>: <the library's message>").
[[noreturn]] inline void raiseTurboJpegError(void* handle, const std::string& what) {
    throw AppError(what + ": " + tjGetErrorStr2(handle));
}

}  // namespace ssaver
