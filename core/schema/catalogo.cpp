#include "core/schema/catalogo.h"

#include "core/schema/migracoes.h"

#include <QFile>
#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <stdexcept>
#include <utility>

// The catalogue travels inside the library as a Qt resource; a static library's resource
// initialiser is only linked in when something names it, hence this explicit call (it must
// stand outside any namespace).
static void iniciaRecursosSchema()
{
    Q_INIT_RESOURCE(schema);
}

namespace vx::schema {

namespace {

struct Catalogo {
    QList<Tabela> tabelas;
    QHash<QString, int> porNome;     // upper-case table name -> index
    QHash<QString, int> porDataset;  // upper-case dataset name -> index
    QStringList geradoresDoPrograma; // drawn through IncGerador, upper case
    QString colunaVersao;            // the row-version column of the guarded tables
    int versaoAtual = 1;             // the highest version the catalogue names
};

[[noreturn]] void falha(int linha, const QString &texto)
{
    // The catalogue is part of the program: a line it cannot read is a defect of the build.
    throw std::logic_error(QStringLiteral("catálogo do banco, linha %1: %2")
                               .arg(linha).arg(texto).toStdString());
}

// The whole number between the parentheses of "NAME(" ... ")" at `de`; -1 when the text
// is not so made.
int numeroAte(QStringView t, qsizetype de, QChar fim, qsizetype &depois)
{
    int n = 0;
    qsizetype i = de;
    for (; i < t.size() && t[i].isDigit() && i - de < 9; ++i)
        n = n * 10 + t[i].digitValue();
    if (i == de || i >= t.size() || t[i] != fim)
        return -1;
    depois = i + 1;
    return n;
}

// The type's name in any letter case.
bool leTipo(QStringView texto, Coluna &c)
{
    // In capitals (ASCII by hand, the rare other letter through Qt).
    QVarLengthArray<QChar, 32> maiusculas;
    QString outras;
    for (const QChar ch : texto) {
        if (ch.unicode() >= 0x80) {
            outras = texto.toString().toUpper();
            break;
        }
        maiusculas.append(ch.unicode() >= u'a' && ch.unicode() <= u'z' ? QChar(ch.unicode() - 0x20) : ch);
    }
    const QStringView t = outras.isNull() ? QStringView(maiusculas.constData(), maiusculas.size()) : QStringView(outras);
    // VARCHAR(n), CHAR(n)
    for (const auto &[nome, tipo] : {std::pair{QLatin1String("VARCHAR("), TipoColuna::VarChar},
                                     std::pair{QLatin1String("CHAR("), TipoColuna::Char}}) {
        if (!t.startsWith(nome))
            continue;
        qsizetype depois = 0;
        const int n = numeroAte(t, nome.size(), QLatin1Char(')'), depois);
        if (n < 0 || depois != t.size())
            return false;
        c.tipo = tipo;
        c.tamanho = n;
        return c.tamanho > 0;
    }
    // NUMERIC(p,e)
    if (t.startsWith(QLatin1String("NUMERIC("))) {
        qsizetype virgula = 0, depois = 0;
        const int p = numeroAte(t, 8, QLatin1Char(','), virgula);
        const int e = p < 0 ? -1 : numeroAte(t, virgula, QLatin1Char(')'), depois);
        if (e < 0 || depois != t.size())
            return false;
        c.tipo = TipoColuna::Numeric;
        c.precisao = p;
        c.escala = e;
        return c.precisao >= 1 && c.precisao <= 18 && c.escala <= c.precisao;
    }
    static const std::pair<QLatin1String, TipoColuna> simples[] = {
        {QLatin1String("INTEGER"), TipoColuna::Integer},     {QLatin1String("SMALLINT"), TipoColuna::SmallInt},
        {QLatin1String("BIGINT"), TipoColuna::BigInt},       {QLatin1String("DOUBLE"), TipoColuna::Double},
        {QLatin1String("DATE"), TipoColuna::Date},           {QLatin1String("TIME"), TipoColuna::Time},
        {QLatin1String("TIMESTAMP"), TipoColuna::Timestamp}, {QLatin1String("BLOB"), TipoColuna::Blob},
    };
    for (const auto &[nome, tipo] : simples)
        if (t == nome) {
            c.tipo = tipo;
            return true;
        }
    return false;
}

// A version mark's number ("versao=3", "antes=DOUBLE@3"): a whole number from 1.
int leVersao(int linha, QStringView texto)
{
    bool ok = false;
    const int v = texto.toInt(&ok);
    if (!ok || v < 1)
        falha(linha, QStringLiteral("versão inválida: ") + texto.toString());
    return v;
}

// The words of a line, views into the catalogue's text (most lines have a few).
using Palavras = QVarLengthArray<QStringView, 12>;

// The words of a text separated by blanks.
Palavras separaPalavras(QStringView t)
{
    Palavras r;
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n;) {
        while (i < n && t[i] == QLatin1Char(' '))
            ++i;
        qsizetype j = i;
        while (j < n && t[j] != QLatin1Char(' '))
            ++j;
        if (j > i)
            r.append(t.mid(i, j - i));
        i = j;
    }
    return r;
}

// Takes the version marks off a line's words: "versao=N" (the version the element appeared
// in) and "antes=FORMA@N" (its form before version N).
struct Marcas {
    int versao = 1;
    QString antes;
    int mudouEm = 0;
};
void separaMarcas(int linha, Palavras &palavras, Marcas &m)
{
    qsizetype ficam = 0;
    for (qsizetype i = 0; i < palavras.size(); ++i) {
        const QStringView p = palavras[i];
        if (p.startsWith(QLatin1String("versao="))) {
            m.versao = leVersao(linha, p.mid(7));
        } else if (p.startsWith(QLatin1String("antes="))) {
            const qsizetype arroba = p.lastIndexOf(QLatin1Char('@'));
            if (arroba < 7)
                falha(linha, QStringLiteral("marca antes= sem @versão: ") + p.toString());
            m.antes = p.mid(6, arroba - 6).toString().toUpper();
            m.mudouEm = leVersao(linha, p.mid(arroba + 1));
        } else {
            palavras[ficam++] = p;
        }
    }
    palavras.resize(ficam);
    if (m.mudouEm && m.mudouEm <= m.versao)
        falha(linha, QStringLiteral("mudança anterior à versão em que surgiu"));
}

// "NOME TIPO [marcas...] | rotulo | exibicao"
Coluna leColuna(int linha, QStringView resto, bool comOrigem)
{
    const qsizetype barra1 = resto.indexOf(QLatin1Char('|'));
    const qsizetype barra2 = barra1 < 0 ? -1 : resto.indexOf(QLatin1Char('|'), barra1 + 1);
    if (barra2 < 0 || resto.indexOf(QLatin1Char('|'), barra2 + 1) >= 0)
        falha(linha, QStringLiteral("coluna sem rótulo e exibição: ") + resto.toString());
    Marcas marcas;
    Palavras palavras = separaPalavras(resto.left(barra1));
    separaMarcas(linha, palavras, marcas);
    if (palavras.size() < 2)
        falha(linha, QStringLiteral("coluna sem tipo: ") + resto.toString());
    Coluna c;
    c.versao = marcas.versao;
    if (marcas.mudouEm) {
        Coluna antiga;
        if (!leTipo(marcas.antes, antiga))
            falha(linha, QStringLiteral("tipo anterior desconhecido: ") + marcas.antes);
        c.tipoAntes = marcas.antes;
        c.tipoMudouEm = marcas.mudouEm;
    }
    c.nome = palavras[0].toString();
    if (!leTipo(palavras[1], c))
        falha(linha, QStringLiteral("tipo desconhecido: ") + palavras[1].toString());
    qsizetype i = 2;
    if (comOrigem) {
        if (palavras.size() < 3)
            falha(linha, QStringLiteral("coluna juntada sem origem: ") + resto.toString());
        c.origem = palavras[i++].toString();
    }
    for (; i < palavras.size(); ++i) {
        const QStringView p = palavras[i];
        if (p == QLatin1String("banco"))
            c.atribuidaPeloBanco = true;
        else if (p == QLatin1String("fora"))
            c.foraDosComandos = true;
        else if (p.startsWith(QLatin1String("gerador=")))
            c.gerador = p.mid(8).toString().toUpper();
        else
            falha(linha, QStringLiteral("marca desconhecida: ") + p.toString());
    }
    c.rotulo = resto.mid(barra1 + 1, barra2 - barra1 - 1).trimmed().toString();
    c.exibicao = resto.mid(barra2 + 1).trimmed().toString();
    return c;
}


// The text after a line's first word, split into words, with its version marks taken off.
QStringList palavrasComMarcas(int linha, QStringView resto, Marcas &m)
{
    Palavras palavras = separaPalavras(resto);
    separaMarcas(linha, palavras, m);
    QStringList r;
    r.reserve(palavras.size());
    for (const QStringView p : palavras)
        r << p.toString();
    return r;
}

// "comandos inserir modificar excluir atualizar": the statements of the table's dataset.
int leComandos(int linha, QStringView resto)
{
    int comandos = 0;
    for (const QStringView c : separaPalavras(resto)) {
        if (c == QLatin1String("inserir"))
            comandos |= Inserir;
        else if (c == QLatin1String("modificar"))
            comandos |= Modificar;
        else if (c == QLatin1String("excluir"))
            comandos |= Excluir;
        else if (c == QLatin1String("atualizar"))
            comandos |= Atualizar;
        else
            falha(linha, QStringLiteral("comando desconhecido: ") + c.toString());
    }
    return comandos;
}

// The lines that declare a table's indexes, orders, number index and data migrations.
bool leIndiceOuMigracao(int linha, QStringView palavra, QStringView resto, Tabela &t)
{
    Marcas m;
    if (palavra == QLatin1String("indice")) {
        const QStringList def = palavrasComMarcas(linha, resto, m);
        t.indices.append(def.join(QString()).toUpper());
        t.historiaIndices.append({std::max(m.versao, t.versao), m.antes, m.mudouEm});
    } else if (palavra == QLatin1String("ordem")) {
        const QStringList def = palavrasComMarcas(linha, resto, m);
        if (m.mudouEm)
            falha(linha, QStringLiteral("ordem com forma anterior: ") + resto.toString());
        t.ordens.append(OrdemNormalizada(def.join(QLatin1Char(' '))));
        t.historiaOrdens.append({std::max(m.versao, t.versao), QString(), 0});
    } else if (palavra == QLatin1String("expressao")) {
        // expressao [desc] EXPRESSION [versao=N]
        QStringList def = palavrasComMarcas(linha, resto, m);
        Tabela::IndiceExpressao e;
        if (!def.isEmpty() && def.first() == QLatin1String("desc")) {
            e.descendente = true;
            def.removeFirst();
        }
        if (def.isEmpty() || m.mudouEm)
            falha(linha, QStringLiteral("expressao inválida: ") + resto.toString());
        e.expressao = def.join(QLatin1Char(' '));
        e.versao = std::max(m.versao, t.versao);
        t.expressoes.append(e);
    } else if (palavra == QLatin1String("numero")) {
        // numero COLUNA quando CONDICAO [versao=N]
        const QStringList def = palavrasComMarcas(linha, resto, m);
        if (def.size() < 3 || def[1] != QLatin1String("quando") || m.mudouEm || !t.colunaNumero.isEmpty())
            falha(linha, QStringLiteral("numero inválido: ") + resto.toString());
        t.colunaNumero = def[0].toUpper();
        t.condicaoNumero = def.mid(2).join(QLatin1Char(' '));
        t.versaoNumero = std::max(m.versao, t.versao);
    } else if (palavra == QLatin1String("dados")) {
        // dados COLUNA FUNCAO versao=N: a data migration of a column already declared, of a
        // version later than the column's.
        const QStringList def = palavrasComMarcas(linha, resto, m);
        const Coluna *c = def.size() == 2 ? t.coluna(def[0]) : nullptr;
        if (!c || m.mudouEm || m.versao <= c->versao || !MigracaoPorNome(def[1]))
            falha(linha, QStringLiteral("migração de dados inválida: ") + resto.toString());
        t.migracoes.append({c->nome, def[1], m.versao});
    } else if (palavra == QLatin1String("marca")) {
        // marca COLUNA TABELA.COLUNA COLUNA [versao=N]
        const QStringList def = palavrasComMarcas(linha, resto, m);
        const QStringList de = def.size() == 3 ? def[1].toUpper().split(QLatin1Char('.')) : QStringList();
        if (de.size() != 2 || m.mudouEm)
            falha(linha, QStringLiteral("marca inválida: ") + resto.toString());
        t.marcas.append({def[0].toUpper(), de[0], de[1], def[2].toUpper(), std::max(m.versao, t.versao)});
    } else {
        return false;
    }
    return true;
}

// A line inside a table's block (columns first: most lines are).
void leLinhaDaTabela(int linha, QStringView palavra, QStringView resto, Tabela &t)
{
    if (palavra == QLatin1String("coluna")) {
        t.colunas.append(leColuna(linha, resto, false));
        // A column of a table came with it, at the earliest.
        t.colunas.last().versao = std::max(t.colunas.last().versao, t.versao);
    } else if (palavra == QLatin1String("modulo"))
        t.modulo = resto.toString();
    else if (palavra == QLatin1String("dataset"))
        t.dataset = resto.toString();
    else if (palavra == QLatin1String("transacao"))
        t.transacao = resto.toString();
    else if (palavra == QLatin1String("select"))
        t.selectPadrao += (t.selectPadrao.isEmpty() ? QString() : QStringLiteral("\n")) + resto.toString();
    else if (palavra == QLatin1String("chave"))
        t.chave = resto.toString().toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    else if (palavra == QLatin1String("guarda"))
        t.guarda = true;
    else if (palavra == QLatin1String("umalinha"))
        t.umaLinha = true;
    else if (palavra == QLatin1String("carimbada"))
        t.carimbada = true;
    else if (palavra == QLatin1String("sem-indice-chave"))
        t.indiceChave = false;
    else if (palavra == QLatin1String("comandos"))
        t.comandos |= leComandos(linha, resto);
    else if (palavra == QLatin1String("calculada"))
        t.calculadas.append(leColuna(linha, resto, false));
    else if (palavra == QLatin1String("juntada"))
        t.juntadas.append(leColuna(linha, resto, true));
    else if (palavra == QLatin1String("nomes")) {
        const QStringList partes = resto.toString().toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QStringList de = partes.value(0).split(QLatin1Char('.'));
        if (partes.isEmpty() || partes.size() > 2 || de.size() != 2 || de[0].isEmpty() || de[1].isEmpty())
            falha(linha, QStringLiteral("nomes sem TABELA.COLUNA [CLASSE]: ") + resto.toString());
        t.nomesDeTabela = de[0];
        t.nomesDeColuna = de[1];
        t.nomesDeClasse = partes.value(1);
    } else if (palavra == QLatin1String("trigramas"))
        t.trigramasDe = resto.trimmed().toString().toUpper();
    else if (!leIndiceOuMigracao(linha, palavra, resto, t))
        falha(linha, QStringLiteral("palavra desconhecida: ") + palavra.toString());
}

// The catalogue's lines as written: tables with their columns, generators, the row version.
// Read as views into the text: only what the catalogue keeps becomes a string of its own.
void leLinhas(const QString &texto, Catalogo &cat, int &versaoColunaVersao)
{
    Tabela *t = nullptr;
    int numLinha = 0;
    for (qsizetype inicio = 0; inicio < texto.size();) {
        qsizetype fim = texto.indexOf(QLatin1Char('\n'), inicio);
        if (fim < 0)
            fim = texto.size();
        const QStringView linha = QStringView(texto).mid(inicio, fim - inicio).trimmed();
        inicio = fim + 1;
        ++numLinha;
        if (linha.isEmpty() || linha.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype esp = linha.indexOf(QLatin1Char(' '));
        const QStringView palavra = esp < 0 ? linha : linha.left(esp);
        const QStringView resto = esp < 0 ? QStringView() : linha.mid(esp + 1).trimmed();
        Marcas m;
        if (t && palavra == QLatin1String("coluna")) {
            leLinhaDaTabela(numLinha, palavra, resto, *t);
        } else if (palavra == QLatin1String("tabela")) {
            const QStringList nome = palavrasComMarcas(numLinha, resto, m);
            if (nome.size() != 1 || cat.porNome.contains(nome[0].toUpper()) || m.mudouEm)
                falha(numLinha, QStringLiteral("tabela sem nome ou repetida: ") + resto.toString());
            cat.tabelas.append(Tabela());
            t = &cat.tabelas.last();
            t->nome = nome[0].toUpper();
            t->versao = m.versao;
            cat.porNome.insert(t->nome, cat.tabelas.size() - 1);
        } else if (palavra == QLatin1String("gerador")) {
            cat.geradoresDoPrograma.append(resto.toString().toUpper());
        } else if (palavra == QLatin1String("versao-linha")) {
            const QStringList nome = palavrasComMarcas(numLinha, resto, m);
            if (nome.size() != 1 || !cat.colunaVersao.isEmpty() || m.mudouEm)
                falha(numLinha, QStringLiteral("versão da linha sem nome ou repetida: ") + resto.toString());
            cat.colunaVersao = nome[0].toUpper();
            versaoColunaVersao = m.versao;
        } else if (!t) {
            falha(numLinha, QStringLiteral("linha fora de uma tabela: ") + linha.toString());
        } else {
            leLinhaDaTabela(numLinha, palavra, resto, *t);
        }
    }
}

// Every guarded table gets the row version, after its own columns.
void acrescentaVersaoDaLinha(Catalogo &cat, int versaoColunaVersao)
{
    if (cat.colunaVersao.isEmpty())
        return;
    for (Tabela &tab : cat.tabelas) {
        if (!tab.guarda)
            continue;
        if (tab.coluna(cat.colunaVersao))
            throw std::logic_error(("coluna de versão da linha repetida: " + tab.nome).toStdString());
        Coluna c;
        c.nome = cat.colunaVersao;
        c.tipo = TipoColuna::BigInt;
        c.versaoDaLinha = true;
        c.versao = std::max(versaoColunaVersao, tab.versao);
        tab.colunas.append(c);
    }
}

// Each form of an index names only columns the schema had when it took that form.
void confereIndices(const Tabela &tab)
{
    for (int n = 0; n < tab.indices.size(); ++n) {
        const Tabela::Historia &h = tab.historiaIndices[n];
        const QList<QPair<QString, int>> formas = {{tab.indices[n], h.mudouEm ? h.mudouEm : h.versao},
                                                   {h.antes, h.versao}};
        for (const auto &forma : formas)
            for (const QString &k : forma.first.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const Coluna *c = tab.coluna(k);
                if (!c)
                    throw std::logic_error(("índice fora das colunas: " + tab.nome + "." + k).toStdString());
                if (c->versao > forma.second)
                    throw std::logic_error(("índice anterior à sua coluna: " + tab.nome + "." + k).toStdString());
            }
    }
}

// Whether a column of a table of names (or of its trigrams) is of the type of the column it
// copies.
bool mesmoTipo(const Coluna *a, const Coluna *b)
{
    return a && b && a->tipo == b->tipo && a->tamanho == b->tamanho;
}

// A table of names: a column NOME of its column's type (then, by class, CLASSE of the class
// column's type), no key, made with or after the table and columns it follows.
void confereTabelaDeNomes(const Catalogo &cat, const Tabela &tab)
{
    const auto de = cat.porNome.find(tab.nomesDeTabela);
    const Tabela *origem = de == cat.porNome.end() ? nullptr : &cat.tabelas[de.value()];
    const Coluna *c = origem ? origem->coluna(tab.nomesDeColuna) : nullptr;
    const Coluna *classe = origem && !tab.nomesDeClasse.isEmpty() ? origem->coluna(tab.nomesDeClasse) : nullptr;
    const int colunas = tab.nomesDeClasse.isEmpty() ? 1 : 2;
    const bool texto = c && (c->tipo == TipoColuna::VarChar || c->tipo == TipoColuna::Char);
    if (!texto || tab.colunas.size() != colunas || tab.colunas[0].nome != QLatin1String("NOME")
        || !mesmoTipo(&tab.colunas[0], c) || !tab.chave.isEmpty() || origem->versao > tab.versao
        || c->versao > tab.versao || !tab.dataset.isEmpty()
        || (colunas == 2
            && (tab.colunas[1].nome != QLatin1String("CLASSE") || !mesmoTipo(&tab.colunas[1], classe)
                || classe->versao > tab.versao)))
        throw std::logic_error(("tabela de nomes inválida: " + tab.nome).toStdString());
}

// The trigrams of a table of names: TRIGRAMA, then CLASSE for names by class, and NOME, of
// the names' types, no key, made with or after the names.
void confereTabelaDeTrigramas(const Catalogo &cat, const Tabela &tab)
{
    const auto de = cat.porNome.find(tab.trigramasDe);
    const Tabela *nomes = de == cat.porNome.end() ? nullptr : &cat.tabelas[de.value()];
    const Coluna *tri = tab.coluna(QStringLiteral("TRIGRAMA"));
    const Coluna *nome = tab.coluna(QStringLiteral("NOME"));
    const bool porClasse = nomes && !nomes->nomesDeClasse.isEmpty();
    const Coluna *classe = tab.coluna(QStringLiteral("CLASSE"));
    if (!nomes || nomes->nomesDeTabela.isEmpty() || tab.colunas.size() != (porClasse ? 3 : 2) || !tri || !nome
        || tri->tipo != TipoColuna::VarChar || tri->tamanho != 3 || !mesmoTipo(nome, nomes->coluna(QStringLiteral("NOME")))
        || (porClasse && !mesmoTipo(classe, nomes->coluna(QStringLiteral("CLASSE")))) || !tab.chave.isEmpty()
        || nomes->versao > tab.versao || !tab.dataset.isEmpty())
        throw std::logic_error(("tabela de trigramas inválida: " + tab.nome).toStdString());
}

// A mark: a small integer of its table out of the statements, made with or after the columns
// it compares, which are of one type; its table has the row version that marking leaves alone.
void confereMarca(const Catalogo &cat, const Tabela &tab, const Tabela::Marca &m)
{
    const auto de = cat.porNome.find(m.deTabela);
    const Tabela *origem = de == cat.porNome.end() ? nullptr : &cat.tabelas[de.value()];
    const Coluna *marca = tab.coluna(m.coluna);
    const Coluna *daqui = tab.coluna(m.colunaDaqui);
    const Coluna *dela = origem ? origem->coluna(m.deColuna) : nullptr;
    const Coluna *versao = ColunaVersaoDaLinha(tab);
    if (!marca || !daqui || !dela || !versao || versao->versao > m.versao || marca->tipo != TipoColuna::SmallInt
        || !marca->foraDosComandos
        || marca->versao != m.versao || daqui->versao > m.versao || dela->versao > m.versao
        || origem->versao > m.versao || daqui->tipo != dela->tipo || daqui->tamanho != dela->tamanho)
        throw std::logic_error(("marca inválida: " + tab.nome + "." + m.coluna).toStdString());
}

// Checks that catch a mistyped catalogue at the first use rather than in the database.
void confereTabela(const Catalogo &cat, const Tabela &tab)
{
    if (tab.colunas.isEmpty())
        throw std::logic_error(("tabela sem colunas: " + tab.nome).toStdString());
    for (const QString &k : tab.chave)
        if (!tab.coluna(k))
            throw std::logic_error(("chave fora das colunas: " + tab.nome + "." + k).toStdString());
    confereIndices(tab);
    for (const QString &o : tab.ordens)
        ExpressaoOrdem(tab, o);   // throws on a column it cannot order by
    if ((tab.guarda || tab.carimbada) && (!tab.coluna(QStringLiteral("UDHUM")) || !tab.coluna(QStringLiteral("FLAG"))))
        throw std::logic_error(("tabela carimbada sem UDHUM/FLAG: " + tab.nome).toStdString());
    if ((tab.comandos & (Modificar | Excluir)) && tab.chave.isEmpty() && !tab.umaLinha)
        throw std::logic_error(("tabela sem chave para modificar/excluir: " + tab.nome).toStdString());
    if (!tab.nomesDeTabela.isEmpty())
        confereTabelaDeNomes(cat, tab);
    if (!tab.trigramasDe.isEmpty())
        confereTabelaDeTrigramas(cat, tab);
    for (const Tabela::Marca &m : tab.marcas)
        confereMarca(cat, tab, m);
}

// The highest version a table names: its own, its columns', its indexes', orders' and
// expressions', its number's, its data migrations'.
int versaoMaisAlta(const Tabela &tab)
{
    int v = tab.versao;
    for (const Coluna &c : tab.colunas)
        v = std::max({v, c.versao, c.tipoMudouEm});
    for (const Tabela::Historia &h : tab.historiaIndices + tab.historiaOrdens)
        v = std::max({v, h.versao, h.mudouEm});
    for (const Tabela::IndiceExpressao &e : tab.expressoes)
        v = std::max(v, e.versao);
    if (!tab.colunaNumero.isEmpty())
        v = std::max(v, tab.versaoNumero);
    for (const Tabela::Migracao &m : tab.migracoes)
        v = std::max(v, m.versao);
    return v;
}

Catalogo carrega()
{
    iniciaRecursosSchema();
    QFile arq(QStringLiteral(":/schema/catalogo.txt"));
    if (!arq.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::logic_error("catálogo do banco ausente dos recursos do programa");
    QString texto = QString::fromUtf8(arq.readAll());
    if (texto.startsWith(QChar(0xFEFF)))   // a byte-order mark, as an editor may leave it
        texto.remove(0, 1);

    Catalogo cat;
    int versaoColunaVersao = 1;
    leLinhas(texto, cat, versaoColunaVersao);
    acrescentaVersaoDaLinha(cat, versaoColunaVersao);
    for (int i = 0; i < cat.tabelas.size(); ++i) {
        const Tabela &tab = cat.tabelas[i];
        confereTabela(cat, tab);
        if (!tab.dataset.isEmpty())
            cat.porDataset.insert(tab.dataset.toUpper(), i);
        cat.versaoAtual = std::max(cat.versaoAtual, versaoMaisAlta(tab));
    }
    return cat;
}

const Catalogo &catalogo()
{
    static const Catalogo cat = carrega();
    return cat;
}

QStringList nomesColunas(const Tabela &t, const QString &prefixo)
{
    QStringList r;
    for (const Coluna &c : t.colunas)
        if (!c.foraDosComandos && !c.versaoDaLinha)
            r << prefixo + c.nome;
    return r;
}

// The condition that names the row: the key with its old values (modify and delete, with
// the stamp guard where the table has it) or its new values (refresh).
QString condicao(const Tabela &t, bool valoresAntigos)
{
    QStringList termos;
    const QString p = valoresAntigos ? QStringLiteral(":OLD_") : QStringLiteral(":");
    for (const QString &k : t.chave)
        termos << k + QStringLiteral(" = ") + p + k;
    if (valoresAntigos && t.guarda) {
        termos << QStringLiteral("UDHUM = :OLD_UDHUM");
        termos << QStringLiteral("FLAG = :OLD_FLAG");
        if (const Coluna *v = ColunaVersaoDaLinha(t))
            termos << v->nome + QStringLiteral(" = :OLD_") + v->nome;
    }
    return termos.join(QStringLiteral(" and "));
}

} // namespace

QString OrdemNormalizada(const QString &ordem)
{
    QStringList partes;
    for (const QString &p : ordem.split(QLatin1Char(','))) {
        QStringList palavras = p.trimmed().toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (palavras.size() == 2 && palavras[1] == QLatin1String("ASC"))
            palavras.removeLast();
        partes << palavras.join(QLatin1Char(' '));
    }
    return partes.join(QLatin1Char(','));
}

const Coluna *Tabela::coluna(const QString &nomeColuna) const
{
    for (const Coluna &c : colunas)
        if (c.nome.compare(nomeColuna, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const QList<Tabela> &TabelasDoCatalogo()
{
    return catalogo().tabelas;
}

const Tabela *TabelaDoCatalogo(const QString &nome)
{
    const Catalogo &cat = catalogo();
    auto it = cat.porNome.find(nome.trimmed().toUpper());
    return it == cat.porNome.end() ? nullptr : &cat.tabelas[it.value()];
}

const Tabela *TabelaDeNomes(const QString &tabela, const QString &coluna, const QString &classe)
{
    const QString t = tabela.trimmed().toUpper();
    const QString c = coluna.trimmed().toUpper();
    const QString k = classe.trimmed().toUpper();
    for (const Tabela &n : TabelasDoCatalogo())
        if (n.nomesDeTabela == t && n.nomesDeColuna == c && n.nomesDeClasse == k)
            return &n;
    return nullptr;
}

QString GatilhoDeNomes(const Tabela &nomes)
{
    return (QStringLiteral("TG_") + nomes.nome).left(31);
}

QString DdlGatilhoNomes(const Tabela &nomes)
{
    // A name is written once with its exact spelling: texts that differ only in trailing
    // blanks compare equal, but a search by part of the name tells them apart.  By class, once
    // per class its rows have had (a row given another class writes its name in that one).
    if (!nomes.nomesDeClasse.isEmpty())
        return QStringLiteral(
                   "CREATE TRIGGER %1 FOR %2 ACTIVE AFTER INSERT OR UPDATE POSITION 10 AS\n"
                   "BEGIN\n"
                   "  IF (NEW.%3 IS NOT NULL AND NEW.%5 IS NOT NULL\n"
                   "      AND (INSERTING OR OLD.%3 IS NULL OR NEW.%3 <> OLD.%3 OR CHAR_LENGTH(NEW.%3) <> CHAR_LENGTH(OLD.%3)\n"
                   "           OR OLD.%5 IS NULL OR NEW.%5 <> OLD.%5)\n"
                   "      AND NOT EXISTS (SELECT 1 FROM %4 WHERE CLASSE = NEW.%5 AND NOME = NEW.%3\n"
                   "                      AND CHAR_LENGTH(NOME) = CHAR_LENGTH(NEW.%3))) THEN\n"
                   "    INSERT INTO %4 (NOME, CLASSE) VALUES (NEW.%3, NEW.%5);\n"
                   "END")
            .arg(GatilhoDeNomes(nomes), nomes.nomesDeTabela, nomes.nomesDeColuna, nomes.nome, nomes.nomesDeClasse);
    return QStringLiteral(
               "CREATE TRIGGER %1 FOR %2 ACTIVE AFTER INSERT OR UPDATE POSITION 10 AS\n"
               "BEGIN\n"
               "  IF (NEW.%3 IS NOT NULL\n"
               "      AND (INSERTING OR OLD.%3 IS NULL OR NEW.%3 <> OLD.%3 OR CHAR_LENGTH(NEW.%3) <> CHAR_LENGTH(OLD.%3))\n"
               "      AND NOT EXISTS (SELECT 1 FROM %4 WHERE NOME = NEW.%3 AND CHAR_LENGTH(NOME) = CHAR_LENGTH(NEW.%3))) THEN\n"
               "    INSERT INTO %4 (NOME) VALUES (NEW.%3);\n"
               "END")
        .arg(GatilhoDeNomes(nomes), nomes.nomesDeTabela, nomes.nomesDeColuna, nomes.nome);
}

QString SqlPreencheNomes(const Tabela &nomes)
{
    // Grouped by the length too, so that names differing only in trailing blanks each stay.
    if (!nomes.nomesDeClasse.isEmpty())
        return QStringLiteral("INSERT INTO %1 (NOME, CLASSE) SELECT %2, %4 FROM %3 WHERE %2 IS NOT NULL AND %4 IS NOT NULL "
                              "GROUP BY %2, CHAR_LENGTH(%2), %4")
            .arg(nomes.nome, nomes.nomesDeColuna, nomes.nomesDeTabela, nomes.nomesDeClasse);
    return QStringLiteral("INSERT INTO %1 (NOME) SELECT %2 FROM %3 WHERE %2 IS NOT NULL GROUP BY %2, CHAR_LENGTH(%2)")
        .arg(nomes.nome, nomes.nomesDeColuna, nomes.nomesDeTabela);
}

const Tabela *TabelaDoDataset(const QString &dataset)
{
    const Catalogo &cat = catalogo();
    auto it = cat.porDataset.find(dataset.trimmed().toUpper());
    return it == cat.porDataset.end() ? nullptr : &cat.tabelas[it.value()];
}

QString GeradorDaColuna(const Tabela &t, const Coluna &c)
{
    return QStringLiteral("GEN_%1_%2").arg(t.nome, c.nome.toUpper());
}

QString GatilhoDaColuna(const Tabela &t, const Coluna &c)
{
    return QStringLiteral("TG_%1_%2").arg(t.nome, c.nome.toUpper());
}

QString ColunaVersaoLinha()
{
    return catalogo().colunaVersao;
}

QString GeradorVersaoLinha()
{
    return ColunaVersaoLinha().isEmpty() ? QString() : QStringLiteral("GEN_") + ColunaVersaoLinha();
}

const Coluna *ColunaVersaoDaLinha(const Tabela &t)
{
    for (const Coluna &c : t.colunas)
        if (c.versaoDaLinha)
            return &c;
    return nullptr;
}

QString GatilhoVersaoLinha(const Tabela &t)
{
    return QStringLiteral("TV_") + t.nome;
}

// Every insert and every update of the row draws a new version from the one generator (a
// generator's values are never given twice, whatever rolls back), so a row deleted and
// written again under the same key never takes a version an old screen still holds.
QString DdlGatilhoVersaoLinha(const Tabela &t)
{
    const Coluna *v = ColunaVersaoDaLinha(t);
    if (!v)
        return {};
    return QStringLiteral("CREATE TRIGGER %1 FOR %2\nACTIVE BEFORE INSERT OR UPDATE POSITION 32000\nAS\n"
                          "BEGIN\n  NEW.%3 = NEXT VALUE FOR %4;\nEND")
        .arg(GatilhoVersaoLinha(t), t.nome, v->nome, GeradorVersaoLinha());
}

QString GatilhoDaMarca(const Tabela &t, const Tabela::Marca &m)
{
    return QStringLiteral("TM_%1_%2").arg(t.nome, m.coluna).left(31);
}

QString GatilhoDaMarcaNaOrigem(const Tabela &t, const Tabela::Marca &m)
{
    return QStringLiteral("TMO_%1_%2").arg(t.nome, m.coluna).left(31);
}

namespace {

// What the trigger on the other table sets in the transaction while it marks rows: the
// marked table's own trigger then gives the row back its version.
QString contextoDaMarca(const Tabela &t, const Tabela::Marca &m)
{
    return QStringLiteral("'%1.%2'").arg(t.nome, m.coluna);
}

// The statement (one line) run with the marked table's trigger letting the mark through: the
// context set around it, and cleared also when it fails.
QString marcando(const Tabela &t, const Tabela::Marca &m, const QString &comando, const QString &margem)
{
    QString r;
    for (const QString &linha : {QStringLiteral("RDB$SET_CONTEXT('USER_TRANSACTION', 'VX_MARCA', %1);").arg(contextoDaMarca(t, m)),
                                 comando, QStringLiteral("RDB$SET_CONTEXT('USER_TRANSACTION', 'VX_MARCA', NULL);"),
                                 QStringLiteral("WHEN ANY DO"), QStringLiteral("BEGIN"),
                                 QStringLiteral("  RDB$SET_CONTEXT('USER_TRANSACTION', 'VX_MARCA', NULL);"),
                                 QStringLiteral("  EXCEPTION;"), QStringLiteral("END")})
        r += margem + linha + QLatin1Char('\n');
    return r;
}

} // namespace

// On the marked table, after the row-version trigger: a row written by the mark's own update
// keeps its version (nothing a screen shows changed); a row inserted, or whose column changed,
// gets its mark from the rows there are; any other update keeps the mark it had.
QString DdlGatilhoDaMarca(const Tabela &t, const Tabela::Marca &m)
{
    return QStringLiteral("CREATE TRIGGER %1 FOR %2\nACTIVE BEFORE INSERT OR UPDATE POSITION 32001\nAS\n"
                          "BEGIN\n"
                          "  IF (UPDATING AND RDB$GET_CONTEXT('USER_TRANSACTION', 'VX_MARCA') = %3) THEN\n"
                          "    NEW.%4 = OLD.%4;\n"
                          "  ELSE IF (INSERTING OR NEW.%5 IS DISTINCT FROM OLD.%5) THEN\n"
                          "    NEW.%6 = IIF(EXISTS(SELECT 1 FROM %7 WHERE %8 = NEW.%5), 1, 0);\n"
                          "  ELSE\n"
                          "    NEW.%6 = OLD.%6;\n"
                          "END")
        .arg(GatilhoDaMarca(t, m), t.nome, contextoDaMarca(t, m), ColunaVersaoDaLinha(t)->nome, m.colunaDaqui, m.coluna,
             m.deTabela, m.deColuna);
}

// On the other table: a row written marks the rows it points at.  An update that keeps the
// column finds them marked already and writes nothing.
QString DdlGatilhoDaMarcaNaOrigem(const Tabela &t, const Tabela::Marca &m)
{
    const QString marca = QStringLiteral("UPDATE %1 SET %2 = 1 WHERE %3 = NEW.%4 AND %2 IS DISTINCT FROM 1;")
                              .arg(t.nome, m.coluna, m.colunaDaqui, m.deColuna);
    return QStringLiteral("CREATE TRIGGER %1 FOR %2\nACTIVE AFTER INSERT OR UPDATE POSITION 0\nAS\n"
                          "BEGIN\n"
                          "  IF (NEW.%3 IS NOT NULL) THEN\n"
                          "  BEGIN\n"
                          "%4"
                          "  END\n"
                          "END")
        .arg(GatilhoDaMarcaNaOrigem(t, m), m.deTabela, m.deColuna, marcando(t, m, marca, QStringLiteral("    ")));
}

// As the trigger on the other table marks rows: the marked table's own trigger, where it is
// there already (an upgrade stopped halfway, a hand's work), lets the mark through and keeps
// the row's version.
QString SqlPreencheMarca(const Tabela &t, const Tabela::Marca &m)
{
    const QString preenche = QStringLiteral("UPDATE %1 SET %2 = IIF(EXISTS(SELECT 1 FROM %3 WHERE %4 = %1.%5), 1, 0);")
                                 .arg(t.nome, m.coluna, m.deTabela, m.deColuna, m.colunaDaqui);
    return QStringLiteral("EXECUTE BLOCK AS\nBEGIN\n") + marcando(t, m, preenche, QStringLiteral("  ")) + QStringLiteral("END");
}

QStringList Geradores()
{
    QStringList r = catalogo().geradoresDoPrograma;
    if (!catalogo().colunaVersao.isEmpty())
        r << GeradorVersaoLinha();
    for (const Tabela &t : TabelasDoCatalogo())
        for (const Coluna &c : t.colunas)
            if (c.atribuidaPeloBanco)
                r << GeradorDaColuna(t, c);
    return r;
}

QString SqlInsert(const Tabela &t)
{
    if (!(t.comandos & Inserir))
        return {};
    return QStringLiteral("insert into %1\n  (%2)\nvalues\n  (%3)")
        .arg(t.nome, nomesColunas(t, QString()).join(QStringLiteral(", ")),
             nomesColunas(t, QStringLiteral(":")).join(QStringLiteral(", ")));
}

QString SqlModify(const Tabela &t)
{
    if (!(t.comandos & Modificar))
        return {};
    QStringList sets;
    for (const QString &c : nomesColunas(t, QString()))
        sets << c + QStringLiteral(" = :") + c;
    QString sql = QStringLiteral("update %1 set\n  %2").arg(t.nome, sets.join(QStringLiteral(",\n  ")));
    if (!t.umaLinha)
        sql += QStringLiteral("\nwhere\n  ") + condicao(t, true);
    return sql;
}

QString SqlDelete(const Tabela &t)
{
    if (!(t.comandos & Excluir))
        return {};
    return QStringLiteral("delete from %1\nwhere\n  %2").arg(t.nome, condicao(t, true));
}

QString SqlRefresh(const Tabela &t)
{
    if (!(t.comandos & Atualizar))
        return {};
    QStringList lidas = nomesColunas(t, QString());
    if (const Coluna *v = ColunaVersaoDaLinha(t))
        lidas << v->nome;
    QString sql = QStringLiteral("select\n  %1\nfrom %2")
                      .arg(lidas.join(QStringLiteral(", ")), t.nome);
    if (!t.umaLinha && !t.chave.isEmpty())
        sql += QStringLiteral("\nwhere\n  ") + condicao(t, false);
    return sql;
}

QString TipoSql(const Coluna &c)
{
    switch (c.tipo) {
    case TipoColuna::VarChar:
        return QStringLiteral("VARCHAR(%1) CHARACTER SET UTF8").arg(c.tamanho);
    case TipoColuna::Char:
        return QStringLiteral("CHAR(%1) CHARACTER SET UTF8").arg(c.tamanho);
    case TipoColuna::Integer:
        return QStringLiteral("INTEGER");
    case TipoColuna::SmallInt:
        return QStringLiteral("SMALLINT");
    case TipoColuna::BigInt:
        return QStringLiteral("BIGINT");
    case TipoColuna::Numeric:
        return QStringLiteral("NUMERIC(%1,%2)").arg(c.precisao).arg(c.escala);
    case TipoColuna::Double:
        return QStringLiteral("DOUBLE PRECISION");
    case TipoColuna::Date:
        return QStringLiteral("DATE");
    case TipoColuna::Time:
        return QStringLiteral("TIME");
    case TipoColuna::Timestamp:
        return QStringLiteral("TIMESTAMP");
    case TipoColuna::Blob:
        return QStringLiteral("BLOB SUB_TYPE TEXT CHARACTER SET UTF8");
    }
    return {};
}

// Before-insert trigger of a column assigned by the database: fills it from its generator
// when the insert leaves it empty.  A code given explicitly (a seed row, an import) moves
// the generator past it, so that later codes are still higher than every code in the table.
QString DdlGatilho(const Tabela &t, const Coluna &c)
{
    const QString g = GeradorDaColuna(t, c);
    const QString n = QStringLiteral("NEW.") + c.nome;
    const bool texto = c.tipo == TipoColuna::VarChar || c.tipo == TipoColuna::Char;
    QString corpo;
    if (texto) {
        corpo = QStringLiteral(
                    "  IF (%1 IS NULL OR TRIM(%1) = '') THEN\n"
                    "    %1 = NEXT VALUE FOR %2;\n"
                    "  ELSE IF (TRIM(%1) SIMILAR TO '[0-9]{1,18}') THEN\n"
                    "  BEGIN\n"
                    "    ATUAL = GEN_ID(%2, 0);\n"
                    "    IF (CAST(TRIM(%1) AS BIGINT) > ATUAL) THEN\n"
                    "      ATUAL = GEN_ID(%2, CAST(TRIM(%1) AS BIGINT) - ATUAL);\n"
                    "  END\n")
                    .arg(n, g);
    } else {
        corpo = QStringLiteral(
                    "  IF (%1 IS NULL) THEN\n"
                    "    %1 = NEXT VALUE FOR %2;\n"
                    "  ELSE\n"
                    "  BEGIN\n"
                    "    ATUAL = GEN_ID(%2, 0);\n"
                    "    IF (%1 > ATUAL) THEN\n"
                    "      ATUAL = GEN_ID(%2, %1 - ATUAL);\n"
                    "  END\n")
                    .arg(n, g);
    }
    return QStringLiteral("CREATE TRIGGER %1 FOR %2\nACTIVE BEFORE INSERT POSITION 0\nAS\n"
                          "DECLARE VARIABLE ATUAL BIGINT;\nBEGIN\n%3END")
        .arg(GatilhoDaColuna(t, c), t.nome, corpo);
}


int VersaoAtual()
{
    return catalogo().versaoAtual;
}

Coluna ColunaNaVersao(const Coluna &c, int versao)
{
    Coluna r = c;
    if (c.tipoMudouEm && versao < c.tipoMudouEm) {
        leTipo(c.tipoAntes, r);
        r.tipoAntes.clear();
        r.tipoMudouEm = 0;
    }
    return r;
}

QString IndiceEsquema::sql() const
{
    const QString tipo = descendente ? QStringLiteral("CREATE DESCENDING INDEX") : QStringLiteral("CREATE INDEX");
    if (colunas.isEmpty())
        return QStringLiteral("%1 %2 ON %3 COMPUTED BY (%4)").arg(tipo, nome, tabela, expressao);
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(nome, tabela, colunas.join(QStringLiteral(", ")));
}

QList<IndiceEsquema> IndicesDoEsquema(int versao)
{
    if (versao <= 0)
        versao = VersaoAtual();
    // Row keys are indexed but never unique: a deleted row stays beside the live row that
    // may later take the same key.  An index keeps the name of its place among the table's
    // lines whatever the version, so a later index never renames an earlier one.
    QList<IndiceEsquema> r;
    for (const Tabela &t : TabelasDoCatalogo()) {
        if (t.versao > versao)
            continue;
        if (t.indiceChave && !t.chave.isEmpty())
            r.append({QStringLiteral("IX_%1_CHAVE").arg(t.nome), t.nome, t.chave, QString()});
        for (int n = 0; n < t.indices.size(); ++n) {
            const Tabela::Historia &h = t.historiaIndices[n];
            if (h.versao > versao)
                continue;
            const QString &def = h.mudouEm && versao < h.mudouEm ? h.antes : t.indices[n];
            r.append({QStringLiteral("IX_%1_%2").arg(t.nome).arg(n + 1), t.nome, def.split(QLatin1Char(',')), QString()});
        }
        for (int n = 0; n < t.ordens.size(); ++n)
            if (t.historiaOrdens[n].versao <= versao)
                r.append({QStringLiteral("IX_%1_ORDEM%2").arg(t.nome).arg(n + 1), t.nome, {}, ExpressaoOrdem(t, t.ordens[n])});
        for (int n = 0; n < t.expressoes.size(); ++n)
            if (t.expressoes[n].versao <= versao)
                r.append({QStringLiteral("IX_%1_EXPR%2").arg(t.nome).arg(n + 1), t.nome, {}, t.expressoes[n].expressao,
                          t.expressoes[n].descendente});
        if (!t.colunaNumero.isEmpty() && t.versaoNumero <= versao)
            r.append({QStringLiteral("IX_%1_NUMERO").arg(t.nome), t.nome, {}, ExpressaoNumero(t.nome), true});
    }
    return r;
}

QStringList Ddl()
{
    return Ddl(VersaoAtual());
}

QStringList Ddl(int versao)
{
    QStringList r;
    for (const QString &g : catalogo().geradoresDoPrograma)
        r << QStringLiteral("CREATE SEQUENCE ") + g;
    bool comVersao = false;
    for (const Tabela &t : TabelasDoCatalogo())
        if (const Coluna *v = ColunaVersaoDaLinha(t); v && v->versao <= versao && t.versao <= versao)
            comVersao = true;
    if (comVersao)
        r << QStringLiteral("CREATE SEQUENCE ") + GeradorVersaoLinha();
    for (const Tabela &t : TabelasDoCatalogo())
        for (const Coluna &c : t.colunas)
            if (c.atribuidaPeloBanco && c.versao <= versao)
                r << QStringLiteral("CREATE SEQUENCE ") + GeradorDaColuna(t, c);
    for (const Tabela &t : TabelasDoCatalogo()) {
        if (t.versao > versao)
            continue;
        QStringList defs;
        for (const Coluna &c : t.colunas)
            if (c.versao <= versao)
                defs << QStringLiteral("  ") + c.nome + QLatin1Char(' ') + TipoSql(ColunaNaVersao(c, versao));
        r << QStringLiteral("CREATE TABLE %1 (\n%2\n)").arg(t.nome, defs.join(QStringLiteral(",\n")));
    }
    for (const Tabela &t : TabelasDoCatalogo())
        for (const Coluna &c : t.colunas)
            if (c.atribuidaPeloBanco && c.versao <= versao)
                r << DdlGatilho(t, c);
    for (const Tabela &t : TabelasDoCatalogo()) {
        if (const Coluna *v = ColunaVersaoDaLinha(t); v && v->versao <= versao && t.versao <= versao)
            r << DdlGatilhoVersaoLinha(t);
        if (!t.nomesDeTabela.isEmpty() && t.versao <= versao)
            r << DdlGatilhoNomes(t);
        if (!t.trigramasDe.isEmpty() && t.versao <= versao)
            r << DdlGatilhoTrigramas(t);
        for (const Tabela::Marca &m : t.marcas)
            if (m.versao <= versao)
                r << DdlGatilhoDaMarca(t, m) << DdlGatilhoDaMarcaNaOrigem(t, m);
    }
    for (const IndiceEsquema &i : IndicesDoEsquema(versao))
        r << i.sql();
    return r;
}

QString ExpressaoOrdem(const Tabela &t, const QString &ordem)
{
    // Each column becomes a text of fixed length that sorts as the column does in its
    // direction, behind a mark that puts nulls first going up and last going down; the
    // texts are joined.  Text columns are padded to their length with blanks, as a
    // comparison of texts pads them; dates and integers are counted from a base.
    QStringList partes;
    for (const QString &parte : ordem.split(QLatin1Char(','))) {
        const QStringList palavras = parte.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const Coluna *c = palavras.isEmpty() ? nullptr : t.coluna(palavras[0]);
        const bool desc = palavras.size() == 2 && palavras[1] == QLatin1String("DESC");
        if (!c || palavras.size() > 2 || (palavras.size() == 2 && !desc))
            throw std::logic_error(("ordem inválida: " + t.nome + " " + ordem).toStdString());
        const QString nulo = desc ? QStringLiteral("'1'") : QStringLiteral("'0'");
        const QString valor = desc ? QStringLiteral("'0'") : QStringLiteral("'1'");
        QString texto;
        switch (c->tipo) {
        case TipoColuna::VarChar:
        case TipoColuna::Char:
            if (desc)
                throw std::logic_error(("ordem decrescente de texto: " + t.nome + " " + ordem).toStdString());
            texto = QStringLiteral("rpad(%1, %2)").arg(c->nome).arg(c->tamanho);
            break;
        case TipoColuna::Date:
            texto = QStringLiteral("lpad(%1datediff(day from date '0001-01-01' to %2), 7, '0')")
                        .arg(desc ? QStringLiteral("4000000 - ") : QString(), c->nome);
            break;
        case TipoColuna::Integer:
        case TipoColuna::SmallInt:
            texto = desc ? QStringLiteral("lpad(3000000000 - %1, 10, '0')").arg(c->nome)
                         : QStringLiteral("lpad(%1 + 3000000000, 10, '0')").arg(c->nome);
            break;
        default:
            throw std::logic_error(("ordem por coluna de tipo sem ordem de texto: " + t.nome + "." + c->nome).toStdString());
        }
        partes << QStringLiteral("iif(%1 is null, %2, %3 || %4)").arg(c->nome, nulo, valor, texto);
    }
    return partes.join(QStringLiteral(" || "));
}

QString ExpressaoPosicaoDaLinha()
{
    // The DB_KEY's eight bytes: the table's number in two, then the record number's upper
    // byte beside a spare one that stays zero, then its lower four bytes, least significant
    // first.
    return QStringLiteral("(ascii_val(substring(rdb$db_key from 5 for 1)) + 256 * ascii_val(substring(rdb$db_key from 6 for 1))"
                          " + 65536 * ascii_val(substring(rdb$db_key from 7 for 1))"
                          " + 16777216 * ascii_val(substring(rdb$db_key from 8 for 1))"
                          " + 4294967296 * (ascii_val(substring(rdb$db_key from 3 for 1))"
                          " + ascii_val(substring(rdb$db_key from 4 for 1))))");
}

QString ExpressaoNumero(const QString &tabela)
{
    const Tabela *t = schema::TabelaDoCatalogo(tabela);
    if (!t || t->colunaNumero.isEmpty())
        return QString();
    const Coluna *c = t->coluna(t->colunaNumero);
    if (!c)
        throw std::logic_error(("numero em coluna desconhecida: " + t->nome + "." + t->colunaNumero).toStdString());
    return QStringLiteral("iif(%1, lpad(trim(%2), %3, '0'), null)").arg(t->condicaoNumero, c->nome).arg(c->tamanho);
}

QString OrdemIndexada(const QString &tabela, const QString &ordem)
{
    const Tabela *t = schema::TabelaDoCatalogo(tabela);
    if (!t || t->ordens.isEmpty())
        return ordem;
    const QString normal = OrdemNormalizada(ordem);
    for (const QString &o : t->ordens)
        if (o == normal)
            return ExpressaoOrdem(*t, o);
    return ordem;
}

} // namespace vx::schema
