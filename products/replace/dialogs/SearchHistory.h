// The find and replace histories of the search window: six texts each, newest first, kept
// in numbered keys of the settings section and shown in the drop-down list of a combo box.
#pragma once
#include "core/string/KRVString.h"
#include "winuser.h"

// The texts a history keeps, and the key prefixes (keys are the prefix and 1 to 6).
constexpr int SEARCH_HISTORY_SIZE = 6;
constexpr char FIND_HISTORY_KEY[] = "DAXRFindText";
constexpr char REPLACE_HISTORY_KEY[] = "DAXRReplaceText";
// With "Case" on, only this many entries from the top are compared with a new text.
constexpr int CASE_HISTORY_SEARCH_DEPTH = 3;

// Empties the combo box and lists the keys 1 to 6 that read, in order, without gaps.
void FillHistory(HWND combo, const char* keyPrefix);

// The position of `text` in the combo box's list (-1: a new text): the picked entry when
// `picked` is not -1; else the first entry equal to it, ignoring case unless `matchCase`
// (then only among the first three, character for character).
int FindHistoryEntry(HWND combo, const CKRVString& text, int picked, bool matchCase);

// Puts `text` at the top of the history: an entry at `position` moves up (the entries
// above it move down one), a new text (-1) pushes the sixth out; position 0 writes nothing.
void WriteHistory(HWND combo, const char* keyPrefix, const CKRVString& text, int position);
