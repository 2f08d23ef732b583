// The walks over the source a design element keeps in "$FileData": XPage and custom-control
// markup offered piece by piece and written back when it changed, Java source offered only
// to be found, and the other file-based elements found through their item.
#pragma once
#include <cstdint>

#include "richtext/rewrite/TextRewrite.h"
#include "rivov/types.h"

class DesignReferenceList;

// Detail kinds the sources are reported under (report lines name them).
enum : int32_t {
  DETAIL_XPAGE_SOURCE = 166,
  DETAIL_THEME_SOURCE = 167,
  DETAIL_CSS_SOURCE = 168,
  DETAIL_COMPOSITE_APP_SOURCE = 169,
  DETAIL_WIRING_SOURCE = 170,
  DETAIL_COMPONENT_SOURCE = 171,
  DETAIL_JAVA_SOURCE = 175,
};

// Markup offered as text pieces; a find-only walk never writes, a real one writes the file
// back only when its text changed. 546 without "$FileData", MSG_UNSUPPORTED_DATATYPE for one
// whose records do not add up, MSG_OUT_OF_MEMORY for a piece whose output passes 65404 bytes
// (the file then stays as it was).
KRVSTATUS RewriteMarkupSource(NOTEHANDLE note, uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback,
                              void* userData);
// Java source offered as Java-file parts, always find only; nothing is written.
KRVSTATUS FindJavaSource(NOTEHANDLE note, uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback,
                         void* userData);
// "$FileData" walked as an item, find only, under `detailKind`; a missing item gives 0.
KRVSTATUS FindFileDataItem(NOTEHANDLE note, int32_t detailKind, uint32_t flags, CKRVLocationPath* path,
                           TextRewriteCallback callback, void* userData);
// The design elements the markup in "$FileData" names, added to `references`; the status of
// reading the file, or XML_TEXT_NOT_PARSED for markup that is empty or not well-formed.
KRVSTATUS CollectMarkupReferences(NOTEHANDLE note, CKRVLocationPath* path, DesignReferenceList* references);
