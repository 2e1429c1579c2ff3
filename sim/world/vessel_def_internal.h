// Pieces the files of the VESSEL definition operations share: the text of
// their call log entries and the lookups of a vessel's records by handle.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "sim/world/core.h"

namespace sim {
namespace def {

// The vessel's callbacks: the module's object, or the plain one of a vessel
// without a module (null for an interface that is not a VESSEL2).
VESSEL2* callbacks(Vessel* v);

// Call log text: a number, a vector and a list of items.
std::string num(double d);
std::string vec(const VECTOR3& v);
std::string list(std::initializer_list<std::string> items);

// A level limited to 0..1 (NaN taken as 0).
double clamp01(double x);

// Index of a record in one of the vessel's lists of owned records, or -1.
template <class T>
int indexOf(const std::vector<std::unique_ptr<T>>& items, const void* h) {
    if (!h) return -1;
    for (size_t i = 0; i < items.size(); i++)
        if (items[i].get() == h) return (int)i;
    return -1;
}

template <class T>
T* find(const std::vector<std::unique_ptr<T>>& items, const void* h) {
    int i = indexOf(items, h);
    return i < 0 ? nullptr : items[i].get();
}

// A thruster's index in its vessel's list, or -1, and the thruster.
int thrusterIndex(Vessel* v, const void* h);
Thruster* findThruster(Vessel* v, const void* h);

}  // namespace def
}  // namespace sim
