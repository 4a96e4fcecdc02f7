#!/usr/bin/env python3
"""Crash safety through the real program: bot-played sessions of hoopfall-sim that write the
best score, switches, challenge flags, unlocks, the prize step and the timer's end are killed
with SIGKILL at random moments. After every kill the next launch must load the settings
without moving anything aside, the best score never goes down, and a flag once stored as 1
(an unlock, a completed challenge) never disappears.

    tests/soak/kill.py [--kills N] [--sim PATH] [--jobs J] [--seed S]"""
import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def Script(name):
    """A scripted session the program plays with --script: a file of tests/app/scripts."""
    return os.path.join(ROOT, "tests", "app", "scripts", name)

SWITCHES = Script("switches.txt")


def session_modes():
    """What a killed session does: default runs, the switches, a challenge, prize spins."""
    return [("runs", lambda rng: ["--autoplay=0.9", "--runs", "40", "--max-frames", str(rng.randrange(200, 2400))], None),
            ("switches", lambda rng: ["--autoplay=0.5"], SWITCHES),
            ("challenge", lambda rng: ["--autoplay=1.0", "--challenge", str(rng.randrange(1, 43)),
                                       "--runs", "3"], None),
            ("prize", lambda rng: ["--time=device", "--ads=always", "--video=1"], PRIZE_SPINS)]


PRIZE_SPINS = Script("prize_spins_short.txt")


# Integers that may hold 1 without being a flag; "tipsShown" is a bit set that only gains bits.
NOT_FLAGS = {"sound", "vibration", "GDPRConfirmed", "GameOptionFlags", "bestScore", "bestStreak", "prizeStep",
             "tipsShown", "onlineNamePage"}


def read_settings(folder):
    path = os.path.join(folder, "settings.json")
    if not os.path.exists(path):
        return {}
    with open(path, "rb") as f:
        return json.loads(f.read().decode("utf-8"))


def moved_aside(folder):
    return [n for n in os.listdir(folder) if ".corrupt-" in n]


def worker(sim, kills, seed, modes, workdir):
    """One settings folder, killed `kills` times; returns (kills done, failures, mid-write kills)."""
    rng = random.Random(seed)
    folder = tempfile.mkdtemp(prefix="kill-", dir=workdir)
    best = streak = tips = 0
    flags = set()  # keys once stored as 1 that must stay
    failures = []
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    for k in range(kills):
        label, make_args, script = modes[rng.randrange(len(modes))]
        cmd = [sim, "--settings", folder, f"--seed={rng.randrange(1, 1 << 30)}", "--ads=never", "--consent=no"]
        cmd += make_args(rng)
        if script is not None:
            cmd += ["--script", script]
        proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
        time.sleep(rng.uniform(0.02, 1.2))
        if proc.poll() is None:
            proc.send_signal(signal.SIGKILL)
        err = proc.stderr.read().decode("utf-8", "replace")
        proc.wait()
        # A stored countdown may hide the free spin's button from a later session: its script
        # stops there, which says nothing about the settings.
        hidden = label == "prize" and proc.returncode == 2 and "can be pressed now" in err
        if proc.returncode not in (0, -signal.SIGKILL) and not hidden:
            failures.append(f"{label}: exit {proc.returncode}: {' '.join(cmd)}\n{err[-800:]}")
            continue
        aside = moved_aside(folder)
        if aside:
            failures.append(f"{label}: after kill {k} the launch moved {aside} aside:\n{err[-800:]}")
            for n in aside:
                os.remove(os.path.join(folder, n))
        try:
            values = read_settings(folder)
        except (ValueError, UnicodeDecodeError) as e:
            failures.append(f"{label}: after kill {k} settings.json does not parse: {e}")
            continue
        now_best = values.get("bestScore", 0)
        if isinstance(now_best, int):
            if now_best < best:
                failures.append(f"{label}: best score went down from {best} to {now_best} after kill {k}")
            best = max(best, now_best)
        now_streak = values.get("bestStreak", 0)
        if isinstance(now_streak, int):
            if now_streak < streak:
                failures.append(f"{label}: best streak went down from {streak} to {now_streak} after kill {k}")
            streak = max(streak, now_streak)
        now_tips = values.get("tipsShown", 0)
        if isinstance(now_tips, int):
            if now_tips & tips != tips:
                failures.append(f"{label}: tips once seen came back ({tips} -> {now_tips}) after kill {k}")
            tips |= now_tips
        for key in flags:
            if values.get(key) != 1:
                failures.append(f"{label}: '{key}' was 1 and is now {values.get(key)!r} after kill {k}")
        # Flags: completions and unlocks. Counters and switches that may hold 1 are not.
        flags |= {key for key, v in values.items() if v == 1 and key not in NOT_FLAGS}
        for n in os.listdir(folder):
            if n.endswith(".tmp") or ".tmp." in n:
                os.remove(os.path.join(folder, n))  # a temp file cut mid-write is the writer's to clear
    # The launch after the last kill loads cleanly too.
    subprocess.run([sim, "--settings", folder, "--frames", "120"], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, env=env)
    if moved_aside(folder):
        failures.append(f"the launch after the last kill moved {moved_aside(folder)} aside")
    return kills, failures, best, len(flags)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--kills", type=int, default=1000)
    ap.add_argument("--sim", default=os.path.join(ROOT, "build/release/src/app/hoopfall-sim"))
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--seed", type=int, default=1)
    a = ap.parse_args()
    if not os.access(a.sim, os.X_OK):
        print(f"kill: {a.sim} is not built (scripts/build release)", file=sys.stderr)
        return 2
    modes = session_modes()
    workdir = tempfile.mkdtemp(prefix="hoopfall-kill-")
    jobs = max(1, min(a.jobs, a.kills))
    share = [a.kills // jobs + (i < a.kills % jobs) for i in range(jobs)]
    t0 = time.monotonic()
    try:
        with ThreadPoolExecutor(max_workers=jobs) as pool:
            results = list(pool.map(lambda i: worker(a.sim, share[i], a.seed * 1000 + i, modes, workdir), range(jobs)))
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    done = sum(r[0] for r in results)
    failures = [f for r in results for f in r[1]]
    print(f"kill: {done} SIGKILLs over {jobs} settings folders in {time.monotonic() - t0:.0f} s "
          f"(modes: {', '.join(m[0] for m in modes)})")
    print(f"  best scores kept: {sorted(r[2] for r in results)[-3:]}; flags kept per folder: "
          f"{max(r[3] for r in results)}")
    print(f"  failures: {len(failures)}")
    for f in failures[:8]:
        print("  " + f)
    print("kill: " + ("passed" if not failures else "FAILED"))
    return 0 if not failures else 1


if __name__ == "__main__":
    sys.exit(main())
