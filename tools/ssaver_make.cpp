// ssaver-make: the authoring helper. Makes a screen saver data folder from a
// folder of JPEG and BMP pictures, and the ini that points the screen saver at
// it. Run with --help for the options.
//
// Exit codes: 0 made, 1 refused (pictures, files, folders), 2 bad command line.
#include "show_maker.h"

#include "base/error.h"
#include "transition/effect_table.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

using namespace ssaver;

namespace {

bool hasArgument(const std::vector<std::string>& args, const char* wanted) {
    return std::find(args.begin(), args.end(), wanted) != args.end();
}

void listStyles() {
    for (int style = 1; style <= kHighestStyle; ++style) std::printf("%3d %s\n", style, effectForStyle(style)->name);
}

void reportMade(const ShowOptions& options, const MadeShow& made) {
    std::printf("Made a show of %d slide%s in %s\n", made.slideCount, made.slideCount == 1 ? "" : "s",
                options.dataFolder.c_str());
    std::printf("The ini points the screen saver at %s\n", made.windowsPath.c_str());
    if (options.windowsPath.empty())
        std::printf("(the folder as Wine sees it; --windows-path names where it will be on Windows)\n");
    if (!options.iniPath.empty()) {
        std::printf("Wrote %s; on Windows it goes into the Windows directory (usually C:\\Windows) as %s\n",
                    options.iniPath.c_str(), made.iniFileName.c_str());
        return;
    }
    std::printf("On Windows, save these lines as %s in the Windows directory (usually C:\\Windows\\%s):\n\n%s",
                made.iniFileName.c_str(), made.iniFileName.c_str(), made.iniText.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (hasArgument(args, "--help") || hasArgument(args, "-h")) {
        std::fputs(showUsage().c_str(), stdout);
        return 0;
    }
    if (hasArgument(args, "--list-styles")) {
        listStyles();
        return 0;
    }
    ShowOptions options;
    try {
        options = parseShowArguments(args);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ssaver-make: %s\nTry 'ssaver-make --help'.\n", error.what());
        return 2;
    }
    try {
        reportMade(options, makeShow(options));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ssaver-make: %s\n", error.what());
        return 1;
    }
    return 0;
}
