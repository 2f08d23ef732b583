// The checks of links into Rivov databases: document and note links by their note link,
// and Rivov URLs target by target (database by replica id or path, then view, document
// or design element). Every database opened here is closed before the check returns.
#include <algorithm>
#include <cstring>
#include <memory>

#include "check/ViewKeyLookup.h"
#include "core/items/IdentifierText.h"
#include "core/messages/FrameworkMessageIds.h"
#include "design/notesets/NoteSet.h"
#include "records/LinkCheckLists.h"
#include "records/LinkCheckResult.h"
#include "records/NoteCheckContext.h"
#include "records/QuesselMessageIds.h"
#include "rivov/db.h"
#include "rivov/names.h"
#include "rivov/note.h"
#include "rivov/view.h"

namespace {

// Items whose links index the form's link table.
constexpr const char* kFormBodyItems[] = {"$Body", "$Body_StoredForm"};
// Special names of Rivov URLs (compared exactly) and the special notes they stand for.
constexpr char kDefaultViewName[] = "$defaultview";
// Accepted without a look-up when the URL names no view.
constexpr char kFirstDocumentName[] = "$first";
constexpr uint16_t kDefaultViewNote = 0x8008;
// Note opening flags of the look-ups by universal id, and the classes of design notes.
constexpr uint32_t kUnidOpenFlags = 9;
constexpr uint16_t kDesignClassMask = 0x7FFE;
// The design-note set's load flags for the target database (design notes by search).
constexpr uint16_t kTargetNoteSetFlags = NOTESET_BY_SEARCH;
// Lengths of the identifiers in texts and in the note link.
constexpr size_t kUnidTextLength = 32;
// A database part of exactly this many hexadecimal digits is taken as a replica id instead of a
// path.
constexpr size_t kReplicaTextLength = 16;
constexpr size_t kUnidSize = 16;
// Buffers of the platform's path calls.
constexpr uint32_t kPathSize = 256;

// An all-zero id in a note link means that the link does not name that part.
bool IsZero(const uint8_t* bytes, size_t size) {
  return std::all_of(bytes, bytes + size, [](uint8_t b) { return b == 0; });
}

// Exact comparison, so case matters.
bool Equals(const CKRVString& text, const char* name) { return std::strcmp(text, name) == 0; }

// Opens and closes the note of a universal id; its status.
KRVSTATUS OpenByUnid(DBHANDLE database, const UNID& unid) {
  NOTEID noteId = 0;
  NOTEHANDLE note = 0;
  // Callers need to know just whether the note can be opened, so it is closed at once and the
  // status is the answer.
  const KRVSTATUS status = NoteIdByUnid(database, &unid, kUnidOpenFlags, &noteId, &note);
  if (status == 0 && note) NoteClose(note);
  return status;
}

// The id lies somewhere inside a byte array, so it is copied into a UNID rather than read in place
// through a cast.
KRVSTATUS OpenByUnidBytes(DBHANDLE database, const uint8_t* bytes) {
  UNID unid;
  std::memcpy(&unid, bytes, sizeof unid);
  return OpenByUnid(database, unid);
}

// The id starts as zero and the parser's outcome is not looked at; callers test for 32 hexadecimal
// digits first.
KRVSTATUS OpenByUnidText(DBHANDLE database, const CKRVString& text) {
  UNID unid{};
  ParseUnidText(text, &unid);
  return OpenByUnid(database, unid);
}

// The database part of a URL as a path: leading ".", "\" and "/" removed, "/" as "\".
CKRVString DatabasePath(const CKRVString& database) {
  std::string path(database.GetText(), database.GetLength());
  // "../sales/east.nsf" becomes "sales\east.nsf". For a text made up of just these characters the
  // search returns npos, which the minimum limits to the size, so the path becomes empty.
  path.erase(0, std::min(path.find_first_not_of(".\\/"), path.size()));
  std::replace(path.begin(), path.end(), '/', '\\');
  return CKRVString(path.c_str(), path.size());
}

// Closes a database opened by a check.
struct OpenedDatabase {
  DBHANDLE handle = 0;
  // Runs on each return path of the check, including the early ones. A handle of 0 means nothing
  // was opened. Objects of this type must not be copied, or the same handle would be closed twice.
  ~OpenedDatabase() {
    if (handle) DbClose(handle);
  }
};

}  // namespace

// The link is taken by value because `inForm` may be set on it below; results carry this changed
// copy, while the caller's record stays as it was. The note link is found first, then its database
// is opened, and then its view and note are tested in that order.
bool NoteCheckContext::CheckDocLink(LinkRecord link, LinkCheckResultList& results) {
  if (std::any_of(std::begin(kFormBodyItems), std::end(kFormBodyItems),
                  [&](const char* item) { return Equals(link.sourceItem, item); }))
    link.inForm = 1;
  NoteLinkValue noteLink{};
  // An indexed link holds just a number, and its note link comes from the form's table or the
  // document's. A number with no entry leaves the note link all zero, which stands for the checked
  // database with no view and no note.
  if (link.kind == LINK_KIND_INDEXED) {
    const NoteLinkTable& table = link.inForm ? formLinks : noteLinks;
    const auto entry = table.find(link.linksIndex);
    if (entry != table.end()) noteLink = entry->second;
  } else if (link.kind == LINK_KIND_DOCLINK || link.kind == LINK_KIND_NAMED_ELEMENT) {
    std::memcpy(noteLink.data(), link.noteLink, NOTE_LINK_SIZE);
  } else {
    results.emplace_back(0, LINK_RESULT_OTHER, STATUS_KIND_LOOKUP, static_cast<int32_t>(MSG_ENTRY_NOT_FOUND), link);
    return false;
  }
  OpenedDatabase target;
  if (!OpenLinkDatabase(link.serverHint, link, results, &target.handle, noteLink.data())) return false;
  // The note link is laid out as the replica id, then the view's id, then the note's id at its own
  // offset.
  const uint8_t* viewUnid = noteLink.data() + NOTE_LINK_REPLICA_SIZE;
  const uint8_t* noteUnid = noteLink.data() + NOTE_LINK_NOTE_AT;
  bool passed = true;
  // A view that cannot be opened ends the check before the note is tried. A missing view id beside
  // a given note id is just a warning: the note is still tested, but the link no longer passes.
  if (!IsZero(viewUnid, kUnidSize)) {
    if (const KRVSTATUS status = OpenByUnidBytes(target.handle, viewUnid)) {
      results.emplace_back(0, LINK_RESULT_VIEW_NOT_FOUND, STATUS_KIND_LOOKUP, static_cast<int32_t>(status), link);
      return false;
    }
  } else if (!IsZero(noteUnid, kUnidSize) && link.kind != LINK_KIND_NAMED_ELEMENT && !(options & CHECK_NO_WARNING)) {
    results.emplace_back(0, LINK_RESULT_WARNING, STATUS_KIND_MESSAGE, MSG_QUESSEL_INVALID_VIEW_UNID, link);
    passed = false;
  }
  // With no note id, a named element can still be looked up by name, but CheckNamedElement
  // searches the checked database's design, so this is limited to links into that database.
  if (!IsZero(noteUnid, kUnidSize)) {
    if (const KRVSTATUS status = OpenByUnidBytes(target.handle, noteUnid)) {
      results.emplace_back(0, LINK_RESULT_NOTE_NOT_FOUND, STATUS_KIND_LOOKUP, static_cast<int32_t>(status), link);
      return false;
    }
  } else if (link.kind == LINK_KIND_NAMED_ELEMENT && IsCheckedDatabase(noteLink.data()) &&
             !CheckNamedElement(link.anchorText, link.elementKind, link, results)) {
    return false;  // an element of this database the reader did not find by its name
  }
  // Reached after the view warning too, so with this option the link's own entry can stand beside
  // the warning.
  if (options & CHECK_REPORT_ALL) results.emplace_back(link);
  return passed;
}

// With URL checks off, the link passes untested. Otherwise the targets are tested in order and one
// problem is enough to fail the link, though later targets are still tested unless one answers
// TARGET_STOP. Results added before a stop remain in the list.
bool NoteCheckContext::CheckRivovUrlLink(const LinkRecord& link, LinkCheckResultList& results) {
  if (options & CHECK_NO_URLS) return true;
  bool problem = false;
  for (const RivovUrlTarget& target : link.urlTargets) {
    const TargetCheck check = CheckRivovUrlTarget(target, link, results);
    if (check == TARGET_STOP) return false;
    problem |= check == TARGET_PROBLEM;
  }
  if (!problem && (options & CHECK_REPORT_ALL)) results.emplace_back(link);
  return !problem;
}

// An anchor adds a warning and the check goes on, while an attachment ends it before a database is
// opened. The database is then found by replica id or by path, and its view and element are tested
// last.
NoteCheckContext::TargetCheck NoteCheckContext::CheckRivovUrlTarget(const RivovUrlTarget& target,
                                                                    const LinkRecord& link,
                                                                    LinkCheckResultList& results) {
  bool problem = false;
  if (!target.anchor.IsEmpty() && !(options & CHECK_NO_WARNING)) {
    results.emplace_back(0, LINK_RESULT_WARNING, STATUS_KIND_MESSAGE, MSG_QUESSEL_UNSUPPORTED, link);
    problem = true;
  }
  if (!target.attachment.IsEmpty()) {
    results.emplace_back(0, LINK_RESULT_UNSUPPORTED, STATUS_KIND_MESSAGE, 0, link);
    return TARGET_PROBLEM;
  }
  // A URL without a server refers to the server of the checked database.
  const CKRVString serverName = target.server.IsEmpty() ? CKRVString(server) : target.server;
  const CKRVString path = DatabasePath(target.database);
  OpenedDatabase opened;
  // "0123456789ABCDEF" goes this way, while "sales\east.nsf" is handled as a path below.
  if (IsHexDigitsText(path, kReplicaTextLength)) {
    if (!OpenReplicaByText(serverName, path, link, results, &opened.handle)) return TARGET_PROBLEM;
  } else {
    char networkPath[kPathSize] = {};
    PathBuildNetwork(nullptr, serverName, path, networkPath, sizeof networkPath);
    // The buffer starts zeroed, so an empty string here shows that no path was built; the call's
    // own status is not used.
    if (!*networkPath) {
      results.emplace_back(0, LINK_RESULT_DATABASE_NOT_FOUND, STATUS_KIND_MESSAGE, MSG_QUESSEL_DATABASE_NOT_FOUND,
                           link);
      return TARGET_PROBLEM;
    }
    // Server and path are compared without regard to case, and a difference in either one makes
    // the target external.
    const bool external = !SameTextNoCase(serverName, CKRVString(server)) || !SameTextNoCase(path, CKRVString(file));
    if (external && (options & CHECK_NO_EXTERNAL)) {
      if (!(options & CHECK_NO_WARNING))
        results.emplace_back(0, LINK_RESULT_WARNING, STATUS_KIND_MESSAGE, MSG_QUESSEL_EXTERNAL_LINK, link);
      // Stops the whole link, unlike an external database refused by replica id above, which
      // counts as a problem and lets the remaining targets be tested.
      return TARGET_STOP;
    }
    if (const KRVSTATUS status = DbOpenByPath(networkPath, &opened.handle)) {
      results.emplace_back(0, LINK_RESULT_DATABASE_NOT_FOUND, STATUS_KIND_LOOKUP, static_cast<int32_t>(status), link);
      return TARGET_PROBLEM;
    }
  }
  // The call always runs, even when the anchor has already set `problem`, and a pass here does not
  // clear that earlier problem.
  problem |= !CheckTargetElements(opened.handle, target, link, results);
  return problem ? TARGET_PROBLEM : TARGET_PASSED;
}

// The view and the element are judged separately: a view that is not found adds its result, and
// the element is still looked up, so one target can add two results.
bool NoteCheckContext::CheckTargetElements(DBHANDLE target, const RivovUrlTarget& url, const LinkRecord& link,
                                           LinkCheckResultList& results) const {
  std::unique_ptr<CKRVNoteSet> design;
  const KRVSTATUS loaded = CKRVNoteSet::Create(target, kTargetNoteSetFlags, &design);
  bool passed = true;
  NOTEID viewId = 0;
  if (!url.view.IsEmpty()) {
    // If the design notes did not load, that failure stands as the status of a view looked up by
    // name. The default view does not depend on them.
    KRVSTATUS status = loaded;
    if (Equals(url.view, kDefaultViewName)) {
      status = SpecialNoteIdGet(target, kDefaultViewNote, &viewId);
    } else if (design) {
      CKRVNoteSetNode* node = nullptr;
      status = design->FindByName(url.view, DESIGN_KIND_VIEW, nullptr, &node);
      if (status == 0 && node) viewId = node->entry->NoteId;
    }
    // A view that failed by name may be given by its universal id instead. This confirms that the
    // note opens but leaves `viewId` at 0.
    if (status != 0 && !Equals(url.view, kDefaultViewName) && IsHexDigitsText(url.view, kUnidTextLength))
      status = OpenByUnidText(target, url.view);
    if (status != 0) {
      results.emplace_back(0, LINK_RESULT_VIEW_NOT_FOUND, STATUS_KIND_LOOKUP, static_cast<int32_t>(status), link);
      passed = false;
    }
  }
  if (url.element.IsEmpty()) return passed;
  KRVSTATUS status = 0;
  if (!url.view.IsEmpty()) {
    // Without a view note id, because the view was missing or was found by universal id, the key
    // is looked up in the database's default view.
    if (!viewId) status = SpecialNoteIdGet(target, kDefaultViewNote, &viewId);
    if (status == 0) status = FindDocumentByViewKey(target, viewId, url.element, nullptr);
    // The key comes first, so 32 hexadecimal digits that are a real key in the view win. They are
    // tried as a universal id after the key look-up, or the search for the default view, has
    // failed.
    if (status != 0 && IsHexDigitsText(url.element, kUnidTextLength)) status = OpenByUnidText(target, url.element);
  } else if (!Equals(url.element, kFirstDocumentName)) {
    NOTEID noteId = 0;
    // With no view in the URL, the element is taken as the name of a design note.
    status = DesignNoteFind(target, url.element, kDesignClassMask, &noteId);
  }
  if (status != 0) {
    results.emplace_back(0, LINK_RESULT_NOTE_NOT_FOUND, STATUS_KIND_LOOKUP, static_cast<int32_t>(status), link);
    passed = false;
  }
  return passed;
}
