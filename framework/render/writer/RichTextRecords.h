// The records the rich-text writer makes beyond the platform's own: their memory forms
// (packed like the stored forms), signatures and the fixed values they carry. Stored
// items depend on every value here.
#pragma once
#include <cstdint>

#include "richtext/records/HotspotLayout.h"
#include "rivov/ods.h"
#include "rivov/types.h"

// Structure types of the framework's own length table (copied raw).
enum : uint16_t {
  ODS_ANCHOR = 559,
  ODS_BEGIN_RECORD = 577,
  ODS_END_RECORD = 578,
  ODS_COLOR = 645,
};

// Signatures (word signatures 0xFFnn, byte signatures 0x00nn as the records hold them);
// links, hotspots and section bars are the platform's.
enum : uint16_t {
  RECSIG_ANCHOR = 0xFFCB,
  RECSIG_BEGIN = 0x00DD,
  RECSIG_END = 0x00DE,
  RECSIG_COLOR = 0x00D2,
};

// Font ids the writer uses: face 1 plain 8 points, face 1 bold 10 points, and the section
// title's face 1 bold, colour 13, 8 points.
enum : uint32_t {
  FONT_ID_PLAIN_8 = 0x08000001,
  FONT_ID_BOLD_10 = 0x0A000101,
  FONT_ID_SECTION_TITLE = 0x080D0101,
};

// Hotspot flags the writer sets: links take flags 5, or 9 when asked; a section's flags; the
// flags of a section title bar.
enum : uint32_t {
  HOTSPOT_FLAGS_PLAIN = 5,
  HOTSPOT_FLAGS_ALTERNATE = 9,
  HOTSPOT_FLAGS_SECTION = 0x10000009,
  SECTION_BAR_FLAGS = 0x04001001,
};

#pragma pack(push, 1)
// Type 72: a link, its text after the fixed part.
struct ODS_LINK2_RECORD {
  RECORD_WORD_HEADER Header;
  uint16_t LinkIndex;
};
// Type 559: a named anchor, its name after the fixed part.
struct ODS_ANCHOR_RECORD {
  RECORD_WORD_HEADER Header;
  uint16_t NameLength;
  uint32_t Reserved;
};
// Types 577 and 578: the brackets around the records of one signature.
struct ODS_BRACKET_RECORD {
  RECORD_BYTE_HEADER Header;
  uint16_t Version;
  uint16_t Signature;
};
// Type 645: a colour.
struct ODS_COLOR_RECORD {
  RECORD_BYTE_HEADER Header;
  uint16_t Flags;
  uint8_t Components[4];
};
// Type 33: one entry of a $Links list.
struct ODS_NOTE_LINK_ENTRY {
  DBID ReplicaId;
  UNID View;
  UNID Note;
};
#pragma pack(pop)

// The two paragraph styles the writer defines: the default (style 1, both left margins one
// inch, the first tab half an inch) and a section's body (style 2, indented further).
struct ParagraphStyle {
  uint16_t styleId;
  uint16_t leftMargin;
  int16_t firstTab;
};
constexpr ParagraphStyle DEFAULT_STYLE{1, 1440, 720};
constexpr ParagraphStyle SECTION_STYLE{2, 1800, 3240};

// A style's definition and reference records, every other field 0.
ODS_PARAGRAPH_DEFINITION_RECORD ParagraphDefinition(const ParagraphStyle& style);
ODS_PARAGRAPH_REFERENCE_RECORD ParagraphReference(uint16_t styleId);
