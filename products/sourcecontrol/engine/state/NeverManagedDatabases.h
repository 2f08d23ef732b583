// The databases source control never manages: the platform's own system databases and the
// files the client's settings name (address books, mail file, desktop, cache, log,
// configuration).
#pragma once
#include <vector>

#include "core/string/KRVString.h"

// Settings (rivov.ini) whose comma-separated values name databases; at most this many bytes
// of each are read.
constexpr const char* NEVER_MANAGED_SETTINGS[] = {"Names", "MailFile", "desktop", "desktop5",
                                                  "desktop6", "Cache", "Log", "Config_DB"};
constexpr uint16_t NEVER_MANAGED_SETTING_BYTES = 256;

// The system databases' file names, then the settings' files, in that order.
std::vector<CKRVString> BuildNeverManagedList();

// Of one setting value, each entry's file name: drive dropped, cut at its first colon,
// folders dropped, ".nsf" added when it has no extension; blank entries give nothing.
void AppendSettingFileNames(const char* value, std::vector<CKRVString>& names);
