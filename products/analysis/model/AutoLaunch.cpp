// The auto-launch items of a form or page, from the first record of its $AUTOLAUNCH item.
#include <string>
#include <vector>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "design/itemvalues/ItemComposite.h"
#include "items/NameListItem.h"
#include "model/AnalyzerServices.h"
#include "model/RecordKinds.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "rivov/ods.h"
#include "writers/KeywordTables.h"

namespace {

// The auto-launch record's fields (memory form of the platform's structure).
enum : uint16_t {
  LAUNCH_OBJECT_TYPE = 4,
  LAUNCH_HIDE_FLAGS = 8,
  LAUNCH_WHEN_FLAGS = 12,
  LAUNCH_OLE_FLAGS = 16,
  LAUNCH_COPY_FLAGS = 20,
  // Length in bytes of the field name, which is taken from the data behind the fixed part.
  LAUNCH_FIELD_NAME_LENGTH = 32,
};

// Object types; only OLE objects have the further items.
struct ObjectType {
  uint32_t type;
  const char* word;
  bool ole;
};
// The values look like bits but are compared whole, so a type of 3 matches no entry and is written
// as "Unknown".
constexpr ObjectType kObjectTypes[] = {{0, "None", false}, {1, "OLE_Class", true}, {2, "OLE", true},
                                       {4, "Link", false}, {8, "Attachment", false}, {16, "URL", false}};

constexpr uint32_t kOleInPlace = 0x1, kOleModal = 0x2;
constexpr uint32_t kCopyToNoField = 0x1, kCopyToFirstField = 0x2, kCopyToNamedField = 0x4;
constexpr BitKeyword kWhenFlags[] = {{0x1, "Creating"}, {0x2, "Editing"}, {0x4, "Reading"}};
// The three low bits are for opening, the next three for closing, both in the order create, edit,
// read.
constexpr BitKeyword kHideFlags[] = {{0x01, "OpenCreate"},  {0x02, "OpenEdit"},  {0x04, "OpenRead"},
                                     {0x08, "CloseCreate"}, {0x10, "CloseEdit"}, {0x20, "CloseRead"}};

// Every item this writer makes, removed before it writes them again.
constexpr const char* kAutoLaunchItems[] = {"ffrlType", "ffrlOLEOptions", "ffrlOLEField", "ffrlOLEWhen",
                                            "ffrlOLEHide"};

void WriteText(NOTEHANDLE note, const char* item, const char* text) { WriteTextItem(note, item, CKRVString(text)); }

// The field the object is copied to: its name, "First" or "None"; nothing when unsaid.
void WriteOleField(NOTEHANDLE note, RecordFixedPart& launch) {
  // The bits are tested by precedence: a named field wins over the first field, which wins over
  // none. A value of 0x6 writes the stored name, 0x3 writes "First", and 0 writes no item.
  const uint32_t copy = launch.Dword(LAUNCH_COPY_FLAGS);
  if (copy & kCopyToNamedField) {
    const uint16_t length = launch.Word(LAUNCH_FIELD_NAME_LENGTH);
    const uint8_t* name = nullptr;
    // The length comes from the record, so the name is used only if Take can supply that many
    // bytes. It is copied by length first because the stored name need not end in a zero byte.
    if (launch.Cursor().Take(length, &name))
      WriteTextItem(note, "ffrlOLEField", CKRVString(std::string(reinterpret_cast<const char*>(name), length).c_str()));
  } else if (copy & (kCopyToNoField | kCopyToFirstField)) {
    WriteText(note, "ffrlOLEField", copy & kCopyToFirstField ? "First" : "None");
  }
}

void WriteOleItems(NOTEHANDLE note, RecordFixedPart& launch) {
  const uint32_t ole = launch.Dword(LAUNCH_OLE_FLAGS);
  // In place wins when both bits are set; with neither, no options item is written.
  if (ole & (kOleInPlace | kOleModal)) WriteText(note, "ffrlOLEOptions", ole & kOleInPlace ? "In_Place" : "Modal");
  WriteOleField(note, launch);
  std::vector<CKRVString> when, hide;
  AddBitKeywords(launch.Dword(LAUNCH_WHEN_FLAGS), kWhenFlags, &when);
  WriteNameListItem(note, "ffrlOLEWhen", when);
  AddBitKeywords(launch.Dword(LAUNCH_HIDE_FLAGS), kHideFlags, &hide);
  WriteNameListItem(note, "ffrlOLEHide", hide);
}

}  // namespace

KRVSTATUS WriteAutoLaunchProperties(NOTEHANDLE note, NOTEHANDLE designNote) {
  // Done before the early returns below, so a design note that no longer has a usable $AUTOLAUNCH
  // item doesn't keep the results of an earlier analysis.
  for (const char* item : kAutoLaunchItems) DeleteItemAll(note, item);
  KRVSTATUS status = 0;
  CKRVItemComposite item(designNote, "$AUTOLAUNCH", &status);
  // The empty test guards front(), which is undefined on an empty list. Nothing to launch is no
  // error, hence 0.
  if (status || item.GetRecords().empty()) return 0;
  // A reference into `item`, which therefore has to live until the record has been read.
  const CKRVCDRecord& record = *item.GetRecords().front();
  if (record.GetKind() != CD_KIND_AUTO_LAUNCH) return 0;
  RecordFixedPart launch({record.GetData(), record.GetLength()}, ODS_DOC_AUTOLAUNCH);
  if (!launch.IsRead()) return 0;
  const uint32_t type = launch.Dword(LAUNCH_OBJECT_TYPE);
  // Stays null for a type outside the table; then "Unknown" is written and the OLE items are left
  // out.
  const ObjectType* known = nullptr;
  for (const ObjectType& entry : kObjectTypes)
    if (entry.type == type) known = &entry;
  WriteText(note, "ffrlType", known ? known->word : "Unknown");
  if (known && known->ole) WriteOleItems(note, launch);
  return 0;
}
