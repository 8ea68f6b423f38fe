// The show's start-up reading of "Data.dat" (through DataLineReader) with the
// first slide's files present, so every line's effect runs as far as the input
// lets it.
#include "base/error.h"
#include "data/show_settings_file.h"
#include "data/show_settings_layout.h"
#include "fakes/memory_ini_file.h"
#include "fuzz_folder.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace ssaver;

class RecordingTarget : public ShowSettingsTarget {
public:
    void requestClose() override { ++closes; }
    void hideCursorForShow() override { ++cursorHides; }
    void setBackgroundColor(std::uint32_t color) override { checkColor(color); }
    void setStripVisible(bool) override {}
    void setStripColor(std::uint32_t color) override { checkColor(color); }
    void setStripTextColor(std::uint32_t color) override { checkColor(color); }
    void applySoundMode(int, int) override {}

    int closes = 0;
    int cursorHides = 0;

private:
    // Colours are three bytes; anything above them would reach the system as garbage.
    static void checkColor(std::uint32_t color) {
        if (color > 0xFFFFFF) std::abort();
    }
};

const fuzz::FuzzFolder& folder() {
    static const fuzz::FuzzFolder made("show-settings");
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder().write("Image001.bmp", "BM");
    folder().write("Image001.dat", "5\r\n1\r\n10\r\n\r\n0\r\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    folder().write(kShowSettingsFile, std::string_view(reinterpret_cast<const char*>(data), size));

    testing::MemoryIniFile ini;
    ini.set("Path", folder().dataPath());
    ini.set("Volume", "30000");
    RecordingTarget target;
    ShowSettings settings;
    LoadedShowData loaded;
    try {
        loadShowSettings(ini, target, settings, loaded);
    } catch (const AppError&) {
        // A line that does not convert ends the reading; that is the reader's contract.
    }
    // All the required files exist: the loader must get as far as reading.
    if (target.closes != 0 || target.cursorHides != 1) std::abort();
    return 0;
}
