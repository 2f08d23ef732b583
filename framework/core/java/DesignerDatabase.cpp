// Resolving the plug-in's database and parenting the library's dialogs.
#include "core/java/DesignerDatabase.h"

#include <cstdio>

#include "afxwin.h"
#include "rivov/db.h"
#include "rivov/names.h"

namespace {

// Turns the server, file path and replica id given by the plug-in into a network path. A file path
// is used directly; otherwise the server's own root is opened as a database and asked for the
// replica's file. Separately, the foreground window becomes the MFC application's main window.
constexpr uint16_t REPLICA_PATH_BYTES = 256;

// Reads "%8X%8X"; the id stays zero (found nowhere) when the text is not two hex words.
DBID ReplicaIdOfText(const char* text) {
  DBID id{};
  unsigned first = 0, second = 0;
  if (text && std::sscanf(text, "%8X%8X", &first, &second) == 2) {
    // The text's first word goes to the second element: "0123456789ABCDEF" gives Innards[1] =
    // 0x01234567 and Innards[0] = 0x89ABCDEF.
    id.Innards[1] = first;
    id.Innards[0] = second;
  }
  return id;
}

}  // namespace

KRVSTATUS ResolveDesignerDatabasePath(const char* server, const char* filePath, const char* replicaId,
                                      CKRVString* path) {
  char network[DESIGNER_PATH_BYTES] = {};
  if (filePath && *filePath) {
    const STATUS status = PathBuildNetwork("", server, filePath, network, sizeof network);
    if (status == 0) path->AssignCString(network);
    return status;
  }
  char root[DESIGNER_PATH_BYTES] = {};
  if (STATUS status = PathBuildNetwork("", server, "", root, sizeof root)) return status;
  DBHANDLE serverDb = NULLHANDLE;
  if (STATUS status = DbOpenByPath(root, &serverDb)) return status;
  const DBID id = ReplicaIdOfText(replicaId);
  char file[REPLICA_PATH_BYTES] = {};
  STATUS status = DbPathByReplicaId(serverDb, &id, file, sizeof file);
  // From here a failure is carried in `status` instead of returned, so that DbClose below runs on
  // every path.
  if (status == 0) status = PathBuildNetwork("", server, file, network, sizeof network);
  if (status == 0) path->AssignCString(network);
  DbClose(serverDb);
  return status;
}

void FixModalParent() {
  CWinApp* app = AfxGetApp();
  HWND window = GetForegroundWindow();
  if (!app || !window) return;
  while (HWND parent = GetParent(window)) window = parent;
  app->m_pMainWnd = CWnd::FromHandle(window);
}
