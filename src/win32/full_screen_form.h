#pragma once
// The show window on Win32: a borderless, topmost popup with its panels (backPanel,
// the caption strip panPressF12, the picture area PicShow1), its three timers and
// the cover windows on the other monitors. It raises TfrmFullScreen's events in
// the framework's order and does for it what FullScreenWindow asks.
#include "show/full_screen_show.h"
#include "show/music_and_volume.h"
#include "show/slide_sequencer.h"
#include "win32/application.h"
#include "win32/on_demand_audio_mixer.h"
#include "win32/win32_media_player.h"
#include "win32/pic_show_window.h"
#include "win32/win32_ini_file.h"
#include "win32/win32_show_system.h"
#include "win32/win32_timer.h"
#include "win32/window.h"

#include <memory>
#include <vector>

namespace ssaver::win32 {

// TfrmBlank: a plain borderless window that covers one extra monitor.
class CoverForm : public Window {
public:
    explicit CoverForm(HWND owner);
    void setColor(COLORREF color);

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    COLORREF color_ = RGB(0, 0, 0);
};

class FullScreenForm : public Window, private FullScreenWindow, private SlideStage {
public:
    // Creates the window and raises FormCreate.
    FullScreenForm(Application& application, const std::string& iniFileName);
    // Raises FormDestroy, then destroys the covers and the window.
    ~FullScreenForm() override;

    // Raises FormShow, then shows and activates the window.
    void show();
    TfrmFullScreen& form() { return form_; }

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // FullScreenWindow
    void MoveTo(int left, int top) override;
    void SetBounds(const Rect& bounds) override;
    void CreateCoverWindow(const Rect& bounds, std::uint32_t color) override;
    void AlignPicShow() override;
    void ProcessMessages() override { application_.processMessages(); }
    void SetBackgroundColor(std::uint32_t color) override;
    bool StripVisible() override { return panPressF12_->visible(); }
    void SetStripVisible(bool visible) override;
    void SetStripColor(std::uint32_t color) override { panPressF12_->setColor(color); }
    void SetStripTextColor(std::uint32_t color) override { panPressF12_->setTextColor(color); }
    void SetStripText(const std::string& text) override { panPressF12_->setText(text); }
    void RaiseApplication() override;
    void InstallInputFilter() override;
    void Close() override;
    void SeedRandom() override;
    std::uintptr_t Handle() override { return reinterpret_cast<std::uintptr_t>(hwnd()); }
    Timer& CloseTimer() override { return *closeTimer_; }
    Timer& TransitionTimer() override { return *transitionTimer_; }
    Timer& LoopTimer() override { return *loopTimer_; }

    // SlideStage (the two timers above serve it too)
    int ShowWidth() override;
    int ShowHeight() override;
    int RandomBelow(int count) override;
    void RequestClose() override { form_.RequestClose(); }

    void layout();

    // The show's sound (Mixer, MediaPlayer1, LoopTimer) as the form and the
    // sequencer call it.
    class ShowAudio : public ShowVolume, public SlideMusic {
    public:
        ShowAudio(ShowSound& sound, const LoadedShowData& loaded) : sound_(sound), loaded_(loaded) {}
        void ApplySoundMode(int soundMode, int storedVolume) override { sound_.ApplySoundMode(soundMode, storedVolume); }
        void RestoreMasterVolume() override { sound_.RestoreMasterVolume(); }
        void StartSlideMusic(const std::string& name, const std::string& loopLine) override {
            sound_.StartSlideMusic(loaded_.DataPath, name, loopLine);
        }

    private:
        ShowSound& sound_;
        const LoadedShowData& loaded_;
    };

    Application& application_;
    Win32ShowSystem system_;
    Win32PasswordSystem passwords_;
    Win32IniFile ini_;
    TfrmFullScreen form_;
    std::unique_ptr<Panel> backPanel_;
    std::unique_ptr<Panel> panPressF12_;
    std::unique_ptr<PicShowWindow> picShow1_;
    std::unique_ptr<Win32Timer> closeTimer_;
    std::unique_ptr<Win32Timer> transitionTimer_;
    std::unique_ptr<Win32Timer> loopTimer_;
    std::unique_ptr<SlideSequencer> slides_;
    std::vector<std::unique_ptr<CoverForm>> covers_;
    OnDemandAudioMixer mixer_;
    Win32MediaPlayer mediaPlayer1_;
    std::unique_ptr<ShowSound> sound_;
    std::unique_ptr<ShowAudio> audio_;
};

}  // namespace ssaver::win32
