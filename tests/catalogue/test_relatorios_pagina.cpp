// Every registered report of the built subsystems, prepared from a small fixture, reads
// well on its page model: no text runs out of its box or off the printable area, and no
// two texts print over each other (labels cut short or running into their values were
// what users saw at 100 % and in the PDF).

#include "catalogue/registro_catalogo.h"
#include "confirmation/registro_confirmacao.h"
#include "core/db/dataset.h"
#include "core/schema/catalogo.h"
#include "core/test_modulos_comum.h"
#include "parties/historico_modulorel.h"
#include "parties/registro_parties.h"
#include "reporting/base/TFRPadraoRel.h"
#include "reporting/base/registro_relatorios.h"
#include "support/confere_pagina.h"

#include <QDate>
#include <QHash>

#include <gtest/gtest.h>

#include <memory>

using namespace vx;

namespace {

// Values a user would type, as long as a real record's: a long company name, a long
// observation that must wrap inside the margins.
const QHash<QString, QString> &valoresTipicos()
{
    // Keyed by column name alone, so one entry serves every table with a column of that name. A
    // name missing here makes valorDe fall back to a short generated text.
    static const QHash<QString, QString> v = {
        {QStringLiteral("NOME"), QStringLiteral("Calçados Juazeiro do Norte Indústria e Comércio Ltda")},
        {QStringLiteral("RAZAOSOC"), QStringLiteral("Calçados Juazeiro do Norte Indústria e Comércio Ltda")},
        {QStringLiteral("FANT"), QStringLiteral("Calçados Juazeiro")},
        {QStringLiteral("NOMEFANT"), QStringLiteral("Calçados Juazeiro")},
        {QStringLiteral("ENDER"), QStringLiteral("Rua São Francisco de Assis, 1234")},
        {QStringLiteral("COMP"), QStringLiteral("Galpão 2, fundos")},
        {QStringLiteral("BAIRRO"), QStringLiteral("Parque Industrial")},
        {QStringLiteral("CIDADE"), QStringLiteral("Juazeiro do Norte")},
        {QStringLiteral("NCIDADE"), QStringLiteral("Juazeiro do Norte")},
        {QStringLiteral("UF"), QStringLiteral("CE")},
        {QStringLiteral("NUF"), QStringLiteral("CE")},
        {QStringLiteral("CEP"), QStringLiteral("63000-000")},
        {QStringLiteral("CNPJ"), QStringLiteral("11.222.333/0001-81")},
        {QStringLiteral("CPF"), QStringLiteral("123.456.789-09")},
        {QStringLiteral("CGF"), QStringLiteral("06.123.456-7")},
        {QStringLiteral("IDENT"), QStringLiteral("2001234567")},
        {QStringLiteral("FONE"), QStringLiteral("(88) 3511-2233")},
        {QStringLiteral("FAX"), QStringLiteral("(88) 3511-2234")},
        {QStringLiteral("CEL"), QStringLiteral("(88) 99911-2233")},
        {QStringLiteral("EMAIL"), QStringLiteral("compras@juazeiro.com.br")},
        {QStringLiteral("CONT1"), QStringLiteral("Maria das Dores")},
        {QStringLiteral("CONJUGE"), QStringLiteral("José Raimundo da Silva")},
        {QStringLiteral("ESTCIVIL"), QStringLiteral("Casado")},
    };
    return v;
}

// Repeats the sentence until the text is long enough and then cuts it. The result can end in
// mid-word and, after trimming, be slightly shorter than tamanho, but never longer, so it fits a
// column of that size.
QString observacaoLonga(int tamanho)
{
    QString t;
    while (t.size() < tamanho)
        t += QStringLiteral("Cliente antigo, compra por temporada; entregar sempre pela manhã e conferir a grade. ");
    return t.left(tamanho).trimmed();
}

// Picks a value by the column's type and, for text, by its name and size. With linha 1 or 2 the
// integer columns differ between the two rows, and a key and an integer column referring to it get
// the same number, which lets rows of different tables join.
QVariant valorDe(const schema::Coluna &c, int linha)
{
    using schema::TipoColuna;
    switch (c.tipo) {
    case TipoColuna::Integer:
    case TipoColuna::SmallInt:
    case TipoColuna::BigInt:
        // FLAG is 1 in both rows; the row number would give the second row a different state.
        return c.nome == QLatin1String("FLAG") ? 1 : linha;
    case TipoColuna::Numeric:
    case TipoColuna::Double: {
        double v = 1234.5 * linha;
        // A value the column holds.
        const int inteiros = c.precisao > 0 ? c.precisao - c.escala : 6;
        // The integer digits are precision less scale: precision 15 and scale 4 leave 11, so the
        // rows get 1234.5 and 2469; precision 5 and scale 2 leave 3, so they get 1 and 2. A column
        // without a precision counts as having 6.
        if (inteiros < 5)
            v = linha;
        return v;
    }
    case TipoColuna::Date:
        return QDate(2024, 5, 17);
    case TipoColuna::Time:
        return QTime(10, 30);
    case TipoColuna::Timestamp:
        return QDateTime(QDate(2024, 5, 17), QTime(10, 30));
    case TipoColuna::Blob:
        // A null goes in as the parameter, so blob columns stay empty in the fixture.
        return QVariant();
    case TipoColuna::VarChar:
    case TipoColuna::Char: {
        if (c.nome == QLatin1String("UDHUM"))
            return QString(std::min(c.tamanho, 53), QLatin1Char('A'));
        // The size is tested before the name, so a wide column gets the wrapping text even when
        // its name has a typical value. The text stops at 400 characters however wide the column
        // is.
        if (c.tamanho >= 200)
            return observacaoLonga(std::min(c.tamanho, 400));
        QString t = valoresTipicos().value(c.nome);
        // Columns of up to three characters get just the row number, since "Texto 1" would be cut
        // to the same "Tex" in both rows.
        if (t.isEmpty())
            t = c.tamanho <= 3 ? QString::number(linha) : QStringLiteral("Texto %1").arg(linha);
        // Typical values can be longer than a given column, and an overlong text would make the
        // insert fail.
        return t.left(c.tamanho);
    }
    }
    return QVariant();
}

// Two rows in every table the seed left empty.
QStringList preencheTabelas(db::Conexao &c)
{
    QStringList falhas;
    for (const schema::Tabela &t : schema::TabelasDoCatalogo()) {
        // A table that already has rows is left as it is, so seeded records keep their values and
        // are not joined by invented ones.
        if (c.valor(QStringLiteral("select count(*) from ") + t.nome).toInt() > 0)
            continue;
        QStringList nomes, marcas;
        QList<const schema::Coluna *> colunas;
        for (const schema::Coluna &col : t.colunas) {
            // These columns stay out of both the column list and the values, so the insert never
            // names them.
            if (col.foraDosComandos)
                continue;
            nomes << col.nome;
            marcas << QStringLiteral("?");
            colunas << &col;
        }
        // The names, the question marks and the column pointers were appended together, so the nth
        // parameter built below belongs to the nth name.
        const QString sql = QStringLiteral("insert into %1 (%2) values (%3)").arg(t.nome, nomes.join(QLatin1Char(',')),
                                                                                 marcas.join(QLatin1Char(',')));
        for (int linha = 1; linha <= 2; ++linha) {
            QVariantList params;
            for (const schema::Coluna *col : colunas)
                params << valorDe(*col, linha);
            try {
                c.executa(sql, params);
            } catch (const std::exception &e) {
                // The first failure ends this table but not the outer loop, so a single run names
                // every table that could not be filled.
                falhas << t.nome + QStringLiteral(": ") + QString::fromUtf8(e.what());
                break;
            }
        }
    }
    return falhas;
}

// The report's data sources that are data-module datasets, opened on their default select
// when the report's dialog would have opened them.
void abreFontes(rel::Relatorio &r)
{
    // The main source and those of the sub-details are treated alike. A null source, or one that
    // is not a DataSet, fails the cast and is skipped; an active one is not opened again.
    QList<db::FonteDados *> fontes{r.fonteDados()};
    for (rel::SubDetalhe *s : r.subDetalhes())
        fontes << s->fonteDados();
    for (db::FonteDados *f : fontes)
        if (auto *ds = dynamic_cast<db::DataSet *>(f); ds && !ds->active())
            ds->open();
}

class RelatoriosPagina : public vx::teste::ModulosBanco {
protected:
    void TearDown() override
    {
        // The report module goes before the base class takes down what it set up.
        DestroiModuloRel();
        ModulosBanco::TearDown();
    }
};


TEST_F(RelatoriosPagina, TodoRelatorioRegistradoCabeNaPaginaSemSobreposicao)
{
    // The report names come from the registry, so the registrations must run before the list is
    // read.
    RegistraFormulariosParties();
    RegistraFormulariosCatalogo();
    RegistraFormulariosConfirmacao();
    const QStringList falhas = preencheTabelas(outra());
    ASSERT_TRUE(falhas.isEmpty()) << falhas.join(QLatin1Char('\n')).toStdString();

    const QStringList nomes = rel::RelatoriosRegistrados();
    // Without a minimum, an empty or half-filled registry would let the loop pass with little or
    // nothing checked.
    ASSERT_GE(nomes.size(), 14);
    for (const QString &nome : nomes) {
        SCOPED_TRACE(nome.toStdString());
        std::unique_ptr<rel::TFRPadraoRel> r(rel::CriaRelatorio(nome));
        ASSERT_NE(r, nullptr);
        // The sources must be open before prepara builds the pages from their rows.
        abreFontes(*r);
        r->prepara();
        const rel::Documento &d = r->documento();
        // A document with nothing on it has no overlaps either and would pass the page check. This
        // assertion ends the whole test, whereas a layout problem below lets the remaining reports
        // be checked.
        ASSERT_FALSE(d.vazio()) << "nothing printed";
        vx::teste::ConferePagina confere(*r);
        const QStringList problemas = confere.problemas(d);
        EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
        // Messages raised by one report must not carry over to the next.
        msgs.limpa();
    }
}

} // namespace
