// Builds the suite's report template, the design every report database is made from: the
// forms of comparison reports and category headings and a view that lists the reports
// below their category headings. Run at build time with the platform's data directory
// (RIVOV_DATA) set to the output folder and the template's file name as the argument;
// products add their own forms to the same template.
#include <cstdio>
#include <cstring>
#include <vector>

#include "compare/report/ReportDocument.h"
#include "core/items/ItemText.h"
#include "rivov/rivov.h"

namespace {

// The template's identity: databases made from it name "KRVLogs" as their design template,
// and the report choosers accept only those.
constexpr char TEMPLATE_TITLE[] = "Korvane Reports";
constexpr char TEMPLATE_NAME[] = "KRVLogs";

// The view: its name and alias, which documents it shows, and its columns. Responses show
// below their parents (table flags 0), so report documents sit under their headings.
constexpr char VIEW_TITLE[] = "Reports|reports";
constexpr char VIEW_SELECTION[] = "SELECT Form = \"Varix Report\" | Form = \"Varix Category Heading\"";
constexpr char VIEW_DOCUMENTS_CLASS[] = "1";
constexpr uint16_t VIEW_TABLE_FLAGS = 0;
struct ViewColumn {
  const char* item;
  const char* title;
};
constexpr ViewColumn VIEW_COLUMNS[] = {
    {REPORT_ITEM_DESCRIPTION, "Description"},
    {REPORT_ITEM_DIFFERENCE_TYPE, "Difference"},
    {REPORT_ITEM_CREATED, "Created"},
    {REPORT_ITEM_OPTIONS, "Options"},
};

// Offsets in the view format's table part and in each column's part.
enum : size_t {
  TABLE_COLUMN_COUNT = 2,
  TABLE_FLAGS = 6,
  COLUMN_FLAGS = 2,
  COLUMN_ITEM_LENGTH = 4,
  COLUMN_TITLE_LENGTH = 6,
};

struct FormDesign {
  const char* title;
  std::vector<const char*> fields;
};
const FormDesign FORMS[] = {
    {REPORT_FORM_REPORT,
     {REPORT_ITEM_ELEMENT_TYPE, REPORT_ITEM_DESCRIPTION, REPORT_ITEM_OPTIONS, REPORT_ITEM_CREATED,
      REPORT_ITEM_LAST_MODIFIED_LEFT, REPORT_ITEM_LAST_MODIFIED_RIGHT, REPORT_ITEM_DIFFERENCE_TYPE,
      REPORT_ITEM_UNID_LEFT, REPORT_ITEM_UNID_RIGHT, REPORT_ITEM_BODY, REPORT_ITEM_LINKS}},
    {REPORT_FORM_CATEGORY, {REPORT_ITEM_ELEMENT_TYPE, REPORT_ITEM_DESCRIPTION, REPORT_ITEM_DIFFERENCE_TYPE}},
};
constexpr char FIELDS_ITEM[] = "$Fields";
constexpr char FORMULA_ITEM[] = "$Formula";
constexpr char FORMULA_CLASS_ITEM[] = "$FormulaClass";
constexpr char VIEW_FORMAT_ITEM[] = "$ViewFormat";

void Put16(std::vector<uint8_t>& bytes, size_t at, size_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

STATUS SetText(NOTEHANDLE note, const char* name, const char* text) {
  return ItemSetText(note, name, text, static_cast<uint16_t>(std::strlen(text)));
}

// A design note of the class with its title; the caller adds the rest and saves.
STATUS NewDesignNote(DBHANDLE db, uint16_t noteClass, const char* title, NOTEHANDLE* note) {
  if (STATUS status = NoteCreate(db, note)) return status;
  STATUS status = NoteHeaderSet(*note, NOTE_FIELD_CLASS, &noteClass);
  if (status == NOERROR) status = SetText(*note, FIELD_TITLE, title);
  return status;
}

STATUS SaveAndClose(NOTEHANDLE note, STATUS status) {
  if (status == NOERROR) status = NoteSave(note, 0);
  NoteClose(note);
  return status;
}

STATUS AddForm(DBHANDLE db, const FormDesign& form) {
  NOTEHANDLE note = NULLHANDLE;
  STATUS status = NewDesignNote(db, NOTE_CLASS_FORM, form.title, &note);
  if (!note) return status;
  std::vector<CKRVString> fields;
  for (const char* field : form.fields) fields.emplace_back(field);
  if (status == NOERROR) status = static_cast<STATUS>(WriteTextListFromList(note, FIELDS_ITEM, fields));
  return SaveAndClose(note, status);
}

// The selection formula with the columns' items as its summary items.
STATUS AppendSelection(NOTEHANDLE note) {
  DHANDLE formula = NULLHANDLE;
  uint16_t length = 0;
  STATUS status = FormulaCompile(VIEW_SELECTION, static_cast<uint16_t>(std::strlen(VIEW_SELECTION)), nullptr, 0,
                                 &formula, &length, nullptr, nullptr, nullptr);
  for (const ViewColumn& column : VIEW_COLUMNS)
    if (status == NOERROR)
      status = FormulaSummaryItemAdd(formula, column.item, static_cast<uint16_t>(std::strlen(column.item)));
  if (status == NOERROR) status = FormulaSizeGet(formula, &length);
  if (status == NOERROR) {
    const void* bytes = MemLock(formula);
    status = bytes ? ItemAppend(note, ITEM_SUMMARY, FORMULA_ITEM, static_cast<uint16_t>(std::strlen(FORMULA_ITEM)),
                                TYPE_FORMULA, bytes, length)
                   : STATUS_INVALID_HANDLE;
    MemUnlock(formula);
  }
  if (formula) MemFree(formula);
  return status;
}

// The view format: the table part, a part per column, then each column's item and title.
std::vector<uint8_t> ViewFormat() {
  const size_t table = OdsLength(ODS_VIEW_TABLE_FORMAT), column = OdsLength(ODS_VIEW_COLUMN_FORMAT);
  const size_t count = sizeof VIEW_COLUMNS / sizeof VIEW_COLUMNS[0];
  std::vector<uint8_t> bytes(table + count * column);
  Put16(bytes, TABLE_COLUMN_COUNT, count);
  Put16(bytes, TABLE_FLAGS, VIEW_TABLE_FLAGS);
  for (size_t index = 0; index < count; ++index) {
    const size_t at = table + index * column;
    Put16(bytes, at + COLUMN_FLAGS, 0);
    Put16(bytes, at + COLUMN_ITEM_LENGTH, std::strlen(VIEW_COLUMNS[index].item));
    Put16(bytes, at + COLUMN_TITLE_LENGTH, std::strlen(VIEW_COLUMNS[index].title));
  }
  for (const ViewColumn& entry : VIEW_COLUMNS) {
    bytes.insert(bytes.end(), entry.item, entry.item + std::strlen(entry.item));
    bytes.insert(bytes.end(), entry.title, entry.title + std::strlen(entry.title));
  }
  return bytes;
}

STATUS AddView(DBHANDLE db) {
  NOTEHANDLE note = NULLHANDLE;
  STATUS status = NewDesignNote(db, NOTE_CLASS_VIEW, VIEW_TITLE, &note);
  if (!note) return status;
  if (status == NOERROR) status = SetText(note, FORMULA_CLASS_ITEM, VIEW_DOCUMENTS_CLASS);
  if (status == NOERROR) status = AppendSelection(note);
  if (status == NOERROR) {
    const std::vector<uint8_t> format = ViewFormat();
    status = ItemAppend(note, ITEM_SUMMARY, VIEW_FORMAT_ITEM, static_cast<uint16_t>(std::strlen(VIEW_FORMAT_ITEM)),
                        TYPE_VIEW_FORMAT, format.data(), static_cast<uint32_t>(format.size()));
  }
  return SaveAndClose(note, status);
}

STATUS SetIdentity(DBHANDLE db) {
  char info[DB_INFO_SIZE] = {};
  STATUS status = DbInfoFieldSet(info, sizeof info, INFOFIELD_TITLE, TEMPLATE_TITLE);
  if (status == NOERROR) status = DbInfoFieldSet(info, sizeof info, INFOFIELD_CLASS, TEMPLATE_NAME);
  if (status == NOERROR) status = DbInfoSet(db, info);
  return status;
}

STATUS BuildTemplate(const char* path) {
  if (STATUS status = DbCreateFile(path, DBCLASS_NOTEFILE, 1)) return status;
  DBHANDLE db = NULLHANDLE;
  if (STATUS status = DbOpenByPath(path, &db)) return status;
  STATUS status = SetIdentity(db);
  for (const FormDesign& form : FORMS)
    if (status == NOERROR) status = AddForm(db, form);
  if (status == NOERROR) status = AddView(db);
  DbClose(db);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: krvreporttemplate FILE (made in the data directory)\n");
    return 2;
  }
  if (STATUS status = RivovInit()) {
    std::fprintf(stderr, "krvreporttemplate: the platform did not start (status %u)\n", status);
    return 1;
  }
  const STATUS status = BuildTemplate(argv[1]);
  RuntimeTerminate();
  if (status != NOERROR) {
    std::fprintf(stderr, "krvreporttemplate: %s: status %u\n", argv[1], status);
    return 1;
  }
  return 0;
}
