#pragma once
// A slide's files and its descriptor. Slide n's files are dataPath followed by
// "Image" + its number text + ".dat" (the descriptor), ".jpg" (the picture as
// delivered, converted once) or ".bmp" (the picture that is shown).
//
// The descriptor holds five positional lines: display seconds, transition style
// (optionally followed by ":" and any text), transition delay, music file name
// and music loop flag. Each line acts on the target the moment it is read, so a
// read that fails midway leaves the earlier lines in effect.
#include <cstdint>
#include <optional>
#include <string>

namespace ssaver {

// The slide number in decimal, "0" put in front up to three characters:
// 1 -> "001", 42 -> "042", 1234 -> "1234".
std::string slideNumberText(std::int32_t slideIndex);

// "Image" + number + extension (".dat", ".jpg", ".bmp"), without the folder.
std::string slideFileName(const std::string& number, const char* extension);

constexpr const char* kFirstSlideNumber = "001";

// What the show's start-up needs of slide 1 in the data folder, in the order
// it looks: the picture, as ".jpg" or ".bmp", then the descriptor. Without
// either the show closes at once. The name of the first one missing (the
// picture named by its ".jpg"), or "" when both are there.
std::string missingFirstSlideFile(const std::string& dataPath);

// A slide file's name taken apart: "Image", one to nine digits, then ".dat",
// ".jpg" or ".bmp", in any letter case, as the Windows file system matches
// names. The digits need not be the slide's number text: "Image01.jpg" is slide
// 1 by number, though the show looks for "Image001.jpg".
struct SlideFile {
    std::int32_t slide = 0;
    std::string extension;  // lower case, with its dot
};
std::optional<SlideFile> parseSlideFileName(const std::string& name);

// How line 3 is read. Normal: milliseconds. SpeedLevel (slide 1 after the
// sequence has wrapped around): 1..6 pick a delay from a fixed table, anything
// else keeps the delay of the slide before.
enum class DelayReading { Normal, SpeedLevel };

// What a descriptor's lines act on.
class SlideDescriptorTarget {
public:
    virtual ~SlideDescriptorTarget() = default;
    // Line 1: the slide timer's interval in milliseconds; 0 never fires.
    virtual void setDisplayInterval(unsigned milliseconds) = 0;
    // Line 2: the transition style, 0..255 (0 shows the picture at once).
    virtual void setTransitionStyle(int style) = 0;
    // Line 3: the pause per transition step; not called when the delay is kept.
    virtual void setTransitionDelay(std::uint16_t milliseconds) = 0;
    // Lines 4 and 5, only when line 4 names an existing file of the data folder.
    virtual void startSlideMusic(const std::string& name, const std::string& loopLine) = 0;
    // A style drawn uniformly from 1..126, for line 2's value 0.
    virtual int randomStyle() = 0;
};

// The value of each line on its own. Line 1 is the product with 1000 in 32
// bits, as the timer takes it; a product that comes out negative (a negative
// count, or one beyond 2147483 seconds that wraps) never fires, like 0, since
// it asks for more time than a timer can hold. No positive 32-bit product is
// beyond the system timer's limit of 0x7FFFFFFF ms.
unsigned displayIntervalFromLine(const std::string& line);
// Line 2 without the random choice: 0 here means "choose at random" and is
// returned as nullopt; 128 gives 0; text that does not convert gives 0.
std::optional<int> fixedStyleFromLine(const std::string& line);
// Line 3; nullopt keeps the delay as it is.
std::optional<std::uint16_t> delayFromLine(const std::string& line, DelayReading reading);

// True when `loopLine` with its ASCII letters upper-cased is exactly
// kLoopMusicText.
bool isLoopLine(const std::string& loopLine);

// Reads dataPath + slideFileName(number, ".dat") line by line into `target`.
// The file is closed after the last line read, also when a read fails. A file
// that cannot be opened or read raises InOutError.
void readSlideDescriptor(const std::string& dataPath, const std::string& number, DelayReading reading,
                         SlideDescriptorTarget& target);

}  // namespace ssaver
