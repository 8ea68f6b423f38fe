#pragma once
// Running the authoring helper ssaver-make.exe as a person or a script would,
// with programs planted where it may and must not look for them.
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// ssaver-make.exe beside the built screen saver.
std::string helperPath();

// A Unix path as Wine's drive Z: names it; a Windows path as it is.
std::string windowsPathOf(const std::string& path);

std::string environmentVariable(const char* name);

// Sets variables of this process, which its children inherit, for a scope.
class ScopedVariables {
public:
    void set(const char* name, const std::string& value);
    ~ScopedVariables();

private:
    struct Saved {
        std::string name;
        std::optional<std::string> value;
    };
    std::vector<Saved> saved_;
};

struct Finished {
    unsigned long exitCode = 0;
    std::string output;  // standard output and error together
};

// Runs `program` with `arguments` in `folder`, its output caught in `outputFile`.
Finished runIn(const std::string& program, const std::string& arguments, const std::string& folder,
               const std::string& outputFile);

std::vector<std::string> linesOf(const std::string& text);

}  // namespace e2e
