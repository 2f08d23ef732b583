// CKRVItemComposite: the value of a record-structured item (rich text, query, action,
// navigator data, outline data) as the ordered list of its record objects, read from every
// instance of its name. It rewrites record by record, writes back in instances that fit an
// item, and holds the normalisations of rich text (subform contents, text runs, event code,
// embedded views) and the collection of the design references its records name.
#pragma once
#include <cstdint>
#include <list>
#include <memory>

#include "core/string/KRVString.h"
#include "design/itemvalues/ItemValue.h"
#include "richtext/records/CDRecord.h"

class DesignReferenceList;

// The records of a composite, first record first; the list owns them.
typedef std::list<std::unique_ptr<CKRVCDRecord>> CompositeRecordList;

// Record kinds the composite reads (signed 16-bit signatures of rich-text records; their
// values are the platform's record signatures, stored in every rich-text item).
enum : int16_t {
  CD_KIND_PARAGRAPH = 129,
  CD_KIND_PARAGRAPH_REFERENCE = 131,
  CD_KIND_PARAGRAPH_DEFINITION = -126,
  CD_KIND_TEXT = -123,
  CD_KIND_FIELD = -118,
  CD_KIND_HOTSPOT_BEGIN = -83,
  CD_KIND_HOTSPOT_BEGIN_V5 = -130,
  CD_KIND_HOTSPOT_BEGIN_BUTTON = -87,
  CD_KIND_LSOBJECT = -79,
  CD_KIND_HOTSPOT_END = 174,
  CD_KIND_BEGIN = 221,
  CD_KIND_END = 222,
  CD_KIND_EVENT = -7,
  CD_KIND_EVENT_V6 = -154,
  CD_KIND_BLOB_PART = -36,
  CD_KIND_BLOB_PART_V6 = -155,
  CD_KIND_EMBEDDED_VIEW = -19,
  CD_KIND_EMBEDDED_EXTRA_INFO = -156,
  CD_KIND_ACTION = -66,
};

class CKRVItemComposite : public CKRVItemValue {
 public:
  // Reads every instance of the name; STATUS_ITEM_NOT_FOUND when the note has none or no
  // record was read.
  CKRVItemComposite(NOTEHANDLE note, const char* itemName, KRVSTATUS* status);
  // A complete item value (its first word the data type); STATUS_ITEM_NOT_FOUND when it
  // holds no record.
  CKRVItemComposite(const void* bytes, uint32_t length, KRVSTATUS* status);
  ~CKRVItemComposite() override;

  // Delivers the rewritten records in pieces of at most the out buffer's size: a record
  // that does not fit waits in the state for the next call.
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData, void** state) override;
  // Appends the records as instances of at most ITEM_PIECE_MAX bytes, each record padded to
  // even length; MSG_RECORD_EXCEEDS_64K for a record larger than an instance.
  KRVSTATUS WriteToNote(NOTEHANDLE note, const char* itemName, uint16_t itemFlags) override;
  uint16_t GetItemType() const override { return m_dataType; }
  const CKRVString& GetItemName() const { return m_itemName; }

  // The records.
  CompositeRecordList& GetRecords() { return m_records; }
  const CompositeRecordList& GetRecords() const { return m_records; }
  size_t GetRecordCount() const { return m_records.size(); }
  KRVSTATUS Clear();

  // Subform hotspots: their contents removed, or marked so that previews do not draw them.
  // MSG_ENTRY_NOT_FOUND when a subform has no end (the records after it stay as they are).
  KRVSTATUS DropSubformContents();
  KRVSTATUS MarkSubformContents();
  // Text runs of a paragraph merged into its first run longer than one byte.
  KRVSTATUS MergeTextRecords();
  // MSG_DUPLICATE_FIELD_NAME when two field records carry names equal but for case.
  KRVSTATUS CheckFieldNamesUnique() const;
  // JavaScript event code: the event's length made to match its blob parts, and the parts
  // cut again into whole blocks when their code is odd or a part overflows its block.
  KRVSTATUS FixEventCode(CompositeRecordList::iterator event);
  KRVSTATUS RechunkEventCode(CompositeRecordList::iterator event);
  // What a rich-text value is made consistent in after a rewrite (event code, embedded views).
  void Normalise();

  // Adds the design references its records name to the list.
  KRVSTATUS CollectReferences(uint32_t mode, CKRVLocationPath* path, DBHANDLE database, DesignReferenceList* list);

 private:
  uint16_t m_dataType = 0;
  CompositeRecordList m_records;
  CKRVString m_itemName;

  KRVSTATUS ReadInstances(NOTEHANDLE note);
  KRVSTATUS ReadValue(DHANDLE block, uint32_t valueLength);
  static KRVSTATUS CollectCompositeRecord(const uint8_t* record, uint16_t signature, uint32_t length, void* context);
  template <class Visit>
  KRVSTATUS WalkSubformContents(Visit visit);
  void NormaliseEmbeddedView(CompositeRecordList::iterator view);
};
