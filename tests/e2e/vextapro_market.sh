#!/usr/bin/env bash
# Market data against the fixture web server:
# - "Enable Updates" loads the inventory at once with the market client's user agent and HTTP/1.0,
#   says "Finished Market Load" and clears the status text two seconds later; an interval typed
#   into its edit is kept as typed;
# - each fault of the inventory (error statuses, a short body, a body of the header alone) says
#   "US Market Data Unavailable" and logs it;
# - closing the program while a market download stalls ends the process promptly.
. "$(dirname "$0")/e2e_lib.sh"
. "$(dirname "$0")/downloads_lib.sh"
e2e_setup market
downloads_site
e2e_ini LogEnabled=1 SelDate=08-17-02
INVENTORY=/database/inventory/inventory.txt

e2e_start_vextapro
wintool wait "$VEXTA_TITLE" 20000 || e2e_fail "the main window did not appear"
status_is "Database is current" 15000 # the start's check is done

e2e_note "Enable Updates"
wintool command "$VEXTA_TITLE" cbMarketEnable
status_is "Finished Market Load" 10000
grep -qF $'GET '"$INVENTORY"$' HTTP/1.0\tMozilla/3.0 (compatible; Vexta)\ttext/html, */*' "$WEB_LOG" ||
    e2e_fail "the inventory was not asked for as the market client asks"
status_is "" 5000
logged "Loading US Market Data" || e2e_fail "the load was not logged"
# An interval typed digit by digit (its "1" alone is below the least, 3) is taken as typed.
wintool type "$VEXTA_TITLE" seMarketUpdateInterval 10

e2e_note "faults of the inventory"
body=$(head -c 48 "$E2E_DIR/web/site$INVENTORY")
for fault in 404 500 short header; do
    e2e_note "  $fault"
    fixture_faults_clear "$E2E_DIR/web"
    if [ "$fault" = header ]; then
        cp "$E2E_DIR/web/site$INVENTORY" "$E2E_DIR/inventory.txt"
        printf '%s' "$body" >"$E2E_DIR/web/site$INVENTORY"
    else
        fixture_fault "$E2E_DIR/web" "$INVENTORY" "$fault"
    fi
    wintool command "$VEXTA_TITLE" cbMarketEnable # off
    status_is "Market Updates Disabled" 5000
    wintool command "$VEXTA_TITLE" cbMarketEnable # on: a load at once
    status_is "US Market Data Unavailable" 10000
    [ "$fault" = header ] && cp "$E2E_DIR/inventory.txt" "$E2E_DIR/web/site$INVENTORY"
done
logged "US Market Data Unavailable. Could not download from server." || e2e_fail "the failure was not logged"

e2e_note "the close during a stalled download"
fixture_faults_clear "$E2E_DIR/web"
fixture_fault "$E2E_DIR/web" "$INVENTORY" stall
asked=$(grep -c "GET $INVENTORY" "$WEB_LOG")
wintool command "$VEXTA_TITLE" cbMarketEnable # off
wintool command "$VEXTA_TITLE" cbMarketEnable # on: the download stalls
for _ in $(seq 100); do [ "$(grep -c "GET $INVENTORY" "$WEB_LOG")" -gt "$asked" ] && break; sleep 0.05; done
[ "$(grep -c "GET $INVENTORY" "$WEB_LOG")" -gt "$asked" ] || e2e_fail "the stalled download was not asked for"
until [ "$(e2e_elapsed_ms)" -ge 10500 ]; do sleep 0.2; done # past the start-up phase: the close is not deferred
wintool close "$VEXTA_TITLE"
closed=$(date +%s%N)
e2e_wait_exit "$VEXTA_PID" 15 || e2e_fail "vextapro did not end while its download stalled"
took=$((($(date +%s%N) - closed) / 1000000))
e2e_note "ended $took ms after the close"
[ "$took" -lt 5000 ] || e2e_fail "the close waited for the stalled download ($took ms)"
ini_has Setup MarketEnable=1 || e2e_fail "the close did not save MarketEnable"
ini_has Setup MarketUpdateInterval=10 || e2e_fail "the typed interval was not taken: $(grep Interval "$E2E_INI")"
echo "PASS"
