// Where the links of a note are looked for: the items of a document, the rich-text items of
// a form, the layout of a navigator and the run data of an agent.
#include <algorithm>
#include <cstring>

#include "core/items/ItemText.h"
#include "extract/NoteItemCollector.h"
#include "records/LinkCheckLists.h"
#include "records/NoteCheckContext.h"
#include "rivov/item.h"
#include "rivov/note.h"

namespace {

// The navigator layout item, and the "$Flags" letters of navigators and agents.
constexpr char kNavigatorLayoutItem[] = "$ViewMapLayout";
constexpr char kNavigatorFlag = 'G';
constexpr char kAgentFlag = 'f';
// The most text a text-list entry gives.
constexpr uint16_t kEntryBufferSize = 0xFFFF;

bool HasFlag(const char* flags, char flag) { return std::strchr(flags, flag) != nullptr; }

}  // namespace

// Uses the note already held or opens one, returning the open's status on failure. The class bits
// then choose a single scan; a note that fits no case gives 0 and adds no links.
KRVSTATUS NoteCheckContext::ExtractLinks() {
  if (!note) {
    if (KRVSTATUS status = OpenNote()) return status;
  }
  if (noteClass & (NOTE_CLASS_DOCUMENT | NOTE_CLASS_FORM)) {
    ReadLinkTables();
    ReadParent();
    // The form bit wins if both bits are set. A form is searched in its rich-text items alone, a
    // document in its text and text-list items too.
    return (noteClass & NOTE_CLASS_FORM) ? ScanFormRichText() : ScanDocumentItems(note);
  }
  // The class does not settle it: the flags must also hold the letter, in exact case, so a view
  // without 'G' is not scanned as a navigator.
  if ((noteClass & NOTE_CLASS_VIEW) && HasFlag(flags, kNavigatorFlag)) return ScanNavigatorLayout();
  if ((noteClass & NOTE_CLASS_FILTER) && HasFlag(flags, kAgentFlag)) return ReadAgentRunData();
  return 0;
}

// Gathers the items into a map first and reads their values afterwards, so a name with several
// items is visited once. If the scan fails, the items gathered so far are still searched before
// its status is returned.
KRVSTATUS NoteCheckContext::ScanDocumentItems(NOTEHANDLE document) {
  FieldTypeMap items;
  NoteItemCollector collector{document, 0, {}, &items};
  const KRVSTATUS status = ItemScan(document, CollectNoteItems, &collector);
  LinkRecord working;
  for (const auto& [name, info] : items) {
    if (info.type == TYPE_TEXT) {
      CKRVString text;
      if (ReadTextItem(document, name, text) != 0 || text.IsEmpty()) continue;
      working.Reset();
      if (working.ScanText(text)) AddFoundLinks(working, name);
    } else if (info.type == TYPE_TEXT_LIST) {
      const uint16_t count = ItemTextListCount(document, name);
      std::vector<char> entry(kEntryBufferSize);
      for (uint16_t index = 0; index < count; ++index) {
        const uint16_t length = ItemTextListEntryGet(document, name, index, entry.data(), kEntryBufferSize);
        // The same record serves every entry, so it is reset before each scan.
        working.Reset();
        if (working.ScanText(CKRVString(entry.data(), length))) AddFoundLinks(working, name);
      }
    } else if (info.type == TYPE_COMPOSITE) {
      KRVSTATUS loaded = 0;
      CKRVItemComposite composite(document, name, &loaded);
      if (loaded == 0) ScanRichTextItem(composite, name);
    }
  }
  return status;
}

KRVSTATUS NoteCheckContext::ScanRichTextItem(CKRVItemComposite& composite, const CKRVString& itemName) {
  // Merging must come before the walk, as it may change the list the iterators run over.
  composite.MergeTextRecords();
  const CompositeRecordList& records = composite.GetRecords();
  const LinkReadContext reading{designRivov, location};
  LinkRecord link;
  for (auto at = records.cbegin(); at != records.cend(); ++at)
    if (link.ReadFromRecord(records, at, reading)) AddFoundLinks(link, itemName);
  return 0;
}

KRVSTATUS NoteCheckContext::ScanFormRichText() {
  NoteItemCollector collector{note, TYPE_COMPOSITE, {}, nullptr};
  ItemScan(note, CollectNoteItems, &collector);
  std::vector<CKRVString>& names = collector.names;
  // The collector adds a name per matching item, "$" names included. Neighbours equal but for case
  // become one: Body, BODY, Title leaves Body, Title.
  names.erase(std::unique(names.begin(), names.end(), SameTextNoCase), names.end());
  for (const CKRVString& name : names) {
    KRVSTATUS loaded = 0;
    CKRVItemComposite composite(note, name, &loaded);
    if (loaded == 0) ScanRichTextItem(composite, name);
  }
  return 0;
}

KRVSTATUS NoteCheckContext::ScanNavigatorLayout() {
  KRVSTATUS status = 0;
  CKRVItemComposite layout(note, kNavigatorLayoutItem, &status);
  // Unlike a rich-text item of a document, which is passed over, a layout that does not load ends
  // the extraction with its status.
  if (status) return status;
  const CompositeRecordList& records = layout.GetRecords();
  const LinkReadContext reading{designRivov, location};
  LinkRecord link;
  for (auto at = records.cbegin(); at != records.cend(); ++at) {
    if (!link.ReadFromRecord(records, at, reading)) continue;
    // These links go straight into the list without AddFoundLinks, so the source note is set here.
    link.sourceNoteId = noteId;
    links.push_back(link);
  }
  return 0;
}
