// CKRVStringNoCaseLess: orders strings as the platform's case-insensitive comparison does,
// for maps and sets keyed by names.
#pragma once
#include "core/string/KRVString.h"

struct CKRVStringNoCaseLess {
  bool operator()(const CKRVString& left, const CKRVString& right) const;
};
