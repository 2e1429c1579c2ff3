#!/usr/bin/env python3
"""Writes the player's guide page, data/Doc/Orlaq.html, from the project's own
sources: the vessel class files, the keyboard handlers of the modules, the
cockpit area lists, the painted areas as the runner lists them, the carrier
launch example and the bundled scenarios' descriptions.

    player_guide.py REPO AREAS_LISTING OUT_HTML

AREAS_LISTING holds the runner's `areas` output lines, each prefixed with
the vessel's class and a space ("Skivra 0.100: area 38: texture 10, ...").
The pictures the page shows are made by scripts/player-guide.sh beside it,
in Orlaq/ next to the page. A key handler calling a command the guide has
no words for stops the script, so that the guide cannot fall behind the
code.
"""
import html
import os
import re
import sys

# What each command a key calls does, for a player.
ACTIONS = {
    "ToggleAirlock": "open or close the airlock",
    "ToggleGear": "raise or lower the landing gear",
    "ReleasePayload": "release the payload from its attachment point in the bay",
    "JettisonPayload": "release the vessel on the carrier's back; the view goes to it",
    "ToggleBayDoors": "open or close the payload bay doors",
    "ToggleWings": "fold the outer wings down or spread them",
    "DecreaseSpeedBrake": "retract the speed brake a step",
    "IncreaseSpeedBrake": "extend the speed brake a step",
    "AeroTrimForward": "move the lift trim (centre of lift) forward a step",
    "AeroTrimAft": "move the lift trim (centre of lift) aft a step",
    "SelectNextCrew": "select the next crew member",
    "SelectPreviousCrew": "select the previous crew member",
    "EvaSelectedCrew": "send the selected crew member out on EVA (airlock open)",
    "ReportSouls": "show how many people are aboard",
    "AddCrewDialog": "add a crew member (asks for name, age and role)",
    "SetShells": "open or close the shells",
}

KEY_NAMES = {"PRIOR": "Page Up", "NEXT": "Page Down", "ADD": "Numpad +", "SUBTRACT": "Numpad −",
             "INSERT": "Insert", "DELETE": "Delete"}

# Words of the cockpit area names as a player reads them.
WORDS = {"mfd": "MFD", "hud": "HUD", "oms": "OMS", "rcs": "RCS", "dyn": "dynamic", "temp": "temperature",
         "ref": "reference", "nav": "navigation", "nav0": "NAV1", "nav1": "NAV2", "mfd0": "MFD 1", "mfd1": "MFD 2",
         "mfd2": "MFD 3", "mfd3": "MFD 4", "up20": "up 20", "down20": "down 20", "up1": "up 1", "down1": "down 1",
         "eva": "EVA"}
# The receivers as the panel labels them.
SECTION_WORDS = {"receivers 0 and 1": "receivers NAV1 and NAV2"}


def fail(text):
    sys.stderr.write("player_guide: %s\n" % text)
    sys.exit(1)


def read(repo, rel):
    with open(os.path.join(repo, rel), encoding="utf-8") as f:
        return f.read()


def key_name(k):
    return KEY_NAMES.get(k, k)


def keys_of(source):
    """The keys a clbkConsumeBufferedKey handler acts on: (key, command,
    plain only) in the order of the source."""
    body = source[source.index("clbkConsumeBufferedKey"):]
    keys = []
    for m in re.finditer(r"case OAPI_KEY_(\w+):(.*?)(?=case OAPI_KEY_|default:)", body, re.S):
        code = m.group(2)
        calls = [c for c in re.findall(r"(\w+)\(", code) if c in ACTIONS]
        unknown = [c for c in re.findall(r"\b([A-Z]\w+)\(", code) if c not in ACTIONS]
        if unknown or not calls:
            fail("key %s calls %s: give it words in ACTIONS" % (m.group(1), ", ".join(unknown) or "nothing known"))
        keys.append((key_name(m.group(1)), calls[0], "plain" in code))
    single = re.search(r"key != OAPI_KEY_(\w+)\) return 0;\s*(\w+)\(", body)
    if not keys and single:
        keys.append((key_name(single.group(1)), single.group(2), False))
    if not keys:
        fail("no keys found in a key handler")
    return keys


def areas_of(header):
    """The cockpit areas of an area header: (section, first id, last id,
    name, note); a section is the comment above a run of entries, its lines
    joined; kXFirst and kXLast make one entry for the ids between them."""
    out, section, comment = [], "", []
    text = header[header.index("enum Area"):]
    text = text[:text.index("};")]
    for line in text.splitlines():
        line = line.strip()
        c = re.match(r"// (.*)", line)
        m = re.match(r"k(\w+) = (\d+),\s*(?://\s*(.*))?", line)
        if c:
            comment.append(c.group(1))
        elif m:
            if comment:
                section, comment = " ".join(comment), []
                for a, b in SECTION_WORDS.items():
                    section = section.replace(a, b)
            name, aid, note = m.group(1), int(m.group(2)), m.group(3) or ""
            if name.endswith("Last") and out and out[-1][3] == area_words(name[:-4]) + "s":
                out[-1] = out[-1][:2] + (aid,) + out[-1][3:]
                continue
            if name.endswith("First"):
                name = name[:-5]
                out.append((section, aid, aid, area_words(name) + "s", note))
            else:
                out.append((section, aid, aid, area_words(name), note))
    return out


def area_words(name):
    parts = re.findall(r"[A-Z][a-z]*\d*|\d+", name)
    words = [WORDS.get(p.lower(), p.lower()) for p in parts]
    text = " ".join(words)
    return text[:1].upper() + text[1:]


def painted_listing(path):
    """The runner's painted-area lines by class: {class: [(id, texture, l, t, r, b)]}."""
    out = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"(\w+) [\d.]+: area (\d+): texture (\d+), (\d+) (\d+) (\d+) (\d+),", line)
            if m:
                out.setdefault(m.group(1), []).append(tuple(int(g) for g in m.groups()[1:]))
    return out


def scenarios(repo):
    out = []
    folder = os.path.join(repo, "data", "Scenarios", "Orlaq")
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".scn"):
            continue
        text = read(repo, os.path.join("data", "Scenarios", "Orlaq", name))
        m = re.search(r"BEGIN_DESC\n(.*?)END_DESC", text, re.S)
        if not m:
            fail("scenario %s has no description" % name)
        out.append(("Orlaq\\" + name[:-4], " ".join(m.group(1).split())))
    return out


def key_codes(repo):
    """The host's key names by scan code, from host/OrbiterAPI.h."""
    codes = {}
    for m in re.finditer(r"#define OAPI_KEY_(\w+) 0x([0-9A-Fa-f]+)", read(repo, "host/OrbiterAPI.h")):
        codes.setdefault(int(m.group(2), 16), key_name(m.group(1)))
    return codes


def launch_steps(repo):
    """The carrier launch example as (time, what to do, what it is for)."""
    codes = key_codes(repo)
    steps = []
    for line in read(repo, "tools/examples/carrier_launch.txt").splitlines():
        m = re.match(r"([\d.]+) (\w+) ([^#]*?)\s*(?:#\s*(.*))?$", line)
        if not m:
            continue
        t, cmd, args, why = m.groups()
        why = why or ""
        a = args.split()
        if cmd == "throttle" and a[0] == "main":
            do = "main engines to %d %%" % round(float(a[1]) * 100)
        elif cmd == "stick":
            do = "pull the stick back to %d %%" % round(float(a[0]) * 100)
        elif cmd == "key":
            do = "press %s" % codes[int(a[0])]
        else:
            fail("carrier launch: no words for the example's command %s" % cmd)
        steps.append((t, do, why))
    return steps


def class_line(repo, cls):
    first = read(repo, "data/Config/Vessels/%s.cfg" % cls).splitlines()[0]
    return first.lstrip("; ").split(": ", 1)[1]


E = html.escape


def figure(pic, caption, small=False):
    return ('<figure%s><img src="Orlaq/%s.png" alt="%s"><figcaption>%s</figcaption></figure>'
            % (' class="small"' if small else "", pic, E(caption), E(caption)))


def key_table(keys, note_plain):
    rows = ["<table><tr><th>key</th><th>what it does</th></tr>"]
    for key, cmd, plain in keys:
        extra = " (not with Shift or Ctrl held)" if plain and note_plain else ""
        rows.append("<tr><td><kbd>%s</kbd></td><td>%s%s</td></tr>" % (E(key), E(ACTIONS[cmd]), E(extra)))
    rows.append("</table>")
    return "\n".join(rows)


def area_tables(areas, painted, texture_names):
    ids = {a[1]: a for a in areas}
    out = []
    by_texture = {}
    for (aid, tex, l, t, r, b) in painted:
        by_texture.setdefault(tex, []).append((aid, l, t, r, b))
    for tex in sorted(by_texture):
        out.append("<h4>Texture %d: %s</h4>" % (tex, E(texture_names[tex])))
        out.append("<div class=\"row\">")
        out.append(figure("%s-areas-vc%d" % (texture_names["vessel"].lower(), tex),
                          "Texture %d with its painted areas outlined and numbered" % tex))
        out.append("<table><tr><th>area</th><th>shows</th><th>pixels (left, top, right, bottom)</th></tr>")
        for (aid, l, t, r, b) in sorted(by_texture[tex], key=lambda x: (x[2], x[1])):
            name = ids[aid][3] if aid in ids else "area %d" % aid
            note = ids[aid][4] if aid in ids else ""
            out.append("<tr><td>%d</td><td>%s%s</td><td>%d, %d, %d, %d</td></tr>"
                       % (aid, E(name), E(" (" + note + ")" if note else ""), l, t, r, b))
        out.append("</table></div>")
    painted_ids = {p[0] for p in painted}
    controls = [a for a in areas if a[1] not in painted_ids and not a[0].startswith("Painted")]
    out.append("<h4>Controls you click</h4><p>Each with its area number, by group:</p>")
    section = None
    for (sec, aid, last, name, note) in controls:
        if sec != section:
            if section is not None:
                out.append("</ul>")
            out.append("<h5>%s</h5><ul class=\"cols\">" % E(sec[:1].upper() + sec[1:]))
            section = sec
        ids_text = "%d" % aid if last == aid else "%d to %d" % (aid, last)
        out.append("<li>%s: %s%s</li>" % (ids_text, E(name), E(" (" + note + ")" if note else "")))
    if section is not None:
        out.append("</ul>")
    return "\n".join(out)


STYLE = """body{font-family:Arial,Helvetica,sans-serif;max-width:72em;margin:1em auto;padding:0 1em;color:#222}
h1,h2,h3{color:#1f3b5a}table{border-collapse:collapse;margin:.5em .5em 1em;align-self:flex-start}
td,th{border:1px solid #bbb;padding:.2em .6em;text-align:left;vertical-align:top}th{background:#e8edf2}
figure{display:inline-block;margin:.3em;vertical-align:top}img{max-width:28em;border:1px solid #999}
figcaption{font-size:.85em;color:#555;max-width:28em}kbd{border:1px solid #888;border-radius:3px;padding:0 .3em;
background:#f4f4f4;font-family:monospace}.row{display:flex;flex-wrap:wrap}figure.small img{max-width:17em}
figure.small figcaption{max-width:17em}ul.cols{columns:3;font-size:.9em;margin:.2em 0 .8em}h5{margin:.6em 0 .2em}"""


def main():
    if len(sys.argv) != 4:
        sys.stderr.write("usage: player_guide.py REPO AREAS_LISTING OUT_HTML\n")
        sys.exit(2)
    repo, listing, out_html = sys.argv[1:]
    painted = painted_listing(listing)
    for cls in ("Skivra", "Dovrane"):
        if not painted.get(cls):
            fail("the listing %s has no painted areas of the %s" % (listing, cls))
    skivra_keys = keys_of(read(repo, "skivra/SkivraKeys.cpp"))
    dovrane_keys = keys_of(read(repo, "dovrane/DovraneKeys.cpp"))
    pelmora_keys = keys_of(read(repo, "stack/pelmora/PelmoraShells.cpp"))
    crew_only = re.search(r"kCrewOnlyKeys\[\d+\] = \{(.*?)\}", read(repo, "skivra/SkivraKeys.cpp"))
    crew_only = [key_name(k) for k in re.findall(r"OAPI_KEY_(\w+)", crew_only.group(1))] if crew_only else []

    p = []
    p.append("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">")
    p.append("<title>Orlaq: player's guide</title><style>%s</style></head><body>" % STYLE)
    p.append("<h1>Orlaq: player's guide</h1>")
    p.append("<p>Orlaq is a pack of five vessels for the Orbiter space flight simulator: the Skivra spaceplane, "
             "the Dovrane carrier aircraft that takes the Skivra up on its back, and the Tarsel, Pelmora and "
             "Quorvane of the launch stack. Unpack the add-on's zip into the simulator's folder; the scenarios "
             "are under <em>Orlaq</em> in the simulator's scenario list. Crew handling (EVA, airlock, crew "
             "transfer) works with the UMmu crew add-on and the Skivra's cargo slots with the UCGO cargo "
             "add-on, each installed on its own.</p>")
    p.append("<p>Contents: <a href=\"#vessels\">the vessels</a>, <a href=\"#keys\">keys</a>, "
             "<a href=\"#cockpits\">the cockpits</a>, <a href=\"#launch\">the carrier launch</a>, "
             "<a href=\"#scenarios\">scenarios</a>.</p>")

    p.append("<h2 id=\"vessels\">The vessels</h2>")
    vessels = [("Skivra", "skivra-front-left"), ("Dovrane", "dovrane-front-left"), ("Tarsel", "tarsel-front"),
               ("Pelmora", "pelmora-shells-1"), ("Quorvane", "quorvane-front")]
    p.append("<div class=\"row\">")
    for cls, pic in vessels:
        p.append(figure(pic, "%s: %s." % (cls, class_line(repo, cls)), small=True))
    p.append("</div>")
    p.append("<p>The Skivra rides on the Dovrane's back; the Tarsel, the Pelmora and the Quorvane ride on a "
             "parent's payload point, such as the one in the Skivra's bay.</p>")
    p.append(figure("carrier-skivra", "The Skivra on the Dovrane's back"))
    p.append(figure("skivra-quorvane", "The Quorvane in the Skivra's open bay"))

    p.append("<h2 id=\"keys\">Keys</h2>")
    p.append("<p>Besides the simulator's own keys (engines, attitude thrusters, views), each vessel answers "
             "these keys while it has the focus, except while a recorded flight plays back.</p>")
    p.append("<h3>Skivra</h3>")
    p.append("<p>The keys act alike with Shift, Ctrl or Alt held.</p>")
    p.append(key_table(skivra_keys, False))
    if crew_only:
        p.append("<p>With nobody aboard, the simulator's main engine and trim keys (%s) do nothing.</p>"
                 % E(", ".join(crew_only[:-1]) + " and " + crew_only[-1]))
    p.append("<p>The crew and cargo are handled from the cockpit's crew and cargo panel (below).</p>")
    p.append("<h3>Dovrane</h3>")
    p.append(key_table(dovrane_keys, True))
    p.append("<h3>Pelmora</h3>")
    p.append(key_table(pelmora_keys, False))
    p.append("<p>The Tarsel and the Quorvane have no keys of their own.</p>")

    p.append("<h2 id=\"cockpits\">The cockpits</h2>")
    p.append("<p>Both spaceplanes have a virtual cockpit: switch to it with the simulator's cockpit key and "
             "click the levers, switches and buttons. The instruments are painted into the cockpit's panel "
             "textures; the pictures below show each panel as it looks on the runway, every painted area "
             "outlined and numbered.</p>")
    p.append("<h3>Skivra</h3>")
    p.append(figure("skivra-cockpit", "The Skivra's cockpit on the runway"))
    p.append(figure("skivra-cockpit-right", "The right console: the instrument panel"))
    p.append(area_tables(areas_of(read(repo, "skivra/SkivraCockpitAreas.h")), painted["Skivra"],
                         {"vessel": "Skivra", 10: "instruments", 20: "crew and cargo"}))
    p.append("<h3>Dovrane</h3>")
    p.append(figure("dovrane-cockpit-0", "The Dovrane's cockpit from the left seat"))
    p.append(figure("dovrane-cockpit-0-panel", "Its instrument panel between the middle MFDs"))
    p.append(area_tables(areas_of(read(repo, "dovrane/DovraneCockpitAreas.h")), painted["Dovrane"],
                         {"vessel": "Dovrane", 13: "instruments"}))

    p.append("<h2 id=\"launch\">The carrier launch</h2>")
    p.append("<p>Load <em>Orlaq\\DovraneCarrierLaunch</em>: the Dovrane stands on the runway with the Skivra "
             "on its back. Fly it like this (times in seconds from the start; the focus is on the Dovrane "
             "until the release, then on the Skivra):</p><table><tr><th>time</th><th>do</th>"
             "<th>what happens</th></tr>")
    for t, do, why in launch_steps(repo):
        p.append("<tr><td>%s</td><td>%s</td><td>%s</td></tr>" % (E(t), E(do[:1].upper() + do[1:]),
                                                                  E(why[:1].upper() + why[1:])))
    p.append("</table>")
    p.append(figure("launch-roll", "The take-off roll"))
    p.append(figure("launch-release", "Just after the release with J"))
    p.append(figure("launch-away", "The Skivra climbs away on its main engines"))

    p.append("<h2 id=\"scenarios\">Scenarios</h2><table><tr><th>scenario</th><th>what it is</th></tr>")
    for name, desc in scenarios(repo):
        p.append("<tr><td>%s</td><td>%s</td></tr>" % (E(name), E(desc)))
    p.append("</table>")
    p.append("</body></html>\n")
    with open(out_html, "w", encoding="utf-8") as f:
        f.write("\n".join(p))


if __name__ == "__main__":
    main()
