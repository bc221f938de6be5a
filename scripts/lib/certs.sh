# The certificate set of the stand-in service and its clients, made with openssl:
#   ca.pem/.key              our private CA, the service's only trust anchor
#   server.pem/.key          the service: DNS localhost and IP 127.0.0.1, signed by our CA
#   client-1.pem/.key        the first candidate host's client certificate, signed by our CA
#   client-2.pem/.key        the second candidate host's client certificate, signed by our CA
#   foreign-ca.pem/.key      another CA, which the service does not trust
#   foreign-client.pem/.key  a client certificate signed by the foreign CA
# Keys are RSA 2048 in PKCS#8 PEM.
CERT_FILES=(ca server client-1 client-2 foreign-ca foreign-client)

_key() { openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$1" 2>/dev/null; }

_ca() { # name subject
  _key "$1.key"
  openssl req -x509 -new -key "$1.key" -sha256 -days 3650 -subj "/O=Tavora Local/CN=$2" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
    -out "$1.pem"
}

_leaf() { # name ca subject extensions
  _key "$1.key"
  openssl req -new -key "$1.key" -subj "/O=Tavora Local/CN=$3" -out "$1.csr"
  printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,keyEncipherment\n%s\n' "$4" > "$1.ext"
  openssl x509 -req -in "$1.csr" -CA "$2.pem" -CAkey "$2.key" -set_serial "0x$(openssl rand -hex 8)" \
    -days 825 -sha256 -extfile "$1.ext" -out "$1.pem" 2>/dev/null
  rm -f "$1.csr" "$1.ext"
}

# make_certs DIR: makes the whole set when any file of it is missing, so it stays consistent.
make_certs() {
  local dir=$1 name complete=1
  for name in "${CERT_FILES[@]}"; do
    [[ -f $dir/$name.pem && -f $dir/$name.key ]] || complete=0
  done
  if [[ $complete -eq 1 ]]; then
    say "certificates: present in $dir"
    return
  fi
  say "certificates: generating in $dir"
  local tmp
  tmp=$(mktemp -d)
  (
    cd "$tmp"
    umask 077
    _ca ca "Tavora Local CA"
    _leaf server ca localhost \
      "extendedKeyUsage=serverAuth
subjectAltName=DNS:localhost,IP:127.0.0.1"
    _leaf client-1 ca "tavora-client-1" "extendedKeyUsage=clientAuth"
    _leaf client-2 ca "tavora-client-2" "extendedKeyUsage=clientAuth"
    _ca foreign-ca "Foreign CA"
    _leaf foreign-client foreign-ca "tavora-foreign-client" "extendedKeyUsage=clientAuth"
  )
  mkdir -p "$dir"
  chmod 700 "$dir"
  for name in "${CERT_FILES[@]}"; do
    mv -f "$tmp/$name.pem" "$tmp/$name.key" "$dir/"
  done
  rm -rf "$tmp"
}
