# Shared by the end-to-end tests of the downloads: the fixture web server for a test, the main
# window's status text, and the roid database the sample site's raw database converts to.
# Sourced after e2e_lib.sh.
. "$VP_ROOT/testbed/httpfixture/fixture_lib.sh"

# downloads_site: the fixture server on a fresh copy of the sample site ($E2E_DIR/web; WEB_PORT,
# WEB_LOG) and, with "proxy", a proxy beside it (PROXY_PORT, PROXY_LOG); both stopped at the end.
downloads_site() {
    fixture_site "$E2E_DIR/web"
    fixture_start WEB "$E2E_DIR/web" || e2e_fail "the fixture web server did not start"
    if [ "${1:-}" = proxy ]; then
        fixture_start PROXY "$E2E_DIR/web" --proxy || e2e_fail "the fixture proxy did not start"
    fi
    trap 'fixture_stop PROXY; fixture_stop WEB; e2e_cleanup' EXIT
    E2E_SITE=http://127.0.0.1:$WEB_PORT
}

# status_is <text> <timeout_ms>: the main window's status text (the second panel) shows the text.
status_is() {
    wintool status "$VEXTA_TITLE" 1 "$1" "$2" >"$E2E_DIR/status.last" ||
        e2e_fail "the status text is not \"$1\" but \"$(tr -d '\r' <"$E2E_DIR/status.last")\""
}

# logged <text>: the command log of the run holds a line ending in the text.
logged() {
    cat "$E2E_DIR"/Log/*.log 2>/dev/null | tr -d '\r' | grep -qF -- "$1"
}

# web_page <file>: the web pages' fixture page: a title, a style, a heading and 40 paragraphs.
web_page() {
    {
        printf '<html><head><title>Fixture</title><style>h1{color:red}</style></head><body>\n'
        printf '<h1>Beacon Report</h1>\n'
        for i in $(seq 1 40); do printf '<p>Paragraph %d of the fixture page &amp; its text.</p>\n' "$i"; done
        printf '</body></html>\n'
    } >"$1"
}

# The sample site's raw database (testbed/httpfixture/site/html/rawdata2.php) as MySelvane.dat.
expected_roids() {
    printf '%s\r\n' "(Alpha Core)" "[Nav 1]" "-1.3 0.3 77.0 ice big  <1>" "12.3 -4.0 88.2 prec small <2>" \
        "[Nav 2]" "5.0 5.0 -5.0 semi chip  <1>" "(Beta Reach)" "[Gate West]" "-100.0 0.3 0.0 cust chip  <1>" \
        "0.1 0.2 0.3 rad med  <2>" "(Coral Deep)" "[Station Q]" "777.8 -888.9 1000.0 --- --- <1>"
}
