"""Writes meshes in the simulator's .msh text format for the generators of
the vessels' meshes (skivra/tools, dovrane/tools, stack/tools), and builds
their shapes: boxes, lofts through cross-sections, extruded plates and
frustums.

A shape is a Part: vertices (position, normal, texture coordinates) and
triangles. Every closed part is wound so that each triangle's vertices
a, b, c give (b - a) x (c - a) along the outward normal, the order the
simulator's left-handed frame draws as the front face; normals point out
of the part.
"""
import math


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def _scale(a, k):
    return (a[0] * k, a[1] * k, a[2] * k)


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def _unit(a):
    n = math.sqrt(_dot(a, a))
    return (a[0] / n, a[1] / n, a[2] / n) if n > 0 else (0.0, 0.0, 0.0)


def lerp(a, b, f):
    return tuple(x + (y - x) * f for x, y in zip(a, b))


class Part:
    """Vertices [(x, y, z, nx, ny, nz, u, v)] and triangles [(i, j, k)]."""

    def __init__(self):
        self.verts = []
        self.tris = []

    def add(self, other):
        base = len(self.verts)
        self.verts += other.verts
        self.tris += [(a + base, b + base, c + base) for a, b, c in other.tris]
        return self

    def signed_volume(self):
        vol = 0.0
        for a, b, c in self.tris:
            vol += _dot(self.verts[a][:3], _cross(self.verts[b][:3], self.verts[c][:3]))
        return vol / 6.0

    def flip(self):
        self.tris = [(a, c, b) for a, b, c in self.tris]
        self.verts = [v[:3] + (-v[3], -v[4], -v[5]) + v[6:] for v in self.verts]
        return self

    def outward(self):
        """Winds a closed part outward (positive volume), normals to match."""
        if self.signed_volume() < 0:
            self.flip()
        return self


def _flat(polys):
    """A part of flat faces: each polygon (convex, listed in order) its own
    vertices with the face's normal."""
    p = Part()
    for poly in polys:
        n = (0.0, 0.0, 0.0)
        for i in range(1, len(poly) - 1):
            n = _add(n, _cross(_sub(poly[i], poly[0]), _sub(poly[i + 1], poly[0])))
        n = _unit(n)
        base = len(p.verts)
        for q in poly:
            p.verts.append(tuple(q) + n + (0.0, 0.0))
        p.tris += [(base, base + i, base + i + 1) for i in range(1, len(poly) - 1)]
    return p


def _smooth(points, tris, crease=50.0):
    """A part from shared points: each corner's normal the mean of the
    normals of the triangles around its point that lie within `crease`
    degrees of its own triangle, so edges sharper than that stay sharp."""
    fn = [_cross(_sub(points[b], points[a]), _sub(points[c], points[a])) for a, b, c in tris]
    around = [[] for _ in points]
    for t, tri in enumerate(tris):
        for i in tri:
            around[i].append(t)
    limit = math.cos(math.radians(crease))
    part, index = Part(), {}
    for t, tri in enumerate(tris):
        own = _unit(fn[t])
        corners = []
        for i in tri:
            n = (0.0, 0.0, 0.0)
            for s in around[i]:
                if _dot(_unit(fn[s]), own) >= limit:
                    n = _add(n, fn[s])
            n = _unit(n) if _dot(n, n) > 0 else own
            key = (i, round(n[0], 4), round(n[1], 4), round(n[2], 4))
            if key not in index:
                index[key] = len(part.verts)
                part.verts.append(tuple(points[i]) + n + (0.0, 0.0))
            corners.append(index[key])
        if len(set(corners)) == 3:
            part.tris.append(tuple(corners))
    return part


def _centre(points):
    return _scale(tuple(map(sum, zip(*points))), 1.0 / len(points))


def _volume(points, tris):
    return sum(_dot(points[a], _cross(points[b], points[c])) for a, b, c in tris) / 6.0


def loft(rings, crease=50.0, cap="fan"):
    """A closed solid through cross-sections: rings of the same number of
    points, in order along the part. The ends are capped: "fan" from the
    ring's centre for a ring star-shaped about it, "strip" for a thin shell
    whose ring runs out along one face and back along the other. Normals
    are smooth across edges flatter than `crease` degrees."""
    n = len(rings[0])
    points = [tuple(q) for ring in rings for q in ring]
    centres = [_centre(ring) for ring in rings]
    sides = []
    for i in range(len(rings) - 1):
        for j in range(n):
            a, b = i * n + j, i * n + (j + 1) % n
            c, d = b + n, a + n
            sides += [(a, b, c), (a, c, d)]
    caps = []
    for r, nb in ((0, 1), (len(rings) - 1, len(rings) - 2)):
        away = _sub(centres[r], centres[nb])
        if cap == "strip":
            m = n // 2
            quads = [(j, j + 1, n - 2 - j, n - 1 - j) for j in range(m - 1)]
            tris = []
            for q in quads:
                a, b, c, d = (r * n + k for k in q)
                tris += [(a, b, c), (a, c, d)]
        else:
            c = len(points)
            points.append(centres[r])
            tris = [(c, r * n + j, r * n + (j + 1) % n) for j in range(n)]
        for a, b, c in tris:
            nrm = _cross(_sub(points[b], points[a]), _sub(points[c], points[a]))
            caps.append((a, b, c) if _dot(nrm, away) >= 0 else (a, c, b))
    if _volume(points, sides + caps) < 0:
        sides = [(a, c, b) for a, b, c in sides]
    return _smooth(points, sides + caps, crease)


def prism(outline, offset):
    """A closed solid from a flat convex outline (points in order) and the
    same outline moved by `offset`: plates, fins, doors."""
    top = [_add(q, offset) for q in outline]
    m = len(outline)
    polys = [list(outline), top]
    for i in range(m):
        j = (i + 1) % m
        polys.append([outline[i], top[i], top[j], outline[j]])
    centre = _centre(list(outline) + top)
    faces = []
    for poly in polys:
        nrm = (0.0, 0.0, 0.0)
        for i in range(1, len(poly) - 1):
            nrm = _add(nrm, _cross(_sub(poly[i], poly[0]), _sub(poly[i + 1], poly[0])))
        faces.append(poly if _dot(nrm, _sub(_centre(poly), centre)) >= 0 else list(reversed(poly)))
    return _flat(faces)


def plate(outline, normal, thickness):
    """A plate of the given thickness whose mid-surface is the flat convex
    outline, thick along `normal`."""
    h = _scale(_unit(normal), thickness / 2.0)
    return prism([_sub(q, h) for q in outline], _scale(h, 2))


def frustum(p0, p1, r0, r1, sides=16):
    """A closed cone frustum (or cylinder) from p0 (radius r0) to p1 (r1)."""
    axis = _unit(_sub(p1, p0))
    helper = (1.0, 0.0, 0.0) if abs(axis[0]) < 0.9 else (0.0, 1.0, 0.0)
    e1 = _unit(_cross(axis, helper))
    e2 = _cross(axis, e1)
    rings = []
    for centre, r in ((p0, r0), (p1, r1)):
        rings.append([_add(centre, _add(_scale(e1, r * math.cos(2 * math.pi * k / sides)),
                                        _scale(e2, r * math.sin(2 * math.pi * k / sides))))
                      for k in range(sides)])
    return loft(rings)


def mirrored(part):
    """The part mirrored to the other side (x -> -x), still wound outward."""
    out = Part()
    out.verts = [(-v[0], v[1], v[2], -v[3], v[4], v[5], v[6], v[7]) for v in part.verts]
    out.tris = [(a, c, b) for a, b, c in part.tris]
    return out


def add(a, b, k=1.0):
    """a + k b for vectors."""
    return tuple(p + q * k for p, q in zip(a, b))


cross, unit = _cross, _unit


def box(centre, size):
    """A box (Part) of the given centre and size, sides along the axes."""
    cx, cy, cz = centre
    hx, hy, hz = (s / 2.0 for s in size)
    faces = [
        ((1, 0, 0), [(hx, -hy, -hz), (hx, hy, -hz), (hx, hy, hz), (hx, -hy, hz)]),
        ((-1, 0, 0), [(-hx, -hy, hz), (-hx, hy, hz), (-hx, hy, -hz), (-hx, -hy, -hz)]),
        ((0, 1, 0), [(-hx, hy, -hz), (-hx, hy, hz), (hx, hy, hz), (hx, hy, -hz)]),
        ((0, -1, 0), [(-hx, -hy, hz), (-hx, -hy, -hz), (hx, -hy, -hz), (hx, -hy, hz)]),
        ((0, 0, 1), [(hx, -hy, hz), (hx, hy, hz), (-hx, hy, hz), (-hx, -hy, hz)]),
        ((0, 0, -1), [(-hx, -hy, -hz), (-hx, hy, -hz), (hx, hy, -hz), (hx, -hy, -hz)]),
    ]
    uv = [(0, 1), (0, 0), (1, 0), (1, 1)]
    p = Part()
    for normal, corners in faces:
        base = len(p.verts)
        for (x, y, z), (u, v) in zip(corners, uv):
            p.verts.append((cx + x, cy + y, cz + z) + normal + (u, v))
        p.tris += [(base, base + 1, base + 2), (base, base + 2, base + 3)]
    return p


def panel(top_left, top_right, bottom_left, depth):
    """A flat rectangular panel a viewer sees from the side its `depth`
    vector points away from: the face towards the viewer carries texture
    coordinates 0..1 over the whole image, u to the right and v down, the
    back and the edges carry none."""
    right = _sub(top_right, top_left)
    down = _sub(bottom_left, top_left)
    bottom_right = _add(bottom_left, right)
    front = [top_left, top_right, bottom_right, bottom_left]
    part = prism(front, depth)
    # The face towards the viewer: the one whose normal points against depth.
    for i in range(0, len(part.verts), 1):
        v = part.verts[i]
        if _dot(v[3:6], depth) < -0.5 * math.sqrt(_dot(depth, depth)):
            q = _sub(v[:3], top_left)
            u = _dot(q, right) / _dot(right, right)
            w = _dot(q, down) / _dot(down, down)
            part.verts[i] = v[:6] + (round(u, 4), round(w, 4))
    return part


def upright_panel(x0, x1, y0, y1, z, depth=0.005):
    """A panel facing the viewer (towards -z) at z, from x0 to x1, y0 to y1."""
    return panel((x0, y1, z), (x1, y1, z), (x0, y0, z), (0, 0, depth))


def toggle(pivot, up):
    """A cockpit lever or toggle switch: a rod from its pivot along `up`, with
    a knob at its tip."""
    tip = add(pivot, up)
    part = frustum(pivot, tip, 0.004, 0.0035, 8)
    part.add(box(tip, (0.012, 0.012, 0.012)))
    return part


def check_part(label, part, closed=True):
    """Fails when a part's normals point in or its winding is mixed."""
    if closed and part.signed_volume() <= 0:
        raise ValueError("%s: wound inwards" % label)
    for a, b, c in part.tris:
        pa, pb, pc = (part.verts[i] for i in (a, b, c))
        n = _cross(_sub(pb[:3], pa[:3]), _sub(pc[:3], pa[:3]))
        if _dot(n, n) == 0:
            continue
        for p in (pa, pb, pc):
            if _dot(n, p[3:6]) < 0:
                raise ValueError("%s: a vertex normal against its triangle's winding" % label)


def write_mesh(path, groups, materials, textures=()):
    """groups: (label, material, texture, centre, size) for a box, or
    (label, material, texture, part); material and texture 1-based (0 none).
    materials: (name, (r, g, b)) or (name, (r, g, b), (er, eg, eb)) with an
    emissive colour; (r, g, b, a) for a see-through one (opacity a).
    textures: (name, dynamic)."""
    lines = ["MSHX1", "GROUPS %d" % len(groups)]
    for entry in groups:
        label, mtrl, tex = entry[:3]
        part = entry[3] if len(entry) == 4 else box(entry[3], entry[4])
        check_part(label, part)
        if len(part.verts) > 65535:
            raise ValueError("%s: too many vertices for one group" % label)
        lines += ["LABEL %s" % label, "MATERIAL %d" % mtrl, "TEXTURE %d" % tex,
                  "GEOM %d %d" % (len(part.verts), len(part.tris))]
        lines += [" ".join("%g" % round(c, 5) for c in v) for v in part.verts]
        lines += ["%d %d %d" % t for t in part.tris]
    lines.append("MATERIALS %d" % len(materials))
    lines += [m[0] for m in materials]
    for m in materials:
        name, (r, g, b), a = m[0], m[1][:3], (m[1][3] if len(m[1]) > 3 else 1)
        er, eg, eb = m[2] if len(m) > 2 else (0, 0, 0)
        lines += ["MATERIAL %s" % name, "%g %g %g %g" % (r, g, b, a), "%g %g %g %g" % (r, g, b, a),
                  "0.2 0.2 0.2 1 10", "%g %g %g 1" % (er, eg, eb)]
    lines.append("TEXTURES %d" % len(textures))
    lines += [name + (" D" if dynamic else "") for name, dynamic in textures]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def groups_header(owner, generator, meshes):
    """The text of a C++ header naming the groups of generated meshes for the
    module that uses them. owner: "the Skivra's"; generator: the script's path
    in the repository; meshes: (title, mesh name, namespace, [(index, label)],
    [(comment or "", constant, value)]), each a namespace of constants kLabel."""
    lines = [
        "// Group indices of %s meshes. Written by %s" % (owner, generator),
        "// with the meshes; change the generator, not this file.",
        "#pragma once",
    ]
    for title, mesh, namespace, groups, extras in meshes:
        lines += ["", "// %s (%s)" % (title, mesh), "namespace %s {" % namespace]
        lines += ["constexpr unsigned k%s = %d;" % (label, i) for i, label in groups]
        for comment, name, value in extras:
            if comment:
                lines.append("// %s" % comment)
            lines.append("constexpr unsigned %s = %d;" % (name, value))
        lines.append("}  // namespace %s" % namespace)
    return "\n".join(lines) + "\n"


def write_groups_header(path, owner, generator, meshes):
    """Writes groups_header(owner, generator, meshes) to path."""
    with open(path, "w") as f:
        f.write(groups_header(owner, generator, meshes))
