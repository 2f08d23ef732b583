// Builds the snapshot template "undolog.ntf" at build time: the views through which the hook
// and the browser find snapshots. Run with the platform's data directory (RIVOV_DATA) set
// to the output folder and the template's file name as the argument.
#include <cstdio>
#include <cstring>

#include "common/SnapshotDatabase.h"
#include "design/templates/TemplateDesign.h"
#include "rivov/rivov.h"

namespace {

constexpr char TEMPLATE_NAME[] = "KRVUndoLog";
constexpr char EVERY_SNAPSHOT[] = "SELECT @All";
// The view format's table flag of a list without response levels: every snapshot is a
// top-level entry, whatever "$REF" its note carried.
constexpr uint16_t VIEW_TABLE_FLAT = 0x0002;

// Summary names of the computed columns of the view by path: the snapshot's creation
// time, and the title of a data document's snapshot.
constexpr char CREATED_ITEM[] = "$SnapCreated";
constexpr char DOCUMENT_TITLE_ITEM[] = "$SnapDocumentTitle";

// Pruning reads the note's identity and the copy time from these entries.
const TemplateView VIEW_BY_UNID{SNAPSHOT_VIEW_BY_UNID,
                                EVERY_SNAPSHOT,
                                {{SNAP_ITEM_UNID, "UNID", TEMPLATE_COLUMN_SORTED},
                                 {SNAP_ITEM_SERVER, "Server"},
                                 {SNAP_ITEM_PATH, "Path"},
                                 {SNAP_ITEM_TIME_COPIED, "Copied"}},
                                VIEW_TABLE_FLAT};

// The browser reads these columns by position: path (the key), universal id, note class,
// "$Flags", title, time, user, operation (not read), a data document's title and
// "$FlagsExt". Within a database the snapshots come newest first.
const TemplateView VIEW_BY_PATH{SNAPSHOT_VIEW_BY_PATH,
                                EVERY_SNAPSHOT,
                                {{SNAP_ITEM_PATH, "Path", TEMPLATE_COLUMN_SORTED},
                                 {SNAP_ITEM_UNID, "UNID"},
                                 {SNAP_ITEM_NOTE_CLASS, "Class"},
                                 {"$Flags", "Flags"},
                                 {"$TITLE", "Title"},
                                 {CREATED_ITEM, "Created", TEMPLATE_COLUMN_SORTED | TEMPLATE_COLUMN_DESCENDING,
                                  "@Created"},
                                 {SNAP_ITEM_UPDATED_BY, "Updated by"},
                                 {SNAP_ITEM_OPERATION, "Operation"},
                                 {DOCUMENT_TITLE_ITEM, "Document", 0, "@Text(Subject)"},
                                 {"$FlagsExt", "Flags ext"}},
                                VIEW_TABLE_FLAT};

STATUS BuildTemplate(const char* path) {
  DBHANDLE db = NULLHANDLE;
  STATUS status = CreateTemplateDatabase(path, SNAPSHOT_DB_TITLE, TEMPLATE_NAME, &db);
  for (const TemplateView* view : {&VIEW_BY_UNID, &VIEW_BY_PATH})
    if (status == NOERROR) status = AddTemplateView(db, *view);
  if (db) DbClose(db);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], SNAPSHOT_TEMPLATE_FILE) != 0) {
    std::fprintf(stderr, "usage: tolmektemplate %s (made in the data directory)\n", SNAPSHOT_TEMPLATE_FILE);
    return 2;
  }
  return RunTemplateProgram(argc, argv, "tolmektemplate", BuildTemplate);
}
