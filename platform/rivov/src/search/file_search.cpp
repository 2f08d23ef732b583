// The file search of DbSearch: databases, templates or directories below a directory
// handle, each reported with a summary of $TITLE (the name), $Type, $Path (relative
// to the server's data root) and $Info (the database information text).
#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "db/database.h"
#include "rivov/db.h"
#include "rivov/search.h"
#include "rivov/status.h"
#include "search/search_modes.h"
#include "search/summary_buffer.h"
#include "text/path_text.h"

namespace rivov {

namespace {

namespace fs = std::filesystem;

// File kinds by extension. Templates carry the template extensions, databases the
// others; stored files and callers depend on these names.
enum class FileKind { kOther, kDatabase, kTemplate, kDirectory };

struct Extension {
  const char* text;
  FileKind kind;
};
// The texts keep their dot because KindOf compares them with what path::extension() returns, dot
// included.
constexpr Extension kExtensions[] = {
    {".nsf", FileKind::kDatabase}, {".clp", FileKind::kDatabase}, {".dsk", FileKind::kDatabase},
    {".ndk", FileKind::kDatabase}, {".ntf", FileKind::kTemplate}, {".izi", FileKind::kTemplate},
};

// What a file class (low 13 bits) selects.
struct ClassChoice {
  bool databases;
  bool templates;
  bool directories;
};

// The mask strips flags such as FILE_CLASS_RECURSE before the choice is made. A class without a
// case here selects nothing, so Walk reports no entry for it.
ClassChoice ChoiceOf(uint16_t file_class) {
  switch (file_class & FILE_CLASS_SELECT_MASK) {
    case FILE_CLASS_TEMPLATES:
    case FILE_CLASS_TEMPLATES_ALT:
      return {false, true, false};
    case FILE_CLASS_DATABASES:
      return {true, false, false};
    case FILE_CLASS_ANY_DATABASE:
      return {true, true, false};
    // Masked like the switch operand: a label with bits above the mask could never match.
    case FILE_CLASS_DIRECTORIES & FILE_CLASS_SELECT_MASK:
      return {false, false, true};
    default:
      return {false, false, false};
  }
}

// Directories are told apart before the extension is looked at, so a directory named mail.nsf is
// still a directory. Extensions match in any case (MAIL.NSF is a database), and only the last one
// counts: a.nsf.bak is kOther. An entry whose state cannot be read also ends as kOther, which Walk
// neither reports nor enters.
FileKind KindOf(const fs::directory_entry& entry) {
  std::error_code error;
  if (entry.is_directory(error)) return FileKind::kDirectory;
  if (!entry.is_regular_file(error)) return FileKind::kOther;
  std::string extension = entry.path().extension().string();
  for (const Extension& known : kExtensions) {
    if (strcasecmp(extension.c_str(), known.text) == 0) return known.kind;
  }
  return FileKind::kOther;
}

// DbInfoGet works on a handle, so the database gets one just for this call, removed again before
// returning. A file that does not open gives empty text, and Walk still reports it.
std::string InfoOf(const std::string& path) {
  std::shared_ptr<Database> database;
  DbLocation location;
  location.absolute = path;
  if (OpenLocation(location, &database) || !database->file) return {};
  DBHANDLE handle = AddDatabase(database);
  char info[DB_INFO_SIZE] = {};
  DbInfoGet(handle, info, sizeof info);
  RemoveDatabase(handle);
  return info;
}

std::string_view TypeText(FileKind kind) {
  switch (kind) {
    case FileKind::kDirectory: return FILE_TYPE_DIRECTORY;
    case FileKind::kTemplate: return FILE_TYPE_TEMPLATE;
    default: return FILE_TYPE_NOTEFILE;
  }
}

// A summary value starts with its type word, low byte first, and the text follows without a
// terminator. The look-ups in summary_buffer.cpp rely on this word.
std::string TextValue(std::string_view text) {
  std::string value(2, '\0');
  value[0] = static_cast<char>(TYPE_TEXT & 0xFF);
  value[1] = static_cast<char>(TYPE_TEXT >> 8);
  return value.append(text);
}

STATUS Report(FileKind kind, const std::string& relative, const std::string& info, SEARCHPROC callback,
              void* context) {
  // $TITLE is the file's (or directory's) own name; the title proper is in $Info.
  const std::string title = PlatformPath(fs::path(relative).filename().string());
  // $Info goes last because BuildSummary stops at the first entry that does not fit, so the name,
  // type and path come before it.
  const std::string values[] = {TextValue(title), TextValue(TypeText(kind)), TextValue(PlatformPath(relative)),
                                TextValue(info)};
  std::vector<uint8_t> summary = BuildSummary({{"$TITLE", values[0]}, {"$Type", values[1]}, {"$Path", values[2]},
                                               {"$Info", values[3]}});
  // Fields not set below stay zero. The summary lives only until the callback returns, so a
  // callback must copy what it keeps.
  SEARCH_MATCH match{};
  match.MatchFlags = SEARCH_MATCH_SELECTED;
  match.SummaryLength = static_cast<uint32_t>(summary.size());
  return callback(context, &match, summary.data());
}

// Reads one directory whole, sorts it and then reports, since the iterator's order is unspecified.
// A directory is reported before its contents. The first nonzero status, from a callback or a
// deeper level, ends the entire walk. A directory that cannot be opened yields no entries and
// NOERROR.
STATUS Walk(const fs::path& directory, const fs::path& root, uint16_t file_class, SEARCHPROC callback, void* context) {
  std::error_code error;
  std::vector<fs::directory_entry> entries;
  for (const auto& entry : fs::directory_iterator(directory, fs::directory_options::skip_permission_denied, error))
    entries.push_back(entry);
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  const ClassChoice choice = ChoiceOf(file_class);
  for (const fs::directory_entry& entry : entries) {
    FileKind kind = KindOf(entry);
    // Measured from the root, which recursion passes on unchanged: with root /data,
    // /data/mail/a.nsf gives mail/a.nsf at any depth.
    std::string relative = fs::relative(entry.path(), root, error).generic_string();
    bool wanted = (kind == FileKind::kDatabase && choice.databases) || (kind == FileKind::kTemplate && choice.templates) ||
                  (kind == FileKind::kDirectory && choice.directories);
    if (wanted) {
      // InfoOf opens the file, so it runs only for entries that will be reported.
      std::string info = kind == FileKind::kDirectory ? std::string() : InfoOf(entry.path().string());
      if (STATUS status = Report(kind, relative, info, callback, context)) return status;
    }
    // Separate from `wanted`: a recursive search for databases must enter directories it does not
    // report.
    if (kind == FileKind::kDirectory && (file_class & FILE_CLASS_RECURSE)) {
      if (STATUS status = Walk(entry.path(), root, file_class, callback, context)) return status;
    }
  }
  return NOERROR;
}

}  // namespace

STATUS SearchFiles(DBHANDLE directory, uint16_t file_class, SEARCHPROC callback, void* context) {
  std::shared_ptr<Database> database = FindDatabase(directory);
  if (!database) return STATUS_INVALID_HANDLE;
  if (database->kind != DB_KIND_DIRECTORY) return STATUS_ARGUMENT_INVALID;
  return Walk(database->location.absolute, database->location.root, file_class, callback, context);
}

}  // namespace rivov
