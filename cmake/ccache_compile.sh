#!/bin/sh
# The compiler launcher: ccache_compile.sh <source tree> <ccache> <compiler command...>
# A base directory and an unhashed working folder let a fresh clone of the same commit in another
# folder hit the entries an earlier build left (CI builds such a clone). Precompiled headers change
# the compiler's view of __TIME__ and friends; ccache must be told.
# Each precompiled header (~150 MB) gets its checksum written beside it, and ccache hashes that
# instead of rereading the whole header for every file that includes it.
base=$1
ccache=$2
shift 2
export CCACHE_BASEDIR="$base" CCACHE_NOHASHDIR=1 CCACHE_PCH_EXTSUM=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime

out=
prev=
for arg; do
  [ "$prev" = -o ] && out=$arg
  prev=$arg
done
case $out in
  *.gch) ;;
  *) exec "$ccache" "$@" ;;
esac

rm -f "$out.sum"
"$ccache" "$@" || exit
# Without a checksum ccache hashes the header itself: slower, never wrong.
"$ccache" --checksum-file "$out" > "$out.sum.tmp" 2>/dev/null && mv -f "$out.sum.tmp" "$out.sum"
rm -f "$out.sum.tmp"
