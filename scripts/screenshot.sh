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
#   bash scripts/screenshot.sh --import [OUT.png]
# instead opens "Daten importieren …", fills it in as a user would (the real
# Zug feed and Liechtenstein extract of ../shared/realdata, a week from
# 15.06.2021), starts the import and saves a picture of the dialog while its
# bar moves. Default: docs/pendlix-import.png.
set -euo pipefail
cd "$(dirname "$0")/.."

# Inside the display: starts the window (the arguments) in a fresh working
# directory, so with no settings file of the user's nor the timetable opened
# last, and focuses it ($wid).
start_window() {
  cd "$(mktemp -d)"
  export XDG_RUNTIME_DIR=$PWD/run XDG_CONFIG_HOME=$PWD/config XDG_DATA_HOME=$PWD/data
  mkdir -m 0700 run
  "$@" &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Pendlix' | head -n 1)
  xdotool windowfocus --sync "$wid"
  sleep 0.5
}
key() { xdotool key --clearmodifiers "$@"; sleep 0.3; }
write() { xdotool type --delay 30 "$1"; sleep 0.2; }

if [ "${1:-}" = "--inside-display-import" ]; then
  exe=$2 out=$3 feed=$4 map=$5
  start_window "$exe"
  # From the start box along the tab order to "Daten importieren …".
  for _ in $(seq 13); do key Tab; done
  key space
  dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Daten importieren' | head -n 1)
  xdotool windowfocus --sync "$dialog"
  key Tab space                                 # "Feed-Datei hinzufügen …"
  sleep 1
  write "$feed"; key Return                     # in the file dialog
  xdotool windowfocus --sync "$dialog"
  key Tab Tab Tab                               # from the button on to "Karte"
  write "$map"
  key Tab Tab Tab Tab                           # past "Höhen" to the first day
  write 15062021; key Tab                       # a full section moves on
  key ctrl+a; write 7                           # "Anzahl Tage"
  key Return                                    # "Importieren"
  # The title follows the bar ("Daten importieren – 45 %"): the picture is
  # taken once a stage is well under way.
  for _ in $(seq 400); do
    name=$(xdotool getwindowname "$dialog")
    if [[ "$name" =~ ([0-9]+)\ % ]] && ((BASH_REMATCH[1] >= 30 && BASH_REMATCH[1] <= 80)); then break; fi
    sleep 0.01
  done
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  scrot --overwrite --autoselect "$X,$Y,$WIDTH,$HEIGHT" "$out"
  echo "$out"
  exit 0
fi

if [ "${1:-}" = "--inside-display" ]; then
  # Second half, run by xvfb-run with DISPLAY set: drive the window.
  exe=$2 out=$3 from=$4 to=$5 data=$6 day=$7
  if [ -n "$data" ]; then start_window "$exe" --data "$data"; else start_window "$exe"; fi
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

mode=window
if [ "${1:-}" = "--import" ]; then
  mode=import
  shift
fi
if [ "$mode" = import ]; then
  out=$(realpath -m "${1:-docs/pendlix-import.png}")
else
  out=$(realpath -m "${1:-docs/pendlix-window.png}")
fi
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
if [ "$mode" = import ]; then
  realdata=../shared/realdata
  [ -d "$realdata" ] || realdata=../../shared/realdata
  QT_QPA_PLATFORM=xcb xvfb-run --auto-servernum --server-args="-screen 0 ${screen}x24" \
    bash "$0" --inside-display-import "$(realpath "$build/app/pendlix")" "$out" \
    "$(realpath "$realdata/gtfs-zug-2021.zip")" "$(realpath "$realdata/osm/liechtenstein-latest.osm.pbf")"
  exit 0
fi
QT_QPA_PLATFORM=xcb xvfb-run --auto-servernum --server-args="-screen 0 ${screen}x24" \
  bash "$0" --inside-display "$(realpath "$build/app/pendlix")" "$out" "$from" "$to" "$data" "$day"
