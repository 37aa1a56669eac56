# Fills a usage log with past sessions for the scripts that run the real programs: source it, then
# `fill_log FILE ROWS`. The log must exist (a headless start makes it, with the default password).
# Eight sessions a day ending yesterday, over three accounts, one user; one statement, so 1,000,000
# rows take a minute or two.
fill_log() {
    [ "$2" -gt 0 ] || return 0
    printf "PRAGMA key = 'Rb8Vq-Ge';
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %d - 1)
INSERT INTO TimeLog SELECT date('now', '-1 day', '-' || (%d / 8 - i / 8) || ' days'),
    printf('%%02d:00:00', (i %% 8) * 3), 0.5 + (i %% 7), 12.5 * (i %% 11), printf('%%02d:30:00', (i %% 8) * 3),
    CASE i %% 3 WHEN 0 THEN 'Home ISP' WHEN 1 THEN 'Bobs Mobile' ELSE 'Work' END, 'World' FROM n;\n" \
        "$2" "$2" | sqlcipher "$1" >/dev/null
}
