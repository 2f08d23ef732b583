// The settings the plug-in's own search dialog shows: what a context-driven search keeps of
// its context (texts, histories, match options, recompiling) in the settings section, and
// the context filled from them again.
#pragma once
#include <cstdint>

#include "core/string/KRVString.h"

class CJavaContext;

// What a context-driven search takes from its context.
struct ContextSearchSettings {
  CKRVString findText;
  CKRVString replaceText;
  int32_t matchOptions = 0;  // the run's MATCH_* options
  bool recompile = false;
  bool findAll = false;
};

// Reads the context and writes its settings: the last texts, both histories (six keys
// each, an empty text past the context's entries), the match options (the wildcards only
// without a regular expression) and recompiling.
ContextSearchSettings StoreContextSettings(const CJavaContext& context);

// Fills the context from the settings: the last texts when present, both histories as six
// entries (null from the first missing key on) and each option whose key is present.
void LoadContextSettings(const CJavaContext& context);
