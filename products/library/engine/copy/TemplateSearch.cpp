/*
 * Searches for database files below the given roots and keeps those that pass a caller's test. Two
 * of the public functions test a field of the file's information text; the third opens each
 * candidate and looks through its design elements. SearchRoot does the work for one root: DbSearch
 * hands files to OnFile, which collects matching paths in a SearchState, and these become network
 * paths only once the search has succeeded. A root without a match is not a failure, so the next
 * root is still tried.
 */
#include "engine/copy/TemplateSearch.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "core/databases/DbPaths.h"
#include "core/handles/INAPHandle.h"
#include "core/messages/FrameworkMessageIds.h"
#include "design/notesets/NoteSet.h"
#include "rivov/rivov.h"

namespace {

// File classes searched, subdirectories included: templates, or any database.
constexpr uint16_t SEARCH_TEMPLATE_FILES = FILE_CLASS_TEMPLATES | FILE_CLASS_RECURSE;
constexpr uint16_t SEARCH_ANY_DATABASE = FILE_CLASS_ANY_DATABASE | FILE_CLASS_RECURSE;

// Bytes of a path, of an information text read from a file-search summary, and a network path.
constexpr uint16_t SEARCH_PATH_BYTES = DB_PATH_SIZE;
constexpr uint16_t SEARCH_INFO_BYTES = DB_INFO_SIZE;
constexpr uint32_t SEARCH_NET_PATH_BYTES = 1024;

// Answers whether a found file (its path below the root and its information text) matches.
using FileMatch = std::function<bool(const CKRVString& path, const char* info)>;

struct SearchState {
  // Points at the caller's test, which has to live until DbSearch returns.
  const FileMatch* match;
  std::vector<CKRVString> found;  // paths below the root
  bool firstOnly;                 // later matches are not asked about
};

// Returns NOERROR in every branch, so a file that is passed over does not count as a failure. With
// `firstOnly` set, files after the first match leave before `match` is called.
STATUS OnFile(void* context, const SEARCH_MATCH*, const void* summary) {
  auto* state = static_cast<SearchState*>(context);
  if (!summary || (state->firstOnly && !state->found.empty())) return NOERROR;
  char path[SEARCH_PATH_BYTES] = {}, info[SEARCH_INFO_BYTES] = {};
  if (!SummaryValueGetText(summary, "$Path", path, sizeof path)) return NOERROR;
  // The result is not checked: a file without this text is still offered to `match`, because the
  // element search tests by path alone.
  SummaryValueGetText(summary, "$Info", info, sizeof info);
  const CKRVString found(path);
  if (!(*state->match)(found, info)) return NOERROR;
  state->found.push_back(found);
  return NOERROR;
}

CKRVString InfoField(const char* info, uint16_t field) {
  char text[DB_INFO_FIELD_MAX + 1] = {};
  DbInfoFieldGet(info, field, text, sizeof text);
  return CKRVString(text);
}

CKRVString NetworkPath(const CKRVString& server, const CKRVString& path) {
  char built[SEARCH_NET_PATH_BYTES] = {};
  // Without a server, or when no network path can be built, the path comes back unchanged: under
  // root "" a file "sub/a" stays "sub/a".
  if (server.IsEmpty() || PathBuildNetwork(nullptr, server, path, built, sizeof built) != NOERROR) return path;
  return CKRVString(built);
}

// Searches one root; the network paths of its matches go to `paths`, each once.
KRVSTATUS SearchRoot(const CKRVString& root, uint16_t fileClass, const FileMatch& match, bool firstOnly,
                     std::vector<CKRVString>* paths) {
  CINAPDbHandle directory;
  if (KRVSTATUS status = DbOpenByPath(root, &directory.handle)) return status;
  directory.owns = true;
  SearchState state{&match, {}, firstOnly};
  const KRVSTATUS status = DbSearch(directory.handle, NULLHANDLE, nullptr, SEARCH_SUMMARY | SEARCH_FILETYPE, fileClass,
                                    nullptr, OnFile, &state, nullptr);
  // A failed search drops the matches collected so far and leaves `paths` untouched.
  if (status != NOERROR) return status;
  CKRVString server;
  SplitNetPath(root, &server, nullptr);
  for (const CKRVString& found : state.found) {
    CKRVString path = NetworkPath(server, found);
    // `paths` may already hold matches of earlier roots, so two roots that lead to the same file
    // give one entry. The comparison is case-sensitive.
    const bool known =
        std::any_of(paths->begin(), paths->end(), [&](const CKRVString& have) { return std::strcmp(have, path) == 0; });
    if (!known) paths->push_back(path);
  }
  // Judged by this root's own matches, not by what was added: a root whose matches were all known
  // already still returns NOERROR.
  return state.found.empty() ? MSG_ENTRY_NOT_FOUND : NOERROR;
}

KRVSTATUS SearchRoots(const HolbPathList& roots, uint16_t fileClass, const FileMatch& match, HolbPathList* paths) {
  KRVSTATUS status = MSG_ENTRY_NOT_FOUND;
  for (const CKRVString& root : roots) {
    status = SearchRoot(root, fileClass, match, false, paths);
    if (status != NOERROR && status != MSG_ENTRY_NOT_FOUND) return status;
  }
  return status;
}

// Whether an element of the database at `path` (below the root) inherits from `name`.
bool HasInheritingElement(const CKRVString& root, const CKRVString& path, const CKRVString& name) {
  CKRVString server;
  SplitNetPath(root, &server, nullptr);
  CINAPDbHandle database;
  // A database that cannot be opened, or whose collection cannot be created below, counts as no
  // match, so it does not end the search of the root.
  if (DbOpenByPath(NetworkPath(server, path), &database.handle) != NOERROR) return false;
  database.owns = true;
  // Declared after `database`, so it is destroyed first, while the handle it was created from
  // still exists.
  std::unique_ptr<CKRVNoteSet> collection;
  if (CKRVNoteSet::Create(database.handle, NOTESET_BY_SEARCH, &collection) != NOERROR) return false;
  return std::any_of(collection->GetEntries().begin(), collection->GetEntries().end(),
                     [&](const CKRVNoteSetNode& node) {
                       // The template name counts only while the element's inherit flag is set.
                       return node.entry->InheritsDesign && std::strcmp(node.entry->InheritFrom, name) == 0;
                     });
}

}  // namespace

KRVSTATUS FindTemplateByName(const HolbPathList& roots, const CKRVString& name, CKRVString* path) {
  const FileMatch match = [&](const CKRVString&, const char* info) {
    return std::strcmp(InfoField(info, INFOFIELD_CLASS), name) == 0;
  };
  for (const CKRVString& root : roots) {
    HolbPathList found;
    // Anything but NOERROR, a root that cannot be opened included, moves on to the next root.
    // NOERROR means at least one match, and `found` starts empty for each root, so front() is
    // valid.
    if (SearchRoot(root, SEARCH_TEMPLATE_FILES, match, true, &found) == NOERROR) {
      *path = found.front();
      return NOERROR;
    }
  }
  return MSG_ENTRY_NOT_FOUND;
}

KRVSTATUS FindInheritingDatabases(const HolbPathList& roots, const CKRVString& name, HolbPathList* paths) {
  return SearchRoots(
      roots, SEARCH_TEMPLATE_FILES,
      [&](const CKRVString&, const char* info) {
        return std::strcmp(InfoField(info, INFOFIELD_DESIGN_CLASS), name) == 0;
      },
      paths);
}

KRVSTATUS FindElementInheritingDatabases(const HolbPathList& roots, const CKRVString& name, HolbPathList* paths) {
  KRVSTATUS status = MSG_ENTRY_NOT_FOUND;
  for (const CKRVString& root : roots) {
    // The test runs inside DbSearch, so each candidate is opened while the root's own search is
    // still in progress. Capturing by reference works because SearchRoot does not keep the test
    // after it returns.
    status = SearchRoot(
        root, SEARCH_ANY_DATABASE,
        [&](const CKRVString& path, const char*) { return HasInheritingElement(root, path, name); }, false, paths);
    if (status != NOERROR && status != MSG_ENTRY_NOT_FOUND) return status;
  }
  return status;
}
