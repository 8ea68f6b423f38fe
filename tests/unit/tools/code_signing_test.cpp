// Signing what a show ships: the signer's command lines, the password read
// from a file or a variable and handed to osslsigncode in an owner-only file
// (never on a command line), the signed copy that replaces the output only
// once the signer succeeded, its own message when it failed, and the command
// makensis runs to sign the uninstaller, which no path or name can change.
#include "authoring/code_signing.h"
#include "authoring/maker_command_line.h"

#include "base/error.h"
#include "base/file.h"
#include "imaging/scratch_folder.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace ssaver;
using ssaver::test::ScratchFolder;
namespace fs = std::filesystem;

namespace {

using Args = std::vector<std::string>;

// Replaces the file whole, so a test can call it again on one path, as the password test does with
// two contents in turn.
void writeFile(const std::string& path, const std::string& bytes) {
    File file(path, File::Mode::CreateOrReplace);
    file.write(bytes.data(), bytes.size());
    file.close();
}

// The certificate's path holds a space and an apostrophe to exercise quoting. No file has to exist
// there, since the fake signer never opens it. An empty timestamp stands for no time-stamping at
// all.
SigningOptions withPasswordFile(const std::string& file, const std::string& timestamp = "") {
    SigningOptions options;
    options.pfxFile = "/keys/Ann's cert.pfx";
    options.passwordFile = file;
    options.timestampUrl = timestamp;
    return options;
}

// The map is captured by value, so the lookup stays valid after the temporary it was built from is
// gone. A name not in the map gives nullopt, which is not the same as a variable set to an empty
// string.
EnvironmentLookup environmentOf(std::map<std::string, std::string> values) {
    return [values](const std::string& name) -> std::optional<std::string> {
        const auto it = values.find(name);
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
}

// Looks for the first match only. A missing flag, or one in last place with nothing after it,
// gives an empty string, so a caller cannot tell either from an empty value. Comparing i + 1 with
// the size also keeps an empty list from wrapping round.
std::string argumentAfter(const Args& arguments, const std::string& flag) {
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i)
        if (arguments[i] == flag) return arguments[i + 1];
    return "";
}

// A signer that behaves as the real ones do with the files, and records what
// it was given and what it saw.
struct FakeSigner {
    // A signed file appears only when `exit` is 0 and `writes` is true. A failure is therefore
    // made with the exit code alone, and a signer that reports success but writes nothing with
    // `writes` false.
    explicit FakeSigner(SignerKind signerKind, int exit = 0, std::string says = "", bool writes = true)
        : kind(signerKind), exitCode(exit), message(std::move(says)), writesFile(writes) {}

    SignerKind kind;
    int exitCode = 0;
    std::string message;
    bool writesFile = true;
    // One entry for each run, over all the signers made from this fake. An empty list proves that
    // the signer was never started.
    std::vector<Args> calls;
    // Filled while the signer runs, because the password's file and its folder no longer exist
    // once signFileWith returns. The same holds for the two rights below, and all three stay
    // untouched for signtool.
    std::string passwordSeen;
    fs::perms passwordRights{};
    fs::perms folderRights{};
    std::string signedCopy;

    // The returned signer keeps a pointer to this fake, so the fake must outlive it and stay where
    // it is. The program path is never run: the lambda ignores its first argument, and the tests
    // meet the path again only in the failure message.
    Signer signer() {
        return {kind, "/usr/bin/signer", [this](const std::string&, const Args& arguments) {
                    calls.push_back(arguments);
                    if (kind == SignerKind::osslsigncode) {
                        const std::string passwordFile = argumentAfter(arguments, "-readpass");
                        // Reads the file to its last byte, so a line end left after the password
                        // would show up in the comparison.
                        passwordSeen = readWholeFile(passwordFile);
                        passwordRights = fs::status(passwordFile).permissions();
                        folderRights = fs::status(fs::path(passwordFile).parent_path()).permissions();
                        signedCopy = argumentAfter(arguments, "-out");
                        // osslsigncode writes its output new; an existing one it refuses.
                        REQUIRE_FALSE(fs::exists(signedCopy));
                        if (exitCode == 0 && writesFile)
                            writeFile(signedCopy, readWholeFile(argumentAfter(arguments, "-in")) + "+signature");
                    } else {
                        // signtool signs in place: its last argument must already be a copy of the
                        // input, which is read here and written back with the mark added.
                        signedCopy = arguments.back();
                        if (exitCode == 0 && writesFile) writeFile(signedCopy, readWholeFile(signedCopy) + "+signature");
                    }
                    return SignerRun{exitCode, message};
                }};
    }
};

}  // namespace

// Both the password and its file are set in the request, so signerArguments has to pick by signer
// kind. Each kind has a plain row, where the empty description and timestamp must leave no flag
// behind, and a row with both.
TEST_CASE("the signers' command lines: osslsigncode reads the password from a file, signtool takes it itself") {
    SigningRequest request;
    request.input = "/shows/Sea.exe";
    request.signedCopy = "/tmp/ssaver-sign.0123/signed.exe";
    request.passwordFile = "/tmp/ssaver-sign.0123/password";
    request.password = "pass word";
    const struct {
        const char* name;
        SignerKind kind;
        std::string timestamp;
        std::string description;
        Args expected;
    } cases[] = {
        {"osslsigncode, plain", SignerKind::osslsigncode, "", "",
         {"sign", "-pkcs12", "/keys/Ann's cert.pfx", "-readpass", "/tmp/ssaver-sign.0123/password", "-h", "sha256",
          "-in", "/shows/Sea.exe", "-out", "/tmp/ssaver-sign.0123/signed.exe"}},
        {"osslsigncode, named and time-stamped", SignerKind::osslsigncode, "http://ts.example/rfc3161", "Sea setup",
         {"sign", "-pkcs12", "/keys/Ann's cert.pfx", "-readpass", "/tmp/ssaver-sign.0123/password", "-h", "sha256",
          "-n", "Sea setup", "-ts", "http://ts.example/rfc3161", "-in", "/shows/Sea.exe", "-out",
          "/tmp/ssaver-sign.0123/signed.exe"}},
        {"signtool, plain", SignerKind::signtool, "", "",
         {"sign", "/fd", "SHA256", "/f", "/keys/Ann's cert.pfx", "/p", "pass word",
          "/tmp/ssaver-sign.0123/signed.exe"}},
        {"signtool, named and time-stamped", SignerKind::signtool, "http://ts.example/rfc3161", "Sea setup",
         {"sign", "/fd", "SHA256", "/f", "/keys/Ann's cert.pfx", "/p", "pass word", "/d", "Sea setup", "/tr",
          "http://ts.example/rfc3161", "/td", "SHA256", "/tmp/ssaver-sign.0123/signed.exe"}},
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.name));
        // The request is shared by all rows, so the description is set anew each time, also when
        // it is empty; otherwise a plain row could inherit the name of the row before.
        request.description = c.description;
        // The options name pw.txt, yet the expected -readpass is the request's temporary file: the
        // user's own password file must not reach the signer.
        const Args arguments = signerArguments(c.kind, withPasswordFile("pw.txt", c.timestamp), request);
        CHECK(arguments == c.expected);
        // Looks for the password inside each argument too, so the rule still holds if the expected
        // rows are edited or a flag and its value are joined into one argument.
        if (c.kind == SignerKind::osslsigncode)
            for (const std::string& argument : arguments) CHECK(argument.find("pass word") == std::string::npos);
    }
}

// Backslashes count as escapes only in front of a quote. In the sixth row two backslashes and a
// quote become five backslashes and a quote: two doubled to four, plus one for the quote itself.
// The fifth row's last backslash is doubled because the closing quote follows it. The last row has
// neither blank nor quote and stays bare, while an empty argument needs its pair of quotes to
// exist at all.
TEST_CASE("a Windows command line gives each argument back whole to the C runtime's parsing") {
    const struct {
        Args arguments;
        const char* expected;
    } cases[] = {
        {{"sign", "/p", "plain"}, "sign /p plain"},
        {{"/p", "two words"}, "/p \"two words\""},
        {{"/p", ""}, "/p \"\""},
        {{"/p", "say \"hi\""}, "/p \"say \\\"hi\\\"\""},
        {{"/p", "C:\\a b\\"}, "/p \"C:\\a b\\\\\""},
        {{"/p", "back\\\\\"slash"}, "/p \"back\\\\\\\\\\\"slash\""},
        {{"/p", "C:\\no\\quote"}, "/p C:\\no\\quote"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.arguments.back());
        CHECK(windowsCommandLine(c.arguments) == c.expected);
    }
}

TEST_CASE("the certificate's password comes from a file's first line or a variable, never the command line") {
    ScratchFolder scratch;
    const std::string file = scratch.file("password.txt");
    // Neither the carriage return nor the line feed may end up in the password, and the second
    // line is ignored.
    writeFile(file, "pass word\r\nsecond line\n");
    CHECK(signingPassword(withPasswordFile(file), environmentOf({})) == "pass word");
    writeFile(file, "no line end");
    CHECK(signingPassword(withPasswordFile(file), environmentOf({})) == "no line end");
    CHECK_THROWS_WITH_AS(signingPassword(withPasswordFile(scratch.file("missing.txt")), environmentOf({})),
                         doctest::Contains(("--sign-password-file " + scratch.file("missing.txt") + ": File not found").c_str()),
                         AppError);
    // With no password file set, the password has to come from the variable.
    SigningOptions variable;
    variable.pfxFile = "cert.pfx";
    variable.passwordVariable = "SEA_PFX_PASSWORD";
    CHECK(signingPassword(variable, environmentOf({{"SEA_PFX_PASSWORD", "from the environment"}})) ==
          "from the environment");
    // A variable that is not set is an error, not an empty password.
    CHECK_THROWS_WITH_AS(signingPassword(variable, environmentOf({})),
                         doctest::Contains("the environment variable SEA_PFX_PASSWORD is not set"), AppError);

    // The command line takes the certificate and where its password is, each once.
    const MakerCommand sign = parseMakerCommand({"sign", "Sea.msi", "--sign-pfx", "cert.pfx", "--sign-password-env",
                                                 "SEA_PFX_PASSWORD", "--timestamp=http://ts.example"});
    CHECK(sign.mode == MakerMode::Sign);
    CHECK(sign.signFile == "Sea.msi");
    CHECK(sign.signing.pfxFile == "cert.pfx");
    CHECK(sign.signing.passwordVariable == "SEA_PFX_PASSWORD");
    CHECK(sign.signing.timestampUrl == "http://ts.example");
    const MakerCommand installer = parseMakerCommand(
        {"installer", "Sea.exe", "--name", "Sea", "--sign-pfx", "cert.pfx", "--sign-password-file", "pw.txt", "show"});
    CHECK(installer.signing.passwordFile == "pw.txt");
    // Each message is a fragment of the full one, so the wording around it can change. The row
    // with --sign-password keeps the option that would take the password itself unknown to the
    // parser.
    const struct {
        Args args;
        const char* message;
    } refused[] = {
        {{"sign", "Sea.exe", "--sign-pfx", "cert.pfx"}, "needs its password from --sign-password-file FILE or"},
        {{"sign", "Sea.exe", "--sign-pfx", "c.pfx", "--sign-password-file", "p", "--sign-password-env", "P"},
         "not both"},
        {{"sign", "Sea.exe", "--sign-pfx", "c.pfx", "--sign-password", "secret"}, "unknown option --sign-password"},
        {{"sign", "Sea.exe"}, "sign needs --sign-pfx FILE"},
        {{"sign", "--sign-pfx", "c.pfx", "--sign-password-env", "P"}, "sign takes one file"},
        {{"installer", "Sea.exe", "--name", "Sea", "--timestamp", "http://ts", "show"}, "need --sign-pfx"},
        {{"--sign-pfx", "c.pfx", "pictures", "show"}, "--sign-pfx does not go with making a show"},
    };
    for (const auto& c : refused) {
        CAPTURE(c.message);
        CHECK_THROWS_WITH_AS(parseMakerCommand(c.args), doctest::Contains(c.message), AppError);
    }
}

TEST_CASE("a file is signed as a copy in an owner-only folder, which replaces the output only when signed") {
    // The steps build on each other: `copy` gets one signature, then a second, and has to keep
    // exactly those two through the failures that follow. Moving a step changes what the later
    // checks must expect.
    for (const SignerKind kind : {SignerKind::osslsigncode, SignerKind::signtool}) {
        CAPTURE(static_cast<int>(kind));
        ScratchFolder scratch;
        // Nothing but signFileWith uses this folder, so finding it empty afterwards shows that
        // everything put there was removed.
        const std::string temporary = scratch.file("temp");
        fs::create_directory(temporary);
        const std::string password = scratch.file("password.txt"), scr = scratch.file("ssaver.scr"),
                          copy = scratch.file("Sea.scr");
        writeFile(password, "pass word\n");
        writeFile(scr, "MZ the screen saver");

        // Into a copy: the original stays as it was.
        FakeSigner fake{kind};
        signFileWith(fake.signer(), withPasswordFile(password), environmentOf({}), scr, copy, "Sea", temporary);
        CHECK(readWholeFile(copy) == "MZ the screen saver+signature");
        CHECK(readWholeFile(scr) == "MZ the screen saver");
        // A REQUIRE, since the checks below take the first call and must not run on an empty list.
        REQUIRE(fake.calls.size() == 1);
        // Finding the folder at position 0 means that the path begins with it: the signer worked
        // on a copy in there, not on the output itself.
        CHECK(fake.signedCopy.rfind(fs::path(temporary).string(), 0) == 0);
        CHECK(fake.signedCopy.substr(fake.signedCopy.size() - 4) == ".scr");  // signtool tells the kind by it
        if (kind == SignerKind::osslsigncode) {
            CHECK(fake.passwordSeen == "pass word");
#ifndef _WIN32
            // Compared for equality, so any right for group or others fails, and so does an
            // execute right on the file. Windows does not keep these bits, hence the condition.
            CHECK(fake.passwordRights == (fs::perms::owner_read | fs::perms::owner_write));
            CHECK(fake.folderRights == fs::perms::owner_all);
#endif
            for (const std::string& argument : fake.calls.front()) CHECK(argument.find("pass word") == std::string::npos);
        } else {
            // signtool is given no password file, so here the password has to be among its
            // arguments.
            CHECK(argumentAfter(fake.calls.front(), "/p") == "pass word");
        }
        CHECK(fs::is_empty(temporary));  // the password's file and the copy are gone

        // In place: the setup program is replaced by its signed copy.
        signFileWith(fake.signer(), withPasswordFile(password), environmentOf({}), copy, copy, "Sea", temporary);
        CHECK(readWholeFile(copy) == "MZ the screen saver+signature+signature");

        // A failure is the signer's own message, and the output is as it was.
        FakeSigner failing{kind, 255, "Failed to parse PKCS#12 file: cert.pfx (Wrong password?)\n"};
        CHECK_THROWS_WITH_AS(
            signFileWith(failing.signer(), withPasswordFile(password), environmentOf({}), scr, copy, "Sea", temporary),
            doctest::Contains(("signing " + copy + " failed (/usr/bin/signer, exit code 255): Failed to parse "
                               "PKCS#12 file: cert.pfx (Wrong password?)")
                                  .c_str()),
            AppError);
        FakeSigner silent{kind};
        silent.writesFile = false;
        // Only osslsigncode creates its output itself, so only there does a run that writes
        // nothing leave no file. signtool's copy exists before it starts.
        if (kind == SignerKind::osslsigncode)
            CHECK_THROWS_WITH_AS(
                signFileWith(silent.signer(), withPasswordFile(password), environmentOf({}), scr, copy, "Sea", temporary),
                doctest::Contains("left no signed file"), AppError);
        CHECK(readWholeFile(copy) == "MZ the screen saver+signature+signature");
        CHECK(fs::is_empty(temporary));
        // No password, no signing.
        FakeSigner unused{kind};
        // The empty call list afterwards shows that the password is read before the signer is
        // started.
        CHECK_THROWS_AS(signFileWith(unused.signer(), withPasswordFile(scratch.file("missing")), environmentOf({}), scr,
                                     copy, "Sea", temporary),
                        AppError);
        CHECK(unused.calls.empty());
    }
}

TEST_CASE("the uninstaller's signing command names the helper and the options, quoted for its shell") {
    SigningOptions options;
    options.pfxFile = "/home/ann/Ann's \"best\" cert;$HOME`id`.pfx";
    options.passwordVariable = "SEA_PFX_PASSWORD";
    options.timestampUrl = "http://ts.example/?a=1&b=2";
    // Two layers of quoting. For the shell each value stands in single quotes, where $HOME and the
    // backticks mean nothing; an apostrophe closes them, follows in double quotes, and opens them
    // again. For the script, each double quote is then written as $\". The %1 is where makensis
    // puts the uninstaller's path, and = 0 makes any other exit code an error.
    CHECK(uninstallerSigningLine("/opt/ssaver make/ssaver-make", options, PathStyle::posix) ==
          "!uninstfinalize \"'/opt/ssaver make/ssaver-make' sign '%1' --sign-pfx "
          "'/home/ann/Ann'$\\\"'$\\\"'s $\\\"best$\\\" cert;$HOME`id`.pfx' --sign-password-env 'SEA_PFX_PASSWORD' "
          "--timestamp 'http://ts.example/?a=1&b=2'\" = 0");
    // Inside double quotes cmd takes the ampersand, brackets and caret as plain characters. The IF
    // 1==1, which is always true, keeps the command from starting with a quote, since cmd may then
    // strip the outer quotes.
    options.pfxFile = "C:\\Keys\\Ann & Co (2024)^\\cert.pfx";
    options.passwordVariable.clear();
    // Ends in a backslash on purpose: it comes out doubled, as a single one would escape the
    // closing quote.
    options.passwordFile = "C:\\Keys\\";
    options.timestampUrl.clear();
    CHECK(uninstallerSigningLine("C:\\Program Files\\ssaver\\ssaver-make.exe", options, PathStyle::windows) ==
          "!uninstfinalize \"IF 1==1 $\\\"C:\\Program Files\\ssaver\\ssaver-make.exe$\\\" sign $\\\"%1$\\\" "
          "--sign-pfx $\\\"C:\\Keys\\Ann & Co (2024)^\\cert.pfx$\\\" --sign-password-file "
          "$\\\"C:\\Keys\\\\$\\\"\" = 0");

    const struct {
        PathStyle style;
        std::string pfx;
        const char* problem;
    } refused[] = {
        {PathStyle::posix, "/keys/100%1.pfx", "holds '%'"},
        {PathStyle::posix, "/keys/${SHOW}.pfx", "holds '${'"},
        {PathStyle::posix, "/keys/back\\slash.pfx", "holds '\\'"},
        {PathStyle::posix, "/keys/line\nend.pfx", "holds a control character"},
        {PathStyle::windows, "C:\\Keys\\%USERNAME%.pfx", "holds '%'"},
        {PathStyle::windows, "C:\\Keys\\wow!.pfx", "holds '!'"},
        {PathStyle::windows, "\\\\server\\c$\\cert.pfx", "holds '$\\'"},
        {PathStyle::windows, "C:\\Keys\\\"cert\".pfx", "holds '\"'"},
    };
    for (const auto& c : refused) {
        CAPTURE(c.pfx);
        options.pfxFile = c.pfx;
        CHECK_THROWS_WITH_AS(uninstallerSigningLine("/opt/ssaver-make", options, c.style),
                             doctest::Contains(("--sign-pfx '" + c.pfx + "' " + c.problem).c_str()), AppError);
    }
    // Puts a plain certificate path back, so that the last refused row cannot be the cause of the
    // next error.
    options.pfxFile = "/keys/cert.pfx";
    CHECK_THROWS_WITH_AS(uninstallerSigningLine("/opt/100%/ssaver-make", options, PathStyle::posix),
                         doctest::Contains("ssaver-make's own path '/opt/100%/ssaver-make' holds '%'"), AppError);
}

#ifndef _WIN32
// Runs the real makensis, which must be on the PATH, so the quoting is judged by the programs that
// undo it and not by an expected text.
TEST_CASE("makensis runs the uninstaller's signing command with every value as it was given") {
    ScratchFolder scratch;
    // A stand-in for the helper that writes each argument on a line of its own.
    const std::string record = scratch.file("arguments.txt"), self = scratch.file("stand in's 'own' path");
    // "$@" hands each argument over unsplit, so one broken at a space would show up as extra
    // lines.
    writeFile(self, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record + "'\n");
    fs::permissions(self, fs::perms::owner_all);
    SigningOptions options;
    // The accented letter is why the script says Unicode true and makensis is told to read it as
    // UTF-8.
    options.pfxFile = scratch.file("Ann's \"best\" cert; $HOME `id` & é.pfx");
    options.passwordFile = scratch.file("pass'word $(id).txt");
    options.timestampUrl = "http://ts.example/?a=1&b=2#x";
    const std::string script = scratch.file("sign.nsi");
    // The script has to write an uninstaller and have an uninstall section, or makensis would have
    // nothing to run the signing command on.
    writeFile(script, "Unicode true\nOutFile \"" + scratch.file("setup.exe") + "\"\n" +
                          uninstallerSigningLine(self, options, PathStyle::posix) +
                          "\nSection\nWriteUninstaller \"$INSTDIR\\u.exe\"\nSectionEnd\nSection Uninstall\nSectionEnd\n");
    const std::string command = "makensis -V1 -INPUTCHARSET UTF8 '" + script + "' >/dev/null";
    REQUIRE(std::system(command.c_str()) == 0);
    std::ifstream in(record);
    Args received;
    for (std::string line; std::getline(in, line);) received.push_back(line);
    // Eight are the word sign, the uninstaller's path and three options with a value each. Checked
    // first, because the lines below index into the list.
    REQUIRE(received.size() == 8);
    CHECK(received[0] == "sign");
    CHECK(received[1].rfind("/", 0) == 0);  // the uninstaller makensis made
    CHECK(Args(received.begin() + 2, received.end()) ==
          Args{"--sign-pfx", options.pfxFile, "--sign-password-file", options.passwordFile, "--timestamp",
               options.timestampUrl});
}
#endif
