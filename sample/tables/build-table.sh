#!/usr/bin/env bash
# Makes a text-payload configuration table from a CSV table file: row 0 the property names, row 1
# their config type names, then one record a line whose first field is its id (a record's fields
# hold no line end). The database gets the table named after the file, with the struct row (id 0)
# and one row per record whose payload is the record's fields after the id, as the file has them.
# Usage: build-table.sh TABLE.csv OUT.db
set -euo pipefail
csv=$1
db=$2
table=$(basename "$csv" .csv)
rm -f "$db"
tr -d '\r' < "$csv" | awk -v table="$table" '
    function q(s) { gsub(/\x27/, "\x27\x27", s); return "\x27" s "\x27" }
    function rest(s) { return substr(s, index(s, ",") + 1) }
    NR == 1 { names = rest($0); next }
    NR == 2 {
        types = rest($0)
        defaults = names; gsub(/[^,]/, "", defaults)
        print "CREATE TABLE " table " (id INTEGER PRIMARY KEY, quorvalin);"
        print "INSERT INTO " table " VALUES (0, " q(names "/~" types "/~" defaults) ");"
        next
    }
    NF == 0 { next }
    { print "INSERT INTO " table " VALUES (" (substr($0, 1, index($0, ",") - 1) + 0) ", " q(rest($0)) ");" }
' | sqlite3 -bail "$db"
