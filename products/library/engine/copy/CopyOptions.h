// CopyOptions: what one copy run of the library manager does (its option word), what the
// user chose on name clashes, the libraries dependencies are looked up in, and its counts.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "design/notesets/NoteSet.h"

class CHOLBDatabase;

// The item naming the template a copy inherits its design from.
constexpr char HOLB_ITEM_CLASS[] = "$Class";

// Option word bits of a run.
enum : uint16_t {
  COPY_REPORT = 0x01,            // titles of copied elements, dependency findings logged
  COPY_DEPENDENCIES = 0x02,      // what a copied element depends on is copied after it
  COPY_COUNT_ONLY = 0x08,        // nothing copied: elements counted
  COPY_INHERIT = 0x10,           // copies inherit from the library's template name
  COPY_SKIP_REPLICATION = 0x20,  // replication formulas left out while synchronising
};

// Name-clash choices (the clash question's answer bits), kept for the run.
enum : uint32_t {
  CLASH_ADD = 0x01,
  CLASH_REPLACE = 0x02,
  CLASH_SKIP = 0x04,
  CLASH_ADD_ALL = 0x08,
  CLASH_REPLACE_ALL = 0x10,
  CLASH_SKIP_ALL = 0x20,
  CLASH_CANCEL = 0x40,  // the run stops
};

// Answers the name-clash question (the element's kind label, ": " and title; whether
// "Apply to all elements" is offered) with the clash choice bits; 0 for Cancel.
using HolbClashPrompt = std::function<uint32_t(const CKRVString& element, bool offerAll)>;

struct CopyOptions {
  uint16_t word = 0;
  uint32_t clashChoice = 0;
  std::vector<CKRVNoteSet*> libraries;                     // every library's collection, in pane order
  uint16_t copiedCount = 0;                                // elements CopyElement was asked to copy
  uint16_t notFoundCount = 0;                              // dependencies no library has
  std::map<const CKRVNoteSet*, CKRVString> templateNames;  // each library's, read once per run
  HolbClashPrompt askClash;                                // name clashes of a direct copy
  bool severalElements = false;                            // "Apply to all elements" offered
  std::map<const CKRVNoteSetNode*, CKRVString> groupNames; // members copied for a group object
};

// Starts a run: the word stored, counts and choice zeroed, the libraries' collections
// loaded (a library whose collection fails to load is left out) and their copied marks
// cleared.
void PrepareCopyOptions(CopyOptions* options, uint16_t word, const std::vector<CHOLBDatabase*>& libraries);
