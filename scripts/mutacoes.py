#!/usr/bin/env python3
"""Mutation run of the rules that matter: each mutant (one change of one condition or value
in one source file, listed in scripts/mutacoes.txt) is put in place, its subsystem's test
program rebuilt and its tests run; a failing test (or a crash, or a run past its time) kills
it.  The file is put back byte for byte after every mutant, whatever happens, and checked.

Before the mutants, each test program is built from the untouched tree and each filter run
once: a filter that fails there (or runs no test) would kill (or spare) every mutant for a
reason of its own, so its mutants are reported apart and not counted.  A mutant that does not
compile is reported apart too.

Usage: scripts/mutacoes.py [--build DIR] [-j N] [--lotes N] [--so NAME,...] [--lista] [--sem-base]
                           [--ate HH:MM] [--retoma]

What a mutant costs is kept to what it needs: only its test program (and the targets the list
names) is built, so only the mutated file's object and that program's link are redone (every
test program links every library, so no other program would see more of the file); its
filter runs in --lotes GoogleTest shards side by side, each stopping at its first failing
test, and the first shard that fails stops the others: a killed mutant costs the time to its
first failure.  The tests' template database is made once by the untouched tree and given to
every mutant outside core/schema/ (VX_BANCO_MODELO): a relinked program would otherwise make
it again.  Each line of the log gives the build's and the tests' seconds apart.

The build folder is the run's own (build-mutacoes, made on first use with the same flags as
build/): there the list's mutated sources are compiled alone (VX_FORA_DA_UNIDADE,
cmake/unidades.cmake), so a mutant recompiles its file only, not the sixteen of its unity
batch; the rest of the folder comes from ccache.  --build names another (build/, say).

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
import shutil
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


def prepara_pasta(build, mutantes):
    """Configures the run's build folder (once, or again when the list names other sources)
    with the mutated sources out of the unity batches."""
    fontes = ";".join(sorted({m["arquivo"] for m in mutantes if m["arquivo"].endswith(".cpp")}))
    cache = os.path.join(build, "CMakeCache.txt")
    atual = ""
    if os.path.exists(cache):
        for linha in open(cache, encoding="utf-8", errors="replace"):
            if linha.startswith("VX_FORA_DA_UNIDADE:"):
                atual = linha.rstrip("\n").partition("=")[2]
    if os.path.exists(cache) and atual == fontes:
        return 0, ""
    gerador = ["-G", "Ninja"] if not os.path.exists(cache) and shutil.which("ninja") else []
    return roda(["cmake", "-S", RAIZ, "-B", build, *gerador, "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                 f"-DVX_FORA_DA_UNIDADE={fontes}"], 1800)


def compila(build, alvos):
    if not alvos:
        return 0, ""
    return roda(["nice", "-n", "5", "cmake", "--build", build, "--target", *alvos, f"-j{TAREFAS}"], 3600)


def ambiente(m, modelo):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    # A mutant of the schema must make its own template; any other runs on the untouched one.
    if modelo and not m["arquivo"].startswith("core/schema/"):
        env["VX_BANCO_MODELO"] = modelo
    return env


def em_lotes(cmd, lotes, timeout, env):
    """Runs a GoogleTest program in `lotes` shards side by side, each stopping at its first
    failing test; the first shard that fails (or the time running out) stops the others.
    Returns (rc, output) as roda does."""
    if lotes <= 1:
        return roda(cmd, timeout, env)
    saidas = [tempfile.TemporaryFile() for _ in range(lotes)]
    procs = [subprocess.Popen(cmd, cwd=RAIZ, stdout=saidas[i], stderr=subprocess.STDOUT, start_new_session=True,
                              env=dict(env, GTEST_TOTAL_SHARDS=str(lotes), GTEST_SHARD_INDEX=str(i)))
             for i in range(lotes)]
    fim, rc = time.time() + timeout, 0
    try:
        while any(p.poll() is None for p in procs):
            falhou = [p.returncode for p in procs if p.returncode not in (None, 0)]
            if falhou or time.time() > fim:
                rc = falhou[0] if falhou else "tempo"
                break
            time.sleep(0.2)
        else:
            rc = next((p.returncode for p in procs if p.returncode != 0), 0)
    finally:
        for p in procs:
            if p.poll() is None:
                os.killpg(p.pid, signal.SIGKILL)
            p.wait()
    texto = ""
    for f in saidas:
        f.seek(0)
        texto += f.read().decode("utf-8", "replace")
        f.close()
    return rc, texto


def testa(build, m, lotes=1, modelo=None):
    env = ambiente(m, modelo)
    if "roda" in m:
        cmd = [p.replace("{raiz}", RAIZ).replace("{build}", os.path.abspath(build)) for p in m["roda"].split()]
        return roda(cmd, 900, env)
    cmd = [os.path.join(build, "bin", m["alvo"]), f"--gtest_filter={m['testes']}", "--gtest_fail_fast"]
    return em_lotes(cmd, lotes, 900, env)


def quantos_testes(build, m):
    """How many tests the mutant's filter picks (0 for a shell test)."""
    if "roda" in m:
        return 0
    rc, saida = roda([os.path.join(build, "bin", m["alvo"]), f"--gtest_filter={m['testes']}",
                      "--gtest_list_tests"], 300, dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    return sum(1 for l in saida.splitlines() if l.startswith("  ")) if rc == 0 else 0


def testes_rodados(saida):
    return sum(int(n) for n in re.findall(r"^\[==========\] (\d+) tests? from .* ran\.", saida, re.M))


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


class Corrida:
    """What the mutants of one run share: the build folder, the shards a filter runs in, the
    template database made by the untouched tree, and what is known of each filter."""

    def __init__(self, build, lotes):
        self.build, self.lotes, self.modelo = build, lotes, None
        self.bases, self.contagens = {}, {}

    def faz_modelo(self):
        """The tests' template made once by the untouched tree's tools, as CTest makes it:
        None (each program makes its own) when they cannot."""
        modelo = os.path.join(os.path.abspath(self.build), "test-data", "mutacoes-modelo.fdb")
        if os.path.exists(modelo):
            os.remove(modelo)
        rc, _ = compila(self.build, ["vorelix-newdb", "vorelix-escrita-assincrona"])
        if rc == 0:
            os.makedirs(os.path.dirname(modelo), exist_ok=True)
            bin_ = os.path.join(self.build, "bin")
            for cmd in ([os.path.join(bin_, "vorelix-newdb"), modelo], [os.path.join(bin_, "vorelix-escrita-assincrona"), modelo]):
                if roda(cmd, 600)[0] != 0:
                    return None
            self.modelo = modelo
        return self.modelo

    def lotes_de(self, m):
        """How many shards the mutant's filter runs in: never more than the tests it picks,
        as a shard given none fails."""
        if "roda" in m:
            return 1
        chave = (m["alvo"], m["testes"])
        if chave not in self.contagens:
            self.contagens[chave] = quantos_testes(self.build, m)
        return max(1, min(self.lotes, self.contagens[chave]))

    def testa(self, m):
        return testa(self.build, m, self.lotes_de(m), self.modelo)

    def base(self, m):
        """Builds the mutant's targets from the untouched tree and runs its filter once (each
        filter only once per run): None when it passes, or why the mutant cannot be judged."""
        chave = (tuple(alvos_de(m)), m.get("testes"), m.get("roda"), m["arquivo"].startswith("core/schema/"))
        if chave not in self.bases:
            rc, saida = compila(self.build, alvos_de(m))
            if rc != 0:
                self.bases[chave] = "o programa sem mutante não compila: " + saida[-300:]
            elif "roda" not in m and self.lotes_de(m) and not self.contagens[(m["alvo"], m["testes"])]:
                self.bases[chave] = "o filtro não escolhe nenhum teste"
            else:
                rc, saida = self.testa(m)
                if rc != 0:
                    self.bases[chave] = "os testes falham sem mutante: " + veredito(rc, saida)[1]
                elif "roda" not in m and testes_rodados(saida) == 0:
                    self.bases[chave] = "o filtro não escolhe nenhum teste"
                else:
                    self.bases[chave] = None
        return self.bases[chave]

    def mutante(self, m):
        """(outcome, detail, build seconds, test seconds) of one mutant."""
        caminho = os.path.join(RAIZ, m["arquivo"])
        with open(caminho, "rb") as f:
            original = f.read()
        de, para = m["de"].encode("utf-8"), m["para"].encode("utf-8")
        if original.count(de) != 1:
            return "lista errada", f"'{m['de']}' ocorre {original.count(de)} vezes", 0, 0
        try:
            with open(caminho, "wb") as f:
                f.write(original.replace(de, para))
            inicio = time.time()
            rc, saida = compila(self.build, alvos_de(m))
            compilacao = time.time() - inicio
            if rc != 0:
                return "não compila", saida[-2000:], compilacao, 0
            inicio = time.time()
            estado, detalhe = veredito(*self.testa(m))
            return estado, detalhe, compilacao, time.time() - inicio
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
    ap.add_argument("--build", default=os.path.join(RAIZ, "build-mutacoes"))
    ap.add_argument("--lista-de", default=os.path.join(RAIZ, "scripts", "mutacoes.txt"))
    ap.add_argument("--so", default="", help="only these mutants (names, comma-separated)")
    ap.add_argument("--lista", action="store_true", help="list the mutants and stop")
    ap.add_argument("--ate", default="", help="start no mutant after this time (HH:MM, UTC; its next coming, "
                                              "so 00:10 given at 23:00 is ten past midnight)")
    ap.add_argument("--trava", action="store_true", help="print the lock's path and stop")
    ap.add_argument("-j", type=int, default=4, help="build jobs")
    ap.add_argument("--lotes", type=int, default=2, help="shards a filter runs in side by side")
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
    resultados, corrida, comeco = [], Corrida(a.build, a.lotes), time.time()
    limite = proxima_hora(a.ate, comeco) if a.ate else None
    with open(trava(), "w") as t:
        fcntl.flock(t, fcntl.LOCK_EX)
        if os.path.abspath(a.build) == os.path.abspath(os.path.join(RAIZ, "build-mutacoes")):
            rc, saida = prepara_pasta(a.build, le_lista(a.lista_de))
            if rc != 0:
                sys.exit("a pasta da corrida não foi configurada: " + saida[-2000:])
        if not corrida.faz_modelo():
            print("o banco modelo não foi feito: cada programa faz o seu", flush=True)
    with open(os.path.join(a.build, "mutacoes.log"), "a", encoding="utf-8") as log:
        for m in mutantes:
            if limite is not None and time.time() >= limite:
                print(f"{m['nome']}: não rodado (passou das {a.ate})", flush=True)
                resultados.append((m, "não rodado"))
                continue
            with open(trava(), "w") as t:
                fcntl.flock(t, fcntl.LOCK_EX)
                inicio = time.time()
                motivo = None if a.sem_base else corrida.base(m)
                if motivo:
                    estado, detalhe, compilacao, testes = "sem base", motivo, 0, 0
                else:
                    estado, detalhe, compilacao, testes = corrida.mutante(m)
            linha = (f"{m['nome']}\t{m['area']}\t{estado}\t{time.time() - inicio:.0f}s"
                     f" (compilação {compilacao:.0f}s, testes {testes:.0f}s)\t{detalhe[:300]}")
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
