#!/usr/bin/env bash
# The game's headers declare what the game calls. What the tests need of the
# platform they reach through their own port (tests/support/platform_port.h),
# which reaches the platform's internals through its internal headers
# (src/platform/*_internal.h); what they need of another layer's internals
# that layer's internal headers declare (src/<layer>/*_internal.h), which no
# other layer includes.
#
# Two rules:
# - no header of src/ holds a declaration marked as one for the tests
#   ("// Tests: ...");
# - every function that the game's libraries define out of line is called by
#   the game: some object of the libraries or the program's main refers to it
#   (a relocation naming it). A function that nothing of the game refers to is
#   either declared only in internal headers, or named in the list below with
#   its reason. A name on the list that the game calls again, that is gone or
#   that only an internal header declares fails too, so that the list stays
#   true.
# A call inside the function's own file that the compiler inlined leaves no
# reference: such a function shows up here, and belongs in no header anyway.
#
# Usage: test_hooks.sh <source root> <game library or object>...
set -uo pipefail
root=${1:?usage: test_hooks.sh <source root> <game library or object>...}
shift
[[ -d $root/src ]] || { echo "no $root/src" >&2; exit 2; }
# A list of objects may come as one argument, its items separated by ";".
objects=()
for argument; do
    IFS=';' read -ra items <<<"$argument"
    objects+=("${items[@]}")
done
set -- "${objects[@]}"
(( $# > 0 )) || { echo "usage: test_hooks.sh <source root> <game library or object>..." >&2; exit 2; }

# Functions of the game that nothing of the game calls, and why each stays.
allowed=$(cat <<'EOF'
pomlets::FMain::mLanguage_Click()	an event procedure of the main window that no control bears, kept by its name
pomlets::TextFile::TextFile(pomlets::TextFile&&)	a file moves with its handle, as it is assigned
EOF
)

found=0

if marked=$(grep -rnE '//[[:space:]]*Tests:' "$root/src" --include='*.h'); then
    echo "declarations marked for the tests in the game's headers:"
    echo "$marked"
    found=$((found + 1))
fi

# Constructors and destructors are defined under several names (C1/C2, D0/D1/D2)
# that stand for one function.
same() { sed -E 's/([CD])[0-2]E/\1xE/g'; }
defined=$(nm --defined-only "$@" 2>/dev/null | awk '$2 == "T" { print $3 }' | same | sort -u)
# A reference counts from code and data, not from debugging information or a
# sanitizer's tables, and not from a function's own section to itself.
called=$(objdump -r "$@" 2>/dev/null |
    awk '/^RELOCATION RECORDS FOR \[/ { section = $4; gsub(/^\[|\]:$/, "", section); next }
         section ~ /^(\.debug|__sancov|\.eh_frame)/ { next }
         NF >= 3 && $1 ~ /^[0-9a-f]+$/ {
             s = $3; sub(/[-+]0x[0-9a-f]+$/, "", s)
             if (section != ".text." s) print s
         }' | same | sort -u)
[[ -n $defined ]] || { echo "no functions found: are these the game's libraries?" >&2; exit 2; }
uncalled=$(comm -23 <(echo "$defined") <(echo "$called") | sed -E 's/([CD])xE/\12E/g' | c++filt |
    sed -E 's/\[abi:[^]]*\]//g' | grep '^pomlets::' | sort -u)

# The headers that declare a function: a name followed by "(" at a declaration.
# A comment declares nothing, nor does a friend declaration, which grants a
# class's access.
declaredIn() {
    local name=${1%%(*}
    name=${name##*::}
    grep -rnE "(^|[^[:alnum:]_.>])~?${name}\(" "$root/src" --include='*.h' |
        grep -vE '^[^:]+:[0-9]+:[[:space:]]*(//|friend[[:space:]])' | cut -d: -f1 | sed "s|^$root/||" | sort -u | paste -sd ' '
}

needReason=""
while IFS= read -r function; do
    [[ -n $function ]] || continue
    headers=$(declaredIn "$function")
    if [[ -n $headers && -z $(tr ' ' '\n' <<<"$headers" | grep -vE '^src/[a-z]+/[a-z0-9_]+_internal\.h$') ]]; then
        continue  # a layer's internals, for the tests
    fi
    needReason+="$function"$'\n'
    grep -qxF "$function" <(cut -f1 <<<"$allowed") && continue
    echo "$function: called by nothing of the game (declared in ${headers:-no header})"
    found=$((found + 1))
done <<<"$uncalled"

while IFS=$'\t' read -r function why; do
    grep -qxF "$function" <<<"$needReason" && continue
    echo "$function: listed as not called by the game ($why), but it is called, gone or declared only in an internal header"
    found=$((found + 1))
done <<<"$allowed"

if ((found > 0)); then
    echo "$found finding(s): the game's headers declare what the game calls; the tests' own needs go to tests/support/platform_port.h or a layer's internal header" >&2
    exit 1
fi
echo "every function of the game's headers is called by the game, but the $(wc -l <<<"$allowed") listed with their reasons"
