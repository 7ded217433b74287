// A minimal PNG writer for romrun's --png: 8-bit RGB, one zlib stream.
#pragma once

#include <cstdint>
#include <string>

// Writes width x height pixels of frame (palette indices) through the palette the core gave
// the driver. False when the file cannot be written.
bool WriteFramePng(const std::string& path, const uint8_t* frame, int width, int height);
