#!/usr/bin/env bash
# What a file pays at compile time for including stack_vector, against <vector> and, where it is
# installed, Boost's static_vector. Prints markdown.
#
#   bench/compile_time.sh              wall time of `-std=c++20 -O0 -c` and `-O2 -c` (the fastest
#                                      of CT_RUNS rounds, pinned to one core) and the preprocessed
#                                      size (`-E`, line markers kept), for the header alone and
#                                      for a typical set of operations, against std::vector
#   bench/compile_time.sh --includes   each of the header's own #includes at -O2 (those its
#                                      #if's keep for that compiler): what it costs alone, and on
#                                      top of all the others (all of them, less all but that one),
#                                      in instructions the compiler runs (cachegrind; needs
#                                      valgrind) and in preprocessed text
#
# Differences of a few per cent are below what wall time can resolve on a shared machine, and
# instruction counts repeat, hence the second form.
#
# Settings, from the environment:
#   CT_COMPILERS   default: the compiler of each supported toolchain that uses libstdc++
#                  (CMakePresets.json's "toolchain" presets). An entry may carry flags of its own
#                  after commas, as in "g++ clang++-22,-stdlib=libc++"; a clang given no -stdlib
#                  gets -stdlib=libstdc++, so that by default all of them read the same library
#   CT_CPU         the core that compiles for the wall times (default 13)
#   CT_RUNS        rounds of the wall times (default 5)
#   CT_JOBS        compilations counted at once by --includes (default 4)
#   CT_HEADER_DIR  a folder with another copy of stack_vector, measured instead of ours
set -euo pipefail
cd "$(dirname "$0")/.."

cpu=${CT_CPU:-13}
runs=${CT_RUNS:-5}
jobs=${CT_JOBS:-4}
if [[ -z ${CT_COMPILERS:-} ]]; then
  CT_COMPILERS=$(python3 -c 'import json, sys
for p in json.load(open(sys.argv[1]))["configurePresets"]:
    v = p.get("cacheVariables", {})
    if "toolchain" in p.get("inherits", []) and "libc++" not in v.get("CMAKE_CXX_FLAGS", ""):
        print(v.get("CMAKE_CXX_COMPILER", ""))' CMakePresets.json | awk 'NF && !seen[$0]++' | xargs)
fi
read -r -a compilers <<<"$CT_COMPILERS"
header_dir=$(realpath "${CT_HEADER_DIR:-container}")
pin=()
command -v taskset >/dev/null && pin=(taskset -c "$cpu")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The command of entry $1 of CT_COMPILERS, its words separated by blanks.
command_of() {
  local words
  IFS=, read -r -a words <<<"$1"
  [[ ${words[0]} == clang* && $1 != *,-stdlib=* ]] && words+=(-stdlib=libstdc++)
  echo "${words[*]}"
}

# Bytes and lines that entry $1 makes of file $2 after preprocessing.
preprocessed() {
  local cmd
  read -r -a cmd <<<"$(command_of "$1")"
  "${cmd[@]}" -std=c++20 -O2 -I"$header_dir" -E "$2" >"$work/out.ii"
  echo "$(wc -c <"$work/out.ii") $(wc -l <"$work/out.ii")"
}

boost='#include <boost/container/static_vector.hpp>'
# Whether entry $1 finds Boost's static_vector.
has_boost() {
  local cmd
  read -r -a cmd <<<"$(command_of "$1")"
  "${cmd[@]}" -std=c++20 -E -x c++ - <<<"$boost" >/dev/null 2>&1
}

if [[ ${1:-} == --includes ]]; then
  command -v valgrind >/dev/null || { echo "--includes needs valgrind" >&2; exit 1; }
  : >"$work/empty.cpp"
  echo '#include "stack_vector"' >"$work/header.cpp"
  echo '#include <vector>' >"$work/vector.cpp"
  echo "$boost" >"$work/boost.cpp"
  export header_dir work
  export -f command_of
  for cxx in "${compilers[@]}"; do
    read -r -a cmd <<<"$(command_of "$cxx")"
    # The includes that the header's #if's keep for this compiler: the #include lines that
    # -dI leaves in the header's own text.
    mapfile -t includes < <("${cmd[@]}" -std=c++20 -O2 -I"$header_dir" -E -dI "$work/header.cpp" |
      awk '/^# [0-9]+ "/ { file = $3; next }
           /^#include / && file ~ /\/stack_vector"$/ { print $1, $2 }')
    printf '%s\n' "${includes[@]}" >"$work/all.cpp"
    files=(empty all header vector)
    has_boost "$cxx" && files+=(boost)
    for ((i = 0; i < ${#includes[@]}; i++)); do
      printf '%s\n' "${includes[i]}" >"$work/alone$i.cpp"
      printf '%s\n' "${includes[@]:0:i}" "${includes[@]:i+1}" >"$work/others$i.cpp"
      files+=("alone$i" "others$i")
    done
    # Instructions of every process the compiler starts (driver, compiler, assembler).
    printf '%s\n' "${files[@]}" | xargs -P "$jobs" -I{} bash -c '
      valgrind --tool=cachegrind --cache-sim=no --trace-children=yes \
        --cachegrind-out-file=/dev/null $(command_of "$0") -std=c++20 -O2 -I"$header_dir" \
        -c "$work/{}.cpp" -o "$work/{}.o" 2>&1 >/dev/null |
        awk "/I +refs:/ { gsub(\",\", \"\", \$NF); s += \$NF } END { printf \"{} %.0f\\n\", s }"
    ' "$cxx" >"$work/counts"
    declare -A count=() bytes=() lines=()
    while read -r file n; do count[$file]=$n; done <"$work/counts"
    for file in "${files[@]}"; do
      read -r "bytes[$file]" "lines[$file]" < <(preprocessed "$cxx" "$work/$file.cpp")
    done
    # Millions of instructions, KB and lines of file $1 less those of file $2.
    more() {
      awk -v a="${count[$1]}" -v b="${count[$2]}" -v c="${bytes[$1]}" -v d="${bytes[$2]}" \
        -v e="${lines[$1]}" -v f="${lines[$2]}" '
          function round(x) { return (x < 0.5 && x > -0.5) ? 0 : sprintf("%.0f", x) }
          BEGIN { printf "%s | %s | %d", round((a - b) / 1e6), round((c - d) / 1024), e - f }'
    }
    echo
    echo "${cxx//,/ } -O2: millions of instructions, KB and lines of preprocessed text; alone"
    echo "is above an empty file"
    echo
    echo '| include | alone: M instr. | KB | lines | on top of the others: M instr. | KB | lines |'
    echo '|---|---:|---:|---:|---:|---:|---:|'
    for ((i = 0; i < ${#includes[@]}; i++)); do
      echo "| \`${includes[i]#\#include }\` | $(more "alone$i" empty) | $(more all "others$i") |"
    done
    echo "| all of them | $(more all empty) | | | |"
    echo "| the header's own text, on top of them | | | | $(more header all) |"
    echo "| the whole header | $(more header empty) | | | |"
    echo "| \`<vector>\`, for comparison | $(more vector empty) | | | |"
    if [[ -n ${count[boost]:-} ]]; then
      echo "| Boost's static_vector, for comparison | $(more boost empty) | | | |"
    fi
  done
  exit
fi

# Compiles each of files $3... with compiler $1 at level $2, $runs rounds in turn (so that a
# busy moment of the machine falls on every file alike), and sets fastest[file] to the seconds
# of its fastest compilation.
declare -A fastest
best() {
  local cxx=$1 level=$2 file start end round cmd
  read -r -a cmd <<<"$(command_of "$cxx")"
  shift 2
  for file; do fastest[$file]=''; done
  for ((round = 0; round < runs; round++)); do
    for file; do
      start=$EPOCHREALTIME
      "${pin[@]}" "${cmd[@]}" -std=c++20 "$level" -I"$header_dir" -c "$file" -o "$work/out.o"
      end=$EPOCHREALTIME
      fastest[$file]=$(awk -v s="$start" -v e="$end" -v f="${fastest[$file]}" \
        'BEGIN { t = e - s; print (f == "" || t < f) ? t : f }')
    done
  done
}

# The operations a typical file performs, written once for both containers.
cat >"$work/operations.inc" <<'EOF'
template <typename V>
int exercise(V& v, const V& other, int x) {
  v.push_back(x);
  v.emplace_back(x + 1);
  v.insert(v.begin(), x);
  v.insert(v.end(), {1, 2, 3});
  v.erase(v.begin());
  v.at(0) = v[1] + v.front() + v.back();
  v.pop_back();
  v.resize(4);
  v.assign(3, x);
  erase(v, 2);
  V copy = other;
  copy.swap(v);
  int sum = 0;
  for (const int element : v) {
    sum += element;
  }
  if (v == other || v < other) {
    ++sum;
  }
  v.clear();
  return sum + static_cast<int>(copy.size());
}
template int exercise(Container&, const Container&, int);
EOF
: >"$work/empty.cpp"
echo '#include <vector>' >"$work/vector.cpp"
echo '#include "stack_vector"' >"$work/stack_vector.cpp"
echo "$boost" >"$work/boost.cpp"
printf '#include <vector>\nusing Container = std::vector<int>;\n#include "operations.inc"\n' \
  >"$work/vector_operations.cpp"
printf '#include "stack_vector"\nusing Container = sv::StackVector<int, 64>;\n#include "operations.inc"\n' \
  >"$work/stack_vector_operations.cpp"

declare -A label=([empty]='an empty file' [vector]='`#include <vector>`'
  [stack_vector]='`#include "stack_vector"`' [boost]="Boost's static_vector"
  [vector_operations]='std::vector, operations'
  [stack_vector_operations]='StackVector, operations')
# The row each is compared with.
declare -A peer=([stack_vector]=vector [stack_vector_operations]=vector_operations)

echo "Seconds (the fastest of $runs, core $cpu), then the ratio to the std::vector row above; the"
echo "preprocessed text in KB and lines."
echo
echo '| compiler | file | -O0 s | vs std::vector | -O2 s | vs std::vector | -E KB | -E lines |'
echo '|---|---|---:|---:|---:|---:|---:|---:|'
for cxx in "${compilers[@]}"; do
  names=(empty vector stack_vector)
  has_boost "$cxx" && names+=(boost)
  names+=(vector_operations stack_vector_operations)
  files=()
  for name in "${names[@]}"; do files+=("$work/$name.cpp"); done
  declare -A o0=() o2=()
  best "$cxx" -O0 "${files[@]}"
  for name in "${names[@]}"; do o0[$name]=${fastest[$work/$name.cpp]}; done
  best "$cxx" -O2 "${files[@]}"
  for name in "${names[@]}"; do o2[$name]=${fastest[$work/$name.cpp]}; done
  for name in "${names[@]}"; do
    read -r bytes lines < <(preprocessed "$cxx" "$work/$name.cpp")
    against=${peer[$name]:-}
    awk -v cxx="${cxx//,/ }" -v name="${label[$name]}" -v a="${o0[$name]}" -v b="${o2[$name]}" \
      -v pa="${against:+${o0[$against]}}" -v pb="${against:+${o2[$against]}}" \
      -v bytes="$bytes" -v lines="$lines" 'BEGIN {
        ra = pa == "" ? "" : sprintf("%.2f", a / pa)
        rb = pb == "" ? "" : sprintf("%.2f", b / pb)
        printf "| %s | %s | %.3f | %s | %.3f | %s | %.0f | %d |\n", cxx, name, a, ra, b, rb,
          bytes / 1024, lines }'
  done
done
