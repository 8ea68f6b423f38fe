#pragma once
// Authenticode signatures on what a show ships (the screen saver, the setup
// program and its uninstaller, a Windows Installer package), made with a
// code-signing certificate in a .pfx file: by osslsigncode where the helper
// runs on Linux, by the Windows SDK's signtool on Windows.
//
// The certificate's password is never taken from the command line, where
// every process of the PC could read it: it comes from a file or an
// environment variable. osslsigncode then reads it from a file of an
// owner-only temporary folder (-readpass); signtool can take it only on its
// command line (/p), which Windows shows to the same user's programs and to
// administrators, never to other users.
//
// A file is never signed in place: the signer works on a copy in that folder,
// which replaces the output only once it is signed.
#include "authoring/program_search.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ssaver {

struct SigningOptions {
    std::string pfxFile;           // empty: nothing is signed
    std::string passwordFile;      // the password is its first line...
    std::string passwordVariable;  // ...or this environment variable's value
    std::string timestampUrl;      // an RFC 3161 time-stamp server; empty: none

    bool wanted() const { return !pfxFile.empty(); }
};

enum class SignerKind { osslsigncode, signtool };

// The option table's check: a .pfx needs exactly one source of its password,
// and the others need the .pfx. Raises AppError naming the options.
void checkSigningOptions(const SigningOptions& options);

using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The password, from the file's first line (without its line end) or the
// variable. Raises AppError naming the file or the variable when it cannot be
// read or is not set.
std::string signingPassword(const SigningOptions& options, const EnvironmentLookup& environment);

// What one signing asks of the signer.
struct SigningRequest {
    std::string input;         // the file as it is
    std::string signedCopy;    // osslsigncode writes it new; signtool signs it, a copy of input, in place
    std::string passwordFile;  // osslsigncode: the owner-only file holding the password
    std::string password;      // signtool: the password itself
    std::string description;   // shown by Windows as the program's name; empty: none
};

// The signer's arguments after its own name.
std::vector<std::string> signerArguments(SignerKind kind, const SigningOptions& options, const SigningRequest& request);

// `arguments` as one Windows command line, each argument read back whole by
// the C runtime's parsing (CommandLineToArgvW), quotes and backslashes
// included.
std::string windowsCommandLine(const std::vector<std::string>& arguments);

// What a run of the signer gave.
struct SignerRun {
    int exitCode = 0;
    std::string output;  // what it wrote to its standard output and error
};

// The signer found for this system, and how to run it.
struct Signer {
    SignerKind kind = SignerKind::osslsigncode;
    std::string program;  // its full path
    std::function<SignerRun(const std::string& program, const std::vector<std::string>& arguments)> run;
};

// Signs `input` into `output` (which may be the same file) with the signer:
// the copy it signs lies in an owner-only temporary folder under
// `temporaryParent`, and the output is replaced only when the signer succeeded
// and left a signed file. A failure raises AppError with the signer's own
// message, and leaves the output as it was.
void signFileWith(const Signer& signer, const SigningOptions& options, const EnvironmentLookup& environment,
                  const std::string& input, const std::string& output, const std::string& description,
                  const std::string& temporaryParent);

// The NSIS line that has makensis sign the uninstaller before it packs it
// into the setup program: it runs `self` (this helper, a full path) as
// "self sign UNINSTALLER --sign-pfx ..." with the options as given (a
// password file or variable, never the password). Each value is quoted for
// the shell makensis runs it with (/bin/sh on POSIX, cmd.exe on Windows) and
// for NSIS's own reading of the line; a value that cannot be quoted so that
// it reaches the helper unchanged raises AppError naming it, since otherwise
// a path or a name could change what runs.
std::string uninstallerSigningLine(const std::string& self, const SigningOptions& options, PathStyle style);

}  // namespace ssaver
