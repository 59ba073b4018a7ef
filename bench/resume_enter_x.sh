#!/usr/bin/env bash
# What the log of bench/mede_enter_x.sh (or of several, given together) says: per form and
# entry of the form in its run, the walks tried and those where Enter did not press the main
# button; the runs whose stored rows differ from the mouse's; the lists' searches ended by
# Enter on "Exportar" and their failures.
#
#     bench/resume_enter_x.sh LOG...
set -euo pipefail
awk '
/^\[ RUN      \] .*TecladoXEnter/ { teste = $4; sub(/.*\//, "", teste); form = teste }
/^\[ enter \] / {
    # [ enter ] MenuX entry N, MS ms: pressed|NOT PRESSED, K stops: ...
    item = $4; entrada = $6; sub(/,/, "", entrada)
    chave = item " " entrada
    tentadas[chave]++
    if ($0 ~ /NOT PRESSED/) falhas[chave]++
    itens[item] = 1
}
/^\[  FAILED  \] .*TecladoXEnter.* \([0-9]+ ms\)$/ { falhou[form]++ }
/^\[       OK \] .*TecladoXEnter/ { ok[form]++ }
/^\[ listas \] / {
    # [ listas ] L lists, T searches ended by Enter on Exportar, S lists without rows (...), F failures
    listas++; buscas += $6
    n = split($0, p, ", "); f = p[n]; sub(/ failures.*/, "", f); falhasListas += f
}
/^\[ incluir \] [0-9]+ lists/ {
    incluir++; incluidas += $4
    n = split($0, p, ", "); f = p[n]; sub(/ failures.*/, "", f); falhasIncluir += f
}
/^\[  FAILED  \] .*(Exportar|Incluir).* \([0-9]+ ms\)$/ { falhouLista++ }
END {
    printf "%-28s %8s %8s %8s   %s\n", "formulário", "1a", "2a", "3a", "(tentativas / Enter sem apertar o botão)"
    for (item in itens) {
        linha = sprintf("%-28s", item)
        for (e = 1; e <= 3; e++) {
            chave = item " " e
            linha = linha sprintf(" %4d/%-3d", tentadas[chave], falhas[chave])
        }
        print linha | "sort"
    }
    close("sort")
    for (f in ok) runs += ok[f]
    for (f in falhou) { runs += falhou[f]; falhos += falhou[f]; printf "execuções com falha: %s %d\n", f, falhou[f] }
    printf "execuções dos passeios: %d, com falha (botão não apertado ou linhas diferentes das do mouse): %d\n", runs, falhos
    printf "listas: %d execuções, %d buscas terminadas por Enter em Exportar, %d falhas\n", listas, buscas, falhasListas
    printf "incluir: %d execuções, %d listas, %d falhas\n", incluir, incluidas, falhasIncluir
    printf "execuções das listas com falha: %d\n", falhouLista
}' "$@"
