// The module-wide identity table: function codes and the meshes of their
// EVA figures, from the names of the add-on's identity files and a fixed
// list of codes.
#include <cstring>

#include "CrewInternal.h"
#include "CrewText.h"
#include "UmmuCrew.h"

using namespace crew;

namespace {

// Builds one table that maps a function code to a mesh, taking each identity from the name of a
// file and not from its contents. The passenger row comes first, then the file rows, then the
// built-in rows if the table is still short. Lookup takes the first match, so a file row overrides
// a built-in row with the same code. EnsureCrewIdTable does the work once and has to run before
// CrewIdentityTable is used, which hands out the table without building it.
struct BuiltInRow {
    const char* code;
    const char* description;
    const char* mesh;
};

const BuiltInRow kBuiltInRows[] = {
    {"Capt", "pilot", "ummu/ummup"},
    {"Ast", "astronaut", "ummu/ummu"},
    {"Sec", "security", "ummu/ummuSEC"},
    {"Vip", "vip", "ummu/ummuVIP"},
    {"Sci", "scientist", "ummu/ummuSCI"},
    {"Bio", "biologist", "ummu/ummuSCI"},
    {"Doc", "doctor", "ummu/ummuMED"},
    {"Geo", "geologist", "ummu/ummuSCI"},
    {"Exo", "exobiologist", "ummu/ummuSCI"},
    {"Clim", "climatologist", "ummu/ummuSCI"},
    {"APhy", "astrophysicist", "ummu/ummuSCI"},
    {"Chem", "chemist", "ummu/ummuSCI"},
    {"Eng", "engineer", "ummu/ummuTECH"},
    {"Min", "miner", "ummu/ummuTECH"},
    {"Tech", "technician", "ummu/ummuTECH"},
    {"Spe", "mission specialist", "ummu/ummuTECH"},
};

// Below this many rows (passenger row included) the built-in rows are added.
const int kEnoughRows = 15;
const size_t kMaxMeshPart = 18;
const size_t kMaxDescription = 24;
const char* const kDefaultMesh = "ummu/ummu";

CrewIdTable gTable;
bool gTableBuilt = false;

void SetRow(CrewIdEntry& row, const char* code, const char* description, const char* mesh) {
    CopyText(row.code, sizeof(row.code), code);
    CopyText(row.description, sizeof(row.description), description);
    CopyText(row.meshName, sizeof(row.meshName), mesh);
}

// First position of c in s[from, end), or end.
size_t Find(const char* s, size_t from, size_t end, char c) {
    for (size_t i = from; i < end; ++i)
        if (s[i] == c) return i;
    return end;
}

}  // namespace

const char* const crew::kIdFilePattern = "config\\UMMUIdConfig\\*.cfg";

// Expects mesh-description-code.extension: "ummuSCI-botanist-Bot.cfg" gives mesh "ummu/ummuSCI",
// description "botanist" and code "Bot". The checks come before the first write, so a refused name
// leaves row unchanged.
bool ParseIdFileName(const char* fileName, CrewIdEntry& row) {
    if (!fileName) return false;
    const size_t n = BoundedLength(fileName, MAX_PATH);

    const size_t dash1 = Find(fileName, 0, n, '-');
    if (dash1 == n || dash1 == 0 || dash1 > kMaxMeshPart) return false;
    const size_t dash2 = Find(fileName, dash1 + 1, n, '-');
    if (dash2 == n || dash2 == dash1 + 1) return false;
    const size_t dot = Find(fileName, dash2 + 1, n, '.');
    if (dot == n) return false;
    const size_t codeLen = dot - dash2 - 1;
    if (codeLen < 2 || codeLen > 4) return false;

    std::memset(&row, 0, sizeof(row));
    char meshPart[kMaxMeshPart + 1];
    CopyText(meshPart, sizeof(meshPart), fileName, dash1);
    std::snprintf(row.meshName, sizeof(row.meshName), "ummu/%s", meshPart);
    // A long description is cut to 24 characters, whereas a mesh part over 18 is refused, because
    // a shortened mesh name would point to another file.
    size_t descLen = dash2 - dash1 - 1;
    CopyText(row.description, sizeof(row.description), fileName + dash1 + 1,
             descLen < kMaxDescription ? descLen : kMaxDescription);
    CopyText(row.code, sizeof(row.code), fileName + dash2 + 1, codeLen);
    return true;
}

void BuildCrewIdTable(CrewIdTable& table) {
    std::memset(&table, 0, sizeof(table));
    SetRow(table.rows[0], "", "passenger", kDefaultMesh);
    table.count = 1;

    WIN32_FIND_DATAA fd;
    std::memset(&fd, 0, sizeof(fd));
    HANDLE find = FindFirstFileA(kIdFilePattern, &fd);
    if (find && find != INVALID_HANDLE_VALUE) {
        do {
            if (table.count >= CrewIdTable::kMaxRows) break;
            // In a do-while loop, continue still evaluates the condition, so the search moves on
            // to the next file.
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            CrewIdEntry row;
            if (ParseIdFileName(fd.cFileName, row)) table.rows[table.count++] = row;
        } while (FindNextFileA(find, &fd));
        FindClose(find);
    }

    // Passenger plus 13 files makes 14 rows, so the built-in ones follow as far as kMaxRows
    // allows; with 14 files there are 15 and none are added. Codes already present are not
    // filtered out.
    if (table.count >= kEnoughRows) return;
    for (const BuiltInRow& b : kBuiltInRows) {
        if (table.count >= CrewIdTable::kMaxRows) break;
        SetRow(table.rows[table.count++], b.code, b.description, b.mesh);
    }
}

void crew::EnsureCrewIdTable() {
    if (gTableBuilt) return;
    BuildCrewIdTable(gTable);
    gTableBuilt = true;
}

const CrewIdTable& CrewIdentityTable() { return gTable; }

const char* CrewMeshForCode(const CrewIdTable& table, const char* code) {
    // A passenger's code is empty, so the answer is given here without a search.
    if (!code || !*code) return kDefaultMesh;
    for (int i = 0; i < table.count && i < CrewIdTable::kMaxRows; ++i) {
        const CrewIdEntry& row = table.rows[i];
        // A row without a mesh ends the search, and the code gets the default mesh just like an
        // unknown one.
        if (!row.meshName[0]) break;
        // Case does not matter: "doc" finds "Doc".
        if (EqualNoCase(row.code, code)) return row.meshName;
    }
    return kDefaultMesh;
}
