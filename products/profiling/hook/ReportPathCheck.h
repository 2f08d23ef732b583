// Which snapshot paths a FINALIZERUN message may name: a ".qvf" file directly inside the
// report folder ([Samrel] "ReportPath", default the data directory). Other paths would let
// any process of the user make the hook create or truncate files anywhere.
#pragma once
#include "core/string/KRVString.h"

// The report folder as the viewer joins it with the file name.
CKRVString ReportFolder();
// Whether `path` is a ".qvf" file (any case) directly inside `folder` (either separator).
bool IsAcceptedReportPath(const char* path, const CKRVString& folder);
