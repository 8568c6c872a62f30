#!/usr/bin/env bash
# The proxy dialog stores host and port at once; ticking " Use " publishes the proxy to the
# add-ons in the registry; the log buffer dialog stores its size at once.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup settings_dialogs
e2e_ini
# Dialog controls (core/win32/resource_ids.h).
IDC_PROXY_NAME=1020 IDC_PROXY_PORT=1021 IDC_SAVE=1023 IDC_LOGBUF_EDIT=1030
interface_value() {
    timeout 30 "$WINE" reg query 'HKCU\Software\VextaPro\Interface' /v "$1" 2>/dev/null | tr -d '\r' |
        awk -v n="$1" '$1 == n && $2 == "REG_SZ" {print $3}'
}

e2e_start_vextapro
wintool wait "$VEXTA_TITLE" 20000 || e2e_fail "the main window did not appear"
[ "$(interface_value ProxyPort)" = 0 ] || e2e_fail "the start did not publish the proxy as off"

wintool command "$VEXTA_TITLE" bProxySet
wintool wait "Vexta Proxy Settings" 10000 || e2e_fail "the proxy dialog did not open"
wintool settext "Vexta Proxy Settings" $IDC_PROXY_NAME proxy.local
wintool settext "Vexta Proxy Settings" $IDC_PROXY_PORT 8080
wintool answer "Vexta Proxy Settings" $IDC_SAVE
wintool gone "Vexta Proxy Settings" 5000 || e2e_fail "Save did not close the dialog"
ini_has Setup ProxyURL=proxy.local || e2e_fail "the proxy host was not stored"
ini_has Setup ProxyPort=8080 || e2e_fail "the proxy port was not stored"

wintool command "$VEXTA_TITLE" chkProxyEnabled
for _ in $(seq 50); do [ "$(interface_value ProxyURL)" = proxy.local ] && break; sleep 0.1; done
[ "$(interface_value ProxyURL)" = proxy.local ] || e2e_fail "ticking Use did not publish the host"
[ "$(interface_value ProxyPort)" = 8080 ] || e2e_fail "ticking Use did not publish the port"

wintool command "$VEXTA_TITLE" btnLogBufCfg
wintool wait "Vexta Log Setting" 10000 || e2e_fail "the log buffer dialog did not open"
wintool settext "Vexta Log Setting" $IDC_LOGBUF_EDIT 3
wintool answer "Vexta Log Setting" $IDC_SAVE
wintool gone "Vexta Log Setting" 5000 || e2e_fail "Save did not close the dialog"
ini_has Setup LogBufSize=3 || e2e_fail "the log buffer size was not stored"
echo "PASS"
