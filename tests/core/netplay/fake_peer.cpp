// The scripted netplay server of the suite.
#include "fake_peer.h"

#include <zlib.h>

#include <cstring>

#include "core/machine/helpers.h"
#include "core/netplay/netplay.h"

namespace fake_peer {

// Two byte queues take the place of a socket: tests append the server's blocks to ToClient,
// Receive hands them out from ReadAt, and Send gathers the client's bytes in FromClient. The state
// is global, so Install has to run before a new script, or the previous one's bytes and counts
// carry over. Pack and Unpack build and open the compressed file payloads carried in those
// streams.
Bytes ToClient;
size_t ReadAt;
Bytes FromClient;
int Closes;
bool SendFails;
std::vector<std::string> Texts;

static int Send(const uint8_t* data, uint32_t length) {
  if (SendFails) return 0;
  FromClient.insert(FromClient.end(), data, data + length);
  return 1;
}

static int Receive(uint8_t* buffer, uint32_t length) {
  if (ToClient.size() - ReadAt < length) {
    // A short read uses up what is left, so later non-empty reads fail too until more script is
    // appended.
    ReadAt = ToClient.size();
    return 0;
  }
  std::memcpy(buffer, ToClient.data() + ReadAt, length);
  ReadAt += length;
  return 1;
}

// Like the client's close: the socket goes and the core's netplay stops.
static void Close() {
  Closes++;
  if (NetplayActive) StopNetplay();
}

static void ShowText(const char* text) { Texts.emplace_back(text); }

void Install() {
  ToClient.clear();
  ReadAt = 0;
  FromClient.clear();
  Closes = 0;
  SendFails = false;
  Texts.clear();
  NetplayLink = {Send, Receive, Close, ShowText};
}

void Block(uint8_t p1, uint8_t p2, uint8_t p3, uint8_t p4, uint8_t command) {
  ToClient.insert(ToClient.end(), {p1, p2, p3, p4, command});
}

void LengthBlock(uint32_t length, uint8_t command) {
  uint8_t block[5];
  StoreLe32(block, length);
  block[4] = command;
  ToClient.insert(ToClient.end(), block, block + 5);
}

void Raw(const Bytes& bytes) { ToClient.insert(ToClient.end(), bytes.begin(), bytes.end()); }

Bytes Pack(const Bytes& bytes) {
  uLongf packed = compressBound(bytes.size());
  Bytes out(4 + packed);
  StoreLe32(out.data(), uint32_t(bytes.size()));
  compress2(out.data() + 4, &packed, bytes.data(), bytes.size(), 7);
  out.resize(4 + packed);
  return out;
}

Bytes Unpack(const uint8_t* payload, size_t length) {
  if (length < 4) return {};
  uLongf size = LoadLe32(payload);
  // A declared size of zero still gets one byte, so uncompress has a buffer to point at.
  Bytes out(size ? size : 1);
  if (uncompress(out.data(), &size, payload + 4, uLong(length - 4)) != Z_OK) return {};
  out.resize(size);
  return out;
}

}  // namespace fake_peer
