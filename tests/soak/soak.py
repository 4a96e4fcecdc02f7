#!/usr/bin/env python3
"""Soak of the headless game under the sanitizers: scripted and bot-played sessions of
hoopfall-sim spread over the cores, covering every mode a player reaches. Prints the runs,
the sanitizer reports (must be 0) and the peak resident memory of the first and the last
tenth of the sessions, plus one long multi-run session's memory at its first and last tenth
(must stay flat: growth under 5 %).

    tests/soak/soak.py [--runs N] [--sim PATH] [--jobs J] [--seed S]

Each session gets a settings folder of its own; a session's own failure (exit code other than
0, a script that did not reach its screen) is reported with its command line."""
import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def Script(name):
    """A scripted session the program plays with --script: a file of tests/app/scripts."""
    return os.path.join(ROOT, "tests", "app", "scripts", name)
REPORT = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|UndefinedBehaviorSanitizer")

# Scripts a player's sessions follow; the bot (--autoplay) steers during runs.
REVIVE_TAKEN = Script("revive_taken.txt")
REVIVE_DECLINED = Script("revive_declined.txt")
REVIVE_FAILED = Script("revive_failed.txt")
SCREENS_VISITED = Script("screens_visited.txt")
AWAY_MID_RUN = Script("away_mid_run.txt")
SHOP_VISIT = Script("shop_visit.txt")
# The first free spin always wins: its page is closed before a spin bought with a video; the
# game leaves and returns to the foreground while the first spin turns.
PRIZE_SPINS = Script("prize_spins.txt")
# No server answers: the free spin never comes, a video still buys one.
PRIZE_OFFLINE = Script("prize_offline.txt")


def knobs(i, rng):
    """The publisher knobs of session i: every value of each comes round."""
    ads = ["always", "never", "after:30", "after:1"][i % 4]
    consent = ["yes", "no"][(i // 4) % 2]
    video = ["1", "3", "0"][(i // 8) % 3]
    return [f"--ads={ads}", f"--consent={consent}", f"--video={video}", f"--seed={rng.randrange(1, 1 << 30)}"]


def sessions(count, seed):
    """The session table: (label, args, script text or None), cycling through the modes."""
    rng = random.Random(seed)
    modes = []
    for k in range(10):
        skill = round(0.1 * (k + 1), 1)
        modes.append((f"default skill {skill}", [f"--autoplay={skill}", "--runs", "2", "--max-frames", "3000"], None))
    modes.append(("revive taken", ["--autoplay=0.3", "--max-frames", "40000"], REVIVE_TAKEN))
    modes.append(("revive declined", ["--autoplay=0.3", "--max-frames", "40000"], REVIVE_DECLINED))
    modes.append(("revive failed", ["--autoplay=0.3", "--max-frames", "40000"], REVIVE_FAILED))
    modes.append(("screens visited", ["--autoplay=0.7", "--max-frames", "40000"], SCREENS_VISITED))
    modes.append(("away mid-run, clock jumps", ["--autoplay=0.7", "--max-frames", "6000"], AWAY_MID_RUN))
    modes.extend(extra_modes())
    out = []
    for i in range(count):
        label, args, script = modes[i % len(modes)]
        # Sessions that depend on the publisher's fill get it; the revive scripts need a video.
        if script in (REVIVE_TAKEN, REVIVE_DECLINED, REVIVE_FAILED):
            ks = ["--ads=always", "--consent=no", "--video=1", f"--seed={rng.randrange(1, 1 << 30)}"]
        elif script in (SHOP_VISIT, PRIZE_SPINS, PRIZE_OFFLINE):
            ks = [f"--seed={rng.randrange(1, 1 << 30)}"]
            if script is SHOP_VISIT:
                ks = ["--ads=always", "--video=1", "--consent=no"] + ks
        elif script is not None:
            ks = knobs(i, rng)
            ks[1] = "--consent=no"  # scripts start at the menu; the bot sessions meet the dialog
        else:
            ks = knobs(i, rng)
        out.append((label, args + ks, script))
    return out


def extra_modes():
    """The sessions of the other screens: shop visits, prize spins on every time knob, each
    challenge."""
    out = []
    ads = ["--ads=always", "--video=1", "--consent=no"]
    out.append(("shop: equip and try", ["--autoplay=0.7", "--max-frames", "40000"], SHOP_VISIT))
    for t in ["device", "ahead:3600", "ahead:-600"]:
        out.append((f"prize spins, time {t}", [f"--time={t}"] + ads, PRIZE_SPINS))
    out.append(("prize spins, time offline", ["--time=offline"] + ads, PRIZE_OFFLINE))
    for n in range(1, 43):
        skill = [1.0, 0.8, 0.5][n % 3]
        out.append((f"challenge {n}", [f"--autoplay={skill}", "--challenge", str(n), "--runs", "1"], None))
    return out


# A revive is offered only when the score is a fair share of the best: the revive sessions
# start with one of these best scores, and a run that scores outside the share goes straight to
# game over (counted as "not offered", not as a failure).
SEEDED_BEST = [2, 2, 3, 3, 4]
NOT_OFFERED = re.compile(r"still 'gameover' after \d+ frames, not 'revive'")


def run_session(sim, label, args, script, workdir, env):
    folder = tempfile.mkdtemp(prefix="soak-", dir=workdir)
    if label.startswith("revive"):
        best = SEEDED_BEST[int(args[-1].split("=")[1]) % len(SEEDED_BEST)]
        with open(os.path.join(folder, "settings.json"), "w") as f:
            f.write('{"bestScore": %d}\n' % best)
    cmd = [sim, "--settings", folder] + args
    if script is not None:
        cmd += ["--script", script]
    start = time.monotonic()
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    stderr = proc.stderr.read().decode("utf-8", "replace")
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    shutil.rmtree(folder, ignore_errors=True)
    reports = len(REPORT.findall(stderr))
    offered = None
    if label.startswith("revive"):
        offered = not (proc.returncode == 2 and NOT_OFFERED.search(stderr))
        if not offered:
            proc.returncode = 0
    return {
        "offered": offered,
        "label": label,
        "cmd": " ".join(cmd),
        "code": proc.returncode,
        "reports": reports,
        "stderr": stderr[-2000:],
        "rss_kib": usage.ru_maxrss,
        "seconds": time.monotonic() - start,
    }


def long_session_growth(sim, runs, workdir, env):
    """One process playing many runs: its resident memory at the first and last tenth of its
    life, sampled from /proc while it plays."""
    folder = tempfile.mkdtemp(prefix="soak-long-", dir=workdir)
    cmd = [sim, "--settings", folder, "--autoplay=0.5", "--runs", str(runs), "--max-frames", "4000",
           "--ads=never", "--consent=no"]
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    samples = []
    stderr_chunks = []
    reader = threading.Thread(target=lambda: stderr_chunks.append(proc.stderr.read()))
    reader.start()
    t0 = time.monotonic()
    while proc.poll() is None:
        try:
            with open(f"/proc/{proc.pid}/status") as f:
                rss = int(re.search(r"VmRSS:\s+(\d+)", f.read()).group(1))
            samples.append((time.monotonic() - t0, rss))
        except (OSError, AttributeError):
            pass
        time.sleep(0.05)
    reader.join()
    shutil.rmtree(folder, ignore_errors=True)
    stderr = b"".join(stderr_chunks).decode("utf-8", "replace")
    if len(samples) < 20:
        return None, proc.returncode, stderr
    n = len(samples)
    first = max(r for _, r in samples[: max(1, n // 10)])
    last = max(r for _, r in samples[n - max(1, n // 10):])
    return (first, last), proc.returncode, stderr


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--runs", type=int, default=300)
    ap.add_argument("--sim", default=os.path.join(ROOT, "build/debug/src/app/hoopfall-sim"))
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--long-runs", type=int, default=0, help="runs of the long session (default: runs, at least 200)")
    a = ap.parse_args()
    if not os.access(a.sim, os.X_OK):
        print(f"soak: {a.sim} is not built (scripts/build debug)", file=sys.stderr)
        return 2
    env = dict(os.environ)
    # Small quarantine: the sanitizer's own hold on freed memory would look like growth.
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":quarantine_size_mb=16:detect_leaks=1"
    env["UBSAN_OPTIONS"] = env.get("UBSAN_OPTIONS", "") + ":print_stacktrace=1"
    workdir = tempfile.mkdtemp(prefix="hoopfall-soak-")
    table = sessions(a.runs, a.seed)
    t0 = time.monotonic()
    try:
        long_runs = a.long_runs or max(200, a.runs)
        long_result = {}
        long_thread = threading.Thread(
            target=lambda: long_result.update(r=long_session_growth(a.sim, long_runs, workdir, env)))
        long_thread.start()
        with ThreadPoolExecutor(max_workers=max(1, a.jobs - 1)) as pool:
            results = list(pool.map(lambda s: run_session(a.sim, *s, workdir, env), table))
        long_thread.join()
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    elapsed = time.monotonic() - t0

    failed = [r for r in results if r["code"] != 0]
    reports = sum(r["reports"] for r in results)
    tenth = max(1, len(results) // 10)
    rss_first = max(r["rss_kib"] for r in results[:tenth])
    rss_last = max(r["rss_kib"] for r in results[-tenth:])
    by_label = {}
    for r in results:
        label = "challenges 1-42" if r["label"].startswith("challenge ") else r["label"]
        row = by_label.setdefault(label, [0, 0, 0])
        row[0] += 1
        row[1] += r["code"] != 0
        row[2] += r["offered"] is False
    print(f"soak: {len(results)} sessions in {elapsed:.0f} s on {a.jobs} jobs")
    for label, (n, bad, not_offered) in by_label.items():
        notes = (f", {not_offered} not offered a revive" if not_offered else "") + (f", {bad} FAILED" if bad else "")
        print(f"  {label:<28} {n:>6} sessions{notes}")
    print(f"sanitizer reports: {reports}")
    print(f"peak resident memory, first tenth of the sessions: {rss_first / 1024:.1f} MiB, "
          f"last tenth: {rss_last / 1024:.1f} MiB")
    ok = not failed and reports == 0
    growth_ok = True
    growth, long_code, long_err = long_result.get("r", (None, 1, "not run"))
    if growth:
        first, last = growth
        pct = 100.0 * (last - first) / first
        growth_ok = pct < 5.0
        print(f"long session ({long_runs} runs in one process): resident memory {first / 1024:.1f} MiB at the "
              f"first tenth, {last / 1024:.1f} MiB at the last tenth ({pct:+.1f} %)")
    if long_code != 0 or REPORT.search(long_err or ""):
        print(f"long session failed (exit {long_code}):\n{(long_err or '')[-1500:]}")
        ok = False
    for r in failed[:5]:
        print(f"FAILED (exit {r['code']}): {r['cmd']}\n{r['stderr']}")
    if not growth_ok:
        print("memory grows over the long session (5 % allowed)")
    ok = ok and growth_ok
    print("soak: " + ("passed" if ok else "FAILED"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
