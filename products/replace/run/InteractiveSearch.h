// The interactive search: the search window over one database, shown again after every run
// it starts until the user closes it. The driver, launcher and plug-in entries end here.
#pragma once
#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// Opens the database (not empty) and its note set, builds the pages once and runs the
// window; every action closes it with OK and is run before it opens anew. Note ids, when
// given (the plug-in's selection, not owned), are the design notes ticked at the start,
// with no kind selected. 0, or the status of opening the database or loading its notes.
KRVSTATUS RunInteractiveSearch(const char* path, DHANDLE selectedIds);

// The entry's work: the framework's default host callback installed, then the window; a
// database that does not open or whose notes do not load is reported in a box (the
// platform's text and the path) unless already reported. Always 0.
KRVSTATUS BeginInteractiveSearch(const char* path, DHANDLE selectedIds);
