#!/usr/bin/env python3
"""Robustness check, run on demand: mutates valid input files and runs a driver on each.

    fuzz/mutate.py DRIVER CASES_DIR [RUNS] [SEED]

CASES_DIR holds case folders with data.txt and calls (the fixture and golden layout); each
run takes a random case, damages its data file (deleted, inserted or replaced bytes,
delimiters, markers, huge or odd numbers) and sometimes one numeric argument (keeping its
kind, integer or decimal), then runs the driver in a scratch folder. Build the driver with -DMINERS_SANITIZE=ON so that memory and
undefined-behaviour faults end the run. A run fails with anything on standard error, or
with an exit status other than 0 or 1 (a rejected input, which must come with an "Error: "
line on standard output); the damaged input is kept under fuzz-failures/.
"""
import glob
import os
import random
import shutil
import subprocess
import sys
import tempfile

INSERTS = [b",", b" ", b"\n", b"-", b"9", b"99999", b"@data\n", b"\t", b".", b"e", b"0",
           b"\r\n", b"nan", b"1e39", b"99999999999"]


def damage(data, rng):
    for _ in range(rng.randint(1, 8)):
        pos = rng.randrange(len(data) + 1)
        roll = rng.random()
        if roll < 0.3 and data:
            del data[pos % len(data)]
        elif roll < 0.6:
            data[pos:pos] = rng.choice(INSERTS)
        elif data:
            data[pos % len(data)] = rng.randrange(256)
    return data


def damage_arguments(args, rng):
    if rng.random() < 0.3:
        i = rng.randrange(1, 7)
        decimal = "." in args[i]
        odd = [0, 1, -1, 2, 3, 40000] + (["0.0001", "1e-30"] if decimal else [])
        args[i] = str(rng.choice(odd))
    return args


def main():
    driver = os.path.abspath(sys.argv[1])
    cases = [c for c in sorted(glob.glob(os.path.join(sys.argv[2], "*", "calls")))
             if os.path.exists(os.path.join(os.path.dirname(c), "data.txt"))]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 500
    rng = random.Random(int(sys.argv[4]) if len(sys.argv) > 4 else 1)
    failures = 0
    for run in range(runs):
        case = os.path.dirname(rng.choice(cases))
        with open(os.path.join(case, "data.txt"), "rb") as f:
            data = damage(bytearray(f.read()), rng)
        with open(os.path.join(case, "calls")) as f:
            args = damage_arguments(f.readline().split(), rng)
        with tempfile.TemporaryDirectory() as work:
            with open(os.path.join(work, "data.txt"), "wb") as f:
                f.write(data)
            try:
                done = subprocess.run([driver] + args, cwd=work, capture_output=True, timeout=120)
                rejected = done.returncode == 1 and b"\nError: " in done.stdout
                failed = done.returncode not in (0, 1) or done.stderr or (
                    done.returncode == 1 and not rejected)
                why = done.stderr[:300] if failed else b""
            except subprocess.TimeoutExpired:
                failed, why = True, b"timeout"
            if failed:
                failures += 1
                os.makedirs("fuzz-failures", exist_ok=True)
                kept = os.path.join("fuzz-failures", f"run{run}.txt")
                shutil.copy(os.path.join(work, "data.txt"), kept)
                print(f"FAIL {kept}: {' '.join(args)}: {why!r}")
    print(f"{runs} runs, {failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
