"""Writes meshes in the simulator's .msh text format for the generators of
the vessels' meshes (skivra/tools, stack/tools): every part a plain box, so
each group has geometry."""


def box(centre, size):
    """Vertices (position, normal, texture coordinates) and triangles of a box."""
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
    verts, tris = [], []
    for normal, corners in faces:
        base = len(verts)
        for (x, y, z), (u, v) in zip(corners, uv):
            verts.append((cx + x, cy + y, cz + z) + normal + (u, v))
        tris += [(base, base + 1, base + 2), (base, base + 2, base + 3)]
    return verts, tris


def write_mesh(path, groups, materials, textures=()):
    """groups: (label, material, texture, centre, size), material and texture
    1-based (0 none). materials: (name, (r, g, b)). textures: (name, dynamic)."""
    lines = ["MSHX1", "GROUPS %d" % len(groups)]
    for label, mtrl, tex, centre, size in groups:
        verts, tris = box(centre, size)
        lines += ["LABEL %s" % label, "MATERIAL %d" % mtrl, "TEXTURE %d" % tex,
                  "GEOM %d %d" % (len(verts), len(tris))]
        lines += [" ".join("%g" % round(c, 5) for c in v) for v in verts]
        lines += ["%d %d %d" % t for t in tris]
    lines.append("MATERIALS %d" % len(materials))
    lines += [name for name, _ in materials]
    for name, (r, g, b) in materials:
        lines += ["MATERIAL %s" % name, "%g %g %g 1" % (r, g, b), "%g %g %g 1" % (r, g, b),
                  "0.2 0.2 0.2 1 10", "0 0 0 1"]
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
