// CKRVDIEntry: one element of a note set, the summary of a design note, data document or
// profile document that the products list, select, find by name and report without
// opening the note again: its kind, names, identity, design flags and source-control state.
#pragma once
#include <cstdint>
#include <vector>

#include "core/design/DesignElementKind.h"
#include "core/handles/INAPHandle.h"
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// LoadFromSummary's answer for a note that is not an element to list; the note set drops
// such an entry and goes on.
constexpr KRVSTATUS DIENTRY_NOT_LISTED = 257;

// The most bytes of a title read into names (titles are compared within them).
constexpr uint32_t DIENTRY_TITLE_BYTES = 130;

// SelectionBits, kept by the note set.
enum : uint32_t { DIENTRY_SELECTED = 0x1, DIENTRY_VISITED = 0x2 };

// MatchName's score of an identical name list (one more when the universal id matches too).
constexpr uint16_t DIENTRY_EXACT_SCORE = 0xFFFE;

class CKRVDIEntry {
 public:
  CKRVDIEntry();
  virtual ~CKRVDIEntry() = default;
  CKRVDIEntry(const CKRVDIEntry&) = delete;
  CKRVDIEntry& operator=(const CKRVDIEntry&) = delete;

  // Filling. From the parts of a view or search entry (ENTRY_* flags of the walks): with
  // universal id, class and summary the entry is read from the summary, otherwise from the
  // note, opened and closed again. 0, DIENTRY_NOT_LISTED or the status of opening the note.
  KRVSTATUS LoadFromSummary(DBHANDLE database, uint32_t partFlags, const void* entry);
  // From an open note; missing items leave texts empty and times absent. 0 or the kind's status.
  KRVSTATUS LoadFromNote(NOTEHANDLE note);
  // A profile document: names not given come from the note's "$Name".
  KRVSTATUS LoadFromNamedNote(NOTEHANDLE note, const char* profileName, const char* userName);

  // How well the entry matches a requested kind (0 any; the combined kinds 23, 24 and 28
  // match their members), candidate names and a 16-byte universal id (may be null): 0 no
  // match, 1 the kind alone, DIENTRY_EXACT_SCORE identical names, else 2 for the first
  // candidate and 3 for each later one the entry has, plus 1 for the id. `exact` is written
  // whenever names were compared.
  KRVSTATUS MatchName(DesignElementKind kind, const std::vector<CKRVString>& candidates, const uint8_t* id,
                      uint16_t* score, bool* exact) const;

  // Identity and names.
  std::vector<CKRVString> Names;  // title and aliases in stored order; a profile's profile name
  uint32_t SelectionBits = 0;
  CINAPNoteHandle NoteHandle;  // the note while the note set holds it open
  uint16_t OpenCount = 0;      // the note set's nested users of NoteHandle
  CKRVString ProfileName;      // profile name, or profile name " - " user name
  DesignElementKind Kind = DESIGN_KIND_NONE;
  uint16_t NoteClass = 0;
  NOTEID NoteId = 0;
  uint8_t UniversalId[16] = {};

  // Source-control state.
  CKRVString Owner;  // who has the element checked out; empty when nobody
  CKRVString IssueList;
  TIMEDATE ControlTime;
  TIMEDATE CheckOutTime;
  CKRVString CheckOutComment;

  // Design flags and the rest.
  CKRVString InheritFrom;  // "$Class"
  CKRVString Flags;
  CKRVString FlagsExt;
  CKRVString Language;
  bool IsConflict = false;
  bool InheritsDesign = false;
  bool RefreshProtected = false;
  CKRVString Comment;
  TIMEDATE LastModified;

 private:
  void LoadFromSummaryBuffer(const void* summary);
  void SetDesignFlags();
};

// The issue text of a summary's "$NOLVAIssueList": a text whole, a one-entry list its entry,
// and of a longer list the "[...]" head of each entry that begins with "[", joined by ", ".
void ReadIssueList(const void* summary, CKRVString* text);
