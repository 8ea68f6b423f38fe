#pragma once
// What the system, the user and other programs see of our windows: registered
// class names, captions and the controls' first texts. Tests and peers find the
// windows by these, so they stay exactly as they are.
namespace ssaver::win32 {

inline constexpr const char* kShowWindowClass = "TfrmFullScreen";
inline constexpr const char* kCoverWindowClass = "TfrmBlank";
inline constexpr const char* kCoverWindowTitle = "frmBlank";
inline constexpr const char* kPictureAreaClass = "TPicShow";
inline constexpr const char* kPanelClass = "SSaverPanel";

inline constexpr const char* kSettingsDialogClass = "TfrmConfig";
inline constexpr const char* kSettingsDialogCaption = "Settings...";
inline constexpr const char* kSettingsPanelClass = "SSaverConfigPanel";
inline constexpr const char* kSettingsPictureClass = "SSaverConfigPicture";
inline constexpr const char* kSettingsLinkClass = "SSaverConfigLink";
inline constexpr const char* kVolumeLabelText = "Sound Volume";
inline constexpr const char* kOkButtonText = "&Ok";
inline constexpr const char* kEmailLinkText = "email address";
inline constexpr const char* kWebLinkText = "web address";

}  // namespace ssaver::win32
