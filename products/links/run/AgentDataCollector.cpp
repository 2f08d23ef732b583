// Agent data notes are agent-class notes whose "$Flags" begin with "X".
#include "run/AgentDataCollector.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/items/ElementSize.h"
#include "core/items/ItemText.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "run/SearchMatchAdapter.h"

namespace {

constexpr uint16_t kAgentClass = 0x0200;
constexpr char kAgentDataFlag = 'X';
constexpr size_t kNameSize = 24;

// Borrows everything it points to; it lives on the stack of CollectOrphanedAgentData for the
// length of the search.
struct Collector {
  DBHANDLE database;
  const std::vector<UnidValue>* agentDataIds;
  std::vector<AgentDataEntry>* entries;
};

void ConsiderNote(NOTEID noteId, NOTEHANDLE note, const Collector& collector) {
  uint16_t noteClass = 0;
  NoteHeaderGet(note, NOTE_FIELD_CLASS, &noteClass);
  CKRVString flags;
  ReadTextItem(note, FIELD_FLAGS, flags);
  // Both tests must hold: the agent class bit, and 'X' as the first character of the flags, not
  // just somewhere in them.
  if (!(noteClass & kAgentClass) || flags.GetText()[0] != kAgentDataFlag) return;
  ORIGINATORID oid{};
  NoteHeaderGet(note, NOTE_FIELD_OID, &oid);
  UnidValue unid;
  // The universal id is the leading part of the originator id, so copying only its size leaves out
  // the rest.
  std::memcpy(unid.data(), &oid, unid.size());
  const auto& named = *collector.agentDataIds;
  // An id in the list belongs to an agent that is still there, so its data note is not an orphan.
  if (std::find(named.begin(), named.end(), unid) != named.end()) return;
  uint64_t size = 0;
  ItemScan(note, CountElementSize, &size);
  char name[kNameSize];
  // At least four hex digits: id 0x8FA gives "0x08fa", while 0x12345 keeps all five.
  std::snprintf(name, sizeof name, "0x%.4x", noteId);
  collector.entries->push_back({CKRVString(name), static_cast<uint32_t>(size)});
}

// Returns 0 even when a note does not open; that note is passed over.
KRVSTATUS CollectAgentDataNote(NOTEID noteId, void* userData) {
  const auto* collector = static_cast<const Collector*>(userData);
  NOTEHANDLE note = 0;
  if (NoteOpenById(collector->database, noteId, 0, &note) != 0) return 0;
  ConsiderNote(noteId, note, *collector);
  NoteClose(note);
  return 0;
}

}  // namespace

KRVSTATUS CollectOrphanedAgentData(DBHANDLE database, const std::vector<UnidValue>& agentDataIds,
                                   std::vector<AgentDataEntry>* entries) {
  Collector collector{database, &agentDataIds, entries};
  return SearchMatchingNotes(database, 0, kAgentClass, CollectAgentDataNote, &collector);
}
