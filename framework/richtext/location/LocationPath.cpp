// The location path: its stack, the detail-kind rule, its text and its report lines.
#include "richtext/location/LocationPath.h"

#include <cstring>
#include <new>
#include <string>

#include "core/messages/FrameworkMessageIds.h"
#include "core/string/LmbcsText.h"
#include "richtext/location/BodyRewriter.h"
#include "richtext/location/LocationWords.h"
#include "rivov/status.h"

namespace {
// Codes whose entries show their name alone.
bool ShowsNameAlone(int32_t code) { return code == 3 || code == 7; }
}  // namespace

void LocationEntry::GetDisplayText(CKRVString* out) const {
  if (ShowsNameAlone(code)) {
    out->Copy(name);
    return;
  }
  CKRVString word;
  // A code without a word falls back to the unknown-object word, so the entry still shows
  // something before its name.
  if (!LoadWord(LocationCodeMessage(code), &word)) LoadWord(MSG_UNKNOWN_OBJECT, &word);
  if (!name.IsEmpty()) {
    std::string text = word.GetText();
    text.append(" '").append(name.GetText()).append("'");
    word.SetCString(text.c_str());
  }
  *out = std::move(word);
}

KRVSTATUS CKRVLocationPath::Create(CKRVLocationPath** out) {
  *out = new (std::nothrow) CKRVLocationPath;
  return *out ? 0 : MSG_OUT_OF_MEMORY;
}

KRVSTATUS CKRVLocationPath::Destroy(CKRVLocationPath* path) {
  if (!path) return 0;
  // The held line is indented for the path as it stands now, not as it stood when the line was
  // deferred, and must go out before the delete.
  if (!path->m_deferredLine.IsEmpty()) path->LogLine(path->m_deferredLine, path->LineDepth(), path->m_deferredFlags);
  delete path;
  return 0;
}

KRVSTATUS CKRVLocationPath::Push(int32_t code, const char* name) {
  return Push(code, name, static_cast<uint16_t>(name ? std::strlen(name) : 0));
}

KRVSTATUS CKRVLocationPath::Push(int32_t code, const char* name, uint16_t nameLength) {
  try {
    LocationEntry& entry = m_entries.emplace_back();
    entry.code = code;
    entry.name.Assign(name, nameLength);
  } catch (const std::bad_alloc&) {
    return MSG_OUT_OF_MEMORY;
  }
  SetDetailKind(0);
  return 0;
}

KRVSTATUS CKRVLocationPath::Pop(CKRVLocationPath* path) {
  if (path && !path->m_entries.empty()) {
    path->RemoveTop();
    // Has to follow the removal, since it clamps the mark to the new stack size.
    path->LowerLowWater();
  }
  return 0;
}

void CKRVLocationPath::Unwind() {
  while (!m_entries.empty()) {
    const uint16_t flags = m_entries.back().flags;
    // Stops at the first entry that is pinned or not transient, so transient entries beneath it
    // stay. With a pinned entry under two transient ones, just those two go.
    if ((flags & LOCATION_PINNED) || !(flags & LOCATION_TRANSIENT)) break;
    RemoveTop();
  }
  LowerLowWater();
}

void CKRVLocationPath::MarkTopTransient() {
  if (m_entries.empty()) return;
  m_entries.back().flags |= LOCATION_TRANSIENT;
  // Marking clears the kind, so a caller sets the detail kind after this call, not before.
  SetDetailKind(0);
}

void CKRVLocationPath::SetTopPinned(bool pinned) {
  if (m_entries.empty()) return;
  uint16_t& flags = m_entries.back().flags;
  // The transient bit is left alone, so an entry that was transient before pinning can be unwound
  // again once unpinned.
  flags = pinned ? flags | LOCATION_PINNED : flags & ~LOCATION_PINNED;
}

KRVSTATUS CKRVLocationPath::TopMatches(const CKRVLocationPath* path, int32_t code, const char* name,
                                       uint16_t nameLength) {
  if (!path) return 0;
  if (path->m_entries.empty()) return MSG_ENTRY_NOT_FOUND;
  const LocationEntry& top = path->m_entries.back();
  if (top.code != code) return MSG_ENTRY_NOT_FOUND;
  // The length bounds the name, so the caller's text needs no NUL, as with a name inside a record.
  const CKRVString given(name, nameLength);
  const bool same = CompareText(top.name, static_cast<uint32_t>(top.name.GetLength()), given,
                                static_cast<uint32_t>(given.GetLength()), COMPARE_TEXT_NOCASE) == 0;
  return same ? 0 : MSG_ENTRY_NOT_FOUND;
}

// The kind line stays written only while the kind stays the same; entries coming or going
// keep it only when no kind is set.
void CKRVLocationPath::SetDetailKind(int32_t kind) {
  // Has to run before the new kind is stored, because it compares against the old one.
  m_kindLineWritten = m_kindLineWritten && m_detailKind == kind;
  m_detailKind = kind;
}

void CKRVLocationPath::GetKindText(CKRVString* out) const { LoadWord(DetailKindMessage(m_detailKind), out); }

void CKRVLocationPath::Format(char* out) const { Format(out, "\\", 0, 0); }

void CKRVLocationPath::Format(char* out, const char* separator, int start, int count) const {
  const int parts = static_cast<int>(m_entries.size()) + (m_detailKind ? 1 : 0);
  // With three entries and a kind there are 4 parts, so a start of -2 gives 2: the third entry and
  // the kind. A start of -9 is raised to 0 below.
  int first = start < 0 ? parts + start : start;
  if (first < 0) first = 0;
  const int end = count > 0 && first + count < parts ? first + count : parts;
  std::string text;
  CKRVString part;
  for (int index = first; index < end; ++index) {
    // The kind's word always follows a separator, even with no entry before it.
    if (index > first || m_entries.empty()) text += separator;
    // The index reaches the entry count just when a detail kind added the extra part.
    if (index < static_cast<int>(m_entries.size()))
      m_entries[index].GetDisplayText(&part);
    else
      GetKindText(&part);
    text += part.GetText();
  }
  // Cut at a whole character.
  const CKRVString cut(text.data(), text.size() < LOCATION_TEXT_BUFFER ? text.size() : LOCATION_TEXT_BUFFER - 1);
  // The cut text has at most 1023 bytes, so with its NUL it fits LOCATION_TEXT_BUFFER; out must
  // have that much room.
  std::memcpy(out, cut.GetText(), cut.GetLength() + 1);
}

HUIVALUE CKRVLocationPath::LogLine(const char* text, size_t depth, uint32_t logFlags) const {
  std::string line;
  for (size_t level = 0; level < depth; ++level) line += m_indent.GetText();
  line += text;
  // Drops the class bits and keeps the level and line kind. A header line with flags 0xA001
  // becomes level 1, then 0x20001 below.
  HUIVALUE level = logFlags & (static_cast<uint32_t>(LOG_LEVEL_MASK) | LOG_LINE_KIND_MASK);
  if ((logFlags & LOG_CLASS_MASK) == LOG_DETAIL_KIND_LINE) level += LOG_LEVEL_DETAIL_KIND;
  if ((logFlags & LOG_CLASS_MASK) == LOG_LOCATION_HEADER_LINE) level += LOG_LEVEL_LOCATION_HEADER;
  return SendHostUI(HUI_LOG, level, reinterpret_cast<HUIVALUE>(line.c_str()));
}

KRVSTATUS CKRVLocationPath::ReportLine(uint32_t logFlags, const char* text) {
  if ((logFlags & LOG_CLASS_MASK) == LOG_DEFERRED_LINE) {
    // Holding needs a written kind line too, so a path without a detail kind writes deferred lines
    // at once. A newly held line replaces the one before it, which is never written.
    if (m_lowWater == m_entries.size() && m_kindLineWritten) {
      m_deferredLine.SetCString(text);
      m_deferredFlags = logFlags;
    } else {
      LogLine(text, LineDepth(), logFlags);
      m_deferredLine.Release();
    }
    return 0;
  }
  // Headers take the caller's level but not its line kind, which would otherwise mix with the bits
  // LogLine adds for them.
  const uint32_t headerFlags = logFlags & ~LOG_LINE_KIND_MASK;
  CKRVString header;
  // Entries below the mark already have their header. With a mark of 1 and three entries, headers
  // go out at depths 1 and 2.
  for (size_t depth = m_lowWater; depth < m_entries.size(); ++depth) {
    m_entries[depth].GetDisplayText(&header);
    LogLine(header, depth, headerFlags | LOG_LOCATION_HEADER_LINE);
  }
  m_lowWater = m_entries.size();
  size_t lineDepth = m_entries.size();
  if (m_detailKind) {
    if (!m_kindLineWritten) {
      GetKindText(&header);
      LogLine(header, lineDepth, headerFlags | LOG_DETAIL_KIND_LINE);
      m_kindLineWritten = true;
    }
    // The text goes one level under the kind line even when that line was written by an earlier
    // call.
    ++lineDepth;
  }
  LogLine(text, lineDepth, logFlags);
  return 0;
}

void CKRVLocationPath::RemoveTop() {
  m_entries.pop_back();
  SetDetailKind(0);
}

void CKRVLocationPath::LowerLowWater() {
  // Keeps the mark within the stack, so an entry pushed in place of a removed one gets its own
  // header line.
  if (m_lowWater > m_entries.size()) m_lowWater = m_entries.size();
}

KRVSTATUS RewriteWithPinnedLocation(IKRVBodyRewriter* editor, NOTEHANDLE note, uint32_t flags, CKRVLocationPath* path,
                                    TextRewriteCallback callback, void* userData) {
  if (!editor) return 0;
  if (path) path->SetTopPinned(true);
  const KRVSTATUS status = editor->Save(note, flags, path, callback, userData);
  if (path) {
    // Unwinding comes before unpinning: the pin stops it at the element's own entry, which would
    // be removed too if it were transient and already unpinned. Both steps also run when Save
    // fails.
    path->Unwind();
    path->SetTopPinned(false);
  }
  return status;
}
