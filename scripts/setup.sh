#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
set -euo pipefail
# Printing: the print service (cups) with its PDF printer, the font its text
# filter draws Chinese with (fonts-arphic-uming; without it every Chinese
# character prints as an empty box) and what the printing test reads the PDF
# with (poppler-utils, tesseract-ocr with its simplified Chinese data).
packages=(cmake ninja-build g++ pkg-config binutils libgtest-dev libgmock-dev googletest libbenchmark-dev python3 python3-dbf
          clang libclang-rt-14-dev
          cups printer-driver-cups-pdf fonts-arphic-uming poppler-utils tesseract-ocr tesseract-ocr-chi-sim)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}"
