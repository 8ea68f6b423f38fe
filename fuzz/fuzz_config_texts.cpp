// The settings dialog's reading of the data folder: "Language.dat", the links
// and sound mode of "Data.dat" and the description "Settings.txt". The input is
// split into those three files at kPartSeparator lines; a missing part is a
// missing file.
#include "base/error.h"
#include "config/fake_settings_dialog_view.h"
#include "config/settings_dialog.h"
#include "fakes/fake_audio_mixer.h"
#include "fakes/memory_ini_file.h"
#include "fuzz_folder.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace ssaver;

class IgnoringShell : public ShellOpener {
public:
    void open(const std::string&) override {}
};

const fuzz::FuzzFolder& folder() {
    static const fuzz::FuzzFolder made("config-texts");
    return made;
}

constexpr const char* kFiles[] = {"Language.dat", "Data.dat", "Settings.txt"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzz::splitInput<3>(data, size);
    for (std::size_t i = 0; i < 3; ++i) {
        if (parts.present[i])
            folder().write(kFiles[i], parts.text[i]);
        else
            folder().remove(kFiles[i]);
    }

    // The text box's form of the description must end every line in CR LF.
    const std::string boxText = descriptionBoxText(std::string(parts.text[2]));
    if (!boxText.empty() && boxText.compare(boxText.size() - 2, 2, "\r\n") != 0) std::abort();

    testing::FakeSettingsDialogView view;
    testing::FakeAudioMixer mixer;
    testing::MemoryIniFile ini;
    ini.set("Path", folder().dataPath());
    IgnoringShell shell;
    SettingsDialog dialog(view, mixer, ini, shell, SettingsDialogArgs{});
    try {
        dialog.load();
        dialog.present();
        dialog.activate();
    } catch (const AppError&) {
        // The window shows the error and the dialog goes on.
    }
    dialog.teardown();
    return 0;
}
