#!/usr/bin/env bash
# Writes the demo deployment's settings into FILE: throwaway values (the role password, the demo
# user's password, the outside services' logins), never in the repository. A setting already in the
# file is kept, except a role password the libraries refuse, which an older set-up may have written:
# it is replaced (the role's password lives in this file alone).
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: bash scripts/demo-settings.sh FILE" >&2; exit 2; }
settings=$1
throwaway() { od -An -N16 -tx1 /dev/urandom | tr -d ' \n' | tr 'a-f' 'A-F' | cut -c1-29; }
# The SET ROLE statement carries the password unquoted: a letter first, then letters and digits.
role_password() { printf 'R%s' "$(throwaway | cut -c1-28)"; }
add_setting() { grep -q "^$1=" "$settings" 2>/dev/null || printf '%s=%s\n' "$1" "$2" >> "$settings"; }
umask 077
if grep -q '^ROLE_PASSWORD=' "$settings" 2>/dev/null &&
    ! grep -Eq '^ROLE_PASSWORD=[A-Za-z][A-Za-z0-9]{0,127}$' "$settings"; then
    sed -i "s/^ROLE_PASSWORD=.*/ROLE_PASSWORD=$(role_password)/" "$settings"
fi
add_setting ROLE_PASSWORD "$(role_password)"
add_setting PASSWORD "$(throwaway)"
add_setting RAVEX_USERNAME "demo.ravex@example.com"
add_setting RAVEX_PASSWORD "$(throwaway | cut -c1-11)#"
add_setting TRAFEGUS_APP_CODE "$(printf '%03d' $(( $(od -An -N2 -tu2 /dev/urandom) % 1000 )))"
add_setting VISILOG_AUT_CONTA "$(( $(od -An -N2 -tu2 /dev/urandom) % 900 + 100 ))"
add_setting VISILOG_AUT_LOCAL "$(printf '%03d' $(( $(od -An -N2 -tu2 /dev/urandom) % 1000 )))"
