// The action bar of forms, pages, shared actions and views: its action records, and the
// compiled scripts that go stale when an action's record changes.
#pragma once
#include <cstdint>
#include <vector>

#include "core/string/KRVString.h"
#include "design/itemvalues/ItemComposite.h"

// The fixed part of an action record (the platform's stored structure ODS_ACTION, which
// stored items depend on): a 6-byte header, then type, icon, flags, title and formula
// lengths. The title follows the fixed part, padded to even length, then the formula.
enum : uint16_t {
  ACTION_TYPE_OFFSET = 6,
  ACTION_TITLE_LENGTH_OFFSET = 14,
  ACTION_FORMULA_LENGTH_OFFSET = 16,
};
// Action types: 2 runs RivovScript, kept in "$$ACTSRC_i" and compiled in "$SCRIPTOBJ_i".
enum : uint16_t { ACTION_TYPE_RIVOVSCRIPT = 2 };

// Item prefixes of a script action's source and object code; i counts the action records.
constexpr char ACTION_SOURCE_PREFIX[] = "$$ACTSRC_";
constexpr char ACTION_OBJECT_PREFIX[] = "$SCRIPTOBJ_";

// One well-formed action record: its index among all action records, type and title.
struct ActionRecordInfo {
  unsigned index;
  uint16_t type;
  CKRVString title;
};

// The action records whose stated lengths match their record, in order; records that do
// not are skipped but still counted.
std::vector<ActionRecordInfo> ReadActionRecords(const CKRVItemComposite& actions);

// Compares the records of an action-bar item before and after its rewrite, position by
// position, and deletes "$SCRIPTOBJ_i" of every action record i that changed.
void DeleteStaleScriptObjects(NOTEHANDLE note, const CKRVItemComposite& before, const CKRVItemComposite& after);
