#!/usr/bin/env bash
# What Tovertal costs in a real window: a 1920x1200 Xvfb screen without a window manager (the
# program opens a 1280x960 window there), measured from outside the program.
#   bench/window_figures.sh [PROGRAM [SECONDS]]   (default build/tovertal, 10 s per phase)
# Phases: start-up to the end of the one-second calibration, the start menu with its walker,
# the password question (a still screen), then three wrong passwords: the warning screen and
# the end of the run.
# Needs xvfb, x11-utils (xdpyinfo), xdotool and GNU time.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
prog="$(realpath "${1:-$here/build/tovertal}")"
secs="${2:-10}"
for tool in Xvfb xdpyinfo xdotool /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }
done

work="$(mktemp -d)"
display=":$((200 + $$ % 300))"
# -noreset: the probe below must not make the server start afresh when it disconnects.
Xvfb "$display" -screen 0 1920x1200x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb=$!
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.05; done
export DISPLAY="$display" TZ=UTC
tick=$(getconf CLK_TCK)

now() { date +%s.%N; }
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }  # user + system ticks of all threads
threads() { awk '/^Threads/ {print $2}' "/proc/$pid/status"; }
rss() { awk '/^VmRSS/ {print $2 / 1024}' "/proc/$pid/status"; }
# CPU of each thread over a phase, busiest first.
thread_cpu() {
  for t in /proc/"$pid"/task/*; do
    echo "${t##*/} $(awk '{print $14 + $15}' "$t/stat") $(tr ' ' _ <"$t/comm")"
  done | sort -k1,1
}
phase() {  # name: CPU share over $secs seconds, per thread too
  local name="$1" c1 c2 t1 t2
  thread_cpu >"$work/before"
  c1=$(cpu); t1=$(now)
  sleep "$secs"
  c2=$(cpu); t2=$(now)
  thread_cpu >"$work/after"
  awk -v c1="$c1" -v c2="$c2" -v t1="$t1" -v t2="$t2" -v k="$tick" -v n="$name" \
    -v th="$(threads)" -v r="$(rss)" \
    'BEGIN { printf "%-14s %5.1f %% of one core over %.1f s, %s threads, %.1f MB resident\n",
             n ":", 100 * (c2 - c1) / k / (t2 - t1), t2 - t1, th, r }'
  join "$work/before" "$work/after" |
    awk -v s="$secs" -v k="$tick" '{ d = ($4 - $2) / k / s * 100; if (d >= 0.5) by[$3] += d }
      END { for (n in by) printf "    %-16s %5.1f %%\n", n, by[n] }' | sort -k2 -nr
}

mkdir -p "$work/data"
launch=$(now)
/usr/bin/time -v -o "$work/time.txt" "$prog" --data "$work/data" --trace "$work/trace.jsonl" \
  >"$work/out.log" 2>&1 &
timer=$!
for _ in $(seq 200); do pid=$(pgrep -P "$timer" || true); [ -n "$pid" ] && break; sleep 0.01; done
for _ in $(seq 500); do grep -q '"event":"start"' "$work/trace.jsonl" 2>/dev/null && break; sleep 0.01; done
# The calibration starts at the first clock read and lasts one second: what comes before it
# is the start-up overhead (libraries, SDL, window, renderer).
calibrated=$(sed -n 's/.*"event":"start","t":\([0-9.]*\).*/\1/p' "$work/trace.jsonl")
awk -v l="$launch" -v c="$calibrated" \
  'BEGIN { printf "start-up:      %.0f ms before the one-second calibration\n",
           (c - (l % 86400) - 1.0) * 1000 }'
sleep 1  # the two backdrop pauses, then the walker
phase "walker"
xdotool key b
sleep 1
phase "still screen"
# Three wrong passwords: the warning screen plays and the program ends by itself.
xdotool type --delay 30 qqqqqqqqqqqqqqqqqq
wait "$timer" || true
pid=""
grep -E 'Maximum resident|Elapsed|Exit status|Voluntary|Involuntary' "$work/time.txt" | sed 's/^\t/  /'
if [ -s "$work/out.log" ]; then echo "program said:"; sed 's/^/  /' "$work/out.log"; fi
