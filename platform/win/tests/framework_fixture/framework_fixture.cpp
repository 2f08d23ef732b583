// The fixture framework's code: reads its own template through the calling module.
#include "framework_fixture.h"

#include "framework_ids.h"
#include "win/module.h"
#include "win/resources.h"

const win::res::DialogTemplate* FrameworkBoxTemplate() { return win::res::FindDialog(win::ThisModule(), IDD_BOX); }
