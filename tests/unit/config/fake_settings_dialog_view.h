#pragma once
// The settings dialog's components as plain state, with the Win32 controls'
// behaviour that the logic relies on: the text box wraps its lines at a fixed
// number of characters and counts lines as EM_GETLINECOUNT does (an empty text is
// one line, a text ending in a line break has an empty last line); the slider
// keeps its position when it is hidden; closing runs the dialog's FormClose.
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
    bool volumeControlsVisible = true;
    bool trackBarEnabled = true;
    int trackBarPosition = 0;
    bool noMovieVisible = false;
    std::string webLabel = "web address";
    bool webLabelVisible = false;
    std::string emailLabel = "email address";
    bool emailLabelVisible = false;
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
    std::function<void()> onClose;  // the framework's close: FormClose
    std::vector<std::string> ownerCalls;

    void SetCaption(const std::string& text) override { caption = text; }
    void SetVolumeLabelText(const std::string& text) override { volumeLabel = text; }
    void SetOkButtonText(const std::string& text) override { okText = text; }
    void SetVolumeControlsVisible(bool visible) override { volumeControlsVisible = visible; }
    bool VolumeControlsVisible() override { return volumeControlsVisible; }
    void SetTrackBarEnabled(bool enabled) override { trackBarEnabled = enabled; }
    int TrackBarPosition() override { return trackBarPosition; }
    void SetTrackBarPosition(int position) override { trackBarPosition = position; }
    void SetNoMovieVisible(bool visible) override { noMovieVisible = visible; }
    void SetWebLabel(const std::string& text, bool visible) override {
        webLabel = text;
        webLabelVisible = visible;
    }
    void SetEmailLabel(const std::string& text, bool visible) override {
        emailLabel = text;
        emailLabelVisible = visible;
    }
    void SetContactsVisible(bool visible) override { contactsVisible = visible; }
    void SetClientHeight(int height) override { clientHeight = height; }
    void SetDescription(const std::string& text) override { description = text; }
    int DescriptionLineCount() override { return static_cast<int>(shownLines().size()); }
    int DescriptionLineLength(int line) override {
        return static_cast<int>(shownLines().at(static_cast<std::size_t>(line)).size());
    }
    void SetHotAreasVisible(bool visible) override { hotAreasVisible = visible; }
    bool SupportHighlightVisible() override { return supportHighlight; }
    void SetSupportHighlightVisible(bool visible) override { supportHighlight = visible; }
    bool WebHighlightVisible() override { return webHighlight; }
    void SetWebHighlightVisible(bool visible) override { webHighlight = visible; }
    void SetPicture(const Bitmap& shown) override {
        picture = shown;
        ++picturesSet;
    }
    void FocusOkButton() override { okFocused = true; }
    void InstallRightButtonMapping() override { hookInstalled = true; }
    void Close() override {
        ++closes;
        if (onClose) onClose();
    }
    void EnableWindow(std::uintptr_t window, bool enabled) override {
        ownerCalls.push_back("enable " + std::to_string(window) + (enabled ? " on" : " off"));
    }
    void SetForegroundWindow(std::uintptr_t window) override {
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
    void Open(const std::string& target) override { opened.push_back(target); }
    std::vector<std::string> opened;
};

}  // namespace ssaver::testing
