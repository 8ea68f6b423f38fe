#pragma once
// What the authoring helper's exit code tells a script, in every mode. The help
// quotes these through exitCodeMeanings(), so a script's author and the code
// read the same numbers.
namespace ssaver {

enum class ExitCode : int {
    Made = 0,            // the show, or the setup program, was made
    NotMade = 1,         // refused: nothing was made and the data folder is as it was
    BadCommandLine = 2,  // nothing was tried
    // ssaver-make check
    Clean = 0,       // nothing to report
    Findings = 1,    // what would go wrong or surprise is listed
    Unreadable = 2,  // the folder could not be checked, or a bad command line
};

constexpr int exitStatus(ExitCode code) { return static_cast<int>(code); }

}  // namespace ssaver
