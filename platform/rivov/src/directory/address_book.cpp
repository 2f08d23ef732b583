// Reading names.nsf into memory and comparing names the way the directory does.
#include "address_book.h"

#include <cstring>
#include <mutex>

#include "note/note_access.h"
#include "rivov/db.h"
#include "rivov/directory.h"
#include "rivov/item.h"
#include "rivov/names.h"
#include "rivov/note.h"
#include "rivov/search.h"
#include "rivov/text.h"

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

struct BookCache {
  std::mutex lock;
  std::vector<std::pair<BookVersion, std::shared_ptr<const AddressBook>>> books;  // one per file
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
  DBHANDLE db = NULLHANDLE;
  if (STATUS status = DbOpenByPath(path, &db)) return status;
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
