// DDS textures: any bytes are decoded or refused with a reason, never read
// past; a decoded image holds exactly its pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sim/host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sim::DdsImage img;
    std::string error;
    if (sim::decodeDDS(data, size, img, error)) {
        if (img.w < 1 || img.h < 1 || img.px.size() != (size_t)img.w * (size_t)img.h || !error.empty()) std::abort();
    } else if (error.empty() || !img.px.empty()) {
        std::abort();
    }
    return 0;
}
