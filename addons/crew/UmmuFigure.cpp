// Stand-in for the crew add-on's EVA figure, vessel class "UMmu": one
// member outside a vessel. A figure created for an EVA takes its member
// data from the hand-over record "config\UMmutmp.cfg"; a figure handed over
// to a docked vessel ("UMmuT<vessel>") gets them from the sender, which adds
// the member data point itself. The member data ride on the last parent
// attachment point "U-Mm" (position = age, pulse, weight), which a vessel
// reads when the figure walks into its airlock.
//
// Leaving and coming back: a vessel's exit point may lie inside its own
// airlock box (the Skivra's in flight does), and a vessel takes in every
// figure in its box that carries member data. So an EVA figure that comes
// into being inside any vessel's airlock box (a "UMmu" child point) is
// leaving: it holds its member data back, and shows no "U-Mm" point, until
// it has once stood outside every airlock box. Only from then on can it
// walk back in. A figure that starts outside every box shows its data at
// once. A figure saved while leaving writes LEAVING and is leaving again
// when the scenario is loaded. Hand-over figures ("UMmuT...") are matched by
// name and keep the point their sender gives them.
//
// A hand-over figure's member is named only by its record in the transfer
// file "config\UMmutmpT.cfg" (the record whose mesh field names the
// figure). A figure saved on its way writes that record as HANDOVER (age,
// pulse, EVA value, weight, the name field in hex) and, when the scenario is
// loaded and the file no longer holds it, puts it back, so that the member
// still arrives.
//
// Keys while the figure has the focus: numpad 8/2 forward/back, 4/6
// left/right, 9/3 up/down by half a metre; A activates the action area the
// figure stands in.
#include <cstdio>
#include <cstring>

#include "Orbitersdk.h"
#include "kit/HostFiles.h"
#include "kit/HostCalls.h"

namespace {

const char kMemberDataId[] = "U-Mm";
const char kHoldPointId[] = "UMmuHold";
const char kAirlockId[] = "UMmu";
const char kTransferPrefix[] = "UMmuT";
const char kEvaRecordFile[] = "config\\UMmutmp.cfg";
const char kTransferRecordFile[] = "config\\UMmutmpT.cfg";
const int kMaxTransferRecords = 100;
const char kDefaultMesh[] = "UMmu\\ummu";
const size_t kRecordSize = 104;
const double kSuitMass = 40;
const double kStepLength = 0.5;

int32_t ReadInt32(const unsigned char* p) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
    int32_t v;
    std::memcpy(&v, &u, sizeof(v));
    return v;
}

void PutInt32(unsigned char* p, int32_t v) {
    uint32_t u;
    std::memcpy(&u, &v, sizeof(u));
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>((u >> (8 * i)) & 0xFF);
}

// The record field at offset (40 bytes) holds exactly the text.
bool FieldIs(const unsigned char* field, const char* text) {
    const size_t n = std::strlen(text);
    return n < 40 && std::memcmp(field, text, n) == 0 && field[n] == 0;
}

void CopyField(char* dst, size_t size, const unsigned char* src, size_t srcSize) {
    size_t n = 0;
    while (n + 1 < size && n < srcSize && src[n]) {
        dst[n] = static_cast<char>(src[n]);
        ++n;
    }
    dst[n] = '\0';
}

// True when a record name ("UMmu_Capt-Oren Vale") names the figure
// ("UMmu_Capt-Oren_Vale" or a numbered "UMmu_Capt-Oren_Vale1").
bool RecordNamesFigure(const char* recordName, const char* figureName) {
    size_t i = 0;
    for (; recordName[i]; ++i) {
        char c = recordName[i] == ' ' ? '_' : recordName[i];
        if (figureName[i] != c) return false;
    }
    for (const char* p = figureName + i; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    return i > 0;
}

class UmmuFigure final : public VESSEL2 {
public:
    UmmuFigure(OBJHANDLE h, int fmodel) : VESSEL2(h, fmodel) { std::strcpy(mesh, kDefaultMesh); }

    void clbkSetClassCaps(FILEHANDLE) override {
        SetSize(1.0);
        SetPMI(_V(0.25, 0.15, 0.25));
        SetCrossSections(_V(0.7, 0.3, 0.7));
        SetRotDrag(_V(0.5, 0.5, 0.5));
        SetTouchdownPoints(_V(0, -0.9, 0.3), _V(-0.3, -0.9, -0.3), _V(0.3, -0.9, -0.3));
        CreateAttachment(true, _V(0, -0.9, 0), _V(0, -1, 0), _V(0, 0, 1), kHoldPointId);

        const char* name = GetName();
        transfer = name && std::strncmp(name, kTransferPrefix, 5) == 0;
        if (!transfer) ReadEvaRecord(name ? name : "");
        leaving = !transfer;  // until clbkPostCreation has looked
        ApplyMass();
        ApplyMesh();
    }

    // Created by a vessel (or loaded): the figure shows its member data now,
    // unless it is leaving an airlock box.
    void clbkPostCreation() override {
        if (transfer) {
            if (haveRecord) RestoreTransferRecord();
            return;
        }
        leaving = loaded ? loadedLeaving : InAnyAirlock();
        if (!leaving) ShowMemberData();
    }

    void clbkPostStep(double, double, double) override {
        if (leaving && !InAnyAirlock()) {
            leaving = false;
            ShowMemberData();
        }
    }

    void clbkSaveState(FILEHANDLE scn) override {
        VESSEL2::clbkSaveState(scn);
        VECTOR3 data;
        if (!MemberData(data)) data = _V(age, pulse, weight);
        if (!transfer || FindMemberData()) {
            char line[64];
            std::snprintf(line, sizeof(line), "%d %d %d", ToInt(data.x), ToInt(data.y), ToInt(data.z));
            kit::WriteScenarioString(scn, "MEMBER", line);
        }
        kit::WriteScenarioString(scn, "MESH", mesh);
        if (leaving) kit::WriteScenarioString(scn, "LEAVING", "1");
        if (transfer && (haveRecord || FindTransferRecord())) {
            char line[160];
            int n = std::snprintf(line, sizeof(line), "%d %d %d %d ", ReadInt32(record + 80), ReadInt32(record + 84),
                                  ReadInt32(record + 88), ReadInt32(record + 92));
            for (size_t i = 0; i < 40 && record[i] && n + 3 < static_cast<int>(sizeof(line)); ++i)
                n += std::snprintf(line + n, sizeof(line) - static_cast<size_t>(n), "%02x", record[i]);
            kit::WriteScenarioString(scn, "HANDOVER", line);
        }
    }

    void clbkLoadStateEx(FILEHANDLE scn, void* status) override {
        loaded = true;
        char* line;
        while (oapiReadScenario_nextline(scn, line)) {
            int a, p, w;
            char m[40];
            if (!std::strncmp(line, "MEMBER", 6) && std::sscanf(line + 6, "%d %d %d", &a, &p, &w) == 3) {
                age = a;
                pulse = p;
                weight = w;
                if (transfer || FindMemberData()) SetMemberData();
                ApplyMass();
            } else if (!std::strncmp(line, "LEAVING", 7)) {
                loadedLeaving = true;
            } else if (!std::strncmp(line, "HANDOVER", 8)) {
                ReadHandoverLine(line + 8);
            } else if (!std::strncmp(line, "MESH", 4) && std::sscanf(line + 4, "%39s", m) == 1) {
                std::snprintf(mesh, sizeof(mesh), "%s", m);
                ClearMeshes(false);
                ApplyMesh();
            } else {
                ParseScenarioLineEx(line, status);
            }
        }
    }

    int clbkConsumeBufferedKey(DWORD key, bool down, char*) override {
        if (!down) return 0;
        switch (key) {
            case OAPI_KEY_NUMPAD8: Walk(_V(0, 0, kStepLength)); return 1;
            case OAPI_KEY_NUMPAD2: Walk(_V(0, 0, -kStepLength)); return 1;
            case OAPI_KEY_NUMPAD4: Walk(_V(-kStepLength, 0, 0)); return 1;
            case OAPI_KEY_NUMPAD6: Walk(_V(kStepLength, 0, 0)); return 1;
            case OAPI_KEY_NUMPAD9: Walk(_V(0, kStepLength, 0)); return 1;
            case OAPI_KEY_NUMPAD3: Walk(_V(0, -kStepLength, 0)); return 1;
            case OAPI_KEY_A: ActivateArea(); return 1;
            default: return 0;
        }
    }

private:
    static int ToInt(double d) { return (d > -1e9 && d < 1e9) ? static_cast<int>(d) : 0; }

    void ReadEvaRecord(const char* figureName) {
        FILE* f = kit::OpenHostFile(kEvaRecordFile, "rb");
        if (!f) return;
        unsigned char rec[kRecordSize];
        size_t got = std::fread(rec, 1, sizeof(rec), f);
        std::fclose(f);
        if (got < kRecordSize) return;
        char recName[40];
        CopyField(recName, sizeof(recName), rec, 40);
        if (!RecordNamesFigure(recName, figureName)) return;  // a record of another figure
        char recMesh[40];
        CopyField(recMesh, sizeof(recMesh), rec + 40, 40);
        if (recMesh[0]) std::snprintf(mesh, sizeof(mesh), "%s", recMesh);
        age = ReadInt32(rec + 80);
        pulse = ReadInt32(rec + 84);
        weight = ReadInt32(rec + 92);
    }

    // The figure's record in the transfer file, kept in record. False when
    // the file holds none naming it.
    bool FindTransferRecord() {
        const char* name = GetName();
        FILE* f = name ? kit::OpenHostFile(kTransferRecordFile, "rb") : nullptr;
        if (!f) return false;
        unsigned char rec[kRecordSize];
        while (!haveRecord && std::fread(rec, 1, sizeof(rec), f) == sizeof(rec)) {
            if (!FieldIs(rec + 40, name)) continue;
            std::memcpy(record, rec, sizeof(record));
            haveRecord = true;
        }
        std::fclose(f);
        return haveRecord;
    }

    // "HANDOVER age pulse evaValue weight <name in hex>"; a line that cannot
    // be read leaves the figure without a record.
    void ReadHandoverLine(const char* text) {
        int a, p, e, w, used = 0;
        if (std::sscanf(text, "%d %d %d %d %n", &a, &p, &e, &w, &used) != 4) return;
        unsigned char rec[kRecordSize] = {};
        size_t n = 0;
        for (const char* h = text + used; h[0] && h[1] && n < 39; h += 2) {
            unsigned int byte;
            if (std::sscanf(h, "%2x", &byte) != 1) return;
            rec[n++] = static_cast<unsigned char>(byte);
        }
        if (n == 0) return;
        const char* name = GetName();
        std::snprintf(reinterpret_cast<char*>(rec + 40), 40, "%s", name ? name : "");
        PutInt32(rec + 80, a);
        PutInt32(rec + 84, p);
        PutInt32(rec + 88, e);
        PutInt32(rec + 92, w);
        std::memcpy(record, rec, sizeof(record));
        haveRecord = true;
    }

    // Puts the figure's record back into the transfer file when the file no
    // longer holds one naming it (the session that saved the figure went on
    // and the file was read since).
    void RestoreTransferRecord() {
        unsigned char all[kMaxTransferRecords * kRecordSize];
        size_t n = 0;
        if (FILE* f = kit::OpenHostFile(kTransferRecordFile, "rb")) {
            while (n < static_cast<size_t>(kMaxTransferRecords) &&
                   std::fread(all + n * kRecordSize, 1, kRecordSize, f) == kRecordSize) {
                if (FieldIs(all + n * kRecordSize + 40, GetName())) {
                    std::fclose(f);
                    return;
                }
                ++n;
            }
            std::fclose(f);
        }
        if (n >= static_cast<size_t>(kMaxTransferRecords)) return;
        std::memcpy(all + n * kRecordSize, record, kRecordSize);
        kit::WriteHostFileWhole(kTransferRecordFile, all, (n + 1) * kRecordSize);
    }

    // True when the figure stands inside the airlock box of any vessel,
    // door open or closed (box: position (xMin, xMax, yMin), direction
    // (yMax, zMin, zMax) of its "UMmu" child point).
    bool InAnyAirlock() const {
        VECTOR3 global;
        oapiGetGlobalPos(GetHandle(), &global);
        const DWORD n = oapiGetVesselCount();
        for (DWORD i = 0; i < n; ++i) {
            OBJHANDLE h = oapiGetVesselByIndex(static_cast<int>(i));
            VESSEL* v = h && h != GetHandle() ? oapiGetVesselInterface(h) : nullptr;
            if (!v) continue;
            VECTOR3 p;
            v->Global2Local(global, p);
            for (DWORD k = 0; k < v->AttachmentCount(false); ++k) {
                ATTACHMENTHANDLE a = v->GetAttachmentHandle(false, k);
                const char* id = a ? v->GetAttachmentId(a) : nullptr;
                if (!id || std::strcmp(id, kAirlockId) != 0) continue;
                VECTOR3 lo, hi, rot;
                v->GetAttachmentParams(a, lo, hi, rot);
                if (lo.x < p.x && p.x < lo.y && lo.z < p.y && p.y < hi.x && hi.y < p.z && p.z < hi.z) return true;
            }
        }
        return false;
    }

    // The member data point, unless someone gave the figure one already.
    void ShowMemberData() {
        if (!FindMemberData()) SetMemberData();
    }

    // The member data point: created once, always the last parent point.
    void SetMemberData() {
        ATTACHMENTHANDLE a = FindMemberData();
        if (a)
            SetAttachmentParams(a, _V(age, pulse, weight), _V(0, 0, 0), _V(0, 0, 0));
        else
            CreateAttachment(true, _V(age, pulse, weight), _V(0, 0, 0), _V(0, 0, 0), kMemberDataId);
    }

    ATTACHMENTHANDLE FindMemberData() const {
        DWORD n = AttachmentCount(true);
        if (n == 0) return nullptr;
        ATTACHMENTHANDLE a = GetAttachmentHandle(true, n - 1);
        const char* id = a ? GetAttachmentId(a) : nullptr;
        return (id && std::strcmp(id, kMemberDataId) == 0) ? a : nullptr;
    }

    bool MemberData(VECTOR3& data) const {
        ATTACHMENTHANDLE a = FindMemberData();
        if (!a) return false;
        VECTOR3 dir, rot;
        GetAttachmentParams(a, data, dir, rot);
        return true;
    }

    void ApplyMass() {
        VECTOR3 data;
        double w = MemberData(data) ? data.z : weight;
        if (!(w > 0 && w < 1000)) w = 60;
        SetEmptyMass(w + kSuitMass);
    }

    // The figure's mesh, or the plain suit when the add-on has no such mesh.
    void ApplyMesh() {
        char file[64];
        std::snprintf(file, sizeof(file), "Meshes\\%s.msh", mesh);
        MESHHANDLE h = GetFileAttributesA(file) != INVALID_FILE_ATTRIBUTES ? oapiLoadMeshGlobal(mesh) : nullptr;
        if (!h) h = oapiLoadMeshGlobal(kDefaultMesh);
        if (h) AddMesh(h);
    }

    void Walk(const VECTOR3& step) {
        VESSELSTATUS vs;
        GetStatus(vs);
        VECTOR3 g;
        GlobalRot(step, g);
        vs.rpos += g;
        DefSetState(&vs);
    }

    void ActivateArea() {
        static HMODULE addOn = nullptr;
        if (!addOn) addOn = LoadLibraryA("Modules\\Ummu.dll");
        typedef int (*ActivateNearFunc)(OBJHANDLE);
        FARPROC f = addOn ? GetProcAddress(addOn, "UMmuActivateNear") : nullptr;
        if (f) reinterpret_cast<ActivateNearFunc>(reinterpret_cast<void (*)()>(f))(GetHandle());
    }

    int age = 41, pulse = 60, weight = 60;
    char mesh[40];
    bool transfer = false;       // a hand-over figure, "UMmuT<vessel>"
    bool leaving = false;        // not yet outside every airlock box since it came into being
    bool loaded = false;         // its state came from a scenario
    bool loadedLeaving = false;  // the scenario said LEAVING
    bool haveRecord = false;     // a hand-over figure that knows its transfer record
    unsigned char record[kRecordSize] = {};
};

}  // namespace

DLLCLBK VESSEL* ovcInit(OBJHANDLE hvessel, int flightmodel) { return new UmmuFigure(hvessel, flightmodel); }
DLLCLBK void ovcExit(VESSEL* vessel) { delete static_cast<UmmuFigure*>(vessel); }
