#!/usr/bin/env bash
# Configures and builds into build/ (Release with debug info, ccache when present).
# With target names, builds only those (and what they need); without, everything.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$raiz" -B "$raiz/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
alvos=()
[ $# -gt 0 ] && alvos=(--target "$@")
cmake --build "$raiz/build" -j "$(nproc)" "${alvos[@]}"
