#!/usr/bin/env bash
# Design-time: fetches the localization sheet's export and replaces resources/localization.tsv when the
# whole table parses. Arguments go to the command: [--out FILE] [--timeout SECONDS] [URL]
# (URL defaults to the configured langURL). Builds the command first when needed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/release"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! { cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release &&
       cmake --build "$build" --target fetch-localization; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "fetch-localization: the command could not be built" >&2
  exit 1
fi
"$build/fetch-localization" "$@"
