#pragma once

#include <cstdint>
#include <vector>

#include "ink/Ink.h"
#include "ink/SignatureRenderer.h"

namespace plumeta::ink {

// A placeable Windows metafile: one black round pen of the options' width and a polyline per
// stroke (longer strokes split), in a frame of the options' image size at 96 units an inch.
std::vector<std::uint8_t> MakeWmf(const Signature& sig, const RenderOptions& options);

// An enhanced metafile of the same drawing: header, pen, one POLYLINE16 record per stroke, EOF.
std::vector<std::uint8_t> MakeEmf(const Signature& sig, const RenderOptions& options);

}  // namespace plumeta::ink
