#pragma once
// Where the studio keeps each user's recent shows: values "1" (the newest)
// to "6" under this key of HKEY_CURRENT_USER, each a data folder's path.
namespace ssaver::win32 {

constexpr const wchar_t* kRecentShowsKey = L"Software\\ssaver\\Studio\\Recent shows";

}  // namespace ssaver::win32
