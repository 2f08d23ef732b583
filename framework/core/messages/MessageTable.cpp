// The module's message-table registry and the text map of the selected language. Both are
// function-local statics so that registration from any static initialiser finds them built.
#include "core/messages/MessageTable.h"

#include <map>

namespace {

std::vector<RegisteredMessageTable>& Registry() {
  static std::vector<RegisteredMessageTable> registry;
  return registry;
}

std::map<uint32_t, const char*>& TextMap() {
  static std::map<uint32_t, const char*> map;
  return map;
}

}  // namespace

void RegisterMessageTable(const MessageTableEntry* table, int language) {
  auto& registry = Registry();
  for (const RegisteredMessageTable& known : registry) {
    if (known.table == table && known.language == language) return;
  }
  registry.push_back({language, table});
}

const std::vector<RegisteredMessageTable>& RegisteredMessageTables() { return Registry(); }

void SelectMessageLanguage(int language) {
  auto& map = TextMap();
  map.clear();
  for (const RegisteredMessageTable& registered : Registry()) {
    if (registered.language != language) continue;
    for (const MessageTableEntry* entry = registered.table; entry->id != 0; ++entry) {
      map[entry->id] = entry->text;
    }
  }
}

const char* FindMessageText(uint32_t id) {
  const auto& map = TextMap();
  auto found = map.find(id);
  return found == map.end() ? nullptr : found->second;
}
