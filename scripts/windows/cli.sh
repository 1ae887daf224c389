# SPDX-License-Identifier: GPL-3.0-or-later
# Phase cli of scripts/test-windows: the command line end to end, copied into a folder of
# the Wine prefix as a user would have it: with --hosts, then on Wine's own hosts file;
# settings.db beside the program. Then the browsers option in Wine's registry and the
# switch for closing connections.
e2e="$drive_c/hushline-e2e"
copy="C:\\hushline-e2e\\$expected_cli_file"
mkdir -p "$e2e"
cp "$expected_cli_program" "$e2e/$expected_cli_file"
cli() { "$wine" "$copy" "$@"; }
cli_with_hosts() { "$wine" "$copy" --hosts 'C:\hushline-e2e\hosts' "$@"; }
stored_blob() {
  sqlite3 "$e2e/$expected_settings_file_name" "SELECT hex(ValueBinary) FROM Settings WHERE Name = 'bSocialProtection'"
}

printf '127.0.0.1 localhost\r\n# a line of the user\r\n' > "$e2e/hosts"
cp "$e2e/hosts" "$e2e/hosts.before"
cli_with_hosts block "$blocked_network"
with_network_section "$e2e/hosts.before" > "$e2e/expected"
same_bytes "$e2e/hosts" "$e2e/expected" "block with --hosts did not write the CR LF section"
[ -f "$e2e/$expected_settings_file_name" ] || fail "$expected_settings_file_name was not made beside $expected_cli_file"
cli_with_hosts unblock "$blocked_network"
with_empty_section "$e2e/hosts.before" > "$e2e/expected"
same_bytes "$e2e/hosts" "$e2e/expected" "unblock with --hosts did not leave the empty section"

# The login password's blob made by CryptoAPI under Wine: the bytes OpenSSL gives on
# Linux under the default key (tests/support/KnownPasswordBlobs.h).
printf '%s\n' "$known_password" | cli_with_hosts password
blob=$(stored_blob)
[ "$blob" = "$expected_password_blob" ] || fail "the password blob made under Wine is $blob, not $expected_password_blob"
# The current password, then an empty line: no password any more.
printf '%s\n\n' "$known_password" | cli_with_hosts password
echo "$expected_cli_file: the password blob equals the one made on Linux"

# Names and passwords beyond ASCII, given as a user types them: settings.db keeps their
# UTF-8 bytes, which is what the window keeps, and the password's blob is the one OpenSSL
# makes of those bytes under the build's key.
(
  hex() { od -An -tx1 | tr -d ' \n' | tr a-f A-F; }
  name='Café Crème 微博 😀'
  password='pässwörd ✓'
  cli_with_hosts add "$name" cafe.example
  [ "$(sqlite3 "$e2e/$expected_settings_file_name" "SELECT hex(Name) FROM CustomSites")" = "$(printf %s "$name" | hex)" ] ||
    fail "the name is not kept as its UTF-8 bytes"
  cli_with_hosts status | has_line "$name"$'\t'"$expected_status_not_blocked" ||
    fail "status does not list the name as it was given"
  key=$(sed -n 's/^PasswordKey:STRING=//p' "$build/CMakeCache.txt")
  expected=$(printf %s "$password" | openssl enc -aes-256-ecb -K "$(printf %s "$key" | hex)" -nosalt | hex)
  printf '%s\n' "$password" | cli_with_hosts password
  blob=$(stored_blob)
  [ "$blob" = "$expected" ] || fail "the blob of a password beyond ASCII is $blob, OpenSSL makes $expected"
  printf '%s\n' "$password" | cli_with_hosts remove "$name" || fail "the password beyond ASCII does not let the command line in"
  printf '%s\n\n' "$password" | cli_with_hosts password
)
echo "$expected_cli_file: a name and a password beyond ASCII are kept as their UTF-8 bytes, the blob as on Linux"

cp "$system_hosts" "$e2e/system-hosts.before"
cli block "$blocked_network"
with_network_section "$e2e/system-hosts.before" > "$e2e/expected"
same_bytes "$system_hosts" "$e2e/expected" "block did not write the section into Wine's hosts file"
cli status | has_line "$expected_network_name"$'\t'"$expected_status_blocked" ||
  fail "status does not show $expected_network_name blocked"
cli unblock "$blocked_network"
with_empty_section "$e2e/system-hosts.before" > "$e2e/expected"
same_bytes "$system_hosts" "$e2e/expected" "unblock did not take $expected_network_name's lines out of Wine's hosts file"
cli remove-section
crlf "$e2e/system-hosts.before" > "$e2e/expected"
same_bytes "$system_hosts" "$e2e/expected" "remove-section did not give Wine's hosts file back"
echo "$expected_cli_file: blocks and unblocks with CR LF, with --hosts and in Wine's hosts file"

# The browsers option in Wine's registry: the policy values follow a block and an unblock,
# an administrator's own value stays, and off takes every value and key of ours out. The
# keys and value names are the browsers' own; the entries are those of the blocked network.
"$wine" reg add "$policies\Google\Chrome" /v HomepageLocation /t REG_SZ /d https://intranet.example/ /f >/dev/null
cli browsers on
cli block "$blocked_network"
[ "$(reg_value "$policies\Google\Chrome" DnsOverHttpsMode)" = off ] || fail "Chrome's DnsOverHttpsMode is not off"
[ "$(reg_value "$policies\Microsoft\Edge\URLBlocklist" 1)" = "$expected_chromium_block_filters" ] ||
  fail "Edge's URLBlocklist lacks $expected_chromium_block_filters"
[ "$(reg_value "$policies\Microsoft\Edge\URLAllowlist" 1)" = "$expected_chromium_allow_filters" ] ||
  fail "Edge's URLAllowlist does not leave $expected_chromium_allow_filters to the hosts file"
[ "$(reg_value "$policies\Mozilla\Firefox\WebsiteFilter\Block" 2)" = "${expected_firefox_block_patterns[1]}" ] ||
  fail "Firefox's WebsiteFilter lacks ${expected_firefox_block_patterns[1]}"
[ "$(reg_value "$policies\Mozilla\Firefox\DNSOverHTTPS" Locked)" = 0x1 ] || fail "Firefox's DNS over HTTPS is not locked"
cli browsers status | has_line "$expected_browsers_on" || fail "browsers status does not say on"
cli unblock "$blocked_network"
[ -z "$(reg_value "$policies\Google\Chrome\URLBlocklist" 1)" ] ||
  fail "unblock left $expected_chromium_block_filters in Chrome's URLBlocklist"
cli browsers off
[ "$(reg_value "$policies\Google\Chrome" HomepageLocation)" = https://intranet.example/ ] ||
  fail "browsers off took an administrator's value"
[ -z "$(reg_value "$policies\Google\Chrome" DnsOverHttpsMode)" ] || fail "browsers off left DnsOverHttpsMode"
! reg_key "$policies\Microsoft" && ! reg_key "$policies\Mozilla" || fail "browsers off left keys it made"
"$wine" reg delete "$policies\Google" /f >/dev/null
cli remove-section
crlf "$e2e/system-hosts.before" > "$e2e/expected"
same_bytes "$system_hosts" "$e2e/expected" "remove-section after the browsers' changes did not give Wine's hosts file back"
echo "$expected_cli_file: the browsers option writes and takes out the policy values in the registry"

# The switch for closing connections on the system's network: switched off, the fence's
# rules are removed through the firewall's COM interfaces in the command line's own thread.
cli connections off || fail "connections off failed"
cli connections status | has_line "$expected_connections_off" || fail "connections status does not say the closing is off"
cli connections on || fail "connections on failed"
cli connections status | has_line "$expected_connections_on" || fail "connections status does not say the closing is on"
echo "$expected_cli_file: switches the closing of connections off and on"
