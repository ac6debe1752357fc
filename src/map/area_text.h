#pragma once

#include <string>

#include "map/map_types.h"

namespace kestrion {

// "X,Y,Width,Height": up to four decimal integers separated by commas; missing ones
// stay 0 and anything after the fourth is ignored. An empty or non-numeric piece
// raises "'%s' is not a valid integer value".
TMapViewArea ParseAreaText(const std::string& text);

}  // namespace kestrion
