#!/bin/sh
# Times `tarwell import` on trees of several shapes and sizes and prints a
# table: seconds, individuals per second, peak memory, and the time against
# the previous size of the same shape (twice the people should cost about
# twice the time).
#
#   bench/import_scaling.sh [--shapes "deep wide ..."] [--people "25000 50000 ..."] [--tarwell PATH]
#
# The files come from bench/make_shaped_gedcom.py and are kept, like the
# benchmark's, in $TMPDIR/tarwell-shaped-gedcom/<version of the generator>/.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
shapes="deep wide collapse islands shuffled mixed"
sizes="25000 50000 100000 200000"
tarwell="$here/../build/bin/tarwell"
while [ $# -gt 0 ]; do
    case "$1" in
        --shapes) shapes="$2"; shift 2 ;;
        --people) sizes="$2"; shift 2 ;;
        --tarwell) tarwell="$2"; shift 2 ;;
        *) echo "usage: $0 [--shapes \"deep wide ...\"] [--people \"25000 ...\"] [--tarwell PATH]" >&2; exit 2 ;;
    esac
done
[ -x "$tarwell" ] || { echo "$0: $tarwell not found (build the tarwell target first)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "$0: /usr/bin/time is needed (Debian package time)" >&2; exit 1; }

script="$here/make_shaped_gedcom.py"
version=$(md5sum "$script" | cut -c1-8)
cache="${TMPDIR:-/tmp}/tarwell-shaped-gedcom/$version"
mkdir -p "$cache"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%-9s %9s %9s %13s %8s %7s  %s\n' shape people seconds individuals/s "peak MB" "x prev" result
for shape in $shapes; do
    previous=""
    for people in $sizes; do
        file="$cache/$shape-$people.ged"
        if [ ! -f "$file" ]; then
            if ! python3 "$script" --shape "$shape" --people "$people" "$file.$$.part" 2>"$work/made"; then
                cat "$work/made" >&2
                exit 1
            fi
            mv "$file.$$.part" "$file"
        fi
        db="$work/$shape-$people"
        "$tarwell" create "$db" >/dev/null
        status=0
        /usr/bin/time -v -o "$work/time" "$tarwell" import "$db" "$file" --log "$db/GedErr.txt" \
            >"$work/out" 2>"$work/err" || status=$?
        # Elapsed time is h:mm:ss or m:ss.ss.
        seconds=$(sed -n 's/.*Elapsed (wall clock) time.*: //p' "$work/time" |
            awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')
        peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time")
        signal=$(sed -n 's/.*Command terminated by signal //p' "$work/time")
        if [ -n "$signal" ]; then
            result="crashed (signal $signal) on $file"
        elif [ "$status" -ne 0 ]; then
            result="failed (exit $status): $(tail -n 1 "$work/err")"
        else
            result=ok
        fi
        ratio=$(awk -v t="$seconds" -v p="$previous" 'BEGIN { if (p != "" && p > 0) printf "%.2f", t / p; else print "-" }')
        awk -v s="$shape" -v n="$people" -v t="$seconds" -v m="${peak:-0}" -v r="$ratio" -v res="$result" \
            'BEGIN { printf "%-9s %9d %9.2f %13.0f %8.0f %7s  %s\n", s, n, t, (t > 0 ? n / t : 0), m / 1024, r, res }'
        previous=$seconds
        rm -rf "$db"
    done
done
