#!/usr/bin/env bash
# The bot against every challenge: each of the 42 played RUNS times (one seed each) at SKILL,
# reached through the challenge screen. Prints how often each was completed, by goal.
# Usage: bench/challenges/sweep.sh [RUNS] [SKILL]
set -euo pipefail
cd "$(dirname "$0")/../.."
sim=${HF_SIM:-build/release/src/app/hoopfall-sim}
runs=${1:-5}
skill=${2:-1.0}
out=$(mktemp)
for n in $(seq 1 42); do
  for seed in $(seq 1 "$runs"); do
    dir=$(mktemp -d)
    "$sim" --challenge "$n" --autoplay="$skill" --seed "$seed" --ads=never --settings "$dir" --json 2>/dev/null |
      tail -n 1 >>"$out"
    rm -rf "$dir"
  done
done
node -e '
const runs = require("fs").readFileSync(process.argv[1], "utf8").trim().split("\n").map(l => JSON.parse(l).runs[0]);
const by = new Map();
for (const r of runs) {
  const e = by.get(r.challenge) || { done: 0, played: 0, scores: [] };
  e.played++; e.done += r.completed ? 1 : 0; e.scores.push(r.score);
  by.set(r.challenge, e);
}
const rows = [...by.entries()].sort((a, b) => a[0] - b[0]);
for (const [n, e] of rows) console.log(`${String(n).padStart(2)}  ${e.done}/${e.played}  scores ${e.scores.join(" ")}`);
console.log(JSON.stringify({ runs: runs.length, completed: runs.filter(r => r.completed).length,
  neverCompleted: rows.filter(([, e]) => e.done === 0).map(([n]) => n) }));
' "$out"
rm -f "$out"
