// HolbrineOptions: the library manager's switches, read once per process from the suite's
// settings file and written back when the main window ends. Besides its own switches the
// record carries which other products' codes were present, untouched.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"

// Where the switches live: section and key of the suite's settings file.
constexpr char HOLB_SETTINGS_SECTION[] = "Holbrine";
constexpr char HOLB_KEY_OPTIONS[] = "Options";

// Product codes of the record's second field, in the order they are written; each is
// exactly four characters (the first marks source control).
constexpr int HOLB_PRODUCT_CODE_COUNT = 4;
constexpr int HOLB_PRODUCT_CODE_LENGTH = 4;
extern const char* const HOLB_PRODUCT_CODES[HOLB_PRODUCT_CODE_COUNT];

// The written value must be shorter than this many characters.
constexpr size_t HOLB_OPTIONS_MAX_TEXT = 256;

class HolbrineOptions {
 public:
  // The process-wide record, loaded at the first call.
  static HolbrineOptions& Get();

  // Reading and writing the "Options" value. Parse fills the record from a value text;
  // Load reads the key (missing: the defaults). Save writes the formatted record;
  // WriteText writes a value only when it is short enough (else MSG_OUT_OF_MEMORY and
  // nothing is written).
  void Load();
  void Parse(const CKRVString& value);
  CKRVString Format() const;
  KRVSTATUS Save() const;
  static KRVSTATUS WriteText(const CKRVString& value);

  // The switches: which products' codes were present, then the library manager's own.
  bool productPresent[HOLB_PRODUCT_CODE_COUNT] = {};
  bool inheritOnCopy = true;       // "Inherit Design on Copy"
  bool showAlias = false;          // "Show Alias"
  bool saveDbListOnExit = false;   // "Save Db List on Exit"
  bool showSystemActions = false;  // actions of types 4 and 5 listed under their elements

 private:
  void ParseProductCodes(const CKRVString& codes);
};
