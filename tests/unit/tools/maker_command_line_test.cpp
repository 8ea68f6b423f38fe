// The authoring helper's command line: the mode named by the first word, the
// older spellings as aliases, both ways of giving a value, and one table that
// the help and the README's list of options follow.
#include "authoring/maker_command_line.h"

#include "base/error.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

using namespace ssaver;

namespace {

using Args = std::vector<std::string>;

// Collects the distinct options a text mentions. The character before the dashes must not be a
// letter, digit or dash, so the "-make" in ssaver-make is not taken for an option.
std::set<std::string> optionsNamedIn(const std::string& text) {
    std::set<std::string> names;
    // Group 1 is the character before, group 2 the option itself. An option needs at least two
    // letters after its dashes; -h is the one short form allowed for. In "--opt=VALUE" the match
    // ends before the equals sign.
    const std::regex option(R"((^|[^A-Za-z0-9-])(--?[a-z][a-z-]*[a-z]|-h)\b)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        names.insert((*it)[2].str());
    names.erase("--opt");  // how the texts write any option
    return names;
}

#ifdef SSAVER_SOURCE_DIR
std::string sourceFile(const std::string& name) {
    // Opened as binary, so the line ends arrive as they are in the file. An unreadable file stops
    // the test instead of comparing against an empty text.
    std::ifstream in(std::string(SSAVER_SOURCE_DIR) + "/" + name, std::ios::binary);
    REQUIRE(in);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The part of `text` from the line starting with `from` to the next line
// starting with `to`.
std::string section(const std::string& text, const std::string& from, const std::string& to) {
    // The newline in front makes the text match at the start of a line, and the search for the end
    // begins one further so it cannot find the same newline again. When no line starts with to,
    // the length is larger than what is left and substr returns the rest.
    const std::size_t start = text.find("\n" + from);
    REQUIRE(start != std::string::npos);
    return text.substr(start, text.find("\n" + to, start + 1) - start);
}
#endif

}  // namespace

TEST_CASE("ssaver-make's options: the table, the help and the README name the same ones") {
    const std::vector<std::string> table = makerOptionNames();
    const std::set<std::string> named(table.begin(), table.end());
    // The set drops duplicates, so equal sizes mean that no option stands in the table twice.
    CHECK(named.size() == table.size());
    const std::string help = makerHelp();
    for (const std::string& name : table) {
        CAPTURE(name);
        CHECK(help.find(name) != std::string::npos);
    }
    // The loop above shows that the table's options are in the help and names a missing one; this
    // also fails when the help mentions an option the table does not have.
    CHECK(optionsNamedIn(help) == named);
    for (const std::string& line : {std::string("--opt VALUE"), std::string("--opt=VALUE")})
        CHECK(help.find(line) != std::string::npos);
#ifdef SSAVER_SOURCE_DIR
    const std::string readme = sourceFile("README.md");
    // Ending at "\n" means the next empty line, which is where the Markdown table stops.
    const std::string list = section(readme, "| Mode | Options |", "\n");
    CHECK(optionsNamedIn(list) == named);
    // What the README and the install guide say about ssaver-make names only its options.
    const std::set<std::string> elsewhere[] = {optionsNamedIn(section(readme, "## Making a show", "## ")),
                                               optionsNamedIn(sourceFile("docs/install.md"))};
    // Checked in one direction: these texts need not mention every option, but one that was
    // renamed or removed must not linger in them.
    for (const std::set<std::string>& names : elsewhere) {
        for (const std::string& name : names) {
            CAPTURE(name);
            CHECK(named.count(name) == 1);
        }
    }
#endif
}

TEST_CASE("ssaver-make's first word names the mode, in the new spelling and the old") {
    const struct {
        Args args;
        MakerMode mode;
    } cases[] = {
        {{"pictures", "show"}, MakerMode::Make},
        {{"check", "show"}, MakerMode::Check},
        {{"--check", "show"}, MakerMode::Check},
        {{"installer", "Sea.exe", "--name", "Sea", "show"}, MakerMode::Installer},
        {{"--installer", "Sea.exe", "--name", "Sea", "show"}, MakerMode::Installer},
        {{"--installer=Sea.exe", "--name", "Sea", "show"}, MakerMode::Installer},
        {{"msi", "Sea.exe", "--name", "Sea", "show"}, MakerMode::Msi},
        {{"--msi", "Sea.exe", "--name", "Sea", "show"}, MakerMode::Msi},
        {{"--msi=Sea.exe", "--name", "Sea", "show"}, MakerMode::Msi},
        {{"help"}, MakerMode::Help},
        {{"--help"}, MakerMode::Help},
        {{"-h"}, MakerMode::Help},
        {{"--seconds", "3", "--help"}, MakerMode::Help},
        {{"styles"}, MakerMode::ListStyles},
        {{"--list-styles"}, MakerMode::ListStyles},
    };
    // Help wins even after other options: "--seconds 3 --help" has no folders and is still
    // accepted.
    for (const auto& c : cases) {
        CAPTURE(c.args.front());
        const MakerCommand command = parseMakerCommand(c.args);
        CHECK(command.mode == c.mode);
        if (c.mode == MakerMode::Installer || c.mode == MakerMode::Msi) {
            CHECK(command.setup.outputFile == "Sea.exe");
            CHECK(command.setup.showFolder == "show");
            // One folder is a finished show to be packed as it is. With two folders, as in the
            // installer case of the next test, the show is made first.
            CHECK_FALSE(command.makeFirst);
        }
    }
    const MakerCommand check = parseMakerCommand({"check", "show", "--screen=1920x1080"});
    CHECK(check.checkFolder == "show");
    CHECK(check.screen == PictureSize{1920, 1080});
    // No --code-page was given, so this is the default.
    CHECK(check.show.codePage == kWesternCodePage);
    // Check reads the music's names in the players' code page, as the show does.
    CHECK(parseMakerCommand({"check", "--code-page=1251", "show"}).show.codePage == 1251);
    // 65001 is Windows' number for UTF-8, which uses several bytes for a character and so cannot
    // serve as the players' code page.
    CHECK_THROWS_WITH_AS(parseMakerCommand({"check", "--code-page", "65001", "show"}),
                         doctest::Contains("is not an 8-bit code page"), AppError);
}

TEST_CASE("ssaver-make's options take their value after a blank or an equals sign, in every mode") {
    // The same command line in both spellings. The caption a=b has an equals sign of its own, so
    // the joined form must be split at the first one: --caption=a=b gives "a=b".
    const Args spaced{"--seconds", "3,4", "--style", "none", "--caption", "a=b", "--launch", "x", "p", "d"};
    const Args joined{"--seconds=3,4", "--style=none", "--caption=a=b", "--launch=x", "p", "d"};
    for (const Args& args : {spaced, joined}) {
        const ShowOptions options = parseShowArguments(args);
        CHECK(options.displaySeconds == std::vector<int>{3, 4});
        CHECK(options.styles == std::vector<int>{kNoTransition});
        CHECK(options.caption == "a=b");
    }
    // A value that looks like an option is taken when joined to its option.
    CHECK(parseShowArguments({"--caption=--check", "--launch", "x", "p", "d"}).caption == "--check");

    const MakerCommand installer = parseMakerCommand(
        {"installer", "Sea.exe", "--name=Sea", "--show-version", "2.1", "--scr=s.scr", "--seconds", "3", "pics", "show"});
    CHECK(installer.setup.showName == "Sea");
    CHECK(installer.setup.version == "2.1");
    CHECK(installer.setup.scrFile == "s.scr");
    // Two plain words, a picture folder and a data folder, mean the show has to be made before it
    // is packed.
    CHECK(installer.makeFirst);
    CHECK(installer.show.pictureFolder == "pics");
    CHECK(installer.show.dataFolder == "show");
    // The folder the show is written to must be the folder the setup program takes it from.
    CHECK(installer.setup.showFolder == "show");
    CHECK(installer.show.displaySeconds == std::vector<int>{3});
}

// The messages are compared in part, so each case pins the option named and the reason. --caption
// --check is refused when separated by a blank, though --caption=--check is a valid caption in the
// test above. --style 128 is the first number past the range of 1 to 127.
TEST_CASE("ssaver-make's bad command lines are refused with what is wrong") {
    const struct {
        Args args;
        const char* message;
    } cases[] = {
        {{"--caption", "--check", "p", "d"}, "--caption needs a value, not the option --check"},
        {{"p", "d", "--check"}, "--check names what to do and comes first"},
        {{"p", "d", "--installer", "x.exe"}, "--installer names what to do and comes first"},
        {{"installer", "x.exe", "--name", "Sea", "--install", "p", "d"}, "--install does not go with ssaver-make installer"},
        {{"--screen", "10x10", "p", "d"}, "--screen does not go with making a show"},
        {{"check", "--seconds", "2", "d"}, "--seconds does not go with ssaver-make check"},
        {{"check"}, "check takes one data folder"},
        {{"--fit=1", "p", "d"}, "--fit takes no value"},
        {{"p", "d", "--seconds"}, "--seconds needs a value"},
        {{"--bogus", "p", "d"}, "unknown option --bogus"},
        {{"--style", "128", "p", "d"}, "--style must be 1 to 127, not 128"},
        {{"installer", "x.exe", "d"}, "installer needs --name NAME"},
        {{"installer", "--name", "Sea"}, "installer needs the setup program's file name"},
        {{"installer", "x.exe", "--name", "Sea", "--seconds", "2", "d"}, "the options that make a show need"},
        {{"msi", "x.msi", "d"}, "msi needs --name NAME"},
        {{"msi", "--name", "Sea"}, "msi needs the package's file name"},
        {{"msi", "x.msi", "--name", "Sea", "--install", "p", "d"}, "--install does not go with ssaver-make msi"},
        {{"msi", "x.msi", "--name", "Sea", "--screen", "1x1", "d"}, "--screen does not go with ssaver-make msi"},
        {{"--check=d"}, "--check takes no value"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.message);
        CHECK_THROWS_WITH_AS(parseMakerCommand(c.args), doctest::Contains(c.message), AppError);
    }
}
