/*
 * Hands tests references to the show controller's private fields, so that they read and overwrite
 * its live state, not a copy. That takes friend access to the controller, and a reference must not
 * be used after the controller is gone.
 */
#pragma once
// The show controller's private state, for tests that check it or set it up.
#include "show/show_controller.h"

namespace ssaver::testing {

struct ShowControllerProbe {
    static bool& closeRequested(ShowController& show) { return show.closeRequested_; }
    static bool& activated(ShowController& show) { return show.activated_; }
    static bool& cursorHiddenByShow(ShowController& show) { return show.cursorHiddenByShow_; }
    static int& savedScreenWidth(ShowController& show) { return show.savedScreenWidth_; }
    static int& savedScreenHeight(ShowController& show) { return show.savedScreenHeight_; }
    static InputWatchState& input(ShowController& show) { return show.input_; }
    static ShowSettings& settings(ShowController& show) { return show.services_.settings; }
    static LoadedShowData& loaded(ShowController& show) { return show.services_.loaded; }
};

}  // namespace ssaver::testing
