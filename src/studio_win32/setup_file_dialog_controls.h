#pragma once
// Make setup file's dialog by name: its title and its fields' numbers, which
// the keyboard reaches by their labels and the tests that drive it by number.
namespace ssaver::win32 {

enum SetupFileControl : int {
    kSetupNameEdit = 1101,
    kSetupVersionEdit,
    kSetupPublisherEdit,
    kSetupScrEdit,
    kSetupScrBrowse,
    kSetupOutputEdit,
    kSetupOutputBrowse,
    kSetupProgress,
    kSetupStatus,
};
constexpr const wchar_t* kSetupFileDialogTitle = L"Make setup file";

}  // namespace ssaver::win32
