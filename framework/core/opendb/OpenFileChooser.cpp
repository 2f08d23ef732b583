// The chooser around the open-database dialog, and the products' database argument.
#include "core/opendb/OpenFileChooser.h"

#include <string>

#include "core/databases/DbPaths.h"
#include "core/opendb/CommandLineArgument.h"
#include "core/opendb/OpenFileDialog.h"
#include "core/string/LmbcsText.h"
#include "core/string/WideText.h"
#include "rivov/db.h"
#include "rivov/names.h"

namespace {

// Directories of full-text indexes end in this; the chooser's title when asked.
constexpr char FULL_TEXT_SUFFIX[] = ".FT";
constexpr char OPEN_TITLE[] = "Open...";
// Server and file parts of an argument, read into this many bytes.
constexpr uint32_t ARGUMENT_PART_BUFFER = 256;

// The argument as a database path: false when it does not split or rebuild.
bool ArgumentPath(const std::string& text, std::string* path) {
  char server[ARGUMENT_PART_BUFFER] = {}, file[ARGUMENT_PART_BUFFER] = {};
  if (PathSplitNetwork(text.c_str(), nullptr, 0, server, sizeof server, file, sizeof file) != NOERROR) return false;
  if (!server[0]) {
    *path = file;
    return true;
  }
  char built[DB_PATH_PART_BUFFER] = {};
  if (PathBuildNetwork(nullptr, server, file, built, sizeof built) != NOERROR) return false;
  *path = built;
  return true;
}

// Whether the path opens as a database: a directory opens too, but is none.
bool OpensAsDatabase(const std::string& path) {
  DBHANDLE db = NULLHANDLE;
  if (DbOpenByPath(path.c_str(), &db) != NOERROR) return false;
  uint16_t kind = 0;
  const bool database = DbKindGet(db, &kind) == NOERROR && kind != DB_KIND_DIRECTORY;
  DbClose(db);
  return database;
}

}  // namespace

bool CINAPOpenFileDialog::ShowEntry(const DbDirectoryEntry& entry) {
  if (entry.Kind != DB_ENTRY_DIRECTORY) return true;
  const CKRVString& title = entry.Title;
  const size_t length = title.GetLength();
  return length < 3 || CompareText(title.GetText() + length - 3, 3, FULL_TEXT_SUFFIX, 3, COMPARE_TEXT_EXACT) != 0;
}

bool CINAPOpenFileDialog::DoModal() {
  CINAPNOpenFileDialog dialog(this, ToWideString(Title));
  if (dialog.DoModal() != IDOK) return false;
  Server = dialog.m_server;
  File = dialog.m_fileName;
  return true;
}

void CINAPOpenFileDialog::GetPath(CKRVString* out) const {
  char path[DB_PATH_PART_BUFFER] = {};
  if (PathBuildNetwork(nullptr, Server, File, path, sizeof path) == NOERROR) out->AssignCString(path);
}

bool OpenDatabaseFromArgument(const char16_t* argument, CKRVString* path) {
  if (!argument) return false;
  const CKRVString given = CommandLineArgument(argument);
  if (!given.IsEmpty()) {
    std::string databasePath;
    if (!ArgumentPath(given.GetText(), &databasePath)) return false;
    if (OpensAsDatabase(databasePath)) {
      path->Assign(databasePath.data(), databasePath.size());
      return true;
    }
  }
  CINAPOpenFileDialog chooser;
  chooser.Title = CKRVString(OPEN_TITLE);
  if (!chooser.DoModal()) return false;
  chooser.GetPath(path);
  return true;
}
