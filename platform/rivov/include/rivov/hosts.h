// The platform's side of two product entry interfaces: the database driver (a library's
// DBDInit fills a vector the platform then calls through) and the Actions-menu add-in
// (a library's AddinMenuProc, called with set-up, update and command requests). Both
// libraries are named like hook libraries: bare names of the suite's shared libraries.
#pragma once
#include "types.h"

// Statuses of the hosts (4410-4419).
#define STATUS_HOST_NAME_INVALID 4410     // a library named with a path, or no name
#define STATUS_HOST_LIBRARY_MISSING 4411  // the library is not there or does not load
#define STATUS_HOST_ENTRY_MISSING 4412    // the library lacks an entry the host calls

// ----- database driver -----

struct DBDVECTOR;
typedef STATUS (*DBDINITPROC)(struct DBDVECTOR* vector);
typedef STATUS (*DBDTERMPROC)(void* driver_context);
typedef STATUS (*DBDOPENPROC)(void* driver_context, void** open_context);
typedef STATUS (*DBDCLOSEPROC)(void* driver_context, void* open_context);
typedef STATUS (*DBDSETOPENCONTEXTPROC)(void* driver_context, void* open_context, const char* path, uintptr_t unused1,
                                        uintptr_t unused2, uintptr_t unused3);
// The last two arguments receive a result block (a memory block the caller of DriverRun
// frees) and its length, when the driver gives one.
typedef STATUS (*DBDPERFORMPROC)(void* driver_context, void* open_context, uintptr_t unused1, uintptr_t unused2,
                                 uintptr_t unused3, uintptr_t unused4, DHANDLE* result, uint32_t* result_length);

// The driver vector: the platform's own part, then the six slots DBDInit fills.
typedef struct DBDVECTOR {
  uint32_t size;         // the platform's: sizeof(DBDVECTOR)
  void* driver_context;  // the platform's: handed to every driver call
  DBDINITPROC init;
  DBDTERMPROC term;
  DBDOPENPROC open;
  DBDCLOSEPROC close;
  DBDSETOPENCONTEXTPROC set_open_context;
  DBDPERFORMPROC perform;
} DBDVECTOR;

// Loads the driver library `library`, calls DBDInit, then open, set-context with
// `db_path`, perform, close and term, and unloads it. The driver's result block and its
// length reach `result` and `result_length` (NULLHANDLE and 0 when it gives none). Answers
// the first failing step's status, else perform's.
RIVOV_API STATUS DriverRun(const char* library, const char* db_path, DHANDLE* result, uint32_t* result_length);

// ----- Actions-menu add-in -----

#define ADDIN_REQUEST_SETUP 0
#define ADDIN_REQUEST_UPDATE 1
#define ADDIN_REQUEST_COMMAND 2
#define ADDIN_MENU_TEXT_SIZE 128

// The records of the three requests (fields in the order of the original layout).
typedef struct {
  uint16_t CommandId;     // the menu command id the client gives the entry
  uint16_t CommandKept;   // 0: the add-in keeps CommandId
  uint16_t Reserved;      // set to 0 by the add-in
  char Text[ADDIN_MENU_TEXT_SIZE];  // receives the menu text
} ADDINMENU_SETUP;
typedef struct {
  uintptr_t MenuHandle;   // for the window system's enable call
  uint32_t Context;       // low three bits 1: a view with a selection
  DHANDLE SelectedNotes;  // id table, or NULLHANDLE
} ADDINMENU_UPDATE;
typedef struct {
  DBHANDLE Database;      // where the selected notes live
  DHANDLE SelectedNotes;  // id table, or NULLHANDLE
} ADDINMENU_COMMAND;

typedef uint32_t (*ADDINMENUPROC)(uint16_t request, void* record);

// One run of an add-in as the client makes it: the set-up, update and command requests
// in turn with the caller's menu, context, database and selection.
typedef struct {
  uint16_t command_id;
  uintptr_t menu_handle;
  uint32_t context;
  DBHANDLE database;
  DHANDLE selected_notes;
  char menu_text[ADDIN_MENU_TEXT_SIZE];  // out: the text the set-up request gave
  uint32_t answers[3];                   // out: each request's answer
} ADDINRUN;

// Loads the add-in library `library`, makes the three requests and unloads it.
RIVOV_API STATUS AddinRun(const char* library, ADDINRUN* run);
