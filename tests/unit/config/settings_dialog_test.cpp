// The settings dialog's logic against a fake view, mixer, ini and shell, with
// its data files in a real temporary folder.
#include "config/settings_dialog.h"

#include "base/error.h"
#include "config/fake_settings_dialog_view.h"
#include "fakes/fake_audio_mixer.h"
#include "fakes/memory_ini_file.h"
#include "imaging/bmp_file.h"
#include "show/show_data_folder.h"

#include <doctest/doctest.h>
#include "fakes/solid_jpeg.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace ssaver;
using testing::FakeAudioMixer;
using testing::FakeMixerLine;
using testing::FakeSettingsDialogView;
using testing::FakeShellOpener;
using testing::MemoryIniFile;

namespace {

// Every level written to the master line, in order.
class RecordingMixer : public FakeAudioMixer {
public:
    // A deviceCount of 0 stands for a machine without a mixer device. lineAt is static, so it can
    // be called here before the object is built.
    explicit RecordingMixer(int level, int deviceCount = 1)
        : FakeAudioMixer(deviceCount, true, {lineAt(level)}) {}
    // Notes the left level, then passes the call on, so level() and master() still show the state
    // that results. The right level is not recorded.
    void setVolume(int destination, int line, int left, int right, int mute) override {
        levels.push_back(left);
        FakeAudioMixer::setVolume(destination, line, left, right, mute);
    }
    int level() { return master().left; }
    std::vector<int> levels;

private:
    // The line starts muted, which lets a test see that setting the volume also clears the mute.
    static FakeMixerLine lineAt(int level) {
        FakeMixerLine line;
        line.left = line.right = level;
        line.mute = 1;
        return line;
    }
};

// The fake view writes window handles in decimal, so this one appears as 4660 in ownerCalls.
constexpr std::uintptr_t kOwner = 0x1234;

// A dialog over a data folder of its own; the ini's Path points at the folder.
struct Dialog {
    // The settings dialog is handed its owner and the two pages for the card's hot areas; an owner
    // of 0 means none. Members are built in the order they are declared, so the folder, ini,
    // mixer, view and shell exist before the dialog that works on them, and they outlive it.
    explicit Dialog(int masterLevel = 20000, int deviceCount = 1, std::uintptr_t owner = 0)
        : mixer(masterLevel, deviceCount),
          dialog(view, mixer, ini, shell, {owner, "https://maker.test/support.asp", "https://maker.test/"}) {
        ini.set("Path", folder.dataPath());
        // Connects the fake window's close to the dialog's, as the real window does. The lambda
        // holds this, so a Dialog must stay where it was built and not be copied or moved.
        view.onClose = [this] { dialog.close(); };
    }

    // "Data.dat" of 40 lines: sound mode 2 on line 24 unless `lines` says otherwise.
    void writeSettings(const std::map<int, std::string>& lines = {}) {
        std::vector<std::string> text(40);
        text[23] = "2";
        for (const auto& [number, value] : lines) text[static_cast<std::size_t>(number - 1)] = value;
        folder.writeSettings(text);
    }

    // load, present and activate as the window calls them when the
    // dialog opens; an error of a handler is what the error box would show.
    void open() {
        // Not wrapped in errorOf: an error from load() is not expected in these cases and fails
        // the test outright.
        dialog.load();
        showError = errorOf([&] { dialog.present(); });
        // Runs even when present() has failed, so a test can see what the dialog still does after
        // an error in its first half.
        activateError = errorOf([&] { dialog.activate(); });
    }
    // The window's end of the dialog after OK or the close box.
    void destroy() { dialog.teardown(); }

    // Turns an AppError into its message and a normal return into nullopt, so CHECK_FALSE on the
    // result means "no error". Exceptions of other types pass through and fail the test.
    template <typename Handler>
    static std::optional<std::string> errorOf(Handler handler) {
        try {
            handler();
        } catch (const AppError& e) {
            // The text is copied because the exception, and what() with it, is gone once the
            // handler ends.
            return std::string(e.what());
        }
        return std::nullopt;
    }

    test::ShowDataFolder folder;
    MemoryIniFile ini{"Ocean.ini"};
    RecordingMixer mixer;
    FakeSettingsDialogView view;
    FakeShellOpener shell;
    // Declared after everything it is given, so it is built after them and destroyed before them.
    SettingsDialog dialog;
    std::optional<std::string> showError;
    std::optional<std::string> activateError;
};

// Each row has three bytes to a pixel, all set to the same grey, so the order of the colour
// channels cannot affect a check on the result.
std::string solidBmp(int width, int height, std::uint8_t grey) {
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x) picture.row(y)[x] = grey;
    return encodeBmp(picture);
}


}  // namespace

TEST_CASE("The client height follows the contact captions and the description") {
    // A null description leaves "Settings.txt" out, while "" writes an empty file; the rows expect
    // the same height for both.
    struct Case {
        const char* name;
        bool settingsFile;
        const char* webCaption;     // line 5
        const char* emailCaption;   // line 7
        const char* description;    // "Settings.txt"; nullptr: no file
        int height;
        bool contactsVisible;
    };
    // Expected heights are 286 for the picture alone, 330 with a contact caption and 433 with a
    // description, captions or not. The fake box counts "\r\n" as two empty lines, "Hello\r\n" as
    // two with a first of length 5 and "\r\n\r\n" as three. The line count alone therefore cannot
    // tell 330 from 433: a single empty line must not open the description, but one short line or
    // two empty ones must.
    const Case cases[] = {
        {"no show settings file", false, "", "", nullptr, 286, false},
        {"both captions empty, no description", true, "", "", nullptr, 286, false},
        {"only the web caption", true, "Our site", "", nullptr, 330, true},
        {"only the e-mail caption", true, "", "Write to us", nullptr, 330, true},
        {"both captions", true, "Our site", "Write to us", nullptr, 330, true},
        {"an empty description", true, "Our site", "", "", 330, true},
        {"one empty line of description", true, "Our site", "", "\r\n", 330, true},
        {"one empty line without contacts", true, "", "", "\r\n", 286, false},
        {"one short line without a line end", true, "", "", "Hello", 433, false},
        {"one short line with its line end", true, "Our site", "", "Hello\r\n", 433, true},
        {"two empty lines", true, "", "", "\r\n\r\n", 433, false},
        {"lines split at a lone LF", true, "", "", "\n\n", 433, false},
        {"a description without a show settings file", false, "", "", "Hello", 433, false},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        Dialog d;
        if (c.settingsFile) d.writeSettings({{5, c.webCaption}, {7, c.emailCaption}});
        if (c.description) d.folder.write("Settings.txt", c.description);
        d.open();
        CHECK_FALSE(d.showError);
        CHECK(d.view.clientHeight == c.height);
        CHECK(d.view.contactsVisible == c.contactsVisible);
        // Each caption decides about its own label, while contactsVisible is true as soon as one
        // of them has text. Rows without a settings file must keep both captions empty for this to
        // hold.
        CHECK(d.view.webLinkShown == (std::string(c.webCaption) != ""));
        CHECK(d.view.emailLinkShown == (std::string(c.emailCaption) != ""));
        CHECK(d.view.noShowCoverShown == !c.settingsFile);
    }
}

TEST_CASE("The contact labels show the captions; a web or mail target opens, any other is a dead caption") {
    struct Case {
        const char* name;
        const char* webTarget;     // line 4
        const char* emailAddress;  // line 6
        bool webLive;
        bool emailLive;
        std::vector<std::string> opened;  // by a click on each caption
    };
    const Case cases[] = {
        {"a web page and an address", "https://show.test/page", "me@show.test", true, true,
         {"https://show.test/page", "mailto:me@show.test"}},
        {"a bare address and headers in the address", "www.show.test", "me@show.test?attach=C:\\a", true, true,
         {"http://www.show.test", "mailto:me@show.test%3Fattach%3DC%3A%5Ca"}},
        {"a local program and no address", "C:\\ProgramData\\Ocean\\x.exe", "", false, false, {}},
        {"a protocol of the system's and an address", "ms-settings:display", "a@b.test", false, true,
         {"mailto:a@b.test"}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        Dialog d;
        d.writeSettings({{4, c.webTarget}, {5, "Our site"}, {6, c.emailAddress}, {7, "Write"}});
        d.open();
        CHECK(d.view.webLink == "Our site");
        CHECK(d.view.emailLink == "Write");
        CHECK(d.view.webLinkShown);
        CHECK(d.view.emailLinkShown);

        // Both captions are clicked in every row, dead ones too, so `opened` lists the live
        // targets and would show any dead one that got through.
        d.dialog.onWebLinkClicked();
        d.dialog.onEmailLinkClicked();
        CHECK(d.shell.opened == c.opened);
        CHECK(d.view.webLinkLive == c.webLive);
        CHECK(d.view.emailLinkLive == c.emailLive);
    }
}

TEST_CASE("The card's hot areas open the maker's pages") {
    Dialog d;
    d.writeSettings();
    d.open();
    d.dialog.onSupportAreaClicked();
    d.dialog.onHomePageAreaClicked();
    // The two addresses come from the Dialog constructor, not from the show settings file.
    CHECK(d.shell.opened == std::vector<std::string>{"https://maker.test/support.asp", "https://maker.test/"});
}

TEST_CASE("A missing show settings file leaves the captions empty and the links opening nothing") {
    Dialog d;
    d.open();
    // The fake starts with placeholder texts in both links, so empty ones here mean the dialog
    // cleared them itself.
    CHECK(d.view.webLink.empty());
    CHECK(d.view.emailLink.empty());
    d.dialog.onEmailLinkClicked();
    d.dialog.onWebLinkClicked();
    CHECK(d.shell.opened.empty());
}

TEST_CASE("Language.dat gives the caption, the volume label and the button text") {
    SUBCASE("three lines and more: the first three are used") {
        Dialog d;
        d.folder.write("Language.dat", "Einstellungen\r\nLautstaerke\r\n&Gut\r\nignored\r\n");
        d.open();
        CHECK(d.view.caption == "Einstellungen");
        CHECK(d.view.volumeLabel == "Lautstaerke");
        CHECK(d.view.okText == "&Gut");
    }
    SUBCASE("fewer lines: the missing ones give empty texts") {
        Dialog d;
        // One line is enough for the file to count: the label and the button lose their designed
        // texts instead of keeping them, unlike when the file is missing.
        d.folder.write("Language.dat", "Only a caption");
        d.open();
        CHECK(d.view.caption == "Only a caption");
        CHECK(d.view.volumeLabel == "");
        CHECK(d.view.okText == "");
    }
    SUBCASE("no file: the texts stay as designed") {
        Dialog d;
        d.open();
        CHECK(d.view.caption == "Settings...");
        CHECK(d.view.volumeLabel == "Sound Volume");
        CHECK(d.view.okText == "&Ok");
    }
}

TEST_CASE("The master volume during the dialog's life, by sound mode") {
    SUBCASE("another mode: the slider takes the master volume, then the stored one; put back at the end") {
        Dialog d(20000);
        // Any whole number other than 0 and 1 is meant to act like the usual 2; 7 stands for
        // these.
        d.writeSettings({{24, "7"}});
        d.ini.set("Volume", "30000");
        d.open();
        CHECK(d.dialog.initialMasterVolume() == 20000);
        CHECK(d.view.volumeControlsShown);
        CHECK(d.view.sliderPosition == 30000);
        // present's move to 20000 and activate's to 30000, each heard at once.
        CHECK(d.mixer.levels == std::vector<int>{20000, 30000});
        // The line began muted, so a 0 shows that setting the level also made it audible.
        CHECK(d.mixer.master().mute == 0);

        // Changing the fake's position raises no event, so the move is reported by hand on the
        // next line.
        d.view.sliderPosition = 41000;  // the user drags the thumb
        d.dialog.onVolumeSliderMoved();
        CHECK(d.mixer.level() == 41000);

        d.dialog.onOkPressed();
        // The in-memory ini keys a value by section and name with a line break between them.
        CHECK(d.ini.values.at("Data\nVolume") == "41000");
        d.destroy();
        // teardown() returns to the level found at opening, not to the stored 30000 or the chosen
        // 41000.
        CHECK(d.mixer.level() == 20000);
    }
    SUBCASE("mode 0: slider hidden at 0, the master volume 0 while open, OK stores 0") {
        Dialog d(40000);
        d.writeSettings({{24, "0"}});
        d.ini.set("Volume", "30000");
        d.open();
        CHECK_FALSE(d.view.volumeControlsShown);
        CHECK(d.view.sliderPosition == 0);
        CHECK(d.mixer.level() == 0);
        d.dialog.onOkPressed();
        // The stored 30000 is ignored at opening and then overwritten by OK with the hidden
        // slider's 0.
        CHECK(d.ini.values.at("Data\nVolume") == "0");
        d.destroy();
        CHECK(d.mixer.level() == 40000);
    }
    SUBCASE("mode 1: nothing read or written, before, during or after") {
        Dialog d(40000);
        d.writeSettings({{24, "1"}});
        d.ini.set("Volume", "30000");
        d.open();
        // Taken after opening, so the check below covers the slider, OK and teardown. Reads made
        // while opening are not judged here.
        const int readsAfterCreate = d.mixer.reads;
        CHECK_FALSE(d.view.volumeControlsShown);
        CHECK(d.dialog.keepSystemVolume());
        // Even a slider event that arrives while the controls are hidden must not reach the mixer.
        d.dialog.onVolumeSliderMoved();
        d.dialog.onOkPressed();
        d.destroy();
        CHECK(d.mixer.levels.empty());
        CHECK(d.mixer.reads == readsAfterCreate);
        CHECK(d.ini.values.at("Data\nVolume") == "30000");
        // OK leaves the ini alone in this mode, yet still closes the dialog, and does so once.
        CHECK(d.view.closes == 1);
    }
    SUBCASE("no show settings file: the controls stay and the stored volume is heard") {
        Dialog d(20000);
        d.ini.set("Volume", "30000");
        d.open();
        CHECK(d.view.volumeControlsShown);
        CHECK(d.view.sliderPosition == 30000);
        // One write instead of the two seen with a settings file: the slider is not first moved to
        // the master volume, so it goes straight from 0 to 30000.
        CHECK(d.mixer.levels == std::vector<int>{30000});
    }
}

TEST_CASE("The stored volume as the slider takes it") {
    struct Case {
        const char* stored;  // nullptr: no key
        int master;
        int position;
    };
    // -1 and -5 are treated differently: -1 means that nothing is stored and gives the master
    // volume, while -5 is a value out of range and is clamped to 0. Hex is read too, so 0x8000
    // gives 32768.
    const Case cases[] = {
        {"70000", 20000, 65535},  // clamped
        {"-5", 20000, 0},
        {"-1", 20000, 20000},     // no value: the current master volume
        {"12abc", 20000, 20000},  // not a number counts as none
        {nullptr, 20000, 20000},
        {"0x8000", 20000, 32768},
    };
    for (const Case& c : cases) {
        // A null pointer cannot be shown as text, so the row without a key gets a label of its
        // own.
        CAPTURE(c.stored ? c.stored : "(absent)");
        Dialog d(c.master);
        d.writeSettings();
        if (c.stored) d.ini.set("Volume", c.stored);
        d.open();
        CHECK(d.view.sliderPosition == c.position);
        // The slider and the mixer must agree, which also holds for rows where the stored value
        // falls back to the master volume.
        CHECK(d.mixer.level() == c.position);
    }
}

TEST_CASE("The slider raises its change only when its position really changes") {
    Dialog d(20000);
    d.writeSettings();
    d.ini.set("Volume", "20000");  // the same as the master volume
    d.open();
    // The section's body runs again for each subcase, so this check is repeated before both of
    // them.
    CHECK(d.mixer.levels == std::vector<int>{20000});  // present's move from 0; activate's is no change

    SUBCASE("a master volume of 0 moves nothing at all") {
        Dialog quiet(0);
        quiet.writeSettings();
        quiet.open();
        // The slider starts at 0 and nothing is stored, so both moves go from 0 to 0 and no write
        // follows.
        CHECK(quiet.mixer.levels.empty());
    }
    SUBCASE("a master volume that cannot be read (-1) is clamped to 0") {
        Dialog unread(-1);
        unread.writeSettings();
        unread.open();
        CHECK(unread.view.sliderPosition == 0);
        // Clamping -1 gives 0, where the slider already stands, so an unreadable volume does not
        // lead to a write that would silence the system.
        CHECK(unread.mixer.levels.empty());
    }
}

TEST_CASE("Without a mixer device the slider is disabled at 0 and nothing is stored") {
    Dialog d(20000, 0);
    // Mode 0 is the demanding choice: with a device, OK would store 0, so the 30000 still in the
    // ini shows that the missing device comes first.
    d.writeSettings({{24, "0"}});
    d.ini.set("Volume", "30000");
    d.open();
    CHECK_FALSE(d.view.sliderEnabled);
    CHECK(d.view.sliderPosition == 0);
    d.dialog.onOkPressed();
    d.destroy();
    CHECK(d.mixer.levels.empty());
    CHECK(d.ini.values.at("Data\nVolume") == "30000");
}

TEST_CASE("OK, the close box and a failing ini") {
    SUBCASE("the close box closes without storing") {
        Dialog d(20000);
        d.writeSettings();
        d.open();
        // The new level is heard at once but not stored, so closing has something to discard: the
        // ini gets no Volume key and teardown() puts 20000 back.
        d.view.sliderPosition = 5000;
        d.dialog.onVolumeSliderMoved();
        d.dialog.close();
        d.destroy();
        CHECK(d.ini.values.count("Data\nVolume") == 0);
        CHECK(d.mixer.level() == 20000);
    }
    SUBCASE("an ini that cannot be written: the error, and the dialog stays open") {
        Dialog d(20000);
        d.writeSettings();
        d.open();
        d.ini.failWrites = true;
        // Storing comes before closing in onOkPressed(), so the error leaves it before the window
        // is told to close, and the user can try again or cancel.
        CHECK(Dialog::errorOf([&] { d.dialog.onOkPressed(); }) == "Unable to write to Ocean.ini");
        CHECK(d.view.closes == 0);
    }
}

TEST_CASE("The owner is enabled and brought to the foreground when the dialog closes") {
    SUBCASE("with an owner") {
        Dialog d(20000, 1, kOwner);
        d.open();
        // Opening must leave the owner alone; both calls belong to closing.
        CHECK(d.view.ownerCalls.empty());
        d.dialog.onOkPressed();
        // 0x1234 is 4660 in decimal. The order is part of the check: the owner is enabled before
        // it is brought forward.
        CHECK(d.view.ownerCalls == std::vector<std::string>{"enable 4660 on", "foreground 4660"});
    }
    SUBCASE("without one nothing is touched") {
        Dialog d;
        d.open();
        // Closes without OK, so an owner of 0 must be skipped on the dialog's own close path.
        d.dialog.close();
        CHECK(d.view.ownerCalls.empty());
    }
}

TEST_CASE("A sound mode line that is not a whole number leaves the rest of present() undone") {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* error;
    };
    const Case cases[] = {
        {"a word", {"", "", "", "site", "Our site", "a@b", "Write", "", "", "", "", "", "", "", "", "", "", "",
                    "", "", "", "", "", "loud"},
         "'loud' is not a valid integer value"},
        {"a file of seven lines", {"", "", "", "site", "Our site", "a@b", "Write"},
         "'' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        Dialog d(20000);
        // Writes the lines directly through the folder, because the helper in Dialog would pad the
        // file to 40 lines and supply a valid mode.
        d.folder.writeSettings(c.lines);
        d.folder.write("Settings.txt", "A description\r\n");
        d.ini.set("Volume", "30000");
        d.open();
        CHECK(d.showError == c.error);
        // From here to the client height the view still holds its starting values. The captions
        // and the description were there to be read, so this shows that present() stopped at the
        // sound mode before using any of them.
        CHECK(d.view.volumeControlsShown);
        CHECK_FALSE(d.dialog.keepSystemVolume());
        CHECK_FALSE(d.view.webLinkShown);
        CHECK_FALSE(d.view.emailLinkShown);
        CHECK(d.view.contactsVisible);
        CHECK(d.view.description.empty());
        CHECK(d.view.clientHeight == 286);
        // The dialog then opens normally: the stored volume is heard, OK has the focus.
        CHECK_FALSE(d.activateError);
        // activate() does its work despite the error in present() and takes the stored volume.
        CHECK(d.view.sliderPosition == 30000);
        CHECK(d.view.okFocused);
        // The file was closed: it can be replaced.
        d.writeSettings();
    }
}

TEST_CASE("The picture: the author's bitmap before the JPEG, the built-in card otherwise") {
    SUBCASE("both present: the bitmap is used and the hot areas go") {
        Dialog d;
        d.writeSettings();
        d.folder.write("Config.bmp", solidBmp(4, 3, 0x40));
        // Deliberately unreadable: if the dialog tried the JPEG at all, activateError would hold a
        // message.
        d.folder.write("Config.jpg", "not a JPEG");
        d.open();
        CHECK_FALSE(d.activateError);
        // REQUIRE stops the case here, since the checks below read pixels that an unset picture
        // does not have.
        REQUIRE(d.view.picturesSet == 1);
        CHECK(d.view.picture.width() == 4);
        CHECK(d.view.picture.row(0)[0] == 0x40);
        CHECK_FALSE(d.view.hotAreasVisible);
        CHECK(d.view.okFocused);
    }
    SUBCASE("the JPEG alone") {
        Dialog d;
        d.writeSettings();
        d.folder.write("Config.jpg", testing::solidJpeg(16, 8, 0x80, 1));
        d.open();
        CHECK_FALSE(d.activateError);
        REQUIRE(d.view.picturesSet == 1);
        CHECK(d.view.picture.width() == 16);
        // Looks at the first byte of the sixth pixel in the fifth row. JPEG is lossy, so the grey
        // may be off a little: 0x80 is 128, and an epsilon of 0.02 accepts 126 to 130.
        CHECK(d.view.picture.row(4)[3 * 5] == doctest::Approx(0x80).epsilon(0.02));
    }
    SUBCASE("no show settings file: the area stays black over the card") {
        Dialog d;
        // A readable bitmap is present, so the count of 0 below shows that it is left unused
        // without a settings file.
        d.folder.write("Config.bmp", solidBmp(4, 3, 0x40));
        d.open();
        CHECK(d.view.picturesSet == 0);
        CHECK(d.view.noShowCoverShown);
        CHECK(d.view.hotAreasVisible);
    }
    SUBCASE("no picture files: the card keeps its hot areas") {
        Dialog d;
        d.writeSettings();
        d.open();
        CHECK(d.view.picturesSet == 0);
        CHECK(d.view.hotAreasVisible);
        CHECK(d.view.okFocused);
    }
    SUBCASE("a bitmap that cannot be read: the error, the card without hot areas, the focus left alone") {
        Dialog d;
        d.writeSettings();
        // Starts with the bitmap signature but has no usable header, so it is picked up as a
        // bitmap and then fails to read.
        d.folder.write("Config.bmp", "BM broken");
        d.open();
        CHECK(d.activateError == "Bitmap image is not valid");
        CHECK(d.view.picturesSet == 0);
        // The hot areas are gone although no picture was set, so they are hidden before the read
        // can fail. Focusing OK comes after the read and is not reached, while the right button
        // mapping is installed all the same.
        CHECK_FALSE(d.view.hotAreasVisible);
        CHECK_FALSE(d.view.noShowCoverShown);
        CHECK_FALSE(d.view.okFocused);
        CHECK(d.view.hookInstalled);
    }
}

TEST_CASE("Hover highlights on the built-in card") {
    Dialog d;
    d.open();
    d.dialog.onPointerOverSupportArea();
    // The two highlights exclude each other: showing one hides the other, and the rest of the
    // picture hides both.
    CHECK(d.view.supportHighlight);
    CHECK_FALSE(d.view.webHighlight);
    d.dialog.onPointerOverHomePageArea();
    CHECK(d.view.webHighlight);
    CHECK_FALSE(d.view.supportHighlight);
    d.dialog.onPointerOverHomePageArea();  // shown already: nothing changes
    CHECK(d.view.webHighlight);
    d.dialog.onPointerOverPicture();
    CHECK_FALSE(d.view.webHighlight);
    CHECK_FALSE(d.view.supportHighlight);
}

TEST_CASE("memoText: line breaks as the text box keeps them") {
    struct Case {
        const char* name;
        std::string file;
        std::string boxText;
    };
    // Text that is not empty comes out ending in a line break, added if the file has none. A CR
    // followed by LF is one break, but in "a\n\rb" the LF and the CR each make their own, which
    // leaves an empty line between a and b. The NUL row passes its length, 6, because a plain
    // literal would already end before the "c".
    const Case cases[] = {
        {"empty", "", ""},
        {"no final line end", "a", "a\r\n"},
        {"CR LF kept", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"lone CR and lone LF become CR LF", "a\rb\nc", "a\r\nb\r\nc\r\n"},
        {"LF CR is two breaks", "a\n\rb", "a\r\n\r\nb\r\n"},
        {"a NUL ends the text", std::string("a\r\nb\0c", 6), "a\r\nb\r\n"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        CHECK(descriptionBoxText(c.file) == c.boxText);
    }
}

TEST_CASE("MapRightButtonToLeft changes the right button's press alone") {
    // One value is translated, 0x0204 to 0x0201; the others must come back as they went in, 0x0201
    // itself included.
    CHECK(mapRightButtonToLeft(0x0204) == 0x0201);
    CHECK(mapRightButtonToLeft(0x0205) == 0x0205);  // its release stays
    CHECK(mapRightButtonToLeft(0x0201) == 0x0201);
    CHECK(mapRightButtonToLeft(0x0100) == 0x0100);
}

TEST_CASE("The end of a session puts the master volume back at once, and once") {
    struct Case {
        const char* name;
        const char* soundMode;
        std::vector<int> levelsAtSessionEnd;  // written by the session's end
    };
    // Opening sets the master to 30000 in the first row and to 0 in the second, so a single write
    // of 20000 is the way back in both. The third has nothing to undo.
    const Case cases[] = {
        {"the slider's volume", "2", {20000}},
        {"silent while open", "0", {20000}},
        {"the system's volume kept: never touched", "1", {}},
    };
    for (const Case& c : cases) {
        const std::string name = c.name;
        CAPTURE(name);
        Dialog d(20000);
        d.writeSettings({{24, c.soundMode}});
        d.ini.set("Volume", "30000");
        d.open();
        // Drops the writes made while opening, so the list holds what endSession() itself does.
        d.mixer.levels.clear();
        d.dialog.endSession();
        CHECK(d.mixer.levels == c.levelsAtSessionEnd);
        // The process went on after all: neither a second end nor the normal
        // destroy writes the volume again (somebody may have changed it since).
        d.dialog.endSession();
        d.destroy();
        // teardown() normally restores the volume, so an unchanged list shows that endSession()
        // leaves it nothing more to put back.
        CHECK(d.mixer.levels == c.levelsAtSessionEnd);
    }
}
