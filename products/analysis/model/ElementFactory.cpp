// The table of type codes: class, design kind and heading of each.
#include "model/ElementFactory.h"

#include <new>

#include "model/QORDDatabase.h"
#include "model/QORDNodeClasses.h"
#include "model/QORDPureNode.h"

namespace {

// One signature for the makers of all node classes, since a table row can hold a function pointer
// but not a constructor.
typedef CQORDNode* (*NodeMaker)(AnalysisRunContext* context);

// Each use in the table instantiates one function for that class. Node must derive from CQORDNode
// and have a constructor that takes the context.
template <class Node>
CQORDNode* Make(AnalysisRunContext* context) {
  // With nothrow, a failed allocation gives null instead of an exception, which CreateElementNode
  // passes on as an empty pointer.
  return new (std::nothrow) Node(context);
}

// One row answers all the lookups below, so a new element type needs just one new row. Type codes
// must be unique, and so must kinds other than DESIGN_KIND_NONE, because the searches stop at the
// first match.
struct TypeCodeRow {
  int32_t typeCode;
  DesignElementKind kind;  // found by the scan and selected by; 0: none
  KRVSTATUS group;         // heading message; 0: none
  // Called without a null test, so a row must always name a maker.
  NodeMaker make;
};

// Codes, kinds and headings as the analysis documents store them; a heading is message
// 74752 + code except the profile documents' own.
const TypeCodeRow kTypeCodes[] = {
    {1, DESIGN_KIND_FORM, 74753, Make<CQORDForm>},
    {2, DESIGN_KIND_SUBFORM, 74754, Make<CQORDSubform>},
    {3, DESIGN_KIND_VIEW, 74755, Make<CQORDView>},
    {4, DESIGN_KIND_NAVIGATOR, 74756, Make<CQORDNavigator>},
    {5, DESIGN_KIND_SHARED_FIELD, 74757, Make<CQORDSharedField>},
    {6, DESIGN_KIND_DATABASE_ICON, 74758, Make<CQORDDbIcon>},
    {7, DESIGN_KIND_AGENT, 74759, Make<CQORDAgent>},
    {8, DESIGN_KIND_V3_MACRO, 74760, Make<CQORDAgent>},
    {9, DESIGN_KIND_HELP_ABOUT, 74761, Make<CQORDHelpAbout>},
    {10, DESIGN_KIND_HELP_USING, 74762, Make<CQORDHelpUsing>},
    {11, DESIGN_KIND_SCRIPT_LIBRARY, 74763, Make<CQORDScriptLibrary>},
    {12, DESIGN_KIND_DATABASE_SCRIPT, 74764, Make<CQORDDbScript>},
    {13, DESIGN_KIND_FOLDER, 74765, Make<CQORDView>},
    {14, DESIGN_KIND_OUTLINE, 74766, Make<CQORDOutline>},
    {15, DESIGN_KIND_FRAMESET, 74767, Make<CQORDFrameset>},
    {16, DESIGN_KIND_PAGE, 74768, Make<CQORDPage>},
    {17, DESIGN_KIND_IMAGE_RESOURCE, 74769, Make<CQORDImageResource>},
    {18, DESIGN_KIND_APPLET_RESOURCE, 74770, Make<CQORDApplet>},
    {19, DESIGN_KIND_SHARED_ACTIONS, 74771, Make<CQORDSharedActions>},
    {20, DESIGN_KIND_NONE, 0, Make<CQORDPureNode>},
    {QORD_TYPE_DATABASE, DESIGN_KIND_NONE, 0, Make<CQORDDatabase>},
    {23, DESIGN_KIND_NONE, 0, Make<CQORDField>},
    {26, DESIGN_KIND_REPLICATION_FORMULA, 74778, Make<CQORDReplFormula>},
    {27, DESIGN_KIND_NONE, 0, Make<CQORDImage>},
    {QORD_TYPE_PROFILE_DOCUMENT, DESIGN_KIND_PROFILE_DOCUMENT, 74422, Make<CQORDProfileDocument>},
    {39, DESIGN_KIND_NONE, 0, Make<CQORDACLInfo>},
    {40, DESIGN_KIND_NONE, 0, Make<CQORDACLEntry>},
    {42, DESIGN_KIND_NONE, 0, Make<CQORDTable>},
    {43, DESIGN_KIND_NONE, 0, Make<CQORDTableCell>},
    {44, DESIGN_KIND_NONE, 0, Make<CQORDOutlineEntry>},
    {45, DESIGN_KIND_FILE_RESOURCE, 74797, Make<CQORDFileResource>},
    {46, DESIGN_KIND_STYLE_SHEET, 74798, Make<CQORDStyleSheet>},
    {47, DESIGN_KIND_DATA_CONNECTION, 74799, Make<CQORDDataConnection>},
    {53, DESIGN_KIND_NONE, 0, Make<CQORDLayout>},  // kept across runs for the fields it holds
    {56, DESIGN_KIND_SHARED_COLUMN, 74808, Make<CQORDSharedColumn>},
    {57, DESIGN_KIND_WEB_SERVICE, 74809, Make<CQORDWebService>},
    {59, DESIGN_KIND_XPAGE, 74811, Make<CQORDXPage>},
    {60, DESIGN_KIND_CUSTOM_CONTROL, 74812, Make<CQORDCustomControl>},
    {61, DESIGN_KIND_WEBSERVICE_CONSUMER, 74813, Make<CQORDWebServiceConsumer>},
    {62, DESIGN_KIND_COMPOSITE_APPLICATION, 74814, Make<CQORDCompositeApp>},
    {63, DESIGN_KIND_WIRING_PROPERTIES, 74815, Make<CQORDWiringProp>},
    {64, DESIGN_KIND_COMPONENT, 74816, Make<CQORDCAComponent>},
    {65, DESIGN_KIND_THEME, 74817, Make<CQORDTheme>},
    {66, DESIGN_KIND_DB2_ACCESS_VIEW, 74818, Make<CQORDDB2DAV>},
    {67, DESIGN_KIND_JAVA_FILE, 74819, Make<CQORDJavaFile>},
    {68, DESIGN_KIND_NONE, 0, Make<CQORDXPageElement>},
    {69, DESIGN_KIND_PROPERTIES_FILE, 74821, Make<CQORDPropertiesFile>},
};

// Searches by value because the codes have gaps: code 23 follows 21 and sits at index 21. The
// pointer refers to the static table, so callers neither free it nor lose it.
const TypeCodeRow* RowOfCode(int32_t typeCode) {
  for (const TypeCodeRow& row : kTypeCodes)
    if (row.typeCode == typeCode) return &row;
  return nullptr;
}

}  // namespace

// Any node already held by `out` is destroyed by the reset. As the status is 0 even without a
// node, callers must test the pointer itself.
KRVSTATUS CreateElementNode(AnalysisRunContext* context, int32_t typeCode, std::unique_ptr<CQORDNode>* out) {
  const TypeCodeRow* row = RowOfCode(typeCode);
  out->reset(row ? row->make(context) : Make<CQORDNode>(context));
  // The class alone does not tell the code: CQORDAgent serves 7 and 8, CQORDView 3 and 13, and a
  // plain node any unlisted code.
  if (*out) (*out)->SetTypeCode(typeCode);
  return 0;
}

// An unlisted code and a listed one without a kind, such as 23, give the same answer.
DesignElementKind SelectionIndexOfType(int32_t typeCode) {
  const TypeCodeRow* row = RowOfCode(typeCode);
  return row ? row->kind : DESIGN_KIND_NONE;
}

int32_t TypeCodeOfDesignKind(DesignElementKind kind) {
  // Many rows carry DESIGN_KIND_NONE; without this test the search would stop at the first of them
  // and return 20.
  if (kind == DESIGN_KIND_NONE) return 0;
  for (const TypeCodeRow& row : kTypeCodes)
    if (row.kind == kind) return row.typeCode;
  return 0;
}

// Code 3 gives 74755, while the profile documents' code 36 gives 74422, so the heading must be
// looked up rather than computed from the code.
KRVSTATUS GroupMessageOfType(int32_t typeCode) {
  const TypeCodeRow* row = RowOfCode(typeCode);
  return row ? row->group : 0;
}
