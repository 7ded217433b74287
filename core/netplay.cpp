// Netplay: the frame-synchronous exchange with the server.
#include "core/netplay.h"

// PLACEHOLDER(netplay): the protocol is not built yet; nothing starts it.
int32_t NetplayActive = 0;
