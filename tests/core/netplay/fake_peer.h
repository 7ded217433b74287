// A scripted netplay server behind the core's transport: the test queues the bytes the
// server sends and reads back what the client sent. A receive past the end of the script
// fails like a dropped connection.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fake_peer {

using Bytes = std::vector<uint8_t>;

extern Bytes ToClient;  // the server's bytes, consumed from ReadAt
extern size_t ReadAt;
extern Bytes FromClient;                // every byte the client sent
extern int Closes;                      // transport closes
extern bool SendFails;                  // the next sends fail
extern std::vector<std::string> Texts;  // text shown to the player

// Empties the script and the records and puts the peer into NetplayLink.
void Install();
// Appends to the script.
void Block(uint8_t p1, uint8_t p2, uint8_t p3, uint8_t p4, uint8_t command);
void LengthBlock(uint32_t length, uint8_t command);
void Raw(const Bytes& bytes);
// A file payload as a client sends it: uint32 size, then the zlib data of bytes.
Bytes Pack(const Bytes& bytes);
// The inverse, for what the client sent; empty when it does not unpack.
Bytes Unpack(const uint8_t* payload, size_t length);

}  // namespace fake_peer
