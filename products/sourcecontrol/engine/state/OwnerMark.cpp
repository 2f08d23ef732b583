/*
 * Puts the owner's name in front of an element's design comment and takes it away again. Both
 * directions read the whole comment, build the new text and store it through WriteComment, which
 * also handles the signature. For user "CN=U1/O=Org" the comment "old" becomes "U1***old", and
 * removal gives "old" back. Nothing is saved here; that is left to the caller.
 */
#include "engine/state/OwnerMark.h"

#include <cstring>
#include <vector>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "design/itemvalues/ItemTextList.h"
#include "design/notes/SignNote.h"
#include "rivov/rivov.h"

namespace {

KRVSTATUS WriteComment(NOTEHANDLE note, const CKRVString& comment) {
  if (KRVSTATUS status = WriteTextListItem(note, OWNER_MARK_COMMENT_ITEM, comment)) return status;
  // Signing follows the write because the changed item would no longer match an earlier signature.
  return SignNote(note, false);
}

CKRVString CommonNameOf(const char* userName) {
  NAMEPARTS parts{};
  // The parsed part points into a longer name and is not terminated at its end, so its length must
  // be passed along.
  if (NameParse(nullptr, 0, userName, &parts, sizeof parts) == NOERROR && parts.CommonName.Text)
    return CKRVString(parts.CommonName.Text, parts.CommonName.Length);
  return CKRVString(userName);
}

}  // namespace

CKRVString ReadDesignComment(NOTEHANDLE note) {
  CKRVString comment;
  uint16_t type = 0;
  if (ItemInfo(note, OWNER_MARK_COMMENT_ITEM, ItemNameLength(OWNER_MARK_COMMENT_ITEM), nullptr, &type, nullptr,
               nullptr) != NOERROR)
    return comment;
  // The item may be plain text or a text list; each type needs its own reader.
  if (type == TYPE_TEXT) {
    ReadTextItem(note, OWNER_MARK_COMMENT_ITEM, comment);
    return comment;
  }
  std::vector<CKRVString> lines;
  if (ReadTextListItem(note, OWNER_MARK_COMMENT_ITEM, lines) != NOERROR) return comment;
  for (size_t index = 0; index < lines.size(); ++index) {
    if (index) comment.Append(CKRVString("\n"));
    comment.Append(lines[index]);
  }
  return comment;
}

bool StripOwnerMark(const CKRVString& comment, CKRVString* rest) {
  // The first marker ends the mark, so a later one belongs to the comment and stays: "U1***a***b"
  // gives "a***b".
  const char* marker = std::strstr(comment.GetText(), OWNER_MARK_MARKER);
  if (!marker) return false;
  *rest = CKRVString(marker + std::strlen(OWNER_MARK_MARKER));
  return true;
}

KRVSTATUS RemoveOwnerMark(NOTEHANDLE note) {
  CKRVString rest;
  // Without a mark the note is neither written nor signed again.
  if (!StripOwnerMark(ReadDesignComment(note), &rest)) return NOERROR;
  return WriteComment(note, rest);
}

KRVSTATUS AddOwnerMark(NOTEHANDLE note, const char* userName) {
  CKRVString marked = CommonNameOf(userName);
  marked.Append(CKRVString(OWNER_MARK_MARKER));
  marked.Append(ReadDesignComment(note));
  return WriteComment(note, marked);
}
