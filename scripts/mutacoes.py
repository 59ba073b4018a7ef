#!/usr/bin/env python3
"""Mutation run of the rules that matter: each mutant (one change of one condition or value
in one source file, listed in scripts/mutacoes.txt) is put in place, its subsystem's test
program rebuilt and its tests run; a failing test (or a crash, or a run past its time) kills
it.  The file is put back byte for byte after every mutant, whatever happens, and checked.

Before the mutants, each test program is built from the untouched tree and each filter run
once: a filter that fails there (or runs no test) would kill (or spare) every mutant for a
reason of its own, so its mutants are reported apart and not counted.  A mutant that does not
compile is reported apart too.

Usage: scripts/mutacoes.py [--build DIR] [-j N] [--so NAME,...] [--lista] [--sem-base] [--ate HH:MM]

Each mutant in the list is a block of lines (blank lines between blocks, '#' comments):
    nome: short name
    area: what rule it belongs to
    arquivo: path from the tree's root
    alvo: the test program (build/bin/<alvo>)
    construir: other targets its tests run (optional, space-separated)
    testes: a GoogleTest filter
  or, for a mutant of a script, in place of alvo and testes:
    roda: the command of its test (a shell test), {raiz} and {build} standing for the tree's
          root and the build folder; a run that fails (or runs past its time) kills it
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
import re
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
        chaves = ("nome", "area", "arquivo", "de", "para") + (() if "roda" in m else ("alvo", "testes"))
        for chave in chaves:
            if chave not in m:
                sys.exit(f"mutante {m.get('nome', '?')}: falta '{chave}'")
        m["de"] = m["de"].replace("↵", "\n")
        m["para"] = m["para"].replace("↵", "\n")
    return mutantes


def roda(cmd, timeout, env=None):
    # A session of its own, so that a run past its time is stopped with whatever it started
    # (a test's private server, say).
    p = subprocess.Popen(cmd, cwd=RAIZ, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                         start_new_session=True)
    try:
        saida, _ = p.communicate(timeout=timeout)
        return p.returncode, saida.decode("utf-8", "replace")
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, signal.SIGKILL)
        saida, _ = p.communicate()
        return "tempo", saida.decode("utf-8", "replace")
    except BaseException:
        os.killpg(p.pid, signal.SIGKILL)
        p.wait()
        raise


def compila(build, alvos):
    if not alvos:
        return 0, ""
    return roda(["nice", "-n", "5", "cmake", "--build", build, "--target", *alvos, f"-j{TAREFAS}"], 3600)


def testa(build, m):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    if "roda" in m:
        cmd = [p.replace("{raiz}", RAIZ).replace("{build}", os.path.abspath(build)) for p in m["roda"].split()]
        return roda(cmd, 900, env)
    return roda([os.path.join(build, "bin", m["alvo"]), f"--gtest_filter={m['testes']}"], 900, env)


def testes_rodados(saida):
    m = re.search(r"^\[==========\] (\d+) tests? from .* ran\.", saida, re.M)
    return int(m.group(1)) if m else 0


def veredito(rc, saida):
    """The outcome of a mutant's test run: ("sobreviveu" | "morto", detail)."""
    if rc == "tempo":
        return "morto", "passou do tempo"
    if rc == 0:
        return "sobreviveu", ""
    falhas = [l for l in saida.splitlines()
              if (l.startswith("[  FAILED  ]") and l.endswith(")") and "listed below" not in l)
              or l.startswith("FALHOU: ")][:3]
    if falhas:
        return "morto", "; ".join(falhas)
    return "morto", f"caiu (código {rc})"


def alvos_de(m):
    return ([m["alvo"]] if "alvo" in m else []) + m.get("construir", "").split()


def base(m, build, feitas):
    """Builds the mutant's targets from the untouched tree and runs its filter once (each
    filter only once per run): None when it passes, or why the mutant cannot be judged."""
    chave = (tuple(alvos_de(m)), m.get("testes"), m.get("roda"))
    if chave not in feitas:
        rc, saida = compila(build, alvos_de(m))
        if rc != 0:
            feitas[chave] = "o programa sem mutante não compila: " + saida[-300:]
        else:
            rc, saida = testa(build, m)
            if rc != 0:
                feitas[chave] = "os testes falham sem mutante: " + veredito(rc, saida)[1]
            elif "roda" not in m and testes_rodados(saida) == 0:
                feitas[chave] = "o filtro não escolhe nenhum teste"
            else:
                feitas[chave] = None
    return feitas[chave]


def um_mutante(m, build):
    caminho = os.path.join(RAIZ, m["arquivo"])
    with open(caminho, "rb") as f:
        original = f.read()
    de, para = m["de"].encode("utf-8"), m["para"].encode("utf-8")
    if original.count(de) != 1:
        return "lista errada", f"'{m['de']}' ocorre {original.count(de)} vezes"
    try:
        with open(caminho, "wb") as f:
            f.write(original.replace(de, para))
        rc, saida = compila(build, alvos_de(m))
        if rc != 0:
            return "não compila", saida[-2000:]
        return veredito(*testa(build, m))
    finally:
        with open(caminho, "wb") as f:
            f.write(original)
        with open(caminho, "rb") as f:
            if f.read() != original:
                sys.exit(f"{m['arquivo']} não voltou ao que era: pare e confira com git diff")


def proxima_hora(hhmm, agora):
    """The next time (seconds since the epoch) the UTC clock reads hhmm, from agora on."""
    h, _, m = hhmm.partition(":")
    dia = agora - agora % 86400
    t = dia + int(h) * 3600 + int(m) * 60
    return t if t > agora else t + 86400


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(RAIZ, "build"))
    ap.add_argument("--lista-de", default=os.path.join(RAIZ, "scripts", "mutacoes.txt"))
    ap.add_argument("--so", default="", help="only these mutants (names, comma-separated)")
    ap.add_argument("--lista", action="store_true", help="list the mutants and stop")
    ap.add_argument("--ate", default="", help="start no mutant after this time (HH:MM, UTC; its next coming, "
                                              "so 00:10 given at 23:00 is ten past midnight)")
    ap.add_argument("--trava", action="store_true", help="print the lock's path and stop")
    ap.add_argument("-j", type=int, default=4, help="build jobs")
    ap.add_argument("--sem-base", action="store_true",
                    help="skip the run of each filter on the untouched tree")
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
    signal.signal(signal.SIGHUP, lambda *_: sys.exit(1))
    if a.lista:
        for m in mutantes:
            print(f"{m['nome']:32} {m['area']:24} {m['arquivo']}")
        return 0
    resultados, bases, comeco = [], {}, time.time()
    limite = proxima_hora(a.ate, comeco) if a.ate else None
    with open(os.path.join(a.build, "mutacoes.log"), "a", encoding="utf-8") as log:
        for m in mutantes:
            if limite is not None and time.time() >= limite:
                print(f"{m['nome']}: não rodado (passou das {a.ate})", flush=True)
                resultados.append((m, "não rodado"))
                continue
            with open(trava(), "w") as t:
                fcntl.flock(t, fcntl.LOCK_EX)
                inicio = time.time()
                motivo = None if a.sem_base else base(m, a.build, bases)
                if motivo:
                    estado, detalhe = "sem base", motivo
                else:
                    estado, detalhe = um_mutante(m, a.build)
            linha = f"{m['nome']}\t{m['area']}\t{estado}\t{time.time() - inicio:.0f}s\t{detalhe[:300]}"
            print(linha, flush=True)
            log.write(linha + "\n")
            log.flush()
            resultados.append((m, estado))
    validos = [r for r in resultados if r[1] in ("morto", "sobreviveu")]
    mortos = sum(1 for r in validos if r[1] == "morto")
    print(f"\nMortos: {mortos} de {len(validos)}"
          + (f" ({100.0 * mortos / len(validos):.0f} %)" if validos else "")
          + f"; fora da conta: {len(resultados) - len(validos)}; tempo: {time.time() - comeco:.0f}s")
    for m, estado in resultados:
        if estado != "morto":
            print(f"  {estado}: {m['nome']} ({m['area']}, {m['arquivo']})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
