// The file dialog the viewer picks snapshot files with: ".qvf" files, "report.qvf" offered,
// starting in the platform's data directory.
#pragma once
#include "afxwin.h"
#include "core/string/KRVString.h"

// The path chosen to open (an existing file) or to save to; empty when the user cancelled.
CKRVString ChooseSnapshotFile(bool open, CWnd* parent);
