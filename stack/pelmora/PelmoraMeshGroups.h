// Group indices of the Pelmora's meshes. Written by stack/tools/gen_meshes.py
// with the meshes; change the generator, not this file.
#pragma once

// Shell mesh (Orlaq\Pelmora)
namespace PelmoraGroups {
constexpr unsigned kAftShell = 0;
constexpr unsigned kCore = 1;
constexpr unsigned kDockRing = 2;
constexpr unsigned kSlide1 = 3;
constexpr unsigned kSlide2 = 4;
constexpr unsigned kSlide3 = 5;
constexpr unsigned kSlide4 = 6;
constexpr unsigned kForeShell = 7;
}  // namespace PelmoraGroups
