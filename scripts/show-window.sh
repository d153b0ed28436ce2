#!/usr/bin/env bash
# Starts Lorvex headless under Xvfb with a private HOME, waits until its main window is
# on the screen and stops it again. Used by the package check, the install test and the
# manual's screenshots.
#
#   show-window.sh PROGRAM FILE.bib [--lang CODE] [--shot OUT.png]
#                  [--keys "KEY..." --dialog-shot OUT.png]
#
# --keys types keys into the main window with xdotool (for example "alt+p g" opens the
# global settings) and --dialog-shot takes a picture of the window that opens then.
#
# The private HOME holds a settings file that names the journal list (the copy Lorvex
# makes of its shipped list at start) and a PDF folder, so the first-start question
# never comes up: a correctly installed Lorvex shows only its main window with FILE.bib.
# Fails when no window appears within 30 s, when any other window (an error message, a
# question) shows up beside it, or when the shipped journal list was not copied (the
# program did not find its data). Prints the main window's title.
set -euo pipefail

if [ "${1:-}" = "--inside" ]; then
  # Second stage, on the Xvfb display.
  shift
  prog=$1 bib=$2 lang=$3 shot=$4 keys=$5 dialogshot=$6
  args=("$bib")
  [ -n "$lang" ] && args+=("-lang:$lang")
  # xvfb-run may hand over before the server accepts clients (on a busy machine its wait
  # for the ready signal can end early): wait until the display answers.
  for _ in $(seq 1 100); do
    xwininfo -root >/dev/null 2>&1 && break
    sleep 0.1
  done
  if ! xwininfo -root >/dev/null 2>&1; then
    echo "show-window: the display $DISPLAY did not come up within 10 s" >&2
    exit 1
  fi
  "$prog" "${args[@]}" >"$HOME/lorvex.log" 2>&1 &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT

  # The visible top-level windows as "id title" lines.
  windows() {
    xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "\(.*\)": .*/\1 \2/p' |
      while read -r id title; do
        if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
          echo "$id $title"
        fi
      done
  }
  main=""
  for _ in $(seq 1 300); do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "show-window: $prog ended before its window showed:" >&2
      cat "$HOME/lorvex.log" >&2
      exit 1
    fi
    main=$(windows | grep -E ' BibTex[ -]Editor - Lorvex' | head -n 1 || true)
    [ -n "$main" ] && break
    sleep 0.1
  done
  if [ -z "$main" ]; then
    echo "show-window: no main window within 30 s" >&2
    cat "$HOME/lorvex.log" >&2
    exit 1
  fi
  # Let the start finish (the file loads, the tree builds); a message or question
  # would show up as a second window by then.
  sleep 2
  others=$(windows | grep -v -F "$main" || true)
  if [ -n "$others" ]; then
    echo "show-window: unexpected windows beside the main window:" >&2
    echo "$others" >&2
    exit 1
  fi
  if [ -n "$shot" ]; then
    import -window "${main%% *}" "$shot"
  fi
  if [ -n "$keys" ]; then
    xdotool windowfocus --sync "${main%% *}"
    # shellcheck disable=SC2086 # one argument per key
    xdotool key --delay 200 $keys
    dialog=""
    for _ in $(seq 1 100); do
      dialog=$(windows | grep -v -F "$main" | head -n 1 || true)
      [ -n "$dialog" ] && break
      sleep 0.1
    done
    if [ -z "$dialog" ]; then
      echo "show-window: no window opened after the keys $keys" >&2
      exit 1
    fi
    sleep 0.5
    [ -n "$dialogshot" ] && import -window "${dialog%% *}" "$dialogshot"
  fi
  echo "${main#* }"
  exit 0
fi

if [ $# -lt 2 ]; then
  echo "usage: show-window.sh PROGRAM FILE.bib [--lang CODE] [--shot OUT.png]" >&2
  exit 2
fi
prog=$(realpath "$1")
bib=$(realpath "$2")
shift 2
lang="" shot="" keys="" dialogshot=""
while [ $# -gt 0 ]; do
  case $1 in
    --lang) lang=$2; shift 2 ;;
    --shot) shot=$(realpath -m "$2"); shift 2 ;;
    --keys) keys=$2; shift 2 ;;
    --dialog-shot) dialogshot=$(realpath -m "$2"); shift 2 ;;
    *) echo "show-window: unknown option $1" >&2; exit 2 ;;
  esac
done

home=$(mktemp -d "${TMPDIR:-/tmp}/lorvex-window-XXXXXX")
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config/Lorvex" "$home/pdf" "$home/.runtime" "$home/Documents"
chmod 700 "$home/.runtime"
# The file is opened from the private home: the window then shows no path of the
# checkout, and the program cannot change the original.
cp "$bib" "$home/Documents/"
bib="$home/Documents/$(basename "$bib")"
cat >"$home/.config/Lorvex/lorvex.ini" <<INI
[Config]
Journals=$home/Documents/Lorvex/journals.csv
PdfRoot=$home/pdf
Left=0
Top=0
Width=1009
Height=707
TreeWidth=250
INI

# -a takes the next free display from a random start, so that several runs at once
# (parallel tests, other checkouts) rarely race for the same one.
env -i PATH="$PATH" HOME="$home" XDG_CONFIG_HOME="$home/.config" \
  XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" \
  XDG_RUNTIME_DIR="$home/.runtime" LANG=C.UTF-8 QT_QPA_PLATFORM=xcb \
  xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24" "$0" --inside "$prog" "$bib" "$lang" "$shot" "$keys" "$dialogshot"

if [ ! -f "$home/Documents/Lorvex/journals.csv" ]; then
  echo "show-window: the shipped journal list was not copied to the user's folder" >&2
  exit 1
fi
