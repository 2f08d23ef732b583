/*
 * Compiles the script of a note in place and keeps a copy to fall back on. CompileNoteScript only
 * supplies the running platform's major release; CompileNoteScriptForRelease picks the compile
 * call, lets CheckNote refuse or skip the note, copies it, compiles, and then closes either the
 * copy or the failed original. CompileErrorToText is handed to the extended call and writes into
 * the caller's string. The note handle goes in and out: after a restore it is a different handle,
 * so callers must go on with the one in *note.
 */
#include "design/compile/CompileNoteScript.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/about/DesignSystemInfo.h"
#include "core/design/DesignElementKind.h"
#include "core/platformcalls/EntryPoints.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/note.h"
#include "rivov/ods.h"
#include "rivov/records.h"
#include "rivov/status.h"

namespace {

using CompileProc = STATUS (*)(DBHANDLE, NOTEHANDLE, uint32_t);
using CompileExtProc = STATUS (*)(DBHANDLE, NOTEHANDLE, uint32_t, LSCOMPILEERRPROC, void*);

// Kinds that carry no RivovScript.
constexpr DesignElementKind kKindsWithoutScript[] = {
    DESIGN_KIND_DATABASE_ICON, DESIGN_KIND_OUTLINE, DESIGN_KIND_FRAMESET, DESIGN_KIND_IMAGE_RESOURCE,
    DESIGN_KIND_APPLET_RESOURCE, DESIGN_KIND_REPLICATION_FORMULA, DESIGN_KIND_PROFILE_DOCUMENT,
    DESIGN_KIND_FILE_RESOURCE, DESIGN_KIND_STYLE_SHEET, DESIGN_KIND_DATA_CONNECTION, DESIGN_KIND_DB2_ACCESS_VIEW,
    DESIGN_KIND_XPAGE, DESIGN_KIND_COMPOSITE_APPLICATION, DESIGN_KIND_WIRING_PROPERTIES, DESIGN_KIND_COMPONENT,
    DESIGN_KIND_CUSTOM_CONTROL, DESIGN_KIND_THEME, DESIGN_KIND_PROPERTIES_FILE,
};

// A script action of an action value (the signature that is text in rich text).
constexpr uint16_t ACTION_SCRIPT_SIGNATURE = 0xFF85;

constexpr char HIDE_INFO_ITEM[] = "$HideInfo";
constexpr char AGENT_SCRIPT_ITEM[] = "$AgentHScript";
constexpr char AGENT_ACTION_ITEM[] = "$AssistAction";

bool HasItem(NOTEHANDLE note, const char* name) {
  // Without output pointers the call only tells whether the item exists; zero means found.
  return ItemInfo(note, name, static_cast<uint16_t>(std::strlen(name)), nullptr, nullptr, nullptr, nullptr) == 0;
}

bool HasNoScript(DesignElementKind kind) {
  for (DesignElementKind without : kKindsWithoutScript)
    if (kind == without) return true;
  return false;
}

// Called for each record of the scan. A script action as long as its fixed part has no room for
// text after it. Returning 0 lets the scan go on, so one match among several records is enough.
STATUS FindEmptyScriptAction(const uint8_t*, uint16_t signature, uint32_t length, void* found) {
  if (signature == ACTION_SCRIPT_SIGNATURE && length == OdsLength(ODS_ACTION_SCRIPT)) *static_cast<bool*>(found) = true;
  return 0;
}

// Whether the agent's action records hold a script action without script text. The
// records of an action value are walked as rich text; a value that does not read counts
// as none.
bool AgentActionLacksScript(NOTEHANDLE note) {
  DHANDLE value = NULLHANDLE;
  uint32_t length = 0;
  // A value shorter than two bytes cannot hold the type word that is overwritten below.
  if (ItemInfo(note, AGENT_ACTION_ITEM, sizeof AGENT_ACTION_ITEM - 1, nullptr, nullptr, &value, &length) != 0 ||
      length < sizeof(uint16_t))
    return false;
  // The scan works on a copy because its type word has to change; the note's own value stays as it
  // is.
  DHANDLE copy = NULLHANDLE;
  if (MemAlloc(0, length, &copy) != 0) return false;
  auto* bytes = static_cast<uint8_t*>(MemLock(copy));
  const auto* source = static_cast<const uint8_t*>(MemLock(value));
  bool found = false;
  if (bytes && source) {
    std::memcpy(bytes, source, length);
    const uint16_t composite = TYPE_COMPOSITE;
    std::memcpy(bytes, &composite, sizeof composite);
  }
  MemUnlock(value);
  if (bytes) MemUnlock(copy);
  if (bytes && source) ItemValueScan(copy, 0, length, FindEmptyScriptAction, &found);
  MemFree(copy);
  return found;
}

// Refusals and the cases with nothing to compile, in the order they are tested.
KRVSTATUS CheckNote(uint16_t release, NOTEHANDLE note, bool* skip) {
  *skip = false;
  // The result of the lookup is not tested. A kind left at DESIGN_KIND_NONE is not in the list
  // above, so such a note goes on to the next tests.
  DesignElementKind kind = DESIGN_KIND_NONE;
  GetDesignElementKind(note, &kind);
  // Tested before the hidden check, so a hidden style sheet is skipped with status 0 and not
  // refused.
  if (HasNoScript(kind)) {
    *skip = true;
    return 0;
  }
  if (HasItem(note, HIDE_INFO_ITEM)) return MSG_DESIGN_HIDDEN;
  // Release 5 runs these two checks, release 6 does not.
  if (kind == DESIGN_KIND_AGENT && release < COMPILE_AGENT_CHECK_BELOW_RELEASE) {
    if (HasItem(note, AGENT_SCRIPT_ITEM)) return MSG_UNSUPPORTED_DATATYPE;
    if (AgentActionLacksScript(note)) return STATUS_ITEM_NOT_FOUND;
  }
  return 0;
}

}  // namespace

STATUS CompileErrorToText(const LSCOMPILE_ERRORINFO* info, void* errorText) {
  // A longer message is cut at 2047 bytes; snprintf keeps the last byte for the NUL.
  char text[COMPILE_ERROR_TEXT_MAX_BYTES + 1];
  // Null strings are replaced because "%s" must not be given a null pointer.
  std::snprintf(text, sizeof text, "Error in Compile at line %d with error %s and file %s", info->line,
                info->error_text ? info->error_text : "", info->file_name ? info->file_name : "");
  static_cast<CKRVString*>(errorText)->SetCString(text);
  return 0;
}

KRVSTATUS CompileNoteScript(DBHANDLE db, NOTEHANDLE* note, uint8_t* restoreFailed, CKRVString* errorText) {
  PlatformVersionRecord version{};
  CDesignSystemInfo::Get().GetPlatformVersion(&version);
  return CompileNoteScriptForRelease(version.major, db, note, restoreFailed, errorText);
}

KRVSTATUS CompileNoteScriptForRelease(uint16_t release, DBHANDLE db, NOTEHANDLE* note, uint8_t* restoreFailed,
                                      CKRVString* errorText) {
  *restoreFailed = 0;
  // Release 7 with a string to fill takes the extended call. Release 6, or a null errorText, takes
  // the plain one, and errorText is then left untouched. The same flag must choose both the name
  // and the function type, as the argument lists differ.
  const bool extended = release >= COMPILE_ERROR_TEXT_RELEASE && errorText;
  FARPROC entry = LookupRivovEntryPoint(extended ? "NSFNoteLSCompileExt" : "NSFNoteLSCompile");
  // This comes before CheckNote, so without a compile call even a hidden or scriptless note gets
  // this status.
  if (!entry) return STATUS_ITEM_NOT_FOUND;
  bool skip = false;
  if (const KRVSTATUS status = CheckNote(release, *note, &skip)) return status;
  if (skip) return 0;
  NOTEHANDLE saved = NULLHANDLE;
  // The copy must exist before the compile touches the note; if it cannot be made, nothing is
  // compiled.
  if (const STATUS status = NoteCopy(*note, &saved)) return status;
  const STATUS status = extended
                            ? reinterpret_cast<CompileExtProc>(entry)(db, *note, 0, CompileErrorToText, errorText)
                            : reinterpret_cast<CompileProc>(entry)(db, *note, 0);
  // After a syntax error the note stays as the compile left it, under its old handle, and only the
  // copy is dropped.
  if (status == 0 || status == STATUS_SCRIPT_SYNTAX) {
    NoteClose(saved);
    return status;
  }
  // The failed note is closed first and its handle cleared, so *note does not go on naming a
  // closed note if the copy back fails.
  NoteClose(*note);
  *note = NULLHANDLE;
  const STATUS restored = NoteCopy(saved, note);
  NoteClose(saved);
  if (restored) {
    *restoreFailed = 1;
    // The restore's status takes the place of the compile's, which is lost here.
    return restored;
  }
  return status;
}
