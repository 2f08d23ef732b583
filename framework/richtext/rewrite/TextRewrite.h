// The text-part rewrite protocol shared by every item value and record: the flag word that
// travels down a rewrite, the kinds of text part, the caller's callback, and RewriteTextPart,
// the one routine through which each part is offered to the callback or copied unchanged.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"

class CKRVGrowBuffer;
class CKRVLocationPath;

// Kinds of text part as a record names them; the flag bit that offers each is beside it.
enum TextPartKind : int32_t {
  TEXT_PART_FORMULA = 1,      // a compiled formula; 0x0001 offers it whole
  TEXT_PART_TEXT = 2,         // plain text; 0x0002 (0x0010, 0x0080, 0x0100 turn it into 3, 4, 5)
  TEXT_PART_NAME = 3,         // a name of a field-name list; 0x0004
  TEXT_PART_SCRIPT = 4,       // RivovScript source; 0x0020, trailing-NUL mode
  TEXT_PART_OBJECT_CODE = 5,  // RivovScript object code; 0x0040
  TEXT_PART_TEXT_LIST = 6,    // a whole text list; 0x0800
  TEXT_PART_JAVASCRIPT = 7,   // JavaScript of blob parts; 0x0020, trailing-NUL mode
  TEXT_PART_JAVA_CODE = 8,    // Java code, offered empty; 0x4000, always find only
  TEXT_PART_JAVA_FILE = 9,    // a file of a Java design element; 0x4000, always find only
};

// The rewrite flag word, handed unchanged from the owner through notes, items and records;
// products pass these values, so they are fixed.
enum RewriteFlags : uint32_t {
  REWRITE_OFFER_FORMULA = 0x00001,       // offer compiled formulas whole
  REWRITE_OFFER_TEXT = 0x00002,          // offer kind 2
  REWRITE_OFFER_NAMES = 0x00004,         // offer kind 3
  REWRITE_REMOVE_EMPTY = 0x00008,        // the item layer deletes an item that comes out empty
  REWRITE_TEXT_AS_NAMES = 0x00010,       // kind 2 becomes kind 3
  REWRITE_OFFER_SCRIPT = 0x00020,        // offer kinds 4 and 7
  REWRITE_OFFER_OBJECT_CODE = 0x00040,   // offer kind 5
  REWRITE_TEXT_AS_SCRIPT = 0x00080,      // kind 2 becomes kind 4 (unless 0x10)
  REWRITE_TEXT_AS_OBJECT_CODE = 0x00100, // kind 2 becomes kind 5 (unless 0x10 or 0x80)
  REWRITE_TRAILING_NUL = 0x00200,        // the pad-byte rule of a part ending in NUL
  REWRITE_USE_EDITOR = 0x00400,          // bodies go to the path's design editor
  REWRITE_OFFER_TEXT_LIST = 0x00800,     // offer kind 6; text lists whole
  REWRITE_TEXT_RECORD = 0x01000,         // set with the text of text items and text records
  REWRITE_POST_PROCESS = 0x02000,        // read by the item layer
  REWRITE_OFFER_JAVA = 0x04000,          // offer kinds 8 and 9 (with 0x8000 added)
  REWRITE_FIND_ONLY = 0x08000,           // every offered part is put back unchanged
  REWRITE_MERGE_TEXT_RECORDS = 0x10000,  // read by the composite item
  REWRITE_FORMULA_LIST = 0x20000,        // read by the item layer
  REWRITE_NO_RECORD_PAD = 0x40000,       // the composite item does not pad records
};

// The caller's callback: appends exactly the part's new bytes to `out` (in find-only mode
// the part unchanged) and answers 0 to go on, or a status that ends the record's rewrite.
// `text` points at the part's bytes inside the record; `path` may be null.
typedef KRVSTATUS (*TextRewriteCallback)(int32_t kind, const void* text, uint16_t length, uint32_t flags,
                                         CKRVGrowBuffer* out, CKRVLocationPath* path, void* userData);

// The kind a part is offered as: plain text made 3, 4 or 5 by the flags; kinds 4 and 7 add
// REWRITE_TRAILING_NUL to *flags. Whether the flags offer a part of that kind.
int32_t OfferedTextPartKind(int32_t kind, uint32_t* flags);
bool IsTextPartOffered(int32_t kind, uint32_t flags);

// Offers or copies one part. On entry *length is the part's stored length; on success it is
// the number of bytes now written for the part, which the record stores in its fixed part.
// A compiled formula that fails validation is copied unchanged and is no error.
KRVSTATUS RewriteTextPart(int32_t kind, const void* text, uint16_t* length, uint32_t flags, CKRVGrowBuffer* out,
                          CKRVLocationPath* path, TextRewriteCallback callback, void* userData);
