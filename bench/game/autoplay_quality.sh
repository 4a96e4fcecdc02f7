#!/usr/bin/env bash
# Autoplay quality: the bot's median score and catch rate over many seeded runs, and how far
# past the fastest cadence its runs go. Usage: bench/game/autoplay_quality.sh [RUNS] [SKILL]
set -euo pipefail
cd "$(dirname "$0")/../.."
sim=${HF_SIM:-build/release/src/app/hoopfall-sim}
runs=${1:-200}
skill=${2:-0.8}
out=$(mktemp)
for seed in $(seq 1 "$runs"); do
  "$sim" --autoplay="$skill" --runs 1 --seed "$seed" --ads=never --json 2>/dev/null | tail -n 1 >>"$out"
done
node -e '
const lines = require("fs").readFileSync(process.argv[1], "utf8").trim().split("\n").map(JSON.parse);
const runs = lines.map(l => l.runs[0]);
const scores = runs.map(r => r.score).sort((a, b) => a - b);
const thrown = runs.reduce((s, r) => s + r.ballsThrown, 0);
// Throws include the balls after the counted miss; catches are balls that scored.
const caught = runs.reduce((s, r) => s + r.catches, 0);
const frames = runs.map(r => r.frames).sort((a, b) => a - b);
const median = a => a[Math.floor(a.length / 2)];
console.log(JSON.stringify({runs: runs.length, skill: +process.argv[2], medianScore: median(scores),
  maxScore: scores[scores.length - 1], catchRate: +(caught / thrown).toFixed(3),
  medianRunSeconds: +(median(frames) / 60).toFixed(1)}));
' "$out" "$skill"
rm -f "$out"
