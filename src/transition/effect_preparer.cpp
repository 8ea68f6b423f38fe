#include "transition/effect_preparer.h"

#include <system_error>

namespace ssaver {

EffectPreparer::~EffectPreparer() { wait(); }

void EffectPreparer::wait() {
    if (thread_.joinable()) thread_.join();
}

void EffectPreparer::start(const Effect* effect, int width, int height, std::uint32_t seed, std::uint32_t colorRef) {
    wait();
    effect_ = nullptr;
    if (!effect || !effect->prepare || width <= 0 || height <= 0) return;
    failed_ = false;
    colorRef_ = colorRef;
    try {
        thread_ = std::thread([this, effect, width, height, seed, colorRef] {
            try {
                scratch_.reset(width, height, seed, colorRef);
                effect->prepare(scratch_);
            } catch (...) {
                failed_ = true;  // the transition prepares on its own thread, and raises there
            }
        });
    } catch (const std::system_error&) {
        return;
    }
    effect_ = effect;
}

bool EffectPreparer::take(const Effect* effect, int width, int height, std::uint32_t seed, std::uint32_t colorRef,
                          EffectScratch& scratch) {
    wait();
    const bool match = effect_ && effect == effect_ && !failed_ && scratch_.width == width &&
                       scratch_.height == height && scratch_.seed == seed && colorRef == colorRef_;
    effect_ = nullptr;
    if (!match) return false;
    // The transition's last scratch comes back for the next preparation: a
    // screen-sized reveal map in fresh memory would cost a page fault a page.
    std::swap(scratch, scratch_);
    return true;
}

}  // namespace ssaver
