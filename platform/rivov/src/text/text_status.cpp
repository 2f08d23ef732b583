// Texts of the text services' statuses.
#include "rivov/text.h"
#include "status/status_registry.h"

namespace {

const rivov::StatusText kTextStatuses[] = {
    {ERR_TEXT_LAST_CHAR_CUT, "The last character of the text is incomplete"},
    {ERR_TEXT_TOO_LONG, "The text is too long for one call"},
    {ERR_TEXT_NO_CHARSET, "The character set is not available"},
    {ERR_TEXT_NOT_FOUND, "The text was not found"},
    {ERR_TEXT_BAD_ARGUMENT, "Invalid argument to a text call"},
};
RIVOV_STATUS_TABLE(kTextStatuses);

}  // namespace
