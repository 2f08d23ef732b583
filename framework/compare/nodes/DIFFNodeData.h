// CDIFFNodeData: the payload of one side of a compared pair. It names its thing, describes
// it as property lines, compares itself with the other side, builds the node data of its
// children, tests itself against the filters and, for the classes that can, copies itself
// over the other side. Every node-data class of the comparison derives from it.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compare/lines/PropertyLineList.h"
#include "core/design/DesignElementKind.h"
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "richtext/buffer/RecordReader.h"
#include "rivov/types.h"

class CDC;
class CKRVEditor;
class CDIFFNodeData;

// Owned children of a node data, in the order they were built.
using NodeDataList = std::vector<std::unique_ptr<CDIFFNodeData>>;

// Kinds GetKind answers; the design compare application's node data use 3 and 7 to 10.
enum : int32_t {
  NODE_KIND_PLAIN = 0,  // plain node data and error node data
  NODE_KIND_MISSING = 1,
  NODE_KIND_DATABASE = 3,
  NODE_KIND_NOTE = 4,
  NODE_KIND_ITEM = 5,
  NODE_KIND_RECORD = 6,
  NODE_KIND_ACL = 7,
  NODE_KIND_ACL_ENTRY = 8,
  NODE_KIND_ACL_ROLE = 9,
  NODE_KIND_DATABASE_INFO = 10,
  NODE_KIND_NOTE_INFO = 11,
  NODE_KIND_RECORD_GROUP = 13,
  NODE_KIND_VIEW_COLUMN = 14,
};

// Comparison states, told from the left side (the exact and the significant state).
enum : int32_t {
  COMPARE_STATE_NOT_COMPARED = 0,
  COMPARE_STATE_ONLY_HERE = 1,
  COMPARE_STATE_MISSING_HERE = 2,
  COMPARE_STATE_SAME = 3,
  COMPARE_STATE_DIFFERENT = 4,
};

// Flags of Compare: the children are in the tree (the state comes from them), and the
// session flags 0x200 and 0x100 passed on to the classes that read them.
enum : uint32_t {
  COMPARE_FLAG_CHILDREN_IN_TREE = 0x1,
  COMPARE_FLAG_SESSION_200 = 0x2,
  COMPARE_FLAG_SESSION_100 = 0x4,
};

// A formatter's flag table entry: kind 1 names a value whose mask bits are all set, kind 0
// one where none is. A table ends with an entry whose text id is 0.
struct NodeFlagEntry {
  uint8_t kind;
  uint32_t mask;
  KRVSTATUS textId;
};
// An enumeration entry: the value and its text (a message that may take the value as its
// one printf argument). A table ends with an entry whose text id is 0.
struct NodeEnumEntry {
  uint32_t value;
  KRVSTATUS textId;
};

// A label id that writes the bare text of an enumeration or event type.
constexpr KRVSTATUS NO_LABEL = static_cast<KRVSTATUS>(-1);

class CDIFFNodeData {
 public:
  CDIFFNodeData() = default;
  // Stores the parent and copies its database and note handles.
  explicit CDIFFNodeData(CDIFFNodeData* parent);
  virtual ~CDIFFNodeData() = default;
  CDIFFNodeData(const CDIFFNodeData&) = delete;
  CDIFFNodeData& operator=(const CDIFFNodeData&) = delete;

  // ---- The 35 operations (the destructor above is the first) ----
  virtual const CKRVString& GetKey() const { return m_key; }
  virtual void Compare(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t flags);
  // The key up to its first line feed, in UTF-16.
  virtual void GetDisplayText(std::u16string& out) const;
  // Writes the name item filters match (empty here); returns the buffer.
  virtual char* CopyName(char* buffer, size_t size) const;
  virtual bool ExpandsOnInsert() const { return false; }
  virtual bool HasChildren() const { return true; }
  virtual bool PassesFilter() const;
  virtual bool HasPreview() const { return false; }
  virtual bool HasDetails() const { return true; }
  virtual bool CanMatch() const { return false; }
  virtual bool SkipsCompare() const { return false; }
  virtual bool OpensNoteCompare() const { return false; }
  virtual bool CanMerge() const { return false; }
  virtual int32_t GetKind() const { return NODE_KIND_PLAIN; }
  // Closes what the class opened for a comparison; nothing here.
  virtual void ReleaseNote() {}
  // Appends the children (owned by the caller); every caller passes mode 0.
  virtual void BuildChildren(NodeDataList& children, int32_t mode);
  // The preview editor of the thing (the caller deletes it); here none and 0.
  virtual KRVSTATUS LoadDesignElement(CDC* dc, CKRVEditor** editor);
  virtual void CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t flags);
  // Overrides append their lines and hand out the texts (owned by the line list).
  virtual void GetPropertyLines(std::vector<const char*>& lines);
  // Empties the handed-out array and the line list; the depth stays.
  virtual void ReleasePropertyLines(std::vector<const char*>& lines);
  virtual void GetTypePath(CKRVString& path) const {}
  virtual void GetCaption(CKRVString& caption) const { caption.Copy(m_key); }
  virtual DesignElementKind GetDesignKind() const { return DESIGN_KIND_NONE; }
  virtual NOTEID GetNoteId() const { return 0; }
  // The universal id of the note it belongs to (zeros without a note handle); the report
  // names the compared notes by it.
  virtual std::array<uint8_t, 16> GetReserved16() const;
  virtual DBHANDLE GetDbHandle() const { return m_db; }
  virtual void SetDbHandle(DBHANDLE db) { m_db = db; }
  virtual NOTEHANDLE GetNoteHandle() const { return m_note; }
  virtual void SetNoteHandle(NOTEHANDLE note) { m_note = note; }
  // Record groups consume a run of records here; nothing and 0 in the base.
  virtual KRVSTATUS GroupRecords(void* records, void* cursor) { return 0; }
  virtual KRVSTATUS MergeToOther(CDIFFNodeData* target, uint8_t mode) { return 0; }
  virtual KRVSTATUS DeleteOnThisSide(int32_t unused) { return 0; }
  // Signs the note again when it was signed, compiles its script when asked, and saves it.
  // A failed compile puts the restored, uncompiled note into *note and saves nothing.
  virtual KRVSTATUS UpdateNote(NOTEHANDLE* note, bool recompile);
  virtual bool IsInsideComposite() const { return false; }

  // ---- Shared with the subclasses ----
  // The keys of the children, pointing into them (valid while they live).
  static void CollectChildKeys(const NodeDataList& children, std::vector<const char*>& keys);
  // In place by display text, code unit order, Shell sort with gaps 1, 4, 13, ...
  static void SortNodeDataList(NodeDataList& children);
  // The first gap SortNodeDataList uses for `count` children.
  static size_t FirstSortGap(size_t count);

  // ---- Formatters: each appends lines at the current depth and leaves it as it was ----
  // Numbers.
  void AddPropertyByte(KRVSTATUS label, uint32_t value);
  void AddPropertyWord(KRVSTATUS label, uint32_t value);
  void AddPropertyShort(KRVSTATUS label, uint32_t value);
  void AddPropertyDword(KRVSTATUS label, uint32_t value);
  void AddPropertyNumber(KRVSTATUS label, double value);
  void AddPropertyBool(KRVSTATUS label, uint32_t value);
  void AddPropertyByteArray(KRVSTATUS label, const uint8_t* values, size_t count);
  void AddPropertyWordArray(KRVSTATUS label, const uint16_t* values, size_t count);
  void AddPropertyDwordArray(KRVSTATUS label, const uint32_t* values, size_t count);
  void AddPropertySize(KRVSTATUS label, const uint16_t values[2]);
  void AddPropertyRect(KRVSTATUS label, int32_t left, int32_t top, int32_t right, int32_t bottom);
  void AddValueHex16(uint32_t value);
  void AddValueHex32(uint32_t value);
  // Messages, tables and flags.
  void AddPropertyMessage(KRVSTATUS label, KRVSTATUS valueId);
  void AddPropertyFlags(KRVSTATUS label, uint32_t value, const NodeFlagEntry* table);
  void AddPropertyEnum(KRVSTATUS label, uint32_t value, const NodeEnumEntry* table, KRVSTATUS fallbackId);
  // Colours and fonts.
  void AddPropertyColor(KRVSTATUS label, uint16_t index);
  void AddPropertyColorValue(const uint8_t value[6]);
  void AddColorValueFlags(uint16_t flags);
  void AddPropertyRGB(KRVSTATUS label, uint32_t value);
  void AddPropertyFontId(KRVSTATUS label, uint32_t fontId);
  void AddFontAttributes(uint32_t fontId);
  // Texts and bytes read through the checked reader, which they advance as they say. A
  // field cut by the end of the value shows the lines so far and one error line.
  void AddPropertyQuotedText(KRVSTATUS label, CKRVRecordReader& reader, uint16_t length);
  void AddPropertyMultiLineText(KRVSTATUS label, CKRVRecordReader& reader, uint16_t length);
  // Reads from a copy: the caller steps over the block.
  void AddPropertyStringList(KRVSTATUS label, const CKRVRecordReader& reader, uint16_t length);
  void AddPropertyTextList(KRVSTATUS label, CKRVRecordReader& reader, uint16_t length);
  void AddPropertyValueText(KRVSTATUS label, CKRVRecordReader& reader, uint16_t length);
  void AddPropertyFormula(KRVSTATUS label, CKRVRecordReader& reader, uint16_t length);
  void AddPropertyHexDump(KRVSTATUS label, CKRVRecordReader& reader, uint16_t count);
  // Platform values.
  void AddPropertyTimeDate(KRVSTATUS label, const TIMEDATE& time);
  void AddPropertyGuid(KRVSTATUS label, const uint8_t guid[16]);
  void AddPropertyNoteLink(KRVSTATUS label, const uint8_t link[40]);
  void AddPropertyElementHeader(const void* unused, const uint8_t header[20]);
  void AddPropertyNumberFormat(KRVSTATUS label, const uint8_t format[4]);
  void AddPropertyTimeFormat(KRVSTATUS label, const uint8_t format[4]);
  void AddPropertyDateFormat(uint8_t value);
  void AddPropertyDataType(KRVSTATUS label, uint16_t type);
  void AddPropertyClipboardFormat(KRVSTATUS label, uint16_t value);
  void AddPropertyImageType(KRVSTATUS label, uint16_t value);
  void AddPropertyThemeSetting(uint16_t value);
  void AddPropertyActionType(uint32_t value);
  // Label 0 is "Event type"; NO_LABEL writes the bare text.
  void AddPropertyEventType(uint16_t value, KRVSTATUS label);
  void AddPropertySimpleActionType(uint16_t signature);
  // The modify-field simple action at the reader (read from a copy); the caller advances
  // by its total length.
  void AddPropertyModifyFieldRecord(KRVSTATUS label, const CKRVRecordReader& reader);

  // The line list, for the classes' GetPropertyLines.
  PropertyLineList& Lines() { return m_lines; }
  const PropertyLineList& Lines() const { return m_lines; }

  // ---- Fields ----
  CKRVString m_key;                // its part before the first line feed is the display text
  uint16_t m_dataType = 0;         // filter key 1
  bool m_recordFilter = false;     // PassesFilter asks the record filter
  uint16_t m_signature = 0;        // filter key 2
  bool m_hasChildren = false;      // answered by the classes that set it
  bool m_fileDataText = false;     // a file-data item's value is shown as text
  bool m_fileDataUtf8 = false;     // and that text is UTF-8
  DBHANDLE m_db = NULLHANDLE;      // not owned
  NOTEHANDLE m_note = NULLHANDLE;  // not owned
  CDIFFNodeData* m_parent = nullptr;

 protected:
  PropertyLineList m_lines;

 private:
  // LABEL + value at the current depth.
  void AddLabelled(KRVSTATUS label, const char* value);
  void AddLabelAlone(KRVSTATUS label);
  // A plain line one level deeper.
  void AddDeeperLine(const char* text);
  // The next `length` bytes, or null after the label (when not 0) and an error line.
  const uint8_t* TakeField(CKRVRecordReader& reader, uint16_t length, KRVSTATUS label);
};

// The name of a platform item data type.
void DataTypeName(uint16_t type, CKRVString& out);
