#include "imaging/jpeg_convert.h"

#include "base/error.h"
#include "base/file.h"
#include "imaging/bmp_file.h"
#include "base/replacing_file.h"
#include "imaging/picture_limit.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>

#include <jpeglib.h>
#include <jerror.h>

namespace ssaver {

namespace {

// Where decoded rows go, a strip of at most kStripRows at a time. None of the
// calls may throw: they run inside the decoder's setjmp frame.
//   prepare   once the size is known; false when the sink cannot take the picture.
//   place     the addresses of rows first .. first + count - 1, into rows[].
//   keep      those rows are decoded; false when they could not be kept.
constexpr int kStripRows = 16;

struct RowSink {
    void* context;
    bool (*prepare)(void* context, int width, int height) noexcept;
    void (*place)(void* context, int first, int count, std::uint8_t** rows) noexcept;
    bool (*keep)(void* context, int first, int count) noexcept;
};

struct ErrorManager {
    jpeg_error_mgr pub;  // first, so the library's pointer is ours too
    std::jmp_buf jump;
    bool refuseCutShort = false;
};

extern "C" void leaveDecoder(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// The library calls its progress monitor as it takes in each part of a scan,
// so the scan after the last allowed one stops the decoder as soon as it
// begins, as the library's own tools do with -maxscans.
extern "C" void limitScans(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor) return;
    const int scan = reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number;
    if (scan > kMaxJpegScans) ERREXIT1(cinfo, JERR_BAD_SCAN_SCRIPT, scan);
}

// Warnings stay silent: the library would print them to stderr.
extern "C" void ignoreMessage(j_common_ptr) {}

// Counts warnings as the library's own handler does; a cut-short file leaves
// the decoder when the caller refuses those.
extern "C" void noteMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level >= 0) return;
    ++err->pub.num_warnings;
    if (err->refuseCutShort && err->pub.msg_code == JWRN_JPEG_EOF) std::longjmp(err->jump, 1);
}

// Where the compressed data comes from: bytes in memory, or an open file read
// in chunks so that a conversion never holds the whole JPEG file.
struct JpegInput {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    File* file = nullptr;
    std::uint64_t fileBytes = 0;  // the whole JPEG's size, memory or file
    std::exception_ptr readError;  // the file's own error, when reading it failed
    JpegDecoding how;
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
    if (!withinPictureLimit(width, height)) return false;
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
    jpeg_progress_mgr progress{};
    progress.progress_monitor = limitScans;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = leaveDecoder;
    err.pub.output_message = ignoreMessage;
    err.pub.emit_message = noteMessage;
    err.refuseCutShort = input.how.refuseCutShort;
    if (setjmp(err.jump)) {
        const int code = err.pub.msg_code;
        jpeg_destroy_decompress(&cinfo);
        return code;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress;
    if (input.file)
        useFileSource(&cinfo, &input);
    else
        jpeg_mem_src(&cinfo, input.data, static_cast<unsigned long>(input.size));
    jpeg_read_header(&cinfo, TRUE);

    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    cinfo.scale_num = 1;
    cinfo.scale_denom = static_cast<unsigned>(input.how.scaleDenominator);
    jpeg_calc_output_dimensions(&cinfo);
    const JDIMENSION width = cinfo.output_width, height = cinfo.output_height;
    const bool stored = input.how.limitStoredSize;
    if (!jpegSizeCredible(stored ? cinfo.image_width : width, stored ? cinfo.image_height : height, input.fileBytes))
        ERREXIT(&cinfo, JERR_IMAGE_TOO_BIG);

    if (!sink.prepare(sink.context, static_cast<int>(width), static_cast<int>(height)))
        ERREXIT1(&cinfo, JERR_OUT_OF_MEMORY, 0);

    jpeg_start_decompress(&cinfo);
    const bool inverted = cinfo.saw_Adobe_marker;
    JSAMPARRAY ink = cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                       width * 4, 1)
                          : nullptr;
    // Rows land straight in their place; a strip per call saves the library's
    // per-call overhead.
    std::uint8_t* rows[kStripRows];
    while (cinfo.output_scanline < height) {
        const JDIMENSION first = cinfo.output_scanline;
        const JDIMENSION count = height - first < kStripRows ? height - first : kStripRows;
        sink.place(sink.context, static_cast<int>(first), static_cast<int>(count), rows);
        while (cinfo.output_scanline < first + count) {
            const JDIMENSION done = cinfo.output_scanline - first;
            if (cmyk) {
                if (jpeg_read_scanlines(&cinfo, ink, 1) == 1) cmykToBgr(ink[0], rows[done], width, inverted);
            } else {
                jpeg_read_scanlines(&cinfo, rows + done, count - done);
            }
        }
        if (!sink.keep(sink.context, static_cast<int>(first), static_cast<int>(count)))
            ERREXIT(&cinfo, JERR_FILE_WRITE);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return 0;
}

// Runs the decoder and raises what it reports: the file's own error when
// reading failed, then the sink's (`sinkError`) when keeping rows failed,
// otherwise "JPEG error #<message code>".
void decode(JpegInput& input, const RowSink& sink, const std::exception_ptr* sinkError = nullptr) {
    const int code = decodeInto(input, sink);
    if (input.readError) std::rethrow_exception(input.readError);
    if (sinkError && *sinkError) std::rethrow_exception(*sinkError);
    if (code == JWRN_JPEG_EOF) throw AppError(kJpegCutShortMessage);
    if (code != 0) throw AppError("JPEG error #" + std::to_string(code));
}

JpegInput memoryInput(std::string_view bytes, const JpegDecoding& how) {
    JpegInput input;
    input.how = how;
    input.data = reinterpret_cast<const unsigned char*>(bytes.data());
    input.size = bytes.size();
    input.fileBytes = bytes.size();
    return input;
}

// The sink of a picture in memory: rows go straight to their place.
bool prepareBitmap(void* context, int width, int height) noexcept {
    try {
        *static_cast<Bitmap*>(context) = Bitmap(width, height);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void placeInBitmap(void* context, int first, int count, std::uint8_t** rows) noexcept {
    auto* picture = static_cast<Bitmap*>(context);
    for (int i = 0; i < count; ++i) rows[i] = picture->row(first + i);
}

bool keepInBitmap(void*, int, int) noexcept { return true; }

RowSink bitmapSink(Bitmap& picture) { return {&picture, prepareBitmap, placeInBitmap, keepInBitmap}; }

// The sink of a receiver: each strip is decoded into a buffer of its rows and
// handed over.
struct ReceiverStrips {
    JpegRowReceiver* receiver = nullptr;
    std::size_t stride = 0;
    std::unique_ptr<std::uint8_t[]> strip;
    std::uint8_t* rows[kStripRows] = {};
    std::exception_ptr error;  // the receiver's own, kept for the caller to raise
};

bool prepareReceiverStrips(void* context, int width, int height) noexcept {
    auto* out = static_cast<ReceiverStrips*>(context);
    out->stride = static_cast<std::size_t>(bitmapStride(width));
    out->strip.reset(new (std::nothrow) std::uint8_t[out->stride * kStripRows]);
    if (!out->strip) return false;
    try {
        out->receiver->start(width, height);
    } catch (...) {
        out->error = std::current_exception();
        return false;
    }
    return true;
}

void placeInReceiverStrip(void* context, int, int count, std::uint8_t** rows) noexcept {
    auto* out = static_cast<ReceiverStrips*>(context);
    for (int i = 0; i < count; ++i) rows[i] = out->rows[i] = out->strip.get() + static_cast<std::size_t>(i) * out->stride;
}

bool handStripOver(void* context, int, int count) noexcept {
    auto* out = static_cast<ReceiverStrips*>(context);
    out->receiver->takeRows(out->rows, count);
    return true;
}

// The sink of a bitmap file: each strip is decoded into a buffer of its rows
// laid out bottom-up, as the file holds them, and written in one piece straight
// to its place. Memory stays at a strip however large the picture. The file is
// made once the JPEG's header has been read, so a JPEG that is no picture at
// all touches no file.
struct BitmapFileStrips {
    const std::string* path = nullptr;
    std::optional<ReplacingFile> file;
    int height = 0;
    std::size_t stride = 0;
    std::unique_ptr<std::uint8_t[]> strip;
    std::exception_ptr error;  // the write's own error, kept for the caller to raise
};

bool prepareFileStrips(void* context, int width, int height) noexcept {
    auto* out = static_cast<BitmapFileStrips*>(context);
    out->height = height;
    out->stride = static_cast<std::size_t>(bitmapStride(width));
    // Zeroed once: the decoder fills every pixel, only the row padding stays.
    out->strip.reset(new (std::nothrow) std::uint8_t[out->stride * kStripRows]());
    if (!out->strip) return false;
    std::uint8_t header[kBmpHeaderSize];
    writeBmpHeader(header, width, height);
    try {
        out->file.emplace(*out->path);
        out->file->write(header, sizeof header);
    } catch (...) {
        out->error = std::current_exception();
        return false;
    }
    return true;
}

void placeInFileStrip(void* context, int, int count, std::uint8_t** rows) noexcept {
    auto* out = static_cast<BitmapFileStrips*>(context);
    for (int i = 0; i < count; ++i) rows[i] = out->strip.get() + static_cast<std::size_t>(count - 1 - i) * out->stride;
}

bool keepFileStrip(void* context, int first, int count) noexcept {
    auto* out = static_cast<BitmapFileStrips*>(context);
    // The strip's bottom row is the file's row height - (first + count).
    const std::uint64_t fileRow = static_cast<std::uint64_t>(out->height - (first + count));
    try {
        out->file->writeAt(kBmpHeaderSize + fileRow * out->stride, out->strip.get(),
                           out->stride * static_cast<std::size_t>(count));
    } catch (...) {
        out->error = std::current_exception();
        return false;
    }
    return true;
}

}  // namespace

Bitmap decodeJpeg(std::string_view bytes, const JpegDecoding& how) {
    Bitmap picture;
    JpegInput input = memoryInput(bytes, how);
    decode(input, bitmapSink(picture));
    return picture;
}

void decodeJpegRows(std::string_view bytes, const JpegDecoding& how, JpegRowReceiver& receiver) {
    ReceiverStrips strips;
    strips.receiver = &receiver;
    JpegInput input = memoryInput(bytes, how);
    decode(input, RowSink{&strips, prepareReceiverStrips, placeInReceiverStrip, handStripOver}, &strips.error);
}

Bitmap readJpegFile(const std::string& path) {
    Bitmap picture;
    File file(path, File::Mode::ReadExisting);
    JpegInput input;
    input.file = &file;
    input.fileBytes = file.size();
    decode(input, bitmapSink(picture));
    return picture;
}

std::string bitmapPathFor(const std::string& jpegPath) {
    const std::size_t dot = jpegPath.find_last_of(".\\/:");
    if (dot == std::string::npos || jpegPath[dot] != '.') return jpegPath + ".bmp";
    return jpegPath.substr(0, dot) + ".bmp";
}

void convertJpegToBitmap(const std::string& jpegPath) {
    const std::string bitmapPath = bitmapPathFor(jpegPath);
    BitmapFileStrips strips;
    strips.path = &bitmapPath;
    {
        File jpeg(jpegPath, File::Mode::ReadExisting);
        JpegInput input;
        input.file = &jpeg;
        input.fileBytes = jpeg.size();
        decode(input, RowSink{&strips, prepareFileStrips, placeInFileStrip, keepFileStrip}, &strips.error);
        jpeg.close();  // before it is deleted: Windows cannot delete an open file
    }
    strips.file->commit();
    // A JPEG that cannot be deleted is converted again next time; the slide still shows.
    removeFile(jpegPath);
}

}  // namespace ssaver
