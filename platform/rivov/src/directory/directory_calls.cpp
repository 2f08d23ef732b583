// The directory calls: lookups over the address book in memory, and walks over their
// results.
#include <cstring>

#include "address_book.h"
#include "lookup_result.h"
#include "memory/memory_blocks.h"
#include "name_spaces.h"
#include "rivov/directory.h"
#include "names/whole_text_out.h"
#include "status/status_registry.h"

namespace {

const rivov::StatusText kDirectoryStatuses[] = {
    {STATUS_DIRECTORY_NAME_SPACE, "The address book has no such name space"},
};
RIVOV_STATUS_TABLE(kDirectoryStatuses);

// `count` NUL-terminated texts one after the other.
std::vector<std::string> SplitTexts(const char* texts, uint16_t count) {
  // A null block gives no texts. Otherwise it must hold `count` terminators, as nothing else
  // bounds the walk: "a\0bc\0" with count 2 steps 2 bytes, then 3. An empty text still counts as
  // an entry.
  std::vector<std::string> out;
  for (uint16_t i = 0; texts && i < count; ++i) {
    out.emplace_back(texts);
    texts += out.back().size() + 1;
  }
  return out;
}

// One lookup's parsed arguments, used for each name in turn. The order of `items` fixes the item
// indexes that callers later read by.
struct Request {
  uint16_t flags;
  std::vector<const rivov::NameSpace*> spaces;
  std::vector<std::string> items;
};

rivov::LookupMatch MatchOf(const rivov::AddressBook& book, const rivov::BookDocument& doc,
                           const Request& request) {
  // Adds one value list per requested item, empty when the document lacks it, so that an item's
  // position in the match equals its position in the request.
  rivov::LookupMatch match;
  const bool expand = (request.flags & DIRECTORY_EXPAND_GROUPS) && doc.IsForm("Group");
  for (const std::string& item : request.items) {
    if (expand && rivov::SameName(item, "Members"))
      match.items.push_back(rivov::ExpandGroup(book, doc.First("ListName")));
    else
      match.items.push_back(doc.Values(item));
  }
  return match;
}

// A name's matches, at most as many as the result's 16-bit count holds.
rivov::LookupName LookUp(const rivov::AddressBook& book, const std::string& name, const Request& request) {
  // Matches come in name space order first, then in book order, so a document that matches in two
  // of the requested spaces is listed twice.
  rivov::LookupName result;
  for (const rivov::NameSpace* space : request.spaces)
    for (const rivov::BookDocument& doc : book)
      if (result.matches.size() < UINT16_MAX && rivov::MatchesName(doc, *space, name))
        result.matches.push_back(MatchOf(book, doc, request));
  return result;
}

const uint8_t* Bytes(const void* p) { return static_cast<const uint8_t*>(p); }

}  // namespace

// Name spaces are resolved before the book is read, so an unknown one fails without opening a
// database. The matches are then gathered in memory and packed into one block, whose handle goes
// to the caller.
RIVOV_API STATUS DirectoryLookupExt(const char* server, uint16_t flags, uint16_t name_space_count,
                                    const char* name_spaces, uint16_t name_count, const char* names,
                                    uint16_t item_count, const char* items, DHANDLE* result) {
  if (!result) return STATUS_ARGUMENT_INVALID;
  *result = NULLHANDLE;
  // No names or no items is a valid request, but at least one name space is required.
  if ((name_count && !names) || (item_count && !items) || !name_space_count || !name_spaces)
    return STATUS_ARGUMENT_INVALID;
  Request request{flags, {}, SplitTexts(items, item_count)};
  for (const std::string& space : SplitTexts(name_spaces, name_space_count)) {
    const rivov::NameSpace* found = rivov::FindNameSpace(space);
    if (!found) return STATUS_DIRECTORY_NAME_SPACE;
    request.spaces.push_back(found);
  }
  // Holding the shared pointer keeps this book alive during the lookup even if another thread
  // replaces it in the cache.
  std::shared_ptr<const rivov::AddressBook> book;
  if (STATUS status = rivov::ReadAddressBook(server ? server : "", &book)) return status;
  std::vector<rivov::LookupName> found;
  // A name without matches still gets its entry, so the names of the result line up with the names
  // asked.
  for (const std::string& name : SplitTexts(names, name_count)) found.push_back(LookUp(*book, name, request));
  *result = rivov::AdoptBlock(rivov::BuildLookupResult(found, item_count));
  return *result ? NOERROR : STATUS_OUT_OF_MEMORY;
}

RIVOV_API STATUS DirectoryLookup(const char* server, uint16_t flags, const char* name_space, const char* name,
                                 uint16_t item_count, const char* items, DHANDLE* result) {
  // A null name is looked up as the empty text, since DirectoryLookupExt refuses null names when
  // the count is 1.
  const char* texts = name ? name : "";
  return DirectoryLookupExt(server, flags, 1, name_space, 1, texts, item_count, items, result);
}

// A null `name` gives the first name; passing each answer back in gives the next, until null.
RIVOV_API const void* DirectoryNameNextExt(const void* result, const void* name) {
  return rivov::NextName(Bytes(result), Bytes(name));
}

RIVOV_API const void* DirectoryMatchNextExt(const void* result, const void* name, const void* match) {
  return rivov::NextMatch(Bytes(result), Bytes(name), Bytes(match));
}

// Walks the first name's matches only, which is all that a DirectoryLookup result has.
RIVOV_API const void* DirectoryMatchNext(const void* result, const void* match) {
  return DirectoryMatchNextExt(result, DirectoryNameNextExt(result, nullptr), match);
}

RIVOV_API STATUS DirectoryItemTextExt(const void* result, const void* match, uint16_t item, uint16_t value,
                                      char* buffer, uint16_t size) {
  // Emptied first, so that a failed read doesn't leave the caller with an earlier value.
  rivov::CopyTextOut("", buffer, size);
  std::string text;
  // Raising `value` from 0 until this status comes back reads all values of an item.
  if (!rivov::MatchValue(Bytes(result), Bytes(match), item, value, &text)) return STATUS_NO_MORE_DIRECTORY_VALUES;
  return rivov::CopyWholeTextOut(text, buffer, size);
}

RIVOV_API STATUS DirectoryItemText(const void* result, const void* match, uint16_t item, char* buffer,
                                   uint16_t size) {
  return DirectoryItemTextExt(result, match, item, 0, buffer, size);
}
