// Servers of this machine: a server name resolves, through its server document in the
// address book (names.nsf of the data directory), to the data directory that holds its
// databases; "" is this machine, and so is this machine's own server name (the variable
// SERVER_NAME_ENVIRONMENT), with or without a server document. Tests can make a server
// unreachable.
#pragma once
#include <stdint.h>

#include "status.h"
#include "types.h"

// The server document: form, name item (canonical or abbreviated) and the item naming its
// data directory (absolute, or relative to this machine's data directory).
#define SERVER_FORM "Server"
#define SERVER_ITEM_NAME "ServerName"
#define SERVER_ITEM_DATA_DIRECTORY "DataDirectory"
// The environment variable naming this machine's own server.
#define SERVER_NAME_ENVIRONMENT "ServerName"
#define SERVER_NAME_SIZE 256
