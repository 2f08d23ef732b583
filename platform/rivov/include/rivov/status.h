// Statuses of the platform: the codes its calls return and the suite compares, and the
// call that gives each status its text.
#pragma once
#include "types.h"

// Platform statuses the suite compares (low 14 bits; bits 0x4000 and 0x8000 ignored).
// Their values are fixed by the callers that compare them.
#define STATUS_FILE_NOT_FOUND 259
#define STATUS_OUT_OF_MEMORY 263
#define STATUS_PATH_TOO_LONG 274
#define STATUS_PATH_INVALID 275
#define STATUS_STOPPED 413
#define STATUS_INIT_FAILED 421
#define STATUS_PATH_BAD_NAME 462
#define STATUS_PATH_IS_DIRECTORY 540
#define STATUS_ITEM_NOT_FOUND 546
#define STATUS_NOTE_DELETED 549
#define STATUS_COMPILE_NOTICE 551
#define STATUS_NOT_MODIFIED 572
#define STATUS_ITEM_COPY_STOPPED 575
#define STATUS_SPECIAL_NOTE_NOT_FOUND 578
#define STATUS_UPDATE_REFUSED 582
#define STATUS_NOTE_NOT_SIGNED 601
#define STATUS_REPLICA_NOT_FOUND 693
#define STATUS_NO_MORE_DIRECTORY_VALUES 785
#define STATUS_NOT_FOUND 1028
#define STATUS_NO_SUCH_ROLE 1060
#define STATUS_QUEUE_GO_ON 1131
#define STATUS_PATTERN_WITHOUT_EXPRESSION 1173
#define STATUS_SIGNATURE_CHECK_FAILED 1196
#define STATUS_FORMULA_SYNTAX 1281
#define STATUS_FORMULA_WRONG_TYPE 1283
#define STATUS_FORMULA_TOO_FEW_ARGUMENTS 1286
#define STATUS_FORMULA_INVALID 1292
#define STATUS_FORMULA_HIDDEN 1315
#define STATUS_FORMULA_KEYWORD_UNSUPPORTED 1333
#define STATUS_FORMULA_SUBSET_ZERO 1338
#define STATUS_SERVER_NOT_FOUND 2051
#define STATUS_SERVER_NOT_RESPONDING 2055
#define STATUS_COMMENT_MISSING 3431
#define STATUS_TEXT_NOT_FOUND 4101
#define STATUS_NO_KEY_FILE 6402
#define STATUS_NO_MAIL_SERVER 8209
#define STATUS_SCRIPT_SYNTAX 12051

// Status classes: a reachability failure carries this bit (2051, 2055).
#define STATUS_SERVER_REACHABILITY_BIT 0x0800

// Statuses of the runtime's own (4240-4279): handles, memory, lists, times, identities, names.
#define STATUS_INVALID_HANDLE 4240
#define STATUS_LIST_DAMAGED 4241
#define STATUS_LIST_INDEX 4242
#define STATUS_LIST_FULL 4243
#define STATUS_TIME_TEXT_INVALID 4244
#define STATUS_TIME_INVALID 4245
#define STATUS_BUFFER_TOO_SMALL 4246
#define STATUS_ENVIRONMENT_WRITE 4247
#define STATUS_ID_FILE_INVALID 4248
#define STATUS_ID_FILE_PASSWORD 4249
#define STATUS_VALUE_DAMAGED 4250
#define STATUS_ARGUMENT_INVALID 4251
#define STATUS_ID_FILE_WRITE 4252
#define STATUS_PATH_CONTROL_CHARACTER 4253  // a file name holding a control character

// The text of `status` (module 0 = the platform) into `buffer` of `size` bytes,
// NUL-terminated and cut to fit; answers its length, 0 when the status has no text.
RIVOV_API uint16_t StatusTextLoad(uint16_t module, STATUS status, char* buffer, uint16_t size);
