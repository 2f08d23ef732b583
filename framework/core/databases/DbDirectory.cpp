// Listing a database directory through file searches, and reading each match's summary
// (an untrusted item table) into a directory entry.
#include "core/databases/DbDirectory.h"

#include <cstring>
#include <string_view>

#include "core/databases/DbPaths.h"
#include "core/items/LittleEndianWords.h"
#include "core/string/LmbcsText.h"
#include "rivov/db.h"
#include "rivov/names.h"
#include "rivov/status.h"

namespace {

// Layout of a summary: u16 total length, u16 item count, then u16 name length and u16
// value length per item, then the names and values; each value opens with its type word.
constexpr size_t SUMMARY_HEADER = 4;
constexpr size_t SUMMARY_ITEM_HEADER = 4;
constexpr size_t VALUE_TYPE_WORD = 2;
// Each information field is read into this many bytes (NUL included).
constexpr uint16_t INFO_FIELD_BUFFER = 127;

// The file classes of each search, without and with the recursive flag.
struct DirectorySearch {
  uint32_t flag;
  uint16_t fileClass;
  uint16_t recursiveClass;
};
constexpr DirectorySearch DIRECTORY_SEARCHES[] = {
    {DB_LIST_DATABASES, FILE_CLASS_DATABASES, FILE_CLASS_DATABASES | FILE_CLASS_RECURSE},
    {DB_LIST_TEMPLATES, FILE_CLASS_TEMPLATES_ALT, FILE_CLASS_TEMPLATES_ALT | FILE_CLASS_RECURSE},
    {DB_LIST_DIRECTORIES, FILE_CLASS_DIRECTORIES, FILE_CLASS_DIRECTORIES},
};

CKRVString TextOf(std::string_view value) { return CKRVString(value.data(), value.size()); }

CKRVString InfoField(const char* info, uint16_t field) {
  char text[INFO_FIELD_BUFFER] = {};
  DbInfoFieldGet(info, field, text, sizeof text);
  return CKRVString(text);
}

void ApplyInfo(DbDirectoryEntry& entry, std::string_view value) {
  char info[DB_INFO_SIZE] = {};
  memcpy(info, value.data(), value.size() < sizeof info ? value.size() : sizeof info - 1);
  CKRVString title = InfoField(info, INFOFIELD_TITLE);
  entry.TemplateName = InfoField(info, INFOFIELD_CLASS);
  entry.DesignTemplateName = InfoField(info, INFOFIELD_DESIGN_CLASS);
  entry.InfoField1 = InfoField(info, INFOFIELD_CATEGORIES);
  if (!title.IsEmpty()) entry.Title = title;
  if (!entry.TemplateName.IsEmpty()) entry.Kind = DB_ENTRY_TEMPLATE;
}

// One summary item applied to the entry; unknown items are ignored.
void ApplyItem(DbDirectoryEntry& entry, std::string_view name, std::string_view value) {
  if (name == "$TITLE") {
    entry.Name = TextOf(value);
    entry.Title = entry.Name;
  } else if (name == "$Type") {
    if (value == FILE_TYPE_DIRECTORY) entry.Kind = DB_ENTRY_DIRECTORY;
    else if (value == FILE_TYPE_NOTEFILE || value == FILE_TYPE_TEMPLATE) entry.Kind = DB_ENTRY_DATABASE;
  } else if (name == "$Path") {
    CKRVString path = TextOf(value);
    if (entry.Name.IsEmpty()) {
      entry.Name = path;
      entry.Title = path;
    }
    SplitPathDirectory(path, &entry.Directory, nullptr);
  } else if (name == "$Info") {
    ApplyInfo(entry, value);
  }
}

// Applies every item of the summary in order; a table that runs past the buffer stops
// at the first item that does not fit.
void ApplySummary(DbDirectoryEntry& entry, const uint8_t* summary, size_t size) {
  uint16_t total = 0, count = 0;
  if (!ReadLittleWordAt(summary, size, 0, &total) || !ReadLittleWordAt(summary, size, 2, &count)) return;
  if (total < size) size = total;
  size_t data = SUMMARY_HEADER + size_t{count} * SUMMARY_ITEM_HEADER;
  if (data > size) return;
  for (size_t item = 0; item < count; ++item) {
    const size_t header = SUMMARY_HEADER + item * SUMMARY_ITEM_HEADER;
    uint16_t nameLength = 0, valueLength = 0;
    ReadLittleWordAt(summary, size, header, &nameLength);
    ReadLittleWordAt(summary, size, header + 2, &valueLength);
    if (size_t{nameLength} + valueLength > size - data) return;
    std::string_view name(reinterpret_cast<const char*>(summary + data), nameLength);
    std::string_view value(reinterpret_cast<const char*>(summary + data + nameLength), valueLength);
    data += nameLength + valueLength;
    if (value.size() < VALUE_TYPE_WORD) continue;
    ApplyItem(entry, name, value.substr(VALUE_TYPE_WORD));
  }
}

bool IsParentDirectoryName(const CKRVString& name) {
  return CompareText(name, static_cast<uint32_t>(name.GetLength()), "..", 2, COMPARE_TEXT_NOCASE) == 0;
}

}  // namespace

STATUS AddDbDirectoryEntry(void* context, const SEARCH_MATCH* match, const void* summary) {
  auto* list = static_cast<DbDirectoryList*>(context);
  auto entry = std::make_unique<DbDirectoryEntry>();
  if (summary && match) ApplySummary(*entry, static_cast<const uint8_t*>(summary), match->SummaryLength);
  if (entry->Kind == DB_ENTRY_DIRECTORY && IsParentDirectoryName(entry->Name)) entry->Kind = DB_ENTRY_PARENT;
  if (!entry->Name.IsEmpty() && entry->Kind != DB_ENTRY_NONE) list->push_back(std::move(entry));
  return NOERROR;
}

KRVSTATUS ListDbDirectory(DbDirectoryList* list, const char* server, const char* directory, uint32_t flags) {
  list->clear();
  char path[DB_PATH_PART_BUFFER] = {};
  if (PathBuildNetwork(nullptr, server, directory, path, sizeof path) != NOERROR) path[0] = '\0';
  DBHANDLE db = NULLHANDLE;
  KRVSTATUS status = DbOpenByPath(path, &db);
  if (status != NOERROR) return status;
  for (const DirectorySearch& search : DIRECTORY_SEARCHES) {
    if (!(flags & search.flag)) continue;
    const uint16_t fileClass = (flags & DB_LIST_RECURSIVE) ? search.recursiveClass : search.fileClass;
    status = DbSearch(db, NULLHANDLE, nullptr, SEARCH_SUMMARY | SEARCH_FILETYPE, fileClass, nullptr,
                      AddDbDirectoryEntry, list, nullptr);
    if (status != NOERROR) break;
  }
  DbClose(db);
  return status;
}

void FreeDbDirectoryEntry(DbDirectoryEntry* entry) { delete entry; }
