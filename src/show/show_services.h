#pragma once
// What the parts of the show share for the show window's life: the window's
// three timers and what the loader read. The window owns one and hands it to
// the controller and the slide sequencer; each field says who changes it.
#include "data/show_settings.h"
#include "data/show_settings_file.h"
#include "show/show_run_options.h"
#include "show/timer.h"

namespace ssaver {

struct ShowServices {
    ShowServices(Timer& close, Timer& transition, Timer& loop, ShowRunOptions playing = {})
        : closeTimer(close), transitionTimer(transition), loopTimer(loop), options(playing) {}

    Timer& closeTimer;       // switched on by the controller's close request; its tick closes the window
    Timer& transitionTimer;  // the slide timer, set and switched by the slide sequencer
    Timer& loopTimer;        // the music's loop timer: off before each descriptor, on for a looping piece
    ShowSettings settings;   // filled by the controller's load; read by the others
    LoadedShowData loaded;   // filled by the load; slideIndex then advanced by the sequencer
    const ShowRunOptions options;  // the starter's, fixed for the window's life
};

}  // namespace ssaver
