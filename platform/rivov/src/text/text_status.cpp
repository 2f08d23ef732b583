// Texts of the text services' statuses.
#include "rivov/text.h"
#include "status/status_registry.h"

namespace {

// Pairs the text services' status codes with fixed English messages in one constant table, which
// RIVOV_STATUS_TABLE then takes as a whole.
const rivov::StatusText kTextStatuses[] = {
    {STATUS_TEXT_LAST_CHAR_CUT, "The last character of the text is incomplete"},
    {STATUS_TEXT_TOO_LONG, "The text is too long for one call"},
    {STATUS_TEXT_NO_CHARSET, "The character set is not available"},
    {STATUS_TEXT_PATTERN_NOT_FOUND, "The text was not found"},
};
RIVOV_STATUS_TABLE(kTextStatuses);

}  // namespace
