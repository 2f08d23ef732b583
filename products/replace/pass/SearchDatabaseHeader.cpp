// The header pass and the find-only pass over the access-control list.
#include "pass/SearchDatabaseHeader.h"

#include <cstring>
#include <memory>

#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageText.h"
#include "design/itemvalues/DbInfoRewrite.h"
#include "match/MatchAndReplaceCallback.h"
#include "messages/DaxrMessageIds.h"
#include "pass/PassTotals.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/location/LocationPath.h"
#include "rivov/acl.h"
#include "rivov/db.h"
#include "rivov/memory.h"
#include "rivov/status.h"
#include "run/HostQuestion.h"
#include "run/LocationLog.h"
#include "run/SaveBatch.h"
#include "run/SearchRun.h"

namespace {

// Location codes and detail kinds of the passes.
constexpr int32_t kAclEntryLocation = 94;
constexpr int32_t kDetailEntryName = 8;
constexpr int32_t kDetailAdminServer = 126;
constexpr int32_t kDetailRoleNames = 127;
constexpr int32_t kDetailEntryRoles = 128;
// Role slots that hold user roles, and the platform's answer for an empty slot.
constexpr uint16_t kFirstRoleSlot = 5;
constexpr uint16_t kRoleSlotCount = 80;
constexpr KRVSTATUS kRoleNotSet = 1060;
// Plain text, find only.
constexpr int32_t kPlainTextPart = 2;
constexpr uint32_t kFindOnly = 0x8000;
// The longest administration server name the list holds, with its NUL.
constexpr uint16_t kServerNameSize = 256;

// The pass's element on the path (transient and pinned) and in the report.
void BeginElement(SearchRun* run, KRVSTATUS nameId, KRVSTATUS progressId) {
  CKRVString name, progress;
  LoadMessageString(nameId, &name);
  LoadMessageString(progressId, &progress);
  if (run->progressWindow) SendHostUI(HUI_PROGRESS_TEXT1, run->progressWindow, reinterpret_cast<HUIVALUE>(progress.GetText()));
  EnterElementLocation(run->location, name.GetText());
  run->location->SetTopPinned(true);
  if (run->reportEnabled) run->report.BeginElement(name.GetText());
}

void EndElement(SearchRun* run, bool foundOnly) {
  LogNoteTotals(run, foundOnly);
  if (run->reportEnabled) run->report.EndElement(run->foundOnNote, foundOnly ? 0 : run->replacedOnNote, 0);
  run->foundOnNote = run->replacedOnNote = 0;
  run->location->SetTopPinned(false);
  run->location->Unwind();
}

// A failure of a pass logged once at level 3.
void LogFailure(SearchRun* run, KRVSTATUS status) {
  if (!status || (status & STATUS_REPORTED_BIT)) return;
  char text[MESSAGE_TEXT_BUFFER] = {};
  if (LoadMessageText(status, text, sizeof text) == 0) LogAtLocation(run->location, HUI_LEVEL_ERROR, text);
}

// The four fields searched and, when changed, written back; Cancel searches them again, and
// fields not written back are logged as not saved and not counted as replaced.
// A header that cannot be read is told apart by `readFailed`, since it stops the run.
KRVSTATUS SearchHeaderFields(DBHANDLE database, SearchRun* run, bool* readFailed) {
  for (;;) {
    char info[DB_INFO_SIZE] = {};
    if (const STATUS status = DbInfoGet(database, info, sizeof info)) {
      *readFailed = true;
      return status;
    }
    run->noteChanged = run->skipRestOfNote = 0;
    run->designEditor = nullptr;
    KRVSTATUS status = RewriteDbInfo(info, run->rewriteFlags, run->location, MatchAndReplaceCallback, run);
    run->location->Unwind();
    run->location->SetDetailKind(0);
    if (status || !run->noteChanged) return status;
    CKRVString name;
    LoadMessageString(MSG_DAXR_DATABASE_HEADER, &name);
    const HUIVALUE answer = run->mode == SEARCH_MODE_REPLACE_ALL
                                ? HUI_RESULT_YES
                                : AskHost(MSG_DAXR_SAVE_CHANGES, HUI_BOX_YES_NO_CANCEL, name.GetText());
    if (answer == HUI_RESULT_CANCEL) {
      run->foundOnNote = run->replacedOnNote = 0;
      LogMessageAtLocation(run->location, HUI_LEVEL_WARNING, MSG_DAXR_RESTARTING);
      continue;
    }
    if (answer == HUI_RESULT_YES && (status = DbInfoSet(database, info)) == 0) {
      if (run->saveBatch) run->saveBatch->Saved(name, run->replacedOnNote);
      return 0;
    }
    // Not written: No, a failed write or an answer that is none of the three.
    LogMessageAtLocation(run->location, HUI_LEVEL_WARNING, MSG_DAXR_NOT_SAVED);
    run->replacedOnNote = 0;
    return status;
  }
}

// One text of the list offered to the match callback; its result is thrown away.
KRVSTATUS Offer(const char* text, uint32_t flags, CKRVGrowBuffer* scratch, CKRVLocationPath* path, SearchRun* run) {
  uint16_t length = static_cast<uint16_t>(strnlen(text, 0xFFFF));
  if (!length) return 0;
  return RewriteTextPart(kPlainTextPart, text, &length, flags, scratch, path, MatchAndReplaceCallback, run);
}

struct AclWalk {
  SearchRun* run;
  DHANDLE acl;
  uint32_t flags;
  CKRVGrowBuffer* scratch;
  KRVSTATUS status = 0;
};

KRVSTATUS OfferRole(AclWalk* walk, uint16_t slot) {
  char role[ACL_ROLE_NAME_SIZE] = {};
  const STATUS status = AclRoleNameGet(walk->acl, slot, role, sizeof role);
  if (IsStatus(status, kRoleNotSet)) return 0;
  if (status) return status;
  return Offer(role, walk->flags, walk->scratch, walk->run->location, walk->run);
}

void SearchAclEntry(void* context, const char* name, uint16_t, const ACL_PRIVILEGES* privileges, uint16_t) {
  auto* walk = static_cast<AclWalk*>(context);
  if (walk->status) return;
  CKRVLocationPath* path = walk->run->location;
  path->Unwind();
  path->Push(kAclEntryLocation, name);
  path->MarkTopTransient();
  path->SetTopPinned(true);
  path->SetDetailKind(kDetailEntryName);
  walk->status = Offer(name, walk->flags, walk->scratch, path, walk->run);
  path->SetDetailKind(kDetailEntryRoles);
  for (uint16_t slot = 0; slot < kRoleSlotCount && !walk->status; ++slot) {
    if (privileges->BitMask[slot / 8] & (1u << (slot % 8))) walk->status = OfferRole(walk, slot);
  }
  path->SetTopPinned(false);
}

KRVSTATUS SearchAclPass(DBHANDLE database, SearchRun* run) {
  DHANDLE acl = NULLHANDLE;
  if (const STATUS status = AclRead(database, &acl)) return status;
  BeginElement(run, MSG_DAXR_ACL, MSG_DAXR_SEARCHING_ACL);
  const KRVSTATUS status = SearchAcl(acl, run->rewriteFlags, run->location, run);
  LogFailure(run, status);
  EndElement(run, true);
  MemFree(acl);
  return status;
}

}  // namespace

KRVSTATUS SearchAcl(DHANDLE acl, uint32_t rewriteFlags, CKRVLocationPath* path, SearchRun* run) {
  std::unique_ptr<CKRVGrowBuffer> scratch;
  if (const KRVSTATUS status = CKRVGrowBuffer::Create(&scratch)) return status;
  AclWalk walk{run, acl, rewriteFlags | kFindOnly, scratch.get()};
  char server[kServerNameSize] = {};
  KRVSTATUS status = 0;
  if (AclAdminServerGet(acl, server, sizeof server) == 0 && *server) {
    path->SetDetailKind(kDetailAdminServer);
    status = Offer(server, walk.flags, walk.scratch, path, run);
  }
  if (!status) path->SetDetailKind(kDetailRoleNames);
  for (uint16_t slot = kFirstRoleSlot; slot < kRoleSlotCount && !status; ++slot) status = OfferRole(&walk, slot);
  if (status) return status;
  if (const STATUS enumStatus = AclEntryEnum(acl, SearchAclEntry, &walk)) return enumStatus;
  return walk.status;
}

KRVSTATUS SearchDatabaseHeader(DBHANDLE database, SearchRun* run) {
  if (run->progressWindow) SendHostUI(HUI_PROGRESS_STEP, run->progressWindow, 0);
  BeginElement(run, MSG_DAXR_DATABASE_HEADER, MSG_DAXR_SEARCHING_HEADER);
  bool readFailed = false;
  KRVSTATUS status = SearchHeaderFields(database, run, &readFailed);
  if (readFailed) {
    EndElement(run, false);
    return status;
  }
  LogFailure(run, status);
  if (status) run->replacedOnNote = 0;
  status = IsStatus(status, STATUS_STOPPED) ? status : 0;
  EndElement(run, false);
  if (status || run->mode == SEARCH_MODE_REPLACE_ALL) return status;
  return SearchAclPass(database, run);
}
