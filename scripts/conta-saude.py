#!/usr/bin/env python3
"""Counts a few measures of the code's health and prints them.

    scripts/conta-saude.sh [--lista | --verifica] [TREE]

TREE is the source tree (default: the one this script lives in).  --lista also names
what was counted.  --verifica prints only what breaks a limit of the project, one finding a
line ("file:line: what"), and exits with 1 when there is any (CTest's entry "saude"): a
function over 120 lines, a file over 1,200 lines, an outcome type besides the one, another
name for it, a hand-made outcome struct, an answer beside the outcome, a rule function
reaching a message or a question, a converter or a typed-text conversion of its own.
The measures:

  - the outcome types of the rules: enums, structs, classes and aliases named Resultado*
    or Desfecho* declared in the rules' headers, beside the one outcome type
    (ResultadoRegra, ResultadoRegraCom);
  - the other names of the outcome type: any alias (using X = / typedef) of ResultadoRegra
    or ResultadoRegraCom<T> anywhere in the program;
  - the hand-made outcome structs: a struct or class holding a ResultadoRegra member beside
    other data, where ResultadoRegraCom<T> carries the value;
  - the answers beside the outcome: a function anywhere in the program that returns the
    outcome type and also writes a plain value (a text, a flag, a number, a date, a Falha)
    through a pointer or a non-const reference parameter, where ResultadoRegraCom<T> (or
    the refusal's field) carries it;
  - the rule functions reaching a message or a question: functions defined in the rules'
    files that call one of the message seam's functions (core/mensagens.h), directly or
    through other functions, by a call graph built from the names only;
  - the copies of the converter of a value to Fixo: FixoDe and every function giving a
    Fixo that converts a QVariant itself instead of through FixoDe; and the rule files'
    own '.'-to-',' steps before reading a number's text;
  - the typed-text-to-Fixo conversions written in forms: a statement outside core/ and the
    rules that reads a Fixo with Fixo::deTexto after its own '.'-to-',' step or its own
    empty-as-zero (core/ui/campos.h has the one conversion);
  - the fifteen size columns spelled out in a statement ("a.Qt1, a.Qt2, a.Qt3, ...")
    instead of calculos::ColunasQtSql;
  - the functions longer than 120 lines (from the first line of the head to the closing
    brace, a function defined in a class body included) and the source files longer than
    1,200 lines;
  - the copies of the reading of a typed number (ValorDigitado, core/ui/campos.cpp): a
    widget's text read by Fixo::deTexto or LeReal, a '.'-to-',' step before a deTexto;
  - the free functions at namespace scope by naming style (PascalCase, camelCase).

The rules' files are the *_regras.{h,cpp} files plus the few rule files with another
name listed in REGRAS_EXTRA.  The call graph is by name: an overloaded name or a method
sharing a helper's name may join the graph where the real call does not (the listing
shows the path found, to check by eye).
"""

import os
import re
import sys
from collections import defaultdict

PASTAS = ["core", "reporting", "parties", "catalogue", "stock", "finance", "sales", "confirmation",
          "fiscal_issued", "purchasing", "fiscal_files", "app"]
REGRAS_EXTRA = {"fiscal_files/saldo_icms.h", "fiscal_files/saldo_icms.cpp",
                "fiscal_issued/padf_inc.h", "fiscal_issued/padf_inc.cpp"}
SEAM = {"MsgErro", "MsgCuidado", "MsgInformacao", "ShowMessage", "MsgSimNao", "MsgPergunta", "canalMensagens"}
PERGUNTAS = {"MsgSimNao", "MsgPergunta"}
MAX_FUNCAO = 120      # lines of a function, head to closing brace
MAX_ARQUIVO = 1200    # lines of a source file
PALAVRAS = {"if", "for", "while", "switch", "return", "sizeof", "catch", "decltype", "alignof", "static_assert",
            "new", "delete", "throw", "defined", "noexcept", "typeid", "static_cast", "dynamic_cast",
            "const_cast", "reinterpret_cast", "co_return", "co_await", "Q_UNUSED", "Q_OBJECT", "emit", "assert"}


def eh_regra(rel):
    base = os.path.basename(rel)
    return re.search(r"_regras\.(h|cpp)$", base) is not None or rel in REGRAS_EXTRA


def limpa(texto):
    """The text without comments, string and character literals and preprocessor lines
    (each replaced by blanks so that positions stay)."""
    out = []
    i, n = 0, len(texto)
    inicio_linha = True
    while i < n:
        c = texto[i]
        if inicio_linha and c == "#":
            j = i
            while j < n and texto[j] != "\n":
                if texto[j] == "\\" and j + 1 < n and texto[j + 1] == "\n":
                    j += 2
                    continue
                j += 1
            out.append(re.sub(r"[^\n]", " ", texto[i:j]))
            i = j
            continue
        if c == "/" and i + 1 < n and texto[i + 1] == "/":
            j = texto.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
            continue
        if c == "/" and i + 1 < n and texto[i + 1] == "*":
            j = texto.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", texto[i:j]))
            i = j
            continue
        if c == 'R' and texto.startswith('R"', i) and (i == 0 or not (texto[i - 1].isalnum() or texto[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', texto[i:])
            if m:
                fim = texto.find(")" + m.group(1) + '"', i)
                fim = n if fim < 0 else fim + len(m.group(1)) + 2
                out.append('""' + re.sub(r"[^\n]", " ", texto[i + 2:fim]))
                i = fim
                continue
        # A quote after a letter or digit is a digit separator (1'000), unless the letters
        # are a character literal's prefix (u'é', U'x', L'x', u8'x').
        prefixo = re.search(r"(?<![\w])(?:u8|u|U|L)$", texto[max(0, i - 3):i]) is not None
        if c == '"' or (c == "'" and (prefixo or not (i > 0 and texto[i - 1].isalnum()))):
            j = i + 1
            while j < n and texto[j] != c:
                if texto[j] == "\\":
                    j += 1
                elif texto[j] == "\n":
                    break
                j += 1
            out.append(c + " " * (j - i - 1) + c)
            i = j + 1
            continue
        out.append(c)
        inicio_linha = c == "\n" or (inicio_linha and c in " \t")
        i += 1
    return "".join(out)


class Funcao:
    def __init__(self, nome, curto, arquivo, livre, chamadas, membro, escopo, anonimo, linhas=(0, 0)):
        self.nome = nome
        self.curto = curto
        self.arquivo = arquivo
        self.livre = livre           # (defined outside a class body, the name's qualifiers)
        self.chamadas = chamadas     # (qualifier, name) of the free calls
        self.membro = membro         # names called through . or ->
        self.escopo = escopo         # the enclosing namespaces and classes
        self.anonimo = anonimo       # in an unnamed namespace (this file only)
        self.linhas = linhas         # (first line of the head, line of the closing brace)


# Where each class's body is written: a class written in a .cpp file is seen by that file only.
CORPOS_DE_CLASSE = defaultdict(set)

# An initializer list's braced member ("a{1}") after a constructor's head: part of the head.
RE_INICIALIZADOR = re.compile(r"\)\s*(?:noexcept\s*)?:(?!:)[^;]*[\w>]\s*$")
RE_MACRO = re.compile(r"^[ \t]*[A-Z][A-Z0-9_]*\([^\n]*\)[ \t]*$", re.MULTILINE)
RE_ACESSO = re.compile(r"\b(?:public|private|protected|signals|slots)\s*:(?!:)")

RE_NOME = re.compile(r"((?:[A-Za-z_]\w*\s*::\s*)*~?[A-Za-z_]\w*|operator\s*[^\s(]+)\s*$")


def analisa(rel, texto, classes):
    """The functions defined in the text (with their calls) and the classes declared."""
    t = limpa(texto)
    funcoes = []
    pilha = []        # (kind, name) per open brace: ns, cls, fn, blk
    cabeca_ini = 0
    parens = 0
    i, n = 0, len(t)
    corpo_ini = None
    while i < n:
        c = t[i]
        if c == "(":
            parens += 1
        elif c == ")":
            parens = max(0, parens - 1)
        elif c in ";":
            if parens == 0 and not any(k == "fn" for k, _ in pilha):
                cabeca_ini = i + 1
        elif c == "{":
            dentro_fn = any(k == "fn" for k, _ in pilha)
            if parens > 0 and not dentro_fn:
                # A braced list inside a head's parentheses (a base's constructor
                # arguments): part of the head.
                pilha.append(("lista", None))
                i += 1
                continue
            if dentro_fn or parens > 0:
                pilha.append(("blk", None))
            else:
                cabeca = t[cabeca_ini:i]
                # Access specifiers end a header too.
                acessos = list(RE_ACESSO.finditer(cabeca))
                desloc = acessos[-1].end() if acessos else 0
                # A run of macro calls written without semicolons ends a header too.
                macros = list(RE_MACRO.finditer(cabeca, desloc))
                desloc = macros[-1].end() if macros else desloc
                cabeca = cabeca[desloc:]
                kind, nome = classifica(cabeca)
                if kind == "fn" and RE_INICIALIZADOR.search(" ".join(cabeca.split())):
                    pilha.append(("lista", None))
                    i += 1
                    continue
                if kind == "cls":
                    classes.add(nome.split("::")[-1])
                    CORPOS_DE_CLASSE[nome.split("::")[-1]].add(rel)
                if kind == "fn":
                    corpo_ini = i
                    escopo = [p for k, x in pilha if k in ("ns", "cls") and x for p in x.split("::") if p]
                    em_classe = any(k == "cls" for k, _ in pilha)
                    anonimo = any(k == "ns" and not x for k, x in pilha)
                    estatico = re.search(r"\bstatic\b", cabeca) is not None
                    inicio = cabeca_ini + desloc + (len(cabeca) - len(cabeca.lstrip()))
                    pilha.append(("fn", (nome, escopo, em_classe, anonimo, estatico, inicio)))
                else:
                    pilha.append((kind, nome))
            cabeca_ini = i + 1
        elif c == "}":
            if pilha and pilha[-1][0] == "lista":
                pilha.pop()
                i += 1
                continue
            if pilha:
                kind, info = pilha.pop()
                if kind == "fn":
                    nome, escopo, em_classe, anonimo, estatico, inicio = info
                    corpo = t[corpo_ini:i]
                    partes = [p.strip() for p in nome.split("::")]
                    chamadas, membro = chamadas_de(corpo)
                    linhas = (t.count("\n", 0, inicio) + 1, t.count("\n", 0, i) + 1)
                    funcoes.append(Funcao("::".join(escopo + partes), partes[-1], rel,
                                          (not em_classe, partes[:-1]), chamadas, membro,
                                          escopo + partes[:-1], anonimo, linhas))
                    funcoes[-1].estatico = estatico
            if not any(k == "fn" for k, _ in pilha):
                cabeca_ini = i + 1
        i += 1
    return funcoes


def classifica(cabeca):
    h = re.sub(r"\[\[[^\]]*\]\]", " ", " ".join(cabeca.split())).strip()
    if not h:
        return "blk", None
    m = re.search(r"\bnamespace\b\s*([\w:]*)\s*$", h)
    if m:
        return "ns", m.group(1).replace(" ", "")
    if re.search(r'\bextern\s*"', cabeca) or h.startswith('extern ""'):
        return "ns", ""
    m = re.match(r"^(?:template\s*<.*>\s*)?(?:class|struct|union)\s+(?:\w+\s+)*?([A-Za-z_]\w*)\s*(?:final\s*)?(?::[^{]*)?$", h)
    if m and "(" not in h.split(":")[0]:
        return "cls", m.group(1)
    if re.match(r"^(?:enum)\b", h) or re.search(r"\benum\s+(class\s+)?\w*\s*(:\s*\w+)?$", h):
        return "blk", None
    if "(" not in h:
        return "blk", None
    # The name before the first parenthesis at depth 0 (template arguments left out:
    # std::function<QDateTime()> is part of a return type).
    if "operator" not in h:
        while re.search(r"<[^<>;{}]*>", h):
            h = re.sub(r"<[^<>;{}]*>", "", h)
    p = h.find("(")
    antes = h[:p]
    if "=" in antes.replace("operator=", "").replace("operator==", "") or "[" in antes.replace("operator[]", ""):
        return "blk", None
    m = RE_NOME.search(antes)
    if not m:
        return "blk", None
    nome = m.group(1).replace(" ", "")
    if nome in PALAVRAS or nome in ("if", "else", "do", "try"):
        return "blk", None
    return "fn", nome


RE_CHAMADA = re.compile(r"(\.|->)?\s*((?:\b[A-Za-z_]\w*\s*::\s*)*)\b([A-Za-z_]\w*)\s*(?:<[^<>;(){}]*>)?\s*\(")


def chamadas_de(corpo):
    livres, membros = set(), set()
    for m in RE_CHAMADA.finditer(corpo):
        nome = m.group(3)
        if nome in PALAVRAS:
            continue
        if m.group(1) in (".", "->"):
            membros.add(nome)
        else:
            qual = tuple(q.strip() for q in m.group(2).split("::") if q.strip())
            livres.add((qual, nome))
    return livres, membros


def estilo(nome):
    if re.match(r"^[A-Z]", nome):
        return "PascalCase"
    if re.match(r"^[a-z][a-z0-9]*$", nome):
        return "minusculas"
    if re.match(r"^[a-z]", nome):
        return "camelCase"
    return "outro"


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    lista = "--lista" in sys.argv
    raiz = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

    arquivos = []
    for pasta in PASTAS:
        base = os.path.join(raiz, pasta)
        for d, _, nomes in os.walk(base):
            for nome in sorted(nomes):
                if nome.endswith((".h", ".cpp")):
                    arquivos.append(os.path.relpath(os.path.join(d, nome), raiz))
    arquivos.sort()

    classes = set()
    funcoes = []
    textos = {}
    for rel in arquivos:
        with open(os.path.join(raiz, rel), encoding="utf-8", errors="replace") as f:
            textos[rel] = f.read()
        funcoes.extend(analisa(rel, textos[rel], classes))

    # --- outcome types -------------------------------------------------------------------
    tipos, apelidos = [], []
    re_tipo = re.compile(r"\b(?:enum\s+class|enum|struct|class)\s+((?:Resultado|Desfecho)\w*)\s*(?::\s*\w+\s*)?\{")
    re_using = re.compile(r"\busing\s+((?:Resultado|Desfecho)\w*)\s*=\s*([^;]+);")
    for rel in arquivos:
        if not rel.endswith(".h") or rel.startswith("core/"):
            continue
        if not eh_regra(rel) and "ResultadoRegra" not in textos[rel]:
            continue
        t = limpa(textos[rel])
        for m in re_tipo.finditer(t):
            tipos.append((rel, m.group(1), t.count("\n", 0, m.start()) + 1))
        for m in re_using.finditer(t):
            alvo = " ".join(m.group(2).split())
            if not re.match(r"^(vx::)?ResultadoRegra(Com<.*>)?$", alvo):
                tipos.append((rel, m.group(1) + " = " + alvo, t.count("\n", 0, m.start()) + 1))
    # Any other name for the one outcome type, of any name, anywhere in the program.
    re_apelido = re.compile(r"\busing\s+(\w+)\s*=\s*((?:vx::)?ResultadoRegra(?:Com\s*<[^;]*>)?)\s*;"
                            r"|\btypedef\s+((?:vx::)?ResultadoRegra(?:Com\s*<[^;]*>)?)\s+(\w+)\s*;")
    for rel in arquivos:
        if rel == "core/resultado_regra.h":
            continue
        t = limpa(textos[rel])
        for m in re_apelido.finditer(t):
            nome, alvo = (m.group(1), m.group(2)) if m.group(1) else (m.group(4), m.group(3))
            apelidos.append((rel, nome, " ".join(alvo.split()), t.count("\n", 0, m.start()) + 1))

    # --- answers beside the outcome -------------------------------------------------------
    # A function returning the outcome type with a plain value's out-parameter (a pointer
    # or a non-const reference to a text, flag, number, date or Falha).
    ao_lado = []
    re_funcao_resultado = re.compile(r"\bResultadoRegra(?:Com\s*<[^;{}()]*>)?\s+([\w:]+)\s*\(([^;{}]*?)\)"
                                     r"\s*(?:const\s*)?(?:override\s*)?[;{]")
    re_saida = re.compile(r"^(?!const\b)(?:\w+::)*(\w+)\s*([*&])\s*(\w+)$")
    valores_simples = {"QString", "QStringList", "bool", "int", "qint64", "double", "QDate", "QDateTime", "Fixo",
                       "Exato", "QVariant", "Falha"}
    for rel in arquivos:
        t = limpa(textos[rel])
        for m in re_funcao_resultado.finditer(t):
            partes, nivel, atual = [], 0, ""
            for ch in m.group(2):
                nivel += {"<": 1, "(": 1, ">": -1, ")": -1}.get(ch, 0)
                if ch == "," and nivel == 0:
                    partes.append(atual)
                    atual = ""
                else:
                    atual += ch
            partes.append(atual)
            for parte in partes:
                parte = " ".join(parte.split("=")[0].split())
                s = re_saida.match(parte)
                if s and s.group(1) in valores_simples:
                    ao_lado.append((rel, t.count("\n", 0, m.start()) + 1, m.group(1), parte))

    # --- hand-made result structs ---------------------------------------------------------
    # A struct or class with a ResultadoRegra member beside other data: what
    # ResultadoRegraCom<T> is for.
    feitos_a_mao = []
    re_membro_resultado = re.compile(r"^(?:vx::)?ResultadoRegra(?:Com\s*<.*>)?\s+\w+\s*(?:=.*|\{.*\})?$")
    for rel in arquivos:
        t = limpa(textos[rel])
        for m in re.finditer(r"\b(?:struct|class)\s+([A-Za-z_]\w*)\s*(?:final\s*)?(?::[^;{()]*)?\{", t):
            fim, nivel = m.end(), 1
            while fim < len(t) and nivel:
                nivel += {"{": 1, "}": -1}.get(t[fim], 0)
                fim += 1
            corpo = t[m.end():fim - 1]
            # Nested bodies (methods', nested types') out, each ending a declaration.
            while True:
                raso = re.sub(r"\{[^{}]*\}", ";", corpo)
                if raso == corpo:
                    break
                corpo = raso
            corpo = RE_ACESSO.sub(";", corpo)
            decls = [" ".join(d.split()) for d in corpo.split(";")]
            # Data members only: a "(" before any initializer is a method's.
            decls = [d for d in decls if d and "(" not in d.split("=")[0] and "operator" not in d
                     and not re.match(r"^(?:using|friend|enum|struct|class|typedef|static)\b", d)]
            resultados = [d for d in decls if re_membro_resultado.match(d)]
            if resultados and len(decls) > len(resultados):
                feitos_a_mao.append((rel, m.group(1), t.count("\n", 0, m.start()) + 1))

    # --- spelled-out slot lists -----------------------------------------------------------
    # The fifteen size columns written out in a statement's text instead of ColunasQtSql.
    listas_de_slots = []
    re_lista = re.compile(r"(?<![\w.])((?:\w+\.)?)Qt1\s*,\s*\1Qt2\s*,\s*\1Qt3\b", re.IGNORECASE)
    for rel in arquivos:
        for k, linha in enumerate(textos[rel].splitlines(), 1):
            if linha.lstrip().startswith(("//", "*", "/*")):
                continue
            if re_lista.search(linha):
                listas_de_slots.append((rel, k))

    # --- typed-text conversions to Fixo in forms ------------------------------------------
    # A statement outside the shared layer (core/) and the rules that reads a Fixo from text
    # after its own '.'-to-',' step or its own empty-as-zero.
    conversoes_texto = []
    re_ponto = re.compile(r"replace\(\s*(?:QLatin1Char\(|QChar\(|)'\.'\)?\s*,\s*(?:QLatin1Char\(|QChar\(|)','")
    for rel in arquivos:
        if rel.startswith("core/") or eh_regra(rel):
            continue
        t, bruto = limpa(textos[rel]), textos[rel]
        ini = 0
        for fim in [m.start() for m in re.finditer(r"[;{}]", t)] + [len(t)]:
            trecho = bruto[ini:fim]
            if "deTexto(" in t[ini:fim] and (re_ponto.search(trecho) or "isEmpty()" in t[ini:fim]):
                conversoes_texto.append((rel, t.count("\n", 0, ini + len(t[ini:fim]) - len(t[ini:fim].lstrip())) + 1))
            ini = fim + 1

    # --- long functions and files ---------------------------------------------------------
    longas = sorted(((f.linhas[1] - f.linhas[0] + 1, f) for f in funcoes if f.linhas[1] - f.linhas[0] + 1 > MAX_FUNCAO),
                    key=lambda x: (-x[0], x[1].arquivo))
    arquivos_longos = sorted(((len(textos[rel].splitlines()), rel) for rel in arquivos
                              if len(textos[rel].splitlines()) > MAX_ARQUIVO), reverse=True)

    # --- call graph --------------------------------------------------------------------
    # A call "Nome(...)" goes to the free functions of that name and to the methods of that
    # name of the caller's own class; a call "x.nome(...)" or "x->nome(...)" goes to the
    # methods of that name when at most two classes define one (a name many classes share,
    # like the library's, is left out rather than joining everything).
    def classe_de(f):
        if not f.livre[0]:
            return f.escopo[-1] if f.escopo else None
        quals = [q for q in f.livre[1] if q in classes]
        return quals[-1] if quals else None

    livres_por_nome = defaultdict(list)
    metodos_por_nome = defaultdict(list)
    for f in funcoes:
        c = classe_de(f)
        f.classe = c
        f.ns = [x for x in f.escopo if x not in classes]
        (metodos_por_nome if c else livres_por_nome)[f.curto].append(f)

    def prefixo(a, b):
        return len(a) <= len(b) and b[:len(a)] == a

    def visivel(classe, arquivo):
        corpos = CORPOS_DE_CLASSE.get(classe)
        return not corpos or arquivo in corpos or any(c.endswith(".h") for c in corpos)

    def chamados(f, com_membros):
        out = []
        for qual, nome in f.chamadas:
            if qual and qual[-1] in classes:
                out.extend(g for g in metodos_por_nome.get(nome, []) if g.classe == qual[-1])
                continue
            for g in livres_por_nome.get(nome, []):
                if g.anonimo and g.arquivo != f.arquivo:
                    continue
                if qual:
                    if tuple(g.ns[-len(qual):]) == qual:
                        out.append(g)
                elif prefixo(g.ns, f.ns):
                    out.append(g)
            if not qual and f.classe:
                out.extend(g for g in metodos_por_nome.get(nome, []) if g.classe == f.classe)
        for nome in (f.membro if com_membros else ()):
            ms = [g for g in metodos_por_nome.get(nome, []) if visivel(g.classe, f.arquivo)]
            if len({g.classe for g in ms}) <= 2:
                out.extend(ms)
        return out

    def alcance(sementes, com_membros=True):
        arestas = {id(f): chamados(f, com_membros) for f in funcoes}
        mapa = {}   # id(function) -> (seam function, next function or None)
        mudou = True
        for f in funcoes:
            direto = sorted(n for q, n in f.chamadas if n in sementes)
            if direto:
                mapa[id(f)] = (direto[0], None)
        while mudou:
            mudou = False
            for f in funcoes:
                if id(f) in mapa:
                    continue
                for g in arestas[id(f)]:
                    if id(g) in mapa:
                        mapa[id(f)] = (mapa[id(g)][0], g)
                        mudou = True
                        break
        return mapa

    alcanca = alcance(SEAM)
    perg = alcance(PERGUNTAS)
    alcanca_livre = alcance(SEAM, False)

    def caminho(f, mapa):
        passos = [f.nome]
        atual = f
        while mapa[id(atual)][1] is not None and len(passos) < 12:
            atual = mapa[id(atual)][1]
            passos.append(atual.nome)
        passos.append(mapa[id(atual)][0])
        return " -> ".join(passos)

    regras = [f for f in funcoes if eh_regra(f.arquivo)]
    diretas = [f for f in regras if any(n in SEAM for q, n in f.chamadas)]
    alcancam = [f for f in regras if id(f) in alcanca]
    alcancam_livre = [f for f in regras if id(f) in alcanca_livre]
    perguntam = [f for f in regras if id(f) in perg]

    # --- converter copies --------------------------------------------------------------
    # A function giving a Fixo that converts a value itself (reads its text or its stored
    # Fixo) instead of handing it to FixoDe.
    conversores = []
    for rel in arquivos:
        t = limpa(textos[rel])
        for m in re.finditer(r"(?:^|\n)\s*(?:static\s+|inline\s+)*(?:vx::)?Fixo\s+(?:\w+::)*(\w+)\s*\([^;{)]*\)\s*(?:const\s*)?\{", t):
            fim, nivel = m.end(), 1
            while fim < len(t) and nivel:
                nivel += {"{": 1, "}": -1}.get(t[fim], 0)
                fim += 1
            corpo = t[m.end():fim]
            proprio = ("deTexto(" in corpo or "value<Fixo>" in corpo) and "QVariant" in t[m.start():fim]
            if m.group(1) == "FixoDe" or (proprio and "FixoDe(" not in corpo):
                conversores.append((rel, m.group(1), t.count("\n", 0, m.start()) + 1 + (m.group(0)[:1] == "\n")))
    embutidos = []
    for rel in arquivos:
        if not eh_regra(rel):
            continue
        for k, linha in enumerate(textos[rel].splitlines(), 1):
            if re.search(r"replace\(\s*(QLatin1Char\(|QChar\(|)'\.'\)?\s*,\s*(QLatin1Char\(|QChar\(|)','", linha):
                embutidos.append((rel, k))

    # The text a user typed read as a number anywhere but the one reading of it
    # (core/ui/campos.cpp, ValorDigitado): Fixo::deTexto or LeReal of a widget's text, or a
    # '.'-to-',' step a few lines before a Fixo::deTexto.
    digitados = []
    for rel in arquivos:
        if rel == "core/ui/campos.cpp" or rel.startswith("core/schema/"):   # the seed files are no typing
            continue
        linhas = textos[rel].splitlines()
        for k, linha in enumerate(linhas, 1):
            codigo = linha.split("//")[0]
            le_texto = re.search(r"\b(deTexto|LeReal)\(\s*[^;]*?(->|\.)text\(\)", codigo) and "item(" not in codigo
            troca = re.search(r"replace\(\s*(QLatin1Char\(|QChar\(|)'\.'\)?\s*,\s*(QLatin1Char\(|QChar\(|)','", codigo)
            perto = troca and any("deTexto(" in l.split("//")[0] for l in linhas[k - 1:k + 3])
            if le_texto or perto:
                digitados.append((rel, k))

    # --- free functions by style -------------------------------------------------------
    livres = {}
    for f in funcoes:
        em_classe = not f.livre[0]
        qualificador = f.livre[1]
        if em_classe or any(q in classes for q in qualificador) or f.curto.startswith("operator"):
            continue
        if f.curto in ("main",) or f.curto.startswith("~"):
            continue
        livres[(f.arquivo, f.nome)] = f
    estilos = defaultdict(list)
    for f in livres.values():
        estilos[estilo(f.curto)].append(f)
    por_pasta = defaultdict(lambda: defaultdict(int))
    por_alcance = defaultdict(lambda: defaultdict(int))
    for f in livres.values():
        por_pasta[f.arquivo.split("/")[0]][estilo(f.curto)] += 1
        # file-local: in an unnamed namespace, or declared static in a .cpp (its own head
        # says so; a static variable whose initialiser calls it does not)
        local = f.anonimo or (not f.arquivo.endswith(".h") and f.estatico)
        por_alcance["file-local" if local else "public"][estilo(f.curto)] += 1

    if "--verifica" in sys.argv:
        achados = []
        for n, f in longas:
            achados.append("%s:%d: function %s is %d lines long (limit %d): split it along its phases"
                           % (f.arquivo, f.linhas[0], f.nome, n, MAX_FUNCAO))
        for n, rel in arquivos_longos:
            achados.append("%s:1: file is %d lines long (limit %d)" % (rel, n, MAX_ARQUIVO))
        for rel, nome, k in tipos:
            achados.append("%s:%d: outcome type %s besides ResultadoRegra(Com)" % (rel, k, nome))
        for rel, nome, alvo, k in apelidos:
            achados.append("%s:%d: %s is another name for %s" % (rel, k, nome, alvo))
        for rel, nome, k in feitos_a_mao:
            achados.append("%s:%d: %s holds a ResultadoRegra beside other data: use ResultadoRegraCom<T>" % (rel, k, nome))
        for rel, k, nome, parte in ao_lado:
            achados.append("%s:%d: %s answers beside its outcome through '%s': put it in ResultadoRegraCom<T> "
                           "(or the refusal's field)" % (rel, k, nome, parte))
        for f in sorted(alcancam, key=lambda f: (f.arquivo, f.linhas[0])):
            mapa = perg if id(f) in perg else alcanca
            achados.append("%s:%d: rule function reaches a %s: %s"
                           % (f.arquivo, f.linhas[0], "question" if id(f) in perg else "message", caminho(f, mapa)))
        for rel, nome, k in conversores:
            if (rel, nome) != ("core/db/fixo.cpp", "FixoDe"):
                achados.append("%s:%d: %s converts a value to Fixo itself: use FixoDe" % (rel, k, nome))
        for rel, k in embutidos:
            achados.append("%s:%d: '.'-to-',' step in a rule: the form hands the value (ValorDoCampo)" % (rel, k))
        for rel, k in sorted(set(conversoes_texto) | set(digitados)):
            achados.append("%s:%d: typed text read as a number here: use ValorDoCampo / ValorDigitado "
                           "(core/ui/campos.h)" % (rel, k))
        for a in achados:
            print(a)
        print("%d finding(s) against the project's limits" % len(achados))
        sys.exit(1 if achados else 0)

    print("Outcome types of the rules besides ResultadoRegra(Com): %d" % len(tipos))
    print("Aliases of the outcome type (other names for ResultadoRegra(Com<T>)): %d" % len(apelidos))
    print("Hand-made outcome structs (a ResultadoRegra member beside a payload): %d" % len(feitos_a_mao))
    print("Answers beside the outcome (a plain value's out-parameter of a function returning it): %d" % len(ao_lado))
    print("Rule functions calling the message seam directly: %d" % len(diretas))
    print("Rule functions reaching a message or a question (directly or through helpers): %d" % len(alcancam))
    print("  through calls of free functions alone: %d" % len(alcancam_livre))
    print("  of which reaching a question: %d" % len(perguntam))
    print("Copies of the value-to-Fixo converter (definitions): %d" % len(conversores))
    print("Inline '.'-to-',' conversions in rule files: %d" % len(embutidos))
    print("Typed-text-to-Fixo conversions in forms (own '.'-to-',' or empty-as-zero): %d" % len(conversoes_texto))
    print("Spelled-out slot column lists (instead of ColunasQtSql): %d" % len(listas_de_slots))
    print("Functions over %d lines: %d" % (MAX_FUNCAO, len(longas)))
    print("Files over %d lines: %d" % (MAX_ARQUIVO, len(arquivos_longos)))
    print("Copies of the typed-text-to-Fixo conversion (outside ValorDigitado): %d" % len(digitados))
    print("Free functions at namespace scope: PascalCase %d, camelCase %d, lower case %d, other %d"
          % (len(estilos["PascalCase"]), len(estilos["camelCase"]), len(estilos["minusculas"]), len(estilos["outro"])))
    pub, loc = por_alcance["public"], por_alcance["file-local"]
    print("  against the convention (public PascalCase, file-local camelCase): %d public, %d file-local"
          % (pub["camelCase"] + pub["minusculas"], loc["PascalCase"]))
    for k in ("public", "file-local"):
        e = por_alcance[k]
        print("  %-14s PascalCase %4d  camelCase %4d  lower case %4d" % (k, e["PascalCase"], e["camelCase"], e["minusculas"]))
    for pasta in PASTAS:
        if pasta in por_pasta:
            e = por_pasta[pasta]
            print("  %-14s PascalCase %4d  camelCase %4d  lower case %4d" % (pasta, e["PascalCase"], e["camelCase"], e["minusculas"]))
    if lista:
        print("\n[outcome types]")
        for rel, nome, k in tipos:
            print("  %s:%d: %s" % (rel, k, nome))
        print("\n[aliases of the outcome type]")
        for rel, nome, alvo, k in apelidos:
            print("  %s:%d: %s = %s" % (rel, k, nome, alvo))
        print("\n[answers beside the outcome]")
        for rel, k, nome, parte in ao_lado:
            print("  %s:%d: %s (%s)" % (rel, k, nome, parte))
        print("\n[hand-made outcome structs]")
        for rel, nome, k in feitos_a_mao:
            print("  %s:%d: %s" % (rel, k, nome))
        print("\n[rule functions reaching a message or a question]")
        for f in sorted(alcancam, key=lambda f: (f.arquivo, f.nome)):
            if id(f) in perg:
                print("  %s: %s (question)" % (f.arquivo, caminho(f, perg)))
            else:
                print("  %s: %s" % (f.arquivo, caminho(f, alcanca)))
        print("\n[converter copies]")
        for rel, nome, k in conversores:
            print("  %s:%d: %s" % (rel, k, nome))
        for rel, k in embutidos:
            print("  %s:%d inline" % (rel, k))
        print("\n[typed-text conversions in forms]")
        for rel, k in conversoes_texto:
            print("  %s:%d" % (rel, k))
        print("\n[spelled-out slot lists]")
        for rel, k in listas_de_slots:
            print("  %s:%d" % (rel, k))
        print("\n[functions over %d lines]" % MAX_FUNCAO)
        for n, f in longas:
            print("  %s:%d: %s (%d lines)" % (f.arquivo, f.linhas[0], f.nome, n))
        print("\n[files over %d lines]" % MAX_ARQUIVO)
        for n, rel in arquivos_longos:
            print("  %s (%d lines)" % (rel, n))
        print("\n[copies of the typed-text conversion]")
        for rel, k in digitados:
            print("  %s:%d" % (rel, k))


if __name__ == "__main__":
    main()
