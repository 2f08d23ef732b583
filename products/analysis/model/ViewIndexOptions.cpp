// A view's index options: the refresh and discard modes and intervals of its "/"-separated
// $Index text, and the collation's ODBC keys.
#include <cstdlib>
#include <string>

#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "model/QordMessageIds.h"
#include "model/ViewAnalysis.h"
#include "records/OdsRecordReaders.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/ods.h"

namespace {

// The collation header (the platform's type 59): its flags byte, and the unique-keys bit.
constexpr size_t kCollationHeaderBytes = 6, kCollationFlags = 4;
constexpr uint8_t kCollationUnique = 0x01;

// The initial values are what WriteIndexOptions writes when the text names no refresh or discard
// option.
struct IndexSettings {
  CKRVString refresh{"After_First_Use"};
  CKRVString discard{"Never"};
  double refreshInterval = 0;
  double discardInterval = 0;
  std::vector<CKRVString> options;
};

// "X=value": true with the decimal value, as the C library reads it, when a value follows.
bool ReadInterval(const std::string& option, double* interval) {
  // "R=15" gives 15, while "R" and "R=" are too short and leave the interval as it was. Text that
  // is not a number, as in "R=x", still returns true, with 0.
  if (option.size() < 3 || option[1] != '=') return false;
  *interval = std::strtol(option.c_str() + 2, nullptr, 10);
  return true;
}

// The first character alone picks the case, and unlisted letters are ignored. A later refresh or
// discard option replaces an earlier one, but each "B" adds another list entry.
void ApplyOption(const std::string& option, IndexSettings* settings) {
  if (option.empty()) return;
  switch (option[0]) {
    case 'B': settings->options.emplace_back("RestrictInitial"); break;
    case 'M': settings->refresh = CKRVString("Manual"); break;
    case 'O': settings->refresh = CKRVString("Auto"); break;
    case 'R':
      if (ReadInterval(option, &settings->refreshInterval)) settings->refresh = CKRVString("Auto_Interval");
      else LoadMessageString(MSG_QORD_UNKNOWN, &settings->refresh);
      break;
    case 'P':
      // ReadInterval fills discardInterval while its result chooses the word, so "P=3" gives
      // "If_Inactive" with 3 and a bare "P" gives "Unknown" with 0.
      settings->discard = CKRVString(ReadInterval(option, &settings->discardInterval) ? "If_Inactive" : "Unknown");
      break;
    case 'T': settings->discard = CKRVString("Always"); break;
    default: break;
  }
}

// "/R=15/B" yields "R=15", then "B". Text that does not start with "/" yields nothing, and the
// empty piece in "//" is dropped by ApplyOption.
void ParseIndex(const std::string& text, IndexSettings* settings) {
  size_t at = 0;
  while (at < text.size() && text[at] == '/') {
    const size_t next = text.find('/', at + 1);
    const size_t end = next == std::string::npos ? text.size() : next;
    ApplyOption(text.substr(at + 1, end - at - 1), settings);
    at = end;
  }
}

bool CollationHasUniqueKeys(NOTEHANDLE designNote) {
  DHANDLE value = NULLHANDLE;
  uint32_t length = 0;
  if (ItemInfo(designNote, "$Collation", 10, nullptr, nullptr, &value, &length) != 0) return false;
  const auto* bytes = static_cast<const uint8_t*>(MemLock(value));
  if (!bytes) return false;
  uint8_t header[kCollationHeaderBytes] = {};
  const uint8_t* position = bytes + 2;
  // The length is tested first, so the reader never starts beyond the end of a value shorter than
  // the two bytes skipped.
  const bool read = length >= 2 && ReadOdsRecord(&position, bytes + length, ODS_COLLATION_HEADER, header,
                                                 sizeof header) == 0;
  // The header is a local copy, so its flags can still be tested after the unlock.
  MemUnlock(value);
  return read && (header[kCollationFlags] & kCollationUnique);
}

}  // namespace

void WriteIndexOptions(NOTEHANDLE note, NOTEHANDLE designNote) {
  IndexSettings settings;
  CKRVString index;
  ReadTextItem(designNote, "$Index", index);
  ParseIndex(index.GetText(), &settings);
  // Added after the parse, so "ODBC_Keys" comes last in the list.
  if (CollationHasUniqueKeys(designNote)) settings.options.emplace_back("ODBC_Keys");
  WriteTextItem(note, "fvewRefresh", settings.refresh);
  ItemSetNumber(note, "fvewInterval", settings.refreshInterval);
  WriteTextItem(note, "fvewDiscard", settings.discard);
  ItemSetNumber(note, "fvewInterval_1", settings.discardInterval);
  WriteTextListFromList(note, "fvewIndexOptions", settings.options);
}
