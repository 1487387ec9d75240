#!/usr/bin/env bash
# Starts areolux as a user does (inside the virtual X server this test runs in), waits for its
# window, types Ctrl+Q into it, and expects a clean exit. First, its start-up report must say that
# the globe put its first frame on screen. Usage: areolux_starts_and_quits.sh AREOLUX
set -euo pipefail
program=$1
log=$(mktemp)
trap 'rm -f "$log"' EXIT

report=$(timeout 60 "$program" --startup-report 2>&1) || { echo "the start-up report failed"; echo "$report"; exit 1; }
echo "$report"
grep -q '^globe shown [0-9]* ms$' <<<"$report" || { echo "no first globe frame was reported"; exit 1; }

"$program" >"$log" 2>&1 &
pid=$!
# The window is named by its detail title: "CRATERS — Areolux".
window=$(timeout 30 xdotool search --sync --onlyvisible --name 'Areolux$' | head -n 1) || {
  echo "no Areolux window appeared"; cat "$log"; kill "$pid" 2>/dev/null; exit 1; }
echo "window $window appeared"
# No window manager here: give the window the keyboard focus the way one would.
xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key --clearmodifiers ctrl+q
for _ in $(seq 1 100); do
  if ! kill -0 "$pid" 2>/dev/null; then break; fi
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "areolux is still running after Ctrl+Q"; kill "$pid"; cat "$log"; exit 1
fi
wait "$pid"
status=$?
cat "$log"
echo "areolux exited with status $status"
exit "$status"
