#pragma once
// Drives the studio's File > Make setup file and File > Recent shows with the
// keyboard, and reads the dialogs they show.
#include "harness/studio_driver.h"

#include <string>

namespace e2e {

// Alt+F, then the item's mnemonic: Make setup file's dialog, in front with
// the focus in its name field; nullptr on timeout.
HWND openSetupFileDialog(const StudioDriver& studio);
// Alt+F, H, then the entry's number.
void chooseRecentShow(int number);

// A dialog of the studio's in the foreground other than `besides` (a message
// box over a dialog); nullptr on timeout.
HWND waitForDialogBesides(const StudioDriver& studio, HWND besides, int timeoutMs = 15000);
// The texts of a dialog's static parts, one after another: a message box's message.
std::string dialogMessage(HWND dialog);

// A field's text, set as a paste into it would; and read back.
void setFieldText(HWND dialog, int id, const std::string& text);
std::string fieldText(HWND dialog, int id);

// The Make setup file dialog's name field, its text chosen and typed over by keys.
void typeShowName(HWND dialog, const std::string& name);

}  // namespace e2e
