#pragma once
// Every way the file layer writes, replaces or removes a file, each failing
// the case unless it is refused as a link must be: shared by the POSIX and the
// Windows tests of links, so both sides try the same four.
#include "base/error.h"
#include "base/file.h"
#include "base/replacing_file.h"
#include "data/data_line_reader.h"

#include <doctest/doctest.h>

#include <functional>
#include <string>
#include <vector>

namespace ssaver::test {

struct RefusedWrite {
    const char* name;
    std::function<void(const std::string&)> act;
};

inline const std::vector<RefusedWrite>& refusedWrites() {
    static const std::vector<RefusedWrite> ways = {
        {"replaced by a new file",
         [](const std::string& target) {
             try {
                 ReplacingFile file(target);
                 file.write("ATTACKER", 8);
                 file.commit();
                 FAIL_CHECK("replaced");
             } catch (const CannotCreateFile& error) {
                 CHECK(error.cause() == kIoAccessDenied);
             }
         }},
        {"written as a line file",
         [](const std::string& target) {
             try {
                 DataLineWriter writer(target);
                 writer.writeLine("ATTACKER");
                 writer.close();
                 FAIL_CHECK("written");
             } catch (const InOutError& error) {
                 CHECK(error.code() == kIoAccessDenied);
             }
         }},
        {"created or emptied in place",
         [](const std::string& target) {
             try {
                 File file(target, File::Mode::CreateOrReplace);
                 file.write("ATTACKER", 8);
                 FAIL_CHECK("opened for writing");
             } catch (const InOutError& error) {
                 CHECK(error.code() == kIoAccessDenied);
             }
         }},
        {"removed", [](const std::string& target) { CHECK_FALSE(removeFile(target)); }},
    };
    return ways;
}

}  // namespace ssaver::test
