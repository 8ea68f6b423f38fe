/*
 * Turns a list of pictures into slide files on worker threads, while the calling thread hears of
 * them in list order. makeSlidesInOrder queues futures, waits on the oldest and reports it before
 * starting another. Each worker runs makeOne, which reads, converts and writes one picture, so
 * slideFile is called on worker threads, perhaps two at once.
 */
#include "authoring/slide_batch.h"

#include "base/error.h"
#include "base/file.h"

#include <deque>
#include <future>

namespace ssaver {

namespace {

constexpr std::size_t kPicturesInFlight = 2;

SlideOutcome makeOne(const std::string& picture, PictureOptions options, std::uint64_t checkedDigest,
                     const std::function<std::string(const char*)>& slideFile) {
    SlideOutcome outcome;
    SlidePicture slide;
    try {
        const std::string bytes = readWholeFile(picture);
        // Trusted only for the very bytes that were checked.
        options.checked = checkedDigest != 0 && pictureDigest(bytes) == checkedDigest;
        slide = makeSlidePicture(bytes, pictureKindOf(picture), options);
    } catch (const AppError& error) {
        outcome.reason = error.what();
        return outcome;
    }
    // From here on an error is not the picture's: it travels through the future, and get() raises
    // it on the calling thread, ending the batch.
    const std::string path = slideFile(slide.extension);
    try {
        File out(path, File::Mode::CreateOrReplace);
        out.write(slide.bytes.data(), slide.bytes.size());
        // Closed explicitly because File's destructor ignores a failing close, and the slide would
        // then count as made.
        out.close();
    } catch (const AppError& error) {
        throw AppError(path + ": " + error.what());
    }
    outcome.made = true;
    outcome.extension = slide.extension;
    outcome.bytes = slide.bytes.size();
    return outcome;
}

}  // namespace

void makeSlidesInOrder(const std::vector<std::string>& pictures, const PictureOptions& options,
                       const std::function<std::string(int index, const char* extension)>& slideFile,
                       const std::function<void(int index)>& before,
                       const std::function<void(int index, const SlideOutcome& outcome)>& report,
                       const std::vector<std::uint64_t>& checkedDigests) {
    // Futures of std::async wait for their work when destroyed, so leaving
    // early by an exception never leaves a thread writing behind.
    std::deque<std::future<SlideOutcome>> inFlight;
    const int count = static_cast<int>(pictures.size());
    int started = 0;
    const auto startNext = [&] {
        const int index = started++;
        const std::launch policy = std::launch::async;
        // A digest list shorter than the pictures gives 0 for the rest, so makeOne leaves them
        // unchecked.
        const std::uint64_t digest =
            static_cast<std::size_t>(index) < checkedDigests.size() ? checkedDigests[static_cast<std::size_t>(index)] : 0;
        inFlight.push_back(std::async(policy, [&, index, digest] {
            return makeOne(pictures[static_cast<std::size_t>(index)], options, digest,
                           [&, index](const char* extension) { return slideFile(index, extension); });
        }));
    };
    for (int index = 0; index < count; ++index) {
        while (started < count && inFlight.size() < kPicturesInFlight) startNext();
        if (before) before(index);
        SlideOutcome outcome = inFlight.front().get();
        inFlight.pop_front();
        report(index, outcome);
    }
}

}  // namespace ssaver
