// The suite's own settings file, korvane.ini in the platform's data directory, with one
// section per product. Values are LMBCS text, escaped in the file so that they read back
// byte for byte. A key missing from the file is taken over once from the platform's
// environment (rivov.ini) when the file exists and the key is one of the suite's own.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/status.h"

// The file's name in the data directory.
constexpr char SUITE_INI_FILE_NAME[] = "korvane.ini";

// Markers of a missing value: the text the reader asks for as its default, and the
// integer reader's default. Callers compare ReadIniInt's result with the latter.
constexpr char INI_MISSING_TEXT[] = "NoKey";
constexpr int32_t INI_MISSING_INT = -9999;

// Sizes: UTF-16 units read for one value, bytes kept of a value translated from the
// native character set, and bytes read of one environment variable while moving it.
constexpr uint32_t INI_READ_BUFFER_UNITS = 65535;
constexpr uint32_t INI_NATIVE_VALUE_MAX_BYTES = 65533;
constexpr uint16_t INI_MIGRATE_TEXT_BUFFER = 256;

// Kinds of value MigrateRivovIniSetting moves.
enum : int { INI_MIGRATE_TEXT = 1, INI_MIGRATE_INT = 2 };

// Reading. ReadIniString: true and the value when the key has one in the file or could be
// moved over; false otherwise (the value is then empty, or untouched when the file does
// not exist). ReadIniInt: the value, INI_MISSING_INT when no file holds the key, 0 when
// the suite's file does not exist.
bool ReadIniString(const char* section, const char* key, CKRVString* value);
int32_t ReadIniInt(const char* section, const char* key);

// Writing, which creates the file and the section; an empty value deletes the key.
// Answers 0, or STATUS_ENVIRONMENT_WRITE when the file could not be written.
KRVSTATUS WriteIniString(const char* section, const char* key, const CKRVString& value);
KRVSTATUS WriteIniInt(const char* section, const char* key, int32_t value);

// How many writes this process has made to the file: a cache of values read from it keeps
// the count it read at and reads again once the count has moved.
uint64_t SuiteSettingsWrites();

// Moves the platform's environment variable named like the key into the section, then
// empties the variable; only for the suite's own keys, and only when the variable holds
// a value. `buffer` receives the value: INI_MIGRATE_TEXT_BUFFER bytes of text for
// INI_MIGRATE_TEXT, an int32_t for INI_MIGRATE_INT. True when a value was moved.
bool MigrateRivovIniSetting(const char* section, const char* key, void* buffer, int type);
