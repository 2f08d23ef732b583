// Name spaces and group membership over the address book in memory.
#include "name_spaces.h"

#include "rivov/runtime.h"
#include "rivov/text.h"

namespace rivov {
namespace {

// Groups() below takes its entry by position, so $Groups has to stay second; reordering the table
// would make the membership searches look at documents of another form.
const NameSpace kNameSpaces[] = {
    {"$Users", "Person", {"FullName", "ShortName", "InternetAddress"}},
    {"$Groups", "Group", {"ListName"}},
    {"$Servers", "Server", {"ServerName"}},
    {"$Connections", "Connection", {"Destination"}},
    {"$Locations", "Location", {"Name"}},
};

const NameSpace& Groups() { return kNameSpaces[1]; }

// Strips one pair, and only when both ends are there: "($Users)" gives "$Users", while "($Users"
// stays as it is.
std::string_view WithoutParentheses(std::string_view name) {
  if (name.size() >= 2 && name.front() == '(' && name.back() == ')') return name.substr(1, name.size() - 2);
  return name;
}

// The first matching document in book order wins. The pointer refers into `book` and is good only
// while the book lives.
const BookDocument* FindGroup(const AddressBook& book, std::string_view name) {
  for (const BookDocument& doc : book)
    if (MatchesName(doc, Groups(), name)) return &doc;
  return nullptr;
}

bool Contains(const std::vector<std::string>& names, std::string_view name) {
  for (const std::string& present : names)
    if (SameName(present, name)) return true;
  return false;
}

// Walks depth first, so a nested group's members land where the group stood. With A holding Ann
// and B, and B holding A and Bob, expanding A gives Ann, Bob: the reference back to A is found in
// `seen_groups`, which ExpandGroup starts with A.
void AddMembers(const AddressBook& book, const BookDocument& group, std::vector<std::string>* seen_groups,
                std::vector<std::string>* members) {
  for (const std::string& member : group.Values("Members")) {
    if (const BookDocument* nested = FindGroup(book, member)) {
      if (Contains(*seen_groups, member)) continue;
      // Recorded before the recursion; if it were recorded after, two groups naming each other
      // would recurse without end.
      seen_groups->push_back(member);
      AddMembers(book, *nested, seen_groups, members);
    } else if (!member.empty() && !Contains(*members, member)) {
      members->push_back(member);
    }
  }
}

// Adds the groups naming any of `members` to `groups`; answers whether one was added.
bool AddGroupsNaming(const AddressBook& book, const std::vector<std::string>& members,
                     std::vector<std::string>* groups) {
  bool added = false;
  for (const BookDocument& doc : book) {
    if (!doc.IsForm(Groups().form)) continue;
    const std::string list_name = doc.First("ListName");
    // This also keeps the second pass of GroupsHolding from adding a group the first one found.
    if (list_name.empty() || Contains(*groups, list_name)) continue;
    for (const std::string& member : doc.Values("Members")) {
      if (!Contains(members, member)) continue;
      groups->push_back(list_name);
      added = true;
      // One matching member is enough; going on would add the group again for each further match.
      break;
    }
  }
  return added;
}

}  // namespace

const NameSpace* FindNameSpace(std::string_view name) {
  name = WithoutParentheses(name);
  for (const NameSpace& space : kNameSpaces)
    if (TextCompare(space.name.data(), static_cast<uint32_t>(space.name.size()), name.data(),
                    static_cast<uint32_t>(name.size()), TEXT_COMPARE_NOCASE) == 0)
      return &space;
  return nullptr;
}

bool MatchesName(const BookDocument& doc, const NameSpace& space, std::string_view name) {
  if (!doc.IsForm(space.form)) return false;
  if (name.empty()) return true;
  for (std::string_view key : space.keys)
    for (const std::string& value : doc.Values(key))
      if (SameName(value, name)) return true;
  return false;
}

std::vector<std::string> ExpandGroup(const AddressBook& book, std::string_view group) {
  std::vector<std::string> members;
  const BookDocument* doc = FindGroup(book, group);
  if (!doc) return members;
  std::vector<std::string> seen_groups{std::string(group)};
  AddMembers(book, *doc, &seen_groups, &members);
  return members;
}

std::vector<std::string> GroupsHolding(const AddressBook& book, std::string_view name) {
  std::vector<std::string> groups;
  AddGroupsNaming(book, {std::string(name)}, &groups);
  // A copy, because the second pass appends to `groups` while it searches the names it was given.
  // Passing `groups` itself would let names added during the pass match too, depending on the
  // order of the book.
  const std::vector<std::string> direct = groups;
  AddGroupsNaming(book, direct, &groups);
  return groups;
}

std::vector<std::string> CurrentUserGroups() {
  char user[256] = {};
  const uint16_t length = UserNameGet(user, sizeof user);
  std::shared_ptr<const AddressBook> book;
  if (length == 0 || ReadAddressBook("", &book) != NOERROR || !book) return {};
  return GroupsHolding(*book, std::string_view(user, length));
}

}  // namespace rivov
