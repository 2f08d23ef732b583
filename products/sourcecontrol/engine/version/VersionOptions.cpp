/*
 * Translates between the stored option word and NolvaVersionOptions, and works out version
 * numbers, structure texts and file names. VersionOptionsFromWord and VersionOptionWord are
 * counterparts: an option bit added to one needs the other, and CHOSEN_BITS, changed with it. The
 * functions keep no state and report no errors; unusable input gives an unchanged, empty or
 * default result.
 */
#include "engine/version/VersionOptions.h"

#include <cctype>
#include <string>

#include "rivov/db.h"

namespace {

// Increment bits, the first set one wins.
constexpr uint32_t INCREMENT_BITS[] = {VERSION_INCREMENT_1, VERSION_INCREMENT_2, VERSION_INCREMENT_3};

// Classes whose text is fixed. The default class is not listed because its text depends on the
// platform's release.
struct OdsByClass {
  uint16_t dbClass;
  const char* text;
};
constexpr OdsByClass ODS_BY_CLASS[] = {{DBCLASS_V4NOTEFILE, "R4"}, {DBCLASS_V5NOTEFILE, "R5"}, {DBCLASS_V6NOTEFILE, "R6"}};
// Releases the default class names by the platform's major release.
constexpr uint16_t ODS_FIRST_RELEASE = 4;
constexpr uint16_t ODS_LAST_RELEASE = 8;

// Takes an unsigned char because std::isalnum is undefined for negative values, which a plain char
// may hold.
bool IsFileNameCharacter(unsigned char c) {
  return std::isalnum(c) || c == ' ' || c == '-' || c == '_' || c == '.';
}

}  // namespace

NolvaVersionOptions VersionOptionsFromWord(uint32_t optionWord, const CKRVString& label) {
  NolvaVersionOptions options;
  options.label = label;
  options.optionWord = optionWord;
  if (optionWord & VERSION_INCLUDE_DATA) options.copyFlags |= COPY_DATA_DOCUMENTS;
  if (optionWord & VERSION_MAKE_REPLICA) options.copyFlags |= COPY_AS_REPLICA;
  if (optionWord & VERSION_COPY_ACL) options.copyFlags |= COPY_ACL;
  options.zip = (optionWord & VERSION_ZIP) != 0;
  // With 0x1000 and 0x4000 both set, position 0 is chosen. With no increment bit, or with
  // VERSION_NO_INCREMENT, the position stays VERSION_NO_POSITION.
  if (!(optionWord & VERSION_NO_INCREMENT))
    for (int position = 0; position < 3; ++position)
      if (optionWord & INCREMENT_BITS[position]) {
        options.incrementPosition = position;
        break;
      }
  // R5 wins when both class bits are set.
  if (optionWord & VERSION_CLASS_R5)
    options.dbClass = DBCLASS_V5NOTEFILE;
  else if (optionWord & VERSION_CLASS_R4)
    options.dbClass = DBCLASS_V4NOTEFILE;
  else
    options.dbClass = DBCLASS_NOTEFILE;
  return options;
}

uint32_t VersionOptionWord(const NolvaVersionOptions& options, uint32_t optionWord) {
  constexpr uint32_t CHOSEN_BITS = VERSION_INCLUDE_DATA | VERSION_COPY_ACL | VERSION_MAKE_REPLICA | VERSION_ZIP |
                                   VERSION_INCREMENT_1 | VERSION_INCREMENT_2 | VERSION_INCREMENT_3 |
                                   VERSION_CLASS_R4 | VERSION_CLASS_R5;
  // VERSION_NO_INCREMENT is not among the cleared bits. A word of 0x1800 is read as no position
  // and comes back as 0x800: the increment bit goes, the veto stays.
  uint32_t word = optionWord & ~CHOSEN_BITS;
  if (options.copyFlags & COPY_DATA_DOCUMENTS) word |= VERSION_INCLUDE_DATA;
  if (options.copyFlags & COPY_ACL) word |= VERSION_COPY_ACL;
  if (options.copyFlags & COPY_AS_REPLICA) word |= VERSION_MAKE_REPLICA;
  if (options.zip) word |= VERSION_ZIP;
  const int position = options.incrementPosition;
  if (position >= 0 && position < 3) word |= INCREMENT_BITS[position];
  // Any other class sets neither bit, which VersionOptionsFromWord reads as DBCLASS_NOTEFILE.
  if (options.dbClass == DBCLASS_V5NOTEFILE) word |= VERSION_CLASS_R5;
  if (options.dbClass == DBCLASS_V4NOTEFILE) word |= VERSION_CLASS_R4;
  return word;
}

NolvaVersionNumbers NextVersionNumbers(const NolvaVersionNumbers& latest, const std::array<uint16_t, 3>& increments,
                                       int position) {
  NolvaVersionNumbers next = latest;
  if (position < 0 || position >= static_cast<int>(next.size())) return next;
  // From 1.4.7 with increments 1, 1, 5 and position 1 the result is 1.5.0. The sum is cut to 16
  // bits, so 65535 raised by 1 becomes 0.
  next[position] = static_cast<uint16_t>(next[position] + increments[position]);
  for (size_t later = position + 1; later < next.size(); ++later) next[later] = 0;
  return next;
}

CKRVString OdsVersionText(uint16_t dbClass, uint16_t platformMajor) {
  // The default class on release 8 gives "R8", on release 9 an empty text; DBCLASS_V5NOTEFILE
  // gives "R5" on any release.
  if (dbClass == DBCLASS_NOTEFILE) {
    if (platformMajor < ODS_FIRST_RELEASE || platformMajor > ODS_LAST_RELEASE) return CKRVString();
    return CKRVString(("R" + std::to_string(platformMajor)).c_str());
  }
  for (const OdsByClass& entry : ODS_BY_CLASS)
    if (entry.dbClass == dbClass) return CKRVString(entry.text);
  return CKRVString();
}

CKRVString SafeVersionFileName(const CKRVString& name) {
  std::string text = name.GetText();
  // The path goes before the filter, which would otherwise drop the separators and join folder
  // names to the file name: "apps\My App?.v2." becomes "My App?.v2." here and "My App.v2" at the
  // end.
  const size_t separator = text.find_last_of("/\\:");
  if (separator != std::string::npos) text.erase(0, separator + 1);
  std::string safe;
  for (unsigned char c : text)
    if (IsFileNameCharacter(c)) safe.push_back(static_cast<char>(c));
  // Leading dots would make a hidden file or a path step ("..").
  safe.erase(0, safe.find_first_not_of(". "));
  while (!safe.empty() && (safe.back() == ' ' || safe.back() == '.')) safe.pop_back();
  // A name of only dots and blanks, such as "..", has been erased completely and gets the default.
  return CKRVString(safe.empty() ? VERSION_DEFAULT_FILE_NAME : safe.c_str());
}
