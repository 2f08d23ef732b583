// How the library manager names an element's kind: the kind's label message.
#pragma once
#include "core/design/DesignElementKind.h"

CKRVString KindLabelOf(DesignElementKind kind);
