// Design-refresh letters of "$Flags".
#include "design/notes/DesignRefreshFlag.h"

#include "core/items/ItemText.h"

namespace {

// The letters that prohibit (ordinary kinds) and allow (special kinds) refreshing.
constexpr char kProhibitLetter[] = "P";
constexpr char kAllowLetter[] = "R";

// A letter already there is not added again, so repeated calls leave the text unchanged.
CKRVString WithLetter(const CKRVString& flags, const char* letter) {
  if (flags.Find(CKRVString(letter)) >= 0) return flags;
  return CKRVString::Concat(flags, letter);
}

CKRVString WithoutLetter(const CKRVString& flags, const char* letter) {
  const int32_t at = flags.Find(CKRVString(letter));
  if (at < 0) return flags;
  // For "CPR" without "P", `at` is 1: "C" is kept, then "R" from position 2 on, giving "CR".
  CKRVString result = flags.Mid(0, at);
  result.Append(flags.Mid(at + 1, -1));
  return result;
}

}  // namespace

bool IsRefreshedOnlyWhenAllowed(DesignElementKind kind) {
  return kind == DESIGN_KIND_DATABASE_ICON || kind == DESIGN_KIND_HELP_ABOUT || kind == DESIGN_KIND_HELP_USING;
}

KRVSTATUS SetDesignRefreshFlag(NOTEHANDLE note, bool prohibit, bool special) {
  CKRVString flags;
  ReadTextItem(note, "$Flags", flags);
  const char* letter = special ? kAllowLetter : kProhibitLetter;
  // The two letters work in opposite directions. Prohibiting adds "P" to an ordinary kind (true,
  // false) but takes "R" from a special one (true, true); allowing removes "P" or adds "R".
  const bool add = prohibit != special;
  return WriteTextItem(note, "$Flags", add ? WithLetter(flags, letter) : WithoutLetter(flags, letter));
}
