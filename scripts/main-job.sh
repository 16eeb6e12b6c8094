#!/usr/bin/env bash
# The main job: generates the example project's menu with the editor in batch
# mode and prints the page to open in a browser.
#   scripts/main-job.sh BIN_DIR JOB_DIR OUT_DIR
# BIN_DIR holds Orvanex; the job file is written into JOB_DIR; the menu page
# and its files go into OUT_DIR. Exit status: 0 when the page was generated.
set -euo pipefail
if [ $# -ne 3 ]; then
  echo "usage: $0 BIN_DIR JOB_DIR OUT_DIR" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
editor=$(cd "$1" 2>/dev/null && pwd)/Orvanex || true
if [ ! -x "$editor" ]; then
  echo "error: the editor $1/Orvanex does not exist; it has not been built" >&2
  exit 1
fi
project=$root/data/example/example.lzp
mkdir -p "$2" "$3"
job=$(cd "$2" && pwd)/example.ini
out=$(cd "$3" && pwd)
page_name=index.htm

# The job file as a host extension writes it: CR LF line ends, every key. The
# script files go into a folder beside the page, so the page works where it is.
printf '%s\r\n' \
  "[Output]" \
  "ModifyRelativePaths=True" \
  "ObjectNumber=1" \
  "OutputDir=$out" \
  "OutputName=$page_name" \
  "ScriptFolderHtml=menu-files" \
  "ScriptFolderUpload=$out/menu-files" \
  "SeparateJS=True" \
  "[General]" \
  "Mode=None" \
  "OptimizeJS=False" \
  "TrackPath=True" \
  "[ProjectManager]" \
  "DataSources=" \
  "OutputObject=" > "$job"

status=0
"$editor" --generate "--ini=$job" "$project" || status=$?
if [ "$status" -ne 0 ]; then
  echo "error: Orvanex ended with exit code $status; nothing to open" >&2
  exit 1
fi
page=$out/$page_name
if [ ! -f "$page" ]; then
  echo "error: Orvanex ended without error but wrote no page $page" >&2
  exit 1
fi
echo "Generated the example menu. Open it in a browser:"
echo "  $page"
echo "  file://$page"
