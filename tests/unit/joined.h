#pragma once
// Entries one after another, so that a failing comparison of logs shows them.
#include <string>
#include <vector>

namespace ssaver::testing {

inline std::string joined(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries) text += (text.empty() ? "" : " | ") + entry;
    return text;
}

}  // namespace ssaver::testing
