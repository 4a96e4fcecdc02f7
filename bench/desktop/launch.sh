#!/usr/bin/env bash
# Launch time of the desktop program: from process start to exit for `hoopfall --script`
# that waits for the menu and ends there, with a fresh settings folder each time (outside a
# consent region, no remote configuration). Median of 5 runs (LOADS=N for more), timed by
# the shell, under one Xvfb server started beforehand (when there is no display).
#   bench/desktop/launch.sh [PATH/TO/hoopfall]   (default: build/release/src/app/hoopfall,
#                                                 built when missing: scripts/build release)
set -euo pipefail
cd "$(dirname "$0")/../.."
if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1080x1920x24" "$0" "$@"
fi
game=${1:-build/release/src/app/hoopfall}
if [[ ! -x $game ]]; then
  cmake --preset release >/dev/null
  cmake --build build/release --target hoopfall -j "${HF_JOBS:-4}"
fi
loads=${LOADS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'until menu 600\n' >"$work/menu.txt"

times=()
for ((i = 0; i < loads; i++)); do
  rm -rf "$work/settings" && mkdir "$work/settings"
  start=$EPOCHREALTIME
  "$game" --consent=no --settings "$work/settings" --script "$work/menu.txt" >"$work/out.txt" 2>&1 ||
    { cat "$work/out.txt" >&2; echo "launch.sh: $game failed" >&2; exit 1; }
  end=$EPOCHREALTIME
  times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.0f", (b - a) * 1000 }')")
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
median=$(awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }' <<<"$sorted")
echo "launch to the menu and exit, desktop under Xvfb: median $median ms over $loads runs (${times[*]} ms)"
