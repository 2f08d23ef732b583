// The keys the suite's products keep in their sections of the suite's ini file. Only these
// may be taken over from the platform's environment (which empties the platform's
// variable), so that no setting of the platform itself is ever moved or emptied.
#pragma once

// True when the products read `key` from `section` (both compared without ASCII case).
// Numbered keys ("HolbrineLib1", "DAXRFindText3") and keys named after a location
// ("NOLVAConfigDb<location>") are known by their prefix.
bool IsSuiteSettingKey(const char* section, const char* key);
