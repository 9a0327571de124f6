# Shared by the country import scripts (sourced from the repository's root).
# Sets $gen and $tool to the generator and the importer of build folder $1,
# building them with the default preset when missing, and makes sure GNU time
# is there for the memory figures.
country_tools() {
  gen="$1/tools/countryfeed/pendlix-countryfeed"
  tool="$1/tools/pendlix-data/pendlix-data"
  if [ ! -x "$gen" ] || [ ! -x "$tool" ]; then
    cmake --preset default >/dev/null
    cmake --build --preset default --target pendlix-countryfeed pendlix-data --parallel 2
  fi
  if [ ! -x /usr/bin/time ]; then
    echo "installing GNU time for the memory figures" >&2
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get install -y -qq time >/dev/null
  fi
}

# "Elapsed (wall clock) time (h:mm:ss or m:ss): 0:03.80" -> seconds; RSS in MB.
wall() { awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0;
  for (i = 1; i <= n; i++) s = s * 60 + p[i]; printf "%.1f", s }' "$1"; }
rss() { awk -F': ' '/Maximum resident set size/ { printf "%.0f", $2 / 1024 }' "$1"; }
