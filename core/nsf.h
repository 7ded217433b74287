// NSF music files and their player: the file's data mapped at 0x6000-0xFFFF (optionally in
// switched 4 KB banks), a small driver stub at 0x3800 that calls the file's init and play
// routines, the expansion sound chip the file names, and the player screen.
#pragma once

#include <cstdint>

struct GameStream;

// 1 loaded, 0 not an NSF file or invalid.
int NsfLoad(GameStream* stream);
// GameCallback of an NSF file: 1 reset and 2 power start the player, 3 close frees it.
void NsfGameCallback(int event);
// Called by the picture unit at vertical blank in place of its own NMI.
void NsfVblank();
// Draws the player screen into the frame buffer and takes the pads' song selection.
void DrawNsfScreen(uint8_t* frame);

// Not called by anything yet (kept for a front end that wants them).
void NsfSetScreenEnabled(int32_t on);
// Current song += delta, clamped to 1 .. number of songs; the song (re)starts.
void NsfChangeSong(int32_t delta);
// Copies the three texts (at most n - 1 characters each, NUL-terminated; any pointer may be
// null) and returns the number of songs.
int32_t NsfGetInfo(char* name, char* artist, char* copyright, int32_t n);
