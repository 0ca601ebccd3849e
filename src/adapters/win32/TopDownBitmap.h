#pragma once

#include <windows.h>

namespace plumeta::adapters {

// Returns the header of a 32-bit device-independent bitmap of `width` by
// `height` pixels stored row by row from the top, with no colour table: the
// layout of ink::Raster, for StretchDIBits and CreateDIBSection.
inline BITMAPINFO TopDownBitmapInfo(LONG width, LONG height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

}  // namespace plumeta::adapters
