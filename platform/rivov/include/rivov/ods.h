// On-disk structures: the fixed record layouts stored in item values, named by a 16-bit
// structure type. OdsRead/OdsWrite convert one structure between its packed little-endian
// stored form and its memory form; OdsLength gives its stored length.
#pragma once
#include "types.h"

// Structure types the platform converts (all at or below ODS_LAST_PLATFORM_TYPE, plus
// 464). The numbers are stored nowhere but are shared with every caller; types above 471
// belong to the framework's own length table and answer length 0 here.
#define ODS_LAST_PLATFORM_TYPE 471
#define ODS_WORD 0                    // one 16-bit word
#define ODS_LONG 1                    // one signed 32-bit value
#define ODS_DBID 10                   // replica id or an 8-byte time
#define ODS_LIST_HEADER 13
#define ODS_OBJECT_DESCRIPTOR 27      // object type and object id
#define ODS_VIEW_TABLE_FORMAT 29
#define ODS_VIEW_COLUMN_FORMAT 30
#define ODS_NOTE_LINK 33
#define ODS_VIEW_FORMAT_HEADER 42
#define ODS_VIEW_TABLE_FORMAT2 43
#define ODS_FILE_OBJECT 58            // the value of a $FILE item after its type word
#define ODS_COLLATION_HEADER 59
#define ODS_COLLATION_DESCRIPTOR 60
#define ODS_KEYWORD 68
#define ODS_LINK2 72
#define ODS_LINK_EXPORT2 97
#define ODS_PARAGRAPH 109
#define ODS_PARAGRAPH_DEFINITION 110
#define ODS_PARAGRAPH_REFERENCE 111
#define ODS_OLD_FIELD 112
#define ODS_TEXT 113
#define ODS_DOCUMENT 114
#define ODS_HEADER_FOOTER 117
#define ODS_FIELD 118
#define ODS_FONT_TABLE 119
#define ODS_FONT_FACE 120
#define ODS_BITMAP_HEADER 162
#define ODS_BITMAP_SEGMENT 163
#define ODS_COLOR_TABLE 164
#define ODS_PATTERN_TABLE 165
#define ODS_GRAPHIC 166
#define ODS_PM_METAFILE_HEADER 167
#define ODS_WIN_METAFILE_HEADER 168
#define ODS_MAC_METAFILE_HEADER 169
#define ODS_CGM_METAFILE 170
#define ODS_PM_METAFILE_SEGMENT 171
#define ODS_WIN_METAFILE_SEGMENT 172
#define ODS_MAC_METAFILE_SEGMENT 173
#define ODS_DDE_BEGIN 174
#define ODS_DDE_END 175
#define ODS_TABLE_BEGIN 176
#define ODS_TABLE_CELL 177
#define ODS_TABLE_END 178
#define ODS_STYLE_NAME 188
#define ODS_OLE_BEGIN 218
#define ODS_OLE_END 219
#define ODS_HOTSPOT_BEGIN 230
#define ODS_HOTSPOT_END 231
#define ODS_BUTTON 237
#define ODS_SECTION_BAR 308
#define ODS_QUERY_HEADER 314
#define ODS_QUERY_TEXT_TERM 315
#define ODS_ACTION_HEADER 316
#define ODS_ACTION_MODIFY_FIELD 317
#define ODS_ASSIST_INFO 318
#define ODS_VIEWMAP_HEADER 319
#define ODS_VIEWMAP_RECT 320
#define ODS_VIEWMAP_BITMAP 321
#define ODS_VIEWMAP_REGION 322
#define ODS_VIEWMAP_POLYGON_BYTE 323
#define ODS_VIEWMAP_POLYLINE_BYTE 324
#define ODS_VIEWMAP_ACTION 325
#define ODS_AGENT_RUN_INFO 326
#define ODS_ACTION_REPLY 327
#define ODS_ACTION_FORMULA 332
#define ODS_ACTION_SCRIPT 333
#define ODS_QUERY_BY_FIELD 334
#define ODS_ACTION_SEND_MAIL 335
#define ODS_ACTION_COPY_TO_DATABASE 336
#define ODS_ACTION_DELETE 337
#define ODS_ACTION_BY_FORM 338
#define ODS_FIELD_CONDITION 339
#define ODS_ACTION 340
#define ODS_ACTION_READ_MARKS 341
#define ODS_EXTENDED_FIELD 342
#define ODS_LAYOUT 343
#define ODS_LAYOUT_TEXT 344
#define ODS_LAYOUT_END 345
#define ODS_LAYOUT_FIELD 346
#define ODS_VIEWMAP_DATASET 347
#define ODS_DOC_AUTOLAUNCH 350
#define ODS_PARAGRAPH_HIDE_FORMULA 358
#define ODS_PARAGRAPH_FORMULA_REFERENCE 359
#define ODS_ACTION_BAR 360
#define ODS_ACTION_FOLDER 361
#define ODS_ACTION_NEWSLETTER 362
#define ODS_ACTION_RUN_AGENT 363
#define ODS_ACTION_SEND_DOCUMENT 364
#define ODS_QUERY_FORMULA 365
#define ODS_QUERY_BY_FORM 373
#define ODS_AGENT_RUN_HEADER 374
#define ODS_AGENT_RUN_ENTRY 375
#define ODS_OLE_OBJECT_INFO 379
#define ODS_LAYOUT_GRAPHIC 407
#define ODS_QUERY_BY_FOLDER 413
#define ODS_QUERY_USES_FORM 423
#define ODS_VIEW_COLUMN_FORMAT2 428
#define ODS_VIEWMAP_TEXTBOX 464
#define ODS_LAYOUT_BUTTON 466
#define ODS_QUERY_TOPIC 471

// Conversions. The source (target) pointer advances by the stored length of `count`
// structures; an unknown type converts nothing and leaves the pointer where it was.
// The caller guarantees that count x OdsLength(type) bytes are readable (writable).
RIVOV_API void OdsRead(const void** source, uint16_t type, void* target, uint16_t count);
RIVOV_API void OdsWrite(void** target, uint16_t type, const void* source, uint16_t count);
// The stored length of one structure of `type`; 0 for a type the platform does not know.
RIVOV_API uint16_t OdsLength(uint16_t type);

// Record headers of record-structured values (rich text, queries, actions, view maps).
// A byte header is {u8 signature, u8 length}, a word header {u16 signature (high byte
// 0xFF), u16 length}, a long header {u16 signature, u32 length}. Lengths include the
// header; a record of odd length is followed by one pad byte.
#define RECORD_BYTE_HEADER_SIZE 2
#define RECORD_WORD_HEADER_SIZE 4
#define RECORD_LONG_HEADER_SIZE 6
#define RECORD_MAX_LENGTH 0xFFFE

// Rich-text record signatures as callers see them (0x00nn without a length word,
// 0xFFnn with one); the ones the platform itself writes or reads.
#define RECSIG_PARAGRAPH 0x0081
#define RECSIG_PARAGRAPH_REFERENCE 0x0083
#define RECSIG_STYLE_NAME 0x00A6
#define RECSIG_PARAGRAPH_DEFINITION 0xFF82
#define RECSIG_TEXT 0xFF85
#define RECSIG_FONT_TABLE 0xFF8B
#define RECSIG_ACTION 0xFFBE
#define RECSIG_LINK 0xFF91
#define RECSIG_HOTSPOT_BEGIN 0xFFA9
#define RECSIG_HOTSPOT_END 0x00AA
#define RECSIG_SECTION_BAR 0xFFAC

// Font ids (u32): face in byte 0 (0-4 built in, 5 and up from the note's $Fonts),
// attributes in byte 1, colour index in byte 2, point size in byte 3.
#define FONT_FACE_ROMAN 0
#define FONT_FACE_SWISS 1
#define FONT_FACE_UNICODE 2
#define FONT_FACE_USER_INTERFACE 3
#define FONT_FACE_TYPEWRITER 4
#define FONT_FACE_FIRST_DOCUMENT 5
#define FONT_ATTRIB_BOLD 0x01
#define FONT_ATTRIB_ITALIC 0x02
#define FONT_ATTRIB_UNDERLINE 0x04
#define FONT_ATTRIB_STRIKEOUT 0x08
#define FONT_ID_MAKE(face, attributes, color, points) \
  ((uint32_t)(face) | ((uint32_t)(attributes) << 8) | ((uint32_t)(color) << 16) | ((uint32_t)(points) << 24))
#define FONT_ID_FACE(font_id) ((uint8_t)((font_id) & 0xFF))
#define FONT_ID_DEFAULT 0x0A000001u

// Colours: a 16-bit colour word of a stored record (its low byte is a palette index) or
// an RGB value made with COLOR_RGB. ColorToIndex answers the palette index that draws it:
// the word's low byte, or the nearest of the COLOR_PALETTE_SIZE palette colours.
#define COLOR_PALETTE_SIZE 240
#define COLOR_RGB_FLAG 0x80000000u
#define COLOR_RGB(red, green, blue) \
  (COLOR_RGB_FLAG | (uint32_t)(red) | ((uint32_t)(green) << 8) | ((uint32_t)(blue) << 16))
RIVOV_API uint16_t ColorToIndex(uint32_t color);
// The RGB value (red in the low byte) of a palette index; black for an index outside the
// palette.
RIVOV_API uint32_t ColorOfIndex(uint16_t index);

// Memory forms of the structures the platform writes itself. Memory forms are packed
// with the stored field order, so a field's offset is the same in both forms.
#pragma pack(push, 1)
typedef struct {
  uint16_t Signature;
  uint16_t Length;
} RECORD_WORD_HEADER;

typedef struct {
  uint8_t Signature;
  uint8_t Length;
} RECORD_BYTE_HEADER;

// ODS_TEXT: the text (no NUL) fills the rest of the record.
typedef struct {
  RECORD_WORD_HEADER Header;
  uint32_t FontId;
} ODS_TEXT_RECORD;

// ODS_PARAGRAPH_DEFINITION.
#define PARAGRAPH_MAX_TABS 20
#define PARAGRAPH_JUSTIFY_LEFT 0
#define PARAGRAPH_JUSTIFY_RIGHT 1
#define PARAGRAPH_JUSTIFY_FULL 2
#define PARAGRAPH_JUSTIFY_CENTER 3
#define PARAGRAPH_JUSTIFY_NONE 4
typedef struct {
  RECORD_WORD_HEADER Header;
  uint16_t StyleId;
  uint16_t JustifyMode;
  uint16_t LineSpacing;
  uint16_t SpaceBefore;
  uint16_t SpaceAfter;
  uint16_t LeftMargin;
  uint16_t RightMargin;
  uint16_t FirstLineMargin;
  uint16_t TabCount;
  int16_t Tabs[PARAGRAPH_MAX_TABS];
  uint16_t Flags;
  uint32_t TabTypes;
  uint16_t Flags2;
} ODS_PARAGRAPH_DEFINITION_RECORD;

// ODS_PARAGRAPH_REFERENCE.
typedef struct {
  RECORD_BYTE_HEADER Header;
  uint16_t StyleId;
} ODS_PARAGRAPH_REFERENCE_RECORD;

// ODS_STYLE_NAME: the name is NUL-terminated inside its fixed field.
#define STYLE_NAME_FIELD_SIZE 36
typedef struct {
  RECORD_BYTE_HEADER Header;
  uint32_t Flags;
  uint16_t StyleId;
  char Name[STYLE_NAME_FIELD_SIZE];
} ODS_STYLE_NAME_RECORD;

// ODS_FONT_TABLE, followed by FaceCount ODS_FONT_FACE entries.
#define FONT_FACE_NAME_SIZE 32
typedef struct {
  RECORD_WORD_HEADER Header;
  uint16_t FaceCount;
} ODS_FONT_TABLE_RECORD;

typedef struct {
  uint8_t Face;
  uint8_t Family;
  char Name[FONT_FACE_NAME_SIZE];
} ODS_FONT_FACE_ENTRY;

// ODS_FILE_OBJECT: the file name (FileNameLength bytes, no NUL) follows.
#define FILE_OBJECT_TYPE_FILE 0
#define FILE_HOST_THIS_MACHINE 0
#define FILE_COMPRESS_NONE 0
#define FILE_COMPRESS_PLATFORM 1
typedef struct {
  uint16_t ObjectType;
  uint32_t ObjectId;
  uint16_t FileNameLength;
  uint16_t HostType;
  uint16_t CompressionType;
  uint16_t FileAttributes;
  uint16_t Flags;
  uint32_t FileSize;
  TIMEDATE FileCreated;
  TIMEDATE FileModified;
} ODS_FILE_OBJECT_RECORD;
#pragma pack(pop)
