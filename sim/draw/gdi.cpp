// GDI: the fonts, pens, brushes and stock objects the modules paint with,
// device context settings, and text, rectangles and lines drawn through a
// device context.
#include "sim/draw/draw_internal.h"

using namespace sim::draw;

namespace sim {
namespace draw {

namespace {

// Handles given to the modules are addresses of GdiObject records, either made in ds().objects or
// held in the stock array that initStock fills on first use. SelectObject puts such an address
// into a slot of the device context, and Rectangle, LineTo and TextOutA draw with what the context
// holds at that moment. Colours come in as COLORREF, red in the low byte, and are kept as
// 0xRRGGBB: RGB(255, 128, 0) is 0x0080FF outside and 0xFF8000 inside. A context only points at its
// objects, so DeleteObject refuses one that a live context still holds.
DWORD fromColorref(COLORREF c) { return ((DWORD)GetRValue(c) << 16) | ((DWORD)GetGValue(c) << 8) | GetBValue(c); }

COLORREF toColorref(DWORD c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// The stock objects GetStockObject hands out, by id. The ids without an
// entry keep the Bitmap kind, which marks a slot without an object.
struct StockEntry {
    int id;
    Kind kind;
    DWORD colour;  // brushes and pens
    // Set for NULL_BRUSH and NULL_PEN: real objects that can be selected, but Rectangle and LineTo
    // draw nothing with them.
    bool null;
    const char* face;  // fonts
};
const StockEntry kStockObjects[] = {
    {WHITE_BRUSH, Kind::Brush, 0xFFFFFF, false, nullptr},
    {kLightGreyBrush, Kind::Brush, 0xC0C0C0, false, nullptr},
    {kGreyBrush, Kind::Brush, 0x808080, false, nullptr},
    {kDarkGreyBrush, Kind::Brush, 0x404040, false, nullptr},
    {BLACK_BRUSH, Kind::Brush, 0x000000, false, nullptr},
    {NULL_BRUSH, Kind::Brush, 0, true, nullptr},
    {WHITE_PEN, Kind::Pen, 0xFFFFFF, false, nullptr},
    {BLACK_PEN, Kind::Pen, 0x000000, false, nullptr},
    {NULL_PEN, Kind::Pen, 0, true, nullptr},
    {kOemFixedFont, Kind::Font, 0, false, "Courier New"},
    {kAnsiFixedFont, Kind::Font, 0, false, "Courier New"},
    {kAnsiVarFont, Kind::Font, 0, false, "Arial"},
    {kSystemFont, Kind::Font, 0, false, "Arial"},
    {kDeviceDefaultFont, Kind::Font, 0, false, "Arial"},
    {kDefaultPalette, Kind::Font, 0, false, "Arial"},
    {kSystemFixedFont, Kind::Font, 0, false, "Courier New"},
    {kDefaultGuiFont, Kind::Font, 0, false, "Arial"},
};

// Contexts no longer live are passed over, so what they last held does not block a delete.
bool selectedAnywhere(GdiObject* o) {
    for (DC* d : ds().dcs)
        if (d->live && (d->font == o || d->pen == o || d->brush == o)) return true;
    return false;
}

}  // namespace

void initStock() {
    DrawState& s = ds();
    if (s.stockReady) return;
    for (GdiObject& o : s.stock) {
        o.stock = true;
        o.kind = Kind::Bitmap;  // no object in this slot
    }
    for (const StockEntry& e : kStockObjects) {
        // The id is used as an index without a check, so each id in the table must lie inside the
        // stock array.
        GdiObject& o = s.stock[e.id];
        if (e.kind == Kind::Font) {
            // A font's kind is left to setupFont; a slot still marked Bitmap would come back from
            // stockObject as null.
            setupFont(&o, 16, false, false, e.face);
            continue;
        }
        o.kind = e.kind;
        o.colour = e.colour;
        o.null = e.null;
        if (e.kind == Kind::Pen) o.style = e.null ? PS_NULL : PS_SOLID;
    }
    s.stockReady = true;
}

GdiObject* stockObject(int id) {
    initStock();
    // The range is tested before the slot is read, since the id comes straight from the module.
    if (id < 0 || id >= kStockCount || ds().stock[id].kind == Kind::Bitmap) return nullptr;
    return &ds().stock[id];
}

}  // namespace draw
}  // namespace sim

using namespace sim;

HFONT CreateFontA(int height, int, int, int, int weight, DWORD italic, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                  DWORD, LPCSTR face) {
    GdiObject* o = ds().objects.make();
    char name[64] = {0};
    // A face name is cut to 63 characters; a null or empty one leaves name empty, and Arial is
    // used below.
    for (size_t i = 0; face && face[i] && i + 1 < sizeof name; i++) name[i] = face[i];
    // The weight is reduced to bold or not: 500 gives a regular face, 600 and 700 a bold one.
    setupFont(o, std::max(-2000, std::min(2000, height)), weight >= FW_SEMIBOLD, italic != 0,
              name[0] ? name : "Arial");
    return reinterpret_cast<HFONT>(o);
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    GdiObject* o = ds().objects.make();
    o->kind = Kind::Pen;
    o->style = style;
    o->null = style == PS_NULL;
    // A width of 0 becomes 1, and 100 becomes 64.
    o->width = std::max(1, std::min(width, 64));
    o->colour = fromColorref(colour);
    return reinterpret_cast<HPEN>(o);
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    GdiObject* o = ds().objects.make();
    o->kind = Kind::Brush;
    o->colour = fromColorref(colour);
    return reinterpret_cast<HBRUSH>(o);
}

HGDIOBJ GetStockObject(int id) { return reinterpret_cast<HGDIOBJ>(stockObject(id)); }

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
    DC* d = dcOf(hdc);
    GdiObject* o = objectOf(obj);
    if (!d || !o) return nullptr;
    GdiObject** slot = o->kind == Kind::Font ? &d->font : o->kind == Kind::Pen ? &d->pen
                                                      : o->kind == Kind::Brush ? &d->brush : nullptr;
    // A bitmap has no slot here, so selecting one fails and leaves the context as it was.
    if (!slot) return nullptr;
    GdiObject* old = *slot;
    *slot = o;
    // The caller needs the old object to select it back later. A slot that was empty also gives
    // null, the same as a failure.
    return reinterpret_cast<HGDIOBJ>(old);
}

BOOL DeleteObject(HGDIOBJ obj) {
    GdiObject* o = objectOf(obj);
    if (!o) return FALSE;
    // Stock objects are shared, so they report success and stay. The HUD's own pen and font carry
    // the same flag.
    if (o->stock) return TRUE;
    if (selectedAnywhere(o)) return FALSE;  // still selected into a device context
    ds().objects.release(o);
    return TRUE;
}

int SetBkMode(HDC hdc, int mode) {
    DC* d = dcOf(hdc);
    if (!d || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int old = d->bkMode;
    d->bkMode = mode;
    return old;
}

COLORREF SetTextColor(HDC hdc, COLORREF colour) {
    DC* d = dcOf(hdc);
    // No stored colour can be mistaken for this value, because toColorref leaves the top byte
    // zero.
    if (!d) return 0xFFFFFFFF;
    COLORREF old = toColorref(d->text);
    d->text = fromColorref(colour);
    return old;
}

COLORREF SetBkColor(HDC hdc, COLORREF colour) {
    DC* d = dcOf(hdc);
    if (!d) return 0xFFFFFFFF;
    COLORREF old = toColorref(d->bk);
    d->bk = fromColorref(colour);
    return old;
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int len) {
    DC* d = dcOf(hdc);
    if (!d || !d->surf || !text || len < 0) return FALSE;
    // The length may run past the terminator; the text is cut there, and no more than len bytes
    // are looked at.
    len = (int)strnlen(text, (size_t)len);
    // drawHUD hands this list to its frame; drawStandardHUD turns the logging off around its own
    // lines.
    if (d->logText) {
        DrawnText t;
        t.x = x;
        t.y = y;
        t.text.assign(text, (size_t)len);
        d->texts.push_back(t);
    }
    drawText(d, x, y, text, len);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DC* d = dcOf(hdc);
    if (!d || !d->surf) return FALSE;
    left = clampCoord(left);
    top = clampCoord(top);
    right = clampCoord(right);
    bottom = clampCoord(bottom);
    // Corners may come in any order; the border width below needs sides that are not negative.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    Surface* s = d->surf;
    if (d->brush && !d->brush->null) fillRect(s, left, top, right, bottom, d->brush->colour);
    if (d->pen && !d->pen->null) {
        // The border lies inside the rectangle, so the pen may not be wider than the shorter side:
        // a pen of 6 on a 10 by 4 rectangle draws 4. An empty side still gives 1.
        int w = std::min(d->pen->width, std::max(1, std::min(right - left, bottom - top)));
        DWORD c = d->pen->colour;
        fillRect(s, left, top, right, top + w, c);
        fillRect(s, left, bottom - w, right, bottom, c);
        fillRect(s, left, top, left + w, bottom, c);
        fillRect(s, right - w, top, right, bottom, c);
    }
    return TRUE;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT oldPoint) {
    DC* d = dcOf(hdc);
    if (!d) return FALSE;
    if (oldPoint) {
        oldPoint->x = d->x;
        oldPoint->y = d->y;
    }
    d->x = x;
    d->y = y;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    DC* d = dcOf(hdc);
    if (!d || !d->surf) return FALSE;
    if (d->pen && !d->pen->null) drawLine(d->surf, d->x, d->y, x, y, d->pen->colour, d->pen->width);
    // The position moves even when no pen draws, so that the next LineTo starts from the right
    // point.
    d->x = x;
    d->y = y;
    return TRUE;
}
