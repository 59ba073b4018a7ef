// Selects in an order that begins on an index and ends on joined names (catalogo.h).

#include "core/schema/catalogo.h"

#include <stdexcept>

namespace vx::schema {

// Builds an EXECUTE BLOCK that walks the table in group order and, each time the group values
// change, runs an inner select that sorts only that group's rows with the joins. Groups read as 1,
// 1, 2 run the inner select at the first and third rows. ordemGrupo must bring equal groups
// together, or a group's rows come out twice. The outer select has no joins, so condicoes and
// ordemGrupo can name only columns of the table itself.
QString BlocoOrdemAgrupada(const SelecaoAgrupada &s)
{
    const Tabela *t = TabelaDoCatalogo(s.tabela);
    if (!t || s.grupo.isEmpty())
        throw std::logic_error(("ordem agrupada sem tabela ou grupo: " + s.tabela).toStdString());
    QStringList retorno, destino;
    // INTO fills by position, so s.colunas must select the table's own columns first and then the
    // joined ones, in this order.
    for (const QList<Coluna> *lista : {&t->colunas, &t->juntadas})
        for (const Coluna &c : *lista) {
            retorno << c.nome + QLatin1Char(' ') + TipoSql(c);
            destino << QLatin1Char(':') + c.nome;
        }
    QStringList entradas, variaveis, chaves, anteriores, iguais, mudou, guarda;
    // The VX_ prefix keeps a parameter apart from a returned column of the same name; conditions
    // inside the block read it as :VX_ plus its name.
    for (const auto &[nome, tipo] : s.parametros)
        entradas << QStringLiteral("VX_%1 %2 = :%1").arg(nome, tipo);
    for (int i = 0; i < s.grupo.size(); ++i) {
        const QString coluna = s.grupo[i].section(QLatin1Char('.'), -1).trimmed();
        const Coluna *c = t->coluna(coluna);
        if (!c)
            throw std::logic_error(("ordem agrupada por coluna desconhecida: " + t->nome + "." + coluna).toStdString());
        const QString g = QStringLiteral("VX_G%1").arg(i + 1);
        const QString a = QStringLiteral("VX_A%1").arg(i + 1);
        variaveis << QStringLiteral("declare variable %1 %2;").arg(g, TipoSql(*c))
                  << QStringLiteral("declare variable %1 %2;").arg(a, TipoSql(*c));
        chaves << QLatin1Char(':') + g;
        // The null-aware comparisons make rows with a null group value a group of their own, where
        // "=" would match none of them.
        iguais << QStringLiteral("%1 is not distinct from :%2").arg(s.grupo[i], g);
        mudou << QStringLiteral("%1 is distinct from %2").arg(g, a);
        guarda << QStringLiteral("%1 = %2;").arg(a, g);
    }
    const QString onde = s.condicoes.isEmpty() ? QString() : QStringLiteral(" where ") + s.condicoes.join(QStringLiteral(" and "));
    const QString ondeGrupo = (s.condicoes + iguais).join(QStringLiteral(" and "));
    // VX_PRIMEIRO forces the first group through: the VX_A variables start null, so a first group
    // of nulls would not count as a change. The first arg call fills %1 to %9 and the second %10
    // to %15, so text put in by the first must hold no % followed by a digit.
    return QStringLiteral("execute block%1\n"
                          "returns (%2)\n"
                          "as\n"
                          "%3\n"
                          "declare variable VX_PRIMEIRO smallint = 1;\n"
                          "begin\n"
                          "  for select %4 from %5 a%6 order by %7 into %8 do\n"
                          "  begin\n"
                          "    if (VX_PRIMEIRO = 1 or %9) then\n"
                          "      for select %10 from %5 a %11 where %12 order by %13 into %14 do\n"
                          "        suspend;\n"
                          "    VX_PRIMEIRO = 0;\n"
                          "    %15\n"
                          "  end\n"
                          "end")
        .arg(entradas.isEmpty() ? QString() : QStringLiteral(" (") + entradas.join(QStringLiteral(", ")) + QLatin1Char(')'),
             retorno.join(QStringLiteral(", ")), variaveis.join(QLatin1Char('\n')), s.grupo.join(QStringLiteral(", ")), t->nome,
             onde, s.ordemGrupo, chaves.join(QStringLiteral(", ")), mudou.join(QStringLiteral(" or ")))
        .arg(s.colunas, s.juncoes, ondeGrupo, s.ordem, destino.join(QStringLiteral(", ")), guarda.join(QLatin1Char(' ')));
}

} // namespace vx::schema
