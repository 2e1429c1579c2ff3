// Views of vessels as the host holds them, from outside or from the
// cockpit, rendered offscreen with Mesa (OSMesa) and written as PNG files.
#pragma once

#include <string>

#include "sim/world.h"

namespace orlaq {

struct ViewSettings {
    // From outside: the camera stands azimuth degrees around the vessel (0 in
    // front of the nose, 90 on its right), elevation degrees above its
    // horizontal plane, looking at its origin.
    // From the cockpit: the camera turns azimuth degrees right and elevation
    // degrees up from the cockpit camera's default direction.
    bool cockpit = false;
    double azimuth = 135;
    double elevation = 20;
    double distance = 0;      // outside: metres from the vessel's centre; 0 frames the vessel
    double fieldOfView = 60;  // cockpit: degrees from the picture's bottom edge to its top (10 to 90)
    int width = 800, height = 600;
};

// Draws the vessel and every vessel near it (attached children, docked
// vessels) from outside: the meshes shown in external view with each group
// where its animations and the visual's transforms put it, hidden groups
// left out, lit by one sun and an ambient term. A group with a texture shows
// the host's surface for it as it is now (the cockpit textures with what the
// vessel last painted), the others their material's colour.
// With settings.cockpit the vessel's meshes shown in cockpit view are drawn
// instead, from the cockpit camera (the offset and default direction the
// vessel set), as the pilot sees them.
// False, with the reason in error, when nothing could be drawn, Mesa's
// offscreen renderer (opened on the first call) cannot be loaded, or the file
// not written.
bool renderView(sim::Vessel* v, const ViewSettings& settings, const std::string& pngFile, std::string& error);

}  // namespace orlaq
