/* Maps the emulator's "zelv.XBuf" block from another process and writes COUNT bytes from
   OFFSET to OUT: xbuf_reader OFFSET COUNT OUT. Exit code 2 when the block does not exist. */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

int main(int argc, char** argv) {
  if (argc != 4) return 1;
  unsigned long offset = strtoul(argv[1], NULL, 10);
  unsigned long count = strtoul(argv[2], NULL, 10);
  if (offset > 65544 || count > 65544 - offset) return 1;
  HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, "zelv.XBuf");
  if (!mapping) return 2;
  const unsigned char* view = (const unsigned char*)MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  if (!view) return 3;
  FILE* out = fopen(argv[3], "wb");
  if (!out) return 4;
  int ok = fwrite(view + offset, 1, count, out) == count;
  ok = fclose(out) == 0 && ok;
  UnmapViewOfFile(view);
  CloseHandle(mapping);
  return ok ? 0 : 5;
}
