// The display label of a note-set entry: its kind's label, its names and its save-conflict
// mark, as the lists and reports of the products show it.
#include <utility>

#include "core/messages/FrameworkMessages.h"
#include "core/messages/MessageText.h"
#include "design/notesets/NoteSet.h"

namespace {

// The save-conflict mark is appended within this many bytes.
constexpr size_t kConflictMarkBytes = 255;

bool IsLabelOnlyKind(DesignElementKind kind) {
  return kind == DESIGN_KIND_DATABASE_ICON || kind == DESIGN_KIND_HELP_ABOUT || kind == DESIGN_KIND_HELP_USING;
}

// Elements named after a file whose extension the label leaves out.
bool DropsExtension(DesignElementKind kind) {
  switch (kind) {
    case DESIGN_KIND_XPAGE: case DESIGN_KIND_COMPOSITE_APPLICATION: case DESIGN_KIND_WIRING_PROPERTIES:
    case DESIGN_KIND_COMPONENT: case DESIGN_KIND_CUSTOM_CONTROL: case DESIGN_KIND_THEME:
    case DESIGN_KIND_PROPERTIES_FILE:
      return true;
    default:
      return false;
  }
}

CKRVString KindLabel(DesignElementKind kind) {
  CKRVString label;
  LoadMessageString(MSG_DESIGN_KIND_LABEL_FIRST + static_cast<uint32_t>(kind), &label);
  return label;
}

CKRVString JoinedNames(const std::vector<CKRVString>& names, uint32_t flags) {
  if (names.empty()) return CKRVString();
  if (flags & ENTRY_LABEL_FIRST_NAME) return names.front();
  if ((flags & ENTRY_LABEL_LAST_ALIAS) && names.size() >= 2) return names.back();
  CKRVString joined = names.front();
  for (size_t i = 1; i < names.size(); ++i) {
    joined.Append(CKRVString(" | "));
    joined.Append(names[i]);
  }
  return joined;
}

}  // namespace

void GetEntryKindLabel(const CKRVNoteSetNode& node, uint32_t flags, CKRVString* label) {
  const CKRVDIEntry& entry = *node.entry;
  if (IsLabelOnlyKind(entry.Kind)) {
    *label = KindLabel(entry.Kind);
    return;
  }
  CKRVString text;
  if (flags & ENTRY_LABEL_WITH_KIND) {
    text = KindLabel(entry.Kind);
    text.Append(CKRVString(" "));
  }
  if (entry.Kind == DESIGN_KIND_PROFILE_DOCUMENT) {
    text.Append(entry.ProfileName);
    *label = text;
    return;
  }
  if (text.IsEmpty()) text = JoinedNames(entry.Names, flags);
  else text.Append(JoinedNames(entry.Names, flags));
  const int32_t dot = DropsExtension(entry.Kind) ? text.FindLast(CKRVString(".")) : -1;
  if (dot >= 0) text = text.Mid(0, dot);
  if (!(flags & ENTRY_LABEL_NO_CONFLICT) && entry.IsConflict) {
    CKRVString mark;
    LoadMessageString(MSG_SAVE_CONFLICT, &mark);
    text.Append(CKRVString(" "));
    text.Append(CKRVString(mark, kConflictMarkBytes));
  }
  *label = std::move(text);
}
