#include "win32/win32_media_player.h"

#include "base/error.h"
#include "win32/system_paths.h"

#include <algorithm>
#include <string>

namespace ssaver::win32 {

namespace {

// Raises the system's text for a failed command.
void check(MCIERROR error) {
    if (error == 0) return;
    char text[256] = {};
    if (!mciGetErrorStringA(error, text, sizeof text) || text[0] == '\0')
        throw AppError("MCI error " + std::to_string(error));
    throw AppError(text);
}

MCIERROR send(MCIDEVICEID device, UINT command, DWORD_PTR flags, void* parameters) {
    return mciSendCommandA(device, command, flags, reinterpret_cast<DWORD_PTR>(parameters));
}

void seekToStart(MCIDEVICEID device) {
    MCI_SEEK_PARMS seek{};
    check(send(device, MCI_SEEK, MCI_SEEK_TO_START | MCI_WAIT, &seek));
}

}  // namespace

Win32MediaPlayer::Win32MediaPlayer()
    : notifyWindow_(createNotifyWindow()) {}

MCIDEVICEID Win32MediaPlayer::requireOpen() const {
    if (!device_) throw AppError(kNoDeviceOpenMessage);
    return device_.get();
}

void Win32MediaPlayer::open() {
    close();
    MCI_OPEN_PARMSA request{};
    request.lpstrElementName = fileName_.c_str();
    check(send(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT, &request));
    device_.reset(request.wDeviceID);
    // Milliseconds where the device has them; otherwise its own unit, in which
    // position and length still compare.
    MCI_SET_PARMS format{};
    format.dwTimeFormat = MCI_FORMAT_MILLISECONDS;
    send(device_.get(), MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT, &format);
}

void Win32MediaPlayer::play() {
    MCIDEVICEID device = requireOpen();
    if (position() >= length()) seekToStart(device);
    MCI_PLAY_PARMS request{};
    DWORD_PTR flags = 0;
    if (notifyWindow_) {
        request.dwCallback = reinterpret_cast<DWORD_PTR>(notifyWindow_.get());
        flags = MCI_NOTIFY;
    }
    check(send(device, MCI_PLAY, flags, &request));
}

void Win32MediaPlayer::stop() {
    MCI_GENERIC_PARMS request{};
    check(send(requireOpen(), MCI_STOP, MCI_WAIT, &request));
}

void Win32MediaPlayer::close() {
    if (!device_) return;
    MCI_GENERIC_PARMS request{};
    check(send(device_.release(), MCI_CLOSE, MCI_WAIT, &request));
}

void Win32MediaPlayer::rewind() {
    seekToStart(requireOpen());
}

std::int64_t Win32MediaPlayer::status(DWORD item) const {
    MCI_STATUS_PARMS request{};
    request.dwItem = item;
    check(send(requireOpen(), MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, &request));
    return static_cast<std::int64_t>(request.dwReturn);
}

// Some drivers report the end position as soon as the last data is queued, while
// the device still plays it. A piece that still plays has not reached its end, so
// a loop restarts it only once it has been heard to the end.
std::int64_t Win32MediaPlayer::position() const {
    const std::int64_t position = status(MCI_STATUS_POSITION);
    const std::int64_t end = length();
    if (position < end || status(MCI_STATUS_MODE) != MCI_MODE_PLAY) return position;
    return std::max<std::int64_t>(end - 1, 0);
}

std::int64_t Win32MediaPlayer::length() const {
    return status(MCI_STATUS_LENGTH);
}

}  // namespace ssaver::win32
