// Small text and item helpers several analyzers share: numbers read from texts, names
// compared ignoring case, number and time items, and texts for XML as UTF-8.
#pragma once
#include <string>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// The number at the start of the text in the manner of the C library (leading white space
// skipped, stopping at the first character that does not fit); 0 when there is none.
double ParseDouble(const CKRVString& text);
// 0 when the two texts are equal ignoring case, else non-zero.
int NameEqualsIgnoreCase(const CKRVString& name, const char* text);
// Writes `name` as a number item.
KRVSTATUS WriteNumberItem(NOTEHANDLE note, const char* name, double number);
// Writes `name` as a time item from a time kept in a stored structure, where all zero bytes
// mean no date: that is written as the platform's empty time, which reads as no text.
KRVSTATUS WriteStoredTimeItem(NOTEHANDLE note, const char* name, const TIMEDATE& time);
// The text as UTF-8 bytes.
std::string ToUtf8String(const CKRVString& text);
