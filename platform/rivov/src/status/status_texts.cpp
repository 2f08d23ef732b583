// Texts of the platform statuses the suite compares and of the runtime's own statuses.
#include "rivov/status.h"

#include "runtime/text_out.h"
#include "status/status_registry.h"

namespace {

// FindStatusText compares each code here with the low 14 bits of the status it is given, so an
// entry whose code had bit 0x4000 or 0x8000 set would never match. The scan stops at the first
// match, so of two entries with the same code only the earlier text is ever returned. The texts
// are string literals, so the pointers handed out stay valid while the library is loaded.
const rivov::StatusText kPlatformStatuses[] = {
    {STATUS_FILE_NOT_FOUND, "File does not exist"},
    {STATUS_OUT_OF_MEMORY, "Insufficient memory"},
    {STATUS_PATH_TOO_LONG, "Path name is too long"},
    {STATUS_PATH_INVALID, "Invalid path name"},
    {STATUS_STOPPED, "Operation stopped at your request"},
    {STATUS_INIT_FAILED, "Unable to initialize the runtime"},
    {STATUS_PATH_BAD_NAME, "File name is not valid"},
    {STATUS_PATH_IS_DIRECTORY, "The path names a directory, not a database"},
    {STATUS_ITEM_NOT_FOUND, "Item not found"},
    {STATUS_NOTE_DELETED, "Document has been deleted"},
    {STATUS_COMPILE_NOTICE, "Compile completed with notices"},
    {STATUS_NOT_MODIFIED, "Database has not been modified since the given time"},
    {STATUS_ITEM_COPY_STOPPED, "Item copy stopped"},
    {STATUS_SPECIAL_NOTE_NOT_FOUND, "Special database object cannot be located"},
    {STATUS_UPDATE_REFUSED, "Update refused"},
    {STATUS_NOTE_NOT_SIGNED, "Document is not signed"},
    {STATUS_REPLICA_NOT_FOUND, "Replica not found"},
    {STATUS_NO_MORE_DIRECTORY_VALUES, "No more values in the directory entry"},
    {STATUS_NOT_FOUND, "Entry not found"},
    {STATUS_NO_SUCH_ROLE, "No such role"},
    {STATUS_QUEUE_GO_ON, "Message taken; continue"},
    {STATUS_PATTERN_WITHOUT_EXPRESSION, "Text pattern has no expression"},
    {STATUS_SIGNATURE_CHECK_FAILED, "Signature check failed"},
    {STATUS_FORMULA_SYNTAX, "Formula error"},
    {STATUS_FORMULA_WRONG_TYPE, "Incorrect data type for operator or @Function"},
    {STATUS_FORMULA_TOO_FEW_ARGUMENTS, "Too few arguments for @Function"},
    {STATUS_FORMULA_INVALID, "Invalid compiled formula"},
    {STATUS_FORMULA_HIDDEN, "Formula is hidden"},
    {STATUS_FORMULA_KEYWORD_UNSUPPORTED, "Keyword not supported here"},
    {STATUS_FORMULA_SUBSET_ZERO, "Subset count must not be zero"},
    {STATUS_SERVER_NOT_FOUND, "Server not found"},
    {STATUS_SERVER_NOT_RESPONDING, "Server not responding"},
    {STATUS_COMMENT_MISSING, "A comment is required"},
    {STATUS_TEXT_NOT_FOUND, "Text not found"},
    {STATUS_NO_KEY_FILE, "No key file is set for this server"},
    {STATUS_NO_MAIL_SERVER, "No mail server is set"},
    {STATUS_SCRIPT_SYNTAX, "Script syntax error"},
    {STATUS_INVALID_HANDLE, "Invalid handle"},
    {STATUS_LIST_DAMAGED, "List is damaged"},
    {STATUS_LIST_INDEX, "List entry index is out of range"},
    {STATUS_LIST_FULL, "List is too large"},
    {STATUS_TIME_TEXT_INVALID, "Unable to interpret time or date"},
    {STATUS_TIME_INVALID, "Invalid time or date value"},
    {STATUS_BUFFER_TOO_SMALL, "Buffer is too small"},
    {STATUS_ENVIRONMENT_WRITE, "Unable to write the environment file"},
    {STATUS_ID_FILE_INVALID, "ID file is missing or damaged"},
    {STATUS_ID_FILE_PASSWORD, "Wrong password for the ID file"},
    {STATUS_VALUE_DAMAGED, "Value is damaged"},
    {STATUS_ARGUMENT_INVALID, "Invalid argument"},
    {STATUS_ID_FILE_WRITE, "Unable to write the ID file"},
    {STATUS_PATH_CONTROL_CHARACTER, "A file name cannot contain control characters"},
};
// The registrar built here runs during static initialization and keeps a span, not a copy, so the
// table must have static storage. The line has to follow the array in the same file, because the
// span takes its length from the array type. If another table holds the same code, the table
// registered first supplies the text.
RIVOV_STATUS_TABLE(kPlatformStatuses);

}  // namespace

// The lookup drops the top two bits: status 0x4105 is masked with 0x3FFF to 0x0105 and gets the
// same text as 0x0105 itself.
RIVOV_API uint16_t StatusTextLoad(uint16_t module, STATUS status, char* buffer, uint16_t size) {
  const char* text = rivov::FindStatusText(status);
  // A status with no registered text yields an empty string instead of a null pointer, so callers
  // get no separate sign that the code is unknown.
  return static_cast<uint16_t>(rivov::CopyTextOut(text ? text : "", buffer, size));
}
