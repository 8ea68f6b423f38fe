/*
 * Cuts the raw command line into parameters and picks the run mode from the one after the program.
 * parseCommandLine gets the list from splitCommandLine, which carries a position through the text
 * from one nextParameter call to the next. An empty parameter is the end signal between them.
 */
#include "startup/command_line.h"

#include "data/integer_text.h"

namespace ssaver {

namespace {

bool isSeparator(unsigned char c) { return c >= 1 && c <= 32; }

// Reads one parameter starting at `p`; returns where the next one may start.
std::size_t nextParameter(const std::string& text, std::size_t p, std::string& out) {
    const std::size_t n = text.size();
    out.clear();
    for (;;) {
        while (p < n && text[p] != '\0' && isSeparator(static_cast<unsigned char>(text[p]))) ++p;
        if (p + 1 < n && text[p] == '"' && text[p + 1] == '"') {
            p += 2;
        } else {
            break;
        }
    }
    // A NUL ends this loop too and is not stepped over, so the next call returns an empty
    // parameter. Quotes may open mid-word: a"b c"d gives ab cd.
    while (p < n && static_cast<unsigned char>(text[p]) > 32) {
        if (text[p] == '"') {
            ++p;
            while (p < n && text[p] != '\0' && text[p] != '"') out += text[p++];
            if (p < n && text[p] == '"') ++p;
        } else {
            out += text[p++];
        }
    }
    return p;
}

}  // namespace

std::vector<std::string> splitCommandLine(const std::string& commandLine) {
    std::vector<std::string> params;
    std::string param;
    std::size_t p = nextParameter(commandLine, 0, param);
    params.push_back(param);  // the program itself, whatever it is
    for (;;) {
        p = nextParameter(commandLine, p, param);
        if (param.empty()) break;
        params.push_back(param);
    }
    return params;
}

StartupState parseCommandLine(const std::string& commandLine,
                              const std::function<WindowHandle()>& foregroundWindow) {
    StartupState state;
    const std::vector<std::string> params = splitCommandLine(commandLine);
    // The program is pushed even when empty, so this cannot wrap below zero.
    const std::size_t count = params.size() - 1;
    if (count == 0) {
        state.runMode = RunMode::rmConfig;
        return state;
    }

    std::string sw = params[1];
    for (char& c : sw)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // Drops the first character unchecked: "/s" and "-s" are equal here.
    sw.erase(0, 1);

    auto handleOf = [](const std::string& text) -> WindowHandle {
        auto value = tryTextToInteger(text);
        // Text that is no integer gives 0, which runMainRoutine takes as no host window.
        return value ? static_cast<WindowHandle>(static_cast<std::intptr_t>(*value)) : 0;
    };

    // Only this switch is matched by its first letter, so "/c:123" counts; "A" and "P" must match
    // whole.
    if (!sw.empty() && sw[0] == 'C') {
        state.runMode = RunMode::rmConfigParented;
        state.prevForegroundWindow = foregroundWindow();
    } else if (sw == "A" && count >= 2) {
        state.runMode = RunMode::rmPassword;
        state.hostWindow = handleOf(params[2]);
    } else if (sw != "P" || count < 2) {
        // "/p" or "/a" without a window parameter also lands here.
        state.runMode = RunMode::rmSaver;
        state.prevForegroundWindow = foregroundWindow();
    } else {
        state.runMode = RunMode::rmPreview;
        state.hostWindow = handleOf(params[2]);
    }
    return state;
}

}  // namespace ssaver
