#!/usr/bin/env python3
"""Kills the real game at random moments of play and checks its store after each kill.

Each round runs `gapcar --headless --script` on one data dir with a play script that saves (kill_play.script:
a level won, its reward banked, the next level started), and SIGKILLs it at a random moment of the run (from its
start-up to just past its end; some rounds end before the kill and count as completed). After every round:

- the store opens (from a copy of prefs.db and its -wal, so the check never changes what the game finds) and
  PRAGMA integrity_check says ok;
- no value seen committed goes back: the round counter the script writes (KillRound, set between its steps and
  echoed once each write has returned) is at least the last one echoed, and it, LevelNum and PlayerCash never
  fall below what any earlier check read;
- the game never took its own store for a damaged one (no prefs.db.corrupt-* file, no such log line);
- a round that ends by itself passes its script (exit 0); the next round's script first checks, through the
  game's own reload, that the store still holds those values.

Exit 0 when every check held; 1 with the first broken one named (its round's log is kept in the work dir).

  kill_harness.py --gapcar build/release/app/gapcar --kills 1000 --seed 7 --work /tmp/gapcar-kills
"""
import argparse
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
MONOTONIC = ("KillRound", "LevelNum", "PlayerCash")


def read_store(data_dir, scratch):
    """Integrity and the watched values of a copy of the store; (None, why) when it cannot be read."""
    db = os.path.join(data_dir, "prefs.db")
    if not os.path.exists(db):
        return {}, None  # killed before the first store was made
    for name in os.listdir(scratch):
        os.remove(os.path.join(scratch, name))
    for suffix in ("", "-wal"):
        if os.path.exists(db + suffix):
            shutil.copyfile(db + suffix, os.path.join(scratch, "prefs.db" + suffix))
    con = sqlite3.connect(os.path.join(scratch, "prefs.db"))
    try:
        check = [row[0] for row in con.execute("PRAGMA integrity_check")]
        if check != ["ok"]:
            return None, "integrity_check: " + "; ".join(check)
        values = {}
        marks = ",".join("?" * len(MONOTONIC))
        for key, value in con.execute(f"SELECT key, value FROM prefs WHERE key IN ({marks})", MONOTONIC):
            values[key] = value
        return values, None
    except sqlite3.DatabaseError as e:
        return None, f"cannot read the store: {e}"
    finally:
        con.close()


def round_script(base_lines, floors, first_round):
    """The play script of one round: the floors checked through the game's reload, a counter between steps."""
    out = []
    counter = first_round
    steps = [line for line in base_lines if line.strip() and not line.lstrip().startswith("#")]
    out.append(steps[0])  # the level start, which loads the store's progress
    for key in MONOTONIC:
        if key in floors:
            out.append(f"expect key {key} >= {floors[key]}")
    for line in steps[1:] + [None]:
        out.append(f"set-int KillRound {counter}")
        # Printed once the write has returned: from then on the value must survive any kill.
        out.append(f"echo committed KillRound {counter}")
        counter += 1
        if line is not None:
            out.append(line)
    return "\n".join(out) + "\n", counter


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--gapcar", required=True, help="the game's executable")
    ap.add_argument("--script", default=os.path.join(HERE, "kill_play.script"), help="the play script of a round")
    ap.add_argument("--kills", type=int, default=20, help="rounds to run (each one killed or completed)")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--work", help="work dir (kept); a fresh temporary one when not given")
    args = ap.parse_args()

    rng = random.Random(args.seed)
    work = args.work or tempfile.mkdtemp(prefix="gapcar-kills-")
    shutil.rmtree(work, ignore_errors=True)
    data = os.path.join(work, "data")
    scratch = os.path.join(work, "check")
    os.makedirs(data)
    os.makedirs(scratch)
    with open(args.script) as f:
        base = f.read().splitlines()

    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    floors = {}
    counter = 1
    full_run = None  # seconds a whole round takes: the median of those that ended by themselves (the first one)
    durations = []
    killed = completed = 0
    started = time.monotonic()

    def fail(round_no, why, log):
        print(f"round {round_no}: {why}\n  (log: {log}; data: {data})", file=sys.stderr)
        return 1

    for round_no in range(1, args.kills + 1):
        text, next_counter = round_script(base, floors, counter)
        script = os.path.join(work, "round.script")
        with open(script, "w") as f:
            f.write(text)
        log = os.path.join(work, "round.log")
        with open(log, "w") as out:
            t0 = time.monotonic()
            proc = subprocess.Popen([args.gapcar, "--headless", "--script", script, "--data-dir", data],
                                    stdout=out, stderr=subprocess.STDOUT, env=env)
            delay = None if full_run is None else rng.uniform(0, 1.1 * full_run)
            try:
                rc = proc.wait(timeout=delay if delay is not None else 600)
            except subprocess.TimeoutExpired:
                if delay is None:
                    proc.kill()
                    return fail(round_no, "a whole round took more than 600 s", log)
                proc.send_signal(signal.SIGKILL)
                proc.wait()
                rc = None
            if rc is not None:
                # The median of the whole rounds so far: the first one runs on cold caches and takes longer.
                durations.append(time.monotonic() - t0)
                full_run = sorted(durations)[len(durations) // 2]
        counter = next_counter + 1

        if rc is None:
            killed += 1
        elif rc == 0:
            completed += 1
        else:
            return fail(round_no, f"the round ended with exit {rc} without being killed", log)

        values, why = read_store(data, scratch)
        if why:
            return fail(round_no, why, log)
        with open(log, errors="replace") as f:
            echoed = [int(n) for n in re.findall(r"committed KillRound (\d+)", f.read())]
        if echoed:
            floors["KillRound"] = max(floors.get("KillRound", 0), echoed[-1])
        for key in MONOTONIC:
            if key in floors and (key not in values or values[key] < floors[key]):
                return fail(round_no, f"{key} went back: {values.get(key, 'absent')} after {floors[key]} was committed", log)
            if key in values:
                floors[key] = max(floors.get(key, values[key]), values[key])
        corrupt = [n for n in os.listdir(data) if n.startswith("prefs.db.corrupt-")]
        if corrupt:
            return fail(round_no, f"the game moved its own store aside: {corrupt}", log)
        game_log = os.path.join(data, "gapcar.log")
        if os.path.exists(game_log):
            with open(game_log, errors="replace") as f:
                if re.search(r"not a valid store|companion files are left|cannot open .*prefs\.db", f.read()):
                    return fail(round_no, "the game found its store unusable at start", game_log)

    hours = (time.monotonic() - started) / 3600
    print(f"{args.kills} rounds: {killed} killed, {completed} completed; floors {floors}; "
          f"{hours * 60:.1f} min; work dir {work}")
    if not args.work:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
