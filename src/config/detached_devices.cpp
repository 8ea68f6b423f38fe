/*
 * The mixer keeps one number, level_, and answers only for the master line, destination 0 with
 * line -1; the ini returns the caller's default.
 */
#include "config/detached_devices.h"

namespace ssaver {

void DetachedMixer::getVolume(int destination, int line, int& left, int& right, int& mute) const {
    const bool master = destination == 0 && line == -1;
    left = right = master ? level_ : -1;
    mute = master ? 0 : -1;
}

void DetachedMixer::setVolume(int destination, int line, int left, int right, int mute) {
    (void)right;
    (void)mute;
    // A left of -1 leaves the level unchanged.
    if (destination == 0 && line == -1 && left != -1) level_ = left;
}

std::string DetachedIniFile::readString(const std::string&, const std::string&, const std::string& defaultValue) {
    return defaultValue;
}

void DetachedIniFile::writeString(const std::string&, const std::string&, const std::string&) {}

}  // namespace ssaver
