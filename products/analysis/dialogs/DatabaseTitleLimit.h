// The longest title a new analysis or audit output database may take, by the platform's
// major version, and the check both title dialogs make before they close with OK.
#pragma once
#include <cstdint>

#include "afxwin.h"
#include "core/string/KRVString.h"

// The limit for a platform of this major version; the running platform's major version (0
// when it cannot be read).
uint16_t DatabaseTitleLimit(uint16_t platformMajor);
uint16_t RunningPlatformMajor();

// True when `title` fits `limit` bytes; otherwise says so (67704) and puts the focus on the
// dialog's title edit.
bool TitleFitsLimit(CDialog* dialog, const CKRVString& title, uint16_t limit);
