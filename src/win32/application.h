#pragma once
// The application object: a hidden top-level window that owns the program's
// windows and carries its taskbar entry, the message loop with an application-wide
// hook that sees every queued message before it is dispatched, and the standard
// error box for an error that escapes an event handler.
#include "win32/unique_handle.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ssaver::win32 {

class Application {
public:
    // Creates the application window (hidden, zero size) titled `title`. Raises
    // AppError, with the system's code, when the system refuses it.
    Application(HINSTANCE instance, std::string title);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    // Destroys the windows it owns, newest first, then the application window;
    // the error box set before it is back from then on (the studio makes one
    // for the time of a show or a settings dialog).
    ~Application();

    HINSTANCE instance() const { return instance_; }
    HWND handle() const { return window_.get(); }
    const std::string& title() const { return title_; }

    // The hook may change the message; it is dispatched afterwards in every case.
    using MessageHook = std::function<void(MSG&)>;
    void setMessageHook(MessageHook hook) { hook_ = std::move(hook); }

    // Adopted windows live until the application ends, after the main routine's last steps.
    template <typename OwnedWindow>
    OwnedWindow& adoptWindow(std::unique_ptr<OwnedWindow> window) {
        OwnedWindow& ref = *window;
        windows_.push_back(std::shared_ptr<void>(std::move(window)));
        return ref;
    }
    // Messages for this window and its controls go through the system's dialog
    // manager (Tab, the arrows, Enter, Esc, Alt with a letter); 0 for none.
    void setDialogWindow(HWND window) { dialogWindow_ = window; }
    // The window that gets the focus when the application window is activated.
    void setMainWindow(HWND window) { mainWindow_ = window; }
    HWND mainWindow() const { return mainWindow_; }

    // Runs the loop until terminate() or a WM_QUIT.
    void run();
    // Dispatches every message waiting in the queue, then returns.
    void processMessages();
    // Posts the quit request; a running loop ends when it reaches it.
    void terminate();
    bool terminated() const { return terminated_; }

    // The standard error box: the message with a final "." added, the title as
    // caption, the error icon. The program goes on afterwards.
    void showError(const std::string& message) const;

    // Runs an event handler; an error escaping it is shown in the error box.
    template <typename Handler>
    void guarded(Handler&& handler) {
        try {
            handler();
        } catch (const std::exception& e) {
            showError(e.what());
        }
    }

private:
    bool processMessage();  // false when the queue was empty

    HINSTANCE instance_;
    std::string title_;
    std::vector<std::shared_ptr<void>> windows_;
    UniqueWindow window_;
    HWND mainWindow_ = nullptr;
    HWND dialogWindow_ = nullptr;
    MessageHook hook_;
    std::function<void(const std::string&)> previousErrorBox_;
    bool terminated_ = false;
};

}  // namespace ssaver::win32
