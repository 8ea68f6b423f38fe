#include "harness/file_drop.h"

#include "harness/harness.h"
#include "harness/unix_program.h"

#include <cstdio>

namespace e2e {

namespace {

// A file: URI of a Unix path, each byte beyond the path's safe ASCII
// percent-encoded, as a file manager writes it (UTF-8 names included).
std::string fileUri(const std::string& unixPath) {
    std::string uri = "file://";
    for (const char c : unixPath) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            std::string("/-._~").find(c) != std::string::npos) {
            uri += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            uri += escaped;
        }
    }
    return uri;
}

}  // namespace

std::string dropFromFileManager(POINT at, const std::string& path) {
    const TempFolder scratch("drop");
    const std::string outcome = scratch.file("outcome.txt");
    // The longest wait for each of the target's answers (Wine reads the
    // dragged item on the Enter, before it answers the Position).
    const int answerSeconds = static_cast<int>(timeLimitMs(10000) / 1000);
    std::string arguments = "\"";
    arguments += unixPathOf(outcome);
    arguments += "\" " + std::to_string(at.x) + " " + std::to_string(at.y) + " \"";
    arguments += fileUri(unixPathOf(path));
    arguments += "\" " + std::to_string(answerSeconds);
    startUnixProgram(sourceRoot() + "/scripts/lib/xdnd-drop.sh", arguments);
    // The source is built first, then waits at most twice for an answer.
    if (!waitFor([&] { return exists(outcome); }, 60000)) return "the drag source gave no outcome";
    std::string line = readBytes(outcome);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    const std::string log = exists(outcome + ".log") ? readBytes(outcome + ".log") : std::string();
    if (line != "finished" && !log.empty()) {
        line += '\n';
        line += log;
    }
    return line;
}

}  // namespace e2e
