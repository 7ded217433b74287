// Netplay: the frame-synchronous exchange with the server.
#pragma once

#include <cstdint>

extern int32_t NetplayActive;  // netplay is running
