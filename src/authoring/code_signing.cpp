/*
 * Signs a finished file with osslsigncode or signtool, and writes the makensis line that has an
 * uninstaller signed. signFileWith fetches the password, lets the signer work on a copy in a
 * scratch folder, and replaces the output only once a signed file is there. uninstallerSigningLine
 * instead names this program's own `sign` command, to be run by makensis with the same options.
 * checkSigningOptions has to pass first, because signingPassword takes it for granted that one
 * password source is set.
 */
#include "authoring/code_signing.h"

#include "base/error.h"
#include "base/file.h"
#include "base/file_copy.h"
#include "base/replacing_file.h"
#include "base/temporary_folder.h"
#include "base/utf8_path.h"

#include <string_view>

namespace ssaver {

namespace {

// These spellings go into the messages and also into the command uninstallerSigningLine builds, so
// the `sign` command must accept them unchanged.
constexpr const char* kPfxOption = "--sign-pfx";
constexpr const char* kPasswordFileOption = "--sign-password-file";
constexpr const char* kPasswordVariableOption = "--sign-password-env";
constexpr const char* kTimestampOption = "--timestamp";

// The signer's message, as the person reads it after "failed: ".
std::string signerMessage(std::string output) {
    constexpr std::size_t kMost = 2000;
    while (!output.empty() && std::string_view(" \t\r\n").find(output.back()) != std::string_view::npos) output.pop_back();
    if (output.size() > kMost) output = output.substr(0, kMost) + "...";
    return output.empty() ? "it gave no message" : output;
}

// Where char is signed, the bytes of a UTF-8 letter are negative and would pass for control
// characters without the cast.
bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

// Why `value` cannot go on the uninstaller's signing line, or "". makensis
// puts its uninstaller's path for every "%1" and reads "${...}" and "$\..."
// as its own; POSIX makensis turns every backslash into a slash; cmd.exe
// reads "%...%" and, where delayed expansion is on, "!...!" as variables, and
// no quoting keeps a double quote inside one argument.
std::string unquotable(const std::string& value, PathStyle style) {
    for (const char c : value)
        if (isControl(c)) return "holds a control character";
    if (value.find('%') != std::string::npos) return "holds '%'";
    if (value.find("${") != std::string::npos) return "holds '${'";
    if (value.find("$\\") != std::string::npos) return "holds '$\\'";
    if (style == PathStyle::posix && value.find('\\') != std::string::npos) return "holds '\\'";
    if (style == PathStyle::windows) {
        // Only cmd.exe needs these refused: on POSIX the single quotes hold both, and nsisEscaped
        // takes care of the double quote.
        for (const char c : {'"', '!'})
            if (value.find(c) != std::string::npos) return std::string("holds '") + c + "'";
    }
    return "";
}

std::string shellQuoted(const std::string& value, PathStyle style) {
    if (style == PathStyle::posix) {
        std::string out = "'";
        // Nothing can be escaped inside single quotes, so the string is closed, the quote put in
        // double quotes and the string reopened: it's becomes 'it'"'"'s'.
        for (const char c : value) out += c == '\'' ? std::string("'\"'\"'") : std::string(1, c);
        return out + "'";
    }
    // Backslashes before the closing quote would escape it.
    std::size_t trailing = 0;
    while (trailing < value.size() && value[value.size() - 1 - trailing] == '\\') ++trailing;
    return "\"" + value + std::string(trailing, '\\') + "\"";
}

// Text inside NSIS's double-quoted string, which reads `$\"` as a quote.
std::string nsisEscaped(const std::string& text) {
    std::string out;
    // Only quotes are changed: a value with "$\" or "${" has been refused by unquotable before it
    // gets here.
    for (const char c : text) out += c == '"' ? std::string("$\\\"") : std::string(1, c);
    return out;
}

}  // namespace

void checkSigningOptions(const SigningOptions& options) {
    const bool file = !options.passwordFile.empty(), variable = !options.passwordVariable.empty();
    // Without a certificate a leftover signing option is an error, so that nobody takes an
    // unsigned result for a signed one.
    if (!options.wanted()) {
        if (file || variable || !options.timestampUrl.empty())
            throw AppError(std::string(kPasswordFileOption) + ", " + kPasswordVariableOption + " and " +
                           kTimestampOption + " need " + kPfxOption + ", the certificate to sign with");
        return;
    }
    if (file && variable)
        throw AppError(std::string("give ") + kPasswordFileOption + " or " + kPasswordVariableOption + ", not both");
    if (!file && !variable)
        throw AppError(std::string(kPfxOption) + " needs its password from " + kPasswordFileOption + " FILE or " +
                       kPasswordVariableOption + " NAME (never on the command line, where other programs see it)");
}

std::string signingPassword(const SigningOptions& options, const EnvironmentLookup& environment) {
    if (!options.passwordVariable.empty()) {
        const std::optional<std::string> value = environment(options.passwordVariable);
        // Only an unset variable is an error; one set to nothing gives an empty password.
        if (!value)
            throw AppError(std::string(kPasswordVariableOption) + ": the environment variable " +
                           options.passwordVariable + " is not set");
        return *value;
    }
    std::string text;
    try {
        text = readWholeFile(options.passwordFile);
    } catch (const InOutError& error) {
        throw AppError(std::string(kPasswordFileOption) + " " + options.passwordFile + ": " + error.what());
    }
    // Only the first line counts, without its line ending: "secret\r\n" gives "secret". Without a
    // newline find returns npos and the whole text stays; spaces are kept as part of the password.
    text = text.substr(0, text.find('\n'));
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
}

std::vector<std::string> signerArguments(SignerKind kind, const SigningOptions& options, const SigningRequest& request) {
    std::vector<std::string> arguments;
    const auto add = [&](std::initializer_list<std::string> words) { arguments.insert(arguments.end(), words); };
    // osslsigncode reads the password from a file and writes its result to a new one, so it needs
    // passwordFile, input and signedCopy.
    if (kind == SignerKind::osslsigncode) {
        add({"sign", "-pkcs12", options.pfxFile, "-readpass", request.passwordFile, "-h", "sha256"});
        if (!request.description.empty()) add({"-n", request.description});
        if (!options.timestampUrl.empty()) add({"-ts", options.timestampUrl});
        add({"-in", request.input, "-out", request.signedCopy});
        return arguments;
    }
    // signtool takes the password itself and signs in place: signedCopy must already hold the
    // unsigned file, and request.input plays no part.
    add({"sign", "/fd", "SHA256", "/f", options.pfxFile, "/p", request.password});
    if (!request.description.empty()) add({"/d", request.description});
    if (!options.timestampUrl.empty()) add({"/tr", options.timestampUrl, "/td", "SHA256"});
    add({request.signedCopy});
    return arguments;
}

// Joins arguments so that a program splitting its command line by the usual Windows C runtime
// rules gets them back unchanged.
std::string windowsCommandLine(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty()) line += ' ';
        // An empty argument has to be written as "" or it would vanish. Backslashes alone need no
        // quoting, since they are special only before a quote.
        if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) {
            line += argument;
            continue;
        }
        line += '"';
        std::size_t backslashes = 0;
        for (const char c : argument) {
            // A run of backslashes is held back until the next character shows whether it must be
            // doubled: one backslash and a quote become three backslashes and a quote.
            if (c == '\\') {
                ++backslashes;
                continue;
            }
            // Backslashes count only before a quote: there each is doubled,
            // and the quote escaped.
            line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
            backslashes = 0;
            line += c;
        }
        line.append(backslashes * 2, '\\');
        line += '"';
    }
    return line;
}

void signFileWith(const Signer& signer, const SigningOptions& options, const EnvironmentLookup& environment,
                  const std::string& input, const std::string& output, const std::string& description,
                  const std::string& temporaryParent) {
    // Comes first so that a missing password fails before anything is written.
    const std::string password = signingPassword(options, environment);
    // Has to live until the last copy below, as signedCopy lies inside it.
    const TemporaryFolder scratch(temporaryParent, "ssaver-sign");
    SigningRequest request;
    request.input = input;
    request.description = description;
    // signtool tells a package from a program by its name.
    request.signedCopy = scratch.file("signed" + utf8Of(pathFromUtf8(output).extension()));
    if (signer.kind == SignerKind::osslsigncode) {
        request.passwordFile = scratch.writeFile("password", password);
    } else {
        request.password = password;
        File copy(request.signedCopy, File::Mode::CreateNew);
        copyInto(input, copy);
        // The copy must be complete and closed before the signer opens it to change it in place.
        copy.close();
    }
    const SignerRun run = signer.run(signer.program, signerArguments(signer.kind, options, request));
    if (run.exitCode != 0)
        throw AppError("signing " + output + " failed (" + signer.program + ", exit code " +
                       std::to_string(run.exitCode) + "): " + signerMessage(run.output));
    // osslsigncode has to create this file itself, so exit code 0 alone does not prove that there
    // is something to copy.
    if (!fileExists(request.signedCopy))
        throw AppError("signing " + output + " failed: " + signer.program + " left no signed file");
    // The output is first opened here, so a failed signing leaves it as it was; commit comes only
    // after the whole copy.
    ReplacingFile replacement(output);
    copyInto(request.signedCopy, replacement);
    replacement.commit();
}

std::string uninstallerSigningLine(const std::string& self, const SigningOptions& options, PathStyle style) {
    // makensis puts the uninstaller's path where "%1" stands.
    std::vector<std::pair<std::string, std::string>> values = {{"ssaver-make's own path", self},
                                                               {kPfxOption, options.pfxFile}};
    // The line carries the name of the password's file or variable, not the password; the later
    // `sign` run looks it up itself.
    if (!options.passwordFile.empty()) values.push_back({kPasswordFileOption, options.passwordFile});
    if (!options.passwordVariable.empty()) values.push_back({kPasswordVariableOption, options.passwordVariable});
    if (!options.timestampUrl.empty()) values.push_back({kTimestampOption, options.timestampUrl});
    // Every value is checked before the command is put together. "%1" is not among them:
    // unquotable would refuse it, and makensis has to replace it.
    for (const auto& [what, value] : values) {
        if (const std::string problem = unquotable(value, style); !problem.empty())
            throw AppError("the uninstaller cannot be signed: " + what + " '" + value + "' " + problem +
                           ", which the command makensis runs to sign it cannot pass on unchanged");
    }
    // cmd.exe /c takes away a leading quote and the last one; a command that
    // starts otherwise keeps its quotes.
    std::string command = style == PathStyle::windows ? "IF 1==1 " : "";
    command += shellQuoted(self, style) + " sign " + shellQuoted("%1", style);
    // Starts at 1 because values[0] is the program, already placed, and its first half is wording
    // for the error rather than an option. On POSIX this gives, for example, '/opt/make' sign '%1'
    // --sign-pfx '/k.pfx' --sign-password-env 'PW'.
    for (std::size_t i = 1; i < values.size(); ++i)
        command += " " + values[i].first + " " + shellQuoted(values[i].second, style);
    // "= 0": a signer's failure stops makensis, which otherwise goes on.
    return "!uninstfinalize \"" + nsisEscaped(command) + "\" = 0";
}

}  // namespace ssaver
