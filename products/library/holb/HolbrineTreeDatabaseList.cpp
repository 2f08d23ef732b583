// The databases a pane reopens at start: values "HolbrineLib1", "HolbrineDb1", ... of the
// library manager's section, each a path, or a file path and a server after ";".
#include <cstdio>
#include <string>

#include "core/settings/SuiteSettings.h"
#include "engine/options/HolbrineOptions.h"
#include "holb/AHolbrineTree.h"
#include "rivov/rivov.h"

namespace {

// Room for a key: the prefix and a running number.
constexpr size_t LIST_KEY_SIZE = 64;
constexpr char SERVER_SEPARATOR = ';';

std::string ListKey(const char* prefix, int number) {
  char key[LIST_KEY_SIZE];
  std::snprintf(key, sizeof key, "%s%i", prefix, number);
  return key;
}

// The path a saved value opens: a server other than "Local" makes it a network path.
std::string SavedPath(const std::string& value) {
  const size_t first = value.find(SERVER_SEPARATOR);
  if (first == std::string::npos) return value;
  const std::string file = value.substr(0, first);
  const std::string server = value.substr(value.rfind(SERVER_SEPARATOR) + 1);
  if (server.empty() || server == HOLB_LOCAL_SERVER) return file;
  char path[DB_PATH_SIZE] = {};
  if (PathBuildNetwork(nullptr, server.c_str(), file.c_str(), path, sizeof path) != NOERROR) return file;
  return path;
}

}  // namespace

void AHolbrineTree::SaveDatabaseList() const {
  int number = 1;
  for (const auto& database : m_databases) {
    if (database->GetFilePath().GetLength() >= HOLB_SAVED_PATH_LIMIT) continue;
    char path[DB_PATH_SIZE] = {};
    if (DbPathGet(database->GetHandle(), path, nullptr) != NOERROR) continue;
    WriteIniString(HOLB_SETTINGS_SECTION, ListKey(GetListKeyPrefix(), number++).c_str(), CKRVString(path));
  }
}

void AHolbrineTree::ClearDatabaseList() const {
  CKRVString value;
  for (int number = 1;; ++number) {
    const std::string key = ListKey(GetListKeyPrefix(), number);
    if (!ReadIniString(HOLB_SETTINGS_SECTION, key.c_str(), &value)) return;
    WriteIniString(HOLB_SETTINGS_SECTION, key.c_str(), CKRVString());
  }
}

void AHolbrineTree::LoadDatabaseList() {
  CKRVString value;
  for (int number = 1; ReadIniString(HOLB_SETTINGS_SECTION, ListKey(GetListKeyPrefix(), number).c_str(), &value);
       ++number) {
    CINAPDbHandle database(NULLHANDLE, false);
    if (DbOpenByPath(SavedPath(value.GetText()).c_str(), &database.handle) != NOERROR) continue;
    database.owns = true;
    if (!IsAlreadyListed(database.handle)) AddDatabase(database.handle, false, false);
  }
}

bool AHolbrineTree::IsAlreadyListed(DBHANDLE database) const { return IsDatabaseOpen(database); }
