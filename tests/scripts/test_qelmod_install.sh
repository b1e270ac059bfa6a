#!/usr/bin/env bash
# The device library as a C caller meets it: a build of the library alone (made by the
# build, see CMakeLists.txt), its install component in a temporary prefix, and a C11
# program compiled with only what pkg-config gives for qelmod, run against that prefix
# with the build tree's wave folder left empty, so that the library must find the
# installed set beside its lib/; then, with no set anywhere, a failed start-up naming
# both folders.
#
# usage: test_qelmod_install.sh <source dir> <library build dir> <C compiler>
# The build dir is left as it was found.
set -euo pipefail
src=$1 build=$2 cc=$3

work=$(mktemp -d)
# The build tree's wave folder goes aside while the test runs, and comes back.
arb=$build/config/arb
restore() {
  if [ -d "$work/build_arb" ]; then
    rm -rf "$arb"
    mv "$work/build_arb" "$arb"
  fi
  rm -rf "$work"
}
trap restore EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# Runs a step with its output in a log, shown only when the step fails.
quiet() {
  local log=$1
  shift
  "$@" >"$work/$log" 2>&1 || { cat "$work/$log" >&2; fail "$*"; }
}

[ -f "$build/lib/libqelmod.so.1" ] || fail "the library alone was not built in $build"
[ ! -e "$build/main/Ondrix" ] || fail "more than the library was built"

prefix=$work/prefix
quiet install.log cmake --install "$build" --component qelmod --prefix "$prefix"
[ -f "$prefix/lib/libqelmod.so.1" ] && [ ! -L "$prefix/lib/libqelmod.so.1" ] || fail "no lib/libqelmod.so.1"
[ "$(readlink "$prefix/lib/libqelmod.so")" = libqelmod.so.1 ] || fail "lib/libqelmod.so is no link to libqelmod.so.1"
[ -f "$prefix/include/qelmod.h" ] || fail "no include/qelmod.h"
[ ! -e "$prefix/bin" ] || fail "the program's files were installed"
waves=$(find "$prefix/config/arb" -name '*.bin' | wc -l)
[ "$waves" -ge 208 ] || fail "$waves wave files in config/arb"
grep -qx "prefix=$prefix" "$prefix/lib/pkgconfig/qelmod.pc" || fail "qelmod.pc names another prefix"

export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
pc_flags=$(pkg-config --cflags --libs qelmod) || fail "pkg-config does not find qelmod"
read -r -a flags <<<"$pc_flags"
quiet compile.log "$cc" -std=c11 -Wall -Wextra -Werror -pedantic "$src/tests/scripts/qelmod_install_caller.c" \
  "${flags[@]}" -o "$work/caller"
export LD_LIBRARY_PATH=$prefix/lib
loaded=$(ldd "$work/caller")
grep -qF "libqelmod.so.1 => $prefix/lib/libqelmod.so.1" <<<"$loaded" || fail "the caller loads another library: $loaded"

# Runs the caller; its status in $status, its output in $out.
run() {
  status=0
  out=$(cd "$work" && ./caller) || status=$?
  if [ "$status" = 77 ]; then
    echo "$out"
    exit 77
  fi
}

# The build tree's folder left empty: the installed library reads the set beside its lib/.
mv "$arb" "$work/build_arb"
mkdir "$arb"
run
[ "$status" = 0 ] || fail "caller exited with $status: $out"
calls=$(grep -E '^[a-z_]+\(.*\)=' <<<"$out" || true)
expected='awg_cfg_init()=1
awg_set_wave_type(1, true)=1
awg_set_freqency(5000.0L)=1
awg_set_freqency(2.0e9L)=1
awg_set_wave_ampl(2.0L)=1
awg_set_duty(33)=1
awg_set_load(0)=1
awg_set_wave_type(-5, true)=1
awg_set_ch_switch(1, true)=1
awg_cfg_uninit()=1'
[ "$calls" = "$expected" ] || fail "calls and results differ:
$out"
grep -qx 'awg_cfg_init()' <<<"$out" || fail "no start-up line: $out"
grep -qx 'cfg_wv_main_t::set_current_basic_wave error!!!! wave_type = -5' <<<"$out" ||
  fail "wave type -5 was not refused: $out"

# No set in either folder: the start-up fails and names both.
mv "$prefix/config/arb" "$work/installed_arb"
run
[ "$status" = 3 ] && grep -qx 'awg_cfg_init()=0' <<<"$out" || fail "the start-up did not fail: $out"
grep -qxF "awg_cfg_init: no built-in wave set in $build/config/arb/, $prefix/lib/../config/arb/" <<<"$out" ||
  fail "the failure does not name both folders: $out"
echo "qelmod installed, built against and run from $prefix"
