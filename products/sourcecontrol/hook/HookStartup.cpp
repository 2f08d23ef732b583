/*
 * Reads the settings that decide whether the hook runs in a task, and writes a server's start-up
 * report. The task name and the excluded names are both upper-cased before IsTaskExcluded compares
 * them. The report first passes two logging switches, then probes the configuration database and
 * turns the result into one console line.
 */
#include "HookStartup.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>

#include "core/entry/ProductEntry.h"
#include "core/settings/SuiteSettings.h"
#include "core/string/LmbcsText.h"
#include "core/messages/MessageText.h"
#include "engine/config/ConfigLocation.h"
#include "engine/config/DbConfigCache.h"
#include "HookReport.h"
#include "rivov/rivov.h"

namespace {

// Bytes of a task name (with its NUL) and of a start-up line.
constexpr uint16_t TASK_NAME_BUFFER = 256;
constexpr size_t STARTUP_LINE_BUFFER = 1024;
// The start-up lines.
constexpr char STARTED_LINE[] = "Nolva Server Hook started. (HKNOLVA %s)";
constexpr char CONFIG_FILE_LINE[] = "Nolva Server Hook: Using Configuration File: %s";
constexpr char NO_CONFIG_FILE_LINE[] = "Nolva Server Hook: Config File not found.";
constexpr char UNUSABLE_CONFIG_FILE_LINE[] = "Nolva Server Hook: Configuration File %s cannot be used: %s";
constexpr char NO_SERVER_NAME_LINE[] =
    "Nolva Server Hook: Source control is not enforced: rivov.ini sets no ServerName, and configurations name "
    "this server's databases by it.";

// Changes the bytes a to z and leaves the others as they are, so accented letters keep their case.
CKRVString UpperCase(const char* text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return CKRVString(upper.c_str());
}

// The name without a leading drive, its folders and its extension.
std::string BareTaskName(const char* task) {
  std::string name(task);
  if (name.size() >= 2 && name[1] == ':') name.erase(0, 2);
  if (const size_t slash = name.find_last_of("\\/"); slash != std::string::npos) name.erase(0, slash + 1);
  // Done after the folders are gone, so a dot in a folder name cuts nothing: D:\APP.1\NTASK.EXE
  // becomes NTASK.
  if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  return name;
}

void WriteLine(const char* format, const char* argument, const char* second = "") {
  char line[STARTUP_LINE_BUFFER] = {};
  // A line longer than 1023 bytes is cut. A format with one %s leaves the second argument unread.
  std::snprintf(line, sizeof line, format, argument, second);
  ConsoleLogLine(line);
}

// The configuration database's line: used, missing on a forced location, or unusable and why.
void WriteConfigurationLine(const CKRVString& path) {
  const KRVSTATUS problem = ProbeConfigDatabase(path);
  if (problem == NOERROR) return WriteLine(CONFIG_FILE_LINE, path);
  // A missing file gets the short line when the location is forced; otherwise it is reported below
  // with its path and reason.
  if (problem == STATUS_FILE_NOT_FOUND && IsConfigLocationForced()) return ConsoleLogLine(NO_CONFIG_FILE_LINE);
  CKRVString reason;
  LoadMessageString(problem, &reason);
  WriteLine(UNUSABLE_CONFIG_FILE_LINE, path, reason);
}

CKRVString ConfigurationFile() {
  if (IsConfigLocationForced()) return CKRVString(NOLVA_FORCED_CONFIG_FILE);
  return GetConfigDatabasePath(NULLHANDLE);
}

}  // namespace

std::vector<CKRVString> ReadExcludedTasks() {
  std::vector<CKRVString> excluded;
  CKRVString value;
  // Without the setting the list is empty and no task is excluded.
  if (!ReadIniString(NOLVA_SETTINGS_SECTION, HOOK_KEY_EXCLUDE_TASKS, &value)) return excluded;
  const std::string text(value.GetText());
  size_t start = 0;
  while (start <= text.size()) {
    // When no comma is left, find gives npos, and min turns that into the text's end. For "A,,B"
    // the pairs of start and comma are 0 and 1, 2 and 2 (dropped as empty), 3 and 4; start then
    // becomes 5, past the size of 4, and the loop ends.
    const size_t comma = std::min(text.find(',', start), text.size());
    if (comma > start) excluded.push_back(UpperCase(text.substr(start, comma - start).c_str()));
    start = comma + 1;
  }
  return excluded;
}

CKRVString CurrentTaskName() {
  char task[TASK_NAME_BUFFER] = {};
  TaskNameGet(task, sizeof task);
  return UpperCase(task);
}

bool IsTaskExcluded(const CKRVString& task, const std::vector<CKRVString>& excluded) {
  // The task alone is reduced to its bare name. An entry is compared as written, so "NTASK.EXE" in
  // the setting does not match the task NTASK.EXE.
  const std::string name = BareTaskName(task);
  for (const CKRVString& entry : excluded)
    if (CompareText(name.data(), static_cast<uint32_t>(name.size()), entry, static_cast<uint32_t>(std::strlen(entry)),
                    0) == 0)
      return true;
  return false;
}

void WriteStartupLines(const CKRVString& task) {
  if (ReadIniInt(NOLVA_SETTINGS_SECTION, HOOK_KEY_NO_LOGGING_ALL) == 1 || !IsServerProcess()) return;
  // The start-up switch does not silence the server program itself, while the general switch above
  // silences it too. The name is compared whole here, without the reduction made for exclusions.
  if (std::strcmp(task, HOOK_SERVER_TASK) != 0 && ReadIniInt(NOLVA_SETTINGS_SECTION, HOOK_KEY_NO_STARTUP_LOGGING) == 1)
    return;
  WriteLine(STARTED_LINE, SUITE_EDITION_TEXT);
  const CKRVString path = ConfigurationFile();
  if (path.IsEmpty())
    ConsoleLogLine(NO_CONFIG_FILE_LINE);
  else
    WriteConfigurationLine(path);
  if (ServerOwnName().IsEmpty()) ConsoleLogLine(NO_SERVER_NAME_LINE);
}
