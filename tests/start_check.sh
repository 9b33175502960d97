#!/usr/bin/env bash
# Starts the program on a new data folder with settings that raise no first-start message, lets
# it end after its first paint and fails unless it painted and ended cleanly. In the sanitizer
# build an error report ends the program with a failure before that.
# Usage: start_check.sh <program>
set -eu
program=$(readlink -f "$1")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/home/config/Tessavolmark" "$root/runtime" "$root/base" "$root/cwd"
chmod 700 "$root/runtime"
printf '[Software\\Tessavolmark\\Velmorant\\Velmorant]\nLanguage=dword:00000000\nDateFormat=dword:00000000\nStationWarned=%s\n' \
  "$(uname -n)" > "$root/home/config/Tessavolmark/Velmorant.ini"
set +e
out=$(cd "$root/cwd" && env HOME="$root/home" XDG_CONFIG_HOME="$root/home/config" XDG_CACHE_HOME="$root/home/cache" \
  XDG_DATA_HOME="$root/home/share" XDG_RUNTIME_DIR="$root/runtime" QUENDAL_DATEN="$root/base" \
  QT_QPA_PLATFORM=offscreen QUENDAL_QUIT_AFTER_FIRST_PAINT=1 timeout 120 "$program" 2>"$root/stderr")
rc=$?
set -e
if [ $rc -ne 0 ] || [ -z "$out" ] || [ ! -f "$root/base/daten/quendal.vdt" ]; then
  echo "the program ended with $rc, printed \"$out\""
  cat "$root/stderr"
  exit 1
fi
echo "started, painted and ended: $out"
