#pragma once
// The settings dialog's built-in card and its two highlight images: where the
// dialog lays each image over the card, in designed pixels. tools/make_card
// cuts the images out of the highlighted card at these boxes, and the dialog
// draws them and answers the mouse there.
#include "base/device_pixels.h"

namespace ssaver {

constexpr int kCardWidth = 320;
constexpr int kCardHeight = 240;

constexpr DeviceBox kSupportHighlight{91, 102, 136, 16};  // the support heading
constexpr DeviceBox kWebHighlight{61, 187, 192, 19};      // the web address

}  // namespace ssaver
