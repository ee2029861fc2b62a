#!/usr/bin/env bash
# scripts/run builds the program alone; scripts/test builds the rest. Runs the
# real scripts in a copy of the tree with a cmake that only writes down what it
# was asked, and nothing installed.
#   $1  the source tree
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/scripts" "$work/bin" "$work/home"
cp "$source_dir/scripts/run" "$source_dir/scripts/build" "$work/tree/scripts/"
printf '#!/usr/bin/env bash\nexit 0\n' >"$work/tree/scripts/setup"
printf '#!/usr/bin/env bash\necho "$*" >>"%s/cmake.log"\n' "$work" >"$work/bin/cmake"
chmod +x "$work/bin/cmake"
touch "$work/home/AppConfig.xml" # a home made before: no init-db
cd "$work"
env -u DISPLAY -u WAYLAND_DISPLAY PATH="$work/bin:$PATH" KELVARO_HOME="$work/home" \
    KELVARO_BUILD_DIR="$work/build" bash tree/scripts/run >/dev/null 2>&1 || true
build_line=$(grep -- '--build' "$work/cmake.log" || true)
if [ "$build_line" != "--build $work/build -j $(nproc) --target kelvaro" ]; then
    echo "scripts/run asked cmake for: ${build_line:-no build at all}" >&2
    exit 1
fi
