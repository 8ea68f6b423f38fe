#pragma once
// The input messages the show's input watch and the settings dialog's message
// hook look at, by the system's numbers (the Win32 layer checks them against
// <windows.h>).
#include <cstdint>

namespace ssaver {

constexpr std::uint32_t kWmKeyDown = 0x0100;
constexpr std::uint32_t kWmMouseMove = 0x0200;
constexpr std::uint32_t kWmLButtonDown = 0x0201;
constexpr std::uint32_t kWmRButtonDown = 0x0204;
constexpr std::uint32_t kWmMButtonDown = 0x0207;
constexpr std::uintptr_t kVkEscape = 27;
constexpr std::uintptr_t kVkF12 = 123;

// The message number a queued message gets where a right button press counts
// as a left one (the show's input watch and the settings dialog's hook).
constexpr std::uint32_t mapRightButtonToLeft(std::uint32_t message) {
    return message == kWmRButtonDown ? kWmLButtonDown : message;
}

}  // namespace ssaver
