// Hierarchical names and network paths: canonical ("CN=Srv/O=Org") and abbreviated
// ("Srv/Org") forms of a name, its components, and "server!!file" paths.
#pragma once
#include <stdint.h>

#include "status.h"
#include "types.h"

// Buffer sizes callers give for a name and for a network path (with the NUL).
#define NAME_BUFFER_SIZE 256
#define NETWORK_PATH_BUFFER_SIZE 1024

// Separators: "server!!file", and "port!!!server!!file" when a port is named.
#define NETWORK_PATH_SEPARATOR "!!"
#define NETWORK_PORT_SEPARATOR "!!!"

// Statuses of names and paths (the area's own range; a result that does not fit its
// buffer answers STATUS_BUFFER_TOO_SMALL).
#define STATUS_NAME_INVALID 4290          // not a valid hierarchical name
#define STATUS_NETWORK_PATH_INVALID 4291  // not a valid network path

// One component of a parsed name: text inside the parsed input, length in bytes.
typedef struct {
  const char* Text;
  uint16_t Length;
} NAMEPART;

// The components of a name. A name without hierarchy is all common name.
#define NAME_MAX_ORG_UNITS 4
typedef struct {
  NAMEPART CommonName;                   // CN
  NAMEPART OrgUnit[NAME_MAX_ORG_UNITS];  // OU, nearest the common name first
  NAMEPART Organization;                 // O
  NAMEPART Country;                      // C
  NAMEPART Given, Surname, Initials, Generation;  // G, S, I, Q
  NAMEPART PRMD, ADMD;                   // P, A
} NAMEPARTS;

// Name forms. Both answer a NUL-terminated text; a flat name stays as it is.
RIVOV_API STATUS NameCanonicalize(const char* name, char* out, uint16_t out_size);
RIVOV_API STATUS NameAbbreviate(const char* name, char* out, uint16_t out_size);

// Parses `name` (canonical or abbreviated) into `parts`, whose members point into `name`.
// `reserved` and `flags` are 0; `parts_size` is at least sizeof(NAMEPARTS).
RIVOV_API STATUS NameParse(const void* reserved, uint16_t flags, const char* name,
                           NAMEPARTS* parts, uint32_t parts_size);

// Network paths. Building: the file alone when the server is empty; "server!!" with an
// empty file. Splitting: any output may be null; on failure every given output is "".
// A path longer than the calls take (255 bytes) is STATUS_PATH_TOO_LONG, an output too
// small for a part STATUS_BUFFER_TOO_SMALL.
RIVOV_API STATUS PathBuildNetwork(const char* port, const char* server, const char* file,
                                  char* out, uint32_t out_size);
RIVOV_API STATUS PathSplitNetwork(const char* path, char* port, uint32_t port_size,
                                  char* server, uint32_t server_size, char* file,
                                  uint32_t file_size);
