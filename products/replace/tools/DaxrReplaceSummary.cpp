// daxrreplace: the search-and-replace library's main job. It loads ndbdaxr as any caller
// does, runs a silent Replace All over a database's design through PNDXFindAndReplaceEx3
// (changed notes compiled again), and prints the notes searched, found and replaced and
// where the report database is.
//   daxrreplace DATABASE REPORT FIND REPLACE   (paths relative to the data directory)
#include <cstdint>
#include <cstdio>

#include "core/tools/ToolCommandLine.h"
#include "core/tools/ToolText.h"
#include "core/tools/ToolFailure.h"
#include "libloaderapi.h"
#include "rivov/rivov.h"

namespace {

// PNDXFindAndReplaceEx3's arguments: database, report database, new report database title,
// report title, find, replace, match, search and option flags, data selection, design
// selection, item names, design types, and the three totals.
using FindAndReplaceProc = uint32_t (*)(const char*, const char*, const char*, const char*, const char*, const char*,
                                        uint32_t, uint32_t, uint32_t, const char*, const char*, const char*,
                                        const char*, int32_t*, int32_t*, int32_t*);
// Whole words, case-sensitive; the design searched and replaced; compiled again, silent.
constexpr uint32_t MATCH_FLAGS = 0x01 | 0x04;
constexpr uint32_t SEARCH_FLAGS = 0x04 | 0x10;
constexpr uint32_t OPTIONS = 0x01 | 0x08;
constexpr char REPORT_TITLE[] = "Sample replace";

constexpr char TOOL[] = "daxrreplace";

int Fail(const char* message) {
  std::fprintf(stderr, "%s: %s\n", TOOL, message);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The replacement may be empty: the matches are then removed.
  constexpr ToolUsage kUsage{TOOL, "usage: daxrreplace DATABASE REPORT FIND REPLACE", 4, 4, 1u << 3};
  if (std::optional<int> exit = ToolCommandLineExit(kUsage, argc, argv)) return *exit;
  if (STATUS status = RivovInit()) return PrintToolFailure(TOOL, "the platform does not start", status);
  const std::optional<std::vector<std::string>> args = ToolArguments(TOOL, argc, argv);
  if (!args) return 2;
  const std::vector<std::string>& a = *args;
  HMODULE library = LoadLibraryW(reinterpret_cast<LPCWSTR>(u"ndbdaxr.dll"));
  auto replace =
      library ? reinterpret_cast<FindAndReplaceProc>(GetProcAddress(library, "PNDXFindAndReplaceEx3")) : nullptr;
  if (!replace) return Fail("ndbdaxr or its PNDXFindAndReplaceEx3 export is missing");
  int32_t searched = 0, found = 0, replaced = 0;
  const uint32_t status = replace(a[1].c_str(), a[2].c_str(), nullptr, REPORT_TITLE, a[3].c_str(), a[4].c_str(), MATCH_FLAGS, SEARCH_FLAGS,
                                  OPTIONS, nullptr, nullptr, nullptr, nullptr, &searched, &found, &replaced);
  if (status != 0) return PrintToolFailure(TOOL, "PNDXFindAndReplaceEx3", status);
  std::printf("Replace All of '%s' by '%s' in the design of %s:\n", ToolShownText(argv[3]).c_str(),
              ToolShownText(argv[4]).c_str(), ToolShownText(argv[1]).c_str());
  std::printf("  notes searched %d, found %d, replaced %d\n", searched, found, replaced);
  DBHANDLE db = NULLHANDLE;
  if (STATUS opened = DbOpenByPath(a[2].c_str(), &db)) return PrintToolFailure(TOOL, argv[2], opened);
  char path[DB_PATH_SIZE] = {}, expanded[DB_PATH_SIZE] = {};
  DbPathGet(db, path, expanded);
  DbClose(db);
  std::printf("Report database: %s\n", ToolOutputText(expanded).c_str());
  FreeLibrary(library);
  RuntimeTerminate();
  return 0;
}
