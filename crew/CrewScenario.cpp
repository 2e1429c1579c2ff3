// The roster in the scenario: one "UMMUCREW" line per member,
// "<code>-<name>-<age>-<pulse>-<weight>" with spaces written as "_".
#include <cstring>

#include "CrewInternal.h"
#include "CrewText.h"
#include "UmmuCrew.h"
#include "kit/HostCalls.h"

using namespace crew;

namespace {

const char* const kCrewKey = "UMMUCREW";
const size_t kCrewKeyLen = 8;
const size_t kMaxCodeChars = 4;
const size_t kMaxNameChars = 25;
const size_t kMaxNumberChars = 5;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads the decimal field [p, end) up to the next "-": 1..5 digits and
// nothing else. Advances p past the field and its closing dash.
bool ReadNumber(const char*& p, const char* end, int& value) {
    const char* q = p;
    while (q < end && *q != '-') ++q;
    size_t len = static_cast<size_t>(q - p);
    if (len == 0 || len > kMaxNumberChars) return false;
    int v = 0;
    for (const char* c = p; c < q; ++c) {
        if (*c < '0' || *c > '9') return false;
        v = v * 10 + (*c - '0');
    }
    value = v;
    p = (q < end) ? q + 1 : q;
    return true;
}

}  // namespace

bool ParseCrewLine(const char* line, CrewMember& member) {
    std::memset(&member, 0, sizeof(member));
    if (!line || !StartsWithNoCase(line, kCrewKey)) return false;

    // The first whitespace-delimited token after the key.
    const char* p = line + kCrewKeyLen;
    while (*p && IsBlank(*p)) ++p;
    const char* end = p;
    while (*end && !IsBlank(*end)) ++end;

    // Function code: up to the first dash, at most 4 characters kept.
    const char* dash = p;
    while (dash < end && *dash != '-') ++dash;
    if (dash == end) return false;
    size_t codeLen = static_cast<size_t>(dash - p);
    CopyText(member.functionCode, sizeof(member.functionCode), p, codeLen < kMaxCodeChars ? codeLen : kMaxCodeChars);
    SanitiseCode(member.functionCode);

    // Name: up to the next dash, at most 25 characters kept.
    const char* name = dash + 1;
    const char* nameEnd = name;
    while (nameEnd < end && *nameEnd != '-') ++nameEnd;
    if (nameEnd == end) return false;
    size_t nameLen = static_cast<size_t>(nameEnd - name);
    if (nameLen == 0) return false;
    CopyText(member.name, sizeof(member.name), name, nameLen < kMaxNameChars ? nameLen : kMaxNameChars);
    ReplaceChar(member.name, '_', ' ');
    SanitiseName(member.name);

    const char* q = nameEnd + 1;
    int age = 0, pulse = 0, weight = 0;
    bool ok = ReadNumber(q, end, age) && ReadNumber(q, end, pulse) && ReadNumber(q, end, weight);
    if (!ok || age < 1 || age > 140 || pulse < 1 || pulse > 180 || weight < 5 || weight > 300) {
        std::memset(&member, 0, sizeof(member));
        return false;
    }
    member.age = age;
    member.pulse = pulse;
    member.weight = weight;
    return true;
}

void FormatCrewLine(const CrewMember& m, char* value, size_t size) {
    if (!value || size == 0) return;
    char name[sizeof(m.name)];
    char code[sizeof(m.functionCode)];
    CopyText(name, sizeof(name), m.name);
    CopyText(code, sizeof(code), m.functionCode);
    std::snprintf(value, size, "%s-%s-%i-%i-%i", code, name, static_cast<int>(m.age), static_cast<int>(m.pulse),
                  ToInt(m.weight));
    ReplaceChar(value, ' ', '_');
}

int UmmuCrew::SaveCrewToScenario(FILEHANDLE scn) const {
    if (!IsReady() || count <= 0 || !scn) return 0;
    for (int i = 0; i < count; ++i) {
        char value[96];
        FormatCrewLine(members[i], value, sizeof(value));
        kit::WriteScenarioString(scn, kCrewKey, value);
    }
    return 1;
}

int UmmuCrew::LoadCrewFromScenarioLine(const char* line) {
    if (!IsReady() || !line) return 0;
    if (loadMarker == -1) {
        // The first line after Init replaces the vessel's default crew.
        AddToEmptyMass(-crewMass);
        ClearMembers();
        crewMass = 0;
        count = 0;
        loadMarker = 0;
        PublishSeats(maxSeats, true);
    }
    if (count >= maxSeats || count >= kMaxMembers || !StartsWithNoCase(line, kCrewKey)) return 0;

    CrewMember m;
    if (!ParseCrewLine(line, m)) {
        std::memset(&members[count], 0, sizeof(CrewMember));
        return 0;
    }
    members[count] = m;
    ++loadMarker;
    PublishSeats(maxSeats - (count + 1), false);
    AddToEmptyMass(m.weight);
    ++count;
    crewMass += m.weight;
    return 1;
}
