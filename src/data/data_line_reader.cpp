#include "data/data_line_reader.h"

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
        if (fill() && buffer_[pos_] == '\n') ++pos_;
        break;
    }
    return line;
}

void DataLineReader::skipLines(int count) {
    for (int i = 0; i < count; ++i) readLine();
}

void DataLineReader::close() { file_.close(); }

DataLineWriter::DataLineWriter(const std::string& path) : file_(path, File::Mode::CreateOrReplace) {}

void DataLineWriter::writeLine(const std::string& value) {
    std::string line = value + "\r\n";
    file_.write(line.data(), line.size());
}

void DataLineWriter::close() { file_.close(); }

}  // namespace ssaver
