// Link targets and image-resource references of design elements.
#include "writers/LinkProperties.h"

#include <cstdio>
#include <memory>
#include <string>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/items/LittleEndianWords.h"
#include "core/messages/MessageText.h"
#include "design/itemvalues/ItemComposite.h"
#include "model/QordMessageIds.h"
#include "render/code/CodeRichText.h"
#include "render/code/FormulaText.h"
#include "render/writer/RichTextField.h"
#include "richtext/buffer/RecordReader.h"
#include "richtext/records/CDHRef.h"
#include "rivov/ods.h"
#include "writers/ImageRecords.h"
#include "xref/FieldCrossReference.h"

namespace {

// Special databases, named by the low word of the replica id when the reference says so.
constexpr uint32_t kSpecialDatabase = 0x80;
// Matched against the first half of a replica id; the other half plays no part in the match.
struct SpecialDatabase {
  uint32_t lowWord;
  const char* name;
};
constexpr SpecialDatabase kSpecialDatabases[] = {{3584, "Mail"}, {3585, "NAB"}, {3586, "Sub"}, {3587, "Book"}};

// Named-element classes by the reference's class field.
struct ElementClass {
  // Compared with the 16-bit little-endian word at RESOURCE_CLASS in the reference's fixed part.
  uint16_t value;
  const char* name;
};
constexpr ElementClass kElementClasses[] = {{2, "View"},     {3, "Form"},  {4, "Navigator"}, {6, "Frameset"},
                                            {7, "Page"},     {20, "Folder"}, {22, "Outline"}};

// The reference types with a type text; any other writes its items empty.
struct ReferenceType {
  uint16_t type;
  const char* name;
};
constexpr ReferenceType kReferenceTypes[] = {{RESOURCE_TYPE_URL, "URL"},
                                             {RESOURCE_TYPE_LINK, "RivovLink"},
                                             {RESOURCE_TYPE_NAMED_ELEMENT, "NamedElement"},
                                             {RESOURCE_TYPE_FORMULA, "Action"}};

// The options InsertImageResourceRecords is called with for a reference's picture.
constexpr uint32_t kReferenceImageOptions = IMAGE_INSERT_GRAPHIC | IMAGE_INSERT_HEADER;

// The part is bounded by its length, not by a terminator; with length 0 the pointer is not read,
// so an absent part gives an empty string.
std::string Text(const uint8_t* bytes, uint16_t length) {
  return length ? std::string(reinterpret_cast<const char*>(bytes), length) : std::string();
}

// The main part: formula text (the formula's fields fed to the cross-reference) or text.
CKRVString MainText(const ResourceParts& parts, FieldCrossReference* xref) {
  if (!(parts.flags & RESOURCE_MAIN_IS_FORMULA)) return CKRVString(Text(parts.main, parts.mainLength).c_str());
  if (xref) xref->ScanFormula(parts.main, parts.mainLength);
  CKRVString text;
  DecompileFormula(parts.main, parts.mainLength, &text);
  return text;
}

bool IsZero(const DBID& id) { return id.Innards[0] == 0 && id.Innards[1] == 0; }

void WriteText(NOTEHANDLE note, const std::string& name, const std::string& text) {
  WriteTextItem(note, name.c_str(), CKRVString(text.c_str()));
}

const char* TypeName(uint16_t type) {
  for (const ReferenceType& known : kReferenceTypes)
    if (known.type == type) return known.name;
  // Null makes WriteLinkProperties write an empty type and leave the value unread.
  return nullptr;
}

}  // namespace

// The reference's flag is not tested here, so callers check kSpecialDatabase first. A first half
// of 3585 gives "NAB" whatever the second half holds.
const char* SpecialDatabaseName(const DBID& id) {
  for (const SpecialDatabase& database : kSpecialDatabases)
    if (database.lowWord == id.Innards[0]) return database.name;
  return nullptr;
}

// Class 20 gives "Folder"; 5 is not in the table and gives the loaded message text.
std::string ElementClassName(uint16_t value) {
  for (const ElementClass& known : kElementClasses)
    if (known.value == value) return known.name;
  CKRVString unknown;
  LoadMessageString(MSG_QORD_UNKNOWN, &unknown);
  return unknown.GetText();
}

namespace {

// The named element's database text (or its database link) and class.
void DescribeNamedElement(NOTEHANDLE note, const std::string& prefix, const ResourceParts& parts,
                          std::string* database, std::string* className) {
  const DBID replicaId = ReferenceReplicaId(parts);
  // The caller has already put the file hint into `database`. A hint that is not empty wins, and
  // then neither the replica id text nor the link is written.
  if (database->empty()) {
    // Zero is tested before the special flag, so a zero id means the current database even when
    // that flag is set.
    if (IsZero(replicaId)) {
      *database = "Current";
    } else if (parts.flags & kSpecialDatabase) {
      // With the flag set but an id the table lacks, the database text stays empty and no link is
      // written in its place.
      const char* special = SpecialDatabaseName(replicaId);
      *database = special ? special : "";
    } else {
      WriteDatabaseLink(note, prefix, replicaId);
    }
  }
  // This comes last because a computed element name overrides the file hint and whatever the
  // replica id gave.
  if (parts.flags & RESOURCE_MAIN_IS_FORMULA) *database = "Current";
  *className = ElementClassName(ReadLittleWord(parts.fixed + RESOURCE_CLASS));
}

// The picture of an image resource of the current database as the item `itemName`; a
// resource that cannot be inserted gets " (Not found)" after its name.
void WriteReferencedImage(CQORDNode* element, NOTEHANDLE note, const char* itemName, CKRVString* shown) {
  // A composite item value with only its type word, low byte first, and no records: the empty list
  // that the image records are inserted into.
  const uint8_t emptyValue[2] = {TYPE_COMPOSITE & 0xFF, TYPE_COMPOSITE >> 8};
  KRVSTATUS empty = 0;
  CKRVItemComposite images(emptyValue, sizeof emptyValue, &empty);
  CompositeRecordList& records = images.GetRecords();
  auto at = records.begin();
  uint32_t high = 1, wide = 1, flags = 0;
  // Width and height of 0 ask for the size to be measured from the picture. The name must still be
  // bare here, since the suffix is appended to the same string only after a failure.
  if (InsertImageResourceRecords(element, shown->GetText(), 0, 0, records, &at, &high, &wide, false, &flags,
                                 kReferenceImageOptions) != 0) {
    CKRVString notFound;
    LoadMessageString(MSG_QORD_NOT_FOUND_SUFFIX, &notFound);
    shown->Append(notFound);
  }
  // Reached after a failed insert too, so the item is written in both cases.
  images.WriteToNote(note, itemName, 0);
}

}  // namespace

DBID ReferenceReplicaId(const ResourceParts& parts) {
  DBID replicaId{};
  CKRVRecordReader reader(parts.prefix, parts.prefixLength);
  // A prefix too short for a whole id gives zero, just as another reference type does, and callers
  // read zero as the current database.
  if (parts.type != RESOURCE_TYPE_NAMED_ELEMENT || !reader.ReadOds(ODS_DBID, &replicaId)) return DBID{};
  return replicaId;
}

void WriteDatabaseLink(NOTEHANDLE note, const std::string& prefix, const DBID& replicaId) {
  std::unique_ptr<CKRVRichTextField> field;
  // Each step runs only if the one before it succeeded: the $Links entry is added only once the
  // field holding the link is on the note. A failure here does not stop the text below from being
  // written.
  if (!IsZero(replicaId) && CKRVRichTextField::Create(LINK_FIELD_SIZE, note, (prefix + "DbLink").c_str(), &field) == 0 &&
      field->AppendDocLink(replicaId, 0) == 0 && field->AppendToNote(0) == 0)
    field->AppendLinksItem();
  char text[32];
  // The second half is printed first: Innards {0xE01, 0x852561} gives "00852561:00000E01". A zero
  // id still gets its text, all zeros.
  std::snprintf(text, sizeof text, "%08lX:%08lX", static_cast<unsigned long>(replicaId.Innards[1]),
                static_cast<unsigned long>(replicaId.Innards[0]));
  WriteText(note, prefix + "RepID", text);
}

KRVSTATUS DeleteLinkTargetItems(NOTEHANDLE note, const char* prefix) {
  // Results of the single deletions are ignored, so an item that does not exist changes nothing.
  for (const char* suffix : {"Type", "Class", "Database", "Server", "RepID", "Value", "DbLink"})
    DeleteItemAll(note, (std::string(prefix) + suffix).c_str());
  return 0;
}

KRVSTATUS WriteLinkProperties(NOTEHANDLE note, const char* prefix, const CKRVCDRecord& reference,
                              FieldCrossReference* xref) {
  const std::string name(prefix);
  // Deleting comes before parsing, so a reference that cannot be read leaves no values from an
  // earlier run behind.
  DeleteLinkTargetItems(note, prefix);
  ResourceParts parts;
  if (ReadResourceParts(reference.GetData(), reference.GetLength(), &parts) != 0) return 0;
  std::string database = Text(parts.fileHint, parts.fileHintLength), className;
  const char* type = TypeName(parts.type);
  CKRVString value;
  // Must run before the writes below, as it fills in the class and may replace the database text.
  if (parts.type == RESOURCE_TYPE_NAMED_ELEMENT) DescribeNamedElement(note, name, parts, &database, &className);
  // A database link or an unknown type keeps an empty value, and its formula fields are not fed to
  // the cross-reference.
  if (parts.type != RESOURCE_TYPE_LINK && type) value = MainText(parts, xref);
  WriteText(note, name + "Type", type ? type : "");
  WriteText(note, name + "Class", className);
  WriteText(note, name + "Database", database);
  WriteText(note, name + "Server", Text(parts.serverHint, parts.serverHintLength));
  // An unknown type is stored as plain text even when its formula flag is set.
  const bool formula = type && (parts.flags & RESOURCE_MAIN_IS_FORMULA);
  CreateCodeCompoundText(note, (name + "Value").c_str(), value, formula ? CODE_FORMULA : 0);
  return 0;
}

KRVSTATUS WriteImageResourceReference(CQORDNode* element, NOTEHANDLE note, const char* prefix,
                                      const CKRVCDRecord& reference, FieldCrossReference* xref) {
  const std::string name(prefix);
  // The empty suffix deletes the item named by the prefix itself, which holds the image records.
  for (const char* suffix : {"Database", "Server", "RepID", "DbLink", "Name", "Formula", ""})
    DeleteItemAll(note, (name + suffix).c_str());
  ResourceParts parts;
  if (ReadResourceParts(reference.GetData(), reference.GetLength(), &parts) != 0) return 0;
  const DBID replicaId = ReferenceReplicaId(parts);
  // Also true for a reference that is not a named element or whose prefix is too short, because
  // ReferenceReplicaId returns zero for both.
  const bool current = IsZero(replicaId);
  if (current) {
    WriteText(note, name + "Database", "Current");
  } else if (parts.flags & kSpecialDatabase) {
    // An id the table lacks leaves no database item at all, whereas WriteLinkProperties writes an
    // empty one.
    if (const char* special = SpecialDatabaseName(replicaId)) WriteText(note, name + "Database", special);
  } else {
    // Hints are written only when present, so an empty one leaves its item deleted.
    if (parts.serverHintLength) WriteText(note, name + "Server", Text(parts.serverHint, parts.serverHintLength));
    if (parts.fileHintLength) WriteText(note, name + "Database", Text(parts.fileHint, parts.fileHintLength));
    WriteDatabaseLink(note, name, replicaId);
  }
  CKRVString shown;
  if (parts.flags & RESOURCE_MAIN_IS_FORMULA) {
    // A computed name is known only when the formula runs, so a fixed text stands in for it and no
    // picture is copied.
    LoadMessageString(MSG_QORD_COMPUTED, &shown);
    CreateCodeCompoundText(note, (name + "Formula").c_str(), MainText(parts, xref), CODE_FORMULA);
  } else {
    shown = MainText(parts, xref);
    // Only the current database's images are copied in; for another database the name alone is
    // stored.
    if (current) WriteReferencedImage(element, note, name.c_str(), &shown);
  }
  // Written last because WriteReferencedImage may have added the not-found suffix: "Logo" then
  // becomes "Logo (Not found)".
  WriteTextItem(note, (name + "Name").c_str(), shown);
  return 0;
}
