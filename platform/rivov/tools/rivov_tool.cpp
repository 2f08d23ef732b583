// The rivov command-line tool: creates, lists, copies and removes databases, lists their
// notes, dumps a note's items, sets text items, adds design notes, deletes notes and
// checks a store for damage. Paths are relative to the data directory ($RIVOV_DATA) unless
// absolute. Arguments and output are UTF-8; what the tool hands the platform, file names
// included, is LMBCS. Errors name the database or note they are about.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "rivov/rivov.h"
#include "tool_names.h"
#include "tool_rich_text.h"
#include "tool_text.h"

namespace {

using namespace rivov_tool;

// Exit codes: done, refused or failed, wrong command line.
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Titles longer than this many characters are cut in listings; hex dumps show this many bytes.
constexpr size_t kTitleShown = 60;
constexpr size_t kHexShown = 64;

// The longest information text a database holds (its buffer, less the NUL).
constexpr size_t kInfoMax = DB_INFO_SIZE - 1;
// The longest text item value: the item limit less the type word.
constexpr size_t kTextMax = ITEM_VALUE_MAX - sizeof(uint16_t);

// Types printed as text; rich text is printed as its text unless asked raw, every other
// value in hex.
constexpr uint16_t kTextTypes[] = {TYPE_TEXT, TYPE_TEXT_LIST, TYPE_NUMBER, TYPE_NUMBER_RANGE, TYPE_TIME,
                                   TYPE_TIME_RANGE};

// ----- errors -----

// A refusal or a failed call: the database or note it is about, and the platform's status
// or, for a refusal of the tool's own, its message.
struct Failure {
  std::string subject;
  STATUS status = NOERROR;
  std::string message;
};

// A wrong command line: the message is followed by where the usage is.
struct UsageError {
  std::string message;
};

// What the running step is about, innermost last: "sample.nsf", "note NT0000210A".
std::vector<std::string> subjects;

class About {
 public:
  explicit About(std::string subject) { subjects.push_back(std::move(subject)); }
  ~About() { subjects.pop_back(); }
  About(const About&) = delete;
  About& operator=(const About&) = delete;
};

// The subjects as printed: a database's name shown so that its bytes cannot act on the
// terminal.
std::string CurrentSubject() {
  std::string text;
  for (const std::string& subject : subjects) text += ShownText(subject) + ": ";
  return text;
}

// The damaged note the platform found, as a subject, unless the step is about it already.
std::string DamagedNoteSubject(const std::string& subject) {
  char path[DB_PATH_SIZE] = {};
  NOTEID note = 0;
  if (!DbDamageWhere(path, sizeof path, &note) || note == 0) return {};
  const std::string about = "note " + NoteIdText(note) + ": ";
  return subject.find(about) == std::string::npos ? about : std::string();
}

void Check(STATUS status) {
  if (!status) return;
  std::string subject = CurrentSubject();
  if (ERR(status) == STATUS_DB_DAMAGED) subject += DamagedNoteSubject(subject);
  throw Failure{subject, status, {}};
}

[[noreturn]] void Refuse(const std::string& message) { throw Failure{CurrentSubject(), NOERROR, message}; }

// ----- the platform, databases and notes -----

class Runtime {
 public:
  Runtime() { Check(RivovInit()); }
  ~Runtime() { RuntimeTerminate(); }
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;
};

class OpenDb {
 public:
  explicit OpenDb(const std::string& path) : about_(LmbcsToUtf8(path)) { Check(DbOpenByPath(path.c_str(), &db_)); }
  ~OpenDb() { DbClose(db_); }
  DBHANDLE get() const { return db_; }

 private:
  About about_;
  DBHANDLE db_ = NULLHANDLE;
};

class OpenNoteHandle {
 public:
  OpenNoteHandle(DBHANDLE db, NOTEID id) : about_("note " + NoteIdText(id)) {
    Check(NoteOpenById(db, id, 0, &note_));
  }
  explicit OpenNoteHandle(DBHANDLE db) : about_("new note") { Check(NoteCreate(db, &note_)); }
  ~OpenNoteHandle() { NoteClose(note_); }
  NOTEHANDLE get() const { return note_; }

 private:
  About about_;
  NOTEHANDLE note_ = NULLHANDLE;
};

NOTEID NoteIdArgument(const std::string& text) {
  const std::optional<NOTEID> id = ParseNoteId(text);
  if (!id) throw UsageError{"'" + ShownName(text) + "' is not a note id (NT0000210A, 0x210A or 210A)"};
  return *id;
}

// The length of a text item's value; a text past the item limit is refused, never cut.
uint16_t TextLength(const std::string& text) {
  if (text.size() > kTextMax) Check(STATUS_ITEM_TOO_LARGE);
  return static_cast<uint16_t>(text.size());
}

// A text item as stored (LMBCS), empty when the note has none.
std::string StoredText(NOTEHANDLE note, const char* name) {
  std::vector<char> text(ITEM_VALUE_MAX);
  const uint16_t length = ItemGetText(note, name, text.data(), static_cast<uint16_t>(text.size()));
  return std::string(text.data(), length);
}

std::string Title(NOTEHANDLE note) {
  std::string title = StoredText(note, FIELD_TITLE);
  return title.empty() ? StoredText(note, "Subject") : title;
}

std::string HexText(const uint8_t* value, uint32_t length) {
  std::string hex;
  char byte[4];
  for (uint32_t i = 2; i < length && i - 2 < kHexShown; ++i) {
    std::snprintf(byte, sizeof byte, "%02X", value[i]);
    hex += byte;
  }
  if (length > 2 + kHexShown) hex += kEllipsis;
  return hex;
}

std::string ValueText(uint16_t type, const uint8_t* value, uint32_t length, bool raw) {
  if (type == TYPE_COMPOSITE && !raw) return ShownLines(LmbcsToUtf8(RichTextText(value, length)));
  for (uint16_t text_type : kTextTypes) {
    if (type != text_type) continue;
    std::vector<char> text(ITEM_VALUE_MAX * 2);
    uint32_t text_length = 0;
    if (ValueToText(type, value, length, "; ", text.data(), static_cast<uint32_t>(text.size()), &text_length)) break;
    std::string out(text.data(), text_length);
    for (char& c : out) {
      if (c == '\0') c = '\n';
    }
    return ShownLines(LmbcsToUtf8(out));
  }
  return HexText(value, length);
}

// ----- verbs: the arguments are LMBCS -----

int Create(const std::vector<std::string>& args) {
  {
    About about(LmbcsToUtf8(args[0]));
    if (args.size() > 1 && args[1].size() > kInfoMax) {
      Refuse("the information text is " + std::to_string(args[1].size()) + " bytes; a database holds at most " +
             std::to_string(kInfoMax));
    }
    Check(DbCreateFile(args[0].c_str(), DBCLASS_NOTEFILE, 0));
  }
  if (args.size() > 1) {
    OpenDb db(args[0]);
    Check(DbInfoSet(db.get(), args[1].c_str()));
  }
  std::printf("created %s\n", ShownName(args[0]).c_str());
  return kExitDone;
}

// The databases and templates below a folder of the data directory (all of them without
// one): path and title.
int ListDatabases(const std::vector<std::string>& args) {
  OpenDb folder(args.empty() ? std::string() : args[0]);
  TextRows table = {{"PATH", "TITLE"}};
  Check(DbSearch(folder.get(), NULLHANDLE, nullptr, SEARCH_FILETYPE | SEARCH_SUMMARY,
                 FILE_CLASS_ANY_DATABASE | FILE_CLASS_RECURSE, nullptr,
                 [](void* context, const SEARCH_MATCH*, const void* summary) -> STATUS {
                   char path[DB_PATH_SIZE] = {}, info[DB_INFO_SIZE] = {}, title[DB_INFO_FIELD_MAX + 1] = {};
                   SummaryValueGetText(summary, "$Path", path, sizeof path);
                   SummaryValueGetText(summary, "$Info", info, sizeof info);
                   DbInfoFieldGet(info, INFOFIELD_TITLE, title, sizeof title);
                   static_cast<TextRows*>(context)->push_back(
                       {ShownName(path), CutToChars(ShownName(title), kTitleShown)});
                   return NOERROR;
                 },
                 &table, nullptr));
  std::fputs(AlignedColumns(table).c_str(), stdout);
  return kExitDone;
}

// A database being made: under a temporary name until Finish, removed when closed before.
class NewDb {
 public:
  explicit NewDb(const std::string& path) : about_(LmbcsToUtf8(path)) {
    Check(DbCreateOpen(path.c_str(), DBCLASS_NOTEFILE, 0, &db_));
  }
  ~NewDb() { DbClose(db_); }
  DBHANDLE get() const { return db_; }
  void Finish() { Check(DbCreateFinish(db_)); }

 private:
  About about_;
  DBHANDLE db_ = NULLHANDLE;
};

// A new database holding the information and every note of another; it appears whole or
// not at all.
int Copy(const std::vector<std::string>& args) {
  OpenDb source(args[0]);
  NewDb target(args[1]);
  char info[DB_INFO_SIZE] = {};
  Check(DbInfoGet(source.get(), info, sizeof info));
  Check(DbInfoSet(target.get(), info));
  Check(DbNotesCopy(source.get(), target.get(), NOTE_CLASS_ALL, nullptr));
  target.Finish();
  std::printf("copied %s to %s\n", LmbcsToUtf8(args[0]).c_str(), LmbcsToUtf8(args[1]).c_str());
  return kExitDone;
}

int Remove(const std::vector<std::string>& args) {
  About about(LmbcsToUtf8(args[0]));
  Check(DbDelete(args[0].c_str()));
  std::printf("removed %s\n", ShownName(args[0]).c_str());
  return kExitDone;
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
  TextRows table = {{"NOTE ID (hex)", "KIND", "TITLE"}};
  for (const Row& row : rows) {
    OpenNoteHandle note(db.get(), row.id);
    table.push_back({NoteIdText(row.id), NoteKindText(row.note_class, StoredText(note.get(), FIELD_FLAGS)),
                     CutToChars(ShownName(Title(note.get())), kTitleShown)});
  }
  std::fputs(AlignedColumns(table).c_str(), stdout);
  return kExitDone;
}

// The option of `dump` that prints rich text in hex as stored.
constexpr char kRawOption[] = "--raw";

int Dump(const std::vector<std::string>& args) {
  const NOTEID id = NoteIdArgument(args[1]);
  if (args.size() > 2 && args[2] != kRawOption) throw UsageError{"dump takes \"--raw\" or nothing after the note id"};
  struct Listing {
    TextRows table = {{"ITEM", "TYPE", "FLAGS", "VALUE"}};
    bool raw = false;
  } listing;
  listing.raw = args.size() > 2;
  OpenDb db(args[0]);
  OpenNoteHandle note(db.get(), id);
  Check(ItemScan(
      note.get(),
      [](uint16_t flags, const char* name, uint16_t name_length, const void* value, uint32_t value_length,
         void* context) -> STATUS {
        auto* listing = static_cast<Listing*>(context);
        const auto* bytes = static_cast<const uint8_t*>(value);
        const uint16_t type = value_length >= 2 ? static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)) : 0;
        listing->table.push_back({ShownName(std::string_view(name, name_length)), ItemTypeText(type),
                                  ItemFlagsText(flags), ValueText(type, bytes, value_length, listing->raw)});
        return NOERROR;
      },
      &listing));
  std::fputs(AlignedColumns(listing.table).c_str(), stdout);
  return kExitDone;
}

int SetText(const std::vector<std::string>& args) {
  const NOTEID id = NoteIdArgument(args[1]);
  OpenDb db(args[0]);
  OpenNoteHandle note(db.get(), id);
  Check(ItemSetText(note.get(), args[2].c_str(), args[3].data(), TextLength(args[3])));
  Check(NoteSave(note.get(), 0));
  return kExitDone;
}

int Add(const std::vector<std::string>& args) {
  const std::optional<NoteKind> kind = ParseNoteKind(args[1]);
  if (!kind) throw UsageError{"'" + ShownName(args[1]) + "' is not a kind of note (form, subform, view, agent, ...)"};
  const std::string flags = kind->flags + (args.size() > 3 ? args[3] : "");
  OpenDb db(args[0]);
  OpenNoteHandle note(db.get());
  Check(NoteHeaderSet(note.get(), NOTE_FIELD_CLASS, &kind->note_class));
  Check(ItemSetText(note.get(), FIELD_TITLE, args[2].data(), TextLength(args[2])));
  if (!flags.empty()) Check(ItemSetText(note.get(), FIELD_FLAGS, flags.data(), TextLength(flags)));
  Check(NoteSave(note.get(), 0));
  NOTEID id = 0;
  Check(NoteHeaderGet(note.get(), NOTE_FIELD_ID, &id));
  std::printf("%s\n", NoteIdText(id).c_str());
  return kExitDone;
}

int Delete(const std::vector<std::string>& args) {
  const NOTEID id = NoteIdArgument(args[1]);
  OpenDb db(args[0]);
  About about("note " + NoteIdText(id));
  Check(NoteDelete(db.get(), id, 0));
  return kExitDone;
}

// Every item's name and value, to tell whether a compile changed the note.
std::string ItemsDigest(NOTEHANDLE note) {
  std::string digest;
  Check(ItemScan(
      note,
      [](uint16_t, const char* name, uint16_t name_length, const void* value, uint32_t value_length,
         void* context) -> STATUS {
        auto* text = static_cast<std::string*>(context);
        text->append(name, name_length).push_back('\0');
        text->append(static_cast<const char*>(value), value_length);
        return NOERROR;
      },
      &digest));
  return digest;
}

STATUS PrintCompileError(const LSCOMPILE_ERRORINFO* info, void*) {
  std::fprintf(stderr, "rivov: %sline %u: syntax error: %s\n", CurrentSubject().c_str(), info->line,
               ShownName(info->error_text ? info->error_text : "").c_str());
  return NOERROR;
}

// Compiles one note and saves it when the compile changed it; false on a syntax error.
bool CompileNote(DBHANDLE db, NOTEID id) {
  OpenNoteHandle note(db, id);
  const std::string before = ItemsDigest(note.get());
  const STATUS status = NSFNoteLSCompileExt(db, note.get(), 0, PrintCompileError, nullptr);
  if (ERR(status) == STATUS_SCRIPT_SYNTAX) return false;
  Check(status);
  if (ItemsDigest(note.get()) == before) return true;
  Check(NoteSave(note.get(), 0));
  std::printf("compiled %s\n", NoteIdText(id).c_str());
  return true;
}

// Compiles the script of one note, or of every note of the database.
int Compile(const std::vector<std::string>& args) {
  std::vector<NOTEID> ids;
  if (args.size() > 1) ids.push_back(NoteIdArgument(args[1]));
  OpenDb db(args[0]);
  if (ids.empty()) {
    Check(DbSearch(db.get(), NULLHANDLE, nullptr, 0, NOTE_CLASS_ALL, nullptr,
                   [](void* context, const SEARCH_MATCH* match, const void*) -> STATUS {
                     static_cast<std::vector<NOTEID>*>(context)->push_back(match->ID);
                     return NOERROR;
                   },
                   &ids, nullptr));
  }
  bool clean = true;
  for (NOTEID id : ids) clean &= CompileNote(db.get(), id);
  return clean ? kExitDone : kExitFailed;
}

// The log of an agent's last run, from the run data its $AssistRunInfo names.
// A note that does not open has no log; the run's own failure names it.
std::string RunLog(DBHANDLE db, NOTEID id) {
  NOTEHANDLE note = NULLHANDLE;
  if (NoteOpenById(db, id, 0, &note)) return {};
  DHANDLE value = NULLHANDLE;
  uint32_t length = 0;
  uint32_t object = 0;
  if (!ItemInfo(note, FIELD_ASSIST_RUN_INFO, sizeof FIELD_ASSIST_RUN_INFO - 1, nullptr, nullptr, &value, &length)) {
    const auto* bytes = static_cast<const uint8_t*>(MemLock(value));
    if (bytes && length >= 8) std::memcpy(&object, bytes + 4, sizeof object);
    MemUnlock(value);
  }
  NoteClose(note);
  DHANDLE prepared = NULLHANDLE;
  if (!object || NoteRunInfoPrepare(db, object, &prepared)) return {};
  std::vector<char> log(65536);
  const STATUS status = NoteRunInfoGet(prepared, nullptr, log.data(), static_cast<uint32_t>(log.size()), nullptr);
  MemFree(prepared);
  return status ? std::string() : std::string(log.data());
}

// Runs an agent (its Terminate procedure with "web") and prints the run log.
int RunAgent(const std::vector<std::string>& args) {
  const NOTEID id = NoteIdArgument(args[1]);
  if (args.size() > 2 && args[2] != "web") throw UsageError{"run-agent takes \"web\" or nothing after the note id"};
  OpenDb db(args[0]);
  About about("note " + NoteIdText(id));
  const STATUS status = AgentRun(db.get(), id, args.size() > 2 ? AGENT_RUN_WEB_SERVICE : 0);
  std::printf("%s", ShownLines(LmbcsToUtf8(RunLog(db.get(), id))).c_str());
  Check(status);
  return kExitDone;
}

void PrintProblem(const char* problem, void*) { std::printf("%s\n", ShownName(problem).c_str()); }

// Prints each problem the store check finds; the exit code is 1 when there was one.
int CheckStore(const std::vector<std::string>& args) {
  About about(LmbcsToUtf8(args[0]));
  const STATUS status = DbCheck(args[0].c_str(), PrintProblem, nullptr);
  if (ERR(status) == STATUS_DB_DAMAGED) return kExitFailed;
  Check(status);
  std::printf("%s: no damage found\n", ShownName(args[0]).c_str());
  return kExitDone;
}

struct Verb {
  const char* name;
  size_t min_args;
  size_t max_args;
  int (*run)(const std::vector<std::string>& args);
  const char* usage;
  uint32_t may_be_empty = 0;  // bit n: argument n may be empty (a name of a database never may)
};

constexpr Verb kVerbs[] = {
    {"create", 1, 2, Create, "create DB [INFO]            create an empty database", 1u << 1},
    {"databases", 0, 1, ListDatabases, "databases [FOLDER]          list databases and templates: path, title", 1u << 0},
    {"copy", 2, 2, Copy, "copy DB NEWDB               copy a database's information and notes to a new one"},
    {"remove", 1, 1, Remove, "remove DB                   delete a database file"},
    {"list", 1, 1, List, "list DB                     list notes: id, kind, title"},
    {"dump", 2, 3, Dump, "dump DB NOTEID [--raw]      print a note's items (rich text as text; --raw: hex)"},
    {"set", 4, 4, SetText, "set DB NOTEID ITEM TEXT     set a text item and save", 1u << 3},
    {"add", 3, 4, Add, "add DB KIND TITLE [FLAGS]   add a design note (form, subform, view, agent, ...)", 1u << 2 | 1u << 3},
    {"delete", 2, 2, Delete, "delete DB NOTEID            delete a note (a stub remains)"},
    {"compile", 1, 2, Compile, "compile DB [NOTEID]         compile the script of a note or of every note"},
    {"run-agent", 2, 3, RunAgent, "run-agent DB NOTEID [web]   run an agent (a web service's Terminate) and print its log"},
    {"check", 1, 1, CheckStore, "check DB                    check a database's store for damage"},
};

void PrintUsage() {
  std::printf("usage: rivov VERB ARGS\n");
  for (const Verb& verb : kVerbs) std::printf("  rivov %s\n", verb.usage);
  std::printf(
      "  rivov help                        print this text\n"
      "Databases are relative to the data directory ($RIVOV_DATA, else ~/rivov/data).\n"
      "Note ids are hex, written as list and add print them (NT0000210A; 210A and 0x210A\n"
      "name the same note).\n"
      "Exit codes: 0 done, 1 refused or failed, 2 wrong command line.\n");
}

// An explicitly chosen data directory must exist; the default one is made on first use.
void PrepareDataDir() {
  std::error_code error;
  if (const char* chosen = std::getenv("RIVOV_DATA"); chosen && *chosen) {
    if (!std::filesystem::is_directory(chosen, error))
      Refuse("the data directory " + ShownText(chosen) + " (RIVOV_DATA) does not exist");
    return;
  }
  char dir[DB_PATH_SIZE * 4] = {};
  DataDirGet(dir, sizeof dir);
  std::filesystem::create_directories(dir, error);
  if (error) Refuse("cannot create the data directory " + ShownText(dir) + ": " + error.message());
}

// The arguments after the verb: checked to be UTF-8 and converted to LMBCS.
std::vector<std::string> Arguments(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 2; i < argc; ++i) {
    const std::string_view text = argv[i];
    if (!IsValidUtf8(text)) throw UsageError{"argument " + std::to_string(i) + " is not valid UTF-8; nothing was written"};
    const std::optional<std::string> lmbcs = Utf8ToLmbcs(text);
    if (!lmbcs) throw UsageError{"argument " + std::to_string(i) + " cannot be stored as LMBCS"};
    args.push_back(*lmbcs);
  }
  return args;
}

// The verb's arguments as its usage line writes them, without the description.
std::string Synopsis(const Verb& verb) {
  const std::string_view usage = verb.usage;
  return std::string(usage.substr(0, usage.find("  ")));
}

const Verb& FindVerb(std::string_view name) {
  for (const Verb& verb : kVerbs) {
    if (name == verb.name) return verb;
  }
  throw UsageError{"unknown verb '" + ShownText(name) + "'"};
}

bool IsHelp(std::string_view word) { return word == "help" || word == "-h" || word == "--help"; }

int Run(int argc, char** argv) {
  if (argc < 2) throw UsageError{"no verb given"};
  if (IsHelp(argv[1])) {
    PrintUsage();
    return kExitDone;
  }
  const Verb& verb = FindVerb(argv[1]);
  const std::vector<std::string> args = Arguments(argc, argv);
  if (args.size() < verb.min_args || args.size() > verb.max_args)
    throw UsageError{std::string("wrong number of arguments for '") + verb.name + "': rivov " + Synopsis(verb)};
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i].empty() && !(verb.may_be_empty & (1u << i)))
      throw UsageError{"argument " + std::to_string(i + 2) + " is empty: rivov " + Synopsis(verb)};
  }
  PrepareDataDir();
  Runtime runtime;
  return verb.run(args);
}

void PrintFailure(const Failure& failure) {
  if (!failure.message.empty()) {
    std::fprintf(stderr, "rivov: %s%s\n", failure.subject.c_str(), failure.message.c_str());
    return;
  }
  std::fprintf(stderr, "rivov: %s%s (status %u)\n", failure.subject.c_str(), StatusText(failure.status).c_str(),
               ERR(failure.status));
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const UsageError& error) {
    std::fprintf(stderr, "rivov: %s; see 'rivov help'\n", error.message.c_str());
    return kExitUsage;
  } catch (const Failure& failure) {
    PrintFailure(failure);
    return kExitFailed;
  }
}
