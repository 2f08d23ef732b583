// Where the suite's templates are found: a database made from a template by its bare name
// takes it from the data directory first, then from the suite's templates folder, which
// lies beside the folder of the platform library: "share/korvane/templates" where the
// suite is installed, "templates" in a build tree.
#pragma once
#include "types.h"

// The path to open for the template `name` into `path` (`size` bytes; DB_PATH_SIZE
// holds any): a name with a folder or a server is taken as it is, a bare name is looked
// for in the folders above, in order. 0; STATUS_FILE_NOT_FOUND when no folder holds it
// (this thread then keeps the name and the folders searched, for DbTemplateMissingWhere);
// STATUS_PATH_TOO_LONG when the path found does not fit.
RIVOV_API STATUS DbTemplateFind(const char* name, char* path, uint16_t size);

// The template this thread last looked for and did not find, and the folders searched
// (separated by ", "), each text cut to its buffer: 1, or 0 when this thread's last
// look-up found its template (or there was none).
RIVOV_API int DbTemplateMissingWhere(char* name, uint16_t name_size, char* folders, uint16_t folders_size);
