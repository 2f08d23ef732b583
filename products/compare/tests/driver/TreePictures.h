// What the comparison window's trees must show, checked as a user sees them: both image
// lists in each tree, and a state picture on the row of the form only the left database
// has ("Left Only"). The window is saved as a picture for a look.
#pragma once
#include <string>

#include "afxdriver.h"

// The problems found, one per line; "" when the trees show their pictures. The rows are
// opened on the way down to the one-sided form.
std::string CheckTreePictures(CDialogHandle& main, const std::string& screenshotPath);
