// The tables of names' trigrams and the lookup lists' searches through them (catalogo.h).

#include "core/schema/catalogo.h"

#include <stdexcept>

namespace vx::schema {

namespace {

// The PSQL that writes the trigrams of the name in `nome` (an expression), each once: T, G
// and I are the caller's variables.  The name is taken in upper case, as the searches compare
// it; T is wide enough for an upper case longer than the name.
QString corpoTrigramas(const Tabela &trigramas, const QString &nome)
{
    return QStringLiteral("  T = UPPER(%1);\n"
                          "  I = 1;\n"
                          "  WHILE (I <= CHAR_LENGTH(T) - 2) DO\n"
                          "  BEGIN\n"
                          "    G = SUBSTRING(T FROM I FOR 3);\n"
                          "    IF (POSITION(G, T) = I) THEN\n"
                          "      INSERT INTO %2 (TRIGRAMA, NOME) VALUES (:G, %1);\n"
                          "    I = I + 1;\n"
                          "  END\n")
        .arg(nome, trigramas.nome);
}

QString variaveisTrigramas(const Tabela &trigramas, const QString &prefixo)
{
    const Coluna *nome = trigramas.coluna(QStringLiteral("NOME"));
    return QStringLiteral("%1 T VARCHAR(%2) CHARACTER SET UTF8;\n%1 G VARCHAR(3) CHARACTER SET UTF8;\n%1 I INTEGER;\n")
        .arg(prefixo)
        .arg(nome->tamanho * 3);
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
             corpoTrigramas(trigramas, QStringLiteral("NEW.NOME")));
}

QString SqlPreencheTrigramas(const Tabela &trigramas)
{
    return QStringLiteral("EXECUTE BLOCK AS\nDECLARE VARIABLE N VARCHAR(%1) CHARACTER SET UTF8;\n%2BEGIN\n"
                          "  FOR SELECT NOME FROM %3 INTO :N DO\n  BEGIN\n%4  END\nEND")
        .arg(trigramas.coluna(QStringLiteral("NOME"))->tamanho)
        .arg(variaveisTrigramas(trigramas, QStringLiteral("DECLARE VARIABLE")), trigramas.trigramasDe,
             corpoTrigramas(trigramas, QStringLiteral(":N")));
}

QString BlocoBuscaPorNomes(const QString &tabela, const QString &coluna, const QString &ordem, const QString &colunas,
                           const QStringList &condicoes, bool comTrigrama)
{
    const Tabela *t = TabelaDoCatalogo(tabela);
    const Tabela *nomes = TabelaDeNomes(tabela, coluna);
    const Coluna *c = t ? t->coluna(coluna) : nullptr;
    const QString normal = OrdemNormalizada(ordem);
    if (!t || !nomes || !c || normal.section(QLatin1Char(','), 0, 0) != c->nome)
        return QString();
    const Tabela *trigramas = comTrigrama ? TabelaDeTrigramas(*nomes) : nullptr;
    if (comTrigrama && !trigramas)
        return QString();

    // The block returns the columns selected, with their types.
    QList<const Coluna *> saida;
    if (colunas.trimmed() == QLatin1String("*")) {
        for (const Coluna &col : t->colunas)
            saida << &col;
    } else {
        for (const QString &nome : colunas.split(QLatin1Char(','))) {
            const Coluna *col = t->coluna(nome.trimmed());
            if (!col)
                throw std::logic_error(("busca por nomes com coluna desconhecida: " + t->nome + "." + nome).toStdString());
            saida << col;
        }
    }
    QStringList retorno, nomesSaida, destino;
    for (const Coluna *col : saida) {
        retorno << col->nome + QLatin1Char(' ') + TipoSql(*col);
        nomesSaida << col->nome;
        destino << QLatin1Char(':') + col->nome;
    }

    // A name's rows: in a declared order, its entries of the order's index begin with
    // '1' || rpad(name, length) (see ExpressaoOrdem); else the plain column's index.
    const QString indexada = OrdemIndexada(tabela, ordem);
    const bool comOrdem = t->ordens.contains(normal);
    QStringList onde = condicoes;
    onde << QStringLiteral("upper(%1) like :VX_BUSCA escape '\\'").arg(c->nome);
    onde << (comOrdem ? QStringLiteral("%1 starting with '1' || rpad(:VX_NOME, %2)").arg(indexada).arg(c->tamanho)
                      : QStringLiteral("%1 = :VX_NOME").arg(c->nome));
    const QString linhas = QStringLiteral("select %1 from %2 where %3 order by %4 into %5")
                               .arg(nomesSaida.join(QStringLiteral(", ")), t->nome, onde.join(QStringLiteral(" and ")), indexada,
                                    destino.join(QStringLiteral(", ")));
    // The names meeting the search, in their order; equal names (but for trailing blanks)
    // are next to each other, and the first of them reads the rows of all.
    const QString achados =
        trigramas ? QStringLiteral("select NOME from %1 where TRIGRAMA = :VX_TRIGRAMA and upper(NOME) like :VX_BUSCA escape '\\' "
                                   "order by TRIGRAMA, NOME into :VX_NOME")
                        .arg(trigramas->nome)
                  : QStringLiteral("select NOME from %1 where upper(NOME) like :VX_BUSCA escape '\\' order by NOME into :VX_NOME")
                        .arg(nomes->nome);
    const QString tipoNome = TipoSql(nomes->colunas[0]);
    return QStringLiteral("execute block (VX_BUSCA varchar(250) = :BUSCA%1)\n"
                          "returns (%2)\n"
                          "as\n"
                          "declare variable VX_NOME %3;\n"
                          "declare variable VX_ANTERIOR %3;\n"
                          "begin\n"
                          "  for %4 do\n"
                          "  begin\n"
                          "    if (VX_ANTERIOR is null or VX_NOME <> VX_ANTERIOR) then\n"
                          "      for %5 do\n"
                          "        suspend;\n"
                          "    VX_ANTERIOR = VX_NOME;\n"
                          "  end\n"
                          "end")
        .arg(trigramas ? QStringLiteral(", VX_TRIGRAMA varchar(3) = :TRIGRAMA_LOC") : QString(),
             retorno.join(QStringLiteral(", ")), tipoNome, achados, linhas);
}

} // namespace vx::schema
