// The hide-when formula of a paragraph definition: one code part below "Hide When Formulae".
#include "model/BodyParts.h"
#include "model/QORDNodeClasses.h"

KRVSTATUS CQORDNode::AddHideWhenFormula(int32_t*, HideWhenEntry*) { return 0; }
