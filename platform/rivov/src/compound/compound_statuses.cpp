// Texts of the compound-text statuses.
#include "rivov/compound_text.h"
#include "status/status_registry.h"

namespace {

const rivov::StatusText kCompoundStatuses[] = {
    {STATUS_COMPOUND_STYLE_UNKNOWN, "The paragraph style is not defined in this compound text"},
    {STATUS_COMPOUND_TOO_MANY_STYLES, "Too many paragraph styles in one compound text"},
    {STATUS_COMPOUND_TOO_MANY_FONTS, "Too many fonts in one document"},
    {STATUS_COMPOUND_RECORD_TOO_LARGE, "A rich-text record does not fit in one item"},
};
RIVOV_STATUS_TABLE(kCompoundStatuses);

}  // namespace
