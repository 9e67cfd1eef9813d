# Turns the text of `salon --help` into the manual page salon(6), so the two say the same.
# Usage: salon --help | awk -v version=V -v date=D -v summary=S -f manpage.awk > salon.6
#
# The help text's shape: "usage:" lines, then paragraphs; a line at the left margin ending
# in ':' heads a list ("options:", "Where ... keeps things ...:", "environment:"); a list's
# entries are indented lines "  TERM   explanation" (two or more spaces after the term),
# indented further where the explanation goes on. A line at the margin ends the list.

# Escapes text for roff: backslashes, minus signs, and a dot or quote at a line's start.
function roff(s) {
    gsub(/\\/, "\\e", s)
    gsub(/-/, "\\-", s)
    sub(/^[.']/, "\\\\\\&&", s)
    return s
}
function flush() {
    if (text != "") print roff(text)
    text = ""
}
# A list's name as the manual's section title.
function section(heading) {
    if (heading ~ /^options/) return "OPTIONS"
    if (heading ~ /^Where/) return "FILES"
    if (heading ~ /^environment/) return "ENVIRONMENT"
    sub(/:$/, "", heading)
    return toupper(heading)
}

BEGIN {
    print ".\\\" The manual page of salon, made from `salon --help` by install/manpage.awk."
    printf ".TH SALON 6 \"%s\" \"salon %s\" \"Games\"\n", date, version
    print ".nh"
    print ".ad l"
    print ".SH NAME"
    print "salon \\- " roff(summary)
    print ".SH SYNOPSIS"
    part = "synopsis"
}

part == "synopsis" {
    if ($0 ~ /^$/) { part = "text"; print ".SH DESCRIPTION"; next }
    line = $0
    sub(/^(usage:)? +/, "", line)
    print ".nf"
    print roff(line)
    print ".fi"
    next
}

/^$/ { flush(); if (part == "text") print ".PP"; next }

# A heading: the list that follows becomes a section of its own.
/^[^ ].*:$/ {
    flush()
    print ".SH " section($0)
    part = "list"
    next
}

part == "list" && /^  [^ ]/ {
    flush()
    entry = $0
    sub(/^  /, "", entry)
    term = entry
    explanation = ""
    if (match(entry, /   */)) {
        term = substr(entry, 1, RSTART - 1)
        explanation = substr(entry, RSTART + RLENGTH)
    }
    print ".TP"
    print ".B " roff(term)
    text = explanation
    next
}

part == "list" && /^   / {
    line = $0
    sub(/^ +/, "", line)
    text = text == "" ? line : text " " line
    next
}

# A line at the margin after a list: a paragraph of the section the list is in.
part == "list" { flush(); print ".PP"; part = "text" }

{
    line = $0
    sub(/^ +/, "", line)
    text = text == "" ? line : text " " line
}

END { flush() }
