#!/usr/bin/env bash
# Feeds sessions of growing length through a pipe to the menu program and prints, for each,
# the time per command and the peak resident memory: both should stay flat as sessions grow.
# Usage: bench/sessions.sh PROGRAM [COMMANDS ...]    (default: 1000 10000 100000)
set -euo pipefail
program=$1
shift
(($#)) || set -- 1000 10000 100000
command -v /usr/bin/time >/dev/null || { echo "needs GNU time (Debian package time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%10s %12s %14s %14s\n' commands seconds us/command "peak RSS KiB"
for count in "$@"; do
  # A steady mix of every command: push, push, print, edit, pop, pop; then exit.
  awk -v n="$count" 'BEGIN {
    split("2 1|2 -2|4|1 0 7|3|3", commands, "|")
    for (i = 0; i < n; i++) print commands[i % 6 + 1]
    print 5
  }' >"$work/input"
  start=$EPOCHREALTIME
  cat "$work/input" | /usr/bin/time -f %M -o "$work/rss" "$program" >/dev/null
  end=$EPOCHREALTIME
  awk -v n="$count" -v start="$start" -v end="$end" -v rss="$(cat "$work/rss")" \
    'BEGIN { s = end - start; printf "%10d %12.4f %14.2f %14d\n", n, s, s * 1e6 / n, rss }'
done
