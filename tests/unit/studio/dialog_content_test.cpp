// The copy of the settings dialog the studio shows is filled from the
// document; the screen saver's dialog from the files its save writes. For
// each show, both dialogs must show the same: texts, links, volume
// controls, height, description and picture.
#include "studio/dialog_content.h"
#include "studio/show_saving.h"

#include "config/detached_devices.h"
#include "config/fake_settings_dialog_view.h"
#include "fakes/fake_audio_mixer.h"
#include "fakes/memory_ini_file.h"
#include "data/data_folder.h"
#include "devices/master_volume.h"
#include "studio_workspace.h"

#include <doctest/doctest.h>

#include <functional>
#include <string>

using namespace ssaver;
using namespace ssaver::testing;

namespace {

std::string shown(const FakeSettingsDialogView& view) {
    std::string text = view.caption + "|" + view.volumeLabel + "|" + view.okText;
    text += " volume " + std::to_string(view.volumeControlsShown) + std::to_string(view.sliderEnabled) + " at " +
            std::to_string(view.sliderPosition);
    text += " cover " + std::to_string(view.noShowCoverShown);
    text += " web " + view.webLink + std::to_string(view.webLinkShown) + std::to_string(view.webLinkLive);
    text += " mail " + view.emailLink + std::to_string(view.emailLinkShown) + std::to_string(view.emailLinkLive);
    text += " contacts " + std::to_string(view.contactsVisible) + " height " + std::to_string(view.clientHeight);
    text += " description [" + view.description + "]";
    text += " hot areas " + std::to_string(view.hotAreasVisible) + " pictures " + std::to_string(view.picturesSet);
    return text;
}

struct Case {
    const char* name;
    std::function<void(ShowWideValues&, const StudioWorkspace&)> edit;
};

}  // namespace

TEST_CASE("studio dialog copy: shows what the screen saver's dialog shows of the saved show") {
    const Case cases[] = {
        {"nothing given", [](ShowWideValues&, const StudioWorkspace&) {}},
        {"the caption alone", [](ShowWideValues& v, const StudioWorkspace&) { v.dialogCaption = "Ocean"; }},
        {"all three texts",
         [](ShowWideValues& v, const StudioWorkspace&) {
             v.dialogCaption = "Ocean";
             v.volumeLabel = "Loudness";
             v.okButtonText = "&Fine";
         }},
        {"a web link beyond ASCII, silent",
         [](ShowWideValues& v, const StudioWorkspace&) {
             v.webLinkTarget = "https://example.org/ocean";
             v.webLinkCaption = "Fran\u00e7oise";
             v.soundMode = 0;
         }},
        {"an e-mail link, the user's level",
         [](ShowWideValues& v, const StudioWorkspace&) {
             v.emailAddress = "ocean@example.org";
             v.emailCaption = "Write to us";
             v.soundMode = 2;
         }},
        {"a link that opens nothing", [](ShowWideValues& v, const StudioWorkspace&) { v.webLinkCaption = "Web"; }},
        {"a description of lines",
         [](ShowWideValues& v, const StudioWorkspace&) { v.description = "Three pictures\r\nof the sea.\r\n"; }},
        {"a description of one empty line", [](ShowWideValues& v, const StudioWorkspace&) { v.description = "\n"; }},
        {"the author's JPEG",
         [](ShowWideValues& v, const StudioWorkspace& w) { v.authorPicture = w.addJpeg("me.jpg", 64, 48, 90); }},
        {"the author's bitmap",
         [](ShowWideValues& v, const StudioWorkspace& w) { v.authorPicture = w.addBmp("me.bmp", 40, 30, kCyan); }},
        {"the author's photo larger than the dialog's picture, at the show's quality",
         [](ShowWideValues& v, const StudioWorkspace& w) {
             v.authorPicture = w.addJpeg("me.jpg", 800, 500, 120);
             v.quality = 60;
         }},
        {"the author's bitmap larger than the dialog's picture",
         [](ShowWideValues& v, const StudioWorkspace& w) { v.authorPicture = w.addBmp("me.bmp", 400, 300, kCyan); }},
        {"accented texts and description",
         [](ShowWideValues& v, const StudioWorkspace&) {
             v.dialogCaption = "Caf\u00e9 au lait";
             v.volumeLabel = "Lautst\u00e4rke";
             v.okButtonText = "&Tr\u00e8s bien";
             v.description = "\u00c9t\u00e9 \u00e0 la mer\r\n";
         }},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        StudioWorkspace workspace;
        ShowDocument document;
        document.slides.push_back({workspace.addBmp("1.bmp", 20, 10, kRed), SlideValues{}});
        c.edit(document.show, workspace);
        saveShow(document, ShowSaving{workspace.data, false, ""});

        FakeSettingsDialogView saved;
        FakeAudioMixer mixer;
        MemoryIniFile ini;
        ini.writeString(kIniSection, kIniKeyPath, workspace.data + "/");
        FakeShellOpener shell;
        SettingsDialog screenSaver(saved, mixer, ini, shell, {});
        screenSaver.load();
        screenSaver.present();
        screenSaver.activate();

        FakeSettingsDialogView copied;
        DetachedMixer detached(getMasterVolume(FakeAudioMixer()));
        DetachedIniFile noIni;
        SettingsDialog copy(copied, detached, noIni, shell, {});
        SettingsDialogContent content = settingsDialogContentOf(document.show);
        if (!document.show.authorPicture.empty())
            content.picture = std::make_shared<Bitmap>(authorPictureAsStored(document.show.authorPicture, document.show.quality));
        copy.load();
        copy.presentContent(content);

        CHECK(shown(copied) == shown(saved));
        CHECK(copied.picture == saved.picture);
        CHECK(copy.webLinkTarget() == screenSaver.webLinkTarget());
        CHECK(copy.emailAddress() == screenSaver.emailAddress());
        CHECK_FALSE(copied.hookInstalled);
        CHECK_FALSE(copied.okFocused);
        CHECK(shell.opened.empty());
    }
}

TEST_CASE("studio dialog copy: its slider moves the detached mixer's level, not the system's, and OK stores nothing") {
    FakeSettingsDialogView view;
    DetachedMixer mixer(20000);
    DetachedIniFile ini;
    FakeShellOpener shell;
    SettingsDialog copy(view, mixer, ini, shell, {});
    SettingsDialogContent content;
    content.showSettings = SettingsDialogContent::ShowSettings{};
    content.showSettings->soundMode = 2;
    copy.load();
    copy.presentContent(content);
    CHECK(view.sliderPosition == 20000);
    view.sliderPosition = 30000;
    copy.onVolumeSliderMoved();
    CHECK(getMasterVolume(mixer) == 30000);
    copy.onOkPressed();
    CHECK(ini.readInteger(kIniSection, kIniKeyVolume, -1) == -1);
    copy.teardown();
    CHECK(getMasterVolume(mixer) == 20000);
}
