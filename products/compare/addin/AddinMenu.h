// The compare menu add-in's requests on the records the Rivov client passes: set-up of
// the Actions-menu entry, its enabling before the menu opens, and the command, which
// compares the two selected notes side by side.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "rivov/hosts.h"

// Answers of the requests to the client.
enum : uint32_t { ADDIN_SETUP_ANSWER = 2, ADDIN_DONE = 0 };

// Low bits of the update request's context word, and the value that allows the entry.
enum : uint32_t { ADDIN_CONTEXT_MASK = 0x7, ADDIN_CONTEXT_SELECTION = 1 };

// The comparison the command runs on two open notes with their captions.
typedef KRVSTATUS (*NotePairComparison)(NOTEHANDLE left, NOTEHANDLE right, const char* leftCaption,
                                        const char* rightCaption);

// Keeps the client's command id (unless the record says it is kept elsewhere) and writes
// the menu text, cut at a whole character to fit the record's field.
uint32_t AddinSetUp(ADDINMENU_SETUP* record);
// Enables the entry for exactly two notes selected in a view, greys it otherwise.
uint32_t AddinUpdate(const ADDINMENU_UPDATE* record);
// Opens the two selected notes (the first the id table hands out on the left) and runs
// `compare` on them with their window titles. 0, or the status of a note that does not open.
uint32_t AddinCommand(const ADDINMENU_COMMAND* record, NotePairComparison compare);

// The command id the set-up request kept (0 before one).
uint16_t AddinCommandId();
