// Offscreen views: the vessels' meshes as the host holds them, from outside
// or from the cockpit, drawn with Mesa's software renderer through OSMesa's
// fixed-function GL.
#include "tools/view.h"

// The GL headers give the types and constants; the library itself is opened
// when the first view is drawn (below).
#include <GL/gl.h>
#include <GL/osmesa.h>
#include <dlfcn.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "sim/flight/flightmodel.h"
#include "sim/host.h"

namespace orlaq {
namespace {

// Mesa's offscreen renderer is not linked but opened when the first view is
// drawn: loading it, with the LLVM it pulls in, costs tens of milliseconds
// at every start of the runner, and most runs draw no view.
//
// Each GL and OSMesa function the views call is an object of the same name
// here. Unqualified calls in this file find it before the global
// declaration, and as it is an object, argument-dependent lookup does not
// bring the global one back (an OSMesaContext argument would). It calls the
// library's function once that is resolved.
struct MesaFunction {
    const char* name;
    void (*address)() = nullptr;
};

template <class F>
struct Mesa;
template <class R, class... A>
struct Mesa<R (*)(A...)> : MesaFunction {
    explicit Mesa(const char* n) : MesaFunction{n} {}
    R operator()(A... a) const { return reinterpret_cast<R (*)(A...)>(address)(a...); }
};

#define ORLAQ_MESA_FUNCTIONS(X)                                                                         \
    X(OSMesaCreateContextExt) X(OSMesaMakeCurrent) X(OSMesaDestroyContext)                              \
    X(glBegin) X(glBindTexture) X(glBlendFunc) X(glClear) X(glClearColor) X(glColor4f)                  \
    X(glColorMaterial) X(glDeleteTextures) X(glDepthMask) X(glDisable) X(glEnable) X(glEnd) X(glFinish) \
    X(glFrustum) X(glGenTextures) X(glLightModelfv) X(glLightModeli) X(glLightfv) X(glLoadIdentity)     \
    X(glLoadMatrixd) X(glMatrixMode) X(glNormal3d) X(glPixelStorei) X(glTexCoord2f) X(glTexEnvi)        \
    X(glTexImage2D) X(glTexParameteri) X(glVertex3d) X(glViewport)
#define ORLAQ_MESA_DEFINE(f) Mesa<decltype(&::f)> f(#f);
#define ORLAQ_MESA_ENTRY(f) &f,
ORLAQ_MESA_FUNCTIONS(ORLAQ_MESA_DEFINE)
MesaFunction* const kMesaFunctions[] = {ORLAQ_MESA_FUNCTIONS(ORLAQ_MESA_ENTRY)};
#undef ORLAQ_MESA_ENTRY
#undef ORLAQ_MESA_DEFINE
#undef ORLAQ_MESA_FUNCTIONS

// Opens the library and resolves every function in the table, the first
// time only: the OSMesa functions from the library, the GL ones through
// OSMesaGetProcAddress (or from the library when it has no answer). Empty
// when all is there, else what is missing. The library stays loaded for the
// life of the process.
const std::string& LoadMesa() {
    static const std::string missing = []() -> std::string {
        const char* const names[] = {"libOSMesa.so.8", "libOSMesa.so"};
        void* lib = nullptr;
        const char* opened = nullptr;
        std::string why;
        for (const char* name : names) {
            if ((lib = dlopen(name, RTLD_NOW | RTLD_LOCAL))) {
                opened = name;
                break;
            }
            const char* e = dlerror();
            if (why.empty() && e) why = e;
        }
        if (!lib)
            return "cannot load Mesa's offscreen renderer libOSMesa.so.8 (package libosmesa6)" +
                   (why.empty() ? "" : ": " + why);
        auto getProc = reinterpret_cast<OSMESAproc (*)(const char*)>(dlsym(lib, "OSMesaGetProcAddress"));
        for (MesaFunction* f : kMesaFunctions) {
            void (*address)() = nullptr;
            if (getProc && std::strncmp(f->name, "gl", 2) == 0) address = getProc(f->name);
            if (!address) address = reinterpret_cast<void (*)()>(dlsym(lib, f->name));
            if (!address) return std::string(opened) + " has no function " + f->name;
            f->address = address;
        }
        return std::string();
    }();
    return missing;
}

const double kFieldOfView = 30 * PI / 180;         // vertical, from outside
const DWORD kNoTexture = (DWORD)-1;

// The vessel frame is left-handed (x right, y up, z forward); GL's is
// right-handed. Mirroring z keeps the picture the right way round.
VECTOR3 ToGL(const VECTOR3& a) { return _V(a.x, a.y, -a.z); }

struct Vertex {
    VECTOR3 p, n;
    float tu = 0, tv = 0;
};
struct Triangle {
    Vertex v[3];
    sim::Mesh::Colour colour;
    SURFHANDLE texture = nullptr;  // the host's surface for the group's texture, or none
};

// The groups of a mesh the host draws: those of the visual when the vessel
// has one, else every group not flagged hidden.
std::vector<UINT> DrawnGroups(sim::Vessel* v, UINT mesh) {
    if (sim::visualOf(v)) return sim::drawnGroups(v, mesh);
    std::vector<UINT> groups;
    const sim::Mesh* m = v->meshes[mesh].mesh;
    for (size_t g = 0; g < m->groups.size(); g++)
        if (!(m->groups[g].UsrFlag & sim::kHiddenGroupFlag)) groups.push_back((UINT)g);
    return groups;
}

// The surface the host holds for a group's texture (loaded on first use, as
// oapiGetTextureHandle does for the modules), or null for a group without
// one.
SURFHANDLE GroupTexture(sim::Mesh* m, UINT g) {
    DWORD t = m->groups[g].TexIdx;
    if (t == kNoTexture || t >= m->textures.size()) return nullptr;
    return oapiGetTextureHandle(m, t + 1);
}

// The triangles of vessel u's meshes whose visibility mode has a bit of
// `visible`, in the frame of vessel `frame` (rotation R, u's origin at
// `offset`).
void AddVessel(sim::Vessel* u, const MATRIX3& toFrame, const VECTOR3& offset, WORD visible,
               std::vector<Triangle>& out) {
    for (UINT mi = 0; mi < u->meshes.size(); mi++) {
        const sim::MeshSlot& slot = u->meshes[mi];
        if (!slot.used || !slot.mesh || !(slot.visMode & visible)) continue;
        const sim::Mesh& m = *slot.mesh;
        for (UINT g : DrawnGroups(u, mi)) {
            if (g >= m.vtx.size() || g >= m.idx.size()) continue;
            const std::vector<NTVERTEX>* vis = sim::visualVertices(u, mi, g);
            const std::vector<NTVERTEX>& vtx = (vis && vis->size() == m.vtx[g].size()) ? *vis : m.vtx[g];
            std::vector<Vertex> placed(vtx.size());
            for (size_t i = 0; i < vtx.size(); i++) {
                VECTOR3 p = _V(vtx[i].x, vtx[i].y, vtx[i].z), n = _V(vtx[i].nx, vtx[i].ny, vtx[i].nz);
                VECTOR3 q = sim::animatedPoint(u, mi, g, p);
                VECTOR3 qn = sim::animatedPoint(u, mi, g, p + n) - q;
                placed[i].p = mul(toFrame, q + slot.ofs) + offset;
                placed[i].n = sim::unitOr(mul(toFrame, qn), _V(0, 0, 0));
                placed[i].tu = vtx[i].tu;
                placed[i].tv = vtx[i].tv;
            }
            sim::Mesh::Colour colour;
            UINT mat = m.groups[g].MtrlIdx;
            if (mat < m.diffuse.size()) colour = m.diffuse[mat];
            SURFHANDLE texture = GroupTexture(slot.mesh, g);
            const std::vector<WORD>& idx = m.idx[g];
            for (size_t k = 0; k + 2 < idx.size(); k += 3) {
                if (idx[k] >= placed.size() || idx[k + 1] >= placed.size() || idx[k + 2] >= placed.size()) continue;
                Triangle t;
                for (int c = 0; c < 3; c++) t.v[c] = placed[idx[k + c]];
                // A mesh without normals gets the face's own.
                VECTOR3 face = sim::unitOr(crossp(t.v[1].p - t.v[0].p, t.v[2].p - t.v[0].p), _V(0, 0, 0));
                for (Vertex& vx : t.v)
                    if (length(vx.n) == 0) vx.n = face;
                t.colour = colour;
                t.texture = texture;
                out.push_back(t);
            }
        }
    }
}

bool WritePng(const std::vector<unsigned char>& rgba, int w, int h, const std::string& file) {
    // GL's rows run bottom to top.
    std::vector<unsigned char> rows(rgba.size());
    for (int y = 0; y < h; y++)
        std::copy(rgba.begin() + (size_t)(h - 1 - y) * w * 4, rgba.begin() + (size_t)(h - y) * w * 4,
                  rows.begin() + (size_t)y * w * 4);
    // The picture is opaque, whatever blending left in the alpha channel.
    for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = w;
    img.height = h;
    img.format = PNG_FORMAT_RGBA;
    sim::FileWrite out(file);
    bool ok = out.file() && png_image_write_to_stdio(&img, out.file(), 0, rows.data(), 0, nullptr) != 0;
    png_image_free(&img);
    return ok && out.commit();
}

// A GL matrix (column-major) looking from eye at centre, `up` (y by
// default) upwards on the picture.
void LookAt(const VECTOR3& eye, const VECTOR3& centre, double m[16], VECTOR3 up = _V(0, 1, 0)) {
    VECTOR3 f = sim::unitOr(centre - eye, _V(0, 0, 0));
    if (std::fabs(dotp(f, sim::unitOr(up, _V(0, 0, 0)))) > 0.999) up = _V(0, 0, -1);
    VECTOR3 s = sim::unitOr(crossp(f, up), _V(0, 0, 0)), u = crossp(s, f);
    double r[16] = {s.x, u.x, -f.x, 0, s.y, u.y, -f.y, 0, s.z, u.z, -f.z, 0, 0, 0, 0, 1};
    r[12] = -(s.x * eye.x + s.y * eye.y + s.z * eye.z);
    r[13] = -(u.x * eye.x + u.y * eye.y + u.z * eye.z);
    r[14] = f.x * eye.x + f.y * eye.y + f.z * eye.z;
    std::copy(r, r + 16, m);
}

// A GL texture of a surface as it is now: its rows from the top, as the
// mesh's texture coordinates count them (v = 0 at the top). 0 when the
// surface is gone or empty.
GLuint UploadTexture(SURFHANDLE s) {
    int w = 0, h = 0;
    if (!sim::surfaceSize(s, w, h) || w <= 0 || h <= 0) return 0;
    std::vector<unsigned char> rgba((size_t)w * h * 4);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            DWORD c = 0;
            sim::surfacePixel(s, x, y, c);
            unsigned char* p = &rgba[((size_t)y * w + x) * 4];
            p[0] = (unsigned char)(c >> 16);
            p[1] = (unsigned char)(c >> 8);
            p[2] = (unsigned char)c;
            p[3] = 255;
        }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return id;
}

bool SeeThrough(const Triangle& t) { return t.colour.a < 1; }

// Draws the triangles, those with one texture at a time; the texture's
// colours are lit through the material's colour, as the simulator does.
// See-through materials (opacity below 1) come last, blended over what
// stands behind them.
void DrawTriangles(std::vector<Triangle>& tris) {
    std::stable_sort(tris.begin(), tris.end(), [](const Triangle& a, const Triangle& b) {
        if (SeeThrough(a) != SeeThrough(b)) return SeeThrough(b);
        return std::less<SURFHANDLE>()(a.texture, b.texture);
    });
    std::map<SURFHANDLE, GLuint> uploaded;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    size_t k = 0;
    while (k < tris.size()) {
        SURFHANDLE tex = tris[k].texture;
        const bool seeThrough = SeeThrough(tris[k]);
        if (seeThrough) {
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
        }
        GLuint id = 0;
        if (tex) {
            auto it = uploaded.find(tex);
            id = it != uploaded.end() ? it->second : (uploaded[tex] = UploadTexture(tex));
        }
        if (id) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, id);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        glBegin(GL_TRIANGLES);
        for (; k < tris.size() && tris[k].texture == tex && SeeThrough(tris[k]) == seeThrough; k++) {
            const Triangle& t = tris[k];
            glColor4f(t.colour.r, t.colour.g, t.colour.b, std::max(0.0f, std::min(1.0f, t.colour.a)));
            for (const Vertex& p : t.v) {
                VECTOR3 n = ToGL(p.n), q = ToGL(p.p);
                glNormal3d(n.x, n.y, n.z);
                glTexCoord2f(p.tu, p.tv);
                glVertex3d(q.x, q.y, q.z);
            }
        }
        glEnd();
    }
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const auto& u : uploaded)
        if (u.second) glDeleteTextures(1, &u.second);
}

// The cockpit camera in the vessel frame: where the pilot's eye is, where it
// looks (the default direction turned azimuth right and elevation up) and
// which way is up on the picture.
void CockpitCamera(const sim::Vessel* v, const ViewSettings& settings, VECTOR3& eye, VECTOR3& look, VECTOR3& up) {
    eye = v->cameraOffset;
    VECTOR3 f = length(v->cameraDir) > 0 ? unit(v->cameraDir) : _V(0, 0, 1);
    VECTOR3 r = crossp(_V(0, 1, 0), f);
    r = length(r) > 1e-6 ? unit(r) : _V(1, 0, 0);
    VECTOR3 u = crossp(f, r);
    double az = settings.azimuth * PI / 180, el = settings.elevation * PI / 180;
    VECTOR3 level = r * std::sin(az) + f * std::cos(az);
    look = level * std::cos(el) + u * std::sin(el);
    up = u * std::cos(el) - level * std::sin(el);
}

// What is wrong with the settings of a view, or empty.
std::string SettingsProblem(const ViewSettings& settings) {
    if (settings.width < 16 || settings.height < 16 || settings.width > 4096 || settings.height > 4096)
        return "view size out of range";
    if (settings.cockpit && !(settings.fieldOfView >= 10 && settings.fieldOfView <= 90))
        return "cockpit field of view out of range (10 to 90 degrees)";
    return std::string();
}

// The radius about the vessel's origin that takes in every triangle.
double SceneRadius(const std::vector<Triangle>& tris) {
    double radius = 0.01;
    for (const Triangle& t : tris)
        for (const Vertex& p : t.v) radius = std::max(radius, length(p.p));
    return radius;
}

// Every other vessel within reach of v, where it stands: attached children,
// docked vessels and whatever else the camera takes in.
void AddNeighbours(sim::Vessel* v, VESSEL* vs, double reach, std::vector<Triangle>& tris) {
    MATRIX3 rv;
    vs->GetRotationMatrix(rv);
    for (const auto& other : sim::world().vessels) {
        sim::Vessel* u = other.get();
        VESSEL* us = sim::vesselInterface(u);
        if (u == v || !us || u->deleted) continue;
        VECTOR3 rel;
        us->GetRelativePos(vs->GetHandle(), rel);
        VECTOR3 offset = tmul(rv, rel);
        if (!(length(offset) < reach)) continue;
        MATRIX3 ru;
        us->GetRotationMatrix(ru);
        // rv^T * ru: the other vessel's frame seen in this vessel's frame.
        VECTOR3 cx = tmul(rv, _V(ru.m11, ru.m21, ru.m31)), cy = tmul(rv, _V(ru.m12, ru.m22, ru.m32)),
                cz = tmul(rv, _V(ru.m13, ru.m23, ru.m33));
        MATRIX3 toFrame = _M(cx.x, cy.x, cz.x, cx.y, cy.y, cz.y, cx.z, cy.z, cz.z);
        AddVessel(u, toFrame, offset, MESHVIS_EXTERNAL, tris);
    }
}

// Where a view is seen from (vessel frame), and its field.
struct Camera {
    VECTOR3 eye, target, up;
    double nearPlane, farPlane, fov;
};

// The camera of a view: from outside, at dist from the vessel's origin and
// looking at it, everything within reach in its depth range; or the
// cockpit camera.
Camera ViewCamera(const sim::Vessel* v, const ViewSettings& settings, double radius, double dist, double reach) {
    const VECTOR3 centre = _V(0, 0, 0);
    double el = settings.elevation * PI / 180, az = settings.azimuth * PI / 180;
    Camera c;
    c.eye = centre + _V(std::cos(el) * std::sin(az), std::sin(el), std::cos(el) * std::cos(az)) * dist;
    c.target = centre;
    c.up = _V(0, 1, 0);
    c.nearPlane = std::max(dist * 0.01, dist - 2 * radius);
    c.farPlane = dist + reach + 2 * radius;
    c.fov = kFieldOfView;
    if (settings.cockpit) {
        VECTOR3 look;
        CockpitCamera(v, settings, c.eye, look, c.up);
        c.target = c.eye + look;
        c.nearPlane = 0.02;
        c.farPlane = length(c.eye) + 2 * radius + 1;
        c.fov = settings.fieldOfView * PI / 180;
    }
    return c;
}

// An offscreen GL context drawing into buffer (w x h RGBA), made current;
// null with error set when there is none.
OSMesaContext OpenContext(std::vector<unsigned char>& buffer, int w, int h, std::string& error) {
    if (!LoadMesa().empty()) {
        error = LoadMesa();
        return nullptr;
    }
    OSMesaContext ctx = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
    if (!ctx) {
        error = "no offscreen GL context (OSMesa)";
        return nullptr;
    }
    if (!OSMesaMakeCurrent(ctx, buffer.data(), GL_UNSIGNED_BYTE, w, h)) {
        OSMesaDestroyContext(ctx);
        error = "the offscreen GL context cannot draw";
        return nullptr;
    }
    return ctx;
}

// One sun from above, to the left and behind the viewer, and an ambient
// term. The cockpit has a cabin light fixed in the cabin, above and behind
// the pilot, and more ambient light, whichever way the pilot looks (view:
// the camera's matrix).
void SetLights(bool cockpit, const double view[16]) {
    const VECTOR3 cabinLight = ToGL(_V(0.1, 0.8, -0.8));
    const GLfloat sun[4] = {-0.45f, 0.75f, 0.5f, 0},
                  cabin[4] = {(GLfloat)cabinLight.x, (GLfloat)cabinLight.y, (GLfloat)cabinLight.z, 0};
    const GLfloat diffuse[4] = {0.8f, 0.8f, 0.78f, 1}, ambient[4] = {0.3f, 0.3f, 0.32f, 1};
    const GLfloat cabinDiffuse[4] = {0.7f, 0.7f, 0.68f, 1}, cabinAmbient[4] = {0.4f, 0.4f, 0.4f, 1};
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    if (cockpit) glLoadMatrixd(view);  // the light's direction in the vessel frame
    glLightfv(GL_LIGHT0, GL_POSITION, cockpit ? cabin : sun);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, cockpit ? cabinDiffuse : diffuse);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, cockpit ? cabinAmbient : ambient);
    // Lit by the normals as the mesh gives them, whichever way a face winds.
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_NORMALIZE);
}

}  // namespace

bool renderView(sim::Vessel* v, const ViewSettings& settings, const std::string& pngFile, std::string& error) {
    VESSEL* vs = sim::vesselInterface(v);
    if (!vs || v->deleted) {
        error = "no such vessel";
        return false;
    }
    const std::string problem = SettingsProblem(settings);
    if (!problem.empty()) {
        error = problem;
        return false;
    }
    // The vessel itself frames the view.
    std::vector<Triangle> tris;
    AddVessel(v, identity(), _V(0, 0, 0), settings.cockpit ? MESHVIS_COCKPIT | MESHVIS_VC : MESHVIS_EXTERNAL, tris);
    if (tris.empty()) {
        error = settings.cockpit ? "the vessel has nothing to draw in cockpit view"
                                 : "the vessel has nothing to draw in external view";
        return false;
    }
    // The camera looks at the vessel's origin, as the simulator's external
    // camera does, from far enough to take in every part. The cockpit view
    // shows the cabin only.
    const double radius = SceneRadius(tris);
    const double dist = settings.distance > 0 ? settings.distance : radius / std::sin(kFieldOfView / 2) * 1.05;
    const double reach = dist + 4 * radius + 200;
    if (!settings.cockpit) AddNeighbours(v, vs, reach, tris);

    const int w = settings.width, h = settings.height;
    std::vector<unsigned char> buffer((size_t)w * h * 4);
    OSMesaContext ctx = OpenContext(buffer, w, h, error);
    if (!ctx) return false;
    glViewport(0, 0, w, h);
    glClearColor(0.10f, 0.12f, 0.16f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);

    const Camera cam = ViewCamera(v, settings, radius, dist, reach);
    double top = cam.nearPlane * std::tan(cam.fov / 2), right = top * w / h;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-right, right, -top, top, cam.nearPlane, cam.farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    double view[16];
    LookAt(ToGL(cam.eye), ToGL(cam.target), view, ToGL(cam.up));
    SetLights(settings.cockpit, view);
    glLoadMatrixd(view);
    DrawTriangles(tris);
    glFinish();
    OSMesaDestroyContext(ctx);

    if (!WritePng(buffer, w, h, pngFile)) {
        error = "cannot write " + pngFile;
        return false;
    }
    return true;
}

}  // namespace orlaq
