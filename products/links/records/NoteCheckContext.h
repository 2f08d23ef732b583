// NoteCheckContext: what the checks of one note share: the run's options and state, the
// note's identity, its link tables and parent, and the links extraction found in it. A copy
// is complete on its own (the report writer keeps copies); the open note is shared, never
// owned: the driver closes it.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "core/string/KRVString.h"
#include "design/itemvalues/ItemComposite.h"
#include "records/LinkCheckResult.h"
#include "records/LinkRecord.h"
#include "rivov/types.h"

class CKRVNoteSet;
struct LinkCheckRun;
struct LocationLookup;

typedef std::array<uint8_t, NOTE_LINK_SIZE> NoteLinkValue;
typedef std::map<uint16_t, NoteLinkValue> NoteLinkTable;
struct NoteCheckContext;

// Opens the context's note when it is closed; 0 when it is open.
KRVSTATUS ReopenContextNote(NoteCheckContext& context);

// Buffers of the note's flags and of the database path's parts.
enum : uint16_t { NOTE_FLAGS_SIZE = 32, PATH_PART_SIZE = 256 };

struct NoteCheckContext {
  // Extraction: opens the note (unless open) and fills `links`, the link tables, the parent
  // and the agent's run-data note; the status of reading the note.
  KRVSTATUS ExtractLinks();
  // Opens the note named by noteId into `note` and fills the note fields; CloseNote (the
  // driver's step) closes it.
  KRVSTATUS OpenNote();
  void CloseNote();

  // Steps of the extraction.
  void ReadLinkTables();
  KRVSTATUS ScanDocumentItems(NOTEHANDLE document);
  KRVSTATUS ScanRichTextItem(CKRVItemComposite& composite, const CKRVString& itemName);
  // Appends the links of one finding: a link per parsed Rivov URL and per URL text, else the
  // link itself.
  void AddFoundLinks(const LinkRecord& link, const CKRVString& itemName);

  // The conflict phase: a result when the note is a replication or save conflict.
  void CheckConflict(LinkCheckResultList& results);
  // The keyword and field phases: stored keyword values the form does not offer (a result
  // per keyword field), and the document's items against its form's fields (one result).
  void CheckKeywordValues(LinkCheckResultList& results);
  void CheckFieldConsistency(LinkCheckResultList& results);
  // Calls `callback` with each subform and shared field the note's form places (withParts)
  // and then with the form, each note open; a part or form that cannot be found or opened
  // becomes a result. The form's failure, or the form callback's non-zero answer.
  typedef KRVSTATUS (*FormPartCallback)(NOTEHANDLE designNote, void* userData);
  KRVSTATUS ForEachFormPart(LinkCheckResultList& results, bool withParts, FormPartCallback callback, void* userData);

  // Queues the probes of the URLs the links will test, for the run's workers.
  void PrefetchUrlProbes() const;

  // The links phase: tests every link and leaves the results in `results`, sorted by code
  // (equal codes in link order, and within a link in the order they were found).
  void CheckLinks(LinkCheckResultList& results);
  // One warning per text of the link that holds an unprintable character; false when any did.
  bool CheckLinkTextPrintable(const LinkRecord& link, LinkCheckResultList& results) const;
  // The tests by kind; each appends what it finds and answers whether the link passed.
  bool CheckDocLink(LinkRecord link, LinkCheckResultList& results);
  bool CheckRivovUrlLink(const LinkRecord& link, LinkCheckResultList& results);
  bool CheckUrlLink(const LinkRecord& link, LinkCheckResultList& results);
  bool CheckUrlFormulaLink(const LinkRecord& link, LinkCheckResultList& results);
  bool CheckNamedElementFormulaLink(const LinkRecord& link, LinkCheckResultList& results);
  // Looks a design element of the checked database up by name and kind; false, with the
  // bad named-element result appended, when it is missing.
  bool CheckNamedElement(const CKRVString& name, int32_t kind, const LinkRecord& link,
                         LinkCheckResultList& results) const;

  // Whether a link's replica id names the checked database: its own replica id, the
  // platform's no-time value, or zero (how a link to an element of the same database is
  // stored).
  bool IsCheckedDatabase(const uint8_t* replicaId) const;

  // Finding a link's database: the checked one again, or a replica found by
  // FindReplica. On false the result is appended (or, with NoExtern and NoWarning, nothing).
  bool OpenLinkDatabase(const CKRVString& serverHint, const LinkRecord& link, LinkCheckResultList& results,
                        DBHANDLE* opened, const uint8_t* replicaId);
  bool OpenReplicaByText(const CKRVString& server, const CKRVString& replicaText, const LinkRecord& link,
                         LinkCheckResultList& results, DBHANDLE* opened);
  // The replica on this machine, the hint server, and (with searchOthers) the mail server
  // and the checked database's server, in that order; 0 with an open database.
  KRVSTATUS FindReplica(const uint8_t* replicaId, const CKRVString& hintServer, bool searchOthers, DBHANDLE* opened);

  uint32_t options = 0;
  std::vector<LinkRecord> links;
  NoteLinkTable noteLinks;
  NoteLinkTable formLinks;
  NOTEID noteId = 0;
  uint8_t noteUnid[16] = {};
  uint16_t noteClass = 0;
  char flags[NOTE_FLAGS_SIZE] = {};
  CKRVString formName;
  DBHANDLE database = 0;  // not owned
  char server[PATH_PART_SIZE] = {};
  char file[PATH_PART_SIZE] = {};
  const CKRVNoteSet* designRivov = nullptr;  // not owned
  LocationLookup* location = nullptr;        // the run's, not owned
  LinkCheckRun* run = nullptr;               // the run's, not owned; null: nothing kept
  uint8_t parentUnid[16] = {};
  NOTEHANDLE note = 0;  // shared, never owned
  uint32_t urlTimeout = 0;
  std::vector<CKRVString> fieldFilter;
  uint8_t isAgent = 0;
  uint8_t agentDataUnid[16] = {};

 private:
  // How one target of a Rivov URL came out: passed, a problem, or the whole check ends.
  enum TargetCheck { TARGET_PASSED, TARGET_PROBLEM, TARGET_STOP };
  TargetCheck CheckRivovUrlTarget(const RivovUrlTarget& target, const LinkRecord& link, LinkCheckResultList& results);
  // The view and element of a target in its open database; false when either is missing.
  bool CheckTargetElements(DBHANDLE target, const RivovUrlTarget& url, const LinkRecord& link,
                           LinkCheckResultList& results) const;
  // The test a link's kind calls for; whether the link passed.
  bool CheckLinkByKind(const LinkRecord& link, LinkCheckResultList& own);
  KRVSTATUS ScanFormRichText();
  void ForEachPlacedPart(NOTEHANDLE form, LinkCheckResultList& results, FormPartCallback callback, void* userData);
  KRVSTATUS ScanNavigatorLayout();
  KRVSTATUS ReadAgentRunData();
  void ReadParent();
};
