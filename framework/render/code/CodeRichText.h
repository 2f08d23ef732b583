// Source text as coloured rich text: formulas, RivovScript, Java and simple actions written
// into a rich-text item through the platform's compound-text builder, one run per token in
// the code font the user chose in rivov.ini, each run coloured by its token's category.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

class CKRVGrowBuffer;
class CKRVLocationPath;

// Code kinds (combinable). The first of formula, RivovScript, simple actions, Java that is set
// chooses the font; the first of RivovScript, formula, Java (either flag) the tokenizer;
// CODE_JAVA_DEFAULT_FONT alone has no font variable.
enum : uint32_t {
  CODE_APPEND = 0x01,  // add to the item instead of replacing it
  CODE_RIVOVSCRIPT = 0x02,
  CODE_FORMULA = 0x04,
  CODE_SIMPLE_ACTIONS = 0x08,
  CODE_JAVA = 0x10,
  CODE_JAVA_DEFAULT_FONT = 0x20,
};

// The code font without a usable font variable (face 1, 9 points), and the font of the empty
// run that joins appended code to the item.
constexpr uint32_t CODE_DEFAULT_FONT = 0x09000001;
constexpr uint32_t CODE_APPEND_FONT = 0x0A000001;

// A paragraph of coloured code is cut at its next line end once it holds this many bytes
// of text records, or this many runs.
constexpr uint32_t CODE_PARAGRAPH_BYTES = 31000;
constexpr uint32_t CODE_PARAGRAPH_RUNS = 68;

// Writes `source` as the item `itemName` of the open note (replacing every instance of
// the name unless CODE_APPEND). The builder is closed on success and discarded on failure.
KRVSTATUS CreateCodeCompoundText(NOTEHANDLE note, const char* itemName, const CKRVString& source, uint32_t kindFlags);

// Appends `text` to the builder as coloured runs in the base font's face and size; without
// a tokenizer for the kind, or when tokenizing fails, as one run in the base font.
KRVSTATUS WriteColoredCode(DHANDLE builder, uint32_t styleId, uint32_t baseFontId, const CKRVString& text,
                           uint32_t kindFlags);

// Moves *text over whole characters to the next CR or LF within *remaining bytes (both
// updated): 0 there, STATUS_TEXT_NOT_FOUND when the bytes run out first.
KRVSTATUS AdvanceToLineEnd(const char** text, uint32_t* remaining);

// A rewrite callback that writes every text part offered as coloured RivovScript into one
// item: the first part replaces the item, later parts are appended. The parts themselves are
// put back unchanged. The user data is a ScriptPartTarget.
struct ScriptPartTarget {
  NOTEHANDLE note;
  const char* itemName;
  bool firstPart;
};
KRVSTATUS ScriptPartToRichTextCallback(int32_t kind, const void* text, uint16_t length, uint32_t flags,
                                       CKRVGrowBuffer* out, CKRVLocationPath* path, void* userData);
