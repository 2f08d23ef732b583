// The custom actions' side of the install: properties read into the installer's fixed
// buffer, written back, and messages for the log and the user.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "msiquery.h"

namespace instova {

// Property texts are read into a buffer of this many UTF-16 characters, terminator
// included (the installer's custom actions have always used it; nothing stored depends on it).
inline constexpr DWORD kPropertyBuffer = 1024;

// Installer message kinds (type and buttons as the installer defines them), and Yes.
inline constexpr DWORD kMessageInformation = 0x04000000;
inline constexpr DWORD kMessageQuestion = 0x03000024;
inline constexpr DWORD kMessageWarning = 0x03000030;
inline constexpr int kAnswerYes = 6;

// Reading and writing properties: the text, or nothing when it does not fit the buffer
// (or the install cannot be read); the empty text removes a property.
std::optional<std::u16string> ReadProperty(MSIHANDLE install, const char16_t* name);
void WriteProperty(MSIHANDLE install, const char16_t* name, std::u16string_view value);

// Messages: a log line (at most 2048 characters; an empty text is not logged), and a
// text shown to the user as `type`, answered with the button pressed.
void LogInstallerMessage(MSIHANDLE install, std::u16string_view text);
int ShowInstallerMessage(MSIHANDLE install, DWORD type, std::u16string_view text);

// A number in decimal, for log lines.
std::u16string DecimalText(unsigned long value);

}  // namespace instova
