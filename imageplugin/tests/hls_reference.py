#!/usr/bin/env python3
"""Checks the image plug-in's integer HLS arithmetic against an independent model.

Usage: hls_reference.py <path of imageplugin_hls_tool>

The model below is written in Python from the algorithm's description, not from
the C++. Every case is sent to the tool in one batch and the answers are
compared line by line. Exits non-zero on any mismatch.
"""

import random
import subprocess
import sys

HLSMAX = 255
RGBMAX = 255
GREY_HUE = HLSMAX * 2 // 3  # 170
SEED = 20240611


def cdiv(a, b):
    """Integer division truncating toward zero, as C++ does."""
    q = a // b
    if q < 0 and q * b != a:
        q += 1
    return q


def cmod(a, b):
    """Remainder taking the sign of the left side, as C++ does."""
    return a - cdiv(a, b) * b


def rgb_to_hls(r, g, b):
    cmax = max(r, g, b)
    cmin = min(r, g, b)
    lum = cdiv((cmax + cmin) * HLSMAX + RGBMAX, 2 * RGBMAX)
    if cmax == cmin:
        return GREY_HUE, lum, 0

    spread = cmax - cmin
    total = cmax + cmin
    if lum <= HLSMAX // 2:
        sat = cdiv(spread * HLSMAX + total // 2, total)
    else:
        rest = 2 * RGBMAX - total
        sat = cdiv(spread * HLSMAX + rest // 2, rest)

    sixth = HLSMAX // 6  # 42
    dr = cdiv((cmax - r) * sixth + spread // 2, spread)
    dg = cdiv((cmax - g) * sixth + spread // 2, spread)
    db = cdiv((cmax - b) * sixth + spread // 2, spread)
    # Red wins ties over green, green over blue.
    if r == cmax:
        hue = db - dg
    elif g == cmax:
        hue = HLSMAX // 3 + dr - db
    else:
        hue = 2 * HLSMAX // 3 + dg - dr

    if hue < 0:
        hue += HLSMAX
    if hue > HLSMAX:
        hue -= HLSMAX
    return hue, lum, sat


def hue_to_rgb(m1, m2, hue):
    if hue < 0:
        hue += HLSMAX
    if hue > HLSMAX:
        hue -= HLSMAX
    sixth = HLSMAX // 6  # 42
    if hue < sixth:
        return m1 + cdiv((m2 - m1) * hue + sixth // 2, sixth)
    if hue < HLSMAX // 2:
        return m2
    if hue < 2 * HLSMAX // 3:
        return m1 + cdiv((m2 - m1) * (2 * HLSMAX // 3 - hue) + sixth // 2, sixth)
    return m1


def hls_to_rgb(hue, lum, sat):
    """Raw conversion; a channel may come out as 256 through rounding."""
    if sat == 0:
        return lum, lum, lum
    if lum <= HLSMAX // 2:
        m2 = cdiv(lum * (HLSMAX + sat) + HLSMAX // 2, HLSMAX)
    else:
        m2 = lum + sat - cdiv(lum * sat + HLSMAX // 2, HLSMAX)
    m1 = 2 * lum - m2
    third = HLSMAX // 3  # 85
    return tuple(
        cdiv(hue_to_rgb(m1, m2, h) * RGBMAX + HLSMAX // 2, HLSMAX)
        for h in (hue + third, hue, hue - third)
    )


def limit(value, low=0, high=255):
    return max(low, min(high, value))


def shift_color(hue_shift, sat_shift, lum_shift, r, g, b):
    hue, lum, sat = rgb_to_hls(r, g, b)
    hue = cmod(cmod(hue_shift, HLSMAX) + hue + HLSMAX, HLSMAX)
    if sat_shift != 0:
        sat = limit(sat + sat_shift)
    if lum_shift != 0:
        lum = limit(lum + lum_shift)
    # A pixel channel is a byte; rounding can overshoot (up to 261), which is
    # held at 255 rather than wrapped.
    return tuple(limit(c) for c in hls_to_rgb(hue, lum, sat))


def shift_keep(keep, hue_shift, sat_shift, lum_shift, pixel):
    if hue_shift == 0 and sat_shift == 0 and lum_shift == 0:
        return pixel
    if pixel == keep:
        return pixel
    return shift_color(hue_shift, sat_shift, lum_shift, *pixel)


def clamp_shifts(sat_shift, lum_shift):
    def one(v):
        return v if -255 <= v <= 255 else 0
    return one(sat_shift), one(lum_shift)


def fmt(values):
    return " ".join(map(str, values))


class Cases:
    """Collects (label, command, expected answer) rows for one batch."""

    def __init__(self):
        self.rows = []

    def add(self, label, command, expected):
        self.rows.append((label, command, expected))

    def rgb2hls(self, label, rgb):
        self.add(label, "rgb2hls " + fmt(rgb), fmt(rgb_to_hls(*rgb)))

    def hls2rgb(self, label, hls):
        self.add(label, "hls2rgb " + fmt(hls), fmt(hls_to_rgb(*hls)))

    def shift(self, label, shifts, rgb):
        self.add(label, "shift " + fmt(shifts + rgb), fmt(shift_color(*shifts, *rgb)))

    def shiftkeep(self, label, keep, shifts, rgb):
        self.add(label, "shiftkeep " + fmt(keep + shifts + rgb),
                 fmt(shift_keep(keep, *shifts, rgb)))

    def clamp(self, label, sat, lum):
        self.add(label, "clamp %d %d" % (sat, lum), fmt(clamp_shifts(sat, lum)))


def random_rgb(rng):
    bits = rng.getrandbits(24)
    return (bits & 0xFF, (bits >> 8) & 0xFF, bits >> 16)


def random_shifts(rng):
    # Zero is common in real settings and takes its own path, so draw it often.
    def sat_or_lum():
        return 0 if rng.random() < 0.2 else rng.randint(-300, 300)
    hue = rng.choice([0, rng.randint(-600, 600), rng.randint(-10**6, 10**6)])
    return (hue, sat_or_lum(), sat_or_lum())


def build_cases():
    rng = random.Random(SEED)
    cases = Cases()

    for v in range(256):
        cases.rgb2hls("grey", (v, v, v))
        cases.hls2rgb("grey back", rgb_to_hls(v, v, v))

    for _ in range(100_000):
        rgb = random_rgb(rng)
        cases.rgb2hls("random colour", rgb)
        cases.hls2rgb("random colour back", rgb_to_hls(*rgb))

    # Arbitrary HLS triples, including ones no RGB colour converts to.
    for _ in range(20_000):
        cases.hls2rgb("random hls", random_rgb(rng))
    for h in range(256):
        for s in (1, 128, 255):
            for lum in (0, 1, 127, 128, 254, 255):
                cases.hls2rgb("hls edge", (h, lum, s))

    for _ in range(20_000):
        cases.shift("random shift", random_shifts(rng), random_rgb(rng))
    for hue in (2**31 - 1, -2**31, 255, -255, 254, -254, 256, -256, 510):
        cases.shift("wide hue shift", (hue, 0, 0), random_rgb(rng))
    for sat, lum in ((255, 255), (-255, -255), (256, 0), (0, -256), (1000, -1000)):
        cases.shift("wide sat/lum shift", (0, sat, lum), random_rgb(rng))

    for _ in range(5_000):
        pixel = random_rgb(rng)
        keep = pixel if rng.random() < 0.3 else random_rgb(rng)
        shifts = (0, 0, 0) if rng.random() < 0.2 else random_shifts(rng)
        cases.shiftkeep("random shiftkeep", keep, shifts, pixel)

    for sat in (-100000, -256, -255, -254, -1, 0, 1, 100, 254, 255, 256, 100000):
        for lum in (-256, -255, 0, 255, 256):
            cases.clamp("clamp", sat, lum)

    return cases


def literal_checks(cases):
    """The known values; each is checked against the model here and
    added as a tool case, so both sides must produce them."""
    results = []

    def expect(label, got, want):
        results.append((label, want, got))

    expect("model red to hls", rgb_to_hls(255, 0, 0), (0, 128, 255))
    expect("model red back", hls_to_rgb(0, 128, 255), (255, 1, 1))
    expect("model white to hls", rgb_to_hls(255, 255, 255), (170, 255, 0))
    expect("model white back", hls_to_rgb(170, 255, 0), (255, 255, 255))
    expect("model lum -255 on grey", shift_color(0, 0, -255, 128, 128, 128), (0, 0, 0))
    cases.add("literal red to hls", "rgb2hls 255 0 0", "0 128 255")
    cases.add("literal red back", "hls2rgb 0 128 255", "255 1 1")
    cases.add("literal white to hls", "rgb2hls 255 255 255", "170 255 0")
    cases.add("literal white back", "hls2rgb 170 255 0", "255 255 255")
    cases.add("literal lum -255 on grey", "shift 0 0 -255 128 128 128", "0 0 0")
    cases.add("literal lum -255 on grey", "shift 0 0 -255 127 127 127", "0 0 0")

    # Hue shift 300 acts as 45: the expected colour is the unshifted HLS with
    # 45 added to the hue, converted back.
    rng = random.Random(SEED + 1)
    for rgb in [(255, 0, 0), (0, 255, 0), (10, 200, 90)] + [random_rgb(rng) for _ in range(50)]:
        h, lum, sat = rgb_to_hls(*rgb)
        as45 = fmt(tuple(limit(c) for c in hls_to_rgb((h + 45) % 255, lum, sat)))
        expect("model hue 300 as 45 %s" % (rgb,), fmt(shift_color(300, 0, 0, *rgb)), as45)
        cases.add("literal hue 300 as 45", "shift 300 0 0 " + fmt(rgb), as45)
        cases.add("literal hue 300 as 45", "shift 45 0 0 " + fmt(rgb), as45)

    # Saturation +100 on S 200 ends at S 255.
    colour = (200, 24, 24)
    expect("model S of (200, 24, 24)", rgb_to_hls(*colour)[2], 200)
    h, lum, _ = rgb_to_hls(*colour)
    full = fmt(tuple(limit(c) for c in hls_to_rgb(h, lum, 255)))
    expect("model sat +100 on S 200", fmt(shift_color(0, 100, 0, *colour)), full)
    cases.add("literal sat +100 on S 200", "shift 0 100 0 " + fmt(colour), full)

    return results


def run_tool(tool, commands):
    text = "".join(c + "\n" for c in commands)
    proc = subprocess.run([tool], input=text, capture_output=True, text=True, timeout=120)
    if proc.returncode != 0:
        print("tool exited with %d: %s" % (proc.returncode, proc.stderr.strip()))
    return proc.stdout.splitlines(), proc.returncode


def main():
    if len(sys.argv) != 2:
        print("usage: hls_reference.py <imageplugin_hls_tool>")
        return 2

    cases = build_cases()
    model_results = literal_checks(cases)
    answers, rc = run_tool(sys.argv[1], [c for _, c, _ in cases.rows])

    passed = 0
    failed = 0
    shown = 0
    for label, want, got in model_results:
        if got == want:
            passed += 1
            continue
        failed += 1
        print("MODEL MISMATCH %s: expected %s, got %s" % (label, want, got))

    for i, (label, command, expected) in enumerate(cases.rows):
        got = answers[i] if i < len(answers) else "<no answer>"
        if got.strip() == expected:
            passed += 1
            continue
        failed += 1
        if shown < 10:
            print("MISMATCH %s: input '%s', expected '%s', got '%s'"
                  % (label, command, expected, got))
            shown += 1

    if len(answers) > len(cases.rows):
        failed += 1
        print("tool gave %d answers for %d lines" % (len(answers), len(cases.rows)))
    if rc != 0:
        failed += 1

    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
