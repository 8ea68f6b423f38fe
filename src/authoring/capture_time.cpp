/*
 * Works out the second at which each picture was taken and sorts pictures by it.
 * orderByCaptureTime asks captureTimeOf about each one; that takes the EXIF block from a JPEG's
 * head or a whole HEIF file and passes it to captureTimeInExif, which turns the date text into
 * seconds since 1970 UTC. A missing tag or malformed text comes back as nullopt and the file's
 * modification time stands in, so both times must count from the same epoch.
 */
#include "authoring/capture_time.h"

#include "authoring/heif_picture.h"
#include "authoring/slide_picture.h"
#include "base/error.h"
#include "base/file.h"
#include "base/utf8_path.h"
#include "imaging/exif_reader.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

namespace ssaver {

namespace {

constexpr std::uint32_t kTagExifDirectory = 0x8769;
constexpr std::uint32_t kTagDateTimeOriginal = 0x9003;
constexpr std::uint32_t kTagOffsetTimeOriginal = 0x9011;
// The EXIF block sits in an APP1 segment of at most 64 KiB near the start.
constexpr std::size_t kJpegHeadBytes = 1 << 17;

// Takes digits only: a space or a sign gives nullopt, which is how a blank date is turned down.
std::optional<int> digitsAt(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Days from 1970-01-01 to the date in the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
    // Years start in March here, so a leap day comes last and shifts no later month; January and
    // February count to the year before.
    year -= month <= 2;
    // Division rounds towards zero; taking off 399 first makes negative years round down.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    // (153 * m + 2) / 5 is the number of days before month m, counted from March as 0: April, m =
    // 1, gives 31.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 2024-03-01 the era is 5, yearOfEra 24 and dayOfEra 8766, so the result is 730485 + 8766
    // - 719468 = 19783.
    return era * 146097 + dayOfEra - 719468;
}

// "+HH:MM" or "-HH:MM" east of UTC, in seconds.
std::optional<std::int64_t> offsetSeconds(std::string_view text) {
    // "+05:30" gives 19800 and "-03:00" gives -10800; after nullopt the caller reads the date as
    // local time.
    if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':') return std::nullopt;
    const auto hours = digitsAt(text, 1, 2), minutes = digitsAt(text, 4, 2);
    if (!hours || !minutes || *hours > 14 || *minutes > 59) return std::nullopt;
    const std::int64_t seconds = *hours * 3600 + *minutes * 60;
    return text[0] == '-' ? -seconds : seconds;
}

std::int64_t modificationTime(const std::string& path) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(pathFromUtf8(path), error);
    if (error) throw AppError(path + ": cannot read the file (" + error.message() + ")");
    // The file clock's epoch differs between platforms; to_sys brings it to 1970, so the result
    // compares with EXIF times.
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::file_clock::to_sys(written).time_since_epoch())
        .count();
}

std::string headOf(const std::string& path) {
    File file(path, File::Mode::ReadExisting);
    std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), kJpegHeadBytes)), '\0');
    bytes.resize(file.read(bytes.data(), bytes.size()));
    return bytes;
}

}  // namespace

std::optional<std::int64_t> captureTimeInExif(std::string_view tiff) {
    const auto directories = TiffDirectories::open(tiff);
    if (!directories) return std::nullopt;
    const auto first = directories->firstDirectory();
    if (!first) return std::nullopt;
    const auto pointer = directories->find(*first, kTagExifDirectory);
    // A single LONG fits into the entry itself, so its field is the Exif directory's offset; with
    // another type or count it would not be.
    if (!pointer || pointer->type != kExifTypeLong || pointer->count != 1) return std::nullopt;
    const std::uint32_t exif = *directories->bytes().u32(pointer->field);
    const auto taken = directories->find(exif, kTagDateTimeOriginal);
    if (!taken) return std::nullopt;
    const auto text = directories->text(*taken);
    // "YYYY:MM:DD HH:MM:SS"; a camera without a clock writes spaces or zeros.
    if (!text || text->size() != 19 || (*text)[4] != ':' || (*text)[7] != ':' || (*text)[10] != ' ' ||
        (*text)[13] != ':' || (*text)[16] != ':')
        return std::nullopt;
    const auto year = digitsAt(*text, 0, 4), month = digitsAt(*text, 5, 2), day = digitsAt(*text, 8, 2);
    const auto hour = digitsAt(*text, 11, 2), minute = digitsAt(*text, 14, 2), second = digitsAt(*text, 17, 2);
    // The lower bounds turn down a date of zeros; second 60 is let through for a leap second.
    if (!year || !month || !day || !hour || !minute || !second || *year < 1900 || *month < 1 || *month > 12 ||
        *day < 1 || *day > 31 || *hour > 23 || *minute > 59 || *second > 60)
        return std::nullopt;
    std::optional<std::int64_t> offset;
    if (const auto zone = directories->find(exif, kTagOffsetTimeOriginal))
        if (const auto zoneText = directories->text(*zone)) offset = offsetSeconds(*zoneText);
    if (offset) {
        // The text is local time, so the offset comes off: 2024-03-01 12:00:00 at "+02:00" gives
        // 1709251200 + 43200 - 7200 = 1709287200.
        return daysFromCivil(*year, *month, *day) * 86400 + *hour * 3600 + *minute * 60 + *second - *offset;
    }
    std::tm local{};
    local.tm_year = *year - 1900;
    local.tm_mon = *month - 1;
    local.tm_mday = *day;
    local.tm_hour = *hour;
    local.tm_min = *minute;
    local.tm_sec = *second;
    // -1 has mktime find out whether summer time held on that date; 0 would put summer pictures an
    // hour off.
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
    return static_cast<std::int64_t>(seconds);
}

std::int64_t captureTimeOf(const std::string& path) {
    std::optional<std::int64_t> taken;
    try {
        const PictureKind kind = pictureKindOf(path);
        if (kind == PictureKind::Jpeg) {
            const std::string head = headOf(path);
            if (const auto block = findExifTiff(head)) taken = captureTimeInExif(block->tiff);
        } else if (kind == PictureKind::Heif) {
            if (const auto tiff = heifExifTiff(readWholeFile(path))) taken = captureTimeInExif(*tiff);
        }
    } catch (const AppError&) {
        // A picture that cannot be read is named when it is made into a slide.
    }
    // After a swallowed error this still touches the file, so one that is missing raises AppError
    // here.
    return taken ? *taken : modificationTime(path);
}

void orderByCaptureTime(std::vector<FolderPicture>& pictures) {
    std::vector<std::pair<std::int64_t, FolderPicture>> timed;
    timed.reserve(pictures.size());
    for (FolderPicture& picture : pictures) {
        // Each time is read once, before the move takes the path away, and the sort then compares
        // fixed numbers without opening files.
        const std::int64_t taken = captureTimeOf(picture.path);
        timed.emplace_back(taken, std::move(picture));
    }
    std::stable_sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return naturalLess(a.second.path, b.second.path);
    });
    pictures.clear();
    for (auto& entry : timed) pictures.push_back(std::move(entry.second));
}

}  // namespace ssaver
