// Finding the database a link names by replica id: the checked database itself, or a
// replica on the candidate locations in order. A location that does not open is skipped
// for the rest of the run, and a replica id found nowhere answers 693 from then on.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "records/LinkCheckLists.h"
#include "records/LinkCheckResult.h"
#include "records/LinkCheckRun.h"
#include "records/NoteCheckContext.h"
#include "records/QuesselMessageIds.h"
#include "rivov/db.h"
#include "rivov/environment.h"
#include "rivov/names.h"
#include "rivov/status.h"
#include "rivov/time.h"

namespace {

// Buffers of the platform's path and environment calls.
constexpr uint16_t kPathSize = 256;
constexpr uint16_t kServerNameSize = 256;
constexpr char kMailServerVariable[] = "MAILSERVER";
// A replica id as text: 16 hexadecimal digits, the second word first.
constexpr size_t kReplicaTextLength = 16;

// A path that cannot be built comes back empty, which is the same value as the first candidate in
// FindReplica.
CKRVString NetworkPath(const char* server) {
  char path[kPathSize] = {};
  if (PathBuildNetwork(nullptr, server, "", path, sizeof path) != 0) return CKRVString();
  return CKRVString(path);
}

// Turns the raw id bytes into a value that std::find can compare with the remembered ids.
ReplicaIdValue ReplicaValue(const uint8_t* replicaId) {
  ReplicaIdValue value;
  std::memcpy(value.data(), replicaId, value.size());
  return value;
}

// Opens the replica on one open location into `opened`.
KRVSTATUS OpenOnLocation(DBHANDLE location, const CKRVString& candidate, const uint8_t* replicaId, DBHANDLE* opened) {
  DBID id;
  std::memcpy(&id, replicaId, sizeof id);
  char path[kPathSize] = {};
  KRVSTATUS status = DbPathByReplicaId(location, &id, path, sizeof path);
  // The path found for the replica id is appended to the location's own path as it is, with no
  // separator added between them.
  if (status == 0)
    status = DbOpenByPath((std::string(candidate.GetText(), candidate.GetLength()) + path).c_str(), opened);
  return status;
}

// The status a skipped location answered when it was tried.
KRVSTATUS SkippedStatus(const LinkCheckRun& run, const CKRVString& candidate) {
  // The two lists run in parallel: a location and its status share one index, so they must always
  // grow together.
  for (size_t index = 0; index < run.skippedServers.size(); ++index)
    if (std::strcmp(run.skippedServers[index], candidate) == 0) return run.skippedStatuses[index];
  return STATUS_FILE_NOT_FOUND;
}

}  // namespace

// Tries the candidates in order: the empty path, the hint server, then, if others may be searched,
// the mail server from the environment and the checked database's own server. The first replica
// that opens ends the search with 0, and the caller then owns `*opened`. Without a `run` nothing
// is remembered between calls.
KRVSTATUS NoteCheckContext::FindReplica(const uint8_t* replicaId, const CKRVString& hintServer, bool searchOthers,
                                        DBHANDLE* opened) {
  const ReplicaIdValue replica = ReplicaValue(replicaId);
  if (run &&
      std::find(run->missingReplicaIds.begin(), run->missingReplicaIds.end(), replica) != run->missingReplicaIds.end())
    return STATUS_REPLICA_NOT_FOUND;
  std::vector<CKRVString> candidates = {CKRVString(), NetworkPath(hintServer)};
  if (searchOthers) {
    char mailServer[kServerNameSize] = {};
    if (EnvironmentGetText(kMailServerVariable, mailServer, sizeof mailServer))
      candidates.push_back(NetworkPath(mailServer));
    // The comparison with the hint is exact, so a server spelled in another case is added as a
    // further candidate.
    if (std::strcmp(server, hintServer) != 0) candidates.push_back(NetworkPath(server));
  }
  // When every candidate is skipped, the status remembered with the last one is answered.
  KRVSTATUS status = STATUS_FILE_NOT_FOUND;
  // Once a location has really been tried, its status outranks those remembered for skipped ones.
  // If the first candidate is skipped, the second opens but lacks the replica, and the third is
  // skipped, the answer is the second one's status.
  bool tried = false;
  for (const CKRVString& candidate : candidates) {
    if (run && IsSkippedServer(run->skippedServers, candidate)) {
      if (!tried) status = SkippedStatus(*run, candidate);
      continue;
    }
    tried = true;
    DBHANDLE location = 0;
    status = DbOpenByPath(candidate, &location);
    if (status != 0) {
      // Both pushes belong together, because SkippedStatus reads the status at the server's index.
      if (run) {
        run->skippedServers.push_back(candidate);
        run->skippedStatuses.push_back(status);
      }
      continue;
    }
    status = OpenOnLocation(location, candidate, replicaId, opened);
    // The location is needed just for the look-up, so it is closed whether or not the replica
    // opened.
    DbClose(location);
    if (status == 0) return 0;
  }
  // The last status decides: an id is remembered as missing when the search ends in "file not
  // found". After another status, such as a location that failed to open for a different reason,
  // the id is searched again next time.
  if (status == STATUS_FILE_NOT_FOUND && run) run->missingReplicaIds.push_back(replica);
  return status;
}

// Three ids count as the checked database: its own replica id, the platform's "none" time
// constant, and all zero bytes. A link that names no database is therefore tested against the
// current one.
bool NoteCheckContext::IsCheckedDatabase(const uint8_t* replicaId) const {
  static const uint8_t kZero[NOTE_LINK_REPLICA_SIZE] = {};
  DBREPLICAINFO info{};
  DbReplicationInfoGet(database, &info);
  TIMEDATE wildcard{};
  TimeConstantSet(TIME_CONSTANT_NONE, &wildcard);
  return std::memcmp(replicaId, &info.ID, NOTE_LINK_REPLICA_SIZE) == 0 ||
         std::memcmp(replicaId, &wildcard, NOTE_LINK_REPLICA_SIZE) == 0 ||
         std::memcmp(replicaId, kZero, NOTE_LINK_REPLICA_SIZE) == 0;
}

// On true the caller owns `*opened` and must close it. On false at most one result has been added;
// an external link refused while warnings are off adds none, so the return value has to be checked
// as well as the list.
bool NoteCheckContext::OpenLinkDatabase(const CKRVString& serverHint, const LinkRecord& link,
                                        LinkCheckResultList& results, DBHANDLE* opened, const uint8_t* replicaId) {
  if (IsCheckedDatabase(replicaId)) {
    // The checked database gets a handle of its own here, so callers can close what they receive
    // without asking whether it was a replica or the checked database itself.
    const KRVSTATUS status = DbOpenForWorker(database, opened);
    if (status == 0) return true;
    results.emplace_back(0, LINK_RESULT_DATABASE_NOT_FOUND, STATUS_KIND_LOOKUP, static_cast<int32_t>(status), link);
    return false;
  }
  if (options & CHECK_NO_EXTERNAL) {
    if (!(options & CHECK_NO_WARNING))
      results.emplace_back(0, LINK_RESULT_WARNING, STATUS_KIND_MESSAGE, MSG_QUESSEL_EXTERNAL_LINK, link);
    return false;
  }
  // With local replicas alone allowed, the hint is dropped and the other servers are left out, so
  // both server candidates disappear from the search.
  const bool localOnly = (options & CHECK_LOCAL_REPLICAS) != 0;
  const KRVSTATUS status = FindReplica(replicaId, localOnly ? CKRVString() : serverHint, !localOnly, opened);
  if (status == 0) return true;
  results.emplace_back(0, LINK_RESULT_DATABASE_NOT_FOUND, STATUS_KIND_LOOKUP, static_cast<int32_t>(status), link);
  return false;
}

// A text that is not 16 hexadecimal digits leaves the id all zero, and IsCheckedDatabase then
// takes it for the checked database.
bool NoteCheckContext::OpenReplicaByText(const CKRVString& serverName, const CKRVString& replicaText,
                                         const LinkRecord& link, LinkCheckResultList& results, DBHANDLE* opened) {
  uint32_t words[2] = {};
  uint8_t replicaId[NOTE_LINK_REPLICA_SIZE] = {};
  // The first eight digits fill the second word: "0123456789ABCDEF" gives words[1] = 0x01234567
  // and words[0] = 0x89ABCDEF, and the copy below puts words[0] first.
  if (IsHexDigitsText(replicaText, kReplicaTextLength) &&
      std::sscanf(replicaText.GetText(), "%8X%8X", &words[1], &words[0]) == 2) {
    std::memcpy(replicaId, words, sizeof replicaId);
  }
  return OpenLinkDatabase(serverName, link, results, opened, replicaId);
}
