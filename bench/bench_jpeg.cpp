// Converts one JPEG file into its bitmap, as the slide show does: the timed
// unit of bench/jpeg.sh, run as its own process like the tool it is compared with.
#include "base/error.h"
#include "imaging/jpeg_convert.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_jpeg <file.jpg>\n");
        return 2;
    }
    try {
        ssaver::convertJpegToBitmap(argv[1]);
    } catch (const ssaver::AppError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
