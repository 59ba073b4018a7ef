#!/usr/bin/env python3
"""Mutation run of the rules that matter: each mutant (one change of one condition or value
in one source file, listed in scripts/mutacoes.txt) is put in place, its subsystem's test
program rebuilt and its tests run; a failing test (or a crash) kills it.  The file is put
back as it was after every mutant, whatever happens.

Usage: scripts/mutacoes.py [--build DIR] [-j N] [--so NAME,...] [--lista]

Each mutant in the list is a block of lines (blank lines between blocks, '#' comments):
    nome: short name
    area: what rule it belongs to
    arquivo: path from the tree's root
    alvo: the test program (build/bin/<alvo>)
    construir: other targets its tests run (optional, space-separated)
    testes: a GoogleTest filter
    de: the exact text to change (must occur once in the file; ↵ for a new line)
    para: its replacement

A mutant's whole turn holds a lock of this tree (its path: scripts/mutacoes.py --trava), so a
build of the tree run under the same lock (flock "$(scripts/mutacoes.py --trava)" cmake
--build build) never picks up a mutant, whichever build folder the mutants are built in.  The results go to build/mutacoes.log, one line per mutant, and a summary at the end.
"""
import argparse
import fcntl
import hashlib
import tempfile
import os
import signal
import subprocess
import sys
import time

TAREFAS = 4
RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def trava():
    return os.path.join(tempfile.gettempdir(),
                        "mutacoes-" + hashlib.sha1(RAIZ.encode()).hexdigest()[:12] + ".lock")


def le_lista(caminho):
    mutantes, atual = [], {}
    for linha in open(caminho, encoding="utf-8"):
        linha = linha.rstrip("\n")
        if linha.startswith("#"):
            continue
        if not linha.strip():
            if atual:
                mutantes.append(atual)
                atual = {}
            continue
        chave, _, valor = linha.partition(": ")
        atual[chave.strip()] = valor
    if atual:
        mutantes.append(atual)
    for m in mutantes:
        for chave in ("nome", "area", "arquivo", "alvo", "testes", "de", "para"):
            if chave not in m:
                sys.exit(f"mutante {m.get('nome', '?')}: falta '{chave}'")
        m["de"] = m["de"].replace("↵", "\n")
        m["para"] = m["para"].replace("↵", "\n")
    return mutantes


def roda(cmd, timeout, env=None):
    try:
        p = subprocess.run(cmd, cwd=RAIZ, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           timeout=timeout, env=env)
        return p.returncode, p.stdout.decode("utf-8", "replace")
    except subprocess.TimeoutExpired as e:
        return "tempo", (e.stdout or b"").decode("utf-8", "replace")


def compila(build, alvos):
    return roda(["nice", "-n", "5", "cmake", "--build", build, "--target", *alvos, f"-j{TAREFAS}"], 3600)


def testa(build, alvo, filtro):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    return roda([os.path.join(build, "bin", alvo), f"--gtest_filter={filtro}"], 900, env)


def um_mutante(m, build):
    caminho = os.path.join(RAIZ, m["arquivo"])
    original = open(caminho, encoding="utf-8").read()
    if original.count(m["de"]) != 1:
        return "lista errada", f"'{m['de']}' ocorre {original.count(m['de'])} vezes"
    try:
        with open(caminho, "w", encoding="utf-8") as f:
            f.write(original.replace(m["de"], m["para"]))
        rc, saida = compila(build, [m["alvo"]] + m.get("construir", "").split())
        if rc != 0:
            return "não compila", saida[-2000:]
        rc, saida = testa(build, m["alvo"], m["testes"])
        falhas = [l for l in saida.splitlines() if l.startswith("[  FAILED  ]")][:3]
        if rc == 0:
            return "sobreviveu", ""
        return "morto", "; ".join(falhas) or f"código {rc}"
    finally:
        with open(caminho, "w", encoding="utf-8") as f:
            f.write(original)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(RAIZ, "build"))
    ap.add_argument("--lista-de", default=os.path.join(RAIZ, "scripts", "mutacoes.txt"))
    ap.add_argument("--so", default="", help="only these mutants (names, comma-separated)")
    ap.add_argument("--lista", action="store_true", help="list the mutants and stop")
    ap.add_argument("--ate", default="", help="start no mutant after this time (HH:MM, UTC)")
    ap.add_argument("--trava", action="store_true", help="print the lock's path and stop")
    ap.add_argument("-j", type=int, default=4, help="build jobs")
    a = ap.parse_args()
    global TAREFAS
    TAREFAS = a.j
    if a.trava:
        print(trava())
        return 0
    mutantes = le_lista(a.lista_de)
    if a.so:
        nomes = a.so.split(",")
        mutantes = sorted((m for m in mutantes if m["nome"] in nomes), key=lambda m: nomes.index(m["nome"]))
    # A stop (Ctrl+C, kill) puts the file back before leaving.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    if a.lista:
        for m in mutantes:
            print(f"{m['nome']:32} {m['area']:24} {m['arquivo']}")
        return 0
    resultados = []
    with open(os.path.join(a.build, "mutacoes.log"), "a", encoding="utf-8") as log:
        for m in mutantes:
            if a.ate and time.strftime("%H:%M", time.gmtime()) >= a.ate:
                print(f"{m['nome']}: não rodado (passou das {a.ate})", flush=True)
                resultados.append((m, "não rodado"))
                continue
            with open(trava(), "w") as t:
                fcntl.flock(t, fcntl.LOCK_EX)
                inicio = time.time()
                estado, detalhe = um_mutante(m, a.build)
            linha = f"{m['nome']}\t{m['area']}\t{estado}\t{time.time() - inicio:.0f}s\t{detalhe[:300]}"
            print(linha, flush=True)
            log.write(linha + "\n")
            log.flush()
            resultados.append((m, estado))
    validos = [r for r in resultados if r[1] in ("morto", "sobreviveu")]
    mortos = sum(1 for r in validos if r[1] == "morto")
    print(f"\nMortos: {mortos} de {len(validos)}"
          + (f" ({100.0 * mortos / len(validos):.0f} %)" if validos else ""))
    for m, estado in resultados:
        if estado != "morto":
            print(f"  {estado}: {m['nome']} ({m['area']}, {m['arquivo']})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
