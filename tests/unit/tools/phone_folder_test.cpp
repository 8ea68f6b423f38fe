// A phone's photo folder as it is, made into a show: sub-folders walked, videos,
// sidecars and system files passed over and counted, a damaged photo named
// with its reason, HEIC photos upright through their own rotation, and photos
// of two cameras put in the order they were taken.
#include "authoring/capture_time.h"
#include "authoring/picture_folder.h"
#include "authoring/maker_command_line.h"
#include "authoring/show_maker.h"

#include "base/error.h"
#include "imaging/scratch_folder.h"
#include "tools/phone_folder_fixture.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace ssaver;
using namespace ssaver::testing;
namespace fs = std::filesystem;

namespace {

// Ties a scratch folder to the two paths a show needs: the pictures under the base's top and the
// show in data. The paths are fixed here, but the show is not written until make runs, so a test
// picks its options first and can run make again on the same photos.
struct MadePhoneFolder : PhoneFolder {
    explicit MadePhoneFolder(const test::ScratchFolder& scratch) : PhoneFolder(scratch.file("")), data(scratch.file("show")) {}
    std::string data;
    // args is a copy, so the two paths added here do not reach the caller's list. They go last,
    // the pictures before the show's folder, after whatever options the test gave.
    MadeShow make(std::vector<std::string> args) const {
        args.push_back(top);
        args.push_back(data);
        return makeShow(parseShowArguments(args));
    }
};

// Puts the process in the time zone `zone` (POSIX TZ form, which the Windows C
// runtime reads too) and back in the one it had, so a capture time without its
// offset is read as it would be on a computer there.
class TimeZoneForTest {
public:
    explicit TimeZoneForTest(const char* zone) {
        if (const char* was = std::getenv("TZ")) previous_ = was;
        set(zone);
    }
    ~TimeZoneForTest() { set(previous_ ? previous_->c_str() : nullptr); }
    TimeZoneForTest(const TimeZoneForTest&) = delete;
    TimeZoneForTest& operator=(const TimeZoneForTest&) = delete;

private:
    static void set(const char* zone) {
#ifdef _WIN32
        _putenv((std::string("TZ=") + (zone ? zone : "")).c_str());  // "TZ=" removes it
        _tzset();
#else
        if (zone)
            setenv("TZ", zone, 1);
        else
            unsetenv("TZ");
        tzset();
#endif
    }
    std::optional<std::string> previous_;
};

}  // namespace

TEST_CASE("phone folder: every readable picture becomes an upright slide; the rest is reported") {
    const test::ScratchFolder scratch;
    const MadePhoneFolder phone(scratch);
    const MadeShow made = phone.make({});
    CHECK(made.slideCount == 5);
    CHECK(slidesOf(phone.data, 5) == kSlidesByName);
    // Slides are numbered without gaps, so five slides end at Image005; a damaged or skipped file
    // must not leave a descriptor of its own.
    CHECK_FALSE(fs::exists(fs::path(phone.data) / "Image006.dat"));

    // The lines below index into the list, so a wrong size has to end the test here. The counts 1
    // + 2 + 2 add up to the five slides.
    REQUIRE(made.slidesPerFolder.size() == 3);
    CHECK(made.slidesPerFolder[0].folder == ".");
    CHECK(made.slidesPerFolder[0].slides == 1);
    CHECK(made.slidesPerFolder[1].folder == "DCIM/100APPLE");
    CHECK(made.slidesPerFolder[1].slides == 2);
    CHECK(made.slidesPerFolder[2].folder == "DCIM/101ANDRO");
    CHECK(made.slidesPerFolder[2].slides == 2);

    CHECK(skippedSummary(made.skipped) == "skipped 1 video, 1 edit sidecar, 1 system file, 1 other file");
    // The damaged photo is listed apart from the skipped files, and by its full path, where the
    // folder counts use paths relative to the top.
    REQUIRE(made.unreadable.size() == 1);
    CHECK(made.unreadable[0].path == phone.file("DCIM/100APPLE/IMG_0004.JPG"));
    CHECK(made.unreadable[0].reason == "the file ends before the picture does");
}

TEST_CASE("phone folder: --order taken follows the day across both cameras") {
    const test::ScratchFolder scratch;
    const MadePhoneFolder phone(scratch);
    const MadeShow made = phone.make({"--order", "taken"});
    REQUIRE(made.slideCount == 5);
    CHECK(slidesOf(phone.data, 5) == kSlidesByTime);
    // Each folder counted once, though its slides are spread over the show.
    REQUIRE(made.slidesPerFolder.size() == 3);
    CHECK(made.slidesPerFolder[1].folder == "DCIM/100APPLE");
    CHECK(made.slidesPerFolder[1].slides == 2);
}

TEST_CASE("phone folder: --strict refuses it, --top-only leaves the sub-folders out") {
    const test::ScratchFolder scratch;
    const MadePhoneFolder phone(scratch);
    CHECK_THROWS_WITH_AS(phone.make({"--strict"}),
                         doctest::Contains("notes.txt: only JPEG (.jpg, .jpeg), PNG (.png), BMP (.bmp) and HEIF"),
                         AppError);
    // A refusal must come before anything is written: not even the empty show folder may stay
    // behind.
    CHECK_FALSE(fs::exists(phone.data));

    const MadeShow top = phone.make({"--top-only"});
    CHECK(top.slideCount == 1);
    CHECK(slidesOf(phone.data, 1) == kCover);
    // The video and the edit sidecar of the full walk are missing from this count, so files in
    // sub-folders that are not entered are not reported as skipped either.
    CHECK(skippedSummary(top.skipped) == "skipped 1 system file, 1 other file");
}

TEST_CASE("capture time: EXIF with and without its offset, and what does not count") {
    const auto tiffOf = [](const std::string& exif) { return exif.substr(6); };
    CHECK(captureTimeInExif(tiffOf(cameraExif(1, "2024:05:01 10:00:00", "+02:00"))) == kMay1 + 8 * 3600);
    CHECK(captureTimeInExif(tiffOf(cameraExif(1, "2024:05:01 10:00:00", "-05:30"))) == kMay1 + 15 * 3600 + 30 * 60);
    CHECK(captureTimeInExif(tiffOf(cameraExif(1, "2024:02:29 23:59:59", "+00:00"))) == 1709251199);
    // Without its offset the time is this computer's: five hours behind UTC in
    // one zone, nine ahead in another. Zones without summer time: the Windows
    // C runtime under Wine reads a summer-time name in TZ but not its rules.
    struct LocalCase {
        const char* zone;
        const char* taken;
        std::int64_t utc;
    };
    const LocalCase local[] = {
        {"EST5", "2024:05:01 10:00:00", kMay1 + 15 * 3600},
        {"EST5", "2024:02:29 23:59:59", 1709251199 + 5 * 3600},
        {"JST-9", "2024:05:01 10:00:00", kMay1 + 3600},
        {"JST-9", "2024:05:01 08:59:59", kMay1 - 1},
    };
    for (const LocalCase& c : local) {
        const std::string zoneName = c.zone, taken = c.taken;
        CAPTURE(zoneName);
        CAPTURE(taken);
        const TimeZoneForTest zone(c.zone);
        CHECK(captureTimeInExif(tiffOf(cameraExif(1, taken))).value_or(-1) == c.utc);
        // A written offset wins over the computer's zone.
        CHECK(captureTimeInExif(tiffOf(cameraExif(1, "2024:05:01 10:00:00", "+02:00"))) == kMay1 + 8 * 3600);
    }
    for (const std::string blank : {"    :  :     :  :  ", "0000:00:00 00:00:00", "2024-05-01 10:00:00"}) {
        CAPTURE(blank);
        CHECK_FALSE(captureTimeInExif(tiffOf(cameraExif(1, blank, "+02:00"))).has_value());
    }
    // Cut anywhere, the block reads as having no time rather than past its end.
    const std::string whole = tiffOf(cameraExif(1, "2024:05:01 10:00:00", "+02:00"));
    for (std::size_t length = 0; length < whole.size(); ++length) CHECK_FALSE(captureTimeInExif(whole.substr(0, length)));
}

TEST_CASE("capture time: photos of the same second keep their names' order, numbers counted as numbers") {
    const test::ScratchFolder scratch;
    const std::string second = withExif(encodeJpeg(solid(8, 8, kCyan), 95), cameraExif(1, "2024:05:01 10:00:00", "+02:00"));
    const std::string earlier = withExif(encodeJpeg(solid(8, 8, kRed), 95), cameraExif(1, "2024:05:01 09:59:59", "+02:00"));
    for (const char* name : {"IMG_10.jpg", "IMG_9.jpg"}) writeFile(scratch.file(name), second);
    writeFile(scratch.file("IMG_11.jpg"), earlier);
    // Given against the order wanted, so that keeping the order given is no pass.
    std::vector<FolderPicture> pictures{
        {scratch.file("IMG_10.jpg"), "."}, {scratch.file("IMG_9.jpg"), "."}, {scratch.file("IMG_11.jpg"), "."}};
    orderByCaptureTime(pictures);
    REQUIRE(pictures.size() == 3);
    CHECK(fs::path(pictures[0].path).filename() == "IMG_11.jpg");
    CHECK(fs::path(pictures[1].path).filename() == "IMG_9.jpg");
    CHECK(fs::path(pictures[2].path).filename() == "IMG_10.jpg");
}
