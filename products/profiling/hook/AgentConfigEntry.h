// AgentConfigEntry: what one configuration document of the server profiler says about an
// agent: which one, how often and how deeply it is timed, for which user, and whether the
// document carries the ID file of the agent's signer.
#pragma once
#include <cstdint>

#include "core/string/KRVString.h"
#include "rivov/types.h"

// Timing depths of "AgentProfileFlags" (the instrumentation flags of the note).
constexpr int32_t PROFILE_FLAGS_ENTRY = 0x80;
constexpr int32_t PROFILE_FLAGS_FUNC = 1;
constexpr int32_t PROFILE_FLAGS_FUNC_LINE = 3;

struct AgentConfigEntry {
  uint8_t enabled = 0;
  uint32_t agentNoteId = 0;
  UNID agentUnid{};
  int32_t runCount = 1;
  uint8_t hasIdFile = 0;
  int32_t profileFlags = PROFILE_FLAGS_FUNC_LINE;
  CKRVString title;
  CKRVString databasePath;
  CKRVString databaseTitle;
  CKRVString user;
  CKRVString serverTask;
};

// The entry a configuration document describes.
AgentConfigEntry ReadAgentConfig(NOTEHANDLE note);
// Whether the note carries an attachment; its first "$FILE" instance in `item` (optional).
bool FindAttachment(NOTEHANDLE note, BLOCKID* item);
// The flags a "AgentProfileFlags" text names (any case); FUNC_LINE for any other text.
int32_t ProfileFlagsFromText(const CKRVString& text);
