#pragma once
// The show window on Win32: a borderless, topmost popup with its panels (the
// background, the caption strip and the picture area), its three timers and the
// cover windows on the other monitors. It calls ShowController's events in the
// window layer's order (window.h) and does for it what FullScreenWindow asks.
#include "show/show_controller.h"
#include "show/music_and_volume.h"
#include "show/slide_sequencer.h"
#include "win32/application.h"
#include "win32/on_demand_audio_mixer.h"
#include "win32/panel.h"
#include "win32/win32_media_player.h"
#include "win32/pic_show_window.h"
#include "win32/win32_ini_file.h"
#include "win32/win32_show_system.h"
#include "win32/win32_timer.h"
#include "win32/window.h"

#include <memory>
#include <vector>

namespace ssaver::win32 {

// A plain borderless window that covers one extra monitor.
class CoverWindow : public Window {
public:
    explicit CoverWindow(HWND owner);
    void setColor(COLORREF color);

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    COLORREF color_ = RGB(0, 0, 0);
};

class Win32ShowWindow : public Window, private FullScreenWindow, private SlideStage {
public:
    // Creates the window and raises load; the show finds its data folder and
    // stored volume in the ini of that name in the Windows directory.
    Win32ShowWindow(Application& application, const std::string& iniFileName);
    // The same with the ini's values handed over by the starter (`ini` must
    // outlive the window), played as `options` say.
    Win32ShowWindow(Application& application, IniFile& ini, ShowRunOptions options);
    // Raises teardown, then destroys the covers and the window.
    ~Win32ShowWindow() override;

    // Raises present, then shows and activates the window.
    void show();
    ShowController& controller() { return controller_; }

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // `handed` when the starter hands the ini, else the window's own.
    Win32ShowWindow(Application& application, std::unique_ptr<Win32IniFile> ownIni, IniFile* handed,
                    ShowRunOptions options);

    // FullScreenWindow
    void moveTo(int left, int top) override;
    void setShowBounds(const Rect& bounds) override;
    void createCoverWindow(const Rect& bounds, std::uint32_t color) override;
    void alignPictureArea() override;
    void processMessages() override { application_.processMessages(); }
    void setBackgroundColor(std::uint32_t color) override;
    bool stripVisible() override { return captionStrip_->visible(); }
    void setStripVisible(bool visible) override;
    void setStripColor(std::uint32_t color) override { captionStrip_->setColor(color); }
    void setStripTextColor(std::uint32_t color) override { captionStrip_->setTextColor(color); }
    void setStripText(const std::string& text) override { captionStrip_->setText(text); }
    void raiseApplication() override;
    void installInputFilter() override;
    void close() override;
    void seedRandom() override;
    std::uintptr_t handle() override { return reinterpret_cast<std::uintptr_t>(hwnd()); }

    // SlideStage
    int showWidth() override;
    int showHeight() override;
    int randomBelow(int count) override;
    void requestClose() override { controller_.requestClose(); }

    void layout();

    // The show's sound (mixer, media player, loop timer) as the controller and the
    // sequencer call it.
    class ShowAudio : public ShowVolume, public SlideMusic {
    public:
        ShowAudio(ShowSound& sound, const LoadedShowData& loaded) : sound_(sound), loaded_(loaded) {}
        void applySoundMode(int soundMode, int storedVolume) override { sound_.applySoundMode(soundMode, storedVolume); }
        void restoreMasterVolume() override { sound_.restoreMasterVolume(); }
        void startSlideMusic(const std::string& name, const std::string& loopLine) override {
            sound_.startSlideMusic(loaded_.dataPath, name, loopLine);
        }

    private:
        ShowSound& sound_;
        const LoadedShowData& loaded_;
    };

    Application& application_;
    Win32ShowSystem system_;
    Win32PasswordSystem passwords_;
    std::unique_ptr<Win32IniFile> ownIni_;  // the Windows directory's, unless the starter hands one
    IniFile& ini_;
    // The ticks arrive as WM_TIMER, inside the window procedure, whose barrier
    // shows an error that escapes them.
    Win32Timer closeTimer_;
    Win32Timer transitionTimer_;
    Win32Timer loopTimer_;
    ShowServices services_;
    ShowController controller_;
    UniqueFont stripFont_;  // the caption strip's, which only borrows it; made for stripDpi_
    std::unique_ptr<Panel> background_;
    std::unique_ptr<Panel> captionStrip_;
    std::unique_ptr<PicShowWindow> pictureArea_;
    int stripDpi_ = 0;  // the DPI the strip's font was made for
    std::unique_ptr<SlideSequencer> slides_;
    std::vector<std::unique_ptr<CoverWindow>> covers_;
    OnDemandAudioMixer mixer_;
    Win32MediaPlayer mediaPlayer_;
    std::unique_ptr<ShowSound> sound_;
    std::unique_ptr<ShowAudio> audio_;
};

}  // namespace ssaver::win32
