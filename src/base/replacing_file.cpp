/*
 * Bytes go to a temporary sibling file that takes the target's name in commit(); until committed_
 * is set there, the destructor discards it.
 */
#include "base/replacing_file.h"

#include "base/error.h"

namespace ssaver {

CannotCreateFile::CannotCreateFile(const std::string& target, int cause)
    : AppError(formatMessage("Cannot create file %s", target)), cause_(cause) {}

std::string ReplacingFile::temporaryPathFor(const std::string& target, std::uint64_t bits) {
    static const char digits[] = "0123456789abcdef";
    std::string hex(16, '0');
    // Fills from the last digit back, so leading zeros stay: bits 0x2f give fourteen zeros, then
    // 2f.
    for (int i = 15; i >= 0; --i, bits >>= 4) hex[static_cast<std::size_t>(i)] = digits[bits & 15];
    return target + "." + hex + ".tmp";
}

ReplacingFile::ReplacingFile(const std::string& target, RandomBits randomBits) : target_(target) {
    for (int attempt = 1;; ++attempt) {
        try {
            temporary_ = temporaryPathFor(target_, randomBits());
            file_ = File(temporary_, File::Mode::CreateNew);
            return;
        } catch (const InOutError& error) {
            // Only a taken name earns another try; another code, or the eighth taken name, ends
            // the loop.
            if (error.code() != kIoFileExists || attempt == kNameTries) throw CannotCreateFile(target_, error.code());
        }
    }
}

ReplacingFile::~ReplacingFile() {
    if (!committed_) file_.discard();
}

void ReplacingFile::write(const void* data, std::size_t size) { file_.write(data, size); }

void ReplacingFile::writeAt(std::uint64_t offset, const void* data, std::size_t size) {
    file_.seek(offset);
    file_.write(data, size);
}

void ReplacingFile::commit() {
    file_.flush();
    try {
        file_.replace(target_);
    } catch (const InOutError& error) {
        throw CannotCreateFile(target_, error.code());
    }
    // Skipped when flushing or renaming raises, so the destructor still cleans up.
    committed_ = true;
}

}  // namespace ssaver
