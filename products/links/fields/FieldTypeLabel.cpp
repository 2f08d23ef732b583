// Type labels from two tables: one label per data type, and for text and text lists the
// first flag that names what the text holds.
#include "fields/FieldTypeLabel.h"

#include "core/messages/MessageText.h"
#include "records/QuesselMessageIds.h"
#include "rivov/types.h"

namespace {

struct TypeLabel {
  uint16_t type;
  uint32_t message;
};
const TypeLabel kTypeLabels[] = {
    {TYPE_COMPOSITE, MSG_QUESSEL_TYPE_RICH_TEXT},
    {TYPE_NOTEREF_LIST, MSG_QUESSEL_TYPE_RESPONSE_REFERENCE},
    {TYPE_MIME_PART, MSG_QUESSEL_TYPE_MIME},
    {TYPE_ERROR, MSG_QUESSEL_TYPE_ERROR},
    {TYPE_NUMBER, MSG_QUESSEL_TYPE_NUMBER},
    {TYPE_NUMBER_RANGE, MSG_QUESSEL_TYPE_NUMBERS},
    {TYPE_TIME, MSG_QUESSEL_TYPE_TIME},
    {TYPE_TIME_RANGE, MSG_QUESSEL_TYPE_TIMES},
    {TYPE_FORMULA, MSG_QUESSEL_TYPE_FORMULA},
    {FIELD_DATA_TYPE_AUTHORS, MSG_QUESSEL_TYPE_AUTHORS},
};

// Text labels by flag, first match; the last row (no flag) is the plain text's.
struct FlagLabel {
  uint16_t flag;
  uint32_t single;
  uint32_t list;
};
const FlagLabel kTextLabels[] = {
    {FIELD_TYPE_READERS, MSG_QUESSEL_TYPE_READERS, MSG_QUESSEL_TYPE_READERS_LIST},
    {FIELD_TYPE_AUTHORS, MSG_QUESSEL_TYPE_AUTHORS, MSG_QUESSEL_TYPE_AUTHORS_LIST},
    {FIELD_TYPE_NAMES, MSG_QUESSEL_TYPE_NAMES, MSG_QUESSEL_TYPE_NAMES_LIST},
    {FIELD_TYPE_KEYWORDS, MSG_QUESSEL_TYPE_KEYWORDS, MSG_QUESSEL_TYPE_KEYWORDS_LIST},
    {FIELD_TYPE_SECTION, MSG_QUESSEL_TYPE_SECTION, MSG_QUESSEL_TYPE_SECTION},
    {0, MSG_QUESSEL_TYPE_TEXT, MSG_QUESSEL_TYPE_TEXT_LIST},
};

uint32_t LabelMessage(uint16_t type, uint16_t flags) {
  if (type == TYPE_TEXT || type == TYPE_TEXT_LIST) {
    for (const FlagLabel& row : kTextLabels)
      if (row.flag == 0 || (flags & row.flag)) return type == TYPE_TEXT ? row.single : row.list;
  }
  for (const TypeLabel& row : kTypeLabels)
    if (row.type == type) return row.message;
  return MSG_QUESSEL_TYPE_UNKNOWN;
}

}  // namespace

CKRVString FieldTypeLabel(uint16_t type, uint16_t flags) {
  CKRVString label;
  LoadMessageString(LabelMessage(type, flags), &label);
  return label;
}
