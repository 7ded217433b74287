// Netplay packets from this client (commands, files, chat) and file payloads from the server.
#include <zlib.h>

#include <cstring>

#include "core/cartridge/file_paths.h"
#include "core/machine/driver.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"
#include "core/netplay/netplay.h"
#include "core/states/save_state.h"
#include "core/states/save_state_files.h"

void NetplayConnectionLost();  // core/netplay/netplay.cpp

void RemoveNetTempFile() {
  char* path = MakeFilePath(PATH_NET_TEMP, 0, nullptr);
  if (path) RemoveCoreFile(path);
  FreeMemory(path);
}

// The marker byte 0xFF, filler so the packet starts like a pads packet of this client, the
// argument and the command byte.
int32_t SendNetplayCommand(int32_t command, uint32_t argument) {
  uint8_t packet[4 + 5];
  uint32_t players = uint32_t(NetplayLocalPlayers);
  if (players < 1 || players > 4) players = 1;
  std::memset(packet, 0, sizeof packet);
  packet[0] = 0xFF;
  StoreLe32(packet + players, argument);
  packet[players + 4] = uint8_t(command);
  if (!NetplayLink.send(packet, players + 5)) {
    NetplayConnectionLost();
    return 0;
  }
  return 1;
}

// Reads the whole file into a new buffer; 0 (nothing allocated) when it cannot be read or
// is larger than a peer accepts.
static int32_t ReadWholeFile(const char* path, uint8_t** data, uint32_t* size) {
  FILE* file = ZELVD_OpenFile(path, "rb");
  if (!file) return 0;
  long end = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) end = std::ftell(file);
  if (end < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    return 0;
  }
  if (uint64_t(end) > kNetplayMaxFileBytes) {
    // The other players would take it for a broken connection.
    std::fclose(file);
    PrintMessage("\"%s\" is too large to send over netplay (%ld bytes).\n", path, end);
    return 0;
  }
  *size = uint32_t(end);
  *data = static_cast<uint8_t*>(AllocateOrReport(*size));
  bool ok = *data && std::fread(*data, 1, *size, file) == *size;
  std::fclose(file);
  if (!ok) {
    FreeMemory(*data);
    *data = nullptr;
  }
  return ok ? 1 : 0;
}

int32_t SendNetplayFile(int32_t command, const char* path) {
  uint8_t* data = nullptr;
  uint32_t size = 0;
  if (!path || !ReadWholeFile(path, &data, &size)) return 0;
  uLongf packed = compressBound(size);
  auto* out = static_cast<uint8_t*>(AllocateOrReport(uint32_t(packed + 4)));
  int32_t ok = 0;
  if (out && compress2(out + 4, &packed, data, size, 7) == Z_OK) {
    StoreLe32(out, size);
    // A failed command send has closed the connection already.
    if (SendNetplayCommand(command, uint32_t(packed) + 4)) {
      ok = NetplayLink.send(out, uint32_t(packed) + 4);
      if (!ok) NetplayConnectionLost();
    }
  } else if (out) {
    PrintMessage("\"%s\" could not be compressed for netplay.\n", path);
  }
  FreeMemory(out);
  FreeMemory(data);
  return ok;
}

int32_t SendNetplayChat(const char* text) {
  if (!text) return 0;
  size_t length = std::strlen(text);
  // The server takes longer lines for a broken connection; the chat line holds far less.
  if (length > kNetplayMaxChatBytes) length = kNetplayMaxChatBytes;
  if (!SendNetplayCommand(NETPLAY_CMD_CHAT, uint32_t(length))) return 0;
  if (length && !NetplayLink.send(reinterpret_cast<const uint8_t*>(text), uint32_t(length))) {
    NetplayConnectionLost();
    return 0;
  }
  return 1;
}

int32_t SendNetplayState() {
  char* path = MakeFilePath(PATH_NET_TEMP, 0, nullptr);
  FILE* file = path ? ZELVD_OpenFile(path, "wb") : nullptr;
  bool saved = false;
  if (file) {
    saved = SaveStateFile(file) != 0;
    if (std::fclose(file) != 0) saved = false;
  }
  if (!saved) {
    if (file) RemoveCoreFile(path);
    FreeMemory(path);
    ZELVD_ShowErrorBox("File error.  (K)ill, (M)aim, (D)estroy?  Now!");
    return 0;
  }
  int32_t sent = SendNetplayFile(NETPLAY_CMD_STATE, path);
  RemoveCoreFile(path);
  FreeMemory(path);
  return sent;
}

// Decompresses payload (uncompressed size first) into file. 0 when the data is not a zlib
// stream of at most the size it declares; the declared size is checked against the cap
// before it sizes anything.
static int32_t InflatePayload(const uint8_t* payload, uint32_t length, FILE* file) {
  uint32_t size = LoadLe32(payload);
  auto* out = static_cast<uint8_t*>(AllocateOrReport(size));
  if (!out) return 0;
  uLongf produced = size;
  int z = uncompress(out, &produced, payload + 4, length - 4);
  int32_t ok = z == Z_OK && produced <= size && std::fwrite(out, 1, produced, file) == produced;
  FreeMemory(out);
  if (!ok) PrintMessage("Netplay: a file from the server could not be unpacked (zlib %d).\n", z);
  return ok;
}

FILE* ReceiveNetplayFile(uint32_t length) {
  // A payload holds at least its uncompressed size; anything else is not this protocol.
  if (length > kNetplayMaxFileBytes || length < 4) {
    NetplayConnectionLost();
    return nullptr;
  }
  auto* payload = static_cast<uint8_t*>(AllocateOrReport(length));
  if (!payload) {
    // The bytes stay unread in the stream: the exchange cannot go on.
    NetplayConnectionLost();
    return nullptr;
  }
  if (!NetplayLink.receive(payload, length)) {
    FreeMemory(payload);
    NetplayConnectionLost();
    return nullptr;
  }
  if (LoadLe32(payload) > kNetplayMaxFileBytes) {
    FreeMemory(payload);
    NetplayConnectionLost();
    return nullptr;
  }
  char* path = MakeFilePath(PATH_NET_TEMP, 0, nullptr);
  FILE* file = path ? ZELVD_OpenFile(path, "w+b") : nullptr;
  bool ok = file && InflatePayload(payload, length, file) && std::fflush(file) == 0 &&
            std::fseek(file, 0, SEEK_SET) == 0;
  FreeMemory(payload);
  FreeMemory(path);
  if (!ok) {
    if (file) std::fclose(file);
    RemoveNetTempFile();
    return nullptr;
  }
  return file;
}
