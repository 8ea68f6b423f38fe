#pragma once
// A slide's descriptor "ImageNNN.dat": five positional lines, each line's
// meaning given by its number alone (counted from 1). Every reader and writer
// of the file takes the numbers and the values with a meaning of their own
// from here.
namespace ssaver {

namespace slide_descriptor_line {
constexpr int kDisplaySeconds = 1;   // seconds the slide stays after its transition; 0: until the show ends
constexpr int kTransitionStyle = 2;  // an effect's number, kRandomStyle or kNoTransition
constexpr int kTransitionDelay = 3;  // milliseconds per transition step
constexpr int kMusicFile = 4;        // a file of the data folder that starts playing; empty: none
constexpr int kMusicLoop = 5;        // kLoopMusicText repeats it
}  // namespace slide_descriptor_line

constexpr int kSlideDescriptorLineCount = 5;

// Line 2 values that are not a single effect.
constexpr int kRandomStyle = 0;
constexpr int kNoTransition = 128;  // the picture appears at once

// Line 1 is multiplied by 1000 into a 32-bit interval; more would wrap around.
constexpr int kMaxDisplaySeconds = 2147483;
// Line 3 is kept in 16 bits.
constexpr int kMaxTransitionDelay = 65535;

// Line 5 loops the music when, its ASCII letters upper-cased, it is this text.
constexpr const char* kLoopMusicText = "TRUE";
// What the maker writes for music played once; any other text does the same.
constexpr const char* kPlayOnceText = "FALSE";

}  // namespace ssaver
