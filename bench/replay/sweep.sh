#!/usr/bin/env bash
# The longer determinism sweep: N more runs in Chromium (default runs at several skills and
# seeds, challenges 1 to 42 in turn), each replayed natively to the browser's score and
# game-over frame. scripts/test runs the short form (tests/e2e/replay.test.mjs).
#   bench/replay/sweep.sh [N]      (default 21: 42 more runs)
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/build release >/dev/null
scripts/build web >/dev/null
(cd tests/e2e && npm ci --no-audit --no-fund --silent)
HF_REPLAY_SWEEP=${1:-21} node tests/e2e/replay.test.mjs
