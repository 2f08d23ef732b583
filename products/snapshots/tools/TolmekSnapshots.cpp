// Prints the snapshots the snapshot hook kept of one database's design notes, oldest first:
// operation, title and the time the snapshot was made. The database path is relative to
// the data directory, as the rivov tool takes it.
#include <cstdio>
#include <map>
#include <string>

#include "common/LogFile.h"
#include "core/databases/DbPaths.h"
#include "core/items/IdentifierText.h"
#include "core/string/LmbcsText.h"
#include "core/tools/ToolCommandLine.h"
#include "core/tools/ToolText.h"
#include "core/tools/ToolFailure.h"
#include "rivov/rivov.h"

namespace {

// Summary text buffers.
constexpr uint16_t TEXT_BUFFER = 256;

struct SnapshotLine {
  std::string operation, title, created;
};

// The context that List hands to the search. Server and path must be filled in beforehand, since
// CollectLine compares against them; the map keeps one line per note and sorts by note id, which
// is the order printed.
struct ListSearch {
  CKRVString server, path;
  std::map<NOTEID, SnapshotLine> lines;
};

// The buffer starts zeroed, so the result is an empty string if the call writes nothing into it.
std::string SummaryText(const void* summary, const char* item) {
  char text[TEXT_BUFFER] = {};
  SummaryValueGetText(summary, item, text, sizeof text);
  return text;
}

STATUS CollectLine(void* context, const SEARCH_MATCH* match, const void* summary) {
  auto& search = *static_cast<ListSearch*>(context);
  // The null test has to come first because SummaryText reads the summary. Snapshots of other
  // databases are passed over with NOERROR, as they are no failure of the search.
  if (!summary || SummaryText(summary, SNAP_ITEM_SERVER) != search.server.GetText() ||
      SummaryText(summary, SNAP_ITEM_PATH) != search.path.GetText())
    return NOERROR;
  CKRVString created;
  FormatTimeDateText(match->OriginatorID.Note, created);
  search.lines[match->ID] = {SummaryText(summary, SNAP_ITEM_OPERATION), SummaryText(summary, FIELD_TITLE),
                             created.GetText()};
  return NOERROR;
}

int Fail(const char* what, KRVSTATUS status) { return PrintToolFailure("tolmeksnapshots", what, status); }

int List(const char* database) {
  ListSearch search;
  DBHANDLE db = NULLHANDLE;
  const std::string shown = ToolOutputText(database);
  // The database is opened only to learn its server and path in the form the platform reports,
  // which is what the snapshots' own items are compared with.
  if (STATUS status = DbOpenByPath(database, &db)) return Fail(shown.c_str(), status);
  const KRVSTATUS pathStatus = GetDbServerAndFile(db, nullptr, &search.server, &search.path, nullptr);
  // Closed before the status is looked at, so the handle is released on the failure path too.
  DbClose(db);
  if (pathStatus) return Fail(shown.c_str(), pathStatus);
  CLogFile log;
  if (KRVSTATUS status = log.Open(false)) return Fail(SNAPSHOT_DB_PATH, status);
  if (STATUS status =
          DbSearch(log.Handle(), NULLHANDLE, nullptr, SEARCH_SUMMARY, NOTE_CLASS_DOCUMENT, nullptr, CollectLine, &search, nullptr))
    return Fail(SNAPSHOT_DB_PATH, status);
  // A database without snapshots is no error: the count is 0, no lines follow and the exit code is
  // 0.
  std::printf("Snapshots of %s in %s: %zu\n", shown.c_str(), SNAPSHOT_DB_PATH, search.lines.size());
  for (const auto& [id, line] : search.lines)
    std::printf("  %-9s %-24s %s\n", line.operation.c_str(), line.title.c_str(), line.created.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr ToolUsage kUsage{"tolmeksnapshots", "usage: tolmeksnapshots DB (relative to the data directory)", 1, 1};
  // Runs before the platform starts, so this early return needs no RuntimeTerminate; argv[1] is
  // read only once the command line has been accepted.
  if (std::optional<int> exit = ToolCommandLineExit(kUsage, argc, argv)) return *exit;
  if (STATUS status = RivovInit()) return Fail("the platform did not start", status);
  const std::optional<std::string> database = ToolArgumentText(argv[1]);
  // A name that cannot be converted skips List and gives exit code 2, but still reaches
  // RuntimeTerminate. List's log file object is already destroyed by then.
  const int result = database ? List(database->c_str()) : 2;
  if (!database) std::fprintf(stderr, "tolmeksnapshots: the database name is not valid UTF-8\n");
  RuntimeTerminate();
  return result;
}
