// The interactive flow every interactive entry ends in: the database opened, the start
// dialog run, and on Run the check with the dialog's choices; the report database's path
// handed back as a result block.
#pragma once
#include "core/entry/ProductResult.h"

// Failures before the dialog and of the run are shown in boxes and answer 0; with `result`
// and a confirmed dialog, the block of the report's path (or the allocation's status).
KRVSTATUS RunLinkCheckDialog(const char* path, ProductResult* result);
