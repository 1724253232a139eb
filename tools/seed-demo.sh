#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the demo store into RUN_DIR the first time, so that a newcomer starts
# on a populated model. A folder that already holds any of the three store
# files is left exactly as it is.
#   usage: tools/seed-demo.sh RUN_DIR TARVIN_STORE_BINARY [SCENARIO]
set -euo pipefail
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: $0 RUN_DIR TARVIN_STORE_BINARY [SCENARIO]" >&2
  exit 2
fi
run_dir=$1
tool=$2
scenario=${3:-"$(cd "$(dirname "$0")/.." && pwd)/examples/demo.tarvin"}
for f in subjects.txt objects.txt matrix.txt; do
  if [ -e "$run_dir/$f" ] || [ -L "$run_dir/$f" ]; then
    exit 0
  fi
done
mkdir -p "$run_dir"
"$tool" build "$scenario" "$run_dir"
