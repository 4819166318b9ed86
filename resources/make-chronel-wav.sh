#!/bin/sh
# Makes chronel.wav, the hourly time signal: it starts three seconds before
# the hour with three short 440 Hz pips, one a second, and the 880 Hz tone
# that follows marks the full hour itself. 16-bit mono PCM at 22.05 kHz.
#   resources/make-chronel-wav.sh [output]   (needs sox)
set -eu
output=${1:-"$(dirname "$0")/chronel.wav"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

format="-r 22050 -b 16 -c 1 -e signed-integer"
# shellcheck disable=SC2086
sox -n $format "$work/pip.wav" synth 0.1 sine 440 vol 0.6 fade q 0.005 0.1 0.01 pad 0 0.9
# shellcheck disable=SC2086
sox -n $format "$work/hour.wav" synth 1.2 sine 880 vol 0.6 fade q 0.005 1.2 0.6
sox "$work/pip.wav" "$work/pip.wav" "$work/pip.wav" "$work/hour.wav" "$output"
