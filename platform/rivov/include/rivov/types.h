// Scalar types, handles, ids and data-type numbers of the platform's C API.
// Every on-disk and in-buffer layout is little-endian and packed; the id structs below
// match their stored sizes (TIMEDATE 8, UNID 16, ORIGINATORID 28, BLOCKID 6).
#pragma once
#include <stdint.h>

#include "export.h"

// Statuses: 0 = success, the code in the low 14 bits, 0x8000 = already reported.
typedef uint16_t STATUS;
#define NOERROR 0
#define STATUS_CODE_MASK 0x3FFF
#define STATUS_ALREADY_REPORTED 0x8000
#define ERR(status) ((STATUS)((status) & STATUS_CODE_MASK))

// Handles: opaque 32-bit values mapped by process-wide tables; 0 = none.
typedef uint32_t DHANDLE;     // memory block, id table, list, compiled formula, ACL
typedef uint32_t DBHANDLE;    // open database, directory or server root
typedef uint32_t NOTEHANDLE;  // open note
#define NULLHANDLE 0u

// Note ids: 0 = new note; bit 0x80000000 marks a deleted note in tables and walks.
typedef uint32_t NOTEID;
#define NOTEID_DELETED_FLAG 0x80000000u
#define NOTEID_ADD_OR_REPLACE 0x80000001u
#define NOTEID_ICON 0xFFFF0010u
#define NOTEID_DESIGN_COLLECTION 0xFFFF0020u

#pragma pack(push, 1)
// {hundredths of a second since midnight UTC, day number}; 0xFFFFFFFF in a half = absent.
typedef struct {
  uint32_t Innards[2];
} TIMEDATE;

// Universal id: the first 16 bytes of the originator id.
typedef struct {
  TIMEDATE File;
  TIMEDATE Note;
} UNID;

typedef struct {
  TIMEDATE File;          // the UNID's file part
  TIMEDATE Note;          // the UNID's note part ("Created")
  uint32_t Sequence;      // raised by every save
  TIMEDATE SequenceTime;  // time of the last save
} ORIGINATORID;

// Database id and replica id: two u32 words, printed second word first.
typedef TIMEDATE DBID;

// An item instance inside an open note, passed by value.
typedef struct {
  uint32_t pool;
  uint16_t block;
} BLOCKID;
#pragma pack(pop)

// Data types: the first 16-bit word of every item value.
#define TYPE_INVALID_OR_UNKNOWN 0
#define TYPE_COMPOSITE 1
#define TYPE_COLLATION 2
#define TYPE_OBJECT 3
#define TYPE_NOTEREF_LIST 4
#define TYPE_VIEW_FORMAT 5
#define TYPE_ICON 6
#define TYPE_NOTELINK_LIST 7
#define TYPE_SIGNATURE 8
#define TYPE_SEAL 9
#define TYPE_SEALDATA 10
#define TYPE_SEAL_LIST 11
#define TYPE_HIGHLIGHTS 12
#define TYPE_WORKSHEET_DATA 13
#define TYPE_USERDATA 14
#define TYPE_QUERY 15
#define TYPE_ACTION 16
#define TYPE_ASSISTANT_INFO 17
#define TYPE_VIEWMAP_DATASET 18
#define TYPE_VIEWMAP_LAYOUT 19
#define TYPE_LSOBJECT 20
#define TYPE_HTML 21
#define TYPE_SCHED_LIST 22
#define TYPE_CALENDAR_FORMAT 24
#define TYPE_MIME_PART 25
#define TYPE_OUTLINE 26
#define TYPE_SEAL2 31
#define TYPE_ERROR 256
#define TYPE_UNAVAILABLE 512
#define TYPE_NUMBER 768
#define TYPE_NUMBER_RANGE 769
#define TYPE_TIME 1024
#define TYPE_TIME_RANGE 1025
#define TYPE_TIME_PAIR 1279
#define TYPE_TEXT 1280
#define TYPE_TEXT_LIST 1281
#define TYPE_RFC822_TEXT 1282
#define TYPE_FORMULA 1536
#define TYPE_USERID 1792

// Item flags.
#define ITEM_SIGN 0x0001
#define ITEM_SUMMARY 0x0004
#define ITEM_READWRITERS 0x0020
#define ITEM_NAMES 0x0040
#define ITEM_PLACEHOLDER 0x0100
#define ITEM_READERS 0x0400

// Note classes and the masks the suite searches with.
#define NOTE_CLASS_DOCUMENT 0x0001
#define NOTE_CLASS_INFO 0x0002
#define NOTE_CLASS_FORM 0x0004
#define NOTE_CLASS_VIEW 0x0008
#define NOTE_CLASS_ICON 0x0010
#define NOTE_CLASS_DESIGN 0x0020
#define NOTE_CLASS_ACL 0x0040
#define NOTE_CLASS_HELP_INDEX 0x0080
#define NOTE_CLASS_HELP 0x0100
#define NOTE_CLASS_FILTER 0x0200
#define NOTE_CLASS_FIELD 0x0400
#define NOTE_CLASS_REPLFORMULA 0x0800
#define NOTE_CLASS_PRIVATE 0x1000
#define NOTE_CLASS_DEFAULT 0x8000
#define NOTE_CLASS_ALL 0x7FFF
#define NOTE_CLASS_ALLNONDATA 0x7FFE
