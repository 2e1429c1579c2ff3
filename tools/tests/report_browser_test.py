#!/usr/bin/env python3
"""A run report opened from disk in headless Chromium: every picture on the
page (the plot, the views, the snapshots) loads, and the page asks for
nothing beyond itself. Skipped (77) when Chromium is not installed.

usage: report_browser_test.py ORLAQ_SIM ROOT
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

SCRIPT = """0 phase on the runway
0.5 view side SK-01 90 10
1 snapshot cab
1.5 phase still there
1.5 view above SK-01 0 60
"""

# Marks the page's body, once it has loaded, with how many of its images
# have pixels.
CHECK = """<script>
window.addEventListener("load", function () {
  var loaded = 0;
  for (var i = 0; i < document.images.length; i++) {
    var im = document.images[i];
    if (im.complete && im.naturalWidth > 0) loaded++;
  }
  document.body.setAttribute("data-images", document.images.length);
  document.body.setAttribute("data-loaded", loaded);
});
</script>
"""


def browser():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


def fail(text):
    sys.stderr.write("report_browser_test: %s\n" % text)
    return 1


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    chromium = browser()
    if not chromium:
        print("report_browser_test: skipped, chromium is not installed (scripts/setup.sh installs it)")
        return 77
    runner, root = argv[1], argv[2]
    with tempfile.TemporaryDirectory(prefix="orlaq-browser-") as tmp:
        script = os.path.join(tmp, "look.txt")
        with open(script, "w") as f:
            f.write(SCRIPT)
        rep = os.path.join(tmp, "rep")
        run = subprocess.run([runner, "run", "Orlaq\\SkivraRunway", "--root", root, "--until", "2", "--script",
                              script, "--out", rep, "--report", rep], capture_output=True, text=True)
        if run.returncode != 0:
            return fail("the run failed:\n" + run.stderr)
        with open(os.path.join(rep, "report.html")) as f:
            page = f.read()
        # Nothing from outside: every source and link is the page's own.
        outside = [u for u in re.findall(r'(?:src|href)="([^"]*)"', page) if not u.startswith(("data:", "#"))]
        if outside:
            return fail("the page refers to %s" % outside[:3])
        checked = os.path.join(rep, "checked.html")
        with open(checked, "w") as f:
            f.write(page.replace("</body>", CHECK + "</body>"))
        dom = subprocess.run([chromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                              "--host-resolver-rules=MAP * ~NOTFOUND", "--user-data-dir=" + os.path.join(tmp, "profile"),
                              "--virtual-time-budget=10000", "--dump-dom", "file://" + checked],
                             capture_output=True, text=True, timeout=120)
        m = re.search(r'data-images="(\d+)" data-loaded="(\d+)"', dom.stdout)
        if not m:
            return fail("no marks on the page's body; chromium said:\n" + dom.stderr[-2000:])
        images, loaded = int(m.group(1)), int(m.group(2))
        # The plot, two views, the HUD and the two cockpit textures.
        if images < 6 or loaded != images:
            return fail("%d of %d images loaded" % (loaded, images))
        print("report_browser_test: %d of %d images loaded" % (loaded, images))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
