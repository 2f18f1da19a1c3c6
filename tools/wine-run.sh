#!/bin/sh
# Runs a Windows executable under Wine (the test emulator of the mingw preset).
exec wine "$@"
