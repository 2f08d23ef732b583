// Every call builds the file name again and goes through the profile calls, which
// serialise access to the file; nothing is cached.
#include "core/settings/SuiteSettings.h"

#include <atomic>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/settings/IniValueCodec.h"
#include "core/settings/SuiteSettingKeys.h"
#include "core/string/LmbcsText.h"
#include "core/string/WideText.h"
#include "rivov/environment.h"
#include "windows.h"

namespace {

// Size of the data-directory buffer.
constexpr uint16_t DATA_DIR_BUFFER = 1024;

std::u16string SuiteIniFileName() {
  char directory[DATA_DIR_BUFFER] = {};
  DataDirGet(directory, sizeof directory);
  // Concat puts the backslash in whatever the directory ends with, so a directory "C:\Data" gives
  // "C:\Data\korvane.ini".
  return ToWideString(CKRVString::Concat(CKRVString(directory), "\\")) + ToWideString(CKRVString(SUITE_INI_FILE_NAME));
}

std::u16string Wide(const char* text) { return ToWideString(CKRVString(text)); }

// Both readers ask this before anything else. Without the file they must not go on to migrate a
// value, because the write in MigrateRivovIniSetting would create the file.
bool SuiteIniExists(const std::u16string& fileName) {
  return GetFileAttributesW(fileName.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The decoded value as LMBCS: native text is translated first.
CKRVString DecodedValueText(const DecodedIniValue& decoded) {
  if (!decoded.native) return CKRVString(decoded.bytes.data(), decoded.bytes.size());
  std::vector<uint8_t> lmbcs;
  TranslateText(decoded.bytes.data(), static_cast<uint32_t>(decoded.bytes.size()), TRANSLATE_NATIVE_TO_LMBCS, lmbcs);
  // The cap counts bytes, not characters: of 70000 translated bytes 65533 are kept, and the
  // CKRVString constructor then drops a last character that the cap cut in two.
  const size_t kept = lmbcs.size() < INI_NATIVE_VALUE_MAX_BYTES ? lmbcs.size() : INI_NATIVE_VALUE_MAX_BYTES;
  return CKRVString(reinterpret_cast<const char*>(lmbcs.data()), kept);
}

// The environment variable's text, when it holds one.
bool EnvironmentValue(const char* key, char (&text)[INI_MIGRATE_TEXT_BUFFER]) {
  // A variable that exists but is empty counts as absent. MigrateRivovIniSetting leaves its
  // variable in that state, so a moved value is not taken over again.
  return EnvironmentGetText(key, text, sizeof text) && text[0] != '\0';
}

}  // namespace

bool ReadIniString(const char* section, const char* key, CKRVString* value) {
  const std::u16string fileName = SuiteIniFileName();
  if (!SuiteIniExists(fileName)) return false;
  std::u16string written(INI_READ_BUFFER_UNITS, u'\0');
  // The profile call hands this text back for an absent key, so a stored value that decodes to the
  // same text is treated as missing too.
  const std::u16string missing = Wide(INI_MISSING_TEXT);
  const DWORD units = GetPrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(), missing.c_str(),
                                               written.data(), INI_READ_BUFFER_UNITS, fileName.c_str());
  CKRVString text = DecodedValueText(DecodeIniValue(written.c_str()));
  // Zero units means the key is there with an empty value; it takes the same path as a missing key
  // and may still be filled from the environment.
  if (units > 0 && std::strcmp(text, INI_MISSING_TEXT) != 0) {
    *value = std::move(text);
    return true;
  }
  char moved[INI_MIGRATE_TEXT_BUFFER] = {};
  if (MigrateRivovIniSetting(section, key, moved, INI_MIGRATE_TEXT)) {
    value->AssignCString(moved);
    return true;
  }
  value->Release();
  return false;
}

int32_t ReadIniInt(const char* section, const char* key) {
  const std::u16string fileName = SuiteIniFileName();
  if (!SuiteIniExists(fileName)) return 0;
  // The profile call returns an unsigned number; the cast turns the default back into -9999 so
  // that the comparison below can match.
  auto value = static_cast<int32_t>(
      GetPrivateProfileIntW(Wide(section).c_str(), Wide(key).c_str(), INI_MISSING_INT, fileName.c_str()));
  // The migration writes to its buffer only when it answers true, so otherwise the value stays
  // INI_MISSING_INT for the caller to see.
  if (value == INI_MISSING_INT) MigrateRivovIniSetting(section, key, &value, INI_MIGRATE_INT);
  return value;
}

namespace {
std::atomic<uint64_t> g_settingsWrites{0};
}  // namespace

uint64_t SuiteSettingsWrites() { return g_settingsWrites.load(std::memory_order_acquire); }

KRVSTATUS WriteIniString(const char* section, const char* key, const CKRVString& value) {
  // Each call counts, even one whose write fails; WriteIniInt is counted here too, as it writes
  // through this function.
  g_settingsWrites.fetch_add(1, std::memory_order_acq_rel);
  const std::u16string fileName = SuiteIniFileName();
  const std::u16string wideSection = Wide(section), wideKey = Wide(key);
  BOOL written;
  if (value.IsEmpty()) {
    // A null value makes the profile call delete the key, where an empty text would leave the key
    // in the file with nothing after it.
    written = WritePrivateProfileStringW(wideSection.c_str(), wideKey.c_str(), nullptr, fileName.c_str());
  } else {
    const std::u16string encoded = EncodeIniValue(std::string(value.GetText(), value.GetLength()));
    written = WritePrivateProfileStringW(wideSection.c_str(), wideKey.c_str(), encoded.c_str(), fileName.c_str());
  }
  return written ? NOERROR : STATUS_ENVIRONMENT_WRITE;
}

KRVSTATUS WriteIniInt(const char* section, const char* key, int32_t value) {
  // The longest number, "-2147483648", needs 11 characters and the terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return WriteIniString(section, key, CKRVString(text));
}

bool MigrateRivovIniSetting(const char* section, const char* key, void* buffer, int type) {
  if (type != INI_MIGRATE_TEXT && type != INI_MIGRATE_INT) return false;
  if (!IsSuiteSettingKey(section, key)) return false;
  char text[INI_MIGRATE_TEXT_BUFFER] = {};
  if (!EnvironmentValue(key, text)) return false;
  KRVSTATUS status;
  if (type == INI_MIGRATE_TEXT) {
    // Copies all 256 bytes however short the text is, so the caller's buffer must have the full
    // INI_MIGRATE_TEXT_BUFFER size.
    std::memcpy(buffer, text, sizeof text);
    status = WriteIniString(section, key, CKRVString(text));
  } else {
    const int32_t number = EnvironmentGetInt(key);
    *static_cast<int32_t*>(buffer) = number;
    status = WriteIniInt(section, key, number);
  }
  // The variable is emptied only once the value is safe in the suite's file.
  if (status == NOERROR) EnvironmentSetText(key, "");
  // True even when the write failed: the caller has its value, and the variable, still filled, is
  // tried again at the next read.
  return true;
}
