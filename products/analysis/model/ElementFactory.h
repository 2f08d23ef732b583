// The element factory: the node class of each type code ($QORDType of an analysis document),
// the design kind whose selection flag covers the code, and the heading the scan files an
// element of the code under.
#pragma once
#include <cstdint>
#include <memory>

#include "core/design/DesignElementKind.h"
#include "core/messages/MessageTable.h"

class CQORDNode;
struct AnalysisRunContext;

// Type codes the run itself names.
enum : int32_t {
  QORD_TYPE_AGENT = 7,
  QORD_TYPE_DATABASE = 21,
  QORD_TYPE_PROFILE_DOCUMENT = 36,
  QORD_TYPE_ACL_INFO = 39,
};

// A new node of the code's class built with the context, its type code set; any other code
// gives a plain CQORDNode. Always 0; when memory runs out the node is null.
KRVSTATUS CreateElementNode(AnalysisRunContext* context, int32_t typeCode, std::unique_ptr<CQORDNode>* out);
// The design kind whose selection flag covers the code; 0 for codes no scan finds.
DesignElementKind SelectionIndexOfType(int32_t typeCode);
// The code of a design note of `kind` found by the scan; 0 when the kind is not analysed.
int32_t TypeCodeOfDesignKind(DesignElementKind kind);
// The message naming the heading of the code's elements; 0 for codes without one.
KRVSTATUS GroupMessageOfType(int32_t typeCode);
