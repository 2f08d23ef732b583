// Reading a configuration document into its entry.
#include "hook/AgentConfigEntry.h"

#include <cstdlib>
#include <cstring>

#include "common/ProfilerConfigDocument.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemText.h"
#include "core/string/LmbcsText.h"
#include "rivov/attach.h"
#include "rivov/item.h"

namespace {

// The words of "AgentProfileFlags" and their flags.
struct FlagsWord {
  const char* word;
  int32_t flags;
};
constexpr FlagsWord kFlagsWords[] = {
    {"ENTRY", PROFILE_FLAGS_ENTRY}, {"FUNC_LINE", PROFILE_FLAGS_FUNC_LINE}, {"FUNC", PROFILE_FLAGS_FUNC}};
constexpr char kEnabledText[] = "1";

bool SameNoCase(const CKRVString& text, const char* word) {
  return SameText(text.GetText(), static_cast<uint32_t>(std::strlen(text.GetText())), word,
                  static_cast<uint32_t>(std::strlen(word)), COMPARE_TEXT_NOCASE);
}

// The caller gets only the text and cannot tell whether the item was there.
CKRVString Text(NOTEHANDLE note, const char* item) {
  CKRVString text;
  ReadTextItem(note, item, text);
  return text;
}

}  // namespace

bool FindAttachment(NOTEHANDLE note, BLOCKID* item) {
  // sizeof counts the name's NUL, which the length must leave out. A null `item` asks only whether
  // there is an attachment.
  return ItemInfo(note, ATTACH_ITEM_NAME, sizeof ATTACH_ITEM_NAME - 1, item, nullptr, nullptr, nullptr) == NOERROR;
}

int32_t ProfileFlagsFromText(const CKRVString& text) {
  for (const FlagsWord& word : kFlagsWords)
    if (SameNoCase(text, word.word)) return word.flags;
  // Reached by an empty or unknown word, which therefore gives flags 3.
  return PROFILE_FLAGS_FUNC_LINE;
}

AgentConfigEntry ReadAgentConfig(NOTEHANDLE note) {
  AgentConfigEntry entry;
  // Only the text "1" enables the agent; "yes" gives 0.
  entry.enabled = SameNoCase(Text(note, PROFCONFIG_ITEM_ENABLED), kEnabledText) ? 1 : 0;
  // Read as hexadecimal, "8FA" gives 2298, and a text that does not start with a number gives 0.
  // The temporary text lives until the statement ends, so its pointer must not be kept for later.
  entry.agentNoteId = static_cast<uint32_t>(std::strtoul(Text(note, PROFCONFIG_ITEM_AGENT_ID).GetText(), nullptr, 16));
  ParseUnidText(Text(note, PROFCONFIG_ITEM_AGENT_UNID).GetText(), &entry.agentUnid);
  double runs = 0;
  // The fraction is dropped, so 2.9 gives 2; without a number the entry keeps its default of 1.
  if (ItemGetNumber(note, PROFCONFIG_ITEM_RUN_COUNT, &runs)) entry.runCount = static_cast<int32_t>(runs);
  entry.hasIdFile = FindAttachment(note, nullptr) ? 1 : 0;
  entry.profileFlags = ProfileFlagsFromText(Text(note, PROFCONFIG_ITEM_FLAGS));
  entry.title = Text(note, PROFCONFIG_ITEM_TITLE);
  entry.databasePath = Text(note, PROFCONFIG_ITEM_DATABASE_PATH);
  entry.databaseTitle = Text(note, PROFCONFIG_ITEM_DATABASE_TITLE);
  entry.user = Text(note, PROFCONFIG_ITEM_USER);
  entry.serverTask = Text(note, PROFCONFIG_ITEM_SERVER_TASK);
  return entry;
}
