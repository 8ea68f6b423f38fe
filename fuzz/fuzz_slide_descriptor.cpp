// A slide's descriptor, read through DataLineReader into a target that checks
// each value against its documented range. The first byte picks how line 3 is
// read; a file "music.mid" exists so line 4 can start music.
#include "base/error.h"
#include "data/slide_descriptor.h"
#include "fuzz_folder.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace ssaver;

class CheckingTarget : public SlideDescriptorTarget {
public:
    void setDisplayInterval(unsigned milliseconds) override {
        if (milliseconds > 0x7FFFFFFFu) std::abort();  // beyond the system timer
    }
    void setTransitionStyle(int style) override {
        if (style < 0 || style > 255) std::abort();
    }
    void setTransitionDelay(std::uint16_t) override {}
    void startSlideMusic(const std::string& name, const std::string&) override {
        if (name.empty()) std::abort();
    }
    int randomStyle() override { return 1; }
};

const fuzz::FuzzFolder& folder() {
    static const fuzz::FuzzFolder made("slide-descriptor");
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder().write("music.mid", "MThd");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const DelayReading reading = (data[0] & 1) ? DelayReading::SpeedLevel : DelayReading::Normal;
    folder().write(slideFileName(kFirstSlideNumber, ".dat"),
                   std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    CheckingTarget target;
    try {
        readSlideDescriptor(folder().dataPath(), kFirstSlideNumber, reading, target);
    } catch (const AppError&) {
    }
    return 0;
}
