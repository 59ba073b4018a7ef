/*
 * Makes table rows filled to the brim and finds printed texts that were cut. LinhaLonga() walks
 * the catalogue's columns and picks a value by type and, for texts, by column name; Insere()
 * writes that row, and ValoresSemMontantes() runs the same walk to learn which columns would get
 * the full amount. Cortados() works on the other end, comparing a finished document's texts with
 * the values that should appear whole.
 */
#include "support/valores_longos.h"

#include "core/db/conexao.h"
#include "core/schema/catalogo.h"
#include "reporting/pagina.h"

#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace vx::teste::longo {

namespace {

const QStringList &palavras()
{
    static const QStringList p = {
        QStringLiteral("COMERCIAL"),   QStringLiteral("DE"),         QStringLiteral("CALÇADOS"),
        QStringLiteral("E"),           QStringLiteral("ACESSÓRIOS"), QStringLiteral("NOSSA"),
        QStringLiteral("SENHORA"),     QStringLiteral("APARECIDA"),  QStringLiteral("MAGALHÃES"),
        QStringLiteral("ANTÔNIO"),     QStringLiteral("WANDERLEY"),  QStringLiteral("BEZERRA"),
        QStringLiteral("AVENIDA"),     QStringLiteral("DESEMBARGADOR"), QStringLiteral("MOREIRA"),
        QStringLiteral("MARACANAÚ"),   QStringLiteral("JUAZEIRO"),   QStringLiteral("CONCEIÇÃO"),
        QStringLiteral("MOCASSIM"),    QStringLiteral("COURO"),      QStringLiteral("LEGÍTIMO"),
    };
    return p;
}

// Cuts the sample to the column, punctuation included: a CEP column of 8 holds "60.000-0". A wider
// column gets the whole sample.
QString digitos(const QString &forma, int n)
{
    return forma.left(n);
}

} // namespace

QString EmpresaLonga()
{
    // 60 characters.
    return QStringLiteral("INDÚSTRIA E COMÉRCIO DE CALÇADOS WANDERLEY MAGALHÃES & FILHO");
}

// Starts at word number variante and goes round the list, so different variants give rows that can
// be told apart; 21 words make variant 21 equal to variant 0. variante must not be negative, since
// it is used as an index.
QString TextoLongo(int n, int variante)
{
    if (n <= 0)
        return QString();
    QString r;
    const QStringList &p = palavras();
    for (int i = variante; r.size() < n; ++i) {
        if (!r.isEmpty())
            r += QLatin1Char(' ');
        r += p.at(i % p.size());
    }
    // Cut to 10, "COMERCIAL DE" leaves "COMERCIAL " with its blank, which becomes "COMERCIALS":
    // the length stays exactly n.
    r.truncate(n);
    // A name does not end on a blank.
    if (r.endsWith(QLatin1Char(' ')))
        r[r.size() - 1] = QLatin1Char('S');
    return r;
}

QVariantMap ValoresSemMontantes(const QString &tabela, const QVariantMap &dados)
{
    QVariantMap r;
    // Amount columns are recognised by the value LinhaLonga() gives them, so this text and the
    // limit there must change together. A narrower column, filled with 999.99 for instance, is not
    // matched and gets no zero.
    const Linha l = LinhaLonga(tabela);
    for (int i = 0; i < l.colunas.size(); ++i)
        if (l.valores[i].toString() == QLatin1String("9999999.99"))
            r[l.colunas[i]] = QStringLiteral("0");
    // Given values go in last to replace the zeros. The map tells upper from lower case, so a key
    // replaces a zero only when spelt as in the catalogue.
    for (auto it = dados.constBegin(); it != dados.constEnd(); ++it)
        r[it.key()] = it.value();
    return r;
}

Linha LinhaLonga(const QString &tabela, const QVariantMap &dados, int variante)
{
    Linha l;
    for (auto it = dados.constBegin(); it != dados.constEnd(); ++it) {
        // Upper case here lets the walk below see that a column was already given; otherwise it
        // would be listed twice.
        l.colunas << it.key().toUpper();
        l.valores << it.value();
    }
    const schema::Tabela *t = schema::TabelaDoCatalogo(tabela);
    // For a table the catalogue does not know, the row is just the given values.
    if (!t)
        return l;
    for (const schema::Coluna &c : t->colunas) {
        if (l.colunas.contains(c.nome) || c.foraDosComandos || c.atribuidaPeloBanco || c.nome == QLatin1String("UDHUM"))
            continue;
        // Left invalid, v means that the column stays out of the row.
        QVariant v;
        const QString &n = c.nome;
        switch (c.tipo) {
        case schema::TipoColuna::VarChar:
        case schema::TipoColuna::Char:
            // State columns come before the length test, which would otherwise drop them as texts
            // of up to three characters.
            if (n == QLatin1String("UF") || n.endsWith(QLatin1String("UF")))
                v = c.tamanho >= 2 ? QVariant(QStringLiteral("CE")) : QVariant();
            else if (c.tamanho <= 3)
                v = QVariant();
            else if (n.contains(QLatin1String("CNPJ")))
                v = digitos(QStringLiteral("12.345.678/0001-95"), c.tamanho);
            else if (n.contains(QLatin1String("CPF")))
                v = digitos(QStringLiteral("123.456.789-09"), c.tamanho);
            else if (n.startsWith(QLatin1String("CEP")))
                v = digitos(QStringLiteral("60.000-000"), c.tamanho);
            else if (n.startsWith(QLatin1String("FONE")) || n.startsWith(QLatin1String("FAX")) || n.startsWith(QLatin1String("CEL")))
                v = digitos(QStringLiteral("(85) 99999-9999"), c.tamanho);
            else if (n.contains(QLatin1String("EMAIL")))
                v = QStringLiteral("atendimento.comercial.vendas@calcadoswanderley.com.br").left(c.tamanho);
            else if (n == QLatin1String("HP") || n.contains(QLatin1String("SITE")))
                v = QStringLiteral("www.industriadecalcadoswanderleymagalhaes.com.br").left(c.tamanho);
            else
                v = TextoLongo(c.tamanho, variante);
            break;
        case schema::TipoColuna::Numeric: {
            const int inteiros = std::max(1, c.precisao - c.escala);
            // The largest number that fits, with at most two decimals: precision 5 and scale 2
            // give 1000 - 0.01 = 999.99, while precision 15 and scale 2 stop at the 9999999.99
            // limit.
            const double maximo = std::min(9999999.99, std::pow(10.0, inteiros) - std::pow(10.0, -std::min(c.escala, 2)));
            v = QString::number(maximo, 'f', std::min(c.escala, 2));
            break;
        }
        case schema::TipoColuna::Double:
            v = 9999999.99;
            break;
        case schema::TipoColuna::Integer:
        case schema::TipoColuna::BigInt:
            v = n == QLatin1String("FLAG") ? 1 : 9999999;
            break;
        case schema::TipoColuna::SmallInt:
            v = n == QLatin1String("FLAG") ? 1 : 9999;
            break;
        case schema::TipoColuna::Date:
            v = DataDoTeste();
            break;
        case schema::TipoColuna::Time:
            v = QTime(23, 59, 59);
            break;
        case schema::TipoColuna::Timestamp:
            v = QDateTime(DataDoTeste(), QTime(23, 59, 59));
            break;
        case schema::TipoColuna::Blob:
            break;
        }
        if (v.isValid()) {
            l.colunas << c.nome;
            l.valores << v;
        }
    }
    return l;
}

void Insere(db::Conexao &c, const QString &tabela, const QVariantMap &dados, int variante)
{
    // Columns and values run in parallel, so the question marks, one per column, take the values
    // in the same order. The table name goes into the statement as text.
    const Linha l = LinhaLonga(tabela, dados, variante);
    QStringList marcas;
    for (int i = 0; i < l.colunas.size(); ++i)
        marcas << QStringLiteral("?");
    c.executa(QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(tabela, l.colunas.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
              l.valores);
}

QStringList Cortados(const rel::Documento &d, const QStringList &inteiros)
{
    QStringList r;
    for (int p = 0; p < d.paginas.size(); ++p)
        for (const QString &t : d.paginas[p].textos()) {
            const QString texto = t.trimmed();
            // One or two characters could begin a value by chance, so they prove nothing.
            if (texto.size() < 3)
                continue;
            // "SND-12" is reported against "SND-1234", the full code is not. No whole value should
            // be the start of another: with "SND-1" and "SND-12" both in the list, a complete
            // "SND-1" counts as cut.
            for (const QString &inteiro : inteiros)
                if (texto.size() < inteiro.size() && inteiro.startsWith(texto)) {
                    r << QStringLiteral("página %1: %2 (de %3)").arg(p + 1).arg(texto, inteiro);
                    // One report per text is enough, even when several values share that start.
                    break;
                }
        }
    return r;
}

} // namespace vx::teste::longo
