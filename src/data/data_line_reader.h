#pragma once
// The one way the data folder's text files are read: 8-bit text, one value per
// line in a fixed order. A line ends at CR LF or at a CR alone; a lone LF is an
// ordinary character. A Ctrl+Z ends the file. Lines asked for beyond the end read
// as empty text. Every failing step raises InOutError; the destructor closes the
// file silently, so a reader that leaves by an error never leaks it.
#include "base/file.h"
#include "base/replacing_file.h"

#include <string>

namespace ssaver {

class DataLineReader {
public:
    explicit DataLineReader(const std::string& path);  // opens an existing file, read only

    // The next line's text, untrimmed and of any length; "" past the end.
    std::string readLine();
    // Line `number` (counted from 1) of a positional file: the lines before it
    // that were not read yet are read and dropped, so every value comes from its
    // own line. The lines are read forward only: a number at or before the last
    // line read raises std::logic_error.
    std::string readLineAt(int number);
    // True when no line is left: the physical end or a Ctrl+Z comes next.
    bool atEnd();
    // Closes the file, raising on failure.
    void close();

private:
    bool fill();  // false at the physical end or after a Ctrl+Z

    File file_;
    char buffer_[8192];
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    int linesRead_ = 0;
};

// The writing counterpart: the lines go to a new file that takes the place of
// the old one when close() succeeds (see ReplacingFile), so a writer that
// leaves by an error leaves the old file as it was. Every failing step raises
// InOutError, a refused link or file of several names as access denied.
class DataLineWriter {
public:
    explicit DataLineWriter(const std::string& path);

    // Writes the value followed by CR LF.
    void writeLine(const std::string& value);
    void close();

private:
    ReplacingFile file_;
};

}  // namespace ssaver
