// Reading names.nsf into memory and comparing names the way the directory does.
#include "address_book.h"

#include <cstring>
#include <mutex>
#include <optional>

#include "db/db_path.h"
#include "db/server_resolver.h"
#include "note/note_access.h"
#include "rivov/db.h"
#include "rivov/directory.h"
#include "rivov/item.h"
#include "rivov/names.h"
#include "rivov/note.h"
#include "rivov/search.h"
#include "rivov/status.h"
#include "rivov/text.h"
#include "runtime/file_stamp.h"

namespace rivov {
namespace {

std::string Canonical(std::string_view name) {
  const std::string text(name);
  char canonical[NAME_BUFFER_SIZE];
  if (NameCanonicalize(text.c_str(), canonical, sizeof canonical) == NOERROR) return canonical;
  return text;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  return TextCompare(a.data(), static_cast<uint32_t>(a.size()), b.data(),
                     static_cast<uint32_t>(b.size()), TEXT_COMPARE_NOCASE) == 0;
}

STATUS CollectId(void* context, const SEARCH_MATCH* match, const void*) {
  if (!(match->ID & NOTEID_DELETED_FLAG)) static_cast<std::vector<NOTEID>*>(context)->push_back(match->ID);
  return NOERROR;
}

// Each item's values: text-list entries, or the item's platform text for other types.
STATUS CollectItemName(uint16_t, const char* name, uint16_t name_length, const void*, uint32_t,
                       void* context) {
  static_cast<std::vector<std::string>*>(context)->emplace_back(name, name_length);
  return NOERROR;
}

std::vector<std::string> ItemValues(NOTEHANDLE note, const std::string& name) {
  std::vector<std::string> values;
  std::vector<char> buffer(ITEM_VALUE_MAX);  // room for any value with its NUL
  const uint16_t size = static_cast<uint16_t>(buffer.size());
  const uint16_t count = ItemTextListCount(note, name.c_str());
  for (uint16_t i = 0; i < count; ++i)
    values.emplace_back(buffer.data(), ItemTextListEntryGet(note, name.c_str(), i, buffer.data(), size));
  if (count == 0)
    values.emplace_back(buffer.data(), ItemConvertToText(note, name.c_str(), buffer.data(), size, 0));
  return values;
}

STATUS ReadDocument(DBHANDLE db, NOTEID id, BookDocument* doc) {
  NOTEHANDLE note = NULLHANDLE;
  if (STATUS status = OpenNoteForPlatform(db, id, &note)) return status;
  std::vector<std::string> names;
  STATUS status = ItemScan(note, CollectItemName, &names);
  doc->id = id;
  for (const std::string& name : names)
    if (doc->Values(name).empty()) doc->items.emplace_back(name, ItemValues(note, name));
  NoteClose(note);
  return status;
}

STATUS ReadDocuments(DBHANDLE db, AddressBook* book) {
  std::vector<NOTEID> ids;
  STATUS status = DbSearch(db, NULLHANDLE, nullptr, 0, NOTE_CLASS_DOCUMENT, nullptr, CollectId, &ids, nullptr);
  for (size_t i = 0; status == NOERROR && i < ids.size(); ++i)
    status = ReadDocument(db, ids[i], &book->emplace_back());
  return status;
}

// Which file a book was read from and how far it had changed: a book is read again only
// when another save or delete touched its file.
struct BookVersion {
  DBFILEID file{};
  TIMEDATE data{};
  TIMEDATE design{};
  bool operator==(const BookVersion& o) const {
    return file.Device == o.file.Device && file.Inode == o.file.Inode &&
           std::memcmp(&data, &o.data, sizeof data) == 0 && std::memcmp(&design, &o.design, sizeof design) == 0;
  }
};

STATUS VersionOf(DBHANDLE db, BookVersion* version) {
  if (STATUS status = DbFileIdGet(db, &version->file)) return status;
  return DbModifiedTimes(db, &version->data, &version->design);
}

// A book found missing: where it was looked for and the folders its path goes through, as
// they were just after. Any file made, renamed or removed in a folder changes the folder
// (whatever the case of its name), so while no folder on the way changed the book is still
// missing: a stat per folder instead of opening it, which scans its folder for the name.
struct MissingBook {
  std::string server;
  std::string path;  // as asked, server included
  std::string root;  // the server's data root then
  std::vector<FileStamp> folders;
};

struct BookCache {
  std::mutex lock;
  std::vector<std::pair<BookVersion, std::shared_ptr<const AddressBook>>> books;  // one per file
  std::vector<MissingBook> missing;  // one per path asked
};

BookCache& TheCache() {
  static BookCache cache;
  return cache;
}

std::shared_ptr<const AddressBook> CachedBook(const BookVersion& version) {
  BookCache& cache = TheCache();
  std::lock_guard guard(cache.lock);
  for (const auto& [kept, book] : cache.books)
    if (kept == version) return book;
  return nullptr;
}

std::shared_ptr<const AddressBook> KeepBook(const BookVersion& version, std::shared_ptr<const AddressBook> book) {
  BookCache& cache = TheCache();
  std::lock_guard guard(cache.lock);
  std::erase_if(cache.books, [&](const auto& entry) {
    return entry.first.file.Device == version.file.Device && entry.first.file.Inode == version.file.Inode;
  });
  cache.books.emplace_back(version, book);
  return book;
}

// The folders a resolved path goes through, as far as they exist: a path inside the data
// root from the root down (its names are matched without regard to case), another from
// its own folder.
std::vector<FileStamp> FoldersOnTheWay(const DbLocation& location) {
  const std::string& absolute = location.absolute;
  const std::string folder = absolute.substr(0, absolute.rfind('/'));
  const bool inside = absolute.compare(0, location.root.size() + 1, location.root + "/") == 0;
  std::string at = inside ? location.root : folder;
  std::vector<FileStamp> folders;
  for (;;) {
    FileStamp stamp = FileStamp::Of(at);
    if (!stamp.Exists()) break;  // what is below it is covered by its parent's stamp
    folders.push_back(std::move(stamp));
    if (at.size() >= folder.size()) break;
    at = folder.substr(0, folder.find('/', at.size() + 1));
  }
  return folders;
}

bool StillMissing(const MissingBook& missing) {
  std::string root;
  if (ResolveServer(missing.server, &root) != NOERROR || root != missing.root) return false;
  for (const FileStamp& folder : missing.folders)
    if (!(FileStamp::Of(folder.path) == folder)) return false;
  return true;
}

// Checked without the lock: a named server is found through this machine's book.
bool KnownMissing(const std::string& server, const std::string& path) {
  std::optional<MissingBook> kept;
  {
    BookCache& cache = TheCache();
    std::lock_guard guard(cache.lock);
    for (const MissingBook& missing : cache.missing)
      if (missing.server == server && missing.path == path) kept = missing;
  }
  return kept && StillMissing(*kept);
}

// Called after opening `path` answered that it is not there. Nothing is kept when a
// folder changed too recently for its stamp to show a later change.
void KeepMissing(const std::string& server, const std::string& path) {
  DbLocation location;
  if (ResolveDbPath(path.c_str(), &location) != NOERROR) return;
  MissingBook missing{server, path, location.root, FoldersOnTheWay(location)};
  if (missing.folders.empty() || FileStamp::Of(location.absolute).Exists()) return;
  for (const FileStamp& folder : missing.folders)
    if (!Settled(folder)) return;
  BookCache& cache = TheCache();
  std::lock_guard guard(cache.lock);
  std::erase_if(cache.missing, [&](const MissingBook& kept) { return kept.server == server && kept.path == path; });
  cache.missing.push_back(std::move(missing));
}

}  // namespace

const std::vector<std::string>& BookDocument::Values(std::string_view name) const {
  static const std::vector<std::string> kNone;
  for (const auto& [item, values] : items)
    if (EqualNoCase(item, name)) return values;
  return kNone;
}

std::string BookDocument::First(std::string_view name) const {
  const std::vector<std::string>& values = Values(name);
  return values.empty() ? std::string() : values.front();
}

bool BookDocument::IsForm(std::string_view form) const { return EqualNoCase(First("Form"), form); }

STATUS ReadAddressBook(const std::string& server, std::shared_ptr<const AddressBook>* book) {
  book->reset();
  char path[NETWORK_PATH_BUFFER_SIZE];
  // This machine's book is named by the environment; a server's is its names.nsf.
  const std::string book_path = server.empty() ? AddressBookPath() : ADDRESS_BOOK_DEFAULT;
  if (STATUS status = PathBuildNetwork("", server.c_str(), book_path.c_str(), path, sizeof path))
    return status;
  if (KnownMissing(server, path)) return STATUS_FILE_NOT_FOUND;
  DBHANDLE db = NULLHANDLE;
  if (STATUS status = DbOpenByPath(path, &db)) {
    if (status == STATUS_FILE_NOT_FOUND) KeepMissing(server, path);
    return status;
  }
  BookVersion version;
  STATUS status = VersionOf(db, &version);
  if (status == NOERROR) *book = CachedBook(version);
  if (status == NOERROR && !*book) {
    auto read = std::make_shared<AddressBook>();
    status = ReadDocuments(db, read.get());
    if (status == NOERROR) *book = KeepBook(version, std::move(read));
  }
  DbClose(db);
  return status;
}

bool SameName(std::string_view a, std::string_view b) { return EqualNoCase(Canonical(a), Canonical(b)); }

}  // namespace rivov
