#!/usr/bin/env python3
"""Plays the level bot for a long time and watches its resident memory.

Runs `gapcar-bot --json` over the given levels (repeated passes of them in one process) and samples the process's
resident set (VmRSS) at a fixed interval. Meant for the sanitizer build, where any report aborts the run
(ASAN_OPTIONS abort_on_error=1, UBSAN halt_on_error=1), so a clean exit means zero reports.

At the end it prints the attempts played (the bot's own count, summed over levels), the time, the peak and the
resident memory of the first and the last fifth of the samples; memory counts as flat when the last fifth's
median stays within --growth of the first fifth's (the bot makes a fresh engine per level, so one pass's
working set is reached early and must not keep rising pass after pass).

Exit 0 when the bot passed, the attempts reached --min-attempts and memory stayed flat; 1 otherwise.

  soak.py --bot build/asan/app/bot/gapcar-bot --passes 2 --levels 1-23 --min-attempts 2000 --csv /tmp/rss.csv
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import threading
import time


def rss_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        return None
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--bot", required=True)
    ap.add_argument("--levels", default="1-23", help="the bot's level list for one pass, e.g. 1-23")
    ap.add_argument("--passes", type=int, default=1)
    ap.add_argument("--interval", type=float, default=5.0, help="seconds between memory samples")
    ap.add_argument("--min-attempts", type=int, default=0)
    ap.add_argument("--growth", type=float, default=0.10, help="allowed rise of the median, as a fraction")
    ap.add_argument("--csv", help="write the samples (seconds, KiB) here")
    a = ap.parse_args()

    args = [a.bot, "--json"] + a.levels.split() * a.passes
    env = dict(os.environ)
    env.setdefault("SDL_VIDEODRIVER", "offscreen")
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    env.setdefault("ASAN_OPTIONS", "abort_on_error=1")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    start = time.monotonic()
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, text=True)
    samples = []
    done = threading.Event()

    def sample():
        while not done.wait(a.interval):
            kib = rss_kib(proc.pid)
            if kib is not None:
                samples.append((time.monotonic() - start, kib))

    t = threading.Thread(target=sample, daemon=True)
    t.start()
    out, err = proc.communicate()
    done.set()
    t.join()
    elapsed = time.monotonic() - start

    if a.csv:
        with open(a.csv, "w") as f:
            f.write("seconds,rss_kib\n")
            for s, k in samples:
                f.write(f"{s:.1f},{k}\n")

    attempts = 0
    levels = 0
    try:
        reports = json.loads(out)
        for r in reports if isinstance(reports, list) else reports.get("levels", []):
            attempts += int(r.get("attempts", 0))
            levels += 1
    except (ValueError, AttributeError, TypeError):
        print("soak: the bot's output is not its JSON report", file=sys.stderr)
    reports_seen = ("ERROR: AddressSanitizer" in err) or ("runtime error:" in err) or ("LeakSanitizer" in err)

    ok = proc.returncode == 0 and not reports_seen and attempts >= a.min_attempts
    print(f"soak: bot exit {proc.returncode}, {levels} levels, {attempts} attempts, {elapsed / 60:.1f} min")
    if reports_seen:
        print("soak: sanitizer report in the bot's output:")
        print(err[-4000:])
    if len(samples) >= 10:
        fifth = max(1, len(samples) // 5)
        first = statistics.median(k for _, k in samples[:fifth])
        last = statistics.median(k for _, k in samples[-fifth:])
        peak = max(k for _, k in samples)
        flat = last <= first * (1 + a.growth)
        print(f"soak: resident memory first fifth {first / 1024:.0f} MiB, last fifth {last / 1024:.0f} MiB, "
              f"peak {peak / 1024:.0f} MiB over {len(samples)} samples: {'flat' if flat else 'RISING'}")
        ok = ok and flat
    else:
        print("soak: too few memory samples to judge (a shorter interval?)")
        ok = False
    if proc.returncode != 0 and not reports_seen:
        print(err[-2000:])
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
