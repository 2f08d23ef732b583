// The rivov command-line tool: creates databases, lists their notes, dumps a note's
// items, sets text items, adds design notes, deletes notes and checks a store for damage.
// Paths are relative to the data directory ($RIVOV_DATA) unless absolute. Errors print
// the status text and end with a non-zero exit code.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "rivov/rivov.h"

namespace {

// Class names the tool accepts and prints.
struct ClassName {
  const char* name;
  uint16_t note_class;
};
constexpr ClassName kClassNames[] = {
    {"document", NOTE_CLASS_DOCUMENT}, {"about", NOTE_CLASS_INFO},     {"form", NOTE_CLASS_FORM},
    {"view", NOTE_CLASS_VIEW},         {"icon", NOTE_CLASS_ICON},      {"design", NOTE_CLASS_DESIGN},
    {"acl", NOTE_CLASS_ACL},           {"helpindex", NOTE_CLASS_HELP_INDEX}, {"using", NOTE_CLASS_HELP},
    {"agent", NOTE_CLASS_FILTER},      {"field", NOTE_CLASS_FIELD},    {"replformula", NOTE_CLASS_REPLFORMULA},
};

// Types printed as text; every other value is printed in hex.
constexpr uint16_t kTextTypes[] = {TYPE_TEXT, TYPE_TEXT_LIST, TYPE_NUMBER, TYPE_NUMBER_RANGE, TYPE_TIME,
                                   TYPE_TIME_RANGE};
constexpr size_t kHexShown = 64;

struct Failure {
  STATUS status;
};

void Check(STATUS status) {
  if (status) throw Failure{status};
}

std::string ClassText(uint16_t note_class) {
  for (const ClassName& entry : kClassNames) {
    if ((note_class & ~NOTE_CLASS_DEFAULT) == entry.note_class)
      return std::string(entry.name) + ((note_class & NOTE_CLASS_DEFAULT) ? " (default)" : "");
  }
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%04X", note_class);
  return hex;
}

bool ParseClass(const std::string& text, uint16_t* note_class) {
  for (const ClassName& entry : kClassNames) {
    if (text == entry.name) {
      *note_class = entry.note_class;
      return true;
    }
  }
  char* end = nullptr;
  unsigned long value = std::strtoul(text.c_str(), &end, 0);
  *note_class = static_cast<uint16_t>(value);
  return !text.empty() && *end == '\0' && value > 0 && value <= 0xFFFF;
}

NOTEID ParseNoteId(const std::string& text) {
  char* end = nullptr;
  unsigned long value = std::strtoul(text.c_str(), &end, 16);
  if (text.empty() || *end != '\0' || value == 0 || value > 0xFFFFFFFFul) throw Failure{STATUS_ARGUMENT_INVALID};
  return static_cast<NOTEID>(value);
}

// The length of a text item's value; a text past the item limit is refused, never cut.
uint16_t TextLength(const std::string& text) {
  if (text.size() > ITEM_VALUE_MAX) throw Failure{STATUS_ITEM_TOO_LARGE};
  return static_cast<uint16_t>(text.size());
}

class OpenDb {
 public:
  explicit OpenDb(const std::string& path) { Check(DbOpenByPath(path.c_str(), &db_)); }
  ~OpenDb() { DbClose(db_); }
  DBHANDLE get() const { return db_; }

 private:
  DBHANDLE db_ = NULLHANDLE;
};

class OpenNoteHandle {
 public:
  OpenNoteHandle(DBHANDLE db, NOTEID id) { Check(NoteOpenById(db, id, 0, &note_)); }
  explicit OpenNoteHandle(DBHANDLE db) { Check(NoteCreate(db, &note_)); }
  ~OpenNoteHandle() { NoteClose(note_); }
  NOTEHANDLE get() const { return note_; }

 private:
  NOTEHANDLE note_ = NULLHANDLE;
};

std::string Title(NOTEHANDLE note) {
  char text[256] = {};
  for (const char* name : {FIELD_TITLE, "Subject"}) {
    if (ItemGetText(note, name, text, sizeof text)) break;
  }
  return text;
}

std::string ValueText(uint16_t type, const uint8_t* value, uint32_t length) {
  for (uint16_t text_type : kTextTypes) {
    if (type != text_type) continue;
    std::vector<char> text(70000);
    uint32_t text_length = 0;
    if (ValueToText(type, value, length, "; ", text.data(), static_cast<uint32_t>(text.size()), &text_length)) break;
    std::string out(text.data(), text_length);
    for (char& c : out) {
      if (c == '\0') c = '\n';
    }
    return out;
  }
  std::string hex;
  char byte[4];
  for (uint32_t i = 2; i < length && i - 2 < kHexShown; ++i) {
    std::snprintf(byte, sizeof byte, "%02X", value[i]);
    hex += byte;
  }
  if (length > 2 + kHexShown) hex += "...";
  return hex;
}

// ----- verbs -----

int Create(const std::vector<std::string>& args) {
  Check(DbCreateFile(args[0].c_str(), DBCLASS_NOTEFILE, 0));
  if (args.size() > 1) {
    OpenDb db(args[0]);
    Check(DbInfoSet(db.get(), args[1].c_str()));
  }
  std::printf("created %s\n", args[0].c_str());
  return 0;
}

int List(const std::vector<std::string>& args) {
  OpenDb db(args[0]);
  struct Row {
    NOTEID id;
    uint16_t note_class;
  };
  std::vector<Row> rows;
  Check(DbSearch(db.get(), NULLHANDLE, nullptr, 0, NOTE_CLASS_ALL, nullptr,
                 [](void* context, const SEARCH_MATCH* match, const void*) -> STATUS {
                   static_cast<std::vector<Row>*>(context)->push_back({match->ID, match->NoteClass});
                   return NOERROR;
                 },
                 &rows, nullptr));
  std::printf("%-10s %-16s %s\n", "ID", "CLASS", "TITLE");
  for (const Row& row : rows) {
    OpenNoteHandle note(db.get(), row.id);
    std::printf("%-10X %-16s %s\n", row.id, ClassText(row.note_class).c_str(), Title(note.get()).c_str());
  }
  return 0;
}

int Dump(const std::vector<std::string>& args) {
  OpenDb db(args[0]);
  OpenNoteHandle note(db.get(), ParseNoteId(args[1]));
  Check(ItemScan(
      note.get(),
      [](uint16_t flags, const char* name, uint16_t name_length, const void* value, uint32_t value_length,
         void*) -> STATUS {
        const auto* bytes = static_cast<const uint8_t*>(value);
        uint16_t type = value_length >= 2 ? static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)) : 0;
        std::printf("%.*s\ttype %u\tflags 0x%04X\t%s\n", name_length, name, type, flags,
                    ValueText(type, bytes, value_length).c_str());
        return NOERROR;
      },
      nullptr));
  return 0;
}

int SetText(const std::vector<std::string>& args) {
  OpenDb db(args[0]);
  OpenNoteHandle note(db.get(), ParseNoteId(args[1]));
  Check(ItemSetText(note.get(), args[2].c_str(), args[3].data(), TextLength(args[3])));
  Check(NoteSave(note.get(), 0));
  return 0;
}

int Add(const std::vector<std::string>& args) {
  uint16_t note_class = 0;
  if (!ParseClass(args[1], &note_class)) throw Failure{STATUS_ARGUMENT_INVALID};
  OpenDb db(args[0]);
  OpenNoteHandle note(db.get());
  Check(NoteHeaderSet(note.get(), NOTE_FIELD_CLASS, &note_class));
  Check(ItemSetText(note.get(), FIELD_TITLE, args[2].data(), TextLength(args[2])));
  if (args.size() > 3) Check(ItemSetText(note.get(), FIELD_FLAGS, args[3].data(), TextLength(args[3])));
  Check(NoteSave(note.get(), 0));
  NOTEID id = 0;
  Check(NoteHeaderGet(note.get(), NOTE_FIELD_ID, &id));
  std::printf("%X\n", id);
  return 0;
}

int Delete(const std::vector<std::string>& args) {
  OpenDb db(args[0]);
  Check(NoteDelete(db.get(), ParseNoteId(args[1]), 0));
  return 0;
}

void PrintProblem(const char* problem, void*) { std::printf("%s\n", problem); }

// Prints each problem the store check finds; the exit code is 1 when there was one.
int CheckStore(const std::vector<std::string>& args) {
  const STATUS status = DbCheck(args[0].c_str(), PrintProblem, nullptr);
  if (ERR(status) == STATUS_DB_DAMAGED) return 1;
  Check(status);
  std::printf("%s: no damage found\n", args[0].c_str());
  return 0;
}

struct Verb {
  const char* name;
  size_t min_args;
  size_t max_args;
  int (*run)(const std::vector<std::string>& args);
  const char* usage;
};

constexpr Verb kVerbs[] = {
    {"create", 1, 2, Create, "create DB [INFO]            create an empty database"},
    {"list", 1, 1, List, "list DB                     list notes: id, class, title"},
    {"dump", 2, 2, Dump, "dump DB NOTEID              print a note's items"},
    {"set", 4, 4, SetText, "set DB NOTEID ITEM TEXT     set a text item and save"},
    {"add", 3, 4, Add, "add DB CLASS TITLE [FLAGS]  add a design note (form, view, agent, ...)"},
    {"delete", 2, 2, Delete, "delete DB NOTEID            delete a note (a stub remains)"},
    {"check", 1, 1, CheckStore, "check DB                    check a database's store for damage"},
};

int Usage() {
  std::fprintf(stderr, "usage: rivov VERB ARGS (note ids in hex; databases relative to the data directory)\n");
  for (const Verb& verb : kVerbs) std::fprintf(stderr, "  rivov %s\n", verb.usage);
  return 2;
}

int Run(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::vector<std::string> args(argv + 2, argv + argc);
  for (const Verb& verb : kVerbs) {
    if (std::strcmp(argv[1], verb.name) != 0) continue;
    if (args.size() < verb.min_args || args.size() > verb.max_args) return Usage();
    return verb.run(args);
  }
  return Usage();
}

}  // namespace

int main(int argc, char** argv) {
  if (STATUS status = RivovInit()) {
    std::fprintf(stderr, "RivovInit failed( %u )\n", status);
    return 1;
  }
  int result = 1;
  try {
    result = Run(argc, argv);
  } catch (const Failure& failure) {
    char text[256] = {};
    StatusTextLoad(0, failure.status, text, sizeof text);
    std::fprintf(stderr, "rivov: %s (status %u)\n", text[0] ? text : "error", ERR(failure.status));
    result = 1;
  }
  RuntimeTerminate();
  return result;
}
