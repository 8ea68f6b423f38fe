/*
 * Checks the string rules that turn an executable's path into an ini file name and a data path
 * into a file name, and how integers pass through an ini file. The first test chains two
 * functions, from module path to base name to ini name. Each integer case starts with a new
 * in-memory ini, so no stored value carries over to the next.
 */
#include "base/error.h"
#include "data/data_folder.h"
#include "fakes/memory_ini_file.h"

#include <doctest/doctest.h>

using namespace ssaver;

TEST_CASE("the ini file is named after the executable less its last four characters") {
    struct Case {
        const char* modulePath;
        const char* iniName;
    };
    // The cut goes by count, not by extension: "Ocean.sc" loses "n.sc" and leaves "Ocea". A name
    // of four characters or fewer leaves an empty base, so the result is just ".ini".
    const Case cases[] = {
        {"C:\\WINDOWS\\SYSTEM\\Ocean.scr", "Ocean.ini"},
        {"C:\\x\\Ocean.sc", "Ocea.ini"},
        {"C:\\x\\abc", ".ini"},
        {"C:\\x\\abcd", ".ini"},
        {"C:Ocean.SCR", "Ocean.ini"},
        {"\\\\server\\share\\My Show.scr", "My Show.ini"},
        {"Ocean.scr", "Ocean.ini"},
        {"C:\\dir.d\\x.y.scr", "x.y.ini"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.modulePath);
        CHECK(iniFileNameFor(exeBaseNameFromModulePath(c.modulePath)) == c.iniName);
    }
}

TEST_CASE("data file names are the data path as a plain prefix") {
    CHECK(dataFile("C:\\Shows\\Ocean\\", "Data.dat") == "C:\\Shows\\Ocean\\Data.dat");
    // No separator is added, so a path without its final backslash runs straight into the file
    // name.
    CHECK(dataFile("C:\\Shows\\Ocean", "Data.dat") == "C:\\Shows\\OceanData.dat");
    CHECK(dataFile("", "Data.dat") == "Data.dat");
}

TEST_CASE("ini integers: the 0x rule, the integer conversion, the default") {
    struct Case {
        const char* stored;  // nullptr: key absent
        int value;
    };
    const Case cases[] = {
        {nullptr, -1}, {"", -1},       {"30000", 30000}, {"0x8000", 32768}, {"0X8000", 32768},
        {"$8000", 32768}, {"x10", 16}, {"12abc", -1},    {"0x", -1},        {" 5", 5},
        {"-1", -1},    {"70000", 70000}, {"0x-5", -1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.stored ? c.stored : "(absent)");
        testing::MemoryIniFile ini;
        // A null case leaves the key unset, so the default must come back. Empty and malformed
        // values give the same -1.
        if (c.stored) ini.set("Volume", c.stored);
        CHECK(ini.readInteger(kIniSection, kIniKeyVolume, kNoVolume) == c.value);
    }
}

TEST_CASE("ini integers are written as decimal text") {
    testing::MemoryIniFile ini("Ocean.ini");
    ini.writeInteger(kIniSection, kIniKeyVolume, 0x8000);
    CHECK(ini.readString(kIniSection, kIniKeyVolume, "") == "32768");
    ini.writeInteger(kIniSection, kIniKeyVolume, -1);
    CHECK(ini.readString(kIniSection, kIniKeyVolume, "") == "-1");
}
