#!/usr/bin/env bash
# Writes OUT, the THIRD-PARTY-NOTICES.txt of the Windows package: what the
# executables contain besides this project's own code, with each part's
# licence text word for word, taken from the installed Debian packages'
# copyright files and licence texts: the packages the cross build itself
# uses, so the notices always match what was linked. windows_zip.sh runs it
# for every package.
#
#   third_party_notices.sh OUT
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: third_party_notices.sh OUT" >&2; exit 2; }
out="$1"
doc=/usr/share/doc
licenses=/usr/share/common-licenses

version() { dpkg-query -W -f='${Version}' "$1"; }
rule() { printf '\n%s\n\n' "========================================================================"; }
for f in "$doc/libeigen3-dev/copyright" "$licenses/MPL-2.0" "$doc/mingw-w64-x86-64-dev/copyright" \
  "$doc/gcc-mingw-w64-base/copyright" "$licenses/GPL-3"; do
  [ -s "$f" ] || { echo "third_party_notices.sh: no $f (the packages of .ci/packages-windows install it)" >&2; exit 2; }
done

{
  cat <<EOF
Third-party components in the Windows executables
==================================================

hullsect.exe, ptmerge.exe, hullplot.exe, hullstat.exe, hullslice.exe and
hullfair.exe are linked statically: besides the code of this project
(LICENSE, MIT) each contains the parts below. GoogleTest is used only by
the tests and is not in them.

1. Eigen $(version libeigen3-dev) (linear algebra, header-only)
   In: ptmerge.exe (the least-squares fit of two views) and hullfair.exe
   (the sparse solver of the faired surface).
   Licence: Mozilla Public License 2.0.
   Source: https://gitlab.com/libeigen/eigen (Debian source package eigen3).
   The parts used are under MPL-2.0; the sparse Cholesky solver and its
   ordering (SimplicialCholesky.h, Amd.h), which Debian records as under
   LGPL-2.1+ or MPL-2.0, are used under MPL-2.0, as their own headers
   state; Amd.h is adapted from CSparse (Copyright (c) 2006 Timothy A.
   Davis), whose author licensed it for Eigen under MPL-2.0. The
   programs' use of them is not modified Eigen source.

2. The mingw-w64 runtime $(version mingw-w64-x86-64-dev): the C runtime start-up
   and support code (mingw-w64-crt) and winpthreads (the POSIX threads
   under the C++ standard library's threads and locks)
   In: every executable.
   Licences: ZPL-2.1, expat (MIT), BSD and public domain, file by file as
   listed below.
   Source: https://www.mingw-w64.org/ (Debian source package mingw-w64).

3. The GCC runtime libraries $(version g++-mingw-w64-x86-64-posix): libstdc++ (the C++ standard
   library) and libgcc (compiler support, exception unwinding)
   In: every executable.
   Licence: GNU General Public License version 3 with the GCC Runtime
   Library Exception version 3.1, which permits these executables under
   the project's own terms.
   Source: https://gcc.gnu.org/ (Debian source package gcc-mingw-w64).
EOF
  rule
  echo "1. Eigen: copyright"
  echo
  sed -n '4,9p' "$doc/libeigen3-dev/copyright"
  echo
  sed -n '/^Files: .*SimplicialCholesky\.h/,/^License:/p' "$doc/libeigen3-dev/copyright"
  echo
  echo "Mozilla Public License 2.0:"
  echo
  cat "$licenses/MPL-2.0"
  rule
  echo "2. The mingw-w64 runtime and winpthreads: copyright and licences, as"
  echo "   Debian records them for the whole mingw-w64 source (the executables"
  echo "   hold only mingw-w64-crt/* and mingw-w64-libraries/winpthreads/*)"
  echo
  cat "$doc/mingw-w64-x86-64-dev/copyright"
  rule
  echo "3. The GCC runtime libraries: the GCC Runtime Library Exception"
  echo
  sed -n '/^GCC RUNTIME LIBRARY EXCEPTION$/,/^requirements of the license of GCC\.$/p' "$doc/gcc-mingw-w64-base/copyright"
  echo
  echo "GNU General Public License version 3:"
  echo
  cat "$licenses/GPL-3"
} >"$out"
