// CKRVCDHRef: a resource (link) record of rich text: a URL, a link to a database, view or
// document, a named design element (by its name or by formulas) or a formula. Its rewrite
// offers the hints and the link's main part; ExtractLinkReference reads the elements a link
// names for the reference-collecting pass. Records holding a link inside their own data wrap
// its bytes in a temporary record of kind RESOURCE_EMBEDDED_KIND.
#pragma once
#include <cstdint>
#include <vector>

#include "core/string/KRVString.h"
#include "richtext/records/CDRecord.h"
#include "richtext/records/ResourceImageLayout.h"
#include "rivov/types.h"

class DesignReferenceList;
struct RecordPartWriter;

// The kind of a link wrapped from other data, and the stored signature of a named element
// that is a table cell's graphic.
enum : int16_t { RESOURCE_EMBEDDED_KIND = -10, RESOURCE_CELL_GRAPHIC_SIGNATURE = -136 };

// The parts of a resource record, located by its stored lengths.
struct ResourceParts {
  uint8_t fixed[RESOURCE_FIXED_LENGTH];
  const uint8_t* serverHint;
  const uint8_t* fileHint;
  const uint8_t* prefix;
  const uint8_t* main;
  uint16_t serverHintLength, fileHintLength, prefixLength, mainLength;
  uint32_t flags;
  uint16_t type;
};
// 0, or the damage status (CopyDamaged) of a record short of its fixed part or whose
// lengths run past it.
uint16_t ReadResourceParts(const uint8_t* bytes, uint16_t length, ResourceParts* parts);

class CKRVCDHRef : public CKRVCDRecord {
 public:
  using CKRVCDRecord::CKRVCDRecord;
  // Under an "Item" entry the record reports under a transient "Resource" entry. A formula
  // sequence whose length words cannot be walked ends the rewrite with MSG_BAD_FORMULA.
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
  // Adds the design references a named-element link names to the list; reads the record
  // only. The status of the last reference added; 0 when none is, MSG_BAD_FORMULA when a
  // formula's length word is 0.
  KRVSTATUS ExtractLinkReference(CKRVLocationPath* path, DBHANDLE database, DesignReferenceList* references);
};

// Appends the element names (each cut to its first 130 characters) that a compiled formula
// of a link yields; a formula without records yields none. Never clears the list.
KRVSTATUS CollectFormulaElementNames(const void* formula, uint16_t length, CKRVLocationPath* path, DBHANDLE database,
                                     std::vector<CKRVString>* names);
// A link held inside other data (`length` bytes from its signature): rewritten by a
// temporary record, or, while references are collected, read by it and copied unchanged.
// A link that names nothing, or cannot be read, does not fail the rewrite.
KRVSTATUS RewriteWrappedLink(const uint8_t* bytes, uint16_t length, const RecordPartWriter& writer);
// The location a link's parts report under: a transient "Resource" entry when the path's
// top entry is an "Item" entry; answers whether it was pushed.
bool EnterResourceLocation(CKRVLocationPath* path);
