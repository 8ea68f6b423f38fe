// The integer conversion and the ini's integer reading on any text. The two
// forms of the conversion must agree, and an ini value must never throw.
#include "base/error.h"
#include "data/ini_file.h"
#include "data/integer_text.h"
#include "fakes/memory_ini_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ssaver;
    const std::string text(reinterpret_cast<const char*>(data), size);

    const std::optional<std::int32_t> tried = tryTextToInteger(text);
    try {
        const std::int32_t value = textToInteger(text);
        if (!tried || *tried != value) std::abort();
        if (packColor(value, value, value) > 0xFFFFFF) std::abort();
    } catch (const AppError&) {
        if (tried) std::abort();
    }

    testing::MemoryIniFile ini;
    ini.set("Volume", text);
    (void)ini.readInteger("Data", "Volume", -1);
    return 0;
}
