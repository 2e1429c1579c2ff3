#!/usr/bin/env python3
"""Runs many variations of one orlaq-sim run, a pool of processes across
the machine's cores, and tabulates their outcomes.

usage: orlaq-sim sweep [SWEEP OPTIONS] -- SCENARIO [RUN OPTIONS]
       orlaq-sim sweep --job DIR/run-NNN
       orlaq-sim sweep --collect DIR [OUTCOME OPTIONS]

Variations (their product is run; each run its own folder DIR/run-NNN):
  --vary NAME=FROM:TO:STEP   script parameter $NAME over a range (both ends in)
  --vary NAME=A,B,C          ... or over a list of values
  --disperse NAME=uniform:LOW:HIGH | NAME=normal:MEAN:SD
                             $NAME drawn at random, --samples N times
  --samples N                draws of the dispersed parameters (default 10)
  --sweep-seed S             seed of those draws (default 1)
  --seeds A[:B]              the host's random seed (--seed) A, or A to B
Running:
  --out DIR                  the sweep's folder (default: sweep)
  -j N                       runs at once (default: the machine's cores)
  --list                     writes the jobs and prints one command a line
                             (for GNU parallel or a scheduler's job array);
                             runs nothing
  --job DIR/run-NNN          runs the one job written there
  --collect DIR              only tabulates the runs in DIR
Outcome: the table DIR/outcomes.csv and .md (a row a run: its parameters
and seed, exit status, the final status line, state: crashed by a crash
flag in the trace, on ground below 10 m, else flying; the final time,
altitude and airspeed, and what is asked for below) and the plot
DIR/outcomes.png (each number against the first parameter):
  --vessel NAME              whose trace rows are read (default: the first vessel)
  --ref LAT,LON              distance (km, on the ground) of the final
                             position from this point, degrees
  --max COL, --min COL       the trace column's highest / lowest value
  --first TEXT               time of the first output line holding TEXT
  --at COL@OTHER<VALUE       the trace column's value on the first row where
                             column OTHER is below (or, with >, above) VALUE:
                             --at path_deg@altitude_m<122000, the entry angle
"""
import argparse
import concurrent.futures
import csv
import itertools
import json
import math
import os
import random
import re
import shlex
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RUNNER = os.path.join(HERE, "orlaq-sim")
PLANET_RADIUS_M = 6.37101e6  # Earth's mean radius, as the host has it


class SweepError(Exception):
    pass


def number_text(x):
    return ("%.6f" % x).rstrip("0").rstrip(".") if isinstance(x, float) else str(x)


NAME = re.compile(r"[A-Za-z_][A-Za-z0-9_]{0,31}$")
VALUE = re.compile(r"[A-Za-z0-9.+_-]{1,64}$")


def split_assignment(text, option):
    name, eq, value = text.partition("=")
    if not eq or not NAME.match(name) or not value:
        raise SweepError("%s needs NAME=VALUES, NAME of letters, digits and '_', not %r" % (option, text))
    return name, value


def checked(name, values):
    """The values a script parameter takes, as the runner takes them."""
    for v in values:
        if not VALUE.match(v):
            raise SweepError("%s: %r is no parameter value (1 to 64 letters, digits, '.', '+', '-', '_')" % (name, v))
    if not values:
        raise SweepError("%s: no values" % name)
    return values


def range_values(name, given):
    parts = given.split(":")
    try:
        lo, hi, step = (float(p) for p in parts)
    except ValueError:
        raise SweepError("--vary %s=FROM:TO:STEP needs three numbers, not %r" % (name, given))
    if not step > 0 or not math.isfinite(lo) or not math.isfinite(hi) or hi < lo:
        raise SweepError("--vary %s: STEP more than 0 and FROM up to TO" % name)
    n = int(math.floor((hi - lo) / step + 1e-9)) + 1
    if n > 100000:
        raise SweepError("--vary %s: more than 100000 values" % name)
    return [number_text(round(lo + i * step, 9)) for i in range(n)]


def vary_values(text):
    name, given = split_assignment(text, "--vary")
    if ":" in given:
        return name, range_values(name, given)
    return name, checked(name, [v for v in given.split(",") if v])


def dispersion(text):
    name, given = split_assignment(text, "--disperse")
    parts = given.split(":")
    try:
        kind, a, b = parts[0], float(parts[1]), float(parts[2])
    except (IndexError, ValueError):
        kind = ""
    if len(parts) != 3 or kind not in ("uniform", "normal"):
        raise SweepError("--disperse %s= uniform:LOW:HIGH or normal:MEAN:SD, not %r" % (name, given))
    return name, kind, a, b


def seeds(text):
    a, _, b = text.partition(":")
    try:
        lo, hi = int(a), int(b or a)
    except ValueError:
        raise SweepError("--seeds A or A:B, whole numbers, not %r" % text)
    if lo < 0 or hi < lo or hi - lo >= 100000:
        raise SweepError("--seeds A:B with 0 <= A <= B, at most 100000 seeds")
    return list(range(lo, hi + 1))


def variations(args):
    """Each run's parameters (name to value) and seed (or None)."""
    axes = [vary_values(v) for v in args.vary]
    names = [n for n, _ in axes]
    combos = [dict(zip(names, c)) for c in itertools.product(*[vals for _, vals in axes])]
    if args.disperse:
        draws = [dispersion(d) for d in args.disperse]
        rng = random.Random(args.sweep_seed)
        dispersed = []
        for _ in range(args.samples):
            d = {}
            for name, kind, a, b in draws:
                d[name] = number_text(round(rng.uniform(a, b) if kind == "uniform" else rng.gauss(a, b), 6))
            dispersed.append(d)
        combos = [dict(c, **d) for c in combos for d in dispersed]
    seed_list = seeds(args.seeds) if args.seeds else [None]
    return [(c, s) for c in combos for s in seed_list]


def write_jobs(args, run_args):
    runs = variations(args)
    if len(runs) > 100000:
        raise SweepError("more than 100000 runs")
    os.makedirs(args.out, exist_ok=True)
    # A sweep of fewer runs in the same folder: the old runs beyond it are
    # left out of the table.
    for name in os.listdir(args.out):
        m = re.match(r"run-(\d+)$", name)
        if m and int(m.group(1)) > len(runs):
            for f in ("job.json", "exit.txt"):
                if os.path.exists(os.path.join(args.out, name, f)):
                    os.remove(os.path.join(args.out, name, f))
    jobs = []
    for i, (params, seed) in enumerate(runs, 1):
        folder = os.path.join(args.out, "run-%03d" % i)
        os.makedirs(folder, exist_ok=True)
        command = [RUNNER, "run"] + run_args + ["--out", folder, "--trace", os.path.join(folder, "trace.csv")]
        for name, value in params.items():
            command += ["--param", "%s=%s" % (name, value)]
        if seed is not None:
            command += ["--seed", str(seed)]
        job = {"run": i, "params": params, "seed": seed, "cwd": os.getcwd(), "command": command}
        with open(os.path.join(folder, "job.json"), "w") as f:
            json.dump(job, f, indent=1)
        if os.path.exists(os.path.join(folder, "exit.txt")):
            os.remove(os.path.join(folder, "exit.txt"))
        jobs.append(folder)
    return jobs


def run_job(folder):
    """Runs the job written in folder: its output and problems kept there."""
    with open(os.path.join(folder, "job.json")) as f:
        job = json.load(f)
    command = job["command"]
    if not isinstance(command, list) or not all(isinstance(w, str) for w in command):
        raise SweepError("%s/job.json: no command" % folder)
    with open(os.path.join(folder, "output.txt"), "w") as out, open(os.path.join(folder, "problems.txt"), "w") as err:
        rc = subprocess.call(command, stdout=out, stderr=err, stdin=subprocess.DEVNULL, cwd=job.get("cwd"))
    with open(os.path.join(folder, "exit.txt"), "w") as f:
        f.write("%d\n" % rc)
    return rc


def run_pool(jobs, parallel):
    with concurrent.futures.ThreadPoolExecutor(max_workers=parallel) as pool:
        futures = {pool.submit(run_job, j): j for j in jobs}
        for done, f in enumerate(concurrent.futures.as_completed(futures), 1):
            name = os.path.basename(futures[f])
            sys.stderr.write("sweep: %d of %d done (%s: exit %d)\n" % (done, len(jobs), name, f.result()))


def as_float(text):
    try:
        v = float(text)
    except (TypeError, ValueError):
        return None
    return v if math.isfinite(v) else None


def trace_rows(folder, vessel):
    try:
        with open(os.path.join(folder, "trace.csv"), newline="") as f:
            rows = list(csv.DictReader(f))
    except OSError:
        return []
    if not rows:
        return []
    want = vessel if vessel else rows[0].get("vessel")
    return [r for r in rows if r.get("vessel") == want]


def ground_distance_km(lat1, lon1, lat2, lon2):
    p1, p2, dl = math.radians(lat1), math.radians(lat2), math.radians(lon2 - lon1)
    c = math.sin(p1) * math.sin(p2) + math.cos(p1) * math.cos(p2) * math.cos(dl)
    return PLANET_RADIUS_M * math.acos(max(-1.0, min(1.0, c))) / 1000


def final_state(last):
    """crashed (a crash flag in the trace), on ground (below 10 m) or
    flying."""
    if str(last.get("crashed", "")).strip().lower() in ("1", "true", "yes"):
        return "crashed"
    alt = as_float(last.get("altitude_m"))
    return "on ground" if alt is not None and alt < 10 else "flying"


def first_time(folder, text):
    try:
        with open(os.path.join(folder, "output.txt"), errors="replace") as f:
            for line in f:
                stamp, sep, rest = line.partition(": ")
                if sep and text in rest and as_float(stamp) is not None:
                    return float(stamp)
    except OSError:
        pass
    return None


def extreme(rows, column, pick):
    values = [v for v in (as_float(r.get(column)) for r in rows) if v is not None]
    return pick(values) if values else None


def parse_at(text):
    """'COL@OTHER<VALUE' as (COL, OTHER, '<' or '>', VALUE)."""
    col, sep, cond = text.partition("@")
    for op in "<>":
        other, found, value = cond.partition(op)
        if found and col and other and as_float(value) is not None:
            return col, other, op, as_float(value)
    raise SweepError("--at COL@OTHER<VALUE or COL@OTHER>VALUE, not %r" % text)


def value_at(rows, at):
    col, other, op, value = at
    for r in rows:
        x = as_float(r.get(other))
        if x is not None and (x < value if op == "<" else x > value):
            return as_float(r.get(col))
    return None


def outcome(folder, job, args):
    row = {"run": job["run"]}
    row.update(job["params"])
    if job.get("seed") is not None:
        row["seed"] = job["seed"]
    try:
        with open(os.path.join(folder, "exit.txt")) as f:
            row["exit"] = int(f.read().strip())
    except (OSError, ValueError):
        row["exit"] = "not run"
    rows = trace_rows(folder, args.vessel)
    last = rows[-1] if rows else {}
    statuses = [r.get("status") for r in rows if r.get("status")]
    row["final_status"] = statuses[-1] if statuses else ""
    row["state"] = final_state(last) if last else ""
    row["final_time_s"] = as_float(last.get("time_s"))
    row["final_altitude_m"] = as_float(last.get("altitude_m"))
    row["final_airspeed_mps"] = as_float(last.get("airspeed_mps"))
    if args.ref:
        lat, lon = as_float(last.get("latitude_deg")), as_float(last.get("longitude_deg"))
        row["distance_km"] = None if lat is None or lon is None else ground_distance_km(args.ref[0], args.ref[1], lat, lon)
    for c in args.max:
        row["max_" + c] = extreme(rows, c, max)
    for c in args.min:
        row["min_" + c] = extreme(rows, c, min)
    for text in args.first:
        row["first " + text] = first_time(folder, text)
    for at in args.at:
        row["%s at %s%s%s" % (at[0], at[1], at[2], cell(at[3]))] = value_at(rows, at)
    return row


def cell(v):
    if v is None:
        return ""
    return ("%.3f" % v).rstrip("0").rstrip(".") if isinstance(v, float) else str(v)


def markdown_cell(v):
    return cell(v).replace("|", "\\|").replace("\n", " ")


def write_tables(out, table):
    columns = []
    for r in table:
        columns += [c for c in r if c not in columns]
    with open(os.path.join(out, "outcomes.csv"), "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(columns)
        for r in table:
            w.writerow([cell(r.get(c)) for c in columns])
    with open(os.path.join(out, "outcomes.md"), "w") as f:
        f.write("| " + " | ".join(markdown_cell(c) for c in columns) + " |\n")
        f.write("|" + "---|" * len(columns) + "\n")
        for r in table:
            f.write("| " + " | ".join(markdown_cell(r.get(c)) for c in columns) + " |\n")
    return columns


def write_plot(out, table, columns, x_name):
    """Each numeric outcome against the first parameter (or the run)."""
    try:
        import matplotlib

        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        sys.stderr.write("sweep: no plot (python3-matplotlib is not installed)\n")
        return False
    skip = {"run", "seed", "exit", "final_time_s", x_name}
    ys = [c for c in columns if c not in skip and any(isinstance(r.get(c), float) for r in table)]
    xs = [as_float(r.get(x_name)) for r in table]
    if not ys or any(x is None for x in xs):
        return False
    fig, axes = plt.subplots(len(ys), 1, sharex=True, figsize=(8, 2.4 * len(ys)), squeeze=False)
    for ax, c in zip([a[0] for a in axes], ys):
        pts = [(x, r.get(c)) for x, r in zip(xs, table) if isinstance(r.get(c), float)]
        ax.plot([p[0] for p in pts], [p[1] for p in pts], "o-", linewidth=1.2)
        ax.set_ylabel(c, fontsize="small")
        ax.grid(True, alpha=0.3)
    axes[-1][0].set_xlabel(x_name)
    fig.suptitle("Sweep outcomes: %d runs" % len(table))
    fig.tight_layout()
    fig.savefig(os.path.join(out, "outcomes.png"), dpi=90)
    return True


def collect(args):
    table = []
    names = sorted(n for n in os.listdir(args.out) if n.startswith("run-"))
    for name in names:
        folder = os.path.join(args.out, name)
        try:
            with open(os.path.join(folder, "job.json")) as f:
                job = json.load(f)
        except (OSError, ValueError):
            continue
        table.append(outcome(folder, job, args))
    if not table:
        raise SweepError("no runs in %s" % args.out)
    columns = write_tables(args.out, table)
    for c in ["max_" + c for c in args.max] + ["min_" + c for c in args.min]:
        if all(r.get(c) is None for r in table):
            sys.stderr.write("sweep: no run's trace has a column %s\n" % c[4:])
    # Against the first parameter varied, else the seed, else the run.
    keys = list(table[0])
    x_name = keys[1] if len(keys) > 1 and keys[1] != "exit" else "run"
    write_plot(args.out, table, columns, x_name)
    failed = sum(1 for r in table if r["exit"] != 0)
    print("sweep: %d runs, %d with problems; outcomes in %s" % (len(table), failed, os.path.join(args.out, "outcomes.csv")))
    return 0 if failed == 0 else 1


def parse(argv):
    if "--" in argv:
        at = argv.index("--")
        own, run_args = argv[:at], argv[at + 1 :]
    else:
        own, run_args = argv, []
    p = argparse.ArgumentParser(
        prog="orlaq-sim sweep", usage=argparse.SUPPRESS, description=__doc__,
        formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--vary", action="append", default=[])
    p.add_argument("--disperse", action="append", default=[])
    p.add_argument("--samples", type=int, default=10)
    p.add_argument("--sweep-seed", type=int, default=1)
    p.add_argument("--seeds")
    p.add_argument("--out", default="sweep")
    p.add_argument("-j", type=int, default=os.cpu_count() or 1)
    p.add_argument("--list", action="store_true")
    p.add_argument("--job")
    p.add_argument("--collect")
    p.add_argument("--vessel")
    p.add_argument("--ref")
    p.add_argument("--max", action="append", default=[])
    p.add_argument("--min", action="append", default=[])
    p.add_argument("--first", action="append", default=[])
    p.add_argument("--at", action="append", default=[])
    args = p.parse_args(own)
    args.at = [parse_at(a) for a in args.at]
    if args.ref is not None:
        parts = [as_float(x) for x in args.ref.split(",")]
        if len(parts) != 2 or None in parts:
            raise SweepError("--ref LAT,LON in degrees, not %r" % args.ref)
        args.ref = parts
    if args.j < 1 or args.samples < 1:
        raise SweepError("-j and --samples need at least 1")
    if args.collect:
        args.out = args.collect
    # The jobs name their folders in full, for hosts that start elsewhere.
    args.out = os.path.abspath(args.out)
    return args, run_args


def main(argv):
    try:
        args, run_args = parse(argv)
        if args.job:
            return run_job(args.job)
        if args.collect:
            return collect(args)
        if not run_args:
            raise SweepError("no run given: orlaq-sim sweep [OPTIONS] -- SCENARIO [RUN OPTIONS]")
        if not (args.vary or args.disperse or args.seeds):
            raise SweepError("nothing to vary: --vary, --disperse or --seeds")
        if not os.access(RUNNER, os.X_OK):
            raise SweepError("no runner %s beside the sweep (use the build's orlaq-sim sweep)" % RUNNER)
        for word in ("--out", "--trace", "--param", "--seed"):
            if word in run_args:
                raise SweepError("the sweep sets %s of each run itself" % word)
        jobs = write_jobs(args, run_args)
        if args.list:
            for j in jobs:
                print(" ".join(shlex.quote(w) for w in [RUNNER, "sweep", "--job", j]))
            return 0
        run_pool(jobs, args.j)
        return collect(args)
    except (SweepError, OSError) as e:
        sys.stderr.write("orlaq-sim sweep: %s\n" % e)
        return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
