// The table of document codes and their display-name messages.
#include "items/ElementTypeNames.h"

#include <iterator>

#include "core/messages/MessageText.h"
#include "model/QordMessageIds.h"

ElementTypeMap ElementTypeMessageMap;

namespace {

// The codes in message order: the n-th code's name is message MSG_QORD_FIRST_ELEMENT_TYPE + n.
// CMAP00 is listed though no analyzer writes it; codes written but not listed show "Unknown".
const char* const kElementTypeCodes[] = {
    "CACB00", "CACL00", "CAEN00", "CAGE00", "CAPP00", "CBTN00", "CCHU00", "CCOL00", "CDBI00", "CDBP00", "CDBS00",
    "CEMA00", "CEMM00", "CEMS00", "CEMV00", "CFLD00", "CFRA00", "CFRE00", "CFRM00", "CHLP00", "CIMG00", "CIMH00",
    "CJVC00", "CLNK00", "CMAP00", "CMSC00", "CNAC00", "CNAV00", "COUT00", "CPAG00", "CPOP00", "CPRD00", "CPRF00",
    "CREP00", "CRFF00", "CSAC00", "CSCL00", "CSFD00", "CSFM00", "CSTT00", "CTAB00", "CTBC00", "CVEW00", "CXPG00",
    "CWPR00", "CWSE00", "COMP00", "CCCL00", "CDCN00", "CDAV00", "CFIR00", "CSTY00", "CTHM00", "CMPA00", "CXPE00",
};

// Codes of parts that the audit names "Unknown": action bars, outline entries, the static-text
// collection, layout regions, layers, resource links, graphic buttons, shared columns, the
// embedded controls, contact lists and navigators, and Java files.
const char* const kUnnamedDocumentCodes[] = {"CBAR00", "COEN00", "CSTT01", "CLOR00", "CLYR00", "CRSC00", "CGRA00",
                                             "CSCO00", "CEMC00", "CEME00", "CEML00", "CEMN00", "CJF00"};

}  // namespace

std::vector<const char*> AllDocumentCodes() {
  std::vector<const char*> codes(std::begin(kElementTypeCodes), std::end(kElementTypeCodes));
  codes.insert(codes.end(), std::begin(kUnnamedDocumentCodes), std::end(kUnnamedDocumentCodes));
  return codes;
}

void InitElementTypeMessageMap() {
  KRVSTATUS id = MSG_QORD_FIRST_ELEMENT_TYPE;
  for (const char* code : kElementTypeCodes) ElementTypeMessageMap[code] = id++;
}

KRVSTATUS GetElementTypeMessage(const char* code) {
  const auto found = ElementTypeMessageMap.find(code);
  return found == ElementTypeMessageMap.end() ? MSG_QORD_UNKNOWN : found->second;
}

KRVSTATUS LoadElementTypeName(const char* code, CKRVString* name) {
  return LoadMessageString(GetElementTypeMessage(code), name);
}
