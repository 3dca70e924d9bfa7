#!/usr/bin/python3
"""Fits the refitted ephemeris's segment tables to the peer's ephemerides.

Long because the fit's steps (the references, the dense sampling near the pole, the
segments, their joins and the rounding of the coefficients) are one pipeline for both sets of
tables; each step is a function of its own.

The refitted ephemeris places Mercury to Pluto, Chiron, Ceres, Pallas, Juno and Vesta by the
Keplerian orbit of their mean elements plus three corrections of the heliocentric orbit:
longitude (degrees), latitude (degrees) and radius (AU), each a series of segments evaluated by
the fitted series routine (engine/minor/fitted_series.hpp).  For Pluto, Chiron and the asteroids
the series replace the written corrections; for Mercury to Neptune they are added to their
perturbations.  Two sets of tables:

* The planets, Mercury to Pluto (the default), over the years 0 to 3000 (0000-01-01 to
  3000-01-01 TT) into data/refitted-planet-segments.tsv: the reference is the peer's library
  (libswe, of Debian's libswe-dev, called directly) with its JPL files (swe-basic-data) over
  1800-2400 and its analytical ephemeris outside, the one blended into the other over the first
  and last four years of the files' span (the two agree to 0.04', Neptune 0.10', Pluto 0.17');
  the engine's view is the default evaluation in double (orbit_probe --default), with the light
  time taken off on each planet's Keplerian orbit; the series are evaluated in double, as the
  default evaluation sums them.  Mercury's longitude and radius are held to 0.05', the others'
  to the targets below.
* Chiron and the asteroids (--minor), from 1800-01-01 to 2400-01-01 TT into
  data/refitted-segments.tsv, as they have been fitted since they were first refitted:

1. The peer: Debian's `swetest` reading the `swe-basic-data` files (the same program, files and
   checks as tools/accuracy/accuracy.py, which refuses its analytical fallback), gives every
   body's apparent geocentric longitude and latitude of date and its distance every 2 days, and
   more often where the body's mean orbit runs within 30 degrees of the ecliptic pole (Ceres
   and Vesta after about 2315, whose mean inclinations pass 60 and then 90 degrees): there the
   mean orbit's heliocentric longitude swings by up to half a turn within a day, and the
   corrections must follow it.
2. The engine's own view (tools/fit/orbit_probe, built with the library) gives for the same
   moments the Earth's heliocentric longitude and the Sun's distance, the nutation in longitude
   and each body's heliocentric orbit (bare, or with the planets' perturbations), in the
   written single-precision engine, whose roundings the series are evaluated with.

For both sets:

3. The peer's apparent place is taken back through the engine's own nutation and annual
   aberration and moved to the Sun with the engine's Earth: what is left against the engine's
   orbit is exactly what the three corrections must supply for the engine to give the peer's
   place (for the minor bodies the light time included, which the engine does not otherwise
   apply to them).
4. Each residual is cut into segments, greedily from the start on, each as long as a fit of a
   constant and the six harmonics of the series routine, with its coefficients rounded to 16
   bits under the largest whole divisor that keeps them within 16 bits, stays within the
   target; the error is weighed as it is seen from the Earth (arcminutes).  Where no length of
   0.004 centuries or more meets it and the moments are dense, a brief segment (down to a
   quarter of a day) does.  Two neighbouring segments are fitted over an overlap, and they meet
   where their values differ least, so that the position steps by a few hundredths of an
   arcminute at most at a join.

tools/gen_minor_tables.py turns each data file (tables named "<body> <series>", the columns of
data/minor-body-segments.tsv) into its header (src/engine/minor/refitted_planet_tables.hpp,
refitted_tables.hpp).  The script prints each series' segments and largest error.  Re-running
it with the same peer gives the same file byte for byte.

Usage: tools/fit/fit_ephemeris.py [--minor] [--probe PATH] [--out PATH] [--bodies NAMES]
                                  [--jobs N]
  --minor         Chiron and the asteroids (else the planets)
  --probe PATH    the orbit probe (default build/dev/bin/orbit_probe, which
                  `cmake --workflow --preset test` builds)
  --out PATH      the data file to write (default the set's own in data/)
  --bodies NAMES  only these bodies, comma-separated (to study a fit; the data file then holds
                  only them)
  --jobs N        processes (default 6)
Needs Debian's python3-numpy (hence /usr/bin/python3) and libswe-dev.  The planets take about
two minutes and a half on 6 processes (about 8 minutes of processor time), Chiron and the
asteroids about half a minute on 5 (a minute and a half of processor time).

Long because the fit, its checks and the writing of its tables are one procedure.
"""

import argparse
import itertools
import math
import multiprocessing
import os
import subprocess
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))


# The accuracy tool's peer handling: its program, files and output checks.
sys.path.insert(0, os.path.join(REPO, "tools", "accuracy"))
import accuracy as PEER  # noqa: E402

FIRST_JD = 2378496.5  # 1800-01-01 0h TT
LAST_JD = 2597641.5   # 2400-01-01 0h TT
STEP_DAYS = 2.0
BATCH = 3000          # moments per swetest run (its output stops at 36525 lines)
T_FIRST = (FIRST_JD - 2415020.0) / 36525.0
T_LAST = (LAST_JD - 2415020.0) / 36525.0

# Body, engine index, the peer's letter and its index in the peer's output, the target error
# seen from the Earth (arcminutes) of the longitude, latitude and radius series, and the
# shortest segment tried (centuries).
BODIES = [
    ("Chiron", 11, "D", 15),
    ("Ceres", 12, "F", 17),
    ("Pallas", 13, "G", 18),
    ("Juno", 14, "H", 19),
    ("Vesta", 15, "I", 20),
]
TARGET = {"longitude": 0.20, "latitude": 0.20, "radius": 0.10}

# The planets' tables cover the years 0 to 3000 (0000-01-01 to 3000-01-01 TT, proleptic
# Gregorian): the peer's JPL files over 1800-2400, its analytical ephemeris (which ends at JD
# 2818000.5, in AD 3003) outside, the one blended into the other over BLEND_DAYS at either end
# of the files.  Body, engine index, the peer's body number.
PLANETS = [
    ("Mercury", 3, 2),
    ("Venus", 4, 3),
    ("Mars", 5, 4),
    ("Jupiter", 6, 5),
    ("Saturn", 7, 6),
    ("Uranus", 8, 7),
    ("Neptune", 9, 8),
    ("Pluto", 10, 9),
]
# Mercury's series are held closer than the others' (arcminutes seen from the Earth), so that its
# speed near a station, and with it the moment of the station, follows the reference closely.
PLANET_TARGET = {"Mercury": {"longitude": 0.05, "latitude": 0.20, "radius": 0.05}}
PLANET_FIRST_JD = 1721059.5  # 0000-01-01 0h TT
PLANET_LAST_JD = 2816787.5   # 3000-01-01 0h TT
BLEND_DAYS = 4 * 365.25
JPL_FILES, ANALYTICAL = 2, 4  # the peer library's flags for its files and its analytical theory
SHORTEST = 0.004
# Where a body's mean orbit comes within 60 degrees of latitude of the ecliptic pole (cosine
# POLAR), the peer is sampled up to 2**FINEST times every 2 days, and a segment that no length
# from SHORTEST on fits may be shorter, down to BRIEFEST (centuries, a quarter of a day).
POLAR = 0.5
FINEST = 7
BRIEFEST = 0.25 / 36525.0
# A body's refitted span ends where a segment of any of its series misses these (arcminutes
# seen from the Earth), or meets the one before with a step above HARD_STEP: there its mean
# elements have drifted too far for the series to follow.  The longitude's keeps the position
# within 1' of the peer, the latitude's the declination within 0.5' beyond its truncation.
HARD = {"longitude": 0.8, "latitude": 0.45, "radius": 0.3}
HARD_STEP = 0.04
STEP = 0.02  # the mismatch at a join aimed at, arcminutes seen from the Earth
ARCMIN_PER_RADIAN = 60.0 * 180.0 / math.pi
ABERRATION = 9.9387e-05  # radians, the engine's constant of annual aberration

COLUMNS = ["n", "from", "to", "t0", "scale", "divisor",
           "c0", "s1", "c1", "s2", "c2", "s3", "c3", "s4", "c4", "s5", "c5", "s6"]


def fail(message):
    sys.stderr.write("fit_ephemeris: " + message + "\n")
    sys.exit(1)


def f32(x):
    return np.asarray(x, dtype=np.float64).astype(np.float32).astype(np.float64)


# The series as the fit evaluates it: with the written engine's single-precision roundings (the
# minor bodies' tables, which the as-written refitted engine reads too), or in double as the
# default evaluation sums it (the planets' tables).  Set by fit_one for each job.
IN_DOUBLE = False


def held(x):
    """x as the evaluation holds it: rounded to single, or in double as it is."""
    return np.asarray(x, dtype=np.float64) if IN_DOUBLE else f32(x)


def single_text(x):
    """The shortest decimal text of a single-precision value."""
    return np.format_float_positional(np.float32(x), trim="-")


# ---------------------------------------------------------------------------------------------
# The two sources

def moments():
    count = int(round((LAST_JD - 0.5 - (FIRST_JD + 0.5)) / STEP_DAYS)) + 1
    return [FIRST_JD + 0.5 + STEP_DAYS * k for k in range(count)]


def peer_places(jds):
    """{engine index: (longitude deg, latitude deg, distance AU) arrays} from the peer."""
    letters = "".join(b[2] for b in BODIES)
    by_index = {b[3]: b[1] for b in BODIES}
    rows = {b[1]: {} for b in BODIES}
    for k in range(0, len(jds), BATCH):
        n = min(BATCH, len(jds) - k)
        text = PEER.run_peer(["-bj%.1f" % jds[k], "-n%d" % n, "-s%g" % STEP_DAYS,
                              "-edir" + PEER.EPHEMERIS_DIR, "-p" + letters, "-fJplbR", "-g,",
                              "-head"])
        for line in text.splitlines():
            if not line.strip():
                continue
            fields = [f.strip() for f in line.split(",")]
            rows[by_index[int(fields[1])]][float(fields[0])] = tuple(map(float, fields[2:5]))
    out = {}
    for index, table in rows.items():
        if sorted(table) != jds:
            fail("the peer did not give body %d at every moment" % index)
        out[index] = np.array([table[jd] for jd in jds])
    return out


def engine_orbits(probe, jds, bodies=None, options=()):
    """{engine index: array of (E, R, nutation, L, b, r)} from the orbit probe, for the bodies'
    engine indices (default: all of BODIES); options: the probe's (--default)."""
    bodies = [b[1] for b in BODIES] if bodies is None else bodies
    result = subprocess.run([probe] + list(options) + [str(i) for i in bodies],
                            input="".join("%.7f\n" % jd for jd in jds),
                            capture_output=True, text=True, check=False)
    if result.returncode != 0:
        fail("%s failed: %s" % (probe, result.stderr.strip()))
    rows = {i: [] for i in bodies}
    for line in result.stdout.splitlines():
        fields = line.split()
        rows[int(fields[1])].append([float(x) for x in fields[2:]])
    return {k: np.array(v) for k, v in rows.items()}


def dense_runs(jds, orbit):
    """The extra moments where the body's mean orbit runs near the ecliptic pole, as runs
    (first JD, step in days, count).  There the orbit's heliocentric longitude swings fast (by
    half a turn within about a day at 0.25 degrees from the pole) and the corrections with it, so
    each 2-day step whose neighbourhood comes within POLAR of the pole is cut into 2**k parts,
    2**k about POLAR over the least cosine of the latitude there (k at most FINEST)."""
    cosine = np.cos(orbit[:, 4])
    runs = []
    for k in range(len(jds) - 1):
        least = float(np.min(cosine[max(k - 1, 0):k + 3]))
        if least >= POLAR:
            continue
        level = min(FINEST, int(math.ceil(math.log2(POLAR / max(least, 1e-9)))) + 1)
        step = STEP_DAYS / 2 ** level
        first = jds[k] + step
        if runs and runs[-1][1] == step and runs[-1][0] + step * runs[-1][2] == jds[k]:
            runs[-1][2] += 2 ** level  # continues the run before, through jds[k]
            continue
        runs.append([first, step, 2 ** level - 1])
    # A run that went on through base moments holds them too: they are dropped when merged.
    return [tuple(r) for r in runs]


def dense_places(letter, index, runs):
    """(JDs, array of (longitude, latitude, distance)) of one body from the peer at the runs'
    moments (every step a power of two of a day, so that every moment is exact)."""
    jds, rows = [], []
    for first, step, count in runs:
        for k in range(0, count, 30000):
            n = min(30000, count - k)
            start = first + step * k
            text = PEER.run_peer(["-bj%.7f" % start, "-n%d" % n, "-s%.7f" % step,
                                  "-edir" + PEER.EPHEMERIS_DIR, "-p" + letter, "-fJplbR", "-g,",
                                  "-head"])
            lines = [line for line in text.splitlines() if line.strip()]
            if len(lines) != n:
                fail("the peer gave %d of %d moments of body %d" % (len(lines), n, index))
            for j, line in enumerate(lines):
                fields = [f.strip() for f in line.split(",")]
                jd = start + step * j
                if int(fields[1]) != index or abs(float(fields[0]) - jd) > 1e-4:
                    fail("the peer's moment %s is not JD %.7f" % (fields[0], jd))
                jds.append(jd)
                rows.append(tuple(map(float, fields[2:5])))
    return jds, np.array(rows).reshape(-1, 3)


def residuals(place, orbit):
    """What the three series must give: (longitude deg, latitude deg, radius AU) with the
    weights that turn each into arcminutes seen from the Earth."""
    lam, beta, delta = np.radians(place[:, 0]), np.radians(place[:, 1]), place[:, 2]
    earth, sun_r, nutation, big_l, b, r = (orbit[:, i] for i in range(6))
    # The engine's apparent place undone: nutation, then the annual aberration in longitude
    # and latitude with the engine's constant (one step: the terms are 1e-4 radians).
    sun_direction = earth + math.pi
    g = lam - nutation + ABERRATION * np.cos(sun_direction - lam) / np.cos(beta)
    bb = beta + ABERRATION * np.sin(beta) * np.sin(sun_direction - g)
    x = delta * np.cos(bb) * np.cos(g) + sun_r * np.cos(earth)
    y = delta * np.cos(bb) * np.sin(g) + sun_r * np.sin(earth)
    z = delta * np.sin(bb)
    target_l = np.arctan2(y, x)
    projected = np.hypot(x, y)
    target_b = np.arctan2(z, projected)
    target_r = np.sqrt(x * x + y * y + z * z)
    d_l = (target_l - big_l + math.pi) % (2.0 * math.pi) - math.pi
    seen = target_r / delta
    return {
        # The longitude correction is the longitude series negated.
        "longitude": (-np.degrees(np.unwrap(d_l)), seen * 60.0),
        "latitude": (np.degrees(target_b - b), seen * 60.0),
        "radius": (target_r - r, ARCMIN_PER_RADIAN / delta),
    }


# ---------------------------------------------------------------------------------------------
# The series routine, as the engine evaluates it

def arguments(t, t0, scale):
    theta_d = (t - t0) / scale
    return theta_d, held(theta_d)


def basis(t, t0, scale):
    theta_d, theta_f = arguments(t, t0, scale)
    columns = [np.ones_like(t), np.sin(theta_d), np.cos(theta_f)]
    for k in (2, 3, 4, 5):
        columns += [np.sin(k * theta_f), np.cos(k * theta_f)]
    columns.append(np.sin(6.0 * theta_f))
    return np.stack(columns, axis=1)


def evaluate(t, t0, scale, divisor, c):
    """SERIESTERM: c in the order c0, s1, c1, s2, c2, ..., s6; the sum held in single (or in
    double, IN_DOUBLE, where it differs from the default evaluation's angle addition by
    rounding alone)."""
    theta_d, theta_f = arguments(t, t0, scale)
    total = held((c[2] * np.cos(theta_f) + c[1] * np.sin(theta_d)) + c[0])
    for k, (s, co) in zip((2, 3, 4, 5), ((c[3], c[4]), (c[5], c[6]), (c[7], c[8]),
                                         (c[9], c[10]))):
        total = held((co * np.cos(k * theta_f) + s * np.sin(k * theta_f)) + total)
    total = held(c[11] * np.sin(6.0 * theta_f) + total)
    return held(total / divisor)


class Segment:
    def __init__(self, t0, scale, divisor, coefficients, error):
        self.t0, self.scale, self.divisor = t0, scale, divisor
        self.coefficients, self.error = coefficients, error

    def value(self, t):
        return evaluate(t, self.t0, self.scale, self.divisor, self.coefficients)


def quantize(weighted, target, solution, divisor):
    """16-bit coefficients under the divisor: each coefficient, largest first, is rounded and the
    ones not yet rounded are fitted again to what is left (better than rounding all at once)."""
    c = solution * divisor
    target = target * divisor
    fixed = np.zeros(len(c), dtype=bool)
    for index in np.argsort(-np.abs(c), kind="stable"):
        c[index] = np.round(c[index])
        fixed[index] = True
        free = ~fixed
        if free.any():
            rest = target - weighted[:, fixed] @ c[fixed]
            c[free] = np.linalg.lstsq(weighted[:, free], rest, rcond=None)[0]
    return c


JOIN_WEIGHT = 1000.0  # the weight of the join, against the largest weight of a moment


def fit_window(t, y, w, low, high, period_factors, target, join=None, terms=12, shrink=1.0):
    """The best segment over low <= t < high of those whose fundamental period is a factor
    times the window's length; None when the window holds too few moments.  join: (T, value)
    that the segment must pass through (the value of the segment before at their join); terms:
    the coefficients used, from c0 on in the order c0, s1, c1, s2, ... (the rest are 0);
    shrink: the divisor taken that much smaller (another grid of coefficients to round to)."""
    inside = (t >= low) & (t < high)
    if inside.sum() < 40:
        return None
    tt, yy, ww = t[inside], y[inside], w[inside]
    t0 = float(f32(low))
    best = None
    for factor in period_factors:
        scale = float(f32(float(single_text(factor * (high - low) / (2.0 * math.pi)))))
        a = basis(tt, t0, scale)[:, :terms]
        weighted, goal = a * ww[:, None], yy * ww
        if join is not None:
            heavy = JOIN_WEIGHT * float(np.max(ww))
            weighted = np.vstack([weighted,
                                  basis(np.array([join[0]]), t0, scale)[:, :terms] * heavy])
            goal = np.append(goal, join[1] * heavy)
        solution = np.linalg.lstsq(weighted, goal, rcond=None)[0]
        if float(np.max(np.abs((a @ solution - yy) * ww))) > target:
            continue  # not even the exact coefficients meet it
        # The divisor: the largest whole number (a power of ten from 1e7 down when it fits)
        # that keeps every coefficient within 16 bits.
        largest = float(np.max(np.abs(solution)))
        divisor = float(min(1e7, math.floor(32000.0 * shrink / largest)))
        if divisor < 1.0:
            continue
        c = np.round(solution * divisor)
        full = np.zeros(12)
        full[:terms] = c
        error = float(np.max(np.abs((evaluate(tt, t0, scale, divisor, full) - yy) * ww)))
        if error > target or join is not None:
            c = quantize(weighted, goal, solution, divisor)
            if float(np.max(np.abs(c))) > 32767.0:
                continue
            full = np.zeros(12)
            full[:terms] = c
            error = float(np.max(np.abs((evaluate(tt, t0, scale, divisor, full) - yy) * ww)))
        c = full
        if best is None or error < best.error:
            best = Segment(t0, scale, divisor, c, error)
    return best


def polish(t, y, w, low, high, segment, join, target, pairs=False):
    """Moves single coefficients of a fitted segment by one unit while that lowers the larger of
    its largest error seen from the Earth against the target and its mismatch at the join
    against STEP, never letting the error grow past the larger of the target and what it was.
    pairs: two coefficients may move at once (finer steps of the value at the join, which a
    brief segment's coarse coefficients need)."""
    inside = (t >= low) & (t < high)
    tt, yy, ww = t[inside], y[inside], w[inside]
    weight = float(np.max(ww))
    bound = max(target, segment.error)

    def cost(c):
        error = float(np.max(np.abs((evaluate(tt, segment.t0, segment.scale, segment.divisor, c)
                                     - yy) * ww)))
        if error > bound:
            return math.inf
        error /= target
        if join is not None:
            value = evaluate(np.array([join[0]]), segment.t0, segment.scale, segment.divisor, c)
            error = max(error, abs(float(value[0]) - join[1]) * weight / STEP)
        return error

    c = segment.coefficients.copy()
    best = cost(c)
    for _ in range(12 if pairs else 4):
        improved = False
        for index in np.nonzero(c)[0]:  # a term left out stays out
            for change in (1.0, -1.0):
                trial = c.copy()
                trial[index] += change
                if abs(trial[index]) > 32767.0:
                    continue
                value = cost(trial)
                if value < best:
                    c, best, improved = trial, value, True
        if pairs:
            for first, second in itertools.combinations(np.nonzero(c)[0], 2):
                for change in ((1.0, 1.0), (1.0, -1.0), (-1.0, 1.0), (-1.0, -1.0)):
                    trial = c.copy()
                    trial[first] += change[0]
                    trial[second] += change[1]
                    if max(abs(trial[first]), abs(trial[second])) > 32767.0:
                        continue
                    value = cost(trial)
                    if value < best:
                        c, best, improved = trial, value, True
        if not improved:
            break
    segment.coefficients = c
    segment.error = float(np.max(np.abs((segment.value(tt) - yy) * ww)))


def dense_at(t, start):
    """Whether the moments just after start are closer together than the ordinary step."""
    near = t[(t >= start) & (t < start + SHORTEST)]
    return near.size > 1 and float(np.min(np.diff(near))) < 0.75 * STEP_DAYS / 36525.0


def brief_segment(t, y, w, window, start, factors, target, join, longest=SHORTEST / 1.15):
    """A segment shorter than SHORTEST from start, where no ordinary length meets the target and
    the moments are dense: the longest length from longest on (each 1.15 times shorter, its
    margin in proportion) that meets it, else the longest whose error is within a quarter of the
    least.
    Returns ((end, margin, fit), the start of its fit), or (None, window) when even the first
    length holds too few moments."""
    tried = []
    length = longest
    while length >= BRIEFEST:
        margin = 0.1 * length
        low = max(window, start - margin)
        high = min(start + length + margin, T_LAST + 0.002)
        if int(np.count_nonzero((t >= low) & (t < high))) < 40:
            break
        fit = fit_window(t, y, w, low, high, factors, target, join)
        if fit is None or fit.error > target:
            fit = fit_window(t, y, w, low, high, factors, 1e9, join)
        if fit.error <= target:
            return (start + length, margin, fit), low
        tried.append(((start + length, margin, fit), low))
        length /= 1.15
    if not tried:
        return None, window
    least = min(c[0][2].error for c in tried)
    return next(c for c in tried if c[0][2].error <= 1.25 * least)


def fit_series(t, y, w, target, angle):
    """Segments [from, to, Segment] covering T_FIRST <= t < T_LAST.  angle: the values may be
    moved by whole turns, segment by segment, to keep them small."""
    factors = (1.2, 1.5, 2.0, 2.5, 3.2)
    lengths = [SHORTEST * 1.15 ** k for k in range(60) if SHORTEST * 1.15 ** k < 3.0]
    segments = []
    start = T_FIRST    # where the segment applies from
    window = T_FIRST   # where its fit begins (the overlap with the one before)
    join = None
    overlap = 0.0
    while True:
        chosen = None
        turns = 0.0
        if angle:
            near = (t >= start) & (t < start + 0.01)
            turns = 360.0 * round(float(np.mean(y[near])) / 360.0) if near.any() else 0.0
        shifted = y - turns
        here = None if join is None else (join[0], join[1] - turns)
        low, high = 0, len(lengths) - 1
        # The longest length that meets the target (a fit only improves as the window shrinks,
        # so a bisection over the lengths finds it).
        while low <= high:
            mid = (low + high) // 2
            end = start + lengths[mid]
            margin = max(0.1 * lengths[mid], 0.002)
            fit = fit_window(t, shifted, w, window, min(end + margin, T_LAST + 0.002), factors,
                             target, here)
            if fit is not None and fit.error <= target:
                chosen, low = (end, margin, fit), mid + 1
            else:
                high = mid - 1
        fit_low = window  # where the segment's fit begins
        if chosen is None and dense_at(t, start):
            chosen, fit_low = brief_segment(t, shifted, w, window, start, factors, target, here)
        for length in lengths:
            if chosen is not None:
                break
            # Nothing meets the target: the shortest length that can be fitted at all.
            margin = max(0.1 * length, 0.002)
            fit = fit_window(t, shifted, w, window, start + length + margin, factors, 1e9, here)
            if fit is not None:
                chosen = (start + length, margin, fit)

        def settle(chosen, fit_low, shifted=shifted, here=here, turns=turns, start=start):
            """The segment chosen, of its candidates the one that meets the one before with the
            least step: (segment, where they meet, step, end, margin, start of its fit)."""
            end, margin, fit = chosen
            # A brief segment, or one after a brief one: coarse coefficients against its values
            # or a short overlap with the one before to meet it in.
            brief = margin < 0.002 or (join is not None and overlap < 0.002)
            # The fewest terms that still meet the target over the same window, unless they meet
            # the segment before with a larger step than all the terms do.
            candidates = []
            for terms in (3, 5, 7, 9, 11):
                fewer = fit_window(t, shifted, w, fit_low, min(end + margin, T_LAST + 0.002),
                                   factors, target, here, terms)
                if fewer is not None and fewer.error <= target:
                    candidates.append(fewer)
                    break
            candidates.append(fit)

            def others(fit=fit, end=end, margin=margin, fit_low=fit_low):
                """Other periods and divisors give other grids to round a brief segment's
                coefficients to, one of which may meet the segment before closer."""
                if not brief:
                    return
                for k in range(31):
                    for factor in factors:
                        other = fit_window(t, shifted, w, fit_low,
                                           min(end + margin, T_LAST + 0.002), (factor,), 1e9,
                                           here, shrink=1.0 - 0.01 * k)
                        if other is not None and other.error <= max(target, fit.error):
                            yield other

            best = None
            for candidate in itertools.chain(candidates, others()):
                polish(t, shifted, w, fit_low, end + margin, candidate, here, target, brief)
                candidate.turns = turns
                meet, step = start, 0.0
                if join is not None:
                    # Both segments hold over the overlap about the join: they meet where they
                    # differ least there (at the join itself they differ by what the 16-bit
                    # rounding left).
                    before = segments[-1][2]
                    low_meet, high_meet = window, window + 2.0 * overlap
                    if fit_low != window:  # a brief segment's fit begins nearer its start
                        low_meet, high_meet = fit_low, start + (start - fit_low)
                    # To a millionth of a century (53 minutes), a thousandth of that about a
                    # brief segment.
                    digits = 6 if overlap >= 0.002 and fit_low == window else 9
                    grid = np.unique(np.round(np.linspace(low_meet, high_meet, 801), digits))
                    difference = before.value(grid) + before.turns - candidate.value(grid) - turns
                    difference = np.abs(difference - 360.0 * np.round(difference / 360.0))
                    k = int(np.argmin(difference))
                    meet = float(repr(float(grid[k])))
                    near = np.abs(t - meet) < 0.01
                    step = float(difference[k]) * (float(np.max(w[near])) if near.any() else 0.0)
                if best is None or step < best[2] - 1e-12:
                    best = (candidate, meet, step)
                if step <= STEP:
                    break
            return best + (end, margin, fit_low, brief)

        best = settle(chosen, fit_low)
        tries = 0
        while best[2] > 0.75 * HARD_STEP and best[6] and tries < 12:
            # A brief segment that meets the one before with too large a step: a shorter one.
            tries += 1
            again, low_again = brief_segment(t, shifted, w, window, start, factors, target, here,
                                             (best[3] - start) / 1.15)
            if again is None:
                break
            trial = settle(again, low_again)
            if trial[2] < best[2]:
                best = trial
        fit, meet, _, end, margin, fit_low, _ = best
        start = meet
        if join is not None:
            segments[-1][1] = start
        segments.append([start, None, fit])
        if end + margin >= T_LAST:
            segments[-1][1] = T_LAST
            return segments
        # The next segment begins at this one's end, passing through this one's value there;
        # its fit begins the margin before.
        end = float(repr(round(end, 6 if margin >= 0.002 else 9)))
        segments[-1][1] = end
        join = (end, float(fit.value(np.array([end]))[0]) + turns)
        window = end - margin
        overlap = margin
        start = end


def fit_one(job):
    """One series fitted: job (name, series, t, y, w[, (first T, last T, in double, target)])."""
    global T_FIRST, T_LAST, IN_DOUBLE
    name, series, t, y, w = job[:5]
    target = TARGET[series]
    if len(job) > 5:
        T_FIRST, T_LAST, IN_DOUBLE, target = job[5]
    segments = fit_series(t, y, w, target, series == "longitude")
    return name, series, segments, measure(t, y, w, segments)


def measure(t, y, w, segments):
    """The largest weighted error of the segments over the samples, and the largest step at
    a join (both arcminutes); whole turns of an angle do not count."""
    def apart(a, b):
        d = a - b
        return d - 360.0 * np.round(d / 360.0)

    error = 0.0
    step = 0.0
    for low, high, s in segments:
        inside = (t >= low) & (t < high)
        if inside.any():
            error = max(error, float(np.max(np.abs(apart(s.value(t[inside]), y[inside])
                                                   * w[inside]))))
    for (_, high, a), (_, _, b) in zip(segments, segments[1:]):
        near = np.abs(t - high) < 0.01
        weight = float(np.max(w[near])) if near.any() else float(np.max(w))
        edge = np.array([high])
        step = max(step, float(abs(apart(a.value(edge), b.value(edge))[0])) * weight)
    return error, step


def rows_of(segments):
    rows = []
    for n, (low, high, s) in enumerate(segments, start=1):
        rows.append([str(n), repr(low), repr(high), single_text(s.t0), single_text(s.scale),
                     "%d" % s.divisor]
                    + ["%d" % c for c in s.coefficients])
    return rows


class PeerLibrary:
    """The peer's library (libswe, of libswe-dev) called directly: apparent geocentric places
    of date from its JPL files or from its analytical ephemeris, and from no other."""

    def __init__(self):
        import ctypes
        import ctypes.util
        self.lib = ctypes.CDLL(ctypes.util.find_library("swe") or "libswe.so")
        self.lib.swe_calc.argtypes = [ctypes.c_double, ctypes.c_int, ctypes.c_int32,
                                      ctypes.POINTER(ctypes.c_double), ctypes.c_char_p]
        self.lib.swe_set_ephe_path(PEER.EPHEMERIS_DIR.encode())
        self.xx = (ctypes.c_double * 6)()
        self.err = ctypes.create_string_buffer(256)

    def place(self, jd, body, ephemeris):
        """(longitude deg, latitude deg, distance AU) at JD (TT)."""
        flags = self.lib.swe_calc(jd, body, ephemeris, self.xx, self.err)
        if flags < 0 or (flags & ephemeris) == 0:
            fail("the peer cannot place body %d at JD %.6f from ephemeris %d: %s"
                 % (body, jd, ephemeris, self.err.value.decode()))
        return self.xx[0], self.xx[1], self.xx[2]


def files_weight(jd):
    """The JPL files' weight in the planets' reference at JD: 1 inside the files' span less
    BLEND_DAYS at either end, falling linearly to 0 at its ends, 0 outside."""
    inside = min(jd - FIRST_JD, LAST_JD - jd)
    return min(1.0, max(0.0, inside / BLEND_DAYS))


def planet_reference(job):
    """The reference places of one planet: array of (longitude, latitude, distance)."""
    body, jds = job
    peer = PeerLibrary()
    rows = []
    for jd in jds:
        analytical = peer.place(jd, body, ANALYTICAL)
        w = files_weight(jd)
        if w == 0.0:
            rows.append(analytical)
            continue
        files = peer.place(jd, body, JPL_FILES)
        d_l = (files[0] - analytical[0] + 180.0) % 360.0 - 180.0
        rows.append((analytical[0] + w * d_l, analytical[1] + w * (files[1] - analytical[1]),
                     analytical[2] + w * (files[2] - analytical[2])))
    return np.array(rows)


def planet_orbits(job):
    """The default evaluation's orbits of one planet (orbit_probe --default)."""
    probe, index, jds = job
    return engine_orbits(probe, jds, [index], ["--default"])[index]


def gregorian_date(jd):
    """The proleptic Gregorian date of a Julian day (0h), as YYYY-MM-DD."""
    z = int(math.floor(jd + 0.5))
    a = z + 32044
    b = (4 * a + 3) // 146097
    c = a - 146097 * b // 4
    d = (4 * c + 3) // 1461
    e = c - 1461 * d // 4
    m = (5 * e + 2) // 153
    return "%04d-%02d-%02d" % (100 * b + d - 4800 + m // 10, m + 3 - 12 * (m // 10),
                               e - (153 * m + 2) // 5 + 1)


def fit_planets(arguments, pool_size):
    """Fits the planets' tables over the years 0-3000 and writes them."""
    wanted = arguments.bodies.split(",") if arguments.bodies else [p[0] for p in PLANETS]
    planets = [p for p in PLANETS if p[0] in wanted]
    count = int(round((PLANET_LAST_JD - PLANET_FIRST_JD - 1.0) / STEP_DAYS)) + 1
    jds = [PLANET_FIRST_JD + 0.5 + STEP_DAYS * k for k in range(count)]
    t = (np.array(jds) - 2415020.0) / 36525.0
    first, last = (PLANET_FIRST_JD - 2415020.0) / 36525.0, (PLANET_LAST_JD - 2415020.0) / 36525.0
    print("%d moments from JD %.1f every %g days" % (len(jds), jds[0], STEP_DAYS), flush=True)
    with multiprocessing.Pool(pool_size) as pool:
        places = pool.map(planet_reference, [(p[2], jds) for p in planets])
        orbits = pool.map(planet_orbits, [(arguments.probe, p[1], jds) for p in planets])
        jobs = []
        for (name, _, _), place, orbit in zip(planets, places, orbits):
            for series, (y, w) in residuals(place, orbit).items():
                target = PLANET_TARGET.get(name, TARGET)[series]
                jobs.append((name, series, t, y, w, (first, last, True, target)))
        print("fitting %d series" % len(jobs), flush=True)
        results = pool.map(fit_one, jobs)
    version = PEER.peer_version()
    lines = [
        "# Refitted segment tables of Mercury to Pluto over the years 0 to 3000.",
        "# Residual corrections of their heliocentric orbits (longitude and latitude in degrees, radius",
        "# in AU) in the default evaluation (in double, each planet's light time taken off on its",
        "# Keplerian orbit), fitted by tools/fit/fit_ephemeris.py to the apparent places every 2 days",
        "# TT from 0000-01-01 to 3000-01-01 TT of the peer's library",
        "# (libswe of swetest %s): its JPL files (the DE431-based swe-basic-data) over" % version,
        "# 1800-01-01 to 2400-01-01 and its analytical ephemeris outside, blended linearly over the",
        "# first and the last %d days of the files' span.  Each table's header gives its largest" % BLEND_DAYS,
        "# residual against that reference, seen from the Earth, and its largest step at a join;",
        "# tools/fit/check_planets.py measures the places they give on random moments.  Mercury's",
        "# longitude and radius are held to 0.05', the others' series to 0.2' (the radius 0.1').",
        "# For Pluto they replace the written corrections (fitted on the bare mean-element orbit); for",
        "# Mercury to Neptune they are added to the perturbations.",
        "# Columns and evaluation as in data/minor-body-segments.tsv (the divisor any whole number).",
    ]
    for (name, series, segments, (error, step)), job in zip(results, jobs):
        print("%s %s: %d segments, largest error %.3f', largest step %.4f'" % (
            name, series, len(segments), error, step), flush=True)
        lines += ["", "[%s %s]" % (name, series),
                  "# %d segments to T %s (%s); largest residual %.2f' seen from the Earth,"
                  " largest step at a join %.3f'" % (len(segments), repr(segments[-1][1]),
                                                     gregorian_date(PLANET_LAST_JD), error, step),
                  "\t".join(COLUMNS)]
        lines += ["\t".join(row) for row in rows_of(segments)]
    out = arguments.out or os.path.join(REPO, "data", "refitted-planet-segments.tsv")
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    print("wrote " + os.path.relpath(out, REPO))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("--probe", default=os.path.join(REPO, "build", "dev", "bin",
                                                        "orbit_probe"))
    parser.add_argument("--out", help="the data file to write (default data/refitted-planet-segments.tsv,"
                        " with --minor data/refitted-segments.tsv)")
    parser.add_argument("--bodies", help="comma-separated names (default: all)")
    parser.add_argument("--minor", action="store_true",
                        help="the tables of Chiron and the asteroids, over 1800-2400")
    parser.add_argument("--jobs", type=int, default=6, help="processes (default 6)")
    arguments = parser.parse_args()
    if not 1 <= arguments.jobs <= 64:
        parser.error("--jobs must be 1 to 64")

    PEER.ensure_peer(False)
    if not arguments.minor:
        fit_planets(arguments, arguments.jobs)
        return
    arguments.out = arguments.out or os.path.join(REPO, "data", "refitted-segments.tsv")
    version = PEER.peer_version()
    jds = moments()
    print("peer: swetest %s; %d moments from JD %.1f every %g days" % (
        version, len(jds), jds[0], STEP_DAYS), flush=True)
    places = peer_places(jds)
    orbits = engine_orbits(arguments.probe, jds)
    t = (np.array(jds) - 2415020.0) / 36525.0

    wanted = arguments.bodies.split(",") if arguments.bodies else [b[0] for b in BODIES]
    lines = [
        "# Refitted segment tables of Chiron, Ceres, Pallas, Juno and Vesta.",
        "# Residual corrections of their heliocentric orbits (longitude and latitude in degrees, radius",
        "# in AU), fitted by tools/fit/fit_ephemeris.py to a JPL-based ephemeris (swetest %s with the" % version,
        "# DE431-based swe-basic-data files, apparent places every 2 days TT, down to every 22.5",
        "# minutes where a body's mean orbit runs within 30 degrees of the ecliptic pole) from",
        "# 1800-01-01 to 2400-01-01 TT, or to the end of a body's span where its mean elements",
        "# drift too far.",
        "# They replace the written corrections (fitted on the bare mean-element orbit).",
        "# Columns and evaluation as in data/minor-body-segments.tsv (the divisor any whole number).",
    ]
    jobs = []
    for name, index, letter, peer_index in BODIES:
        if name not in wanted:
            continue
        place, orbit, times = places[index], orbits[index], t
        runs = dense_runs(jds, orbit)
        if runs:
            extra, extra_place = dense_places(letter, peer_index, runs)
            keep = ~np.isin(np.array(extra), np.array(jds))
            extra_orbit = engine_orbits(arguments.probe, extra, [index])[index]
            order = np.argsort(np.concatenate([jds, np.array(extra)[keep]]), kind="stable")
            place = np.concatenate([place, extra_place[keep]])[order]
            orbit = np.concatenate([orbit, extra_orbit[keep]])[order]
            times = np.concatenate([t, (np.array(extra)[keep] - 2415020.0) / 36525.0])[order]
            print("%s: %d more moments near the pole of its mean orbit" % (name, keep.sum()),
                  flush=True)
        for series, (y, w) in residuals(place, orbit).items():
            jobs.append((name, series, times, y, w))
    with multiprocessing.Pool(min(len(jobs), arguments.jobs)) as pool:
        results = pool.map(fit_one, jobs)
    ends = {}
    for name, series, segments, _ in results:
        job = next(j for j in jobs if j[0] == name and j[1] == series)
        previous = None
        for low, _, segment in segments:
            step = 0.0 if previous is None else measure(job[2], job[3], job[4], [
                [previous[0], low, previous[2]], [low, low + 1e-9, segment]])[1]
            if segment.error > HARD[series] or step > HARD_STEP:
                ends[name] = min(ends.get(name, T_LAST), low)
                break
            previous = (low, None, segment)
    for name, series, segments, _ in results:
        end = ends.get(name, T_LAST)
        kept = [segment for segment in segments if segment[0] < end]
        kept[-1][1] = min(kept[-1][1], end)
        job = next(j for j in jobs if j[0] == name and j[1] == series)
        error, step = measure(job[2], job[3], job[4], kept)
        print("%s %s: %d segments to T %.6f, largest error %.3f', largest step %.4f'" % (
            name, series, len(kept), end, error, step), flush=True)
        lines += ["", "[%s %s]" % (name, series),
                  "# %d segments to T %s (%s); largest residual %.2f' seen from the Earth,"
                  " largest step at a join %.3f'" % (len(kept), repr(kept[-1][1]),
                                                     PEER.date_of(2415020.0 + 36525.0 * kept[-1][1]),
                                                     error, step),
                  "\t".join(COLUMNS)]
        lines += ["\t".join(row) for row in rows_of(kept)]
    with open(arguments.out, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    print("wrote " + os.path.relpath(arguments.out, REPO))


if __name__ == "__main__":
    main()
