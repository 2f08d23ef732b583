// Product messages: numbered UTF-8 texts compiled into each module, one table per language.
// Every module keeps its own registry of tables and its own map of the selected language;
// nothing is shared between modules at run time.
#pragma once
#include <cstdint>
#include <vector>

// Framework statuses: platform statuses (up to 0xFFFF) or product message ids.
typedef uint32_t KRVSTATUS;

// Language codes of the message tables (the value string resource 2 of a module holds).
enum : int {
  MESSAGE_LANGUAGE_ENGLISH = 0,
  MESSAGE_LANGUAGE_JAPANESE = 8,
};

// Ids above this value are product messages; ids up to it are platform statuses.
constexpr uint32_t MESSAGE_ID_STATUS_MAX = 0xFFFF;

// A platform status compares without its "already reported" (0x8000) and 0x4000 bits.
inline bool IsStatus(KRVSTATUS status, KRVSTATUS expected) {
  if (status <= MESSAGE_ID_STATUS_MAX) status &= 0x3FFF;
  return status == expected;
}

// One entry of a message table; a table ends with an entry whose id is 0.
struct MessageTableEntry {
  uint32_t id;
  const char* text;  // NUL-terminated UTF-8
};

struct RegisteredMessageTable {
  int language;
  const MessageTableEntry* table;
};

// Registration: a pair offered twice is kept once; tables stay in registration order.
// The suite's ids form one space: an id that another table of the same language already
// holds is a clash. A clash is kept in MessageIdClashes() and written to standard error,
// and stops a debug build at once; the table is registered all the same (its text then
// wins, as the later table's always did). False when the table clashed.
bool RegisterMessageTable(const MessageTableEntry* table, int language);
const std::vector<RegisteredMessageTable>& RegisteredMessageTables();

// An id two tables of one language claim: the table that held it and the one offered later.
struct MessageIdClash {
  uint32_t id;
  int language;
  const MessageTableEntry* held;
  const MessageTableEntry* offered;
};
const std::vector<MessageIdClash>& MessageIdClashes();

// Language selection: rebuilds the id -> text map from the tables of that language; the last
// occurrence of an id wins.
void SelectMessageLanguage(int language);

// The UTF-8 text of a product message in the selected language, or nullptr.
const char* FindMessageText(uint32_t id);

// Registers a table from a static initialiser; message-set headers define one per table.
class CKRVMessageTableRegistrar {
 public:
  CKRVMessageTableRegistrar(const MessageTableEntry* table, int language) {
    RegisterMessageTable(table, language);
  }
};
