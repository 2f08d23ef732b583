// Reading a database's properties; the calls older platforms lack are found by name.
#include "database/DatabaseProperties.h"

#include <cstring>

#include "compare/nodes/DIFFNodeData.h"
#include "core/platformcalls/EntryPoints.h"
#include "rivov/memory.h"

namespace {

using OptionsExtProc = STATUS (*)(DBHANDLE, uint32_t[4]);
using UserActivityProc = STATUS (*)(DBHANDLE, uint32_t, DBACTIVITY*, DHANDLE*, uint16_t*);

// When DbInfoGet fails, the function returns with the status in infoStatus and the info strings
// untouched; CompareInformation tests that status before it reads them.
void ReadInformation(DBHANDLE db, DatabaseProperties& out) {
  char info[DB_INFO_SIZE] = {};
  out.infoStatus = DbInfoGet(db, info, sizeof info);
  if (out.infoStatus) return;
  for (int field = 0; field < DATABASE_INFO_FIELDS; ++field) {
    // One character longer than DB_INFO_FIELD_MAX and zeroed anew for each field, so no text
    // carries over from the field before.
    char value[DB_INFO_FIELD_MAX + 1] = {};
    DbInfoFieldGet(info, static_cast<uint16_t>(field), value, sizeof value);
    out.info[field].SetCString(value);
  }
}

// The call is looked up at run time. Where the platform lacks it, hasExtendedOptions is false and
// extendedStatus keeps its 0, so the flag has to be tested before the status means anything.
void ReadExtendedOptions(DBHANDLE db, DatabaseProperties& out) {
  auto call = reinterpret_cast<OptionsExtProc>(LookupRivovEntryPoint("NSFDbGetOptionsExt"));
  out.hasExtendedOptions = call != nullptr;
  if (call) out.extendedStatus = call(db, out.extendedOptions);
}

// Tries the call and keeps just whether it worked: a platform without the call and a call that
// fails both give false.
bool CanReadUserActivity(DBHANDLE db) {
  auto call = reinterpret_cast<UserActivityProc>(LookupRivovEntryPoint("NSFDbGetUserActivity"));
  if (!call) return false;
  DBACTIVITY summary{};
  DHANDLE entries = NULLHANDLE;
  uint16_t count = 0;
  if (call(db, 0, &summary, &entries, &count) != NOERROR) return false;
  // The list of entries is not used, but its memory has to be freed here, as no one else gets the
  // handle.
  if (entries) MemFree(entries);
  return true;
}

bool Same(const void* a, const void* b, size_t size) { return std::memcmp(a, b, size) == 0; }

// The two states of a comparison that marks what differs.
struct Marks {
  int32_t first = COMPARE_STATE_NOT_COMPARED;
  int32_t second = COMPARE_STATE_NOT_COMPARED;
  // Changes only a state that is still 0, which becomes 4; a 3 or 4 already there stays. The order
  // of the tests therefore decides the result.
  static void Mark(int32_t& state) {
    if (state == COMPARE_STATE_NOT_COMPARED) state = COMPARE_STATE_DIFFERENT;
  }
  void MarkBoth(bool when) {
    if (!when) return;
    Mark(first);
    Mark(second);
  }
  // Looks at the second state alone: a mark on the first only, as for a different replica ID, lets
  // the next group run.
  bool Stopped() const { return second != COMPARE_STATE_NOT_COMPARED; }
};

void CompareOptionsAndClass(const DatabaseProperties& a, const DatabaseProperties& b, Marks& marks) {
  // A failed read on either side counts as a difference, even when both sides failed with the same
  // status. The other tests treat their statuses the same way.
  marks.MarkBoth(a.classStatus || b.classStatus || a.creationClass != b.creationClass);
  marks.MarkBoth(a.optionsStatus || b.optionsStatus || a.options != b.options);
  if (!a.hasExtendedOptions || !b.hasExtendedOptions) return;
  marks.MarkBoth(a.extendedStatus || b.extendedStatus ||
                 !Same(a.extendedOptions, b.extendedOptions, sizeof a.extendedOptions));
}

void CompareReplication(const DatabaseProperties& a, const DatabaseProperties& b, Marks& marks) {
  if (a.replicaStatus || b.replicaStatus) return marks.MarkBoth(true);
  if (!Same(&a.replica.ID, &b.replica.ID, sizeof a.replica.ID)) Marks::Mark(marks.first);
  marks.MarkBoth(a.replica.Flags != b.replica.Flags || a.replica.CutoffInterval != b.replica.CutoffInterval);
  marks.MarkBoth(!Same(&a.replica.Cutoff, &b.replica.Cutoff, sizeof a.replica.Cutoff));
}

void CompareInformation(const DatabaseProperties& a, const DatabaseProperties& b, Marks& marks) {
  if (a.infoStatus || b.infoStatus) return marks.MarkBoth(true);
  for (int field = 0; field < DATABASE_INFO_FIELDS; ++field)
    if (std::strcmp(a.info[field].GetText(), b.info[field].GetText()) != 0) return marks.MarkBoth(true);
}

}  // namespace

// A failed read does not end the function: its status is kept beside the value and the next read
// goes on, so the caller gets whatever could be read.
DatabaseProperties ReadDatabaseProperties(DBHANDLE db) {
  DatabaseProperties out;
  ReadInformation(db, out);
  out.classStatus = DbClassGet(db, &out.creationClass);
  out.idStatus = DbIdGet(db, &out.id);
  out.replicaStatus = DbReplicationInfoGet(db, &out.replica);
  out.timesStatus = DbModifiedTimes(db, &out.dataModified, &out.designModified);
  out.optionsStatus = DbOptionsGet(db, &out.options);
  ReadExtendedOptions(db, out);
  out.passwordStatus = NSFGetMaxPasswordAccess(db, &out.passwordLevel);
  out.hasUserActivity = CanReadUserActivity(db);
  return out;
}

// For example, options 1 against 2 mark both states 4; the groups guarded by Stopped() are then
// skipped and 4 and 4 come back.
void CompareDatabaseProperties(const DatabaseProperties& a, const DatabaseProperties& b, int32_t* first,
                               int32_t* second) {
  Marks marks;
  CompareOptionsAndClass(a, b, marks);
  if (!marks.Stopped()) CompareReplication(a, b, marks);
  if (!marks.Stopped()) marks.MarkBoth(a.passwordStatus || b.passwordStatus || a.passwordLevel != b.passwordLevel);
  // The stop is tested once for this whole group; the tests inside it run whatever the earlier
  // ones found.
  if (!marks.Stopped()) {
    CompareInformation(a, b, marks);
    if (a.idStatus || b.idStatus || !Same(&a.id, &b.id, sizeof a.id)) {
      Marks::Mark(marks.first);
      // Setting 3 keeps the tests below from marking the second state: with equal information but
      // different ids and different times, the first ends at 4 and the second at 3.
      if (marks.second == COMPARE_STATE_NOT_COMPARED) marks.second = COMPARE_STATE_SAME;
    }
    marks.MarkBoth(a.timesStatus || b.timesStatus || !Same(&a.dataModified, &b.dataModified, sizeof(TIMEDATE)) ||
                   !Same(&a.designModified, &b.designModified, sizeof(TIMEDATE)));
    marks.MarkBoth(a.hasUserActivity != b.hasUserActivity);
  }
  // Nothing found different is the same; the pair would otherwise count as not compared.
  *first = marks.first == COMPARE_STATE_NOT_COMPARED ? COMPARE_STATE_SAME : marks.first;
  *second = marks.second == COMPARE_STATE_NOT_COMPARED ? COMPARE_STATE_SAME : marks.second;
}
