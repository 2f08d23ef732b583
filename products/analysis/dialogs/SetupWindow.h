// RunSetupWindow: the analysis's start window over a source database, its three pages
// editing the flow's choices.
#pragma once
#include "core/messages/MessageTable.h"
#include "rivov/types.h"
#include "setup/AnalysisSetupChoice.h"

// Answers of the start window.
enum : KRVSTATUS { SETUP_WINDOW_OK = 1, SETUP_WINDOW_CANCEL = 2 };

// SETUP_WINDOW_OK with the analysis database and flag copied into `choice` (the audit and
// design pages edit it directly), SETUP_WINDOW_CANCEL, or the status of loading the
// source's design notes (reported).
KRVSTATUS RunSetupWindow(DBHANDLE sourceDb, const CKRVString& sourceText, AnalysisSetupChoice* choice);
