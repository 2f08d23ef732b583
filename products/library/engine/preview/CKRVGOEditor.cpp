// The group-object preview: the members' lines written as rich text into a scratch note
// that the form editor then reads.
#include "engine/preview/CKRVGOEditor.h"

#include <string>

#include "core/handles/INAPHandle.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/platformcalls/EntryPoints.h"
#include "design/notesets/NoteSet.h"
#include "engine/groups/GroupObjectMember.h"
#include "rivov/compound_text.h"
#include "rivov/rivov.h"

namespace {

constexpr char BODY_ITEM[] = "$Body";
constexpr char LINE_STYLE[] = "Normal";

// A member's line: its name, or the missing-member message with the name kept in the list.
std::string MemberLine(CKRVNoteSet* collection, const CKRVString& unidText, const CKRVString& name) {
  UNID unid{};
  NOTEID id = 0;
  // The id text must parse, the database must know the note, and the collection must hold it; a
  // note that exists but is outside this collection is therefore also shown as missing.
  if (ParseMemberUnid(unidText, &unid) && NoteInfoByUnid(collection->GetDatabase(), &unid, &id) == NOERROR &&
      collection->FindById(id))
    return name.GetText();
  CKRVString line;
  FormatMessageString(MSG_ELEMENT_NOT_IN_DATABASE, &line, name.GetText());
  return line.GetText();
}

KRVSTATUS AddMemberLines(DHANDLE builder, CKRVNoteSet* collection, const std::vector<CKRVString>& members) {
  COMPOUNDSTYLE style;
  CompoundTextStyleInit(&style);
  uint32_t styleId = 0;
  if (KRVSTATUS status = CompoundTextStyleDefine(builder, &style, LINE_STYLE, &styleId)) return status;
  // The bound on at + 1 drops a last id that has no name after it: in a list of name, id, name, id
  // the second id is skipped, not read past the end.
  for (size_t at = GROUP_OBJECT_FIRST_MEMBER; at + 1 < members.size(); at += GROUP_OBJECT_MEMBER_ENTRIES) {
    const std::string line = MemberLine(collection, members[at], members[at + 1]) + "\r\n";
    if (KRVSTATUS status = CompoundTextAddTextCompat(builder, styleId, FONT_ID_DEFAULT, line.data(),
                                                     static_cast<uint32_t>(line.size())))
      return status;
  }
  return NOERROR;
}

}  // namespace

KRVSTATUS CKRVGOEditor::LoadGroupObject(CKRVNoteSet* collection, uint32_t flags, std::vector<CKRVString> members) {
  if (!collection) return MSG_ENTRY_NOT_FOUND;
  // Starts without ownership, so a failed NoteCreate leaves nothing to release; once the note
  // exists, ownership covers the returns below.
  CINAPNoteHandle note(NULLHANDLE, false);
  if (KRVSTATUS status = NoteCreate(collection->GetDatabase(), &note.handle)) return status;
  note.owns = true;
  DHANDLE builder = NULLHANDLE;
  if (KRVSTATUS status = CompoundTextCreate(note.handle, BODY_ITEM, &builder)) return status;
  if (KRVSTATUS status = AddMemberLines(builder, collection, members)) {
    // The builder is still open when adding lines fails, and the note's handle does not cover it,
    // so it has to be discarded here.
    CompoundTextDiscard(builder);
    return status;
  }
  // Closing puts the gathered text into the note's body item, so it must come before Load reads
  // the note.
  if (KRVSTATUS status = CompoundTextClose(builder)) return status;
  return Load(note.handle, collection, flags);
}
