#pragma once
// The settings dialog's components as plain state, with the Win32 controls'
// behaviour that the logic relies on: the text box wraps its lines at a fixed
// number of characters and counts lines as EM_GETLINECOUNT does (an empty text is
// one line, a text ending in a line break has an empty last line); the slider
// keeps its position when it is hidden; closing runs the dialog's close.
#include "config/settings_dialog.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ssaver::testing {

class FakeSettingsDialogView : public SettingsDialogView {
public:
    std::string caption = "Settings...";
    std::string volumeLabel = "Sound Volume";
    std::string okText = "&Ok";
    bool volumeControlsShown = true;
    bool sliderEnabled = true;
    int sliderPosition = 0;
    bool noShowCoverShown = false;
    std::string webLink = "web address";
    bool webLinkShown = false;
    bool webLinkLive = true;
    std::string emailLink = "email address";
    bool emailLinkShown = false;
    bool emailLinkLive = true;
    bool contactsVisible = true;
    int clientHeight = kHeightPictureOnly;
    std::string description;
    std::size_t wrapColumns = 40;
    bool hotAreasVisible = true;
    bool supportHighlight = false;
    bool webHighlight = false;
    int picturesSet = 0;
    Bitmap picture;
    bool okFocused = false;
    bool hookInstalled = false;
    int closes = 0;
    std::function<void()> onClose;  // the window's close: the dialog's close()
    std::vector<std::string> ownerCalls;

    void setCaption(const std::string& text) override { caption = text; }
    void setVolumeLabelText(const std::string& text) override { volumeLabel = text; }
    void setOkButtonText(const std::string& text) override { okText = text; }
    void setVolumeControlsVisible(bool visible) override { volumeControlsShown = visible; }
    bool volumeControlsVisible() override { return volumeControlsShown; }
    void setVolumeSliderEnabled(bool enabled) override { sliderEnabled = enabled; }
    int volumeSliderPosition() override { return sliderPosition; }
    void setVolumeSliderPosition(int position) override { sliderPosition = position; }
    void setNoShowCoverVisible(bool visible) override { noShowCoverShown = visible; }
    void setWebLink(const std::string& text, bool visible, bool live) override {
        webLink = text;
        webLinkShown = visible;
        webLinkLive = live;
    }
    void setEmailLink(const std::string& text, bool visible, bool live) override {
        emailLink = text;
        emailLinkShown = visible;
        emailLinkLive = live;
    }
    void setContactsVisible(bool visible) override { contactsVisible = visible; }
    void setClientHeight(int height) override { clientHeight = height; }
    void setDescription(const std::string& text) override { description = text; }
    int descriptionLineCount() override { return static_cast<int>(shownLines().size()); }
    int descriptionLineLength(int line) override {
        return static_cast<int>(shownLines().at(static_cast<std::size_t>(line)).size());
    }
    void setHotAreasVisible(bool visible) override { hotAreasVisible = visible; }
    bool supportHighlightVisible() override { return supportHighlight; }
    void setSupportHighlightVisible(bool visible) override { supportHighlight = visible; }
    bool webHighlightVisible() override { return webHighlight; }
    void setWebHighlightVisible(bool visible) override { webHighlight = visible; }
    void setPicture(const Bitmap& shown) override {
        picture = shown;
        ++picturesSet;
    }
    void focusOkButton() override { okFocused = true; }
    void installRightButtonMapping() override { hookInstalled = true; }
    void close() override {
        ++closes;
        if (onClose) onClose();
    }
    void enableWindow(std::uintptr_t window, bool enabled) override {
        ownerCalls.push_back("enable " + std::to_string(window) + (enabled ? " on" : " off"));
    }
    void setForegroundWindow(std::uintptr_t window) override {
        ownerCalls.push_back("foreground " + std::to_string(window));
    }

    // The lines the text box shows, each source line wrapped at wrapColumns.
    std::vector<std::string> shownLines() const {
        std::vector<std::string> lines;
        std::size_t pos = 0;
        for (;;) {
            std::size_t stop = description.find("\r\n", pos);
            std::string line = description.substr(pos, stop == std::string::npos ? std::string::npos : stop - pos);
            do {
                lines.push_back(line.substr(0, wrapColumns));
                line.erase(0, wrapColumns);
            } while (!line.empty());
            if (stop == std::string::npos) break;
            pos = stop + 2;
        }
        return lines;
    }
};

// Records what the dialog asked the shell to open.
class FakeShellOpener : public ShellOpener {
public:
    void open(const std::string& target) override { opened.push_back(target); }
    std::vector<std::string> opened;
};

}  // namespace ssaver::testing
