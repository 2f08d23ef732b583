// The loopback address with a port, for the servers' listeners and active FTP data
// connections.
#pragma once
#include <netinet/in.h>

sockaddr_in LoopbackAddress(int port);
