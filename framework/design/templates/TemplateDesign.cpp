/*
 * Creates a database file, writes form and view notes into it through the platform's C calls, and
 * runs such a build as a command-line program. A note is made in memory by NewDesignNote, given
 * its items and saved as the last step, so an earlier failure returns its status and leaves that
 * note unsaved. Formulas are compiled into memory blocks and copied out as bytes before they go
 * into an item. CreateTemplateDatabase comes first, since both Add functions need its open handle,
 * and RunTemplateProgram starts the platform before the build and ends it afterwards.
 */
#include "design/templates/TemplateDesign.h"

#include <cstdio>
#include <cstring>

#include "core/handles/INAPHandle.h"
#include "core/items/ItemText.h"
#include "rivov/rivov.h"

namespace {

// Items of the design notes.
constexpr char FIELDS_ITEM[] = "$Fields";
constexpr char FORMULA_ITEM[] = "$Formula";
constexpr char FORMULA_CLASS_ITEM[] = "$FormulaClass";
constexpr char VIEW_FORMAT_ITEM[] = "$ViewFormat";
constexpr char VIEW_DOCUMENTS_CLASS[] = "1";

// Offsets in the view format's table part and in each column's part (the platform's
// on-disk layout: item name, title, formula and constant follow all column parts).
enum : size_t {
  // Each offset is that of a two-byte field. The column offsets count from the start of the
  // column's own part, so ViewFormat adds them to `at`.
  TABLE_COLUMN_COUNT = 2,
  TABLE_FLAGS = 6,
  COLUMN_FLAGS = 2,
  COLUMN_ITEM_LENGTH = 4,
  COLUMN_TITLE_LENGTH = 6,
  COLUMN_FORMULA_LENGTH = 8,
};

// The length leaves out the closing NUL and must fit 16 bits, so texts have to stay below 65,536
// bytes.
uint16_t Length16(const char* text) { return static_cast<uint16_t>(std::strlen(text)); }

// Writes the low byte first: 0x0102 becomes 02 01. It does not grow the vector, so `at + 1` must
// already be inside it.
void Put16(std::vector<uint8_t>& bytes, size_t at, size_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// The handle counts as owned only after a successful compile. The length given back here is
// dropped, because AppendSelection still adds items to the formula and FormulaBytes asks for the
// size afterwards.
KRVSTATUS Compile(const char* text, CINAPMemoryHandle& formula) {
  uint16_t length = 0;
  const KRVSTATUS status =
      FormulaCompile(text, Length16(text), nullptr, 0, &formula.handle, &length, nullptr, nullptr, nullptr);
  formula.owns = status == NOERROR;
  return status;
}

// A compiled formula's bytes (none when the block cannot be read).
std::vector<uint8_t> FormulaBytes(const CINAPMemoryHandle& formula) {
  uint16_t length = 0;
  if (FormulaSizeGet(formula.handle, &length) != NOERROR) return {};
  const auto* bytes = static_cast<const uint8_t*>(MemLock(formula.handle));
  // The copy has to be finished before the unlock, since the pointer holds only while the block is
  // locked.
  std::vector<uint8_t> copy = bytes ? std::vector<uint8_t>(bytes, bytes + length) : std::vector<uint8_t>{};
  MemUnlock(formula.handle);
  return copy;
}

KRVSTATUS NewDesignNote(DBHANDLE db, uint16_t noteClass, const char* title, CINAPNoteHandle& open) {
  if (KRVSTATUS status = NoteCreate(db, &open.handle)) return status;
  // Ownership is marked before the next calls, so a failure in them leaves the new note to the
  // wrapper.
  open.owns = true;
  if (KRVSTATUS status = NoteHeaderSet(open.handle, NOTE_FIELD_CLASS, &noteClass)) return status;
  return ItemSetText(open.handle, FIELD_TITLE, title, Length16(title));
}

// The selection formula with every column's item as a summary item.
KRVSTATUS AppendSelection(NOTEHANDLE note, const TemplateView& view) {
  CINAPMemoryHandle selection;
  if (KRVSTATUS status = Compile(view.selection, selection)) return status;
  // The items must be added before the bytes are copied, or the stored formula would lack them.
  for (const TemplateViewColumn& column : view.columns)
    if (KRVSTATUS status = FormulaSummaryItemAdd(selection.handle, column.item, Length16(column.item))) return status;
  const std::vector<uint8_t> bytes = FormulaBytes(selection);
  // No bytes means the block could not be read; failing here avoids writing an empty formula item.
  if (bytes.empty()) return STATUS_INVALID_HANDLE;
  return ItemAppend(note, ITEM_SUMMARY, FORMULA_ITEM, Length16(FORMULA_ITEM), TYPE_FORMULA, bytes.data(),
                    static_cast<uint32_t>(bytes.size()));
}

// The view format: the table part, a part per column, then each column's item, title and
// compiled formula.
KRVSTATUS ViewFormat(const TemplateView& view, std::vector<uint8_t>& bytes) {
  const size_t table = OdsLength(ODS_VIEW_TABLE_FORMAT), columnSize = OdsLength(ODS_VIEW_COLUMN_FORMAT);
  // Zero-filling covers the fields that are not set below, and gives Put16 its room.
  bytes.assign(table + view.columns.size() * columnSize, 0);
  Put16(bytes, TABLE_COLUMN_COUNT, view.columns.size());
  Put16(bytes, TABLE_FLAGS, view.tableFlags);
  std::vector<uint8_t> texts;
  for (size_t index = 0; index < view.columns.size(); ++index) {
    const TemplateViewColumn& column = view.columns[index];
    std::vector<uint8_t> code;
    if (column.formula) {
      CINAPMemoryHandle formula;
      if (KRVSTATUS status = Compile(column.formula, formula)) return status;
      code = FormulaBytes(formula);
    }
    const size_t at = table + index * columnSize;
    Put16(bytes, at + COLUMN_FLAGS, column.flags);
    Put16(bytes, at + COLUMN_ITEM_LENGTH, std::strlen(column.item));
    Put16(bytes, at + COLUMN_TITLE_LENGTH, std::strlen(column.title));
    Put16(bytes, at + COLUMN_FORMULA_LENGTH, code.size());
    // The texts wait in their own buffer because they follow the last column part. Only the
    // lengths above separate them: item "Form" with title "Type" and no formula gives the lengths
    // 4, 4 and 0 and adds "FormType".
    texts.insert(texts.end(), column.item, column.item + std::strlen(column.item));
    texts.insert(texts.end(), column.title, column.title + std::strlen(column.title));
    texts.insert(texts.end(), code.begin(), code.end());
  }
  bytes.insert(bytes.end(), texts.begin(), texts.end());
  return NOERROR;
}

}  // namespace

KRVSTATUS CreateTemplateDatabase(const char* path, const char* title, const char* templateName, DBHANDLE* db) {
  *db = NULLHANDLE;
  if (KRVSTATUS status = DbCreateFile(path, DBCLASS_NOTEFILE, 1)) return status;
  // Once this succeeds, `*db` stays open even if setting the title or template name fails, so the
  // caller must close it on an error too.
  if (KRVSTATUS status = DbOpenByPath(path, db)) return status;
  char info[DB_INFO_SIZE] = {};
  KRVSTATUS status = DbInfoFieldSet(info, sizeof info, INFOFIELD_TITLE, title);
  if (status == NOERROR) status = DbInfoFieldSet(info, sizeof info, INFOFIELD_CLASS, templateName);
  // Both fields are gathered in the buffer first and written to the database in one call, which is
  // skipped when either did not go in.
  if (status == NOERROR) status = DbInfoSet(*db, info);
  return status;
}

KRVSTATUS AddTemplateForm(DBHANDLE db, const TemplateForm& form) {
  CINAPNoteHandle open;
  if (KRVSTATUS status = NewDesignNote(db, NOTE_CLASS_FORM, form.title, open)) return status;
  std::vector<CKRVString> fields;
  for (const char* field : form.fields) fields.emplace_back(field);
  if (KRVSTATUS status = WriteTextListFromList(open.handle, FIELDS_ITEM, fields)) return status;
  return NoteSave(open.handle, 0);
}

KRVSTATUS AddTemplateView(DBHANDLE db, const TemplateView& view) {
  CINAPNoteHandle open;
  if (KRVSTATUS status = NewDesignNote(db, NOTE_CLASS_VIEW, view.title, open)) return status;
  if (KRVSTATUS status = ItemSetText(open.handle, FORMULA_CLASS_ITEM, VIEW_DOCUMENTS_CLASS, Length16(VIEW_DOCUMENTS_CLASS)))
    return status;
  if (KRVSTATUS status = AppendSelection(open.handle, view)) return status;
  std::vector<uint8_t> format;
  if (KRVSTATUS status = ViewFormat(view, format)) return status;
  if (KRVSTATUS status = ItemAppend(open.handle, ITEM_SUMMARY, VIEW_FORMAT_ITEM, Length16(VIEW_FORMAT_ITEM),
                                    TYPE_VIEW_FORMAT, format.data(), static_cast<uint32_t>(format.size())))
    return status;
  return NoteSave(open.handle, 0);
}

int RunTemplateProgram(int argc, char** argv, const char* program, STATUS (*build)(const char* path)) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE (made in the data directory)\n", program);
    return 2;
  }
  if (STATUS status = RivovInit()) {
    std::fprintf(stderr, "%s: the platform did not start (status %u)\n", program, status);
    return 1;
  }
  const STATUS status = build(argv[1]);
  // The platform is ended whether or not the build succeeded, and before the status is looked at.
  RuntimeTerminate();
  if (status != NOERROR) {
    std::fprintf(stderr, "%s: %s: status %u\n", program, argv[1], status);
    return 1;
  }
  return 0;
}
