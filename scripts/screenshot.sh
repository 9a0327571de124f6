#!/usr/bin/env bash
# Starts the real Pendlix window on a virtual X display the size of a
# 1280 x 800 laptop (or PENDLIX_SCREEN, e.g. 3840x2160), types one search into it as a user would (start,
# destination, window end 24:00, the travel day, Enter on "Suchen") and saves
# a picture of the window.
#   bash scripts/screenshot.sh [OUT.png] [START DESTINATION [DATA [DAY]]]
# DATA is a data set for `pendlix --data` ("" for the built-in one), DAY the
# travel day DD.MM.YYYY typed for a data set with a calendar.
# Default: docs/pendlix-window.png, Wien HauptBf to Sölden on Wednesday
# 18.06.2025 with the small dated timetable of the window tests.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--inside-display" ]; then
  # Second half, run by xvfb-run with DISPLAY set: drive the window.
  exe=$2 out=$3 from=$4 to=$5 data=$6 day=$7
  cd "$(mktemp -d)"  # a fresh working directory: no settings file of the user's
  export XDG_RUNTIME_DIR=$PWD/run
  export XDG_CONFIG_HOME=$PWD/config  # nor the timetable the user opened last
  mkdir -m 0700 run
  if [ -n "$data" ]; then "$exe" --data "$data" & else "$exe" & fi
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Pendlix' | head -n 1)
  xdotool windowfocus --sync "$wid"
  sleep 0.5
  key() { xdotool key --clearmodifiers "$@"; sleep 0.2; }
  write() { xdotool type --delay 40 "$1"; sleep 0.2; }
  key ctrl+a; write "$from"; key Tab       # start box
  key ctrl+a; write "$to"; key Tab Tab     # destination box, then past "Abfahrt zwischen"
  write 2400; key Tab                      # "und" 24:00, then on
  if [ -n "$day" ]; then
    key ctrl+a; write "$day"; key Tab      # "Reisetag", then to "Suchen"
  fi
  key Return
  sleep 1.5
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  scrot --overwrite --autoselect "$X,$Y,$WIDTH,$HEIGHT" "$out"
  echo "$out"
  exit 0
fi

out=$(realpath -m "${1:-docs/pendlix-window.png}")
from=${2:-Wien HauptBf}
to=${3:-Sölden}
data=${4-tests/app/fixtures/dated}
day=${5-18.06.2025}
if [ -n "$data" ]; then data=$(realpath "$data"); fi
build=${PENDLIX_BUILD_DIR:-build/default}

bash scripts/setup.sh
tools=(xdotool scrot)
missing=()
for p in "${tools[@]}"; do
  command -v "$p" >/dev/null || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake --preset default >/dev/null
fi
cmake --build "$build" --target pendlix
mkdir -p "$(dirname "$out")"
screen=${PENDLIX_SCREEN:-1280x800}
QT_QPA_PLATFORM=xcb xvfb-run --auto-servernum --server-args="-screen 0 ${screen}x24" \
  bash "$0" --inside-display "$(realpath "$build/app/pendlix")" "$out" "$from" "$to" "$data" "$day"
