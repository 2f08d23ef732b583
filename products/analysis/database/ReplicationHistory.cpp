// History entries: time (8 bytes), access level and flags, direction (16 bits at 12), the
// server name's offset in the block (32 bits at 14) and length (16 bits at 18). The file
// name follows the server name after two separator characters and ends with NUL.
#include "database/ReplicationHistory.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "core/items/IdentifierText.h"
#include "core/items/LittleEndianWords.h"
#include "core/messages/MessageText.h"
#include "model/QordMessageIds.h"

namespace {

// Offsets inside an entry.
constexpr size_t DIRECTION_AT = 12;
constexpr size_t SERVER_OFFSET_AT = 14;
constexpr size_t SERVER_LENGTH_AT = 18;
// Characters between the server name and the file name.
constexpr size_t NAME_SEPARATOR_BYTES = 2;
// The file name of the first entry that marks a published copy.
constexpr std::string_view PUBLISHED_MARK = "WildCardServer";

// Directions: the display message and the encoded text.
struct Direction {
  KRVSTATUS message;
  const char* text;
};
constexpr Direction kDirections[] = {
    {MSG_QORD_NEVER_RECEIVED, "(Never Received)"}, {MSG_QORD_SEND, "(Send)"}, {MSG_QORD_RECEIVE, "(Receive)"}};

struct HistoryEntry {
  TIMEDATE time{};
  uint16_t direction = 0;
  std::string_view server;
  std::string_view file;
};

// The entry at `index`, or nothing when its names do not lie inside the block.
std::optional<HistoryEntry> EntryAt(std::span<const uint8_t> block, uint32_t index) {
  const uint8_t* at = block.data() + static_cast<size_t>(index) * REPL_HISTORY_ENTRY_BYTES;
  HistoryEntry entry;
  std::memcpy(&entry.time, at, sizeof entry.time);
  entry.direction = ReadLittleWord(at + DIRECTION_AT);
  const uint64_t serverAt = ReadLittleDword(at + SERVER_OFFSET_AT);
  const uint64_t fileAt = serverAt + ReadLittleWord(at + SERVER_LENGTH_AT) + NAME_SEPARATOR_BYTES;
  if (fileAt > block.size()) return std::nullopt;
  const auto* names = reinterpret_cast<const char*>(block.data());
  const void* nul = std::memchr(names + fileAt, '\0', block.size() - fileAt);
  if (!nul) return std::nullopt;
  entry.server = std::string_view(names + serverAt, fileAt - NAME_SEPARATOR_BYTES - serverAt);
  entry.file = std::string_view(names + fileAt, static_cast<const char*>(nul) - (names + fileAt));
  return entry;
}

CKRVString Joined(const std::string_view (&parts)[4], const char* separator) {
  std::string text;
  for (size_t i = 0; i < 4; ++i) {
    if (i) text += separator;
    text += parts[i];
  }
  return CKRVString(text.data(), text.size());
}

void AddLines(const HistoryEntry& entry, ReplicationHistoryLines* lines) {
  CKRVString time, shown;
  if (FormatTimeDateText(entry.time, time) != 0) time.AssignCString("");
  const char* encoded = "";
  if (entry.direction < std::size(kDirections)) {
    LoadMessageString(kDirections[entry.direction].message, &shown);
    encoded = kDirections[entry.direction].text;
  }
  const std::string_view timeText(time.GetText(), time.GetLength());
  lines->display.push_back(Joined({timeText, entry.server, entry.file, {shown.GetText(), shown.GetLength()}}, " "));
  lines->encoded.push_back(Joined({timeText, entry.server, entry.file, encoded}, "|"));
}

}  // namespace

ReplicationHistoryLines ReadReplicationHistory(std::span<const uint8_t> block, uint32_t count) {
  ReplicationHistoryLines lines;
  const uint64_t fitting = block.size() / REPL_HISTORY_ENTRY_BYTES;
  if (count > fitting) count = static_cast<uint32_t>(fitting);
  for (uint32_t index = 0; index < count; ++index) {
    const std::optional<HistoryEntry> entry = EntryAt(block, index);
    if (!entry) continue;
    if (index == 0 && entry->file == PUBLISHED_MARK) {
      lines.published = true;
      lines.publishedTime = entry->time;
      continue;
    }
    AddLines(*entry, &lines);
  }
  return lines;
}
