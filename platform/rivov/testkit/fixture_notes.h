// Fixture databases built through the platform's own calls: databases, design notes of
// each class, documents with items of every data type, responses and deletion stubs.
// Every helper fails the running test (ADD_FAILURE) when a platform call fails.
#pragma once
#include <string>
#include <vector>

#include "rivov/rivov.h"

namespace rivov::testkit {

// The platform's text (LMBCS) of UTF-8 text, as a caller hands names and titles to it.
std::string LmbcsText(const std::string& utf8);

// A new empty database at `path` (relative to the data directory), open, with `title`.
DBHANDLE CreateDatabase(const std::string& path, const std::string& title = "Fixture");

// Saves `note` (flags 0), closes it and answers its id.
NOTEID SaveAndClose(NOTEHANDLE note);

// A saved note of `note_class` with `$TITLE` = `title` and, when given, `$Flags`.
NOTEID AddDesignNote(DBHANDLE db, uint16_t note_class, const std::string& title, const std::string& flags = "");

// One design note of each design class (form, view, agent, ...); their ids.
std::vector<NOTEID> AddDesignOfEveryClass(DBHANDLE db);

// A saved view `title` of every document, sorted by the item `column`; its id.
NOTEID AddSortedView(DBHANDLE db, const std::string& title, const std::string& column);

// The icon note holding the database information as its $TITLE.
NOTEID AddIconNote(DBHANDLE db, const std::string& info);

// A document with one item of every data type the platform knows (text, numbers, times
// and lists with real values, the others as opaque bytes) and two instances of "Multi".
NOTEID AddDocumentWithEveryType(DBHANDLE db);

// A document whose $REF names `parent`.
NOTEID AddResponse(DBHANDLE db, NOTEID parent, const std::string& subject = "Response");

// A document that is then deleted, leaving a deletion stub; the stub's id.
NOTEID AddDeletionStub(DBHANDLE db);

// Every item instance of a note as (name, flags, value bytes) in note order.
struct ItemDump {
  std::string name;
  uint16_t flags;
  std::vector<uint8_t> value;
  bool operator==(const ItemDump&) const = default;
};
std::vector<ItemDump> DumpItems(NOTEHANDLE note);
std::vector<ItemDump> DumpItems(DBHANDLE db, NOTEID id);

// A rich-text body being written to `item` of a note: the builder, with one style and one
// document face already defined. The caller adds the text and closes the builder.
struct RichTextBody {
  DHANDLE builder = NULLHANDLE;
  uint32_t style = 0;
  uint8_t face = 0;
};
RichTextBody StartRichTextBody(NOTEHANDLE note, const char* item, const char* style_name, const char* face_name,
                               uint8_t family);

}  // namespace rivov::testkit
