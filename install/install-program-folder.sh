#!/usr/bin/env bash
# Installs or updates a Tarvelin program folder the way an installation leaves it:
# the launcher as qvq.exe, the builders, the drill program and the screen utility
# under their hidden names, qv-doc.exe with its document, and scores/ with the
# prepared screens. The programs are installed without their debug information.
#
#   install-program-folder.sh [--start] BUILD_PROGRAMS_DIR [DEST]
#
# DEST defaults to $TARVELIN_HOME, else ~/.local/share/tarvelin. --start runs
# qvq.exe in DEST afterwards. Names are matched without regard to case.
#
# An existing program file is replaced under whatever name it carries now (its
# working name after a run that did not end normally, else its hidden name), so a
# folder never holds two copies. History files and anything else not ours stay
# untouched. Programs not built yet are reported and skipped; without qvq.exe there
# is nothing to start, and the exit status is 1. A folder that Tarvelin is running
# from is left alone, with exit status 1.
set -u
shopt -s nullglob dotglob nocasematch nocaseglob

me=${0##*/}
start=no
if [[ ${1:-} == --start ]]; then
    start=yes
    shift
fi
if [[ $# -lt 1 || $# -gt 2 ]]; then
    echo "usage: $me [--start] BUILD_PROGRAMS_DIR [DEST]" >&2
    exit 2
fi
built=$1
dest=${2:-${TARVELIN_HOME:-$HOME/.local/share/tarvelin}}
if [[ ! -d $built ]]; then
    echo "$me: no build output in $built (build first)" >&2
    exit 2
fi

temporary=
trap '[[ -n $temporary ]] && rm -f -- "$temporary"' EXIT

# The entry of folder $1 named $2 in any case (the exact spelling first); empty if none.
find_nocase() {
    local folder=$1 name=$2 entry
    if [[ -e $folder/$name ]]; then
        printf '%s\n' "$folder/$name"
        return
    fi
    for entry in "$folder"/*; do
        if [[ ${entry##*/} == "$name" ]]; then
            printf '%s\n' "$entry"
            return
        fi
    done
}

have_strip=no
command -v strip >/dev/null 2>&1 && have_strip=yes

# Puts file $1 at path $2 with mode $3; a program (mode 755) loses its debug
# information, nine tenths of its size, where strip exists (a file strip does
# not know goes in as it is). Through a rename, so that a program running from
# the old file goes on undisturbed.
put() {
    local source=$1 target=$2 mode=$3
    temporary=$(mktemp "${target%/*}/.tarvelin-install.XXXXXX") || exit 2
    cp -- "$source" "$temporary" || exit 2
    if [[ $mode == 755 && $have_strip == yes ]]; then
        strip --strip-debug -- "$temporary" 2>/dev/null
    fi
    chmod "$mode" "$temporary" && mv -f -- "$temporary" "$target" || exit 2
    temporary=
}

mkdir -p -- "$dest" || exit 2

# A run of Tarvelin holds the folder's lock file for as long as it runs; an update
# then would swap its program files under it, so it waits for the run to end.
lock=$dest/.tarvelin.lock
if [[ -e $lock ]] && command -v flock >/dev/null 2>&1 && ! flock -n "$lock" true; then
    echo "$me: Tarvelin is running from $dest; end it there, then install again" >&2
    exit 1
fi

scores=$(find_nocase "$dest" scores)
if [[ -z $scores ]]; then
    scores=$dest/scores
    mkdir -- "$scores" || exit 2
fi

missing=()

# A program: built name, then the places it may lie in the program folder, each as
# folder and name; a fresh install uses the last place.
install_program() {
    local name=$1 source placed=no folder file found
    shift
    source=$(find_nocase "$built" "$name")
    if [[ -z $source ]]; then
        missing+=("$name")
        return
    fi
    while [[ $# -gt 0 ]]; do
        folder=$1 file=$2
        shift 2
        found=$(find_nocase "$folder" "$file")
        if [[ -n $found ]]; then
            put "$source" "$found" 755
            placed=yes
        fi
    done
    [[ $placed == yes ]] || put "$source" "$folder/$file" 755
}

install_program qvq.exe "$dest" qvq.exe
install_program lexbld_9.exe "$dest" lexbld_9.exe "$dest" 'qv-rwrds.{e}'
install_program lexbld10.exe "$dest" lexbld10.exe "$dest" 'qv-bldbl.{e}'
install_program tarvelin.exe "$dest" tarvelin.exe "$dest" 'qv-exec.{e}'
install_program fla.exe "$scores" fla.exe "$dest" 'qv-flash.{e}'
install_program qv-doc.exe "$dest" qv-doc.exe

# Data files: the viewer's document next to it, the prepared screens in scores/.
install_data() {
    local source=$1 folder=$2 found
    found=$(find_nocase "$folder" "${source##*/}")
    put "$source" "${found:-$folder/${source##*/}}" 644
}

documents=0
for source in "$built"/qv-doc.*; do
    [[ -f $source && ${source##*/} != qv-doc.exe ]] || continue
    install_data "$source" "$dest"
    documents=$((documents + 1))
done
[[ $documents -gt 0 ]] || missing+=("the document of qv-doc.exe")

screens=0
for source in "$built"/scores/*; do
    [[ -f $source ]] || continue
    install_data "$source" "$scores"
    screens=$((screens + 1))
done
[[ $screens -gt 0 ]] || missing+=("the prepared screens")

echo "Tarvelin program folder: $dest"
for name in "${missing[@]}"; do
    echo "$me: not built yet, not installed: $name" >&2
done

launcher=$(find_nocase "$dest" qvq.exe)
if [[ -z $launcher ]]; then
    echo "$me: there is no qvq.exe to start" >&2
    exit 1
fi
if [[ $start == yes ]]; then
    cd -- "$dest" || exit 2
    exec "./${launcher##*/}"
fi
exit 0
