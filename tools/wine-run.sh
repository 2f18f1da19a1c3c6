#!/bin/sh
# Runs a Windows executable under Wine (the test emulator of the mingw preset).
# Without address-space randomisation (setarch -R), which every process the
# test starts inherits: Debian's Wine loader has no preloader and sits at a
# fixed address, and the heap the kernel places at random above it now and
# then covers the page that each Wine process maps at 0x7ffe0000. That start
# then fails inside Wine (CreateProcess gives ERROR_INTERNAL_ERROR), about
# once in several thousand starts.
exec setarch -R wine "$@"
