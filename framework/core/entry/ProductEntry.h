// The entry frame of a product library: what a product tells the frame about itself, and
// the interactive run every entry ends in (driver, launcher and Designer plug-in alike).
// The run brackets the product's work with the library's module state, its design
// services, GDI+, the host callback and the hook ping.
#pragma once
#include <cstdint>
#include <functional>

#include "core/entry/EntryScope.h"
#include "core/entry/ProductResult.h"
#include "core/messages/MessageTable.h"
#include "rivov/types.h"
#include "win/fileversion.h"

// The version of every library and hook of the suite, as its version record gives it.
constexpr uint32_t SUITE_EDITION = 35;
constexpr uint32_t SUITE_PATCH = 3;
constexpr char SUITE_EDITION_TEXT[] = "Edition 35 (35.0.3) Build cc0ec6da";

// A product's database hook: the marker its ping carries and the warning shown by a run
// that finds the hook not loaded.
struct ProductHook {
  const char* marker;
  KRVSTATUS missingMessage;
};

// The product's work inside the run bracket: the database path (may be empty), the note
// to select (0 for none) and where its result block goes (null: the caller takes none).
// Its status is the run's.
typedef KRVSTATUS (*ProductWorkProc)(const char* path, NOTEID noteId, ProductResult* result);
// The same work on the design notes a caller selected: a platform note-id table, owned by
// the caller and alive for the call.
typedef KRVSTATUS (*ProductSelectionWorkProc)(const char* path, DHANDLE noteIds);

// What a product gives the frame, once per library.
struct ProductEntryDescriptor {
  const char* productName;      // the version record's product text
  const ProductHook* hook;      // null: the product pings no hook
  KRVSTATUS emptyPathMessage;   // 0: the work runs with an empty path too
  int logThreshold;             // log lines of this level and above are shown in a box
  ProductWorkProc work;
  EntryServicesInstaller installServices;  // null: the product rewrites no design
  KRVSTATUS busyMessage = 0;  // non-zero: a run while one is on is refused with this text
  ProductSelectionWorkProc workOnSelection = nullptr;  // null: no caller hands a selection
};

// Fills the product's version record (GetFileVersion). Returns 0.
int FillProductVersion(FileVersionRecord* record, const ProductEntryDescriptor& product);

// Pings the product's hook: the hook's reply (0 when it is there), MSG_HOOK_NOT_LOADED
// when no hook answered or the ping could not be made; 0 for a product without a hook.
uint32_t EntryPing(const ProductEntryDescriptor& product);

// One interactive run: the library's module state current and its services installed
// (CEntryScope), GDI+ started, the product's ProgressUICallback installed, the hook
// pinged (missing: a warning, the run goes on; the hook's refusal: its text, the run ends),
// a run while another is on refused in a box when the product names a busy message,
// an empty path refused with the product's message when it has one, then the work. The
// callback slots are empty, GDI+ is shut down and the caller's module state is back on
// every way out. The work's status (0 when it did not run); `result`, when given, is
// emptied first and holds the work's block, if any.
KRVSTATUS RunProductFrame(const ProductEntryDescriptor& product, const char* path, NOTEID noteId,
                          ProductResult* result);
// The same run handing the product's workOnSelection a table of note ids.
KRVSTATUS RunProductFrameOnSelection(const ProductEntryDescriptor& product, const char* path, DHANDLE noteIds);
// The same bracket around work that names its databases itself (the plug-in's context
// object): no path, so nothing is refused for being empty. The work's status.
KRVSTATUS RunProductBracket(const ProductEntryDescriptor& product, const std::function<KRVSTATUS()>& work);

// The launcher's entry: the database the UTF-16 command line names, or the one the user
// picks when it names none that opens; a run with it (no result block) when there is one.
void RunProductFromCommandLine(const ProductEntryDescriptor& product, const char16_t* commandLine);
