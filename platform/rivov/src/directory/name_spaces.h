// The name spaces of the address book: which documents belong to one and which of their
// items a looked-up name is matched against.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "address_book.h"

namespace rivov {

struct NameSpace {
  std::string_view name;   // without parentheses
  std::string_view form;   // the form of its documents
  std::vector<std::string_view> keys;  // items a looked-up name is matched against
};

// The name space called `name` ("($Users)" or "$Users", any case), or nullptr.
const NameSpace* FindNameSpace(std::string_view name);

// Whether `doc` is in `space` and, unless `name` is empty, is called `name`.
bool MatchesName(const BookDocument& doc, const NameSpace& space, std::string_view name);

// The members of a group, nested groups expanded: each name once in the order first met,
// group names left out; a group met again (a cycle) is not expanded a second time.
std::vector<std::string> ExpandGroup(const AddressBook& book, std::string_view group);

// The groups that hold `name`: those naming it among their members, then those naming
// one of these (nested groups expanded once); each group once, by its first list name.
std::vector<std::string> GroupsHolding(const AddressBook& book, std::string_view name);

// The groups of this machine's address book that hold the current user (empty when the
// book cannot be read or names none).
std::vector<std::string> CurrentUserGroups();

}  // namespace rivov
