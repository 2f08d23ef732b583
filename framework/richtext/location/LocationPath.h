// CKRVLocationPath: where inside a design note a rewrite or a reference collection stands.
// A stack of location entries (element, item, record ...) and the detail kind of the part
// being offered; callbacks read it to place what they find, references store its text, and
// the search report writes one header line per level through it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/hostui/HostUICallback.h"
#include "core/string/KRVString.h"
#include "richtext/rewrite/TextRewrite.h"
#include "rivov/types.h"

class IKRVBodyRewriter;

// Entry flags: a pinned entry is never unwound; a transient one lasts until the next unwind.
enum : uint16_t { LOCATION_PINNED = 0x0001, LOCATION_TRANSIENT = 0x0002 };

// Log flags of report lines: bits 0-1 the level, the top four bits the line's class.
enum : uint16_t {
  LOG_LEVEL_MASK = 0x0003,
  LOG_CLASS_MASK = 0xF000,
  LOG_DEFERRED_LINE = 0x8000,
  LOG_DETAIL_KIND_LINE = 0x9000,
  LOG_LOCATION_HEADER_LINE = 0xA000,
};
// Level bits the host receives with detail-kind and header lines. A caller's own line kind
// (bits 16 and up of its log flags) reaches the host with that line's level alone.
enum : uint32_t {
  LOG_LEVEL_DETAIL_KIND = 0x10000,
  LOG_LEVEL_LOCATION_HEADER = 0x20000,
  LOG_LINE_KIND_MASK = 0xFFFF0000,
};

// The size of a formatted location text, NUL included.
enum : size_t { LOCATION_TEXT_BUFFER = 1024 };

struct LocationEntry {
  int32_t code = 0;
  CKRVString name;
  uint16_t flags = 0;

  // Codes 3 and 7 show the name alone; others their word, then " 'name'" when named.
  void GetDisplayText(CKRVString* out) const;
};

class CKRVLocationPath {
 public:
  // Making and ending. Create gives an empty path or MSG_OUT_OF_MEMORY with a null out
  // path; Destroy writes the deferred report line, then frees the path (a null path gives
  // 0).
  static KRVSTATUS Create(CKRVLocationPath** out);
  static KRVSTATUS Destroy(CKRVLocationPath* path);
  CKRVLocationPath() = default;
  CKRVLocationPath(const CKRVLocationPath&) = delete;
  CKRVLocationPath& operator=(const CKRVLocationPath&) = delete;

  // The stack. Push and every removal reset the detail kind. Unwind removes transient
  // entries that are not pinned from the top; Pop removes the top whatever its flags (a null
  // path does nothing). TopMatches: 0 when the top has this code and, ignoring case, this
  // name; MSG_ENTRY_NOT_FOUND otherwise or on an empty path; 0 for a null path.
  KRVSTATUS Push(int32_t code, const char* name = "");
  KRVSTATUS Push(int32_t code, const char* name, uint16_t nameLength);
  static KRVSTATUS Pop(CKRVLocationPath* path);
  void Unwind();
  void MarkTopTransient();
  void SetTopPinned(bool pinned);
  static KRVSTATUS TopMatches(const CKRVLocationPath* path, int32_t code, const char* name, uint16_t nameLength);
  size_t GetDepth() const { return m_entries.size(); }
  const LocationEntry& GetEntry(size_t index) const { return m_entries[index]; }

  // The detail kind of the part about to be offered (0 none) and its word.
  void SetDetailKind(int32_t kind);
  int32_t GetDetailKind() const { return m_detailKind; }
  void GetKindText(CKRVString* out) const;

  // The display texts of all entries joined by backslashes, then a backslash and the detail
  // kind's word when one is set; at most LOCATION_TEXT_BUFFER - 1 bytes, NUL-terminated.
  // The second form joins with `separator` the `count` parts from `start` (0: all that
  // follow); a negative start counts back from the end, the detail kind being the last part.
  void Format(char* out) const;
  void Format(char* out, const char* separator, int start, int count) const;

  // Report lines through the host callback. LogLine writes the indent text `depth` times,
  // then the text. ReportLine writes the header lines not yet written, the detail kind's
  // line, then the text under them; a deferred line (class 0x8000) is held back while the
  // headers are up to date, until the next deferred line or Destroy.
  void SetIndentText(const char* indent) { m_indent.SetCString(indent); }
  HUIVALUE LogLine(const char* text, size_t depth, uint32_t logFlags) const;
  KRVSTATUS ReportLine(uint32_t logFlags, const char* text);
  size_t GetLowWaterMark() const { return m_lowWater; }
  bool IsKindLineWritten() const { return m_kindLineWritten; }

  // The context of the current rewrite: the item being rewritten, the note, the design
  // editor (not owned) that takes bodies under flag 0x400, the selection-formula marker,
  // and the column item while a view column formula is rewritten.
  void SetItemName(const char* name) { m_itemName.SetCString(name); }
  const CKRVString& GetItemName() const { return m_itemName; }
  void SetNote(NOTEHANDLE note) { m_note = note; }
  NOTEHANDLE GetNote() const { return m_note; }
  void SetEditor(IKRVBodyRewriter* editor) { m_editor = editor; }
  IKRVBodyRewriter* GetEditor() const { return m_editor; }
  void SetSelectionFormula(bool on) { m_selectionFormula = on ? 1 : 0; }
  bool IsSelectionFormula() const { return m_selectionFormula != 0; }
  void SetColumnItem(const char* text, uint16_t length) {
    m_columnItemText = text;
    m_columnItemLength = length;
  }
  const char* GetColumnItemText() const { return m_columnItemText; }
  uint16_t GetColumnItemLength() const { return m_columnItemLength; }

 private:
  std::vector<LocationEntry> m_entries;
  int32_t m_detailKind = 0;
  CKRVString m_indent;
  size_t m_lowWater = 0;
  bool m_kindLineWritten = false;
  CKRVString m_deferredLine;
  uint32_t m_deferredFlags = 0;
  CKRVString m_itemName;
  NOTEHANDLE m_note = NULLHANDLE;
  IKRVBodyRewriter* m_editor = nullptr;
  uint8_t m_selectionFormula = 0;
  const char* m_columnItemText = nullptr;
  uint16_t m_columnItemLength = 0;

  void RemoveTop();
  void LowerLowWater();
  size_t LineDepth() const { return m_lowWater + 1 + (m_kindLineWritten ? 1 : 0); }
};

// Hands a body to a design editor with the path's top entry pinned, so that the editor's
// records cannot unwind the element's own entries; unwinds and unpins afterwards. The
// editor's status.
KRVSTATUS RewriteWithPinnedLocation(IKRVBodyRewriter* editor, NOTEHANDLE note, uint32_t flags, CKRVLocationPath* path,
                                    TextRewriteCallback callback, void* userData);
