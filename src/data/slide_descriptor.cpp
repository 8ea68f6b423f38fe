#include "data/slide_descriptor.h"

#include "base/file.h"
#include "data/data_folder.h"
#include "data/data_line_reader.h"
#include "data/integer_text.h"
#include "data/slide_descriptor_layout.h"

#include <cctype>

namespace ssaver {

namespace {
constexpr unsigned kFallbackInterval = 1000;
constexpr std::uint16_t kFallbackDelay = 40;
constexpr std::uint16_t kSpeedLevelDelays[] = {1, 15, 30, 45, 60, 65};
}  // namespace

bool isLoopLine(const std::string& loopLine) {
    std::string upper = loopLine;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper == kLoopMusicText;
}

std::string missingFirstSlideFile(const std::string& dataPath) {
    const std::string jpeg = slideFileName(kFirstSlideNumber, ".jpg");
    if (!fileExists(dataFile(dataPath, jpeg)) && !fileExists(dataFile(dataPath, slideFileName(kFirstSlideNumber, ".bmp"))))
        return jpeg;
    const std::string descriptor = slideFileName(kFirstSlideNumber, ".dat");
    if (!fileExists(dataFile(dataPath, descriptor))) return descriptor;
    return "";
}

std::string slideNumberText(std::int32_t slideIndex) {
    std::string text = std::to_string(slideIndex);
    if (text.size() < 3) text.insert(0, 3 - text.size(), '0');
    return text;
}

std::string slideFileName(const std::string& number, const char* extension) {
    return "Image" + number + extension;
}

std::optional<SlideFile> parseSlideFileName(const std::string& name) {
    constexpr std::size_t kPrefix = 5, kExtension = 4, kMostDigits = 9;  // 9 digits fit in 32 bits
    std::string lower = name;
    // The cast is needed because tolower is undefined for negative values other than EOF, which a
    // plain char can hold.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Lengths 10 to 18 pass, which leaves one to nine digits; the lower bound also keeps the
    // substr below in range.
    if (lower.size() <= kPrefix + kExtension || lower.size() > kPrefix + kMostDigits + kExtension ||
        lower.compare(0, kPrefix, "image") != 0)
        return std::nullopt;
    SlideFile file;
    file.extension = lower.substr(lower.size() - kExtension);
    if (file.extension != ".dat" && file.extension != ".jpg" && file.extension != ".bmp") return std::nullopt;
    for (std::size_t i = kPrefix; i < lower.size() - kExtension; ++i) {
        if (lower[i] < '0' || lower[i] > '9') return std::nullopt;
        file.slide = file.slide * 10 + (lower[i] - '0');
    }
    return file;
}

unsigned displayIntervalFromLine(const std::string& line) {
    const std::optional<std::int32_t> seconds = tryTextToInteger(line);
    if (!seconds) return kFallbackInterval;
    // Wrapping 32-bit product, computed unsigned so the wrap is defined.
    const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(*seconds) * 1000u);
    // 3 seconds give 3000; 2147484 seconds give 2147484000, which wraps to a negative number and
    // returns 0.
    return product < 0 ? 0u : static_cast<unsigned>(product);
}

std::optional<int> fixedStyleFromLine(const std::string& line) {
    const std::optional<std::int32_t> value = tryTextToInteger(line.substr(0, line.find(':')));
    if (!value) return 0;
    const int style = static_cast<int>(static_cast<std::uint32_t>(*value) & 0xFFu);
    if (style == 0) return std::nullopt;
    return style == kNoTransition ? 0 : style;
}

std::optional<std::uint16_t> delayFromLine(const std::string& line, DelayReading reading) {
    const std::optional<std::int32_t> value = tryTextToInteger(line);
    // Normal keeps the low 16 bits, so 65537 gives 1.
    if (reading == DelayReading::Normal)
        return value ? static_cast<std::uint16_t>(static_cast<std::uint32_t>(*value) & 0xFFFFu) : kFallbackDelay;
    // The range test also guards the table index: level 3 reads entry 2, a delay of 30.
    if (value && *value >= 1 && *value <= 6) return kSpeedLevelDelays[*value - 1];
    return std::nullopt;
}

void readSlideDescriptor(const std::string& dataPath, const std::string& number, DelayReading reading,
                         SlideDescriptorTarget& target) {
    DataLineReader reader(dataFile(dataPath, slideFileName(number, ".dat")));
    target.setDisplayInterval(displayIntervalFromLine(reader.readLine()));
    const std::optional<int> style = fixedStyleFromLine(reader.readLine());
    target.setTransitionStyle(style ? *style : target.randomStyle());
    if (const std::optional<std::uint16_t> delay = delayFromLine(reader.readLine(), reading))
        target.setTransitionDelay(*delay);
    const std::string music = reader.readLine();
    if (music.empty() || !fileExists(dataFile(dataPath, music))) {
        reader.close();
        return;
    }
    // Read only once the music file is known to exist, so a descriptor without music needs no
    // fifth line.
    const std::string loopLine = reader.readLine();
    // Closed before the target starts the music, so the descriptor is not held open during that
    // call.
    reader.close();
    target.startSlideMusic(music, loopLine);
}

}  // namespace ssaver
