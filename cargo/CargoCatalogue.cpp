// The catalogue of installed cargo configurations: listing, stepping through
// it and creating cargo from it.
#include <cstring>

#include "CargoConfig.h"
#include "CargoText.h"
#include "UcgoCargo.h"
#include "kit/HostFiles.h"

// The count is cleared first, so a failed search leaves an empty catalogue. catalogueCursor is
// left alone and may lie past the new end.
void UcgoCargo::ListCatalogue() {
    catalogueCount = 0;
    char pattern[MAX_PATH];
    std::snprintf(pattern, sizeof(pattern), "%s*.cfg", ucgo::kCargoDir);
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(pattern, &data);
    if (find == INVALID_HANDLE_VALUE || !find) return;
    do {
        // Jumps to the loop condition, so the search still moves on and the folder takes no
        // catalogue row.
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        data.cFileName[sizeof(data.cFileName) - 1] = 0;
        ucgo::CopyText(catalogue[catalogueCount], sizeof(catalogue[0]), data.cFileName, 98);
        ++catalogueCount;
    } while (catalogueCount < kCatalogueSize && FindNextFileA(find, &data));
    FindClose(find);
}

// Returns the member buffer, which the next call overwrites. "none" goes in first, so each early
// return shows it.
const char* UcgoCargo::SelectNextCatalogueCargo() {
    ucgo::CopyText(catalogueText, sizeof(catalogueText), "none");
    if (!installed || catalogueCount <= 0) return catalogueText;
    catalogueCursor = catalogueCursor + 1;
    // With three entries a cursor of 2 steps to 3 and wraps to 0. It has moved even if the file
    // then fails to open, so the next call tries the following one.
    if (catalogueCursor >= catalogueCount || catalogueCursor < 0) catalogueCursor = 0;

    const char* fileName = catalogue[catalogueCursor];
    char path[MAX_PATH];
    std::snprintf(path, sizeof(path), "%s%s", ucgo::kCargoDir, fileName);
    FILE* f = kit::OpenHostFile(path, "r");
    if (!f) return catalogueText;
    ucgo::CatalogueInfo info;
    ucgo::ParseCatalogueInfo(f, info);
    std::fclose(f);

    char shortName[100];
    // The name ends at its first dot: "Box.v2.cfg" is shown as "Box".
    const char* dot = std::strchr(fileName, '.');
    ucgo::CopyText(shortName, sizeof(shortName), fileName, dot ? (size_t)(dot - fileName) : 99);
    // The text is cut to its buffer like every copy.
    if (std::snprintf(catalogueText, sizeof(catalogueText), "%i-%s mass:%ikg [%s]", (int)catalogueCursor,
                      info.description, info.mass, shortName) < 0)
        ucgo::CopyText(catalogueText, sizeof(catalogueText), "none");
    return catalogueText;
}

int UcgoCargo::AddCatalogueCargo(int slot) {
    SlotsChange change(*this);
    if (slot < kAnySlot || slot >= kSlotCount || !installed) return kCargoNone;
    // Checked here because a new listing can shrink the count below a cursor set earlier.
    if (catalogueCursor < 0 || catalogueCursor >= catalogueCount) return kCargoNone;
    if (slot == kAnySlot) {
        slot = FirstSlot(false);
        if (slot < 0) return kCargoNone;
    }
    return LoadCargoInSlot(catalogue[catalogueCursor], slot);
}
