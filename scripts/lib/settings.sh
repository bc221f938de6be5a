# .local/settings.json (mode 0600): the client's settings for the stand-in service.
# The first candidate is the service's decoy port, whose probe lacks the marker, so the
# client falls back to the second, genuine one. Rewritten when missing or older than the
# certificates (or from before Google sign-in pointed at the stand-in); the marker, gate pass
# and Google client of an existing file are kept. Google sign-in goes to the stand-in's OAuth
# endpoints on the media port.
SERVICE_PORT=18443
DECOY_PORT=18442
MEDIA_PORT=18080

write_settings() {
  local file="$LOCAL_DIR/settings.json" certs="$LOCAL_DIR/certs"
  if [[ -f $file && ! $certs/ca.pem -nt $file && ! $certs/client-2.pem -nt $file ]] \
    && grep -q '"googleTokenUrl"' "$file"; then
    say "settings: present"
    return
  fi
  say "settings: writing $file"
  (
    umask 077
    SETTINGS_FILE="$file" CERTS="$certs" DECOY_PORT=$DECOY_PORT SERVICE_PORT=$SERVICE_PORT MEDIA_PORT=$MEDIA_PORT \
      node - <<'JS'
const fs = require('fs');
const crypto = require('crypto');
const env = process.env;
const read = name => fs.readFileSync(`${env.CERTS}/${name}`, 'utf8');
let old = {};
try { old = JSON.parse(fs.readFileSync(env.SETTINGS_FILE, 'utf8')); } catch (e) {}
const words = ['aurora', 'cedar', 'falcon', 'harbor', 'lotus', 'meadow', 'saffron', 'willow'];
const candidate = (port, client) => ({
  host: `localhost:${port}`,
  certificateChain: read(`${client}.pem`) + read(`${client}.key`),
  privateKey: read(`${client}.key`),
  caCertificate: read('ca.pem'),
});
const settings = {
  candidates: [candidate(env.DECOY_PORT, 'client-1'), candidate(env.SERVICE_PORT, 'client-2')],
  probeHost: 'localhost',
  ingressMarker: old.ingressMarker || words[crypto.randomInt(words.length)],
  gatePass: old.gatePass || crypto.randomBytes(9).toString('hex'),
  googleClientId: old.googleClientId || 'tavora-dev.apps.googleusercontent.com',
  googleClientSecret: old.googleClientSecret || 'tavora-dev-secret',
  googleAuthorizationUrl: `http://127.0.0.1:${env.MEDIA_PORT}/oauth/authorize`,
  googleTokenUrl: `http://127.0.0.1:${env.MEDIA_PORT}/oauth/token`,
};
fs.writeFileSync(env.SETTINGS_FILE, JSON.stringify(settings, null, 2) + '\n', { mode: 0o600 });
fs.chmodSync(env.SETTINGS_FILE, 0o600);
JS
  )
}

# settings_value KEY: one top-level text of the settings file.
settings_value() {
  SETTINGS_FILE="$LOCAL_DIR/settings.json" KEY=$1 node -e \
    'process.stdout.write(String(JSON.parse(require("fs").readFileSync(process.env.SETTINGS_FILE, "utf8"))[process.env.KEY]))'
}
