/*
 * Draws an effect step either whole on the calling thread or as two bands of rows through the
 * helper thread, then unites the changed rectangles. Both bands start as copies of one frame and
 * differ in their rows and scratch buffers. Without a prior prepare() that started the helper,
 * every step is drawn whole.
 */
#include "transition/step_painter.h"

namespace ssaver {
namespace {

struct Halves {
    const Effect* effect;
    EffectFrame frames[2];
    Rect changed[2];
};

void drawHalf(void* context, int half) {
    auto* halves = static_cast<Halves*>(context);
    halves->changed[half] = halves->effect->draw(halves->frames[half]);
}

}  // namespace

void StepPainter::prepare(int width, int height) {
    if (static_cast<long>(width) * height >= kSplitPixels && height >= 2) helper_.start();
}

Rect StepPainter::draw(const Effect& effect, const FrameView& canvas, const FrameView& from, const FrameView& to,
                       int progress, int previous, EffectScratch& scratch) {
    const EffectFrame whole = EffectFrame::whole(canvas, from, to, progress, previous, scratch);
    if (static_cast<long>(canvas.width) * canvas.height < kSplitPixels || canvas.height < 2 || !helper_.running())
        return effect.draw(whole);
    // Split at a multiple of the reveal map's block height where there is room, so
    // no block row is visited by both threads.
    int split = canvas.height / 2;
    // With 100 rows the middle, 50, moves up to 32; with 40 rows it stays at 20.
    if (split >= RevealMap::kBlock) split -= split % RevealMap::kBlock;
    Halves halves{&effect, {whole, whole}, {}};
    halves.frames[0].rowEnd = split;
    halves.frames[1].rowBegin = split;
    halves.frames[1].columns = scratch.columns[1].data();
    halves.frames[1].workRow = scratch.workRow[1].data();
    helper_.runHalves(drawHalf, &halves);
    return unite(halves.changed[0], halves.changed[1]);
}

}  // namespace ssaver
