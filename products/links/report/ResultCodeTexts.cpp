// The result codes' report texts.
#include "report/ResultCodeTexts.h"

#include <iterator>

#include "records/LinkCheckKinds.h"
#include "records/QuesselMessageIds.h"

namespace {

// Indexed by code (LINK_RESULT_*).
const ResultCodeTexts kCodeTexts[] = {
    {"NoError", MSG_QUESSEL_NO_ERROR, MSG_QUESSEL_EXPLAIN_NO_ERROR},
    {"Link", MSG_QUESSEL_DATABASE_NOT_FOUND, MSG_QUESSEL_EXPLAIN_DATABASE_NOT_FOUND},
    {"Link", MSG_QUESSEL_VIEW_NOT_FOUND, MSG_QUESSEL_EXPLAIN_VIEW_NOT_FOUND},
    {"Link", MSG_QUESSEL_NOTE_NOT_FOUND, MSG_QUESSEL_EXPLAIN_NOTE_NOT_FOUND},
    {"Link", MSG_QUESSEL_PARENT_NOT_FOUND, MSG_QUESSEL_EXPLAIN_PARENT_NOT_FOUND},
    {"Link", MSG_QUESSEL_URL_INVALID, MSG_QUESSEL_EXPLAIN_URL_INVALID},
    {"Link", MSG_QUESSEL_UNSUPPORTED, MSG_QUESSEL_EXPLAIN_UNSUPPORTED},
    {"Keyword", MSG_QUESSEL_KEYWORD_VALUES, MSG_QUESSEL_EXPLAIN_KEYWORD_VALUES},
    {"Link", MSG_QUESSEL_WARNING, MSG_QUESSEL_EXPLAIN_WARNING},
    {"Field", MSG_QUESSEL_FIELDS_INCONSISTENT, MSG_QUESSEL_EXPLAIN_FIELDS_INCONSISTENT},
    {"Link", MSG_QUESSEL_NO_TARGET, MSG_QUESSEL_EXPLAIN_NO_TARGET},
    {"Dependency", MSG_QUESSEL_MISSING_DEPENDENCY, MSG_QUESSEL_EXPLAIN_MISSING_DEPENDENCY},
    {"Load", MSG_QUESSEL_NOT_EVALUATED, MSG_QUESSEL_EXPLAIN_NOT_EVALUATED},
    {"Conflict", MSG_QUESSEL_CONFLICT, MSG_QUESSEL_EXPLAIN_CONFLICT},
    {"Link", MSG_QUESSEL_ORPHANED_AGENT_DATA, MSG_QUESSEL_ORPHANED_AGENT_DATA},
    {"Other", MSG_QUESSEL_OTHER, MSG_QUESSEL_EXPLAIN_OTHER},
};

// Indexed by detail kind (DETAIL_KIND_*).
const char* const kDetailWords[] = {"OTHER", "LOAD", "FIELD", "KEYWORD", "LINK", "CONFLICT"};

}  // namespace

// A code is the row number in the table, so a new code needs its row at the matching position.
// Code 7 reads the "Keyword" row.
ResultCodeTexts TextsOfResultCode(int32_t code) {
  if (code >= 0 && code < static_cast<int32_t>(std::size(kCodeTexts))) return kCodeTexts[code];
  // Works on a copy, so changing the type word leaves the table as it is. A negative code keeps
  // the row's own "Other", while one above LINK_RESULT_OTHER gets "Link" with the same two
  // messages.
  ResultCodeTexts other = kCodeTexts[LINK_RESULT_OTHER];
  if (code > LINK_RESULT_OTHER) other.typeWord = "Link";
  return other;
}

// The bounds check comes first because the kind is used directly as an index. The six words cover
// kinds 0 to 5, so 6 or -1 gives null, and WriteResultDetail then skips the type item. The words
// must stay in the order of the kinds.
const char* DetailKindWord(int32_t detailKind) {
  if (detailKind < 0 || detailKind >= static_cast<int32_t>(std::size(kDetailWords))) return nullptr;
  return kDetailWords[detailKind];
}

// The three URL kinds share one label, so the stored type does not tell a script URL or a Rivov
// URL from a plain one. A kind not listed gets the "unknown" label instead of an error, which
// means WriteLinkDetails has a label id for any value.
uint32_t LinkKindLabel(int32_t kind) {
  switch (kind) {
    case LINK_KIND_INDEXED:
      return MSG_QUESSEL_LABEL_INDEXED;
    case LINK_KIND_DOCLINK:
      return MSG_QUESSEL_LABEL_DOCLINK;
    case LINK_KIND_URL:
    case LINK_KIND_RIVOV_URL:
    case LINK_KIND_SCRIPT_URL:
      return MSG_QUESSEL_LABEL_URL;
    case LINK_KIND_NAMED_ELEMENT:
      return MSG_QUESSEL_LABEL_NAMED_ELEMENT;
    case LINK_KIND_EMPTY:
      return MSG_QUESSEL_LABEL_EMPTY;
    default:
      return MSG_QUESSEL_LABEL_UNKNOWN;
  }
}
