// Building, reading and storing agent run data.
#include "agent_run/run_data.h"

#include <cstring>

#include "bytes/little_endian.h"
#include "note/note_access.h"
#include "rivov/db.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/note.h"
#include "rivov/ods.h"
#include "rivov/status.h"

namespace rivov::agent {
namespace {

// Layout: the header, the entry table, then the entries' data in order.
constexpr size_t kHeaderSize = 8, kEntrySize = 8, kDataStart = kHeaderSize + AGENT_RUN_ENTRY_COUNT * kEntrySize;
// The values are positions in the entry table. Positions 1 and 3 are written empty, but their
// lengths still count when the data is located on reading.
enum Entry { kInfoEntry = 0, kLogEntry = 2, kDataNoteEntry = 4 };
// The structures are copied byte for byte into the object, so a change in their size would change
// the stored form. The data start is 8 + 5 * 8 = 48, which fixes the table at five entries.
static_assert(sizeof(AGENT_RUN_INFO) == 48 && sizeof(UNID) == 16 && kDataStart == 48);

const uint8_t* AsBytes(const void* value) { return static_cast<const uint8_t*>(value); }

}  // namespace

// With a data note and the log "ok" the info takes bytes 48 to 95, the log with its ending zero 96
// to 98 and the UNID 99 to 114, 115 bytes in all.
std::vector<uint8_t> RunDataObject(const RunData& data) {
  std::vector<std::vector<uint8_t>> entries(AGENT_RUN_ENTRY_COUNT);
  entries[kInfoEntry].assign(AsBytes(&data.info), AsBytes(&data.info) + sizeof data.info);
  entries[kLogEntry].assign(data.log.begin(), data.log.end());
  entries[kLogEntry].push_back(0);
  if (data.hasDataNote) entries[kDataNoteEntry].assign(AsBytes(&data.dataNote), AsBytes(&data.dataNote) + sizeof(UNID));
  std::vector<uint8_t> object(kDataStart, 0);
  PutU16(&object, 4, AGENT_RUN_ENTRY_COUNT);
  for (size_t i = 0; i < entries.size(); ++i) {
    // The 32-bit length is stored as two words, low word first, which ReadRunDataObject takes back
    // as one ReadU32. The other four bytes of the table entry stay zero.
    PutU16(&object, kHeaderSize + i * kEntrySize, static_cast<uint16_t>(entries[i].size()));
    PutU16(&object, kHeaderSize + i * kEntrySize + 2, static_cast<uint16_t>(entries[i].size() >> 16));
    object.insert(object.end(), entries[i].begin(), entries[i].end());
  }
  return object;
}

// Bytes after the last entry are ignored. The object must stay in memory during the call, but the
// result holds copies and does not depend on it afterwards.
bool ReadRunDataObject(const uint8_t* bytes, size_t size, RunData* data) {
  *data = RunData{};
  if (size < kDataStart || ReadU16(bytes + 4) != AGENT_RUN_ENTRY_COUNT) return false;
  size_t at = kDataStart;
  const uint8_t* starts[AGENT_RUN_ENTRY_COUNT] = {};
  uint32_t lengths[AGENT_RUN_ENTRY_COUNT] = {};
  for (size_t i = 0; i < AGENT_RUN_ENTRY_COUNT; ++i) {
    lengths[i] = ReadU32(bytes + kHeaderSize + i * kEntrySize);
    // at never exceeds size, so the subtraction cannot wrap, and a length that runs past the end
    // is refused before its start is recorded.
    if (lengths[i] > size - at) return false;
    starts[i] = bytes + at;
    at += lengths[i];
  }
  if (lengths[kInfoEntry]) {
    // An empty info entry leaves the info zeroed, a partial one counts as damage, and of a longer
    // one only the known part is copied.
    if (lengths[kInfoEntry] < sizeof data->info) return false;
    std::memcpy(&data->info, starts[kInfoEntry], sizeof data->info);
  }
  const char* log = reinterpret_cast<const char*>(starts[kLogEntry]);
  // The log ends at its first zero byte or at the entry's length, so a log stored without an
  // ending zero is still read within bounds.
  data->log.assign(log, strnlen(log, lengths[kLogEntry]));
  // An entry too short for a UNID means there is no data note; it does not make the object
  // damaged.
  if (lengths[kDataNoteEntry] >= sizeof(UNID)) {
    std::memcpy(&data->dataNote, starts[kDataNoteEntry], sizeof(UNID));
    data->hasDataNote = true;
  }
  return true;
}

namespace {

// The object $AssistRunInfo names; false when the note has none of run data.
bool RunDataObjectId(NOTEHANDLE agent, uint32_t* id) {
  DHANDLE value = NULLHANDLE;
  uint32_t length = 0;
  if (ItemInfo(agent, FIELD_ASSIST_RUN_INFO, sizeof FIELD_ASSIST_RUN_INFO - 1, nullptr, nullptr, &value, &length))
    return false;
  const auto* bytes = static_cast<const uint8_t*>(MemLock(value));
  // The item value begins with its type word, so the descriptor starts at byte 2: its object type
  // is there and the object id follows at byte 4, matching offsets 0 and 2 in PointAtRunData.
  const bool found = bytes && length >= 2 + sizeof(ODS_OBJECT_DESCRIPTOR_RECORD) &&
                     ReadU16(bytes + 2) == AGENT_RUN_OBJECT_TYPE;
  if (found) *id = ReadU32(bytes + 4);
  MemUnlock(value);
  return found;
}

// The run-data note the agent's last run data names, when it is still there.
bool ExistingDataNote(DBHANDLE db, uint32_t object, UNID* unid) {
  DHANDLE block = NULLHANDLE;
  if (DbObjectRead(db, object, 0, OBJECT_READ_ALL, &block)) return false;
  RunData previous;
  const bool read = ReadRunDataObject(static_cast<const uint8_t*>(MemLock(block)), MemSize(block), &previous);
  MemUnlock(block);
  MemFree(block);
  NOTEID id = 0;
  // Any failure here makes WriteRunData create a new data note, so damaged earlier run data does
  // not stop a run from being recorded.
  if (!read || !previous.hasDataNote || NoteInfoByUnid(db, &previous.dataNote, &id)) return false;
  *unid = previous.dataNote;
  return true;
}

STATUS MakeDataNote(DBHANDLE db, UNID* unid) {
  NOTEHANDLE note = NULLHANDLE;
  STATUS status = NoteCreate(db, &note);
  if (status) return status;
  const uint16_t filter = NOTE_CLASS_FILTER;
  ORIGINATORID oid{};
  // Each step runs only if the one before succeeded, and unid is written only after the last. The
  // originator id is read after the save, and its leading bytes are taken as the UNID.
  if (!(status = NoteHeaderSet(note, NOTE_FIELD_CLASS, &filter)) &&
      !(status = ItemSetText(note, FIELD_FLAGS, AGENT_RUN_DATA_FLAGS, sizeof AGENT_RUN_DATA_FLAGS - 1)) &&
      !(status = NoteSave(note, UPDATE_INTERNAL)) && !(status = NoteHeaderGet(note, NOTE_FIELD_OID, &oid)))
    std::memcpy(unid, &oid, sizeof *unid);
  NoteClose(note);
  return status;
}

// Changes only the open note; the caller must save it. A first run has no item to delete, so that
// status is let through.
STATUS PointAtRunData(NOTEHANDLE agent, uint32_t object) {
  const STATUS status = ItemDelete(agent, FIELD_ASSIST_RUN_INFO, sizeof FIELD_ASSIST_RUN_INFO - 1);
  if (status && status != STATUS_ITEM_NOT_FOUND) return status;
  std::vector<uint8_t> descriptor(sizeof(ODS_OBJECT_DESCRIPTOR_RECORD), 0);
  PutU16(&descriptor, 0, AGENT_RUN_OBJECT_TYPE);
  PutU16(&descriptor, 2, static_cast<uint16_t>(object));
  PutU16(&descriptor, 4, static_cast<uint16_t>(object >> 16));
  // Not a signed item: the run data changes without touching the agent's signature.
  return ItemAppend(agent, 0, FIELD_ASSIST_RUN_INFO, sizeof FIELD_ASSIST_RUN_INFO - 1, TYPE_OBJECT, descriptor.data(),
                    static_cast<uint32_t>(descriptor.size()));
}

}  // namespace

STATUS WriteRunData(DBHANDLE db, NOTEID agentId, const AGENT_RUN_INFO& info, const std::string& log) {
  NOTEHANDLE agent = NULLHANDLE;
  STATUS status = OpenNoteForPlatform(db, agentId, &agent);
  if (status) return status;
  RunData data;
  data.info = info;
  data.log = log;
  uint32_t previous = 0;
  const bool hadRunData = RunDataObjectId(agent, &previous);
  // The data note is carried over from run to run, so its UNID stays the same while the object is
  // replaced each time.
  data.hasDataNote = hadRunData && ExistingDataNote(db, previous, &data.dataNote);
  if (!data.hasDataNote) {
    status = MakeDataNote(db, &data.dataNote);
    data.hasDataNote = status == NOERROR;
  }
  const std::vector<uint8_t> object = RunDataObject(data);
  // Stays 0 until an object has been created, which tells the failure path below whether there is
  // one to delete.
  uint32_t id = 0;
  if (!status) status = DbObjectCreate(db, object.data(), static_cast<uint32_t>(object.size()), &id);
  // The new object exists before the agent names it, and the old one is deleted only after the
  // save, so a failure on the way leaves the previous run data in place.
  if (!status && (status = PointAtRunData(agent, id)) == NOERROR) status = NoteSave(agent, UPDATE_INTERNAL);
  NoteClose(agent);
  if (status) {
    if (id) DbObjectDelete(db, id);
    return status;
  }
  if (hadRunData && previous != id) DbObjectDelete(db, previous);
  return NOERROR;
}

}  // namespace rivov::agent
