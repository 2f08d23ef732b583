/*
 * Shows a script library item as source text: it loads the item's records, joins the data of the
 * matching ones and adds the result as one text property.
 */
#include "compare/nodes/DIFFJavaScriptLibraryItemNodeData.h"

#include <string>

#include "compare/nodes/DIFFCompositeItemNodeData.h"
#include "compare/nodes/TextPropertyLines.h"
#include "richtext/buffer/OdsLengths.h"
#include "richtext/records/CDEventRecords.h"

namespace {
constexpr KRVSTATUS MSG_JAVASCRIPT_LIBRARY = 71530;  // "Javascript Library"
constexpr uint16_t SIG_BLOB_PART = 0xFFDC;
}  // namespace

void CDIFFJavaScriptLibraryItemNodeData::AddValueLines(const ItemInstance&) {
  KRVSTATUS status = 0;
  const CKRVItemComposite library(m_note, GetName().GetText(), &status);
  // An item that fails to load gets no value line.
  if (status) return;
  std::string code;
  AppendRecordData(library.GetRecords(), SIG_BLOB_PART, OdsStructureLength(ODS_BLOB_PART), true, code);
  AddTextProperty(m_lines, MSG_JAVASCRIPT_LIBRARY, code);
}
