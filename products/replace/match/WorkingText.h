// The working text of a text part: the text the run's pattern searches, made from the
// part's bytes by part kind (a formula decompiled, list entries and NUL-separated lines
// joined with CR LF, the Java sources of the note), and the chunks it is searched in.
#pragma once
#include <cstdint>
#include <string>

#include "core/messages/MessageTable.h"

class CKRVLocationPath;
struct SearchRun;

// The most bytes a chunk of working text holds (segment lengths are 16-bit).
constexpr uint32_t WORKING_CHUNK_LIMIT = 65535;
// The most bytes NUL-separated lines take once joined with CR LF.
constexpr uint16_t WORKING_LINES_LIMIT = 65406;

// The part as the rewrite offers it, and the run searching it.
struct TextPartInput {
  int32_t kind;
  const uint8_t* bytes;
  uint16_t length;
  uint32_t flags;
  CKRVLocationPath* path;  // may be null
  SearchRun* run;
};

struct WorkingText {
  std::string text;
  bool droppedNul = false;   // the part's last 0 byte is not searched; it is written back after it
  bool converted = false;    // the text is not the part's own bytes
  KRVSTATUS unreadable = 0;  // the part cannot be read as text (a damaged formula or list); kept as it is
};

// Fills `working` for the part; a failure to convert (MSG_OUT_OF_MEMORY for lines that do
// not fit) is returned. An unreadable part answers 0 with its status in `unreadable`.
KRVSTATUS PrepareWorkingText(const TextPartInput& part, WorkingText* working);

// The bytes of the next chunk from `offset`: at most WORKING_CHUNK_LIMIT, cut after a whole
// character and never between CR and LF.
uint32_t NextChunkLength(const std::string& text, uint32_t offset);
