#include "imaging/jpeg_convert.h"

#include "base/error.h"
#include "base/file.h"
#include "imaging/bmp_file.h"
#include "imaging/replacing_file.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>

#include <jpeglib.h>
#include <jerror.h>

namespace ssaver {

namespace {

// Where decoded rows go. prepare() is called once the size is known and
// returns the top row's address and the step from one row to the next, or
// null when it cannot take the picture. It must not throw: it runs inside the
// decoder's setjmp frame.
struct RowSink {
    void* context;
    std::uint8_t* (*prepare)(void* context, int width, int height, std::ptrdiff_t* step) noexcept;
};

struct ErrorManager {
    jpeg_error_mgr pub;  // first, so the library's pointer is ours too
    std::jmp_buf jump;
};

extern "C" void leaveDecoder(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Warnings stay silent: the library would print them to stderr.
extern "C" void ignoreMessage(j_common_ptr) {}

// Where the compressed data comes from: bytes in memory, or an open file read
// in chunks so that a conversion never holds the whole JPEG file.
struct JpegInput {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    File* file = nullptr;
    std::uint64_t fileBytes = 0;  // the whole JPEG's size, memory or file
    std::exception_ptr readError;  // the file's own error, when reading it failed
};

// The library's source manager over a File. Lives in the library's memory pool,
// so it holds nothing with a destructor.
struct FileSource {
    jpeg_source_mgr pub;  // first, so the library's pointer is ours too
    JpegInput* input;
    bool startOfFile;
    JOCTET buffer[65536];
};

extern "C" void initFileSource(j_decompress_ptr cinfo) {
    reinterpret_cast<FileSource*>(cinfo->src)->startOfFile = true;
}

extern "C" boolean fillFileBuffer(j_decompress_ptr cinfo) {
    auto* src = reinterpret_cast<FileSource*>(cinfo->src);
    std::size_t count = 0;
    bool failed = false;
    try {
        count = src->input->file->read(src->buffer, sizeof src->buffer);
    } catch (...) {
        // Kept for the caller to raise: an exception must not cross the library.
        src->input->readError = std::current_exception();
        failed = true;
    }
    if (failed) ERREXIT(cinfo, JERR_FILE_READ);
    if (count == 0) {
        if (src->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        // As the library's own sources do: a truncated file ends as if complete.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        count = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = count;
    src->startOfFile = false;
    return TRUE;
}

extern "C" void skipFileData(j_decompress_ptr cinfo, long count) {
    jpeg_source_mgr* src = cinfo->src;
    if (count <= 0) return;
    while (count > static_cast<long>(src->bytes_in_buffer)) {
        count -= static_cast<long>(src->bytes_in_buffer);
        fillFileBuffer(cinfo);
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<std::size_t>(count);
}

extern "C" void termFileSource(j_decompress_ptr) {}

void useFileSource(j_decompress_ptr cinfo, JpegInput* input) {
    auto* src = static_cast<FileSource*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(FileSource)));
    src->pub.init_source = initFileSource;
    src->pub.fill_input_buffer = fillFileBuffer;
    src->pub.skip_input_data = skipFileData;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = termFileSource;
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
    src->input = input;
    src->startOfFile = true;
    cinfo->src = &src->pub;
}

// Huffman-coded sequential data spends at least two bits on every 8x8 block
// (the shortest DC code and the shortest end-of-block code), so such a file
// holds at most 256 pixels per byte. A header that declares more comes from a
// truncated or crafted file, which the library would otherwise pad out with
// grey rows into a bitmap of any size. Progressive and arithmetic-coded files
// can be denser, so pictures up to kJpegPixelsAlways pass whatever their size.
constexpr std::uint64_t kJpegPixelsPerByte = 256;
constexpr std::uint64_t kJpegPixelsAlways = std::uint64_t{16} << 20;

bool jpegSizeCredible(JDIMENSION width, JDIMENSION height, std::uint64_t fileBytes) {
    const std::uint64_t pixels = std::uint64_t{width} * height;
    if ((std::uint64_t{width} * 3 + 3) / 4 * 4 * height > kMaxBitmapBytes) return false;
    return pixels <= kJpegPixelsAlways || pixels / kJpegPixelsPerByte <= fileBytes;
}

// CMYK scanline to BGR. Adobe's files store the inks inverted (255 = no ink).
void cmykToBgr(const JSAMPLE* src, std::uint8_t* dst, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, src += 4, dst += 3) {
        unsigned c = src[0], m = src[1], y = src[2], k = src[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        dst[0] = static_cast<std::uint8_t>((y * k + 127) / 255);
        dst[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
        dst[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
    }
}

// The whole decode, in C style: the library leaves by longjmp on any error, so
// no object with a destructor may live in this frame. Returns 0 when the
// picture was decoded into the sink, otherwise the library's message code.
int decodeInto(JpegInput& input, const RowSink& sink) {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = leaveDecoder;
    err.pub.output_message = ignoreMessage;
    if (setjmp(err.jump)) {
        const int code = err.pub.msg_code;
        jpeg_destroy_decompress(&cinfo);
        return code;
    }
    jpeg_create_decompress(&cinfo);
    if (input.file)
        useFileSource(&cinfo, &input);
    else
        jpeg_mem_src(&cinfo, input.data, static_cast<unsigned long>(input.size));
    jpeg_read_header(&cinfo, TRUE);

    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_calc_output_dimensions(&cinfo);
    const JDIMENSION width = cinfo.output_width, height = cinfo.output_height;
    if (!jpegSizeCredible(width, height, input.fileBytes)) ERREXIT(&cinfo, JERR_IMAGE_TOO_BIG);

    std::ptrdiff_t step = 0;
    std::uint8_t* top = sink.prepare(sink.context, static_cast<int>(width), static_cast<int>(height), &step);
    if (!top) ERREXIT1(&cinfo, JERR_OUT_OF_MEMORY, 0);

    jpeg_start_decompress(&cinfo);
    if (cmyk) {
        const bool inverted = cinfo.saw_Adobe_marker;
        JSAMPARRAY ink = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                    width * 4, 1);
        while (cinfo.output_scanline < height) {
            std::uint8_t* row = top + static_cast<std::ptrdiff_t>(cinfo.output_scanline) * step;
            if (jpeg_read_scanlines(&cinfo, ink, 1) == 1) cmykToBgr(ink[0], row, width, inverted);
        }
    } else {
        // Rows land straight in their place; several per call save the
        // library's per-call overhead.
        constexpr JDIMENSION kBatch = 16;
        JSAMPROW rows[kBatch];
        while (cinfo.output_scanline < height) {
            JDIMENSION count = height - cinfo.output_scanline < kBatch ? height - cinfo.output_scanline : kBatch;
            for (JDIMENSION i = 0; i < count; ++i)
                rows[i] = top + static_cast<std::ptrdiff_t>(cinfo.output_scanline + i) * step;
            jpeg_read_scanlines(&cinfo, rows, count);
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return 0;
}

// Runs the decoder and raises what it reports: the file's own error when
// reading failed, otherwise "JPEG error #<message code>".
void decode(JpegInput& input, const RowSink& sink) {
    const int code = decodeInto(input, sink);
    if (input.readError) std::rethrow_exception(input.readError);
    if (code != 0) throw AppError("JPEG error #" + std::to_string(code));
}

std::uint8_t* prepareBitmap(void* context, int width, int height, std::ptrdiff_t* step) noexcept {
    auto* picture = static_cast<Bitmap*>(context);
    try {
        *picture = Bitmap(width, height);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    *step = picture->stride();
    return picture->data();
}

// A whole bitmap file in memory, filled bottom-up as the rows decode.
struct BitmapFileBuffer {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
};

std::uint8_t* prepareFileBuffer(void* context, int width, int height, std::ptrdiff_t* step) noexcept {
    auto* file = static_cast<BitmapFileBuffer*>(context);
    const std::size_t stride = static_cast<std::size_t>(bitmapStride(width));
    file->size = kBmpHeaderSize + stride * static_cast<std::size_t>(height);
    // Left uninitialised: the decoder fills every pixel, only the padding needs zeros.
    file->bytes.reset(new (std::nothrow) std::uint8_t[file->size]);
    if (!file->bytes) return nullptr;
    std::uint8_t* pixels = file->bytes.get() + kBmpHeaderSize;
    writeBmpHeader(file->bytes.get(), width, height);
    const std::size_t used = static_cast<std::size_t>(width) * 3;
    if (used != stride)
        for (int y = 0; y < height; ++y) std::memset(pixels + y * stride + used, 0, stride - used);
    *step = -static_cast<std::ptrdiff_t>(stride);
    return pixels + (static_cast<std::size_t>(height) - 1) * stride;
}

}  // namespace

Bitmap decodeJpeg(std::string_view bytes) {
    Bitmap picture;
    JpegInput input;
    input.data = reinterpret_cast<const unsigned char*>(bytes.data());
    input.size = bytes.size();
    input.fileBytes = bytes.size();
    decode(input, RowSink{&picture, prepareBitmap});
    return picture;
}

Bitmap readJpegFile(const std::string& path) {
    Bitmap picture;
    File file(path, File::Mode::ReadExisting);
    JpegInput input;
    input.file = &file;
    input.fileBytes = file.size();
    decode(input, RowSink{&picture, prepareBitmap});
    return picture;
}

std::string bitmapPathFor(const std::string& jpegPath) {
    const std::size_t dot = jpegPath.find_last_of(".\\/:");
    if (dot == std::string::npos || jpegPath[dot] != '.') return jpegPath + ".bmp";
    return jpegPath.substr(0, dot) + ".bmp";
}

void convertJpegToBitmap(const std::string& jpegPath) {
    const std::string bitmapPath = bitmapPathFor(jpegPath);
    BitmapFileBuffer bitmap;
    {
        File jpeg(jpegPath, File::Mode::ReadExisting);
        JpegInput input;
        input.file = &jpeg;
        input.fileBytes = jpeg.size();
        decode(input, RowSink{&bitmap, prepareFileBuffer});
        jpeg.close();  // before it is deleted: Windows cannot delete an open file
    }
    ReplacingFile out(bitmapPath);
    out.write(bitmap.bytes.get(), bitmap.size);
    out.commit();
    // A JPEG that cannot be deleted is converted again next time; the slide still shows.
    removeFile(jpegPath);
}

}  // namespace ssaver
