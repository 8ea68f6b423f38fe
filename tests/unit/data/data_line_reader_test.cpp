/*
 * Pins down the byte-level rules for reading and writing data lines, using real files in a
 * temporary folder. Most reading tests write exact bytes to a file, open a DataLineReader on it
 * and compare the lines that come back, including reads past the end. The reader moves forward
 * only, so the tests that mix readLine, readLineAt and atEnd depend on call order. The writer is
 * checked the other way round, by closing it and then comparing the whole file.
 */
#include "base/error.h"
#include "base/file.h"
#include "data/data_line_reader.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace ssaver;
namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        // The object's address keeps the folders of TempDir objects alive at the same time in this
        // process apart.
        path = fs::temp_directory_path() / ("ssaver-lines-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::create_directories(path);
    }
    ~TempDir() {
        // The error_code overload reports a failed removal through ec instead of throwing, which
        // matters in a destructor: an exception escaping it would end the test run.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string write(const std::string& name, const std::string& bytes) const {
        // Binary mode keeps CR, LF and Ctrl+Z exactly as given. The stream is a temporary, so it
        // is flushed and closed at the end of this statement, before a reader opens the file.
        std::ofstream(path / name, std::ios::binary) << bytes;
        return (path / name).string();
    }
};

std::vector<std::string> readLines(const std::string& path, int count) {
    DataLineReader reader(path);
    std::vector<std::string> lines;
    // Reads a fixed number of lines without asking for the end, so a count beyond the last line
    // also checks that further reads give empty strings.
    for (int i = 0; i < count; ++i) lines.push_back(reader.readLine());
    reader.close();
    return lines;
}

}  // namespace

TEST_CASE("data lines end at CR or CR LF; LF alone, other bytes and any length stay in the value") {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const std::string longLine(100000, 'a');
    // The extra empty strings at the end of the expected lists are reads past the end. "a\r\r\nb"
    // gives "a", "" and "b" because the first CR ends a line alone and the second pairs with the
    // LF. After Ctrl+Z nothing more is read, so "three" never appears. The NUL case passes
    // explicit lengths, since building a string from the bare literal would stop at the NUL.
    const Case cases[] = {
        {"CR LF", "one\r\ntwo\r\n", {"one", "two", "", ""}},
        {"CR alone", "one\rtwo\r", {"one", "two", "", ""}},
        {"no final line end", "one\r\ntwo", {"one", "two", ""}},
        {"LF only is one line", "one\ntwo\nthree\n", {"one\ntwo\nthree\n", "", ""}},
        {"LF CR", "a\n\rb", {"a\n", "b", ""}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"blank lines", "\r\n\r\nx\r\n", {"", "", "x", ""}},
        {"untrimmed", "  x \t\r\n", {"  x \t", ""}},
        {"8-bit bytes", "caf\xe9\r\n\xff\x80\r\n", {"caf\xe9", "\xff\x80", ""}},
        {"Ctrl+Z ends the file", "one\r\ntw\x1ao\r\nthree\r\n", {"one", "tw", "", ""}},
        {"Ctrl+Z at a line start", "one\r\n\x1atwo", {"one", "", ""}},
        {"empty file", "", {"", "", ""}},
        {"NUL is a character", std::string("a\0b\r\n", 5), {std::string("a\0b", 3), ""}},
        {"long line", longLine + "\r\nnext", {longLine, "next"}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        std::string path = dir.write("f.dat", c.bytes);
        CHECK(readLines(path, static_cast<int>(c.lines.size())) == c.lines);
    }
}

TEST_CASE("a CR LF split across the read buffer is one line end") {
    TempDir dir;
    // The CR sits at index `at` and the LF right after it. With reads of 8192 bytes, 8191 makes
    // the CR the last byte of one read and the LF the first of the next. If the pair were not
    // joined there, the second line would come back as "\nnext".
    for (std::size_t at : {8190u, 8191u, 8192u, 8193u}) {
        CAPTURE(at);
        std::string bytes(at, 'x');
        bytes += "\r\nnext\r\n";
        std::string path = dir.write("f.dat", bytes);
        CHECK(readLines(path, 3) == std::vector<std::string>{std::string(at, 'x'), "next", ""});
    }
}

TEST_CASE("a line read by its number; the end is where the line rules put it") {
    TempDir dir;
    {
        DataLineReader reader(dir.write("f.dat", "one\r\ntwo\rthree\r\n"));
        CHECK(reader.readLineAt(2) == "two");  // line 1 read and dropped
        CHECK(reader.readLine() == "three");
        CHECK(reader.readLineAt(7) == "");     // beyond the end, like any later line
        CHECK_THROWS_AS(reader.readLineAt(7), std::logic_error);  // forward only
        CHECK_THROWS_AS(reader.readLineAt(3), std::logic_error);
    }
    struct Case {
        const char* name;
        std::string bytes;
        int lines;  // read before atEnd turns true
    };
    // The Ctrl+Z literals are split before "b" because b is a hex digit and would otherwise become
    // part of the \x1a escape.
    const Case cases[] = {
        {"empty file", "", 0},
        {"one empty line", "\r\n", 1},
        {"no final line end", "a\r\nb", 2},
        {"a lone LF after CR LF is a line of its own", "a\r\n\n", 2},
        {"Ctrl+Z after a line end", "a\r\n\x1a" "b\r\n", 1},
        {"Ctrl+Z inside a line", "a\x1a" "b\r\n", 1},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        DataLineReader reader(dir.write("f.dat", c.bytes));
        int lines = 0;
        // Reading past the end does not fail, so atEnd alone stops this loop and has to be asked
        // before each read.
        for (; !reader.atEnd(); ++lines) reader.readLine();
        CHECK(lines == c.lines);
    }
}

TEST_CASE("opening a missing file raises the runtime's file-not-found error") {
    TempDir dir;
    try {
        DataLineReader reader((dir.path / "absent.dat").string());
        // FAIL throws doctest's own exception type, which the InOutError handler below does not
        // catch, so a successful open still fails the test.
        FAIL("no error");
    } catch (const InOutError& e) {
        CHECK(e.code() == 2);
        CHECK(std::string(e.what()) == "File not found");
    }
    CHECK_THROWS_AS(DataLineReader((dir.path / "no-dir" / "x.dat").string()), InOutError);
    CHECK_THROWS_AS(DataLineReader(dir.path.string()), InOutError);  // a folder is not a data file
}

TEST_CASE("input/output error messages") {
    CHECK(InOutError::messageFor(2) == "File not found");
    CHECK(InOutError::messageFor(3) == "Invalid filename");
    CHECK(InOutError::messageFor(4) == "Too many open files");
    CHECK(InOutError::messageFor(5) == "File access denied");
    CHECK(InOutError::messageFor(100) == "Read beyond end of file");
    CHECK(InOutError::messageFor(101) == "Disk full");
    CHECK(InOutError::messageFor(106) == "Invalid numeric input");
    // A code without a text of its own falls back to a generic message that carries the number.
    CHECK(InOutError::messageFor(32) == "I/O error 32");
    // The full stop is added only when the message does not already end with one.
    CHECK(errorBoxText("File not found") == "File not found.");
    CHECK(errorBoxText("Done.") == "Done.");
}

TEST_CASE("the writer creates or replaces the file with CR LF after each value") {
    TempDir dir;
    std::string path = dir.write("QuelmLaunch.dat", "old contents that are longer\r\n");
    {
        DataLineWriter writer(path);
        writer.writeLine("C:\\Apps\\run.exe \xe9");
        writer.close();
    }
    CHECK(readWholeFile(path) == "C:\\Apps\\run.exe \xe9\r\n");
    {
        DataLineWriter writer(path);
        writer.writeLine("");
        writer.close();
    }
    CHECK(readWholeFile(path) == "\r\n");
    CHECK_THROWS_AS(DataLineWriter((dir.path / "no-dir" / "x.dat").string()), InOutError);
}
