#!/usr/bin/env bash
# The file writer under faults, whole: the full disk at every size to 64 KB and every call of
# an INI and an export write failed and killed (bench_gravacao_falhas), then every call of the
# last step of SISIF, DIEF and SEFAZ-CE failed and killed through their forms (the tests, with
# every DIEF call too).  Needs root (small disks).  Run from the source folder after a build
# with the benches (VX_BANCADAS=1 scripts/compila.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
build/bin/bench_gravacao_falhas "$@"
saida=$(mktemp --suffix=.json)
VX_TODAS_AS_CHAMADAS=1 build/bin/test_fiscal_files --gtest_filter='TrocaInterrompida.*' --gtest_output=json:"$saida" \
    > /dev/null
python3 - "$saida" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
for s in r["testsuites"]:
    for t in s["testsuite"]:
        if t["name"].startswith("DISABLED_"):
            continue
        extra = "".join(f' ({k}: {v})' for k, v in t.items() if k == "mortes" or k.startswith("chamadas"))
        print(f'3. {t["name"]}: {len(t.get("failures", []))} falhas{extra}')
PY
rm -f "$saida"
