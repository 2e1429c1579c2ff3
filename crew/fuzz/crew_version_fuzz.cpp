// The add-on's version file: any content gives a finite number.
#include <cmath>
#include <cstdlib>

#include "UmmuCrew.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    double v = ParseAddOnVersion(reinterpret_cast<const char*>(data), size);
    if (!std::isfinite(v)) std::abort();
    return 0;
}
