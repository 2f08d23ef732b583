/*
 * Builds notes through the platform's public calls, so fixtures are stored the same way a program
 * would store them. The note-making functions share one path: NewNote opens a handle of the wanted
 * class, SetText and Append fill it, and SaveAndClose saves it, reads its id and gives up the
 * handle. Check passes each failed status to the running test. DumpItems goes the other way and
 * copies a note's items out for comparison, while StartRichTextBody leaves an open builder to its
 * caller.
 */
#include "fixture_notes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "view_format_builder.h"

namespace rivov::testkit {

std::string LmbcsText(const std::string& utf8) {
  // Leaves room for three bytes per UTF-8 byte plus one: "Ann" gets a buffer of 10. The resize
  // below then cuts it to the length the translation reports.
  std::string text(utf8.size() * 3 + 1, '\0');
  const uint32_t length = TextTranslate(TRANSLATE_UTF8_TO_LMBCS, utf8.data(), static_cast<uint32_t>(utf8.size()),
                                        text.data(), static_cast<uint32_t>(text.size()));
  text.resize(length);
  return text;
}

namespace {

// Fails the running test when `status` is not 0; answers whether it was 0.
bool Check(STATUS status, const char* what) {
  if (status == NOERROR) return true;
  // Zero-filled, so the message still ends properly if no status text is written.
  char text[256] = {};
  StatusTextLoad(0, status, text, sizeof text);
  // ADD_FAILURE does not leave the function, so callers carry on after a failure; those whose next
  // step needs the result test the answer instead.
  ADD_FAILURE() << what << " failed: " << status << " " << text;
  return false;
}

// The caller owns the returned handle and hands it to SaveAndClose once the items are in.
NOTEHANDLE NewNote(DBHANDLE db, uint16_t note_class) {
  NOTEHANDLE note = NULLHANDLE;
  Check(NoteCreate(db, &note), "NoteCreate");
  Check(NoteHeaderSet(note, NOTE_FIELD_CLASS, &note_class), "NoteHeaderSet");
  return note;
}

void SetText(NOTEHANDLE note, const char* name, const std::string& text) {
  // The length travels as 16 bits, so the text must be shorter than 65,536 bytes.
  Check(ItemSetText(note, name, text.data(), static_cast<uint16_t>(text.size())), "ItemSetText");
}

void Append(NOTEHANDLE note, uint16_t flags, const char* name, uint16_t type, const std::vector<uint8_t>& value) {
  Check(ItemAppend(note, flags, name, 0, type, value.data(), static_cast<uint32_t>(value.size())), "ItemAppend");
}

}  // namespace

NOTEID SaveAndClose(NOTEHANDLE note) {
  NOTEID id = 0;
  Check(NoteSave(note, 0), "NoteSave");
  // The id is read after the save, which assigns it to a new note, and before the close, which
  // ends the handle.
  Check(NoteHeaderGet(note, NOTE_FIELD_ID, &id), "NoteHeaderGet");
  NoteClose(note);
  return id;
}

// Creating the file does not open it, hence the separate open. The caller closes the returned
// handle.
DBHANDLE CreateDatabase(const std::string& path, const std::string& title) {
  DBHANDLE db = NULLHANDLE;
  Check(DbCreateFile(path.c_str(), DBCLASS_NOTEFILE, 0), "DbCreateFile");
  Check(DbOpenByPath(path.c_str(), &db), "DbOpenByPath");
  Check(DbInfoSet(db, title.c_str()), "DbInfoSet");
  return db;
}

NOTEID AddDesignNote(DBHANDLE db, uint16_t note_class, const std::string& title, const std::string& flags) {
  NOTEHANDLE note = NewNote(db, note_class);
  SetText(note, FIELD_TITLE, title);
  // Empty flags leave the item out altogether, rather than storing an empty one.
  if (!flags.empty()) SetText(note, FIELD_FLAGS, flags);
  return SaveAndClose(note);
}

std::vector<NOTEID> AddDesignOfEveryClass(DBHANDLE db) {
  struct Design {
    uint16_t note_class;
    const char* title;
    const char* flags;
  };
  // Form, view and filter classes appear twice, told apart by their flags. The ids come back in
  // the order of this table.
  static const Design kDesigns[] = {
      {NOTE_CLASS_FORM, "Main Form|main", ""},   {NOTE_CLASS_FORM, "Header", "U"},
      {NOTE_CLASS_VIEW, "All Documents", ""},    {NOTE_CLASS_VIEW, "Folder", "F"},
      {NOTE_CLASS_FILTER, "Nightly Agent", ""},  {NOTE_CLASS_FILTER, "Library", "s"},
      {NOTE_CLASS_FIELD, "Shared Field", ""},    {NOTE_CLASS_INFO, "About", ""},
      {NOTE_CLASS_HELP, "Using", ""},            {NOTE_CLASS_REPLFORMULA, "Replication", ""},
  };
  std::vector<NOTEID> ids;
  for (const Design& design : kDesigns) ids.push_back(AddDesignNote(db, design.note_class, design.title, design.flags));
  return ids;
}

NOTEID AddSortedView(DBHANDLE db, const std::string& title, const std::string& column) {
  NOTEHANDLE view = NewNote(db, NOTE_CLASS_VIEW);
  SetText(view, "$TITLE", title);
  DHANDLE selection = NULLHANDLE;
  uint16_t size = 0;
  // 11 is the length of the formula text, as 8 below is that of "$Formula".
  if (Check(FormulaCompile("SELECT @ALL", 11, nullptr, 0, &selection, &size, nullptr, nullptr, nullptr), "FormulaCompile")) {
    // The compiled formula lives in a memory handle: it must stay locked while the item is
    // appended, and is unlocked and freed only afterwards.
    Check(ItemAppend(view, 0, "$Formula", 8, TYPE_FORMULA, MemLock(selection), size), "ItemAppend");
    MemUnlock(selection);
    MemFree(selection);
  }
  Append(view, ITEM_SUMMARY, "$ViewFormat", TYPE_VIEW_FORMAT, view_fixture::ViewFormat({{column, view_fixture::kSorted, {}}}));
  return SaveAndClose(view);
}

NOTEID AddIconNote(DBHANDLE db, const std::string& info) {
  return AddDesignNote(db, NOTE_CLASS_ICON | NOTE_CLASS_DEFAULT, info, "");
}

NOTEID AddDocumentWithEveryType(DBHANDLE db) {
  NOTEHANDLE note = NewNote(db, NOTE_CLASS_DOCUMENT);
  // The explicit length of 17 (8 + 1 + 8) keeps the zero byte between the lines; without it the
  // string would end at "line one".
  SetText(note, "Subject", std::string("line one\0line two", 17));
  Check(ItemSetNumber(note, "Number", 42.5), "ItemSetNumber");
  TIMEDATE now;
  TimeNow(&now);
  Check(ItemSetTime(note, "When", &now), "ItemSetTime");
  Check(ItemTextListCreate(note, "Names", "Ann", ITEM_TEXT_NUL_TERMINATED), "ItemTextListCreate");
  Check(ItemTextListAppend(note, "Names", "Bob", 3, 1), "ItemTextListAppend");
  Append(note, 0, "Body", TYPE_COMPOSITE, {0x01, 0x02, 0x03, 0x04});
  // This value and the next are all zero bytes, 20 and 12 of them.
  Append(note, ITEM_SUMMARY, "Numbers", TYPE_NUMBER_RANGE, std::vector<uint8_t>(4 + 16));
  Append(note, ITEM_SUMMARY, "Times", TYPE_TIME_RANGE, std::vector<uint8_t>(4 + 8));
  Append(note, 0, "$FILE", TYPE_OBJECT, std::vector<uint8_t>(40));
  Append(note, 0, "$Formula", TYPE_FORMULA, {0x00, 0x01});
  Append(note, ITEM_SIGN, "Code", TYPE_LSOBJECT, {0xAA, 0xBB});
  Append(note, 0, "Empty", TYPE_INVALID_OR_UNKNOWN, {});
  Append(note, ITEM_NAMES | ITEM_SUMMARY, "Authors", TYPE_TEXT, {'A', 'n', 'n'});
  // Types whose layouts other layers own, as opaque bytes.
  static const uint16_t kOpaqueTypes[] = {
      TYPE_COLLATION,   TYPE_VIEW_FORMAT, TYPE_ICON,       TYPE_NOTELINK_LIST, TYPE_SIGNATURE,  TYPE_SEAL,
      TYPE_SEALDATA,    TYPE_SEAL_LIST,   TYPE_HIGHLIGHTS, TYPE_WORKSHEET_DATA, TYPE_USERDATA,  TYPE_QUERY,
      TYPE_ACTION,      TYPE_ASSISTANT_INFO, TYPE_VIEWMAP_DATASET, TYPE_VIEWMAP_LAYOUT, TYPE_HTML, TYPE_SCHED_LIST,
      TYPE_CALENDAR_FORMAT, TYPE_MIME_PART, TYPE_OUTLINE,   TYPE_SEAL2,         TYPE_ERROR,      TYPE_UNAVAILABLE,
      TYPE_TIME_PAIR,   TYPE_RFC822_TEXT, TYPE_USERID,
  };
  for (uint16_t type : kOpaqueTypes) {
    // The type number in the name keeps these items apart in a dump; the value starts with the
    // type's low eight bits.
    std::string name = "Type" + std::to_string(type);
    Append(note, 0, name.c_str(), type, {static_cast<uint8_t>(type), 0x5A, 0xA5});
  }
  // Two appends under one name make two separate items, not a list of two entries.
  Append(note, 0, "Multi", TYPE_TEXT, {'1'});
  Append(note, 0, "Multi", TYPE_TEXT, {'2'});
  return SaveAndClose(note);
}

NOTEID AddResponse(DBHANDLE db, NOTEID parent, const std::string& subject) {
  ORIGINATORID parent_oid{};
  Check(NoteInfoById(db, parent, &parent_oid, nullptr, nullptr), "NoteInfoById");
  // The value is a two-byte count, low byte first (01 00 for one parent), followed by the parent's
  // UNID, which is the leading part of its ORIGINATORID. The parent must already be saved in this
  // database.
  std::vector<uint8_t> ref(2 + sizeof(UNID));
  ref[0] = 1;
  std::memcpy(ref.data() + 2, &parent_oid, sizeof(UNID));
  NOTEHANDLE note = NewNote(db, NOTE_CLASS_DOCUMENT);
  SetText(note, "Subject", subject);
  Append(note, ITEM_SUMMARY, FIELD_REF, TYPE_NOTEREF_LIST, ref);
  return SaveAndClose(note);
}

NOTEID AddDeletionStub(DBHANDLE db) {
  NOTEHANDLE note = NewNote(db, NOTE_CLASS_DOCUMENT);
  SetText(note, "Subject", "to be deleted");
  // The document is saved first because deletion goes by note id.
  NOTEID id = SaveAndClose(note);
  Check(NoteDelete(db, id, 0), "NoteDelete");
  return id;
}

std::vector<ItemDump> DumpItems(NOTEHANDLE note) {
  std::vector<ItemDump> items;
  Check(ItemScan(
            note,
            [](uint16_t flags, const char* name, uint16_t name_length, const void* value, uint32_t value_length,
               void* context) -> STATUS {
              const auto* bytes = static_cast<const uint8_t*>(value);
              // The name comes with a length and is copied by it, and the value bytes are copied
              // too, so the dump outlives the note. The lambda captures nothing, as a plain
              // callback requires, and reaches the vector through the context pointer.
              static_cast<std::vector<ItemDump>*>(context)->push_back(
                  {std::string(name, name_length), flags, std::vector<uint8_t>(bytes, bytes + value_length)});
              return NOERROR;
            },
            &items),
        "ItemScan");
  return items;
}

std::vector<ItemDump> DumpItems(DBHANDLE db, NOTEID id) {
  NOTEHANDLE note = NULLHANDLE;
  // A note that cannot be opened gives an empty list, along with a failed test.
  if (!Check(NoteOpenById(db, id, 0, &note), "NoteOpenById")) return {};
  std::vector<ItemDump> items = DumpItems(note);
  NoteClose(note);
  return items;
}

RichTextBody StartRichTextBody(NOTEHANDLE note, const char* item, const char* style_name, const char* face_name,
                               uint8_t family) {
  RichTextBody body;
  if (!Check(CompoundTextCreate(note, item, &body.builder), "CompoundTextCreate")) return body;
  COMPOUNDSTYLE style;
  // Fills in the style's defaults before it is defined, as the structure starts uninitialised.
  CompoundTextStyleInit(&style);
  Check(CompoundTextStyleDefine(body.builder, &style, style_name, &body.style), "CompoundTextStyleDefine");
  Check(CompoundTextFontDefine(body.builder, face_name, family, &body.face), "CompoundTextFontDefine");
  return body;
}

}  // namespace rivov::testkit
