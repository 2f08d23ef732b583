// krvrun: starts a product library of the suite the way the platform's driver host does
// (DBDInit, DBDOpen, DBDSetOpenContext with the database, DBDPerformFunction, DBDClose,
// DBDTerm), so that a product's window opens on a desktop and tests can run a product in a
// process of its own. It is the desktop client: the workspace library is loaded, so a
// product's questions are boxes its user answers. The text of the result block a product
// hands back is printed.
#include <cstdio>
#include <optional>
#include <string>

#include "rivov/rivov.h"
#include "tool_text.h"

namespace {

// Exit codes: done, failed, wrong command line.
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

void PrintUsage(FILE* out) {
  std::fputs(
      "usage: krvrun LIBRARY [DATABASE]\n"
      "  Runs the product library LIBRARY (a bare name such as ndbvarix, found beside this\n"
      "  program) through its database-driver entries with DATABASE (relative to the data\n"
      "  directory, $RIVOV_DATA; quotes around it are taken off) as the current database, and\n"
      "  prints the text the product hands back, if any.\n",
      out);
}

// A database given in quotes, as a desktop or a script passes a path with blanks, is the
// text between the leading quote and the next one, as the products read their command line.
std::string Unquoted(const std::string& typed) {
  if (typed.empty() || typed[0] != '"') return typed;
  const size_t closing = typed.find('"', 1);
  return typed.substr(1, closing == std::string::npos ? std::string::npos : closing - 1);
}

int Fail(const std::string& subject, STATUS status) {
  char text[256] = {};
  StatusTextLoad(0, status, text, sizeof text);
  const std::string shown = text[0] ? rivov_tool::LmbcsToUtf8(text) : "error";
  std::fprintf(stderr, "krvrun: %s: %s (status %u)\n", rivov_tool::ShownText(subject).c_str(), shown.c_str(),
               ERR(status));
  return kExitFailed;
}

// Prints the entries of a result block (a text list after its type word); the block is
// the driver's and checked before it is read.
int PrintResult(const std::string& library, DHANDLE result, uint32_t length) {
  const void* list = MemLock(result);
  const uint16_t* type = static_cast<const uint16_t*>(list);
  STATUS status = length < sizeof *type || *type != TYPE_TEXT_LIST ? STATUS_LIST_DAMAGED
                                                                   : ListCheck(list, LIST_TYPE_PREFIX, length);
  for (uint16_t i = 0; !status && i < ListEntryCount(list, LIST_TYPE_PREFIX); ++i) {
    const char* text = nullptr;
    uint16_t textLength = 0;
    status = ListEntryGet(list, LIST_TYPE_PREFIX, i, &text, &textLength);
    if (!status) std::printf("%s\n", rivov_tool::ShownLines(rivov_tool::LmbcsToUtf8(std::string(text, textLength))).c_str());
  }
  MemUnlock(result);
  MemFree(result);
  return status ? Fail(library + ": the result", status) : kExitDone;
}

int Run(const std::string& library, const std::string& database) {
  if (STATUS status = RivovInit()) return Fail("RivovInit", status);
  if (STATUS status = WorkspaceLibraryLoad()) {
    RuntimeTerminate();
    return Fail("the workspace library", status);
  }
  DHANDLE result = NULLHANDLE;
  uint32_t length = 0;
  const STATUS status = DriverRun(library.c_str(), database.c_str(), &result, &length);
  const int code = status ? Fail(library, status) : result ? PrintResult(library, result, length) : kExitDone;
  RuntimeTerminate();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  const bool help = argc == 2 && std::string(argv[1]) == "help";
  if (help || argc < 2 || argc > 3 || !*argv[1]) {  // an empty library name is no library
    PrintUsage(help ? stdout : stderr);
    return help ? kExitDone : kExitUsage;
  }
  // The database is named in the platform's text, the command line in UTF-8.
  const std::string typed = argc == 3 ? Unquoted(argv[2]) : "";
  const std::optional<std::string> database =
      rivov_tool::IsValidUtf8(typed) ? rivov_tool::Utf8ToLmbcs(typed) : std::nullopt;
  if (!database) {
    std::fprintf(stderr, "krvrun: the database name is not valid UTF-8\n");
    return kExitUsage;
  }
  return Run(argv[1], *database);
}
