#!/bin/bash
# Kills a whole-database command at random moments and checks what is left:
# the database must pass `tarwell check` and hold either all or none of the
# change (the People count before or after).
#   bench/crash_safety.sh restore DIR ARCHIVE.zip [TRIALS]
#   bench/crash_safety.sh merge DIR OTHERDIR [TRIALS]
set -u
TARWELL=${TARWELL:-build/bin/tarwell}
kind=$1 dir=$2 arg=$3 trials=${4:-10}
# What the database holds, in short: its People, Families and Links counts.
people() { sqlite3 "$1/Tarwell.db" "SELECT (SELECT count(*) FROM People) || '/' || (SELECT count(*) FROM Families) || '/' || (SELECT count(*) FROM Links)"; }
work=$(mktemp -d)
cp -a "$dir" "$work/db"
db="$work/db"
# The count after a complete run, from a copy.
cp -a "$db" "$work/full"
"$TARWELL" "$kind" "$work/full" "$arg" >/dev/null 2>&1 || { echo "the command fails without a kill"; exit 1; }
after=$(people "$work/full")
before=$(people "$db")
# How long a whole run takes, to spread the kills over it.
start=$(date +%s%N)
cp -a "$db" "$work/timing"
"$TARWELL" "$kind" "$work/timing" "$arg" >/dev/null 2>&1
span=$(( ($(date +%s%N) - start) / 1000000 ))
rm -rf "$work/full" "$work/timing"
echo "$kind: $before  before, $after after (people/families/links); a run takes $span ms"
bad=0
for ((i = 1; i <= trials; i++)); do
    rm -rf "$db" "$work"/.db.*; cp -a "$dir" "$db"
    at=$(( RANDOM * span / 32768 ))
    "$TARWELL" "$kind" "$db" "$arg" >/dev/null 2>&1 &
    pid=$!
    sleep "$(printf '%d.%03d' $((at / 1000)) $((at % 1000)))"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    if ! "$TARWELL" check "$db" >/dev/null 2>&1; then
        echo "trial $i (kill at $at ms): the check fails"; bad=$((bad + 1)); continue
    fi
    n=$(people "$db")
    if [ "$n" != "$before" ] && [ "$n" != "$after" ]; then
        echo "trial $i (kill at $at ms): $n, neither $before nor $after"; bad=$((bad + 1)); continue
    fi
    echo "trial $i (kill at $at ms): sound, $n ($([ "$n" = "$before" ] && echo none || echo all) of the change)"
done
rm -rf "$work"
echo "$bad of $trials trials left a bad database"
[ "$bad" = 0 ]
