// Images: BMP and PNG files decoded into surfaces, DDS mesh textures, PNG
// files written from any surface, and the modules' bitmap resources.
//
// Bitmap resources: a module's resource id N (or resource name) is the file
// "<module file without .so>.res/N.bmp" (or N.png) beside the module, e.g.
// Modules/Skivra.res/101.bmp. BMP files may be 1, 4, 8 (palette), 24 or 32 bits
// per pixel, uncompressed.
#include <png.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "sim/draw/draw_internal.h"

using namespace sim::draw;

namespace sim {
namespace draw {

namespace {

// Image bytes are turned into surfaces of 0xRRGGBB pixels, and surfaces back into PNG files. BMP
// and PNG data is mostly routed by signature in decodeAny; the result is then registered by adopt
// and handed out as a surface handle, or moved by LoadBitmapA into a GDI bitmap object. DDS
// textures also keep a second copy of their pixels as loaded, which copyLoadedTexture reads. A
// file that cannot be opened reads as no bytes, which the decoders turn down, and failures reach
// the caller as null or false.
std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return {};
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Built byte by byte, so neither the machine's byte order nor alignment matters. The top byte is
// widened to unsigned first, as 0x80 or more shifted by 24 would not fit an int.
uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24); }

uint16_t le16(const unsigned char* p) { return (uint16_t)(p[0] | (p[1] << 8)); }

std::unique_ptr<Surface> decodeBMP(const std::vector<unsigned char>& b) {
    // 54 bytes are the 14 of the file header and the 40 of the smallest info header accepted, so
    // the fixed offsets read below lie inside the data.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return nullptr;
    uint32_t offset = le32(&b[10]), hsize = le32(&b[14]);
    if (hsize < 40 || 14 + (size_t)hsize > b.size()) return nullptr;
    // Held in 64 bits so that the most negative 32-bit height can still be negated. A negative
    // height means the rows are stored from the top down.
    int64_t w = (int32_t)le32(&b[18]), h = (int32_t)le32(&b[22]);
    int bpp = le16(&b[28]);
    uint32_t comp = le32(&b[30]), used = le32(&b[46]);
    bool topDown = h < 0;
    if (h < 0) h = -h;
    if (w <= 0 || h <= 0 || w > kMaxSurfaceSide || h > kMaxSurfaceSide) return nullptr;
    if (!(comp == 0 || (comp == 3 && bpp == 32))) return nullptr;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return nullptr;
    std::vector<uint32_t> palette;
    if (bpp <= 8) {
        // A count of 0 stands for the full palette, 16 entries at 4 bits per pixel.
        size_t n = used ? used : (1u << bpp);
        if (n > 256) return nullptr;
        // The palette follows the info header, whatever its size, in entries of four bytes: blue,
        // green, red and one not used.
        size_t at = 14 + hsize;
        if (at + n * 4 > b.size()) return nullptr;
        for (size_t i = 0; i < n; i++)
            palette.push_back(((uint32_t)b[at + 4 * i + 2] << 16) | (b[at + 4 * i + 1] << 8) | b[at + 4 * i]);
    }
    // Rows are padded to a multiple of four bytes: 10 pixels of 24 bits take 30 bytes, and (240 +
    // 31) / 32 * 4 gives 32.
    size_t stride = (((size_t)w * bpp + 31) / 32) * 4;
    // The offset is tested first, otherwise the subtraction could wrap round and let a short file
    // through.
    if (offset > b.size() || stride * h > b.size() - offset) return nullptr;
    auto s = std::make_unique<Surface>((int)w, (int)h);
    for (int y = 0; y < s->h; y++) {
        // Bottom-up files store the last row first: with a height of 3, y = 0 reads stored row 2.
        const unsigned char* row = &b[offset + stride * (topDown ? y : s->h - 1 - y)];
        for (int x = 0; x < s->w; x++) {
            uint32_t c;
            if (bpp == 24)
                c = (row[3 * x + 2] << 16) | (row[3 * x + 1] << 8) | row[3 * x];
            else if (bpp == 32)
                c = (row[4 * x + 2] << 16) | (row[4 * x + 1] << 8) | row[4 * x];
            else {
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 and x
                // = 1 by 0; at 1 bit, x = 10 is in byte 1, shifted by 5.
                int per = 8 / bpp, shift = 8 - bpp * (x % per + 1);
                size_t idx = (row[x / per] >> shift) & ((1 << bpp) - 1);
                // A file may hold fewer palette entries than its pixels can name; an index past
                // the end is drawn black.
                c = idx < palette.size() ? palette[idx] : 0;
            }
            s->px[(size_t)y * s->w + x] = c;
        }
    }
    return s;
}

std::unique_ptr<Surface> decodePNG(const std::vector<unsigned char>& bytes) {
    if (bytes.empty()) return nullptr;
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return nullptr;
    // The size is checked from the header alone, before a buffer is allocated for it.
    if (img.width == 0 || img.height == 0 || img.width > (unsigned)kMaxSurfaceSide ||
        img.height > (unsigned)kMaxSurfaceSide) {
        png_image_free(&img);
        return nullptr;
    }
    // Set between the two read steps, this makes libpng convert any PNG to three bytes per pixel,
    // the layout the loop below relies on.
    img.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> buf(PNG_IMAGE_SIZE(img));
    // With no background given, libpng blends transparent pixels onto what the buffer holds, here
    // zeros, so they come out over black.
    if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) {
        png_image_free(&img);
        return nullptr;
    }
    auto s = std::make_unique<Surface>((int)img.width, (int)img.height);
    for (size_t i = 0; i < s->px.size(); i++) s->px[i] = (buf[3 * i] << 16) | (buf[3 * i + 1] << 8) | buf[3 * i + 2];
    return s;
}

// A BMP or PNG image, told apart by its signature.
std::unique_ptr<Surface> decodeAny(const std::vector<unsigned char>& b) {
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') return decodeBMP(b);
    if (b.size() >= 8 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') return decodePNG(b);
    return nullptr;
}

std::unique_ptr<Surface> loadImage(const std::string& file) {
    if (file.empty() || !fileExists(file)) return nullptr;
    return decodeAny(readFile(file));
}

// Ownership passes from the pointer to ds().surfaces. Null goes straight through, so a failed
// decode can be handed in unchecked.
Surface* adopt(std::unique_ptr<Surface> s) {
    if (!s) return nullptr;
    Surface* p = s.release();
    ds().surfaces.insert(p);
    return p;
}

// The file of a loaded module, from the instance handle the host gave it.
std::string modulePath(HINSTANCE h) {
    // Without this test a null handle would match a module whose dl is null.
    if (!h) return std::string();
    for (auto& m : world().modules) {
        if ((void*)m.second.get() == (void*)h || m.second->dl == (void*)h) return m.second->path;
    }
    return std::string();
}

}  // namespace

// Only regular files count; a directory of that name gives false.
bool fileExists(const std::string& f) {
    struct stat st;
    return stat(f.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace draw

SURFHANDLE textureSurface(const std::string& texName, const std::string& user) {
    const std::string hostPath = "Textures\\" + texName;
    const std::string path = resolvePath(hostPath);
    if (path.empty() || !fileExists(path)) {
        world().report(hostPath, 0, "texture not found (named by " + user + ")");
        return nullptr;
    }
    std::vector<unsigned char> bytes = readFile(path);
    DdsImage img;
    std::string error;
    if (!decodeDDS(bytes.data(), bytes.size(), img, error)) {
        world().report(hostPath, 0, "texture not read (named by " + user + "): " + error);
        return nullptr;
    }
    Surface* tex = adopt(std::make_unique<Surface>(img.w, img.h));
    for (size_t i = 0; i < tex->px.size(); i++) tex->px[i] = img.px[i] & 0xFFFFFF;
    // Later painting changes px but not this copy. Its matching size is also how copyLoadedTexture
    // knows a surface that came from a texture file.
    tex->loaded = tex->px;
    return tex;
}

// Copies the part of tex at x, y, as it was read from the file, to the top left corner of dst. A
// part that does not fit in either surface is refused whole, not clipped.
bool copyLoadedTexture(SURFHANDLE dst, SURFHANDLE tex, int x, int y, int w, int h) {
    Surface* t = surfaceOf(tex);
    Surface* d = surfaceOf(dst);
    if (!t || !d || t->loaded.size() != t->px.size()) return false;
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > t->w || y + h > t->h || w > d->w || h > d->h) return false;
    // Calls collected for d, or reading from it, must be drawn before its pixels change, or they
    // would land on top of the copy or pick up the new pixels.
    settleWrite(d);
    for (int r = 0; r < h; r++) {
        auto from = t->loaded.begin() + (long)(y + r) * t->w + x;
        std::copy(from, from + w, d->px.begin() + (long)r * d->w);
    }
    d->mark(0, 0, w, h);
    return true;
}

bool writePNG(SURFHANDLE h, const std::string& file) {
    Surface* s = surfaceOf(h);
    if (!s || file.empty()) return false;
    // Calls still collected for this surface are not in px yet; without this the file would lack
    // them.
    settleRead(s);
    std::vector<unsigned char> buf(s->px.size() * 3);
    for (size_t i = 0; i < s->px.size(); i++) {
        buf[3 * i] = (s->px[i] >> 16) & 0xFF;
        buf[3 * i + 1] = (s->px[i] >> 8) & 0xFF;
        buf[3 * i + 2] = s->px[i] & 0xFF;
    }
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = (png_uint_32)s->w;
    img.height = (png_uint_32)s->h;
    img.format = PNG_FORMAT_RGB;
    FileWrite out(file);
    bool ok = out.file() && png_image_write_to_stdio(&img, out.file(), 0, buf.data(), 0, nullptr) != 0;
    png_image_free(&img);
    // The commit is reached only when the whole image was written.
    return ok && out.commit();
}

SURFHANDLE readPNG(const std::string& file) {
    if (!fileExists(file)) return nullptr;
    // Goes to the PNG decoder directly, so a BMP under this name gives null.
    return adopt(decodePNG(readFile(file)));
}

SURFHANDLE decodeImage(const unsigned char* data, size_t size) {
    if (!data || !size) return nullptr;
    return adopt(decodeAny(std::vector<unsigned char>(data, data + size)));
}

}  // namespace sim

using namespace sim;

HBITMAP LoadBitmapA(HINSTANCE hInstance, LPCSTR name) {
    std::string path = modulePath(hInstance);
    if (path.empty() || !name) return nullptr;
    char res[64];
    uintptr_t id = reinterpret_cast<uintptr_t>(name);
    // Values below 0x10000 are resource ids carried in the pointer itself and must not be read as
    // text.
    if (id < 0x10000) {
        std::snprintf(res, sizeof res, "%u", (unsigned)id);
    } else {
        // A named resource: only plain file-name characters are taken.
        size_t n = 0;
        for (const char* p = name; *p && n + 1 < sizeof res; p++) {
            char c = *p;
            // Slashes and dots are refused, so the name cannot lead out of the module's .res
            // directory.
            if (!(std::isalnum((unsigned char)c) || c == '_' || c == '-')) return nullptr;
            res[n++] = c;
        }
        res[n] = 0;
        if (!n) return nullptr;
    }
    std::string base = path;
    size_t dot = base.find_last_of('.'), sep = base.find_last_of('/');
    // The extension is cut only if the dot comes after the last slash: Modules/Skivra.so becomes
    // Modules/Skivra, while a dot in a directory name is left alone.
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) base.resize(dot);
    std::unique_ptr<Surface> img;
    for (const char* ext : {".bmp", ".png"}) {
        // The BMP is tried first; the PNG is used when the BMP is absent or does not decode.
        if (!img) img = loadImage(base + ".res/" + res + ext);
    }
    if (!img) return nullptr;
    // Made only once the image is decoded, so a failed load leaves no object behind.
    GdiObject* o = ds().objects.make();
    o->kind = Kind::Bitmap;
    o->bitmap = std::move(img);
    return reinterpret_cast<HBITMAP>(o);
}
