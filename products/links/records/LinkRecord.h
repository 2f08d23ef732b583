// LinkRecord: one link found in a note, as extraction fills it and the checks read it: its
// kind, the target (an index into the note's link table, a note link, URL texts, parsed
// Rivov URLs, a named element or a compiled formula), the hints stored with it and the
// text around it. A copy is deep, the compiled formula's memory block included.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/handles/INAPHandle.h"
#include "core/string/KRVString.h"
#include "design/itemvalues/ItemComposite.h"
#include "records/LinkCheckKinds.h"
#include "records/RivovUrlTarget.h"

class CKRVNoteSet;
struct LocationLookup;

// What the rich-text readers consult: the database's design notes (not owned) and the run's
// location lookup (may be null: special links then find no location).
struct LinkReadContext {
  const CKRVNoteSet* designRivov = nullptr;
  LocationLookup* location = nullptr;
};

// The plain fields, copied member by member.
struct LinkRecordFields {
  int32_t kind = LINK_KIND_NONE;
  uint8_t hasFormula = 0;
  uint16_t formulaLength = 0;
  int32_t elementKind = 0;
  uint32_t sourceNoteId = 0;
  CKRVString sourceItem;
  CKRVString navigatorObject;
  uint8_t special = 0;
  uint16_t linksIndex = 0;
  uint8_t noteLink[NOTE_LINK_SIZE] = {};
  std::vector<CKRVString> urls;
  CKRVString anchorText;
  CKRVString serverHint;
  CKRVString fileHint;
  RivovUrlTargetList urlTargets;
  CKRVString nearbyText;
  uint8_t inForm = 0;
};

class LinkRecord : public LinkRecordFields {
 public:
  LinkRecord() = default;
  LinkRecord(const LinkRecord& other);
  LinkRecord& operator=(const LinkRecord& other);
  LinkRecord(LinkRecord&&) noexcept = default;
  LinkRecord& operator=(LinkRecord&&) noexcept = default;
  ~LinkRecord() = default;

  // Back to the default state: numbers 0, texts and lists empty, no formula.
  void Reset();

  // The compiled formula: a private copy in a platform memory block (MSG_OUT_OF_MEMORY, the
  // record unchanged, when none can be allocated). The block's handle, 0 without one.
  KRVSTATUS SetFormula(const void* formula, uint16_t length);
  DHANDLE GetFormulaHandle() const { return m_formula ? m_formula->handle : 0; }

  // Text: nearbyText becomes the text and every URL or HTML anchor in it is added; true
  // when one was found.
  bool ScanText(const CKRVString& text);
  // One URL text: a Rivov URL into urlTargets (kind 4), any other into urls (kind 3).
  void AddUrlText(const CKRVString& text);

  // Rich text: reads the record at `position` (and the records around it where a link
  // spans several; `position` is left on the last record used); true when a link was read.
  bool ReadFromRecord(const CompositeRecordList& records, CompositeRecordList::const_iterator& position,
                      const LinkReadContext& context);
  // nearbyText: the first text from `start` up to `end` (the end of the item when `end` is
  // the list's end), else the nearest text before `start`, else the next one up to `end`.
  void GatherDisplayText(const CompositeRecordList& records, CompositeRecordList::const_iterator end,
                         CompositeRecordList::const_iterator start);

 private:
  std::unique_ptr<CINAPMemoryHandle> m_formula;
};
