// Runs the engine's interactive note comparison with no session flags: without merge
// restrictions or a merge report, its answer is the status of building the root pair.
#include "common/CompareInParentTree.h"

#include "compare/session/CompareEntryPoints.h"

KRVSTATUS CompareInParentTree(NOTEHANDLE leftNote, NOTEHANDLE rightNote, const char* leftCaption,
                              const char* rightCaption) {
  return CompareRivovInteractive(leftNote, rightNote, 0, leftCaption, rightCaption);
}
