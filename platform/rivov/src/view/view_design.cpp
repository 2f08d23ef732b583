// Reading a view's design from its note.
#include "view/view_design.h"

#include <charconv>

#include "formula/formula_layout.h"
#include "item/item_access.h"
#include "note/note_access.h"
#include "rivov/collection.h"
#include "rivov/formula_codes.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/ods.h"

namespace rivov::view {

namespace {

// The value of the first instance of `name` (type word first); false when absent.
bool ReadItem(NOTEHANDLE note, std::string_view name, std::vector<uint8_t>* value) {
  // The two bytes of the type word must be present: TypeOf reads them, and callers skip them with
  // begin() + 2 and size() - 2.
  return CopyItemValue(note, name, value) && value->size() >= 2;
}

uint16_t TypeOf(const std::vector<uint8_t>& value) { return ReadU16(value.data()); }

// Column names from the summary records of a compiled formula.
void ReadSummaryNames(ViewDesign* design) {
  std::vector<formula::FormulaRecord> records;
  // Unreadable records leave summary_names empty without failing the view.
  if (!formula::ReadRecords(design->formula, &records)) return;
  for (const auto& record : records)
    if (record.type == FORMULA_RECORD_SUMMARY_ITEM) design->summary_names.emplace_back(record.name);
}

}  // namespace

// The value holds the table format, then `count` column formats, then each column's texts in the
// same order: name, title, formula, constant. Columns are added as they are parsed, so a false
// return can leave the earlier ones in `design`.
bool ParseViewFormat(const uint8_t* data, size_t size, ViewDesign* design) {
  const size_t table = OdsLength(ODS_VIEW_TABLE_FORMAT);
  const size_t column = OdsLength(ODS_VIEW_COLUMN_FORMAT);
  // The fixed offsets read below end at byte 8 of the table format and byte 12 of a column format.
  if (size < table || table < 8 || column < 12) return false;
  const uint16_t count = ReadU16(data + 2);
  const uint16_t table_flags = ReadU16(data + 6);
  design->hierarchy = !(table_flags & kTableFlat);
  // With room for four whole column formats, a count of 5 is refused here, before `texts` is
  // computed from it.
  if ((size - table) / column < count) return false;
  size_t texts = table + count * column;
  for (uint16_t i = 0; i < count; ++i) {
    const uint8_t* format = data + table + i * column;
    ViewColumn result;
    result.flags = ReadU16(format + 2);
    const size_t name = ReadU16(format + 4), title = ReadU16(format + 6);
    const size_t code = ReadU16(format + 8), constant = ReadU16(format + 10);
    // `texts` never passes `size`, as each round adds only lengths checked here, so the
    // subtraction cannot wrap.
    if (size - texts < name + title + code + constant) return false;
    const uint8_t* at = data + texts;
    result.item_name.assign(reinterpret_cast<const char*>(at), name);
    // The title is stepped over, not kept.
    at += name + title;
    result.formula.assign(at, at + code);
    at += code;
    result.constant.assign(at, at + constant);
    texts += name + title + code + constant;
    design->columns.push_back(std::move(result));
  }
  return true;
}

STATUS ReadViewDesign(DBHANDLE db, NOTEID view_id, ViewDesign* design) {
  *design = ViewDesign{};
  // The design collection is answered without opening a note; its formula and columns stay empty.
  if (view_id == NOTEID_DESIGN_COLLECTION) {
    design->class_mask = NOTE_CLASS_ALLNONDATA;
    design->all_summary = true;
    return NOERROR;
  }
  NOTEHANDLE note = NULLHANDLE;
  STATUS status = OpenNoteForPlatform(db, view_id, &note);
  if (status != NOERROR) return status;
  uint16_t note_class = 0;
  NoteHeaderGet(note, NOTE_FIELD_CLASS, &note_class);
  if (!(note_class & (NOTE_CLASS_VIEW | NOTE_CLASS_DESIGN))) {
    NoteClose(note);
    return STATUS_COLLECTION_NOT_A_VIEW;
  }
  std::vector<uint8_t> value;
  if (ReadItem(note, "$Formula", &value) && TypeOf(value) == TYPE_FORMULA) {
    design->formula.assign(value.begin() + 2, value.end());
    ReadSummaryNames(design);
  }
  if (ReadItem(note, "$FormulaClass", &value) && TypeOf(value) == TYPE_TEXT) {
    uint32_t mask = 0;
    const char* text = reinterpret_cast<const char*>(value.data() + 2);
    auto [end, error] = std::from_chars(text, text + value.size() - 2, mask);
    // Text that is no number, zero or a value such as 70000, too large for 16 bits, leaves the
    // default class mask of documents.
    if (error == std::errc() && mask != 0 && mask <= 0xFFFF) design->class_mask = static_cast<uint16_t>(mask);
  }
  // Damage only sets the status, so the note is still closed below. A missing item or one of
  // another type is no error and leaves the view without columns.
  if (ReadItem(note, "$ViewFormat", &value) && TypeOf(value) == TYPE_VIEW_FORMAT &&
      !ParseViewFormat(value.data() + 2, value.size() - 2, design))
    status = STATUS_VIEW_DAMAGED;
  design->all_summary = design->summary_names.empty() && design->columns.empty();
  NoteClose(note);
  return status;
}

}  // namespace rivov::view
