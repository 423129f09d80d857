# Sourced by the bench scripts, whose first argument is the build folder: their own folder
# (here), the build folder (build, by default ./build), the data folder (data: that of
# MINERS_SHARED, by default the shared folder beside the checkout), the bundled samples
# (samples), a scratch folder (work) removed on exit, and compile_bench().
here=$(cd "$(dirname "${BASH_SOURCE[1]}")" && pwd)
build=$(readlink -f "${1:-build}")
data=$(readlink -f "${MINERS_SHARED:-$here/../../shared}/data")
samples=$(readlink -f "$here/../samples")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Compiles a Java program of bench/ into the scratch folder against a copy of the build's
# jar there (work/miners.jar), so that a rebuild during the run does not touch it.
compile_bench() { # source file name
  cp "$build/miners.jar" "$work/"
  javac -cp "$work/miners.jar" -d "$work" "$here/$1"
}
