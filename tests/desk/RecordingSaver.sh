#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# A saver of the tests' own: it speaks the saver command line only by
# writing down how it was called ("PID ARGUMENTS" on a line of the file
# $RECORDING_SAVER_LOG). A preview (/p) runs until it is ended; every other
# switch runs until the file $RECORDING_SAVER_LOG.end exists.
echo "$$ $*" >> "$RECORDING_SAVER_LOG"
case "$1" in
/p | /P) exec sleep 600 ;;
esac
while [ ! -e "$RECORDING_SAVER_LOG.end" ]; do
    sleep 0.05
done
