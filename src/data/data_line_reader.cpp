/*
 * Splits a file into lines through one fixed buffer and writes lines back as a replacement file.
 * readLine, readLineAt and atEnd all get their bytes through fill, which reads a new block only
 * once the current one is used up. The end flag is never cleared, so a reader that has hit the end
 * stays there. On the writing side nothing replaces the old file until close commits.
 */
#include "data/data_line_reader.h"

#include <stdexcept>

namespace ssaver {

namespace {
constexpr char kCtrlZ = 26;
}

DataLineReader::DataLineReader(const std::string& path) : file_(path, File::Mode::ReadExisting) {}

bool DataLineReader::fill() {
    if (atEnd_) return false;
    if (pos_ < end_) return true;
    pos_ = 0;
    end_ = file_.read(buffer_, sizeof buffer_);
    if (end_ == 0) atEnd_ = true;
    return !atEnd_;
}

std::string DataLineReader::readLine() {
    ++linesRead_;
    std::string line;
    while (fill()) {
        const char* start = buffer_ + pos_;
        const char* stop = buffer_ + end_;
        const char* p = start;
        while (p < stop && *p != '\r' && *p != kCtrlZ) ++p;
        line.append(start, p);
        pos_ = static_cast<std::size_t>(p - buffer_);
        if (p == stop) continue;
        if (*p == kCtrlZ) {
            atEnd_ = true;
            break;
        }
        ++pos_;  // the CR
        // The CR may be the buffer's last byte, so fill runs again before the LF is looked for;
        // otherwise that LF would begin the next line.
        if (fill() && buffer_[pos_] == '\n') ++pos_;
        break;
    }
    return line;
}

std::string DataLineReader::readLineAt(int number) {
    if (number <= linesRead_)
        throw std::logic_error("line " + std::to_string(number) + " asked for after line " + std::to_string(linesRead_));
    while (linesRead_ < number - 1) readLine();
    return readLine();
}

bool DataLineReader::atEnd() { return !fill() || buffer_[pos_] == kCtrlZ; }

void DataLineReader::close() { file_.close(); }

// The file's own error, not the picture writer's "Cannot create file": the
// runtime's code is what the text files' readers and writers report.
DataLineWriter::DataLineWriter(const std::string& path) try : file_(path) {
} catch (const CannotCreateFile& error) {
    throw InOutError(error.cause());
}

void DataLineWriter::writeLine(const std::string& value) {
    std::string line = value + "\r\n";
    file_.write(line.data(), line.size());
}

void DataLineWriter::close() {
    try {
        file_.commit();
    } catch (const CannotCreateFile& error) {
        throw InOutError(error.cause());
    }
}

}  // namespace ssaver
