#!/usr/bin/env bash
# The roid database against the fixture web server:
# - a first start without MySelvane.dat opens the download window before anything else, which
#   fetches the raw database, converts it into Data\MySelvane.dat, stores its date and closes;
# - "Update" with the site's date unchanged says the database is current and asks; No leaves all;
# - "Update" with the date endpoint down changes nothing and says so in the status bar;
# - a newer date with each fault of the raw database (error statuses, a short body, one over the
#   size cap, a web page instead of the database, a stalled transfer closed by the pilot) leaves
#   MySelvane.dat and its date byte for byte, the window saying why.
. "$(dirname "$0")/e2e_lib.sh"
. "$(dirname "$0")/downloads_lib.sh"
e2e_setup roid_database
downloads_site
rm -rf "$E2E_DIR/Data"
e2e_ini LogEnabled=1
WINDOW="Downloading Selvane Database from 127.0.0.1"
DAT=$E2E_DIR/Data/MySelvane.dat
expected_roids >"$E2E_DIR/expected.dat"

e2e_note "the first start"
e2e_start_vextapro
wintool wait "$WINDOW" 20000 || e2e_fail "the first start opened no download window"
wintool gone "$WINDOW" 20000 || e2e_fail "the download window stayed: $(wintool status "$WINDOW" 1)"
cmp "$E2E_DIR/expected.dat" "$DAT" || e2e_fail "MySelvane.dat is not the converted database"
e2e_wait_ini 5 Setup SelDate=08-17-02 || e2e_fail "the database date was not stored"
grep -qF $'GET /html/rawdata2.php HTTP/1.1\tMozilla/3.0 (compatible; Indy Library)\ttext/html, */*' "$WEB_LOG" ||
    e2e_fail "the raw database was not asked for as the download window asks"
cp "$DAT" "$E2E_DIR/before.dat"

e2e_note "Update with the same date, and No"
wintool command "$VEXTA_TITLE" btnDownload
wintool wait Confirm 10000 || e2e_fail "Update did not ask whether to retrieve anyway"
dialog_close Confirm no "the question"
status_is "Database is current" 5000
grep -qF $'GET /vextabeta/_tracking.php?id=3.11_abcdefghijklmnopqrstuv HTTP/1.1\tMozilla/3.0 (compatible; Indy Library)' \
    "$WEB_LOG" || e2e_fail "the version was not asked for with the installation code"
wintool wait "$WINDOW" 0 && e2e_fail "No opened the download window"

e2e_note "Update with the date endpoint down"
fixture_fault "$E2E_DIR/web" /dblastchange.txt 404
wintool command "$VEXTA_TITLE" btnDownload
status_is "Unable to verify version of database" 10000
cmp -s "$E2E_DIR/before.dat" "$DAT" || e2e_fail "a failed check changed MySelvane.dat"
fixture_faults_clear "$E2E_DIR/web"

e2e_note "a newer database on the site, and each fault of its download"
printf '09-01-02' >"$E2E_DIR/web/site/dblastchange.txt"
retrieve_failed="Unable to Retrieve Data! Check Internet connection or proxy settings."
for fault in 404 500 short oversize junk stall; do
    fixture_faults_clear "$E2E_DIR/web"
    said=$retrieve_failed
    case $fault in
    junk)
        cp "$E2E_DIR/web/site/html/rawdata2.php" "$E2E_DIR/rawdata2.php"
        printf '<html><head><title>Welcome to the network of the Starport Hotel, please log on</title></head>\n<body>\n' \
            >"$E2E_DIR/web/site/html/rawdata2.php"
        said="Unable to convert the Roid Database: '' is not a valid integer value (record 1)"
        ;;
    stall) fixture_fault "$E2E_DIR/web" /html/rawdata2.php stall; said="Connecting to 127.0.0.1." ;;
    *) fixture_fault "$E2E_DIR/web" /html/rawdata2.php "$fault" ;;
    esac
    e2e_note "  $fault"
    wintool command "$VEXTA_TITLE" btnDownload
    wintool wait "$WINDOW" 10000 || e2e_fail "$fault: a newer date opened no download window"
    wintool status "$WINDOW" 1 "$said" 15000 >"$E2E_DIR/status.last" ||
        e2e_fail "$fault: the window says \"$(cat "$E2E_DIR/status.last")\""
    wintool close "$WINDOW"
    wintool gone "$WINDOW" 5000 || e2e_fail "$fault: the download window did not close"
    cmp -s "$E2E_DIR/before.dat" "$DAT" || e2e_fail "$fault: MySelvane.dat changed"
    ini_has Setup SelDate=08-17-02 || e2e_fail "$fault: the database date changed"
    [ "$fault" = junk ] && cp "$E2E_DIR/rawdata2.php" "$E2E_DIR/web/site/html/rawdata2.php"
done
logged "Roid Database download failed: HTTP 404" || e2e_fail "the failed download was not logged"
ls "$E2E_DIR/Data" | grep -v '^MySelvane.dat$' && e2e_fail "a temporary file was left in Data"

wintool close "$VEXTA_TITLE"
e2e_wait_exit "$VEXTA_PID" 15 || e2e_fail "vextapro did not end"
echo "PASS"
