// Exterior views of vessels as the host holds them, rendered offscreen with
// Mesa (OSMesa) and written as PNG files.
#pragma once

#include <string>

#include "sim/world.h"

namespace orlaq {

struct ViewSettings {
    double azimuth = 135;   // degrees around the vessel: 0 in front of the nose, 90 on its right
    double elevation = 20;  // degrees above the vessel's horizontal plane
    double distance = 0;    // metres from the vessel's centre; 0 frames the vessel
    int width = 800, height = 600;
};

// Draws the vessel and every vessel near it (attached children, docked
// vessels) from outside: the meshes shown in external view with each group
// where its animations and the visual's transforms put it, hidden groups
// left out, lit by one sun and an ambient term. False, with the reason in
// error, when nothing could be drawn or the file not written.
bool renderView(sim::Vessel* v, const ViewSettings& settings, const std::string& pngFile, std::string& error);

}  // namespace orlaq
