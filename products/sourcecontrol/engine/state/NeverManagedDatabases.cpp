/*
 * Builds the list of database file names that are kept out of source control, first from a fixed
 * table and then from the client's settings. Each setting value is split at its commas and each
 * entry reduced to a bare file name. Names keep the letter case they were found in, and repeated
 * names are not removed.
 */
#include "engine/state/NeverManagedDatabases.h"

#include <string>
#include <string_view>

#include "rivov/rivov.h"

namespace {

// The platform's system databases.
constexpr const char* SYSTEM_DATABASES[] = {
    "NAMES.NSF",   "BOOKMARK.NSF", "DBDIRMAN.NSF", "STATREP.NSF", "SCHEMA.NSF",  "LOG.NSF",     "EVENTS4.NSF",
    "DOLADMIN.NSF", "CERTSRV.NSF", "CERTLOG.NSF",  "ADMIN4.NSF",  "HEADLINE.NSF", "ALOG4.NSF"};
constexpr char DEFAULT_EXTENSION[] = ".nsf";

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string FileNameOf(std::string_view entry) {
  // The drive's colon has to go first, or the cut at the first colon would leave only the drive
  // letter: "C:\data\names:x" becomes "\data\names", then "names", then "names.nsf".
  if (entry.size() >= 2 && entry[1] == ':') entry.remove_prefix(2);
  entry = entry.substr(0, entry.find(':'));
  const size_t slash = entry.find_last_of("/\\");
  if (slash != std::string_view::npos) entry.remove_prefix(slash + 1);
  std::string name(Trimmed(entry));
  // The dot is looked for after the folders are gone, so one in a folder name does not count as an
  // extension.
  if (!name.empty() && name.find('.') == std::string::npos) name += DEFAULT_EXTENSION;
  return name;
}

}  // namespace

void AppendSettingFileNames(const char* value, std::vector<CKRVString>& names) {
  std::string_view rest(value);
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    // Trimming before the split into parts keeps a leading blank from moving the drive's colon
    // away from position 1.
    const std::string name = FileNameOf(Trimmed(rest.substr(0, comma)));
    if (!name.empty()) names.emplace_back(name.c_str());
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
}

std::vector<CKRVString> BuildNeverManagedList() {
  std::vector<CKRVString> names;
  for (const char* name : SYSTEM_DATABASES) names.emplace_back(name);
  for (const char* setting : NEVER_MANAGED_SETTINGS) {
    char value[NEVER_MANAGED_SETTING_BYTES + 1] = {};
    if (EnvironmentGetText(setting, value, sizeof value)) AppendSettingFileNames(value, names);
  }
  return names;
}
