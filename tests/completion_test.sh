#!/bin/sh
# The bash completion of vesk-data in bash: the completion function run on
# typed words (COMP_WORDS, as bash splits them) in a folder of files, against
# what vesk-data's own help says it takes. Every command's options, as the
# options' lines of COMMAND --help give them, are what "COMMAND --" offers.
#
# usage: completion_test.sh SOURCE_DIR VESK_DATA
set -eu
source_dir=$1
program=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/vesk-completion-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/files" "$work/files/folder" "$work/files/folder/below"
: > "$work/files/quotes.txt"
: > "$work/files/-odd.txt"
: > "$work/files/folder/inner.txt"

# What vesk-data's help says: the commands, and each command's options.
commands=$("$program" --help | awk '/^$/ { exit } { sub(/^(usage:)? +vesk-data /, ""); print $1 }' |
    grep -v '^-' | tr '\n' ' ')
[ "$commands" = "pack list check import " ] || {
    echo "completion_test: vesk-data --help names the commands '$commands'" >&2
    exit 1
}

cat > "$work/cases.bash" << 'END'
. "$1"
program=$2
failed=0

# complete EXPECTED WORD...: the words typed, the last one at the cursor;
# EXPECTED is what is offered, sorted, blank-separated.
complete() {
    local expected=$1
    shift
    COMP_WORDS=("$program" "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _vesk_data
    local offered
    offered=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ')
    offered=${offered% }
    offered=${offered# }
    if [[ $offered != "$expected" ]]; then
        echo "completion_test: vesk-data $* offers '$offered', not '$expected'" >&2
        failed=1
    fi
}

# The options of COMMAND as its --help lists them, and --help.
options_of() {
    { "$program" "$1" --help | sed -n 's/^    \(--[a-z-]*\).*/\1/p'; echo --help; } |
        LC_ALL=C sort | tr '\n' ' '
}

complete "--help --version check import list pack" ""
complete "pack" p
complete "--help --version" --
complete "check import list pack" --help ""
complete "list" --help l
complete "" --version ""
complete "" unpack ""
for command in pack list check import; do
    expected=$(options_of "$command")
    complete "${expected% }" "$command" --
    complete "${expected% }" "$command" -
done
complete "--fit" pack --f
# Files and folders where FILE is taken, folders where DIR is.
complete "-odd.txt folder quotes.txt" pack ""
complete "-odd.txt folder quotes.txt" pack quotes.txt ""
complete "-odd.txt folder quotes.txt" pack --fit quotes.txt ""
complete "folder/below folder/inner.txt" pack folder/
complete "-odd.txt folder quotes.txt" import ""
complete "quotes.txt" import q
complete "folder" list ""
complete "folder" check --help=x fo
complete "folder/below" check folder/
complete "" list folder ""
complete "" check folder ""
# "--" ends the options: what follows is an operand, whatever it starts with.
complete "-odd.txt" import -- -
complete "folder" list -- ""
complete "" pack -- --f
# An option that takes no value offers none, written with "=" as bash splits it.
complete "" pack --fit = ""
# A value other than a FILE or DIR offers nothing.
while read -r command option value; do
    [[ -n $option ]] || continue
    case $value in FILE | DIR) continue ;; esac
    complete "" "$command" "$option" ""
    complete "" "$command" "$option" = ""
done < <(for command in pack list check import; do
    "$program" "$command" --help | head -n 1 | grep -o '\[--[a-z-]* [A-Z.]*\]' |
        tr -d '[]' | sed "s/^/$command /"
done)
exit $failed
END

cd "$work/files"
bash --norc --noprofile "$work/cases.bash" "$source_dir/completion/vesk-data" "$program"
