#pragma once
// A media player that behaves as the system's does for what the show relies on:
// only files it was told about open (others fail with an error, leaving nothing
// open), calls that need a device raise "No MCI device open" when none is, and
// play from the end starts again at the start. Time passes only through advance().
// Every call is logged; `failing` makes a named call raise once more each time.
#include "base/error.h"
#include "show/media_player.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace ssaver::testing {

class FakeMediaPlayer : public MediaPlayer {
public:
    // A file that open() accepts, `length` milliseconds long.
    void addFile(const std::string& name, std::int64_t length) { files_[name] = length; }

    void setFileName(const std::string& name) override { fileName_ = name; }
    const std::string& fileName() const override { return fileName_; }

    void open() override {
        log.push_back("open " + fileName_);
        closeDevice();
        failIfAsked("open");
        auto file = files_.find(fileName_);
        if (file == files_.end()) throw AppError("The specified file was not found");
        open_ = true;
        length_ = file->second;
        position_ = 0;
    }
    bool isOpen() const override { return open_; }

    void play() override {
        log.push_back("play");
        requireOpen();
        failIfAsked("play");
        if (position_ >= length_) position_ = 0;
        playing_ = true;
    }
    void stop() override {
        log.push_back("stop");
        requireOpen();
        failIfAsked("stop");
        playing_ = false;
    }
    void close() override {
        log.push_back("close");
        closeDevice();
    }
    void rewind() override {
        log.push_back("rewind");
        requireOpen();
        failIfAsked("rewind");
        position_ = 0;
    }
    std::int64_t position() const override {
        requireOpen();
        return position_;
    }
    std::int64_t length() const override {
        requireOpen();
        return length_;
    }

    // Plays on for `milliseconds`; playback ends by itself at the length.
    void advance(std::int64_t milliseconds) {
        if (!playing_) return;
        position_ = std::min(position_ + milliseconds, length_);
        if (position_ == length_) playing_ = false;
    }
    bool playing() const { return playing_; }

    std::vector<std::string> log;
    std::set<std::string> failing;

private:
    void requireOpen() const {
        if (!open_) throw AppError(kNoDeviceOpenMessage);
    }
    void failIfAsked(const std::string& call) const {
        if (failing.count(call)) throw AppError("The driver cannot recognize the specified command");
    }
    void closeDevice() {
        open_ = playing_ = false;
        position_ = length_ = 0;
    }

    std::map<std::string, std::int64_t> files_;
    std::string fileName_;
    bool open_ = false;
    bool playing_ = false;
    std::int64_t position_ = 0;
    std::int64_t length_ = 0;
};

}  // namespace ssaver::testing
