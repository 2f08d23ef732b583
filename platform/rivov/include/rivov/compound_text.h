// Compound text: a builder that collects paragraphs, text runs, paragraph styles and
// fonts and, on close, writes them into a note as one rich-text item, split into
// instances of at most COMPOUND_TEXT_ITEM_LIMIT bytes.
#pragma once
#include "ods.h"
#include "types.h"

// Statuses of compound text (4330-4339). Never stored.
#define STATUS_COMPOUND_STYLE_UNKNOWN 4330
#define STATUS_COMPOUND_TOO_MANY_STYLES 4331
#define STATUS_COMPOUND_TOO_MANY_FONTS 4332
#define STATUS_COMPOUND_RECORD_TOO_LARGE 4333

// Limits: an item instance's value (type word included) and the text one text record
// holds. Readers of stored items rely on the first.
#define COMPOUND_TEXT_ITEM_LIMIT 65404
#define COMPOUND_TEXT_RUN_LIMIT 30000

// Style ids: the value that keeps the current paragraph's style.
#define STYLE_ID_SAME 0xFFFFFFFFu

// AddText flags: each line delimiter in the text ends the paragraph (the delimiter itself
// is not stored); without it the text goes in unchanged.
#define COMPOUND_TEXT_DELIMITERS_END_PARAGRAPHS 0x0002

// A paragraph style (margins and tabs in twips; tabs negative = decimal at that position).
typedef struct {
  uint16_t JustifyMode;  // PARAGRAPH_JUSTIFY_*
  uint16_t LineSpacing;  // 0 single, 1 one and a half, 2 double
  uint16_t SpaceBefore;
  uint16_t SpaceAfter;
  uint16_t LeftMargin;
  uint16_t RightMargin;  // from the right edge; 0 = the window's edge
  uint16_t FirstLineMargin;
  uint16_t TabCount;     // at most PARAGRAPH_MAX_TABS
  int16_t Tabs[PARAGRAPH_MAX_TABS];
  uint16_t Flags;        // the paragraph definition's flag word (hide and keep bits)
} COMPOUNDSTYLE;

// Builders: created on an open note and an item name; closed into the note or discarded.
// Close always releases the builder; on failure nothing of the item is left in the note.
RIVOV_API STATUS CompoundTextCreate(NOTEHANDLE note, const char* item_name, DHANDLE* builder);
RIVOV_API STATUS CompoundTextClose(DHANDLE builder);
RIVOV_API void CompoundTextDiscard(DHANDLE builder);

// Styles and fonts: a style defined under a name (at most 35 bytes) answers its id; a face
// defined by name (at most 31 bytes) answers its face id (5 and up) for font ids. Faces
// are written to the note's $Fonts when the builder closes.
RIVOV_API void CompoundTextStyleInit(COMPOUNDSTYLE* style);
RIVOV_API STATUS CompoundTextStyleDefine(DHANDLE builder, const COMPOUNDSTYLE* style, const char* name,
                                         uint32_t* style_id);
RIVOV_API STATUS CompoundTextFontDefine(DHANDLE builder, const char* face_name, uint8_t family, uint8_t* face_id);

// Text: a run added to the current paragraph (a different style id starts a new one), or
// a new paragraph holding the text. Both forms of each take the same arguments; the
// reserved pointer is not used.
RIVOV_API STATUS CompoundTextAddText(DHANDLE builder, uint32_t style_id, uint32_t font_id, const char* text,
                                     uint32_t length, const char* line_delimiter, uint32_t flags, void* reserved);
RIVOV_API STATUS CompoundTextAddTextExt(DHANDLE builder, uint32_t style_id, uint32_t font_id, const char* text,
                                        uint32_t length, const char* line_delimiter, uint32_t flags,
                                        void* reserved);
RIVOV_API STATUS CompoundTextAddParagraph(DHANDLE builder, uint32_t style_id, uint32_t font_id, const char* text,
                                          uint32_t length, void* reserved);
RIVOV_API STATUS CompoundTextAddParagraphExt(DHANDLE builder, uint32_t style_id, uint32_t font_id,
                                             const char* text, uint32_t length, void* reserved);

// Appends the rich text of another note's item (all its instances), its styles and its
// document faces renumbered into this builder's.
RIVOV_API STATUS CompoundTextAddRichText(DHANDLE builder, NOTEHANDLE note, const char* item_name);
