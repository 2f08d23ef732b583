// The scripted check: names checked and made network paths, the source and its design
// opened, the selection compiled, and one run.
#include "scripted/GenerateLinkReport.h"

#include <cstring>
#include <memory>

#include "core/databases/DbPaths.h"
#include "design/notesets/NoteSet.h"
#include "records/LinkCheckKinds.h"
#include "records/QuesselMessageIds.h"
#include "rivov/db.h"
#include "rivov/formula.h"
#include "rivov/memory.h"
#include "rivov/names.h"
#include "run/DBLinkCheck.h"

namespace {

// Network paths the platform builds, NUL included.
constexpr uint32_t NETWORK_PATH_SIZE = 260;

// The option each flag adds besides the reporting ones.
constexpr struct {
  uint32_t flag, option;
} kFlagOptions[] = {
    {LINK_REPORT_NO_EXTERNAL, CHECK_NO_EXTERNAL},   {LINK_REPORT_LOCAL_REPLICAS, CHECK_LOCAL_REPLICAS},
    {LINK_REPORT_NO_FIELDS, CHECK_NO_FIELDS},       {LINK_REPORT_NO_EMPTY_FIELDS, CHECK_NO_EMPTY_FIELDS},
    {LINK_REPORT_NO_CONFLICTS, CHECK_NO_CONFLICTS},
};

// Null is tested first because the other two tests read the first character.
bool InvalidName(const char* name) { return !name || *name == '\0' || *name == '!'; }

// The path split into server and file and joined again.
KRVSTATUS NetworkPath(const char* path, CKRVString* out) {
  // The caller's string is assigned only once both steps have succeeded, so a failure leaves it as
  // it was.
  CKRVString server, file;
  if (KRVSTATUS status = SplitNetPath(path, &server, &file)) return status;
  char built[NETWORK_PATH_SIZE] = {};
  if (KRVSTATUS status = PathBuildNetwork(nullptr, server.GetText(), file.GetText(), built, sizeof built))
    return status;
  out->AssignCString(built);
  return 0;
}

// A null selection compiles like an empty one. On success the caller owns the formula handle and
// has to free it.
KRVSTATUS CompileSelection(const char* selection, DHANDLE* formula) {
  const size_t length = selection ? std::strlen(selection) : 0;
  // The compiler takes a 16-bit length: 65536 characters would be cast to 0 and compile as an
  // empty formula, so anything above 65535 is refused first.
  if (length > UINT16_MAX) return STATUS_FORMULA_SYNTAX;
  uint16_t compiledLength = 0;
  return FormulaCompile(selection ? selection : "", static_cast<uint16_t>(length), nullptr, 0, formula,
                        &compiledLength, nullptr, nullptr, nullptr);
}

// The run over an open source.
KRVSTATUS RunOver(DBHANDLE db, const CKRVString& reportPath, const char* title, const char* selection,
                  uint32_t flags) {
  // Declared ahead of the check, which keeps only a plain pointer to the set, so the set is
  // destroyed after it.
  std::unique_ptr<CKRVNoteSet> designs;
  if (KRVSTATUS status = CKRVNoteSet::Create(db, CHECKED_DESIGN_LOAD_FLAGS, &designs)) return status;
  DHANDLE formula = NULLHANDLE;
  if ((flags & LINK_REPORT_DOCUMENTS) && !(flags & LINK_REPORT_BY_VIEW)) {
    if (KRVSTATUS status = CompileSelection(selection, &formula)) return status;
  }
  CDBLinkCheck check(db, designs.get());
  check.options = ScriptedCheckOptions(flags);
  const KRVSTATUS status = check.Run(reportPath.GetText(), title ? title : "", formula, selection ? selection : "",
                                     flags & (RUN_DOCUMENTS | RUN_DESIGN | RUN_NO_PROGRESS));
  // Freed after the run whether it failed or not; the returns above this point happen before a
  // formula exists.
  if (formula) MemFree(formula);
  return status;
}

}  // namespace

uint32_t ScriptedCheckOptions(uint32_t flags) {
  uint32_t options = CHECK_REPORT_ALL;
  // LINK_REPORT_ALL overrides the two reporting flags: 0x30 gives CHECK_REPORT_ALL without
  // CHECK_NO_WARNING, while 0x60 gives CHECK_NO_WARNING and CHECK_NO_URLS. The options of the
  // table are added in both cases.
  if (!(flags & LINK_REPORT_ALL))
    options = (flags & LINK_REPORT_NO_WARNING ? uint32_t{CHECK_NO_WARNING} : 0) |
              (flags & LINK_REPORT_NO_URLS ? uint32_t{CHECK_NO_URLS} : 0);
  for (const auto& entry : kFlagOptions)
    if (flags & entry.flag) options |= entry.option;
  return options;
}

KRVSTATUS GenerateLinkReport(const char* source, const char* report, const char* title, const char* selection,
                             uint32_t flags) {
  // The source is tested first, so two bad names answer with the source's message, and nothing has
  // been opened yet.
  if (InvalidName(source)) return MSG_QUESSEL_SOURCE_NAME_INVALID;
  if (InvalidName(report)) return MSG_QUESSEL_REPORT_NAME_INVALID;
  CKRVString sourcePath, reportPath;
  if (KRVSTATUS status = NetworkPath(source, &sourcePath)) return status;
  if (KRVSTATUS status = NetworkPath(report, &reportPath)) return status;
  DBHANDLE db = NULLHANDLE;
  if (KRVSTATUS status = DbOpenByPath(sourcePath.GetText(), &db)) return status;
  // RunOver has several early returns; keeping them in a function of its own lets each of them
  // still reach DbClose.
  const KRVSTATUS status = RunOver(db, reportPath, title, selection, flags);
  DbClose(db);
  return status;
}
