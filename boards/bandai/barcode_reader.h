// The barcode reader of iNES 157: a bit sequence shifted out one bit every 1000 CPU cycles,
// and the builder that turns an EAN-8 or EAN-13 number into such a sequence.
#pragma once

#include <cstdint>

// Longest sequence: EAN-13's 159 bits plus the end mark.
constexpr uint32_t kBarcodeBitsSize = 160;
constexpr uint8_t kBarcodeEnd = 0xFF;

struct BarcodeReader {
  uint8_t bits[kBarcodeBitsSize];  // "BCSQ" one byte per bit (0 or 1), ended by 0xFF
  uint32_t position;               // "BCPS" next bit to shift out
  int32_t timer;                   // "BCTM" cycles since the last bit, 0-999
  uint8_t output;                  // "BCOU" byte read at $6000-$7FFF: 0 or 8
};
extern BarcodeReader Barcode;

// Empty sequence; position, timer and output 0.
void ResetBarcodeReader();
// Adds the instruction's cycles; every 1000 cycles the next bit (or 0 past the end).
void ClockBarcodeReader(int cycles);
// Registers the reader's records with the save state.
void AddBarcodeReaderState();
// Cuts restored values to what the reader can hold.
void ClampBarcodeReader();
// Builds the sequence of an EAN-8 (7 or 8 digits) or EAN-13 (12 or 13 digits) number; the
// check digit is computed (a given last digit is ignored). 0 for other lengths or non-digits,
// leaving the reader as it was; 1 with the reader rewound to the new sequence.
int BuildBarcode(const char* digits);
