/*
 * Holds the program's one MapDestinations, made on the first call with both makers null.
 */
#include "frontend/map/map_destinations.h"

MapDestinations& GetMapDestinations() {
  static MapDestinations destinations;
  return destinations;
}
