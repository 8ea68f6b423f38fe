#pragma once
// A PasswordSystem standing in for the platform, the registry switch and the
// password dialog of "PASSWORD.CPL". The dialog answers from `answers` in order;
// a dialog shown when none are left fails the test (with an exception the check
// does not catch). `readFails` and `dialogFails` raise the way a failing registry
// read or a crashing dialog would.
#include "base/error.h"
#include "show/saver_password_check.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace ssaver::testing {

class FakePasswordSystem : public PasswordSystem {
public:
    static constexpr std::uint32_t kPlatformNt = 2;

    // Windows 9x with "ScreenSaveUsePassword" set and the dialog answering `dialogAnswers`.
    static FakePasswordSystem win9xWithPassword(std::deque<bool> dialogAnswers) {
        FakePasswordSystem system;
        system.platform = kPlatformWin32Windows;
        system.usePassword = 1;
        system.answers = std::move(dialogAnswers);
        return system;
    }

    std::uint32_t platformId() override {
        ++platformCalls;
        return platform;
    }

    std::optional<std::uint32_t> readUsePassword() override {
        ++registryReads;
        if (readFails) throw AppError("registry read failed");
        return usePassword;
    }

    std::optional<bool> verifyPasswordDialog(std::uintptr_t owner) override {
        ++dialogLoads;
        if (dialogMissing) return std::nullopt;
        ++dialogsShown;
        lastOwner = owner;
        if (duringDialog) duringDialog();
        if (dialogFails) throw AppError("access violation in the password dialog");
        if (answers.empty()) throw std::string("a password dialog with no answer left");
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::uint32_t platform = kPlatformNt;
    std::optional<std::uint32_t> usePassword;  // nothing: key or value absent, or not a REG_DWORD
    bool readFails = false;
    bool dialogMissing = false;  // "PASSWORD.CPL" or "VerifyScreenSavePwd" missing
    bool dialogFails = false;
    std::deque<bool> answers;
    std::function<void()> duringDialog;  // runs while the dialog is "open"

    int platformCalls = 0;
    int registryReads = 0;
    int dialogLoads = 0;   // calls, missing library included
    int dialogsShown = 0;  // dialogs that ran
    std::uintptr_t lastOwner = 0;
};

}  // namespace ssaver::testing
