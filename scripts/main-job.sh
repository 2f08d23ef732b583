#!/usr/bin/env bash
# The main job: two sample databases whose designs differ, made with the rivov tool, are
# compared by the design compare application (ndbvarix) through its DIFFReport export;
# the report database it writes is read back and summarised per kind of design element,
# and the report's lines of the element that differs are printed. Then search and replace
# in a copy of a sample database, the design analysis of a sample database audited with
# sample rules, source control of the sample database through the
# source-control library's C exports, the link checker's report on a sample database's
# broken links, and the design snapshots of a sample template; then a template library
# for the library manager and how to start it.
# Everything stays in a data directory under the build folder (made afresh on every run).
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
tool="$build/bin/rivov"
export RIVOV_DATA="$build/sample"
rm -rf "$RIVOV_DATA"
mkdir -p "$RIVOV_DATA"
rivov() { "$tool" "$@"; }
quiet() { rivov "$@" >/dev/null; }

echo "Main job: two sample designs compared by the design compare application."
echo "Data directory: $RIVOV_DATA"
quiet create orders.nsf "Orders"
quiet create orders-next.nsf "Orders (next release)"
declare -A order_form
for db in orders.nsf orders-next.nsf; do
  order_form[$db]=$(rivov add "$db" form "Order|order")
  quiet set "$db" "${order_form[$db]}" '$Fields' "Subject"
  quiet add "$db" view "All Orders"
  quiet add "$db" script-library "Pricing"
  quiet add "$db" agent "Nightly Cleanup" f
done
# What the next release changes: a field more, a view and an agent only there, a form gone.
quiet add orders.nsf form "Invoice"
quiet set orders-next.nsf "${order_form[orders-next.nsf]}" '$Fields' "Subject;Customer"
quiet add orders-next.nsf view "Open Orders"
quiet add orders-next.nsf agent "Weekly Archive" f
echo "Made orders.nsf and orders-next.nsf: forms, views, a script library and agents."
echo

"$build/bin/varixreport" orders.nsf orders-next.nsf reports.nsf
echo
echo "To list the report's documents again, and to read one of them (rich text as text):"
printf '  RIVOV_DATA=%q %q list reports.nsf\n' "$RIVOV_DATA" "$tool"
printf '  RIVOV_DATA=%q %q dump reports.nsf NOTEID\n' "$RIVOV_DATA" "$tool"

# Search and replace: a Replace All through the library's scripted export (ndbdaxr) over a
# copy of a sample database, whose title and script library source name a rule that is
# renamed; the changed script library is compiled again and a report database is written.
echo
echo "Search and replace: a rule renamed in a copy of a sample database."
quiet create pricing.nsf "Markup rules"
pricing_library=$(rivov add pricing.nsf script-library "Pricing")
quiet set pricing.nsf "$pricing_library" '$ScriptLib' "$(printf 'Option Public\nFunction Markup(total As Double) As Double\n  Markup = total * 1.1\nEnd Function')"
quiet compile pricing.nsf "$pricing_library"
cp "$RIVOV_DATA/pricing.nsf" "$RIVOV_DATA/pricing-copy.nsf"
echo "Made pricing.nsf (titled \"Markup rules\", with a compiled script library) and its copy pricing-copy.nsf."
"$build/bin/daxrreplace" pricing-copy.nsf replace-reports.nsf Markup Surcharge
echo "The script library's source in the copy after the replace:"
rivov dump pricing-copy.nsf "$pricing_library" | grep -A3 '^\$ScriptLib '
echo "To read the replace report (the summary document holds the run's log):"
printf '  RIVOV_DATA=%q %q list replace-reports.nsf\n' "$RIVOV_DATA" "$tool"
echo "To search and replace in the same database through its window (on a desktop):"
printf '  RIVOV_DATA=%q %q ndbdaxr pricing.nsf\n' "$RIVOV_DATA" "$build/bin/krvrun"

# Design analysis: the design of a sample database analysed into an analysis database and
# audited with the sample rules (built beside the templates, found there as templates are)
# into an audit output database, both through the analysis library's exports (ndbqord).
echo
echo "Design analysis: orders.nsf analysed and audited with the sample rules of class \"Standards\"."
"$build/bin/qordreport" orders.nsf orders-analysis.nsf qordrules.nsf audit.nsf Standards
echo "To list the audit's documents, and to read one of them:"
printf '  RIVOV_DATA=%q %q list audit.nsf\n' "$RIVOV_DATA" "$tool"
printf '  RIVOV_DATA=%q %q dump audit.nsf NOTEID\n' "$RIVOV_DATA" "$tool"
echo "To analyse the same database through its start window (on a desktop):"
printf '  RIVOV_DATA=%q %q ndbqord orders.nsf\n' "$RIVOV_DATA" "$build/bin/krvrun"

# Source control: the sample database put under control through the source-control
# library's C exports, two versions with a form's change between them, a view left
# checked out, and the check-out and change reports.
echo
echo "Source control: orders.nsf under control, versions V1 and V2, and the reports."
quiet create names.nsf "Directory"  # the library pings its hook through the directory
printf '[NOLVA]\nNOLVAConfigDb=nolvaconfig.nsf\n' >> "$RIVOV_DATA/korvane.ini"
"$build/bin/nolvajob" orders.nsf
echo "To list the report database's documents, and to read one of them:"
printf '  RIVOV_DATA=%q %q list nolvareports.nsf\n' "$RIVOV_DATA" "$tool"
printf '  RIVOV_DATA=%q %q dump nolvareports.nsf NOTEID\n' "$RIVOV_DATA" "$tool"
# The directory as it is now, with the source-control hook named, for the window: the
# later steps make the sample directory a server's.
nolva_sample="$build/sample-nolva"
rm -rf "$nolva_sample"
cp -r "$RIVOV_DATA" "$nolva_sample"
if grep -q '^EXTMGR_ADDINS=' "$nolva_sample/rivov.ini" 2>/dev/null; then
  sed -i 's/^EXTMGR_ADDINS=/EXTMGR_ADDINS=nhknolva,/' "$nolva_sample/rivov.ini"
else
  echo 'EXTMGR_ADDINS=nhknolva' >> "$nolva_sample/rivov.ini"
fi
echo "To work with its elements in the source-control window (on a desktop), in a copy of the"
echo "data directory as it is now with the source-control hook loaded:"
printf '  RIVOV_DATA=%q %q ndbnolva orders.nsf\n' "$nolva_sample" "$build/bin/krvrun"

# Link validation: the link checker (ndbquessel) checks a sample database's links through
# its LINKGenerateReport export (build/bin/quesselreport loads the library as any caller
# would) and the report documents are printed by error type.
echo
echo "Link validation: the link checker reports the broken links of a sample database."
quiet create links.nsf "Links"
quiet add links.nsf view "All Topics"
archive_view=$(rivov add links.nsf view "Archive")
quiet delete links.nsf "$archive_view"
link_doc() {
  local doc
  doc=$(rivov add links.nsf document "$1")
  quiet set links.nsf "$doc" Body "$2"
}
link_doc "Moved topic" "See rivov:///links.nsf/All+Topics/0123456789ABCDEF0123456789ABCDEF?OpenDocument"
link_doc "Old topics" "Earlier topics: rivov:///links.nsf/Archive?OpenView"
link_doc "Status" "Status page: http://127.0.0.1:1/status"
echo "Made links.nsf: a link to a document that is gone, one to a deleted view, a URL to a closed port."
"$build/bin/quesselreport" links.nsf linkreport.nsf
echo "To list the link report's documents, and to read one of them:"
printf '  RIVOV_DATA=%q %q list linkreport.nsf\n' "$RIVOV_DATA" "$tool"
printf '  RIVOV_DATA=%q %q dump linkreport.nsf NOTEID\n' "$RIVOV_DATA" "$tool"

# Design snapshots: the snapshot hook (nhktolmek) named in rivov.ini keeps the stored version
# of every design note of a covered database before it is saved again or deleted.
echo
echo "Design snapshots: the snapshot hook keeps earlier versions of a sample template's design."
echo "EXTMGR_ADDINS=nhktolmek" >> "$RIVOV_DATA/rivov.ini"
printf '[Tolmek]\nIncludeFiles=*.ntf\nBufferDepth=10\n' >> "$RIVOV_DATA/korvane.ini"
quiet create orders.ntf "Orders template"
template_form=$(rivov add orders.ntf form "Order|order")
template_view=$(rivov add orders.ntf view "All Orders")
quiet set orders.ntf "$template_form" '$Fields' "Subject;Customer"
quiet set orders.ntf "$template_form" '$Fields' "Subject;Customer;Total"
quiet delete orders.ntf "$template_view"
echo "Made orders.ntf, saved its form twice and deleted its view."
"$build/bin/tolmeksnapshots" orders.ntf
echo "To list the snapshot database's documents, and to read one snapshot:"
printf '  RIVOV_DATA=%q %q list korvane/undolog.nsf\n' "$RIVOV_DATA" "$tool"
printf '  RIVOV_DATA=%q %q dump korvane/undolog.nsf NOTEID\n' "$RIVOV_DATA" "$tool"

# RivovScript profiling on a server: the profiling hook (nhksamrel) in the agent manager of a
# server (a data directory with KitType 2) profiles the agent its configuration database
# names, writes the run's snapshot and a log document, and the snapshot's procedures are
# printed with their calls and times.
echo
echo "RivovScript profiling: a sample agent profiled in a server's agent manager."
quiet create profiled.nsf "Profiled orders"
pricing=$(rivov add profiled.nsf script-library "Pricing")
quiet set profiled.nsf "$pricing" '$ScriptLib' "$(printf 'Sub Markup\n  x = 1\nEnd Sub')"
totals=$(rivov add profiled.nsf agent "Nightly Totals" f)
quiet set profiled.nsf "$totals" '$AgentHScript' \
  "$(printf 'Use "Pricing"\nSub Initialize\n  Call Total\n  Call Total\nEnd Sub\nSub Total\n  Call Markup\nEnd Sub')"
mkdir -p "$RIVOV_DATA/Korvane"
quiet create Korvane/ProfilerConfig.nsf "Profiler configuration"
config=$(rivov add Korvane/ProfilerConfig.nsf document "Nightly Totals")
for item in Form=AgentProfile Enabled=1 "AgentId=${totals#NT}" DatabasePath=profiled.nsf \
  "DatabaseTitle=Profiled orders" "AgentTitle=Nightly Totals" AgentProfileFlags=FUNC_LINE; do
  quiet set Korvane/ProfilerConfig.nsf "$config" "${item%%=*}" "${item#*=}"
done
sed -i 's/^EXTMGR_ADDINS=.*/EXTMGR_ADDINS=nhktolmek,nhksamrel/' "$RIVOV_DATA/rivov.ini"
printf 'KitType=2\nServerName=CN=Sample/O=Korvane\nLSCOMPILER_FRONTEND=krvscriptfront\n' >> "$RIVOV_DATA/rivov.ini"
quiet compile profiled.nsf
echo "Made profiled.nsf (an agent calling a script library) and its configuration document."
ln -sf "$build/bin/samrelamgr" "$RIVOV_DATA/namgr"
"$RIVOV_DATA/namgr" -e profiled.nsf "$totals"
grep -a 'Samrel Server Hook' "$RIVOV_DATA/console.log"
echo "The run's snapshot, $RIVOV_DATA/Korvane/hkreport.qvf:"
"$build/bin/samrelsnapshot" "$RIVOV_DATA/Korvane/hkreport.qvf"
echo "To list the profiler's log documents (each with its run's snapshot attached):"
printf '  RIVOV_DATA=%q %q list Korvane/ProfilerLog.nsf\n' "$RIVOV_DATA" "$tool"

# The template library manager (ndbholb) is interactive: a sample template library for it,
# and how to start it on the sample database.
echo
echo "Library manager: a sample template library beside orders.nsf."
quiet create stdlib.ntf "$(printf 'Standard Library\n\nStdLib\n')"
quiet add stdlib.ntf form "Shipping"
quiet add stdlib.ntf subform "Address Block"
quiet add stdlib.ntf script-library "Carriers"
echo "Made stdlib.ntf (template StdLib): a form, a subform and a script library."
echo "To start the library manager on orders.nsf (then Library > Open... stdlib.ntf):"
printf '  RIVOV_DATA=%q %q ndbholb orders.nsf\n' "$RIVOV_DATA" "$build/bin/krvrun"

# The launchers start the interactive products as a user does, one program per product.
echo
echo "Launchers: each product that runs on its own starts from its program in $build/bin."
echo "To start the design compare on orders.nsf, or the snapshot browser on it:"
printf '  RIVOV_DATA=%q %q orders.nsf\n' "$RIVOV_DATA" "$build/bin/nvarix"
printf '  RIVOV_DATA=%q %q orders.nsf\n' "$RIVOV_DATA" "$build/bin/ntolmek"
