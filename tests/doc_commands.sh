#!/usr/bin/env bash
# The commands that README.md and docs/*.md show for the two programs, run as
# written, and what they are shown to print or draw checked against what they
# do. CTest runs it as doc_commands:
#
#   doc_commands.sh SOURCE_DIR PRACTICE_PROGRAM EXPLORE_PROGRAM
#
# In a scratch folder that mirrors the source tree's folders, with
# build/insertion-sort-practice and build/explore/insertion-sort-explore
# linked to the programs under test:
# - every command of a ```sh block that starts with build/ or pipes into
#   build/ must exit 0 (its standard input is empty unless it pipes);
# - a ```text block right after such a block (nothing but blank lines between)
#   is that command's standard output;
# - a ```text block whose first line is "$ COMMAND" is the command and what it
#   prints on standard output and standard error together, whatever its exit
#   status (the documents say which);
# - in a shown output, a line "..." stands for any number of lines, and
#   trailing blanks do not count;
# - a file a command writes that is also in the source tree (the pictures)
#   must be the same byte for byte: the documents redraw what they show.
# The other commands (apt-get, cmake, cpack, g++) are run by .ci/run's test,
# install, consumer and package gates.
set -euo pipefail

if (($# != 3)); then
  echo "usage: doc_commands.sh SOURCE_DIR PRACTICE_PROGRAM EXPLORE_PROGRAM" >&2
  exit 2
fi
source_dir=$1
failures=0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$source_dir" && find . -mindepth 1 \( -name '.*' -o -name 'build*' -o -name node_modules \) \
  -prune -o -type d -print) | (cd "$work" && xargs -r mkdir -p)
mkdir -p "$work/build/explore"
ln -s "$2" "$work/build/insertion-sort-practice"
ln -s "$3" "$work/build/explore/insertion-sort-explore"

failed() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# Every fenced block of the Markdown file $1, as the lines
#   BLOCK LANG LINE ADJACENT   (ADJACENT: 1 when only blank lines precede it
#                               since the block before)
#   the block's lines, each prefixed with "|"
#   END
blocks() {
  awk '
    !inside && /^```/ {
      inside = 1
      print "BLOCK", (substr($0, 4) == "" ? "none" : substr($0, 4)), FNR, (gap ? 0 : 1)
      gap = 0
      next
    }
    inside && /^```$/ { inside = 0; print "END"; next }
    inside { print "|" $0; next }
    /[^[:space:]]/ { gap = 1 }
  ' "$1"
}

# Whether the lines of file $2 are those of file $1, where a line "..." of $1
# stands for any number of lines; trailing blanks are dropped from both.
matches() {
  awk '
    { sub(/[ \t]+$/, "") }
    FNR == NR { want[++nw] = $0; next }
    { have[++nh] = $0 }
    END {
      # Split what is wanted at its "..." lines; each piece must follow the
      # one before, the first at the start (unless "..." leads) and the last
      # at the end (unless "..." ends it).
      at = 1; w = 1
      while (w <= nw) {
        if (want[w] == "...") { loose = 1; w++; continue }
        start = w
        while (w <= nw && want[w] != "...") w++
        len = w - start
        last = (w > nw)
        found = 0
        for (h = at; h + len - 1 <= nh; h++) {
          if (!loose && h != at) break
          if (last && h + len - 1 != nh) continue
          ok = 1
          for (k = 0; k < len; k++) if (have[h + k] != want[start + k]) { ok = 0; break }
          if (ok) { found = 1; break }
        }
        if (!found) exit 1
        at = h + len
        loose = 0
      }
      if (!loose && at <= nh) exit 1
    }
  ' "$1" "$2"
}

# Whether a command line runs one of the programs: it starts with build/ or
# pipes into build/.
runs_program() { [[ $1 =~ ^build/ || $1 =~ \|\ *build/ ]]; }

# Runs the command $1 in the scratch folder; its standard output goes to $2
# and, with $3 = both, standard error too. Returns the command's status.
run() {
  if [[ ${3:-} == both ]]; then
    (cd "$work" && bash -c "$1" </dev/null >"$2" 2>&1)
  else
    (cd "$work" && bash -c "$1" </dev/null >"$2" 2>"$work/.stderr")
  fi
}

check_document() {
  local doc=$1 kind lang line adjacent text cmd status
  local -a block commands=()
  local shown="$work/.shown" actual="$work/.actual"
  while read -r kind lang line adjacent; do
    [[ $kind == BLOCK ]] || continue
    block=()
    while IFS= read -r text && [[ $text != END ]]; do
      block+=("${text#|}")
    done
    if [[ $lang == sh ]]; then
      # Join the lines continued with a backslash, one command per line.
      commands=()
      cmd=""
      for text in "${block[@]}"; do
        if [[ $text == *\\ ]]; then
          cmd+="${text%\\} "
          continue
        fi
        cmd+=$text
        runs_program "$cmd" && commands+=("$cmd")
        cmd=""
      done
      for cmd in "${commands[@]}"; do
        status=0
        run "$cmd" "$actual" || status=$?
        ((status == 0)) || failed "$doc:$line: '$cmd' exited with status $status: $(cat "$work/.stderr")"
      done
      continue
    fi
    [[ $lang == text ]] || { commands=(); continue; }
    if [[ ${block[0]:-} == '$ '* ]]; then
      cmd=${block[0]#\$ }
      printf '%s\n' "${block[@]:1}" >"$shown"
      run "$cmd" "$actual" both || true
    elif ((adjacent == 1 && ${#commands[@]} == 1)); then
      cmd=${commands[0]}
      printf '%s\n' "${block[@]}" >"$shown"
      run "$cmd" "$actual" || true
    else
      commands=()
      continue
    fi
    commands=()
    if ! matches "$shown" "$actual"; then
      failed "$doc:$line: '$cmd' does not print what is shown; it prints:"
      sed 's/^/    /' "$actual" >&2
    fi
  done < <(blocks "$source_dir/$doc")
}

documents=(README.md)
for doc in "$source_dir"/docs/*.md; do
  [[ -f $doc ]] && documents+=("docs/${doc##*/}")
done
for doc in "${documents[@]}"; do
  check_document "$doc"
done

# What the commands wrote: the files the source tree also has must be the same.
while IFS= read -r file; do
  if [[ -f $source_dir/$file ]] && ! cmp -s "$work/$file" "$source_dir/$file"; then
    failed "the documents' command writes $file otherwise than the one committed"
  fi
done < <(cd "$work" && find . -path ./build -prune -o -type f ! -name '.*' -printf '%P\n')

if ((failures > 0)); then
  echo "$failures of the documents' commands do not do what the documents show" >&2
  exit 1
fi
