#!/usr/bin/env bash
# Every download of the program through the pilot's proxy: with " Use " ticked, the database
# check (date and version), the download window and the market ask the proxy with absolute URIs
# of a host that does not resolve (so nothing bypasses it), each with its own user agent, and the
# database downloaded through it is converted into MySelvane.dat.
. "$(dirname "$0")/e2e_lib.sh"
. "$(dirname "$0")/downloads_lib.sh"
e2e_setup downloads_proxy
downloads_site proxy
E2E_SITE=http://roids.fixture.invalid
e2e_ini ProxyEnabled=1 ProxyURL=127.0.0.1 "ProxyPort=$PROXY_PORT" MarketEnable=1
WINDOW="Downloading Selvane Database from roids.fixture.invalid"
expected_roids >"$E2E_DIR/expected.dat"

e2e_start_vextapro
# The old database (date 00-00-00) is older than the site's: the check downloads a new one.
wintool wait "$WINDOW" 20000 || e2e_fail "the check through the proxy opened no download window"
wintool gone "$WINDOW" 20000 || e2e_fail "the download window stayed: $(wintool status "$WINDOW" 1)"
cmp "$E2E_DIR/expected.dat" "$E2E_DIR/Data/MySelvane.dat" || e2e_fail "MySelvane.dat is not the converted database"
for _ in $(seq 100); do grep -q inventory.txt "$PROXY_LOG" && break; sleep 0.1; done

# (WinINet writes the default port into the URI, which is the same address.)
sed 's#^GET http://roids.fixture.invalid:80/#GET http://roids.fixture.invalid/#' "$PROXY_LOG" >"$E2E_DIR/proxy.log"
indy=$'\tMozilla/3.0 (compatible; Indy Library)\ttext/html, */*'
for line in "GET $E2E_SITE/dblastchange.txt HTTP/1.1$indy" \
    "GET $E2E_SITE/vextabeta/_tracking.php?id=3.11_abcdefghijklmnopqrstuv HTTP/1.1$indy" \
    "GET $E2E_SITE/html/rawdata2.php HTTP/1.1$indy" \
    "GET $E2E_SITE/database/inventory/inventory.txt HTTP/1.0"$'\tMozilla/3.0 (compatible; Vexta)\ttext/html, */*'; do
    grep -qxF -- "$line" "$E2E_DIR/proxy.log" || e2e_fail "not asked through the proxy: $line ($(cat "$PROXY_LOG"))"
done
grep -v "^GET http://roids.fixture.invalid/" "$E2E_DIR/proxy.log" && e2e_fail "a request reached the proxy without an absolute URI"
[ -s "$WEB_LOG" ] && e2e_fail "a request bypassed the proxy: $(cat "$WEB_LOG")"
echo "PASS"
