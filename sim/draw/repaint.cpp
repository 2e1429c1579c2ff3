// Repaints: the drawing calls of a surface painted again every frame are
// collected, and drawn at the end unless they would draw the pixels the
// surface already holds (draw_internal.h tells when).
#include "sim/draw/draw_internal.h"

using namespace sim::draw;

namespace sim {
namespace draw {

Repaint theRepaint;
Box theClip{-kNoClip, -kNoClip, kNoClip, kNoClip};

namespace {

// One collected call, read back from its bytes.
struct Call {
    Paint kind = Paint::Clear;
    int v[6] = {};  // the rectangle, line or copy numbers, in the order collected
    DWORD colour = 0;
    int width = 0;  // a line's pen
    TextStyle st;
    const char* text = nullptr;
    int len = 0;
    const Surface* src = nullptr;
};

// Reads the call at p into c; the next call's bytes follow.
const unsigned char* readCall(const unsigned char* p, Call& c) {
    c.kind = (Paint)*p++;
    switch (c.kind) {
    case Paint::Clear:
        break;
    case Paint::Fill:
        for (int i = 0; i < 4; i++) c.v[i] = getField<int>(p);
        c.colour = getField<DWORD>(p);
        break;
    case Paint::Line:
        for (int i = 0; i < 4; i++) c.v[i] = getField<int>(p);
        c.colour = getField<DWORD>(p);
        c.width = getField<int>(p);
        break;
    case Paint::Text:
        c.st.face = getField<FT_Face>(p);
        c.st.em = getField<int>(p);
        c.st.ascent = getField<int>(p);
        c.st.cell = getField<int>(p);
        c.st.bkMode = getField<int>(p);
        c.st.bk = getField<DWORD>(p);
        c.st.colour = getField<DWORD>(p);
        c.v[0] = getField<int>(p);
        c.v[1] = getField<int>(p);
        c.len = getField<int>(p);
        c.text = reinterpret_cast<const char*>(p);
        p += c.len;
        break;
    case Paint::Blit:
        c.src = getField<const Surface*>(p);
        getField<unsigned long long>(p);  // its version, for the comparison
        for (int i = 0; i < 6; i++) c.v[i] = getField<int>(p);
        c.colour = getField<DWORD>(p);  // the colour key
        break;
    }
    return p;
}

void drawCall(Surface* s, const Call& c) {
    switch (c.kind) {
    case Paint::Clear:
        s->clearDrawn();
        break;
    case Paint::Fill:
        fillRect(s, c.v[0], c.v[1], c.v[2], c.v[3], c.colour);
        break;
    case Paint::Line:
        drawLine(s, c.v[0], c.v[1], c.v[2], c.v[3], c.colour, c.width);
        break;
    case Paint::Text:
        textRaw(s, c.st, c.v[0], c.v[1], c.text, c.len);
        break;
    case Paint::Blit:
        blitRaw(s, c.src, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5], c.colour, nullptr);
        break;
    }
}

Box onSurface(const Surface* s, long long l, long long t, long long r, long long b) {
    Box x{(int)std::max(l, 0LL), (int)std::max(t, 0LL), (int)std::min(r, (long long)s->w),
          (int)std::min(b, (long long)s->h)};
    return x.empty() ? Box() : x;
}

// The pixels of s a call may write (more is allowed, never less).
Box callBox(const Surface* s, const Call& c) {
    switch (c.kind) {
    case Paint::Clear:
        return onSurface(s, 0, 0, s->w, s->h);
    case Paint::Fill:
        return onSurface(s, c.v[0], c.v[1], c.v[2], c.v[3]);
    case Paint::Line: {
        // The pen's square around each point of the line.
        const long long m = (long long)std::max(c.width, 1) + 1;
        return onSurface(s, std::min(c.v[0], c.v[2]) - m, std::min(c.v[1], c.v[3]) - m,
                         (long long)std::max(c.v[0], c.v[2]) + m + 1, (long long)std::max(c.v[1], c.v[3]) + m + 1);
    }
    case Paint::Text: {
        Box b = textBox(c.st, c.v[0], c.v[1], c.text, c.len);
        return onSurface(s, b.l, b.t, b.r, b.b);
    }
    case Paint::Blit:
        return onSurface(s, c.v[0], c.v[1], (long long)c.v[0] + c.v[4], (long long)c.v[1] + c.v[5]);
    }
    return Box();
}

// The calls of one repaint: where each one's bytes start, and one past the last.
void splitCalls(const std::vector<unsigned char>& bytes, size_t used, std::vector<const unsigned char*>& at) {
    at.clear();
    const unsigned char *p = bytes.data(), *end = p + used;
    Call c;
    while (p < end) {
        at.push_back(p);
        p = readCall(p, c);
    }
    at.push_back(end);
}

bool sameCall(const std::vector<const unsigned char*>& a, size_t i, const std::vector<const unsigned char*>& b,
              size_t j) {
    const size_t n = (size_t)(a[i + 1] - a[i]);
    return n == (size_t)(b[j + 1] - b[j]) && std::memcmp(a[i], b[j], n) == 0;
}

Box callBoxAt(const Surface* s, const std::vector<const unsigned char*>& at, size_t i) {
    Call c;
    readCall(at[i], c);
    return callBox(s, c);
}

// Joins boxes that meet until none do, each into the box around both.
void joinBoxes(std::vector<Box>& boxes) {
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < boxes.size(); i++)
            for (size_t j = i + 1; j < boxes.size(); j++) {
                if (!boxes[i].meets(boxes[j])) continue;
                Box& a = boxes[i];
                const Box& b = boxes[j];
                a = Box{std::min(a.l, b.l), std::min(a.t, b.t), std::max(a.r, b.r), std::max(a.b, b.b)};
                boxes.erase(boxes.begin() + (long)j);
                joined = true;
                j = i;
            }
    }
}

}  // namespace

// The collected calls of s drawn only where they differ from those of the
// memo, which s shows as drawn. A pixel that neither a changed call of the
// last frame nor one of this frame can write sees the same calls in the same
// order as before, and holds what they draw; the others are drawn again
// with every call over them, in order, from the first (which covers the
// whole surface). False, drawing nothing, when the changes cover so much of
// the surface that drawing it all costs less.
bool drawChanged(Surface* s, RepaintMemo& last) {
    Repaint& r = repaint();
    static std::vector<const unsigned char*> was, is;
    static std::vector<Box> boxes, wasBox, isBox;
    splitCalls(last.calls, last.calls.size(), was);
    splitCalls(r.calls, r.used, is);
    const size_t nw = was.size() - 1, ni = is.size() - 1;
    size_t head = 0, tail = 0;
    while (head < nw && head < ni && sameCall(was, head, is, head)) head++;
    while (tail < nw - head && tail < ni - head && sameCall(was, nw - 1 - tail, is, ni - 1 - tail)) tail++;
    if (head == 0) return false;  // the call under all the others changed
    // Where the last calls drew: kept with them, else worked out again.
    wasBox.resize(nw);
    if (last.boxes.size() == 4 * nw)
        for (size_t i = 0; i < nw; i++) {
            const int* k = &last.boxes[4 * i];
            wasBox[i] = Box{k[0], k[1], k[2], k[3]};
        }
    else
        for (size_t i = 0; i < nw; i++) wasBox[i] = callBoxAt(s, was, i);
    // Equal calls draw in equal rectangles; only the changed ones are worked
    // out, side by side with the last ones when as many changed on each side.
    const bool pairs = nw == ni;
    isBox.resize(ni);
    boxes.clear();
    for (size_t i = 0; i < ni; i++) {
        const bool changed = i >= head && i < ni - tail && !(pairs && sameCall(was, i, is, i));
        isBox[i] = !changed ? wasBox[i < head || pairs ? i : i - ni + nw] : callBoxAt(s, is, i);
        if (changed) boxes.push_back(isBox[i]);
    }
    for (size_t i = head; i < nw - tail; i++)
        if (!pairs || !sameCall(was, i, is, i)) boxes.push_back(wasBox[i]);
    boxes.erase(std::remove_if(boxes.begin(), boxes.end(), [](const Box& b) { return b.empty(); }), boxes.end());
    joinBoxes(boxes);
    long long area = 0;
    for (const Box& b : boxes) area += (long long)(b.r - b.l) * (b.b - b.t);
    if (2 * area > (long long)s->w * s->h) return false;
    r.surf = nullptr;  // from here every call draws
    for (const Box& b : boxes) {
        theClip = b;
        Call c;
        for (size_t i = 0; i < ni; i++) {
            if (i > 0 && !isBox[i].meets(b)) continue;
            readCall(is[i], c);
            drawCall(s, c);
        }
    }
    theClip = Box{-kNoClip, -kNoClip, kNoClip, kNoClip};
    last.boxes.clear();
    for (const Box& b : isBox) last.boxes.insert(last.boxes.end(), {b.l, b.t, b.r, b.b});
    return true;
}

// Draws the collected calls and ends the repaint.
void drawCollected() {
    Repaint& r = repaint();
    Surface* s = r.surf;
    r.surf = nullptr;  // from here every call draws
    if (!s) return;
    const unsigned char *p = r.calls.data(), *end = p + r.used;
    Call c;
    while (p < end) {
        p = readCall(p, c);
        drawCall(s, c);
    }
}

// Before s is read: the calls collected for it are drawn.
void settleRead(const Surface* s) {
    if (collects(s)) drawCollected();
}

// Before s is written other than through a collected call: the calls
// collected for it, or reading it, are drawn.
void settleWrite(const Surface* s) {
    Repaint& r = repaint();
    if (!r.surf || !s) return;
    if (s == r.surf || std::find(r.sources.begin(), r.sources.end(), s) != r.sources.end()) drawCollected();
}

// A collected call, its fields and then `more` bytes of text; the first
// call tells whether the repaint covers the surface.
void collect(Paint c, bool coversAll, const CallFields& f, const char* more, size_t moreLen) {
    Repaint& r = repaint();
    if (r.used == 0) r.covers = coversAll;
    const size_t n = 1 + f.n + moreLen;
    if (r.used + n > r.calls.size()) r.calls.resize(std::max(2 * r.calls.size(), r.used + n + 256));
    unsigned char* p = r.calls.data() + r.used;
    *p = (unsigned char)c;
    std::memcpy(p + 1, f.bytes, f.n);
    if (moreLen) std::memcpy(p + 1 + f.n, more, moreLen);
    r.used += n;
}

}  // namespace draw

void beginRepaint(SURFHANDLE surf, bool clearFirst) { draw::beginRepaintOf(draw::surfaceOf(surf), clearFirst); }

bool endRepaint(SURFHANDLE surf, RepaintMemo* memo) { return draw::endRepaintOf(draw::surfaceOf(surf), memo); }

namespace draw {

void beginRepaintOf(Surface* s, bool clearFirst) {
    drawCollected();  // a repaint still open is drawn as it stands
    Repaint& r = repaint();
    r.surf = s;
    r.covers = false;
    r.used = 0;
    r.sources.clear();
    if (r.surf && clearFirst) collect(Paint::Clear, true, CallFields());
}

bool endRepaintOf(Surface* s, RepaintMemo* memo) {
    Repaint& r = repaint();
    if (!s || r.surf != s) {
        // Drawn already (something read it) or gone: nothing to keep.
        if (memo) memo->valid = false;
        return true;
    }
    r.calls.resize(r.used);  // shrinking keeps the capacity
    if (memo && memo->valid && r.covers && memo->version == s->version && memo->calls == r.calls) {
        r.surf = nullptr;
        return false;
    }
    if (!(memo && memo->valid && r.covers && memo->version == s->version && drawChanged(s, *memo))) {
        drawCollected();
        if (memo) memo->boxes.clear();  // worked out when they are needed
    }
    if (memo) {
        memo->calls.swap(r.calls);
        memo->version = s->version;
        memo->valid = r.covers;
    }
    return true;
}

}  // namespace draw
}  // namespace sim
