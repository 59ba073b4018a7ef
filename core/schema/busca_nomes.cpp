// The tables of names' trigrams and the lookup lists' searches through them (catalogo.h).

#include "core/schema/catalogo.h"

#include <stdexcept>

namespace vx::schema {

namespace {

// Whether a table of trigrams keeps its names' class beside them (TRIGRAMA, CLASSE, NOME).
bool trigramasPorClasse(const Tabela &trigramas)
{
    return trigramas.coluna(QStringLiteral("CLASSE")) != nullptr;
}

// The PSQL that writes the trigrams of the name in `nome` (an expression), each once, with
// the class in `classe` where the table keeps it: T, G and I are the caller's variables.  The
// name is taken in upper case, as the searches compare it; T is wide enough for an upper case
// longer than the name.
QString corpoTrigramas(const Tabela &trigramas, const QString &nome, const QString &classe)
{
    const bool porClasse = trigramasPorClasse(trigramas);
    return QStringLiteral("  T = UPPER(%1);\n"
                          "  I = 1;\n"
                          "  WHILE (I <= CHAR_LENGTH(T) - 2) DO\n"
                          "  BEGIN\n"
                          "    G = SUBSTRING(T FROM I FOR 3);\n"
                          "    IF (POSITION(G, T) = I) THEN\n"
                          "      INSERT INTO %2 (TRIGRAMA, NOME%3) VALUES (:G, %1%4);\n"
                          "    I = I + 1;\n"
                          "  END\n")
        .arg(nome, trigramas.nome, porClasse ? QStringLiteral(", CLASSE") : QString(),
             porClasse ? QStringLiteral(", ") + classe : QString());
}

QString variaveisTrigramas(const Tabela &trigramas, const QString &prefixo)
{
    const Coluna *nome = trigramas.coluna(QStringLiteral("NOME"));
    return QStringLiteral("%1 T VARCHAR(%2) CHARACTER SET UTF8;\n%1 G VARCHAR(3) CHARACTER SET UTF8;\n%1 I INTEGER;\n")
        .arg(prefixo)
        .arg(nome->tamanho * 3);
}

// The condition and order that walk one trigram's names (of the class VX_CLASSE where the
// table keeps classes) through the trigrams' index.
QString listaDoTrigrama(const Tabela &trigramas, const QString &trigrama)
{
    return trigramasPorClasse(trigramas)
               ? QStringLiteral("TRIGRAMA = %1 and CLASSE = :VX_CLASSE%2 order by TRIGRAMA, CLASSE, NOME")
               : QStringLiteral("TRIGRAMA = %1%2 order by TRIGRAMA, NOME");
}

// The PSQL that moves VX_ACHADO to the first name of the trigram VX_T<n> at or after (maior:
// after) VX_NOME, for each list n of the walk, one branch per list; VX_ACHADO is null when
// there is none.  One short step of the trigrams' index each.
QString passoDasListas(const Tabela &trigramas, int listas, bool maior)
{
    QString r;
    for (int n = 1; n <= listas; ++n)
        r += QStringLiteral("%1if (VX_VEZ = %2) then\n"
                            "        select first 1 NOME from %3 where %4 into :VX_ACHADO;\n")
                 .arg(n == 1 ? QStringLiteral("      ") : QStringLiteral("      else "))
                 .arg(n)
                 .arg(trigramas.nome,
                      listaDoTrigrama(trigramas, QString())
                          .arg(QStringLiteral(":VX_T%1").arg(n),
                               maior ? QStringLiteral(" and NOME > :VX_NOME") : QStringLiteral(" and NOME >= :VX_NOME")));
    return r;
}

// The block returns the columns selected ("*": every one), with their types: its output
// list, the select's column list and the variables it reads them into.
void colunasDoBloco(const Tabela &t, const QString &colunas, QStringList &retorno, QStringList &nomesSaida,
                    QStringList &destino)
{
    QList<const Coluna *> saida;
    if (colunas.trimmed() == QLatin1String("*")) {
        for (const Coluna &col : t.colunas)
            saida << &col;
    } else {
        for (const QString &nome : colunas.split(QLatin1Char(','))) {
            const Coluna *col = t.coluna(nome.trimmed());
            if (!col)
                throw std::logic_error(("busca por nomes com coluna desconhecida: " + t.nome + "." + nome).toStdString());
            saida << col;
        }
    }
    for (const Coluna *col : saida) {
        retorno << col->nome + QLatin1Char(' ') + TipoSql(*col);
        nomesSaida << col->nome;
        destino << QLatin1Char(':') + col->nome;
    }
}

} // namespace

const Tabela *TabelaDeTrigramas(const Tabela &nomes)
{
    for (const Tabela &t : TabelasDoCatalogo())
        if (t.trigramasDe == nomes.nome)
            return &t;
    return nullptr;
}

QString GatilhoDeTrigramas(const Tabela &trigramas)
{
    return (QStringLiteral("TG_") + trigramas.nome).left(31);
}

QString DdlGatilhoTrigramas(const Tabela &trigramas)
{
    // Names are only ever added to their table, one row per spelling.
    return QStringLiteral("CREATE TRIGGER %1 FOR %2 ACTIVE AFTER INSERT POSITION 10 AS\n%3BEGIN\n%4END")
        .arg(GatilhoDeTrigramas(trigramas), trigramas.trigramasDe,
             variaveisTrigramas(trigramas, QStringLiteral("DECLARE VARIABLE")),
             corpoTrigramas(trigramas, QStringLiteral("NEW.NOME"), QStringLiteral("NEW.CLASSE")));
}

QString SqlPreencheTrigramas(const Tabela &trigramas)
{
    const Coluna *classe = trigramas.coluna(QStringLiteral("CLASSE"));
    return QStringLiteral("EXECUTE BLOCK AS\nDECLARE VARIABLE N VARCHAR(%1) CHARACTER SET UTF8;\n%2%3BEGIN\n"
                          "  FOR SELECT NOME%4 FROM %5 INTO :N%6 DO\n  BEGIN\n%7  END\nEND")
        .arg(trigramas.coluna(QStringLiteral("NOME"))->tamanho)
        .arg(variaveisTrigramas(trigramas, QStringLiteral("DECLARE VARIABLE")),
             classe ? QStringLiteral("DECLARE VARIABLE C %1;\n").arg(TipoSql(*classe)) : QString(),
             classe ? QStringLiteral(", CLASSE") : QString(), trigramas.trigramasDe,
             classe ? QStringLiteral(", :C") : QString(), corpoTrigramas(trigramas, QStringLiteral(":N"), QStringLiteral(":C")));
}

QString BlocoBuscaPorNomes(const QString &tabela, const QString &coluna, const QString &ordem, const QString &colunas,
                           const QStringList &condicoes, int listas, const QString &classe)
{
    const Tabela *t = TabelaDoCatalogo(tabela);
    // The names of the rows' class where they are kept so, else every name.
    const Tabela *nomes = classe.isEmpty() ? nullptr : TabelaDeNomes(tabela, coluna, classe);
    const bool porClasse = nomes != nullptr;
    if (!nomes)
        nomes = TabelaDeNomes(tabela, coluna);
    const Coluna *c = t ? t->coluna(coluna) : nullptr;
    const QString normal = OrdemNormalizada(ordem);
    if (!t || !nomes || !c || normal.section(QLatin1Char(','), 0, 0) != c->nome || listas < 0)
        return QString();
    const Tabela *trigramas = listas > 0 ? TabelaDeTrigramas(*nomes) : nullptr;
    if (listas > 0 && !trigramas)
        return QString();

    QStringList retorno, nomesSaida, destino;
    colunasDoBloco(*t, colunas, retorno, nomesSaida, destino);

    // A name's rows: in a declared order, its entries of the order's index begin with
    // '1' || rpad(name, length) (see ExpressaoOrdem); else the plain column's index.
    const QString indexada = OrdemIndexada(tabela, ordem);
    const bool comOrdem = t->ordens.contains(normal);
    QStringList onde = condicoes;
    if (porClasse)
        onde << QStringLiteral("%1 = :VX_CLASSE").arg(nomes->nomesDeClasse);
    onde << QStringLiteral("upper(%1) like :VX_BUSCA escape '\\'").arg(c->nome);
    onde << (comOrdem ? QStringLiteral("%1 starting with '1' || rpad(:VX_NOME, %2)").arg(indexada).arg(c->tamanho)
                      : QStringLiteral("%1 = :VX_NOME").arg(c->nome));
    const QString linhas = QStringLiteral("select %1 from %2 where %3 order by %4 into %5")
                               .arg(nomesSaida.join(QStringLiteral(", ")), t->nome, onde.join(QStringLiteral(" and ")), indexada,
                                    destino.join(QStringLiteral(", ")));
    const QString tipoNome = TipoSql(nomes->colunas[0]);
    // The class the rows are held to, an input of the block beside the search.
    const QString entradaClasse = porClasse ? QStringLiteral(", VX_CLASSE %1 = :CLASSE_LOC").arg(TipoSql(nomes->colunas[1]))
                                            : QString();
    const QString daClasse = porClasse ? QStringLiteral("CLASSE = :VX_CLASSE and ") : QString();
    if (!trigramas) {
        // Every name meeting the search, in their order; equal names (but for trailing
        // blanks) are next to each other, and the first of them reads the rows of all.
        return QStringLiteral("execute block (VX_BUSCA varchar(250) = :BUSCA%5)\n"
                              "returns (%1)\n"
                              "as\n"
                              "declare variable VX_NOME %2;\n"
                              "declare variable VX_ANTERIOR %2;\n"
                              "begin\n"
                              "  for select NOME from %3 where %6upper(NOME) like :VX_BUSCA escape '\\' order by %7NOME "
                              "into :VX_NOME do\n"
                              "  begin\n"
                              "    if (VX_ANTERIOR is null or VX_NOME <> VX_ANTERIOR) then\n"
                              "      for %4 do\n"
                              "        suspend;\n"
                              "    VX_ANTERIOR = VX_NOME;\n"
                              "  end\n"
                              "end")
            .arg(retorno.join(QStringLiteral(", ")), tipoNome, nomes->nome, linhas, entradaClasse, daClasse,
                 porClasse ? QStringLiteral("CLASSE, ") : QString());
    }

    // The names holding every one of the lists' trigrams, in their order: the lists are
    // walked together, each one stepping through its index to the name the others stand on
    // or past it (a leapfrog), so the walk passes over a run of names that lack any one
    // trigram in one step instead of reading them.  A name all lists hold is read when one
    // of its spellings (names equal but for trailing blanks compare equal and are read
    // together) meets the search.
    QStringList entrada{QStringLiteral("VX_BUSCA varchar(250) = :BUSCA") + entradaClasse};
    for (int n = 1; n <= listas; ++n)
        entrada << QStringLiteral("VX_T%1 varchar(3) = :TRIGRAMA_LOC_%1").arg(n);
    return QStringLiteral("execute block (%1)\n"
                          "returns (%2)\n"
                          "as\n"
                          "declare variable VX_NOME %3;\n"
                          "declare variable VX_ACHADO %3;\n"
                          "declare variable VX_VEZ integer = 1;\n"
                          "declare variable VX_IGUAIS integer = 1;\n"
                          "begin\n"
                          "  select first 1 NOME from %4 where %10 into :VX_NOME;\n"
                          "  if (VX_NOME is null) then exit;\n"
                          "  while (1 = 1) do\n"
                          "  begin\n"
                          "    VX_ACHADO = null;\n"
                          "    if (VX_IGUAIS >= %5) then\n"
                          "    begin\n"
                          "      if (upper(VX_NOME) like VX_BUSCA escape '\\' or exists (select 1 from %6 where %11NOME = :VX_NOME "
                          "and upper(NOME) like :VX_BUSCA escape '\\')) then\n"
                          "        for %7 do\n"
                          "          suspend;\n"
                          "%8"
                          "      if (VX_ACHADO is null) then leave;\n"
                          "      VX_NOME = VX_ACHADO;\n"
                          "      VX_IGUAIS = 1;\n"
                          "    end\n"
                          "    else\n"
                          "    begin\n"
                          "      VX_VEZ = mod(VX_VEZ, %5) + 1;\n"
                          "%9"
                          "      if (VX_ACHADO is null) then leave;\n"
                          "      if (VX_ACHADO = VX_NOME) then\n"
                          "        VX_IGUAIS = VX_IGUAIS + 1;\n"
                          "      else\n"
                          "      begin\n"
                          "        VX_NOME = VX_ACHADO;\n"
                          "        VX_IGUAIS = 1;\n"
                          "      end\n"
                          "    end\n"
                          "  end\n"
                          "end")
        .arg(entrada.join(QStringLiteral(", ")), retorno.join(QStringLiteral(", ")), tipoNome, trigramas->nome)
        .arg(listas)
        .arg(nomes->nome, linhas, passoDasListas(*trigramas, listas, true), passoDasListas(*trigramas, listas, false),
             listaDoTrigrama(*trigramas, QString()).arg(QStringLiteral(":VX_T1"), QString()), daClasse);
}

} // namespace vx::schema
