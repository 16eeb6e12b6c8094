#!/usr/bin/env bash
# Records how Win32 behaves: builds the probe programs with mingw-w64 and runs them under Wine
# on a virtual display, writing the tables into ../recorded/. A manual step, not part of CI:
# CI and the tests only read the committed tables.
#   bash platform/win32/tests/probe/record.sh            # install the tools if missing, then record all
#   bash platform/win32/tests/probe/record.sh messages   # record one probe
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${PROBE_OUT:-$here/../recorded}"
work="${PROBE_WORK:-/tmp/lintaro-probe}"

need=()
command -v x86_64-w64-mingw32-gcc >/dev/null || need+=(gcc-mingw-w64-x86-64)
command -v wine >/dev/null || need+=(wine wine64)
command -v xvfb-run >/dev/null || need+=(xvfb xauth)
if ((${#need[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

mkdir -p "$work" "$out"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEARCH=win64
if [ ! -d "$WINEPREFIX/drive_c" ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24" wineboot -i >/dev/null 2>&1 || true
  wineserver -w || true
  # The classic look: no visual theme, and the built-in colour scheme and metrics instead of the
  # values the theme wrote.
  wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager' /v ThemeActive /d 0 /f >/dev/null
  wine reg delete 'HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager' /v DllName /f >/dev/null || true
  wine reg delete 'HKCU\Control Panel\Colors' /f >/dev/null || true
  wine reg delete 'HKCU\Control Panel\Desktop\WindowMetrics' /f >/dev/null || true
  wineserver -w || true
fi

probes=("$@")
if ((${#probes[@]} == 0)); then probes=(messages gdi controls); fi
for p in "${probes[@]}"; do
  x86_64-w64-mingw32-gcc -O1 -Wall -o "$work/$p.exe" "$here/$p.c" "$here/probe_common.c" \
    -lgdi32 -luser32 -lcomctl32 -mwindows
  # Each probe writes its tables (tab-separated) into the folder given as its argument.
  # A Wine virtual desktop: Wine itself manages the windows (activation, focus), not an X window manager.
  LANG=en_US.UTF-8 xvfb-run -a -s "-screen 0 1280x1024x24" \
    wine explorer /desktop=probe,1280x1024 "$work/$p.exe" "$(winepath -w "$out")"
  wineserver -w || true
done
wine --version > "$work/wine-version.txt"
echo "recorded with $(cat "$work/wine-version.txt") into $out"
