#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "map/map_types.h"
#include "map/uo_map.h"
#include "platform/picture.h"

namespace kestrion {

using RadarTable = std::array<Color16, kRadarColourCount>;

// True for the water tiles that flNulWater draws black: land 0xA8..0xAB and statics
// 0x1796..0x17B2 (as tile values, with their 0x4000).
constexpr bool IsWaterTile(uint16_t tile) {
  return (tile >= 0xA8 && tile <= 0xAB) || (tile >= 0x5796 && tile <= 0x57B2);
}

// The pixel value of one cell: a Color16, or a grey level 0..255 under asAltitude.
uint16_t CellColour(uint16_t tile, int8_t alt, TMapAlt setting, TMapFlags flags, const RadarTable& radar);

// Lays static records (7 bytes each, count of them) over the block's cells: a record
// whose x or y is beyond 7 is skipped; otherwise it replaces the cell when its z is at
// or above the cell's altitude (at or below with flXRay), taking its tile value
// (id + 0x4000) and z.
void ApplyStatics(MapCells& cells, const uint8_t* records, size_t count, TMapFlags flags);

// Scales each 5-bit channel by 1 + d/10 (d clamped to +-10, 16.16 fixed point), each
// channel at most 31; bit 15 of the result is clear.
Color16 ShadeColour(Color16 colour, int32_t d);

// The 64 pixel values of a block at one pixel a cell, in cell order; under
// asNormalWithAlt each pair of cells in a row is shaded by its slope.
void RenderBlock(const MapCells& cells, TMapAlt setting, TMapFlags flags, const RadarTable& radar,
                 uint16_t values[kBlockCells]);

// The pixel value of a block at one pixel a block: the average of its 64 cell values
// (per channel for colours), never shaded.
uint16_t BlockAverageColour(const MapCells& cells, TMapAlt setting, TMapFlags flags, const RadarTable& radar);

// Renders the rectangle (map pixels of the zoom) into bitmap, which becomes 15-bit, or
// 8-bit with a grey palette under asAltitude. Under zm1x1 the bitmap is sized to whole
// blocks and the rectangle is drawn from its top-left corner; under zm1x8 it is the
// rectangle's size after limiting it to the map's width and height. Places outside the
// map's area stay black. Raises an Error for an unusable map area and for a picture
// too large for a bitmap file.
void RenderArea(UOMap& map, const MapRect& rect, TMapFlags flags, Picture& bitmap, TMapZoom zoom,
                TMapAlt setting);

// Renders the rectangle and writes it as a bitmap file (16-bit 5-5-5, or 8-bit grey
// under asAltitude), replacing any file of that name. "All necessary files have not
// been set for Save." when the map is not ready.
void SaveArea(UOMap& map, const std::string& fileName, const MapRect& rect, TMapZoom zoom, TMapAlt setting,
              TMapFlags flags);

}  // namespace kestrion
