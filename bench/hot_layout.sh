#!/usr/bin/env bash
# Writes cli/zenthra-cli.ld, the list of zenthra-cli's functions that a conversion runs, which the
# build gathers at the front of the program's text: the kernel maps 64 KB of a program around
# each page it touches, so a conversion whose code lies together keeps a few hundred kilobytes of
# the program in memory instead of all of it. Run it after changing what a plain conversion runs
# through (a stale list only loses the gain), then rebuild zenthra-cli. Needs valgrind. A program
# already laid out by the list is one callgrind cannot name: give the script a folder whose
# bin/zenthra-cli was linked without it (the link command of build.ninja without -T, beside a
# lib/zenthra that holds the matrix library); on a laid-out program it stops and changes nothing.
#   bench/hot_layout.sh [build folder]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
cli="$(realpath "${1:-build}")/bin/zenthra-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The texts cli_bench.sh converts: a 100 by 100 correlation matrix and its deviations, and the
# covariance matrix they give.
python3 - "$work" <<'PY'
import sys
n, work = 100, sys.argv[1]
with open(f"{work}/corr.txt", "w") as f:
    for i in range(n):
        f.write(" ".join(f"{0.5 ** abs(i - j):.4f}" for j in range(n)) + "\n")
with open(f"{work}/sd.txt", "w") as f:
    for i in range(n):
        f.write(f"{1 + i / 10:.4f}\n")
PY
"$cli" corr2cov --corr "$work/corr.txt" --sd "$work/sd.txt" > "$work/cov.txt"

# Every instruction each conversion runs, by address.
valgrind --tool=callgrind --dump-instr=yes --callgrind-out-file="$work/corr2cov.out" \
  "$cli" corr2cov --corr "$work/corr.txt" --sd "$work/sd.txt" > /dev/null 2>&1
valgrind --tool=callgrind --dump-instr=yes --callgrind-out-file="$work/cov2corr.out" \
  "$cli" cov2corr --cov "$work/cov.txt" > /dev/null 2>&1

python3 - "$cli" "$work/corr2cov.out" "$work/cov2corr.out" > "$work/zenthra-cli.ld" <<'PY'
import bisect, re, subprocess, sys
cli, profiles = sys.argv[1], sys.argv[2:]
# The addresses run inside the program itself (callgrind's compressed instruction lines).
addresses = set()
for profile in profiles:
    objects, current, address = {}, None, 0
    for line in open(profile):
        # An object is named where it first appears, as a caller's (ob=) or a callee's (cob=).
        named = re.match(r"(c?)ob=\((\d+)\)(?: (.*))?$", line)
        if named:
            if named.group(3):
                objects[named.group(2)] = named.group(3).strip()
            if not named.group(1):
                current = objects.get(named.group(2))
            continue
        if current != cli:
            continue
        cost = re.match(r"(0x[0-9a-f]+|[+-]\d+|\*)\s", line)
        if cost:
            step = cost.group(1)
            if step.startswith("0x"):
                address = int(step, 16)
            elif step[0] in "+-":
                address += int(step)
            addresses.add(address)
# The functions that hold them, in the order the program has them now.
symbols = []
for line in subprocess.run(["nm", "-S", "--defined-only", cli], capture_output=True, text=True,
                           check=True).stdout.splitlines():
    fields = line.split(None, 3)
    if len(fields) == 4 and fields[2] in "tTwW":
        symbols.append((int(fields[0], 16), int(fields[1], 16), fields[3]))
symbols.sort()
starts = [symbol[0] for symbol in symbols]
hot = {}
for address in addresses:
    i = bisect.bisect_right(starts, address) - 1
    if i >= 0 and address < symbols[i][0] + symbols[i][1]:
        hot[symbols[i][0]] = symbols[i][2]
if len(hot) < 20:
    # A program already laid out by a list is one callgrind cannot name (it writes "???"): build
    # it without the list (an empty cli/zenthra-cli.ld) first.
    sys.exit(f"hot_layout: callgrind named {len(hot)} functions of {cli}; the list is unchanged")
print("/* Written by bench/hot_layout.sh: the functions a plain conversion runs, gathered before the")
print("   rest of zenthra-cli's text (GNU ld, with -ffunction-sections). */")
print("SECTIONS")
print("{")
print("  .text.conversion :")
print("  {")
for address in sorted(hot):
    name = hot[address]
    if name.endswith(".cold"):
        continue  # the parts the compiler judged unlikely stay with the rest
    if name == "main" or name.startswith("_GLOBAL__sub_I_"):
        print(f"    *(.text.startup.{name})")  # where GCC puts what runs once at the start
    elif name.startswith("_Z"):
        print(f"    *(.text.{name})")
print("  }")
print("}")
print("INSERT BEFORE .text;")
PY
mv "$work/zenthra-cli.ld" cli/zenthra-cli.ld
echo "cli/zenthra-cli.ld: $(grep -c '^    \*' cli/zenthra-cli.ld) functions"
