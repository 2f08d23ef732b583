// File attachments: a file's bytes kept in its database's object store, reached from a
// $FILE item whose value is the file object (ODS_FILE_OBJECT) and the file's name.
#pragma once
#include "ods.h"
#include "types.h"

// Statuses of attachments (4340-4349). Never stored.
#define STATUS_ATTACH_NOT_A_FILE 4340
#define STATUS_ATTACH_READ_FAILED 4341
#define STATUS_ATTACH_WRITE_FAILED 4342
#define STATUS_ATTACH_TOO_LARGE 4343
#define STATUS_ATTACH_OBJECT_MISSING 4344

// The item attachments are stored under, and the largest file that can be attached
// (its size must fit the object's 32-bit size field and one object).
#define ATTACH_ITEM_NAME "$FILE"
#define ATTACH_FILE_MAX 0x7FFFFFFFu

// Attaches the file at `file_path` to the open note as an item `item_name` (normally
// ATTACH_ITEM_NAME) under `stored_name` (the name extraction and readers see; at most
// 255 bytes). `compression` (FILE_COMPRESS_*) is recorded; the bytes are stored as they
// are. The object becomes part of the database at once; the item with the note's save.
RIVOV_API STATUS NoteAttachFile(NOTEHANDLE note, const char* item_name, uint16_t item_name_length,
                                const char* file_path, const char* stored_name, uint16_t compression);

// Writes the attachment of the $FILE instance `item` to `file_name` (created or
// replaced). Both calls are the same.
RIVOV_API STATUS AttachmentExtractToFile(NOTEHANDLE note, BLOCKID item, const char* file_name);
RIVOV_API STATUS AttachmentExtract(NOTEHANDLE note, BLOCKID item, const char* file_name);
