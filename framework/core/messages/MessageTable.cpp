// The module's message-table registry and the text map of the selected language. Both are
// function-local statics so that registration from any static initialiser finds them built.
#include "core/messages/MessageTable.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

namespace {

// Keeps registration order, which SelectMessageLanguage relies on to let the later table win.
std::vector<RegisteredMessageTable>& Registry() {
  static std::vector<RegisteredMessageTable> registry;
  return registry;
}

// The values point into the registered tables and are not copies, so the tables must outlive the
// map.
std::map<uint32_t, const char*>& TextMap() {
  static std::map<uint32_t, const char*> map;
  return map;
}

// Which table holds each (language, id) pair.
std::map<std::pair<int, uint32_t>, const MessageTableEntry*>& Holders() {
  static std::map<std::pair<int, uint32_t>, const MessageTableEntry*> holders;
  return holders;
}

std::vector<MessageIdClash>& Clashes() {
  static std::vector<MessageIdClash> clashes;
  return clashes;
}

void ReportClash(const MessageIdClash& clash, const char* text) {
  Clashes().push_back(clash);
  std::fprintf(stderr, "message id %u (language %d) is registered twice; the later text is \"%s\"\n", clash.id,
               clash.language, text);
#ifndef NDEBUG
  std::abort();
#endif
}

}  // namespace

// Leaves the text map alone: a table registered after SelectMessageLanguage is not searched until
// a language is selected again.
bool RegisterMessageTable(const MessageTableEntry* table, int language) {
  auto& registry = Registry();
  // Registrars are static objects in a header, so each source file including it offers the same
  // pairs again.
  for (const RegisteredMessageTable& known : registry) {
    if (known.table == table && known.language == language) return true;
  }
  registry.push_back({language, table});
  bool alone = true;
  for (const MessageTableEntry* entry = table; entry->id != 0; ++entry) {
    // emplace leaves an existing holder in place, so if three tables claim one id, both clashes
    // name the first table as `held`.
    const auto [held, added] = Holders().emplace(std::make_pair(language, entry->id), table);
    // An id repeated inside one table is no clash; the Japanese table does this with 68434 to
    // override the help address.
    if (added || held->second == table) continue;
    ReportClash({entry->id, language, held->second, table}, entry->text);
    alone = false;
  }
  return alone;
}

const std::vector<MessageIdClash>& MessageIdClashes() { return Clashes(); }

const std::vector<RegisteredMessageTable>& RegisteredMessageTables() { return Registry(); }

// Clearing first drops the previous language's texts; a language without tables leaves the map
// empty, and every lookup then gives nullptr.
void SelectMessageLanguage(int language) {
  auto& map = TextMap();
  map.clear();
  for (const RegisteredMessageTable& registered : Registry()) {
    if (registered.language != language) continue;
    for (const MessageTableEntry* entry = registered.table; entry->id != 0; ++entry) {
      // Assignment overwrites, where emplace would keep the first text and lose the overriding
      // entries at the end of a table.
      map[entry->id] = entry->text;
    }
  }
}

// The pointer returned is the table's own text, so selecting another language later does not
// invalidate it.
const char* FindMessageText(uint32_t id) {
  const auto& map = TextMap();
  auto found = map.find(id);
  return found == map.end() ? nullptr : found->second;
}
