// The named flight quantities of a vessel that script conditions test and
// trace columns show: each one defined once, with its name, its column in a
// trace (name and unit) and the format it is printed with.
#pragma once

#include <string>
#include <vector>

namespace sim {
struct Vessel;
}

namespace orlaq {

struct Quantity {
    const char* name;    // in conditions and --trace-columns: "altitude"
    const char* column;  // in a trace's header: "altitude_m" ("#" stands for the index)
    const char* unit;    // for the README and messages: "m"
    const char* format;  // printf format of the value
    bool indexed;        // a quantity of one tank: "propellant2"
    bool flag;           // 0 or 1: "landed"
    // The value now; false when the vessel has none (an apoapsis on an
    // escape path, an angle of attack in still air).
    bool (*get)(sim::Vessel* v, int index, double& value);
};

// Every quantity, in table order.
const std::vector<Quantity>& quantities();

// The quantity a word names: its name or its column name, "propellant2"
// (or "propellant2_kg") with the tank's index; null when none is.
const Quantity* findQuantity(const std::string& word, int& index);

// The quantity's name and column with the index put in.
std::string quantityName(const Quantity& q, int index);
std::string quantityColumn(const Quantity& q, int index);

// The value as its table format prints it; empty when there is none.
std::string formatQuantity(const Quantity& q, sim::Vessel* v, int index);

// A list of names, "altitude,apoapsis,propellant0": each quantity with its
// index; "status" (the host's status line) is a null quantity. False with
// error set for a name that is none, an empty or a too long list.
struct Named {
    const Quantity* quantity;
    int index;
};
bool parseQuantityList(const std::string& list, std::vector<Named>& named, std::string& error);

// A vessel by name, not deleted; null otherwise.
sim::Vessel* liveVessel(const std::string& name);

}  // namespace orlaq
