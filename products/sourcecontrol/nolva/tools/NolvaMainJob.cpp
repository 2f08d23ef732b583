// nolvajob: source control's part of the main job. It loads ndbnolva as any caller does and,
// through its C exports, puts a sample database under source control (a configuration
// database and a log made from the suite's templates, the configuration document written
// through the platform), makes version "V1", checks a form out, changes it and checks it in,
// makes "V2", checks a view out, and writes the check-out report and the change report from
// "V1" to "V2". It prints the elements checked out, the versions and the change documents
// by type, and the report database's path.
// The database is opened before anything is made. A run that fails removes what it made
// for itself (the configuration, log and report databases, and the source-control items it
// put on the database's design); a run that was killed leaves its mark in the data
// directory, and the next run removes the same first.
//   nolvajob DATABASE   (the data directory holds NOLVAConfig.ntf, NOLVALogf.ntf and
//                        vezezed.izi; korvane.ini names nolvaconfig.nsf)
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "compare/report/SourceControlReportDocument.h"
#include "core/tools/ToolCommandLine.h"
#include "core/tools/ToolText.h"
#include "core/tools/ToolFailure.h"
#include "design/walks/SourceControlItems.h"
#include "engine/config/NOLVAConfigInfo.h"
#include "engine/log/LogItems.h"
#include "libloaderapi.h"
#include "rivov/rivov.h"
#include "rivov/search.h"

namespace {

// The databases the job makes, and what its exports are given.
constexpr char CONFIG_TEMPLATE[] = "NOLVAConfig.ntf";
constexpr char CONFIG_DATABASE[] = "nolvaconfig.nsf";
constexpr char LOG_TEMPLATE[] = "NOLVALogf.ntf";
constexpr char LOG_DATABASE[] = "nolvalog.nsf";
constexpr char REPORT_DATABASE[] = "nolvareports.nsf";
constexpr char REPORT_DATABASE_TITLE[] = "Source-control reports";
constexpr char LOG_KEY[] = "ORDERS";
constexpr uint32_t CHANGE_LIST_SILENT = 0x0001;
// What a run makes for itself, and the mark of a run under way in the data directory.
constexpr const char* MADE_DATABASES[] = {CONFIG_DATABASE, LOG_DATABASE, REPORT_DATABASE};
constexpr char RUN_MARK[] = "nolvajob.running";

using NoteProc = uint32_t (*)(DBHANDLE, NOTEID, const char*, uint32_t);
using VersionProc = uint32_t (*)(const char*, const char*, const char*, uint32_t, uint32_t);
using ChangeListProc = uint32_t (*)(const char*, const char*, const char*, const char*, const char*, uint32_t);
using CheckoutReportProc = uint32_t (*)(const char*, const char*, const char*, const char*);

struct Exports {
  NoteProc checkOut, checkIn;
  VersionProc makeVersion;
  ChangeListProc changeList;
  CheckoutReportProc checkoutReport;
};

std::string Text(NOTEHANDLE note, const char* item) {
  char text[512] = {};
  ItemGetText(note, item, text, sizeof text);
  return text;
}

// Every note of the classes, open in turn.
void ForEachNote(DBHANDLE db, uint16_t noteClass, const std::function<void(NOTEID, NOTEHANDLE)>& visit) {
  std::vector<NOTEID> ids;
  DbSearch(
      db, NULLHANDLE, nullptr, 0, noteClass, nullptr,
      [](void* context, const SEARCH_MATCH* match, const void*) -> STATUS {
        if (!(match->ID & NOTEID_DELETED_FLAG)) static_cast<std::vector<NOTEID>*>(context)->push_back(match->ID);
        return NOERROR;
      },
      &ids, nullptr);
  for (NOTEID id : ids) {
    NOTEHANDLE note = NULLHANDLE;
    if (NoteOpenById(db, id, 0, &note) != NOERROR) continue;
    visit(id, note);
    NoteClose(note);
  }
}

NOTEID FirstNote(DBHANDLE db, uint16_t noteClass) {
  NOTEID first = 0;
  ForEachNote(db, noteClass, [&](NOTEID id, NOTEHANDLE) { first = first ? first : id; });
  return first;
}

STATUS SaveItems(NOTEHANDLE note, const std::vector<std::pair<const char*, std::string>>& items) {
  for (const auto& [name, value] : items)
    if (STATUS status = ItemSetText(note, name, value.data(), static_cast<uint16_t>(value.size()))) return status;
  return NoteSave(note, 0);
}

// A database made from a template: the creation's status; the database is closed.
STATUS CreateFromTemplate(const char* templateName, const char* path, DBHANDLE* db) {
  const STATUS status = DbCreateFromTemplate(templateName, path, NOTE_CLASS_ALLNONDATA, 0, 0, db);
  if (status && *db) DbClose(*db);
  return status;
}

// The configuration and log databases, and the configuration document for `path`.
STATUS PutUnderControl(const char* path) {
  DBHANDLE config = NULLHANDLE, log = NULLHANDLE;
  if (STATUS status = CreateFromTemplate(CONFIG_TEMPLATE, CONFIG_DATABASE, &config)) return status;
  STATUS status = CreateFromTemplate(LOG_TEMPLATE, LOG_DATABASE, &log);
  if (!status) DbClose(log);
  NOTEHANDLE note = NULLHANDLE;
  if (!status) status = NoteCreate(config, &note);
  if (!status) {
    status = SaveItems(note, {{NOLVA_ITEM_FORM, NOLVA_CONFIG_FORM},
                              {NOLVA_ITEM_DBID, LOG_KEY},
                              {NOLVA_ITEM_LOG_KEY, LOG_KEY},
                              {NOLVA_ITEM_DATABASE_SERVER, ""},
                              {NOLVA_ITEM_DATABASE_PATH, path},
                              {NOLVA_ITEM_LOG_SERVER, ""},
                              {NOLVA_ITEM_LOG_PATH, LOG_DATABASE},
                              {NOLVA_ITEM_PROJECT, "Orders"},
                              {NOLVA_ITEM_ACTIVE, "Yes"}});
    NoteClose(note);
  }
  DbClose(config);
  return status;
}

constexpr char TOOL[] = "nolvajob";

std::filesystem::path DataDirFile(const char* name) {
  char folder[DB_PATH_SIZE] = {};
  DataDirGet(folder, sizeof folder);
  return std::filesystem::path(folder) / name;
}

// Removes what runs make: the databases, and the source-control items of the database's
// design (saved as the source-control operations save them); the mark goes last, so that a
// run killed meanwhile is undone again by the next.
void RemoveWhatRunsMake(DBHANDLE db) {
  for (const char* made : MADE_DATABASES) DbDelete(made);
  ForEachNote(db, NOTE_CLASS_ALLNONDATA, [](NOTEID, NOTEHANDLE note) {
    if (RemoveSourceControlItems(note) == NOERROR) NoteSave(note, UPDATE_INTERNAL);
  });
  std::error_code ignored;
  std::filesystem::remove(DataDirFile(RUN_MARK), ignored);
}

// Undoes a run that was killed, then marks this one under way; the name of a database in
// the way that no run made, or null.
const char* StartRun(DBHANDLE db) {
  if (std::filesystem::exists(DataDirFile(RUN_MARK))) RemoveWhatRunsMake(db);
  for (const char* made : MADE_DATABASES)
    if (std::filesystem::exists(DataDirFile(made))) return made;
  std::ofstream(DataDirFile(RUN_MARK)) << TOOL << "\n";
  return nullptr;
}


int Fail(const char* what) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", TOOL, what);
  return 1;
}

int Fail(const char* what, uint32_t status) {
  std::fflush(stdout);
  return PrintToolFailure(TOOL, what, status);
}

// The work on the open database: the form's change between the two versions and the view
// left checked out.
int RunSteps(const Exports& exports, const char* path, DBHANDLE db) {
  const NOTEID form = FirstNote(db, NOTE_CLASS_FORM), view = FirstNote(db, NOTE_CLASS_VIEW);
  if (!form || !view) return Fail("the database has no form or no view");
  if (uint32_t status = exports.makeVersion(path, "V1", "First release", 0, 0)) return Fail("version V1", status);
  std::printf("Made version V1.\n");
  if (uint32_t status = exports.checkOut(db, form, "Add the customer", 0)) return Fail("checking the form out", status);
  NOTEHANDLE note = NULLHANDLE;
  if (STATUS status = NoteOpenById(db, form, 0, &note)) return Fail("the form does not open", status);
  const STATUS saved = SaveItems(note, {{"$Fields", "Subject;Customer;Total"}});
  NoteClose(note);
  if (saved) return Fail("the form could not be changed", saved);
  if (uint32_t status = exports.checkIn(db, form, "Customer and total added", 0))
    return Fail("checking the form in", status);
  std::printf("Checked the form out, changed its fields and checked it in.\n");
  if (uint32_t status = exports.makeVersion(path, "V2", "Second release", 0, 0)) return Fail("version V2", status);
  std::printf("Made version V2.\n");
  if (uint32_t status = exports.checkOut(db, view, "Rework the columns", 0))
    return Fail("checking the view out", status);
  if (uint32_t status = exports.checkoutReport(path, REPORT_DATABASE, REPORT_DATABASE_TITLE, "Checked out now"))
    return Fail("the check-out report", status);
  if (uint32_t status =
          exports.changeList(path, REPORT_DATABASE, REPORT_DATABASE_TITLE, "V1", "V2", CHANGE_LIST_SILENT))
    return Fail("the change report", status);
  return 0;
}

void PrintCheckedOut(DBHANDLE db) {
  std::printf("\nElements checked out:\n");
  ForEachNote(db, NOTE_CLASS_ALLNONDATA, [](NOTEID id, NOTEHANDLE note) {
    const std::string owner = Text(note, "$NOLVAOwner");
    if (!owner.empty()) std::printf("  %-24s note %-6u by %s\n", Text(note, "$TITLE").c_str(), id, owner.c_str());
  });
}

void PrintVersions() {
  DBHANDLE log = NULLHANDLE;
  if (DbOpenByPath(LOG_DATABASE, &log) != NOERROR) return;
  std::printf("Versions in the log:\n");
  ForEachNote(log, NOTE_CLASS_DOCUMENT, [](NOTEID, NOTEHANDLE note) {
    if (Text(note, "Form") == NOLVA_VERSION_FORM)
      std::printf("  %-6s %s\n", Text(note, LOG_ITEM_VERSION_LABEL).c_str(), Text(note, LOG_ITEM_COMMENT).c_str());
  });
  DbClose(log);
}

void PrintReport() {
  DBHANDLE report = NULLHANDLE;
  if (DbOpenByPath(REPORT_DATABASE, &report) != NOERROR) return;
  std::map<std::string, int> byType;
  int checkedOut = 0;
  ForEachNote(report, NOTE_CLASS_DOCUMENT, [&](NOTEID, NOTEHANDLE note) {
    const std::string form = Text(note, "Form");
    if (form == NOLVA_REPORT_DIFF_FORM) ++byType[Text(note, NOLVA_DIFF_CHANGE_TYPE)];
    if (form == NOLVA_REPORT_ITEM_FORM) ++checkedOut;
  });
  std::printf("Change documents from V1 to V2, by type:\n");
  for (const auto& [type, count] : byType) std::printf("  %-10s %d\n", type.c_str(), count);
  std::printf("Check-out report documents of checked-out elements: %d\n", checkedOut);
  char path[DB_PATH_SIZE] = {}, expanded[DB_PATH_SIZE] = {};
  DbPathGet(report, path, expanded);
  std::printf("Report database: %s\n", ToolOutputText(expanded).c_str());
  DbClose(report);
}

// The run on the open database; a failed one is undone. A whole run keeps its mark until
// the program ends, so that one killed while it prints is done again by the next.
int Run(const Exports& exports, const std::string& database, const char* shownName, DBHANDLE db) {
  if (const char* inTheWay = StartRun(db))
    return Fail((std::string(inTheWay) + " already exists; nolvajob makes it for itself").c_str());
  int result = 0;
  if (STATUS status = PutUnderControl(database.c_str())) {
    result = Fail("the configuration or the log could not be made", status);
  } else {
    std::printf("Put %s under source control (configuration %s, log %s).\n", shownName, CONFIG_DATABASE,
                LOG_DATABASE);
    result = RunSteps(exports, database.c_str(), db);
  }
  if (result != 0) {
    RemoveWhatRunsMake(db);
    return result;
  }
  PrintCheckedOut(db);
  PrintVersions();
  PrintReport();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (std::optional<int> exit = ToolCommandLineExit({TOOL, "usage: nolvajob DATABASE", 1, 1}, argc, argv)) return *exit;
  if (STATUS status = RivovInit()) return Fail("the platform does not start", status);
  const std::optional<std::string> database = ToolArgumentText(argv[1]);
  if (!database) {
    Fail("the database name is not valid UTF-8");
    return TOOL_EXIT_USAGE;
  }
  const std::string shownName = ToolShownText(argv[1]);
  DBHANDLE db = NULLHANDLE;
  if (STATUS status = DbOpenByPath(database->c_str(), &db)) return Fail(shownName.c_str(), status);
  HMODULE library = LoadLibraryW(reinterpret_cast<LPCWSTR>(u"ndbnolva.dll"));
  auto find = [&](const char* name) { return library ? GetProcAddress(library, name) : nullptr; };
  const Exports exports{reinterpret_cast<NoteProc>(find("NOLVADbCheckOutNote2")),
                        reinterpret_cast<NoteProc>(find("NOLVADbCheckInNote2")),
                        reinterpret_cast<VersionProc>(find("NOLVAMakeVersionImp")),
                        reinterpret_cast<ChangeListProc>(find("NOLVACreateChangeList")),
                        reinterpret_cast<CheckoutReportProc>(find("NOLVACreateCheckoutReport"))};
  if (!exports.checkOut || !exports.checkIn || !exports.makeVersion || !exports.changeList || !exports.checkoutReport)
    return Fail("ndbnolva or one of its exports is missing");
  const int result = Run(exports, *database, shownName.c_str(), db);
  const std::filesystem::path mark = DataDirFile(RUN_MARK);
  DbClose(db);
  FreeLibrary(library);
  RuntimeTerminate();
  std::error_code ignored;
  if (result == 0) std::filesystem::remove(mark, ignored);
  return result;
}
