// How the library manager names an element in its messages, lists and logs: the label of
// its kind, and its universal id as 32 hexadecimal digits.
#pragma once
#include "core/design/DesignElementKind.h"
#include "design/notesets/DIEntry.h"

CKRVString KindLabelOf(DesignElementKind kind);
CKRVString EntryUnidText(const CKRVDIEntry& entry);
