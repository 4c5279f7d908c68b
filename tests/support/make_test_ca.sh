#!/usr/bin/env bash
# Makes the test CA and the certificates the tests serve, into the folder given:
#   ca.pem                           the test CA (tests trust it through TLS_CA_FILE)
#   server.pem / server.key          127.0.0.1 and localhost, signed by the test CA
#   other-name.pem / other-name.key  another name (other.invalid), signed by the test CA
#   rogue-ca.pem                     a second CA that nothing trusts
#   rogue-server.pem / .key          127.0.0.1 and localhost, signed by the second CA
set -euo pipefail
out="$1"
mkdir -p "$out"
cd "$out"

ca() {  # name subject
    openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days 3650 -subj "/CN=$2" \
        -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
        -keyout "$1.key" -out "$1.pem" 2>/dev/null
}

server() {  # name ca subject-alt-names
    openssl req -newkey rsa:2048 -nodes -sha256 -subj "/CN=$1" -keyout "$1.key" -out "$1.csr" 2>/dev/null
    printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\nsubjectAltName=%s\n' "$3" > "$1.ext"
    openssl x509 -req -sha256 -days 3650 -in "$1.csr" -CA "$2.pem" -CAkey "$2.key" -CAcreateserial \
        -extfile "$1.ext" -out "$1.pem" 2>/dev/null
    rm -f "$1.csr" "$1.ext"
}

ca ca "Tarvo Test CA"
ca rogue-ca "Untrusted Test CA"
server server ca "IP:127.0.0.1,DNS:localhost"
server other-name ca "DNS:other.invalid"
server rogue-server rogue-ca "IP:127.0.0.1,DNS:localhost"
