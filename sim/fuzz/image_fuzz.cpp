// Bitmap resources and textures: any bytes are decoded or refused, never
// read past; a decoded image is drawn on and released.
#include <cstddef>
#include <cstdint>

#include "sim/host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SURFHANDLE s = sim::decodeImage(data, size);
    if (!s) return 0;
    int w = 0, h = 0;
    sim::surfaceSize(s, w, h);
    DWORD c;
    sim::surfacePixel(s, w - 1, h - 1, c);
    SURFHANDLE t = oapiCreateSurface(16, 16);
    oapiBlt(t, s, -3, -3, 0, 0, w, h, 0);
    oapiDestroySurface(t);
    oapiDestroySurface(s);
    return 0;
}
