// The address book in memory: its documents with the text of their items, read from
// names.nsf of this machine or of a server, and the name matching lookups rely on.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rivov/types.h"

namespace rivov {

struct BookDocument {
  NOTEID id = 0;
  // Items in note order: name and text values (a text list gives one value per entry).
  std::vector<std::pair<std::string, std::vector<std::string>>> items;

  // The values of an item (name without regard to case); empty when it is absent.
  const std::vector<std::string>& Values(std::string_view name) const;
  std::string First(std::string_view name) const;
  bool IsForm(std::string_view form) const;
};

using AddressBook = std::vector<BookDocument>;

// The address book's path: "NAMES" cut at its first comma, else "names.nsf".
std::string AddressBookPath();

// Every document of the address book of `server` ("" = this machine). A book is read
// once and kept until the file changes; the answer is shared and never changes. A missing
// book answers 259, known again without a look for it until a folder on its path changes.
STATUS ReadAddressBook(const std::string& server, std::shared_ptr<const AddressBook>* book);

// Whether two names are the same person, group or server: hierarchical names compare
// in canonical form, every name without regard to case.
bool SameName(std::string_view a, std::string_view b);

}  // namespace rivov
