// Display names of language tags ("en", "en-US", "x-KOK") built from framework messages.
#pragma once
#include "core/string/KRVString.h"

CKRVString LanguageTagDisplayName(const CKRVString& tag);
// The first two bytes of the code are looked up; an unlisted code is returned as it is.
CKRVString LanguageDisplayName(const CKRVString& code);
CKRVString RegionDisplayName(const CKRVString& code);
