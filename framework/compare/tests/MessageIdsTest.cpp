// Every message id the engine's libraries register names one text per language: two tables
// that claim one id would let the later one silently replace the other's text. (Within one
// table a later entry overrides an earlier one on purpose.)
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "core/messages/MessageTable.h"

namespace {

TEST(MessageIdsTest, NoIdIsClaimedByTwoTextsOfOneLanguage) {
  struct Claim {
    const MessageTableEntry* table;
    const char* text;
  };
  std::map<std::pair<int, uint32_t>, Claim> seen;
  for (const RegisteredMessageTable& registered : RegisteredMessageTables()) {
    for (const MessageTableEntry* entry = registered.table; entry->id != 0; ++entry) {
      const auto [at, added] =
          seen.emplace(std::make_pair(registered.language, entry->id), Claim{registered.table, entry->text});
      if (!added && at->second.table != registered.table && std::strcmp(at->second.text, entry->text) != 0)
        ADD_FAILURE() << entry->id << ": \"" << at->second.text << "\" and \"" << entry->text << "\"";
    }
  }
}

}  // namespace
