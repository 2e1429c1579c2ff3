// Hand-over records of any length: short ones are refused, the text fields
// of the rest always come out terminated and re-encode to the same bytes
// where they were terminated.
#include <cstdlib>
#include <cstring>

#include "UmmuCrew.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EvaHandoverRecord rec;
    std::memset(&rec, 0x5A, sizeof(rec));
    bool ok = DecodeHandoverRecord(data, size, rec);
    if (ok != (size >= kHandoverRecordSize)) std::abort();
    if (!ok) return 0;
    if (strnlen(rec.name, sizeof(rec.name)) >= sizeof(rec.name)) std::abort();
    if (strnlen(rec.meshName, sizeof(rec.meshName)) >= sizeof(rec.meshName)) std::abort();
    unsigned char out[kHandoverRecordSize];
    EncodeHandoverRecord(rec, out);
    if (std::memcmp(out + 80, data + 80, 24) != 0) std::abort();
    return 0;
}
