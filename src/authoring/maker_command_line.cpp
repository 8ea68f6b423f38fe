/*
 * Turns the words of an ssaver-make command line into a MakerCommand, and builds the help text
 * from the same option table that drives the parsing. The first word may name a mode; then each
 * option's function fills a shared Parsed while the other words are gathered as folders, and at
 * the end the folders get their meaning by mode. The mode must be known before options are read,
 * because each option belongs to certain modes, and checks that compare several options wait until
 * the last one is in. Bad input raises AppError.
 */
#include "authoring/maker_command_line.h"

#include "authoring/dialog_files.h"
#include "authoring/icon_file.h"
#include "authoring/show_files.h"
#include "authoring/text_case.h"
#include "authoring/windows_file_name.h"
#include "base/code_page.h"
#include "base/error.h"
#include "data/integer_text.h"
#include "data/link_address.h"
#include "data/show_settings_layout.h"
#include "transition/effect_table.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string_view>

namespace ssaver {

namespace {

// Which modes an option belongs to.
enum ModeSet : unsigned {
    // One bit for each mode, so that an option's modes can be a union tested with a single &.
    // kSetup joins the two kinds of setup, and kShow the modes that can make a show.
    kMake = 1,
    kCheck = 2,
    kInstaller = 4,
    kMsi = 8,
    kSetup = kInstaller | kMsi,
    kShow = kMake | kSetup,
    // The first four bits together, 1 + 2 + 4 + 8. kSign is not among them, so an option that sign
    // takes as well must add it, as --help does with kAll | kSign.
    kAll = 15,
    kSign = 16,
};

// The mode's bit in ModeSet. A mode without one, such as Help, gives 0, which matches no option;
// readOptions is not started in such a mode.
unsigned modeBit(MakerMode mode) {
    switch (mode) {
        case MakerMode::Make: return kMake;
        case MakerMode::Check: return kCheck;
        case MakerMode::Installer: return kInstaller;
        case MakerMode::Sign: return kSign;
        case MakerMode::Msi: return kMsi;
        default: return 0;
    }
}

// What the mode does, for a message.
const char* modeText(MakerMode mode) {
    switch (mode) {
        case MakerMode::Check: return "ssaver-make check";
        case MakerMode::Installer: return "ssaver-make installer";
        case MakerMode::Sign: return "ssaver-make sign";
        case MakerMode::Msi: return "ssaver-make msi";
        // A plain make has no mode word the user could have typed, so messages describe it
        // instead.
        default: return "making a show";
    }
}

// What the table's options fill in; the folders are sorted out afterwards.
struct Parsed {
    // Filled in place by the options' functions; parseMakerCommand returns this part alone, and
    // the flags below serve only the checks.
    MakerCommand command;
    // The slide number has a default, so its value cannot tell whether the option was given.
    // checkShowOptions needs to know, to refuse --music-slide without --music.
    bool musicSlideGiven = false;
    bool nameGiven = false;
    // Lets sortOutFolders refuse an --exe that contradicts --name without stumbling over the
    // default file name.
    bool exeGiven = false;
    bool showOptionGiven = false;  // an option that makes a show
    // Every word that is not an option, in the order given. For the setup modes the first one is
    // the file to write, not a folder.
    std::vector<std::string> folders;
    bool stop = false;  // --help or --list-styles: the rest is not read
};

// One row of the option table, used both to parse and to write the help. Rows of one group must
// stand together, because optionLines writes the heading again whenever the group changes from one
// printed row to the next.
struct Option {
    std::string name;
    std::vector<std::string> aliases;
    std::string value;  // what the help calls the value; empty: a switch
    unsigned modes;
    std::string group;
    std::string help;
    // Gets the name as the user typed it, an alias included, so that messages quote the same
    // spelling. It raises AppError for a value it cannot take.
    std::function<void(Parsed&, const std::string& name, const std::string& value)> apply;
};

std::string withRange(int low, int high) { return std::to_string(low) + "-" + std::to_string(high); }

// Reads a whole number within low..high, both ends included. Text that is no number and a number
// out of range get different messages: "101" for --quality raises "--quality must be 1 to 100, not
// 101".
int integerIn(const std::string& option, const std::string& text, int low, int high) {
    const auto value = tryTextToInteger(text);
    if (!value) throw AppError(option + " takes a whole number, not '" + text + "'");
    if (*value < low || *value > high)
        throw AppError(option + " must be " + std::to_string(low) + " to " + std::to_string(high) + ", not " + text);
    return *value;
}

// Gives at least one part and keeps empty ones: "5,,7" becomes "5", "" and "7", and an empty text
// becomes one empty part. Callers therefore judge each part themselves.
std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // For the last part comma is npos, so the length is far more than what is left and substr
        // stops at the end of the text. After a trailing comma start equals the size, which substr
        // still accepts.
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

// Each part is checked on its own, so one bad number refuses the whole option. The list returned
// is never empty, since splitAtCommas gives at least one part.
std::vector<int> integerList(const std::string& option, const std::string& text, int low, int high) {
    std::vector<int> values;
    for (const std::string& part : splitAtCommas(text)) values.push_back(integerIn(option, part, low, high));
    return values;
}

// Used to read the styles and to write them in the help. They must stay in lower case, because
// styleList compares them with lowered input.
constexpr const char* kRandomWord = "random";
constexpr const char* kNoneWord = "none";

// The reverse of styleList for one value, so that the default printed in the help can be typed
// back as it stands.
std::string styleText(int style) {
    if (style == kRandomStyle) return kRandomWord;
    if (style == kNoTransition) return kNoneWord;
    return std::to_string(style);
}

// "random", "none" or an effect's number.
std::vector<int> styleList(const std::string& option, const std::string& text) {
    std::vector<int> values;
    for (const std::string& part : splitAtCommas(text)) {
        // The two words are tried first, in any mix of capitals. What is neither a word nor a
        // number gets the message naming all three choices; a number goes on to integerIn, which
        // then has only the range 1..kEffectCount left to refuse.
        if (lowered(part) == kRandomWord)
            values.push_back(kRandomStyle);
        else if (lowered(part) == kNoneWord)
            values.push_back(kNoTransition);
        else if (!tryTextToInteger(part))
            throw AppError(option + " takes effect numbers, \"random\" or \"none\", not '" + part + "'");
        else
            values.push_back(integerIn(option, part, 1, kEffectCount));
    }
    return values;
}

// Joins the values with commas, each made into text by `text`. The comma is left out while nothing
// has been joined, which relies on `text` never giving an empty string for the first value.
template <typename T, typename Text>
std::string listText(const std::vector<T>& values, Text text) {
    std::string joined;
    for (const T& value : values) joined += (joined.empty() ? "" : ",") + text(value);
    return joined;
}

std::string integersText(const std::vector<int>& values) {
    return listText(values, [](int value) { return std::to_string(value); });
}

// "R,G,B" with each part 0..255, or "#RRGGBB".
Rgb colourFrom(const std::string& option, const std::string& text) {
    // Exactly seven characters with six hexadecimal digits, so stoul below can neither fail nor
    // overflow. Anything else falls through to the comma form, whose message names both forms. The
    // cast matters: isxdigit is undefined for a negative char.
    if (text.size() == 7 && text[0] == '#' &&
        std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
        const unsigned long value = std::stoul(text.substr(1), nullptr, 16);
        // Red is the highest byte: "#FF8000" gives 0xFF8000, which splits into 255, 128 and 0.
        return {static_cast<int>(value >> 16), static_cast<int>((value >> 8) & 0xFF), static_cast<int>(value & 0xFF)};
    }
    const std::vector<std::string> parts = splitAtCommas(text);
    // The count is settled before the parts are indexed; two or four numbers end here.
    if (parts.size() != 3) throw AppError(option + " takes a colour as R,G,B or #RRGGBB, not '" + text + "'");
    return {integerIn(option, parts[0], 0, 255), integerIn(option, parts[1], 0, 255),
            integerIn(option, parts[2], 0, 255)};
}

// Writes the R,G,B form that colourFrom reads, so a default shown in the help is also a valid
// value.
std::string colourText(const Rgb& colour) {
    return std::to_string(colour.red) + "," + std::to_string(colour.green) + "," + std::to_string(colour.blue);
}

// "WxH" with both at least 1.
PictureSize sizeFrom(const std::string& option, const std::string& text) {
    // Searched in lower case so that 1920X1080 works too; the position found is then used on the
    // text as typed.
    const std::size_t x = lowered(text).find('x');
    if (x == std::string::npos)
        throw AppError(option + " takes a size as WxH, such as 1920x1080, not '" + text + "'");
    // For "1920x1080" the x is at 4, so the width is the first four characters and the height what
    // follows position 4. A missing side reaches integerIn as an empty text.
    return {integerIn(option, text.substr(0, x), 1, 65535), integerIn(option, text.substr(x + 1), 1, 65535)};
}

// A text that goes on one line of a data file: a line end or a Ctrl+Z would
// cut it and shift every later line.
std::string oneLine(const std::string& option, const std::string& text) {
    // The check returns nothing to look at: it stops a text by raising, and whatever gets past it
    // is handed on unchanged.
    checkOneLine(option, text);
    return text;
}

using Apply = std::function<void(Parsed&, const std::string&, const std::string&)>;

// An option that makes a show: noted, so that the installer can tell a
// finished data folder from a show to make.
Apply showValue(std::function<void(ShowOptions&, const std::string&, const std::string&)> set) {
    // Adapts a setter that sees only ShowOptions to the table's form. An option that must also set
    // something else in Parsed, such as --exe, is written out in the table and has to set
    // showOptionGiven itself.
    return [set](Parsed& parsed, const std::string& name, const std::string& value) {
        set(parsed.command.show, name, value);
        // Read by the setup modes: once it is set, a data folder alone is not enough, since there
        // must be pictures to make the show from.
        parsed.showOptionGiven = true;
    };
}

// The pointer to a member lets one function serve each text field of SigningOptions. The value is
// stored as given; sortOutFolders has the signing options checked together once all are read.
Apply signingValue(std::string SigningOptions::*field) {
    return [field](Parsed& parsed, const std::string&, const std::string& value) { parsed.command.signing.*field = value; };
}

// Works as signingValue does, and likewise leaves showOptionGiven alone: these options describe
// the setup program, so they may go with a data folder that is already finished.
Apply setupValue(std::string SetupProgramOptions::*field) {
    return [field](Parsed& parsed, const std::string&, const std::string& value) { parsed.command.setup.*field = value; };
}

// Built at the first call and shared from then on. It is never changed afterwards, so the pointers
// findOption gives into it stay valid until the program ends.
const std::vector<Option>& optionTable() {
    static const std::vector<Option> table = [] {
        // Default-made objects, read only for the defaults the help prints. A changed default in
        // ShowOptions or SetupProgramOptions thus shows up in the help by itself.
        const ShowOptions show;
        const SetupProgramOptions setup;
        // Builds the row of a colour option. The member pointer is captured by value, because the
        // row's function outlives this builder and everything local to it.
        const auto colourOption = [&](std::string name, std::vector<std::string> aliases, std::string help,
                                      Rgb ShowOptions::*field, const Rgb& initial) {
            return Option{std::move(name), std::move(aliases), "COLOUR", kShow, "Show",
                          std::move(help) + "; default " + colourText(initial),
                          showValue([field](ShowOptions& o, const std::string& n, const std::string& v) {
                              o.*field = colourFrom(n, v);
                          })};
        };
        // The help lists the options in this order. An option given twice is applied twice, so the
        // later value replaces the earlier one.
        std::vector<Option> options{
            {"--top-only", {}, "", kShow, "Pictures", "leave the sub-folders out",
             showValue([](ShowOptions& o, auto&, auto&) { o.topOnly = true; })},
            {"--order", {}, "name|taken", kShow, "Pictures",
             std::string("slide order: by name") + (show.order == SlideOrder::Name ? " (default)" : "") +
                 ", or by when each photo was taken (its EXIF time, else the file's time), so photos from several "
                 "cameras follow the day" +
                 (show.order == SlideOrder::Taken ? " (default)" : ""),
             showValue([](ShowOptions& o, const std::string& n, const std::string& v) {
                 // Lowered for the comparison only, so "Taken" is accepted while the message
                 // quotes what was typed. After the check only two words are possible, and what is
                 // not "taken" must be "name".
                 const std::string order = lowered(v);
                 if (order != "name" && order != "taken")
                     throw AppError(n + " takes \"name\" or \"taken\", not '" + v + "'");
                 o.order = order == "taken" ? SlideOrder::Taken : SlideOrder::Name;
             })},
            {"--strict", {}, "", kShow, "Pictures", "refuse the show at the first file passed over",
             showValue([](ShowOptions& o, auto&, auto&) { o.strict = true; })},
            {"--fit-to", {}, "WxH", kShow, "Pictures",
             "rescale larger pictures to fit inside WxH (such as 1920x1080) and store them as JPEG; smaller ones stay",
             showValue([](ShowOptions& o, const std::string& n, const std::string& v) { o.fitTo = sizeFrom(n, v); })},
            {"--quality", {}, "Q", kShow, "Pictures",
             "JPEG quality of the rescaled pictures and of HEIF photos (1-100); default " +
                 std::to_string(show.quality),
             showValue([](ShowOptions& o, const std::string& n, const std::string& v) {
                 o.quality = integerIn(n, v, 1, 100);
             })},
            {"--seconds", {}, "N[,N...]", kShow, "Per slide",
             "seconds each slide stays after its transition (" + withRange(0, kMaxDisplaySeconds) +
                 ", 0: until the show ends); default " + integersText(show.displaySeconds),
             showValue([](ShowOptions& o, const std::string& n, const std::string& v) {
                 o.displaySeconds = integerList(n, v, 0, kMaxDisplaySeconds);
             })},
            {"--style", {}, "S[,S...]", kShow, "Per slide",
             "transition: an effect number " + withRange(1, kEffectCount) + ", \"" + kRandomWord + "\" or \"" +
                 kNoneWord + "\"; default " + listText(show.styles, styleText) + " (see --list-styles)",
             showValue([](ShowOptions& o, const std::string& n, const std::string& v) { o.styles = styleList(n, v); })},
            {"--delay", {}, "MS[,MS...]", kShow, "Per slide",
             "pause per transition step in milliseconds (" + withRange(0, kMaxTransitionDelay) + "); default " +
                 integersText(show.delays),
             showValue([](ShowOptions& o, const std::string& n, const std::string& v) {
                 o.delays = integerList(n, v, 0, kMaxTransitionDelay);
             })},
            colourOption("--background", {}, "behind the pictures", &ShowOptions::background, show.background),
            {"--caption", {}, "TEXT", kShow, "Show", "caption strip text (needs --launch)",
             showValue([](ShowOptions& o, const std::string& n, const std::string& v) { o.caption = oneLine(n, v); })},
            {"--launch", {}, "TEXT", kShow, "Show", "text handed to a companion program after F12",
             showValue([](ShowOptions& o, const std::string& n, const std::string& v) {
                 o.launchText = oneLine(n, v);
             })},
            colourOption("--strip-colour", {"--strip-color"}, "the caption strip", &ShowOptions::stripColor,
                         show.stripColor),
            colourOption("--strip-text-colour", {"--strip-text-color"}, "the caption's text",
                         &ShowOptions::stripTextColor, show.stripTextColor),
            {"--fit", {}, "", kShow, "Show", "the show stretches each picture to the screen",
             showValue([](ShowOptions& o, auto&, auto&) { o.fitToWindow = true; })},
            {"--music", {}, "FILE", kShow, "Show", "music, copied into the data folder",
             showValue([](ShowOptions& o, auto&, const std::string& v) { o.musicFile = v; })},
            {"--music-slide", {}, "N", kShow, "Show",
             "the slide that starts it; default " + std::to_string(show.musicSlide),
             [](Parsed& p, const std::string& n, const std::string& v) {
                 // Written out rather than passed through showValue, because musicSlideGiven lies
                 // in Parsed, outside the ShowOptions a showValue setter can reach.
                 p.command.show.musicSlide = integerIn(n, v, 1, 9999);
                 p.musicSlideGiven = true;
                 p.showOptionGiven = true;
             }},
            {"--loop", {}, "", kShow, "Show", "repeat the music",
             showValue([](ShowOptions& o, auto&, auto&) { o.loopMusic = true; })},
            {"--sound", {}, "MODE", kShow, "Show",
             std::to_string(kSoundModeSilent) + " silent, " + std::to_string(kSoundModeKeepSystem) +
                 " volume left alone, 2 the user's level; default " + std::to_string(show.soundMode),
             showValue([](ShowOptions& o, const std::string& n, const std::string& v) {
                 o.soundMode = integerIn(n, v, 0, 2);
             })},
            {"--span", {}, "", kShow, "Show", "one window over all monitors",
             showValue([](ShowOptions& o, auto&, auto&) { o.spanAllMonitors = true; })},
            colourOption("--cover-colour", {"--cover-color"}, "the other monitors' colour when not spanning",
                         &ShowOptions::coverColor, show.coverColor),
            {"--dialog-caption", {}, "TEXT", kShow, "Settings dialog", "the dialog's caption (else the built-in one)",
             showValue([](ShowOptions& o, const std::string& n, const std::string& v) {
                 o.dialogFiles.dialogCaption = oneLine(n, v);
             })},
            {"--volume-label", {}, "TEXT", kShow, "Settings dialog", "the text beside its volume slider",
             showValue([](ShowOptions& o, const std::string& n, const std::string& v) {
                 o.dialogFiles.volumeLabel = oneLine(n, v);
             })},
            {"--ok-button", {}, "TEXT", kShow, "Settings dialog",
             "its OK button's text, \"&\" before the accelerator letter (such as &Fine). Each of the three texts "
             "holds up to " + std::to_string(kMaxDialogTextLength) + " characters",
             showValue([](ShowOptions& o, const std::string& n, const std::string& v) {
                 o.dialogFiles.okButtonText = oneLine(n, v);
             })},
            {"--description", {}, "FILE", kShow, "Settings dialog",
             "a UTF-8 text file shown in the dialog's text box, up to " + std::to_string(kMaxDescriptionBytes) +
                 " bytes",
             showValue([](ShowOptions& o, auto&, const std::string& v) { o.descriptionFile = v; })},
            {"--author-picture", {}, "FILE", kShow, "Settings dialog",
             "your picture in place of the built-in card, fitted inside " +
                 std::to_string(kAuthorPictureSize.width) + "x" + std::to_string(kAuthorPictureSize.height) +
                 " (a JPEG, PNG, BMP or HEIF picture)",
             showValue([](ShowOptions& o, auto&, const std::string& v) { o.dialogFiles.authorPicture = v; })},
            {"--web-link", {}, "URL", kShow, "Settings dialog",
             "what the dialog's web link opens: an http:// or https:// address, a host name, or mailto:",
             showValue([](ShowOptions& o, const std::string& n, const std::string& v) {
                 // Only the one-line rule is applied here. Whether the settings dialog would open
                 // such a link is decided in checkShowOptions.
                 o.webLinkTarget = oneLine(n, v);
             })},
            {"--web-caption", {}, "TEXT", kShow, "Settings dialog", "the web link's text; default the URL",
             showValue([](ShowOptions& o, const std::string& n, const std::string& v) {
                 o.webLinkCaption = oneLine(n, v);
             })},
            {"--email", {}, "ADDRESS", kShow, "Settings dialog", "the address the dialog's e-mail link writes to",
             showValue([](ShowOptions& o, const std::string& n, const std::string& v) {
                 o.emailAddress = oneLine(n, v);
             })},
            {"--email-caption", {}, "TEXT", kShow, "Settings dialog", "the e-mail link's text; default the address",
             showValue([](ShowOptions& o, const std::string& n, const std::string& v) {
                 o.emailCaption = oneLine(n, v);
             })},
            {"--preview", {}, "FILE", kShow, "Preview",
             "the picture the display properties show, fitted to their " +
                 std::to_string(kPreviewWindowSize.width) + "x" + std::to_string(kPreviewWindowSize.height) +
                 " preview on the background colour; default slide 1",
             showValue([](ShowOptions& o, auto&, const std::string& v) { o.dialogFiles.previewPicture = v; })},
            {"--no-preview", {}, "", kShow, "Preview", "no preview picture: the preview bounces the icon",
             showValue([](ShowOptions& o, auto&, auto&) { o.previewFromFirstSlide = false; })},
            {"--icon", {}, "FILE", kShow, "Preview",
             "the show's icon, named after the screen saver (NAME.ico beside NAME.scr): an .ico file, or a picture "
             "made into one of " + [] {
                 // Joins the sizes as one would say them: 16, 32 and 48 would read "16, 32 and
                 // 48". The last size gets " and ", the ones between get a comma, and a single
                 // size stands alone.
                 std::string sizes;
                 for (std::size_t i = 0; i < kIconSizes.size(); ++i)
                     sizes += (i == 0 ? "" : i + 1 == kIconSizes.size() ? " and " : ", ") + std::to_string(kIconSizes[i]);
                 return sizes;
             }() + " pixels",
             showValue([](ShowOptions& o, auto&, const std::string& v) { o.dialogFiles.icon = v; })},
            {"--exe", {}, "NAME", kShow, "Installing",
             "the screen saver's file name, which names the ini and the icon; default " + show.exeName +
                 " (with installer: NAME.scr)",
             [](Parsed& p, auto&, const std::string& v) {
                 // Kept as typed for now. The setup modes first compare it with --name and then
                 // replace it; checkShowOptions looks at the name that results.
                 p.command.show.exeName = v;
                 p.exeGiven = true;
                 p.showOptionGiven = true;
             }},
            {"--windows-path", {}, "PATH", kShow, "Installing",
             "where the data folder will be on Windows; default: this folder as Wine sees it (Z:\\...)",
             showValue([](ShowOptions& o, auto&, const std::string& v) { o.windowsPath = v; })},
            // Check reads the descriptors' names in it as the screen saver does.
            {"--code-page", {}, "N", kAll, "Installing",
             "the code page of the PCs that play the show (1251 Cyrillic, 1250 Central European, 932 Japanese...), "
             "in which the ini holds the data folder's path and the data folder its texts and the music's name, "
             "and in which check reads them; default " + std::to_string(kWesternCodePage) + " (Western European)",
             showValue([](ShowOptions& o, const std::string& n, const std::string& v) {
                 // The range is checked first, then whether this system knows the page. Being set
                 // through showValue, the option counts in the setup modes as one that makes a
                 // show, so it calls for a picture folder there. In check mode that flag is not
                 // read.
                 o.codePage = integerIn(n, v, 1, 65535);
                 if (!isKnownCodePage(o.codePage))
                     throw AppError(n + " " + std::to_string(o.codePage) +
                                    " is not an 8-bit code page this system knows");
             })},
            {"--ini", {}, "FILE", kShow, "Installing", "write the ini there (else it is printed)",
             showValue([](ShowOptions& o, auto&, const std::string& v) { o.iniPath = v; })},
            // Not with a setup program, which writes the ini on the PC it installs on.
            {"--install", {}, "", kMake, "Installing",
             "write the ini into the Windows directory (Windows only; needs the rights to write there)",
             showValue([](ShowOptions& o, auto&, auto&) { o.install = true; })},
            {"--force", {}, "", kShow, "Installing", "replace the show in an existing data folder",
             showValue([](ShowOptions& o, auto&, auto&) { o.force = true; })},
            {"--screen", {}, "WxH", kCheck, "Check",
             "also report pictures of another size when the show does not stretch them",
             [](Parsed& p, const std::string& n, const std::string& v) { p.command.screen = sizeFrom(n, v); }},
            {"--name", {}, "NAME", kSetup, "Setup program",
             "the show's name on Windows: NAME.scr, NAME.ini, the folder and the entry (needed)",
             [](Parsed& p, auto&, const std::string& v) {
                 p.command.setup.showName = v;
                 // Tells sortOutFolders that the option was given, whatever its value.
                 p.nameGiven = true;
             }},
            {"--scr", {}, "FILE", kSetup, "Setup program",
             std::string("the screen saver to ship; default ") + kScreenSaverFile +
                 " beside ssaver-make (the 32-bit one runs on every Windows)",
             setupValue(&SetupProgramOptions::scrFile)},
            {"--show-version", {}, "V", kSetup, "Setup program",
             "the version the entry shows; default " + setup.version, setupValue(&SetupProgramOptions::version)},
            {"--author", {}, "TEXT", kSetup, "Setup program",
             "the entry's publisher; default the show's link captions", setupValue(&SetupProgramOptions::author)},
            // The password never on the command line, where every program of
            // the PC may read it.
            {"--sign-pfx", {}, "FILE", kSetup | kSign, "Signing",
             "sign the screen saver (a copy: the file named stays as it is), the setup program and its "
             "uninstaller with the code-signing certificate in this .pfx, by osslsigncode on Linux or signtool on "
             "Windows (from PATH)",
             signingValue(&SigningOptions::pfxFile)},
            {"--sign-password-file", {}, "FILE", kSetup | kSign, "Signing",
             "the certificate's password is this file's first line", signingValue(&SigningOptions::passwordFile)},
            {"--sign-password-env", {}, "NAME", kSetup | kSign, "Signing",
             "the certificate's password is this environment variable's value",
             signingValue(&SigningOptions::passwordVariable)},
            {"--timestamp", {}, "URL", kSetup | kSign, "Signing",
             "the RFC 3161 time-stamp server that dates each signature, so it stays valid after the certificate "
             "expires; default none",
             signingValue(&SigningOptions::timestampUrl)},
            {"--help", {"-h"}, "", kAll | kSign, "Other", "print this help and stop",
             [](Parsed& p, auto&, auto&) {
                 // The mode is replaced and reading ends with this option: "--top-only --help
                 // nonsense" gives the help, as the last word is not read and no folders are asked
                 // for. Mistakes before --help are still reported, because the words are read in
                 // order.
                 p.command.mode = MakerMode::Help;
                 p.stop = true;
             }},
            {"--list-styles", {}, "", kMake, "Other", "print the transition effects and stop",
             [](Parsed& p, auto&, auto&) {
                 // As the first word --list-styles is taken for a mode in parseMakerCommand, so
                 // this row acts only when something else stands before it.
                 p.command.mode = MakerMode::ListStyles;
                 p.stop = true;
             }},
        };
        return options;
    }();
    return table;
}

// Finds a row by exact spelling, capitals included, under its name or an alias; nullptr when there
// is none. readOptions uses it both for the option itself and to notice that a supposed value is
// really another option.
const Option* findOption(const std::string& name) {
    for (const Option& option : optionTable()) {
        if (option.name == name) return &option;
        if (std::find(option.aliases.begin(), option.aliases.end(), name) != option.aliases.end()) return &option;
    }
    return nullptr;
}

// The words that name a mode, in both spellings; the older ones are options.
struct ModeWord {
    // Compared with the first argument up to any '=' sign.
    const char* word;
    const char* oldSpelling;  // nullptr: a mode of the new spelling only
    MakerMode mode;
};
// Only the first argument is compared with these words. A picture folder named check must
// therefore be written another way in that place, such as ./check, while as a later word it is
// simply a folder.
constexpr ModeWord kModeWords[] = {
    {"check", "--check", MakerMode::Check},
    {"installer", "--installer", MakerMode::Installer},
    {"msi", "--msi", MakerMode::Msi},
    {"help", "--help", MakerMode::Help},
    {"styles", "--list-styles", MakerMode::ListStyles},
    {"sign", nullptr, MakerMode::Sign},
};

// True for the dashed spellings that may stand only in first place, with or without "=value":
// --check, --installer and --msi. --help and --list-styles are excepted because the option table
// has rows for them, so they may also follow other options.
bool isModeOption(const std::string& arg) {
    const std::string name = arg.substr(0, arg.find('='));
    // The test for a null oldSpelling must come first, since sign has none and a std::string may
    // not be compared with a null pointer.
    return std::any_of(std::begin(kModeWords), std::end(kModeWords),
                       [&](const ModeWord& m) { return m.oldSpelling && name == m.oldSpelling; }) &&
           name != "--help" && name != "--list-styles";
}

// An empty word and a lone "-" count as folders. There is no "--" that ends the options, so a
// folder whose name begins with a dash has to be given as ./-name.
bool isOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

// Applies the options from args[first] on, one after another, until the words run out or an option
// asks to stop. The first bad one raises AppError, and nothing after it is looked at.
void readOptions(Parsed& parsed, const std::vector<std::string>& args, std::size_t first) {
    // The mode chosen by the first word governs the whole loop. A copy is enough: the options that
    // change the mode also stop the reading.
    const MakerMode mode = parsed.command.mode;
    for (std::size_t i = first; i < args.size() && !parsed.stop; ++i) {
        const std::string& arg = args[i];
        if (!isOption(arg)) {
            // Folders may stand between options; only their order among themselves counts.
            parsed.folders.push_back(arg);
            continue;
        }
        const std::size_t equals = arg.find('=');
        // Only an option with two dashes can carry its value in the same word, cut at the first
        // '=': "--caption=a=b" gives the value "a=b". In "-h=1" the whole word is taken as the
        // name, which is then unknown.
        const bool inlineValue = arg.compare(0, 2, "--") == 0 && equals != std::string::npos;
        const std::string name = inlineValue ? arg.substr(0, equals) : arg;
        // Asked before the table is searched, because the table has no rows for these spellings
        // and the user would be told "unknown option" instead of where the word belongs.
        if (isModeOption(name))
            throw AppError(name + " names what to do and comes first: ssaver-make " + name.substr(2) + " ...");
        const Option* option = findOption(name);
        if (option == nullptr) throw AppError("unknown option " + name);
        // No common bit means the option is not for this mode. --screen has only kCheck, so in a
        // plain make the test is 2 & 1, which is 0, and the option is refused.
        if ((option->modes & modeBit(mode)) == 0)
            throw AppError(name + " does not go with " + modeText(mode));
        std::string value;
        // A switch neither accepts a value after '=' nor uses up the next word: in "--strict DATA"
        // the second word is still a folder.
        if (option->value.empty()) {
            if (inlineValue) throw AppError(name + " takes no value");
        } else if (inlineValue) {
            // Taken without further questions, so this form can give an empty value, as in
            // "--caption=", or a text that is spelled like an option.
            value = arg.substr(equals + 1);
        } else {
            if (i + 1 >= args.size()) throw AppError(name + " needs a value");
            // Moving i on uses the word up; otherwise the loop would read the value again as a
            // folder or an option.
            value = args[++i];
            // "--caption --check" is an option forgotten its value, not a caption.
            const std::string next = value.substr(0, value.find('='));
            // Only words that name an existing option are refused. A value that merely begins with
            // a dash, such as "-5", goes on to the option's own check.
            if (findOption(next) != nullptr || isModeOption(next))
                throw AppError(name + " needs a value, not the option " + next + " (" + name + "=" + value +
                               " gives that text)");
        }
        option->apply(parsed, name, value);
    }
}

// Checks what several options mean together. It runs after all of them are read, so their order on
// the command line does not matter, and only when a show is to be made. It also fills in the link
// texts that were not given.
void checkShowOptions(Parsed& parsed) {
    ShowOptions& options = parsed.command.show;
    // A link with no text of its own shows what it opens.
    if (!options.webLinkCaption.empty() && options.webLinkTarget.empty())
        throw AppError("a --web-caption needs the --web-link it opens");
    if (!options.emailCaption.empty() && options.emailAddress.empty())
        throw AppError("an --email-caption needs the --email address it writes to");
    // An empty target means no link and is not tested. The result of linkTargetAddress serves only
    // as a yes or no here; the target stays as the user typed it.
    if (!options.webLinkTarget.empty() && !linkTargetAddress(options.webLinkTarget))
        throw AppError("the --web-link '" + options.webLinkTarget + "' is a link the settings dialog will not open: " +
                       kLinkTargetRule);
    // With --web-link example.org and no caption, the caption becomes example.org. Without a link
    // both texts are empty and stay so; the e-mail caption works the same way.
    if (options.webLinkCaption.empty()) options.webLinkCaption = options.webLinkTarget;
    if (options.emailCaption.empty()) options.emailCaption = options.emailAddress;
    // --no-preview is known here by the flag it clears; there is no separate note that it was
    // given.
    if (!options.dialogFiles.previewPicture.empty() && !options.previewFromFirstSlide)
        throw AppError("give --preview or --no-preview, not both");
    if (options.musicFile.empty() && (options.loopMusic || parsed.musicSlideGiven))
        throw AppError("--loop and --music-slide need --music");
    // The show hides the strip without a launch text; a launch text alone is
    // fine: F12 still hands it on.
    if (!options.caption.empty() && options.launchText.empty())
        throw AppError("a --caption shows only with a --launch text");
    // Matters for a plain make only: the table refuses --install in the setup modes before this
    // point.
    if (options.install && !options.iniPath.empty()) throw AppError("give --install or --ini, not both");
    // The default name passes through the check too. In the setup modes exeName has just been made
    // from --name, so the show's name is checked here as well.
    checkScreenSaverName("--exe", options.exeName);
}

// Gives the gathered words their places by mode and makes the mode's remaining checks. It must run
// after the last option, because the setup modes decide by nameGiven, exeGiven and
// showOptionGiven.
void sortOutFolders(Parsed& parsed) {
    MakerCommand& command = parsed.command;
    std::vector<std::string>& folders = parsed.folders;
    switch (command.mode) {
        case MakerMode::Make:
            if (folders.size() != 2) throw AppError("give two folders: the pictures and the data folder to make");
            command.show.pictureFolder = folders[0];
            command.show.dataFolder = folders[1];
            checkShowOptions(parsed);
            return;
        case MakerMode::Check:
            if (folders.size() != 1) throw AppError("check takes one data folder");
            command.checkFolder = folders[0];
            return;
        case MakerMode::Installer:
        case MakerMode::Msi: {
            const bool msi = command.mode == MakerMode::Msi;
            const std::string word = msi ? "msi" : "installer";
            if (folders.empty())
                throw AppError(word + (msi ? " needs the package's file name" : " needs the setup program's file name"));
            if (!parsed.nameGiven) throw AppError(word + " needs --name NAME, the show's name on Windows");
            // Called whether or not a certificate was named, so a password or time-stamp option
            // given on its own reaches the check too.
            checkSigningOptions(command.signing);
            // The file to write comes first in both spellings, since parseMakerCommand puts the
            // FILE of "--installer=FILE" into the list before any other word.
            command.setup.outputFile = folders[0];
            // The file and one folder, with no option that makes a show: the folder is a finished
            // data folder. Nothing is to be made, so the show options are neither checked nor
            // used.
            if (folders.size() == 2 && !parsed.showOptionGiven) {
                command.setup.showFolder = folders[1];
                return;
            }
            if (folders.size() == 2)
                throw AppError("the options that make a show need the picture folder and the data folder to make");
            // Reached with the file alone, or with four words or more.
            if (folders.size() != 3)
                throw AppError(word + " takes a data folder, or the picture folder and the data folder to make");
            command.makeFirst = true;
            // The screen saver finds its ini and its icon by its own name, which the setup program gives it.
            if (parsed.exeGiven && lowered(command.show.exeName) != lowered(command.setup.showName + ".scr"))
                throw AppError("--exe " + command.show.exeName + " does not go with " + word + ", which installs the "
                               "screen saver as " + command.setup.showName + ".scr");
            // The spelling of --name wins: with --name Alps, an --exe ALPS.SCR passes the
            // comparison above and becomes Alps.scr. It must be set before checkShowOptions, which
            // checks this name.
            command.show.exeName = command.setup.showName + ".scr";
            command.show.pictureFolder = folders[1];
            command.show.dataFolder = folders[2];
            // The folder the show is made into is also the one the setup program ships.
            command.setup.showFolder = folders[2];
            checkShowOptions(parsed);
            return;
        }
        case MakerMode::Sign:
            // Comes before the two tests below, so a mistake among the signing options is reported
            // ahead of a missing file or certificate.
            checkSigningOptions(command.signing);
            if (folders.size() != 1) throw AppError("sign takes one file, which it signs in place");
            // In the setup modes signing is optional; here it is the whole task, so a certificate
            // is required.
            if (!command.signing.wanted()) throw AppError("sign needs --sign-pfx FILE, the certificate to sign with");
            command.signFile = folders[0];
            return;
        // Help and the style list need no folders, and parseMakerCommand does not call this
        // function for them.
        default:
            return;
    }
}

// Wraps `text` to lines of at most `width` characters, each after `indent` blanks.
std::string wrapped(const std::string& text, std::size_t indent, std::size_t firstColumn, std::size_t width) {
    // Breaks only at blanks, and the caller has already written the first `firstColumn` characters
    // of the first line, which gets no indent here. With indent 2, first column 0 and width 10,
    // "one two three" gives "one two", then "three" after two blanks, because 7 + 1 + 5 is more
    // than 10. The result ends with a line end, even for an empty text.
    std::string out;
    std::size_t column = firstColumn;
    std::size_t start = 0;
    bool lineStart = true;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // The 1 is the blank before the word, so a line may fill the width exactly. A word at the
        // start of a line is written whatever its length; without that test an overlong word would
        // leave an empty line before it.
        if (!lineStart && column + 1 + word.size() > width) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
            lineStart = true;
        }
        if (!lineStart) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        lineStart = false;
        start = end + 1;
    }
    return out + "\n";
}

// The options of the modes `wanted` that are not of the modes `told`, which
// the help has listed before.
std::string optionLines(unsigned wanted, unsigned told = 0) {
    // The column where the help texts begin, counted from 0; option names and their values stand
    // to the left of it.
    constexpr std::size_t kColumn = 25;
    constexpr std::size_t kWidth = 80;
    std::string out;
    std::string group;
    for (const Option& option : optionTable()) {
        // optionLines(kCheck, kMake) prints --screen alone: --code-page and --help belong to check
        // too, but they also carry kMake and were listed there.
        if ((option.modes & wanted) == 0 || (option.modes & told) != 0) continue;
        // The heading is written only once a row of the group is really printed, so a group whose
        // rows are all skipped leaves no empty heading.
        if (option.group != group) {
            group = option.group;
            out += group + ":\n";
        }
        std::string names = "  " + option.name;
        for (const std::string& alias : option.aliases) names += ", " + alias;
        if (!option.value.empty()) names += " " + option.value;
        // Names need at least one blank before the help text. With 24 characters they still fit on
        // the line; from 25 on they get a line of their own and the help starts on the next one,
        // at the same column.
        if (names.size() + 1 > kColumn)
            out += names + "\n" + std::string(kColumn, ' ');
        else
            out += names + std::string(kColumn - names.size(), ' ');
        // The column is both the indent and the starting point, because both branches above leave
        // the line filled exactly up to it.
        out += wrapped(option.help, kColumn, kColumn, kWidth);
    }
    return out;
}

// Writes one sentence, with the meanings in the order given. The numbers come from exitStatus, so
// none is spelled out in the help texts.
std::string exitCodes(std::initializer_list<std::pair<ExitCode, const char*>> meanings) {
    std::string out = "Exit code";
    bool first = true;
    for (const auto& [code, meaning] : meanings) {
        out += (first ? " " : ", ") + std::to_string(exitStatus(code)) + ": " + meaning;
        first = false;
    }
    return wrapped(out + ".", 0, 0, 80);
}

}  // namespace

// Expects the arguments without the program's own name, as args[0] may already be the mode word.
// If it names no mode, or there are no arguments, the mode stays the one a new MakerCommand has
// and reading starts at the first word.
MakerCommand parseMakerCommand(const std::vector<std::string>& args) {
    Parsed parsed;
    std::size_t first = 0;
    if (!args.empty()) {
        const std::string word = args[0].substr(0, args[0].find('='));
        for (const ModeWord& mode : kModeWords) {
            // A null oldSpelling must be ruled out before the comparison. The loop has no early
            // exit and needs none, since no spelling occurs twice in the table.
            if (word != mode.word && (!mode.oldSpelling || word != mode.oldSpelling)) continue;
            parsed.command.mode = mode.mode;
            // The mode word is used up here. A value joined to it by '=' is accepted for
            // --installer and --msi only; "installer=FILE" and "--check=DATA" raise.
            first = 1;
            // "--installer=FILE" names the setup program as "installer FILE" does.
            if ((word == "--installer" || word == "--msi") && args[0].size() > word.size())
                parsed.folders.push_back(args[0].substr(word.size() + 1));
            else if (word != args[0]) throw AppError(word + " takes no value");
        }
    }
    // The words after help or styles are not read at all, so nothing among them can raise an
    // error.
    if (parsed.command.mode == MakerMode::Help || parsed.command.mode == MakerMode::ListStyles) return parsed.command;
    readOptions(parsed, args, first);
    // After a --help or --list-styles among the options, missing folders are no mistake.
    if (!parsed.stop) sortOutFolders(parsed);
    return parsed.command;
}

// Serves callers that expect a plain make. Any other mode raises, even when the command line
// itself is good, and so does a --help among the options, since it changes the mode.
ShowOptions parseShowArguments(const std::vector<std::string>& args) {
    const MakerCommand command = parseMakerCommand(args);
    if (command.mode != MakerMode::Make) throw AppError("not a plain make");
    return command.show;
}

// Lists the names and aliases in table order, then the old mode spellings not yet there. --help
// and --list-styles are already in the table, so --check, --installer and --msi are what gets
// added. The new words, such as check, are not options and are left out.
std::vector<std::string> makerOptionNames() {
    std::vector<std::string> names;
    for (const Option& option : optionTable()) {
        names.push_back(option.name);
        names.insert(names.end(), option.aliases.begin(), option.aliases.end());
    }
    for (const ModeWord& mode : kModeWords)
        if (mode.oldSpelling && std::find(names.begin(), names.end(), mode.oldSpelling) == names.end())
            names.push_back(mode.oldSpelling);
    return names;
}

// Prints each option once: all of a plain make's first, then for check and installer only what is
// new. msi and sign print no list, because every option they take has been listed by then. An
// option for kMsi or kSign alone would need its own optionLines call here.
std::string makerHelp() {
    std::string help =
        "Usage: ssaver-make [options] PICTURE_FOLDER DATA_FOLDER\n"
        "       ssaver-make check [--screen WxH] [--code-page N] DATA_FOLDER\n"
        "       ssaver-make installer SETUP.exe --name NAME [--scr FILE] [--show-version V]\n"
        "                   [--author TEXT] [signing options] DATA_FOLDER | [options] PICTURE_FOLDER DATA_FOLDER\n"
        "       ssaver-make sign FILE --sign-pfx FILE (--sign-password-file FILE | --sign-password-env NAME)\n"
        "                   [--timestamp URL]\n"
        "       ssaver-make msi PACKAGE.msi --name NAME, with what installer takes\n"
        "       ssaver-make help | styles\n"
        "The older spellings --check, --installer SETUP.exe, --msi PACKAGE.msi, --help and\n"
        "--list-styles do the same. Every option takes its value as --opt VALUE or\n"
        "--opt=VALUE.\n"
        "\n";
    help += wrapped(
        "Makes a screen saver data folder from the JPEG (.jpg, .jpeg), PNG, BMP and HEIF (.heic, .heif) pictures of "
        "PICTURE_FOLDER and its sub-folders, taken in name order (2.jpg before 10.jpg), a folder's own pictures "
        "before its sub-folders'. Photos are turned upright by their camera's orientation tag; PNG pictures are "
        "stored as bitmaps, HEIF photos as JPEG. Videos and other files are passed over, and so are pictures that "
        "cannot be read; the summary names them. Per slide, a comma-separated list is used in turn and repeated.",
        0, 0, 80);
    help += exitCodes({{ExitCode::Made, "made"},
                       {ExitCode::NotMade, "no show made"},
                       {ExitCode::BadCommandLine, "a bad command line"}});
    // Must come before the other two lists, which pass kMake as already told.
    help += "\n" + optionLines(kMake);
    help += "\nCOLOUR is R,G,B (0-255 each) or #RRGGBB.\n\n";
    help += wrapped(
        "check reads DATA_FOLDER as the screen saver would and reports what would go wrong or surprise, changing "
        "nothing.",
        0, 0, 80);
    help += exitCodes({{ExitCode::Clean, "clean"},
                       {ExitCode::Findings, "findings"},
                       {ExitCode::Unreadable, "the folder cannot be read, or a bad command line"}});
    help += optionLines(kCheck, kMake);
    help += "\n";
    help += wrapped(
        "installer makes a setup program (with NSIS's makensis) that installs the show for every user of a Windows "
        "PC: NAME.scr in the system folder, the data folder and the uninstaller in Program Files\\ssaver\\NAME, "
        "NAME.ini in the Windows directory, and an \"Apps & features\" entry whose uninstaller removes what it "
        "wrote. It refuses to replace what is not its own. Given a picture folder and the options that make a "
        "show, it makes the show first (--install aside). /S installs silently, /ACTIVATE also makes it the "
        "installing user's screen saver.",
        0, 0, 80);
    help += exitCodes({{ExitCode::Made, "made"},
                       {ExitCode::NotMade, "no setup program made"},
                       {ExitCode::BadCommandLine, "a bad command line"}});
    // Covers msi as well, since the rows for a setup program carry kSetup, the bits of both modes.
    help += optionLines(kInstaller, kMake);
    help += "\n";
    help += wrapped(
        "msi makes a Windows Installer package (with msitools' wixl and msibuild) of the same show, installing the "
        "same files in the same places for every user of a PC, for Group Policy, Intune or msiexec /i PACKAGE.msi "
        "/qn. A newer version of the same show and publisher upgrades it; it refuses to replace what is not its own, "
        "and makes it no one's screen saver (that is policy's part). --show-version takes two or three numbers.",
        0, 0, 80);
    help += exitCodes({{ExitCode::Made, "made"},
                       {ExitCode::NotMade, "no package made"},
                       {ExitCode::BadCommandLine, "a bad command line"}});
    help += "\n";
    help += wrapped(
        "sign signs FILE in place (a program, a .scr or a Windows Installer package) with the certificate the "
        "Signing options name, the same way installer signs what it ships. The password is read from a file or "
        "an environment variable, never taken from the command line. signtool, on Windows, takes it on its own "
        "command line, which Windows shows to the same user's programs and to administrators.",
        0, 0, 80);
    help += exitCodes({{ExitCode::Made, "signed"},
                       {ExitCode::NotMade, "not signed, with the signer's message"},
                       {ExitCode::BadCommandLine, "a bad command line"}});
    return help;
}

}  // namespace ssaver
