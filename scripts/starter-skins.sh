#!/usr/bin/env bash
# First run: fills the user's skin database with the starter skins and their
# snapshots (taken in Chromium), so that a new document starts with the
# default skin. Once the database holds skins it does nothing.
#   scripts/starter-skins.sh BIN_DIR
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 BIN_DIR" >&2
  exit 2
fi
bin=$(cd "$1" 2>/dev/null && pwd) || { echo "error: no program folder $1" >&2; exit 1; }
database=${XDG_DATA_HOME:-$HOME/.local/share}/Velmora/Lintaro/skins
count=0
if [ -f "$database" ]; then
  count=$(sqlite3 "$database" 'SELECT count(*) FROM Skins' 2>/dev/null || echo 0)
fi
if [ "$count" != 0 ]; then
  exit 0
fi
echo "Importing the starter skins into $database"
if ! "$bin/Orvanex" "--schemes=$bin/skins/schemes" "--graphics=$bin/skins/graphics" --import=starter.gal; then
  echo "error: the starter skins could not be imported" >&2
  exit 1
fi
