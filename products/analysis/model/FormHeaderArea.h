// The header area of a form: the frameset of $RegionFrameset that holds the form's fixed
// header, written as the "ffrmHeader*" items of the form's document.
#pragma once
#include "rivov/types.h"

// Deletes the header-area items, which are written only when the form has a header area.
void DeleteHeaderAreaItems(NOTEHANDLE note);
