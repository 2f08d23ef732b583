// What a version copies and how it is numbered: the option word of make-version read into
// options, the next numbers from the latest version, and the stored copy's structure text.
// Option and interface bits are stored by callers, so the values are fixed.
#pragma once
#include <cstdint>

#include "core/string/KRVString.h"
#include "engine/log/LogWriter.h"

// Option word bits.
enum : uint32_t {
  VERSION_KEEP_NUMBERS = 0x02,  // the version dialog leaves the numbers as they are
  VERSION_INCLUDE_DATA = 0x08,
  VERSION_COPY_ACL = 0x20,
  VERSION_MAKE_REPLICA = 0x40,
  VERSION_ZIP = 0x80,
  VERSION_NO_INCREMENT = 0x800,
  VERSION_INCREMENT_1 = 0x1000,
  VERSION_INCREMENT_2 = 0x4000,
  VERSION_INCREMENT_3 = 0x8000,
  VERSION_CLASS_R4 = 0x40000,
  VERSION_CLASS_R5 = 0x80000,
};

// Interface word bits.
enum : uint32_t {
  VERSION_UI_DIALOG = 0x001,
  VERSION_UI_FINAL_STATUS = 0x200,
  VERSION_UI_PROGRESS = 0x400,
  VERSION_UI_ASK_COMMENT = 0x2000,
};

// Copy flags of MakeLocalDatabaseCopy.
enum : uint32_t {
  COPY_DATA_DOCUMENTS = 0x1,
  COPY_AS_REPLICA = 0x2,
  COPY_ACL = 0x4,
  COPY_DATA_VIEW_DOCUMENTS = 0x8,
};

constexpr char VERSION_DEFAULT_FILE_NAME[] = "version";
constexpr int VERSION_NO_POSITION = -1;

struct NolvaVersionOptions {
  CKRVString fileName{VERSION_DEFAULT_FILE_NAME};
  CKRVString title;
  CKRVString label;
  bool asTemplate = false;
  uint32_t copyFlags = 0;  // COPY_*
  int incrementPosition = VERSION_NO_POSITION;
  uint16_t dbClass = 0xFF01;
  bool zip = false;
  NolvaVersionNumbers numbers{};
  uint32_t optionWord = 0;
};

// The options the word asks for (the numbers are left to NextVersionNumbers).
NolvaVersionOptions VersionOptionsFromWord(uint32_t optionWord, const CKRVString& label);

// The option word the options stand for: the copy, class and increment bits from the
// options, `optionWord`'s other bits kept.
uint32_t VersionOptionWord(const NolvaVersionOptions& options, uint32_t optionWord);

// The numbers of the next version: the latest ones with the chosen position raised by its
// increment and the later positions set to 0 (no position: unchanged).
NolvaVersionNumbers NextVersionNumbers(const NolvaVersionNumbers& latest, const std::array<uint16_t, 3>& increments,
                                       int position);

// "R4".."R8" naming the copy's on-disk structure by class and the platform's major release;
// empty when neither names one.
CKRVString OdsVersionText(uint16_t dbClass, uint16_t platformMajor);

// The target file name reduced to a base name of letters, digits, blanks, "-", "_" and
// "."; "version" when nothing usable is left.
CKRVString SafeVersionFileName(const CKRVString& name);
