// The colour and type lists: the order chosen, the composite colours with lots in use,
// two columns of code and name on the page, nothing for an empty list.

#include "catalogue/cor_tipo_rel.h"
#include "test_cor_comum.h"

#include "support/confere_pagina.h"
#include "support/valores_longos.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

class ListasCorTipo : public vx::teste::Catalogo {
protected:
    // Runs the dialog: for each order item (0 code, 1 name), "&Pesquisar".
    void pesquisa(DialogoListaCorTipo &f, const QList<int> &ordens)
    {
        DialogosTeste d;
        d.espera([&](QDialog &) {
            // The name order is offered first.
            EXPECT_EQ(f.findChild<QRadioButton *>(QStringLiteral("RGrpRelPor1"))->isChecked(), true);
            EXPECT_TRUE(f.findChild<QRadioButton *>(QStringLiteral("RGrpRelPor1"))->hasFocus());
            for (int o : ordens) {
                f.findChild<QRadioButton *>(QStringLiteral("RGrpRelPor%1").arg(o))->click();
                f.BtnPesquisar->click();
            }
            f.BtnAband->click();
        });
        ExecutaModal(f);
    }
};


TEST_F(ListasCorTipo, CoresPorCodigoEPorNomeComCompostas)
{
    cor(QStringLiteral("002"), QStringLiteral("AZUL"));
    cor(QStringLiteral("001"), QStringLiteral("VERDE"));
    cor(QStringLiteral("003"), QStringLiteral("ROXO"), 3);
    corComposta(QStringLiteral("E01"), QStringLiteral("BICOLOR"), QStringLiteral("G1"));
    corComposta(QStringLiteral("E01"), QStringLiteral("BICOLOR"), QStringLiteral("G2"));
    struct Caso {
        bool lote;
        QStringList codigos, nomes;   // by code, by name
    } casos[] = {
        {true, {"001", "002", "E01"}, {"AZUL", "BICOLOR", "VERDE"}},
        {false, {"001", "002"}, {"AZUL", "VERDE"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.lote);
        lotes(c.lote);
        TFRelPACor f;
        vx::teste::CapturaPrevia previa;
        pesquisa(f, {0, 1});
        ASSERT_EQ(previa.documentos.size(), 2);
        EXPECT_EQ(previa.documentos[0].titulo, QStringLiteral("Cores"));
        EXPECT_EQ(previa.textos(QStringLiteral("QRDBTxtCodigo"), 0), c.codigos);
        EXPECT_EQ(previa.textos(QStringLiteral("QRDBTxtTipo"), 1), c.nomes);
        EXPECT_EQ(previa.textos(QStringLiteral("QRLblCodigo"), 0), QStringList{"Código"});
        EXPECT_EQ(previa.textos(QStringLiteral("QRLblTipo"), 0), QStringList{"Cor"});
        // The code centred.
        EXPECT_TRUE(previa.itens(QStringLiteral("QRDBTxtCodigo"), 0).value(0).alinhamento & Qt::AlignHCenter);
    }
}

TEST_F(ListasCorTipo, TiposEmDuasColunasENadaSemLinhas)
{
    {
        // No type: nothing printed.
        TFRelPATipo f;
        vx::teste::CapturaPrevia previa;
        pesquisa(f, {1});
        ASSERT_EQ(previa.documentos.size(), 1);
        EXPECT_TRUE(previa.documentos[0].vazio());
    }
    for (int i = 0; i < 120; ++i)
        tipo(QStringLiteral("TIPO %1").arg(i, 3, 10, QLatin1Char('0')));
    TFRelPATipo f;
    vx::teste::CapturaPrevia previa;
    pesquisa(f, {1});
    ASSERT_EQ(previa.documentos.size(), 1);
    const rel::Documento &doc = previa.documentos[0];
    EXPECT_EQ(doc.titulo, QStringLiteral("Tipos"));
    const QStringList nomes = previa.textos(QStringLiteral("QRDBTxtTipo"));
    ASSERT_EQ(nomes.size(), 120);
    EXPECT_EQ(nomes.first(), QStringLiteral("TIPO 000"));
    EXPECT_EQ(nomes.last(), QStringLiteral("TIPO 119"));
    // The first page fills its first column, then the second, under a header on each.
    const QList<rel::ItemPagina> p1 = doc.paginas[0].itensDe(QStringLiteral("QRDBTxtTipo"));
    ASSERT_GT(p1.size(), 2);
    EXPECT_LT(p1.first().ret.left(), p1.last().ret.left());
    EXPECT_GT(p1.last().ret.left(), doc.paginas[0].tamanho.width() / 2 - 10);
    EXPECT_EQ(doc.paginas[0].itensDe(QStringLiteral("QRLblTipo")).size(), 2);
    EXPECT_EQ(doc.paginas[0].itensDe(QStringLiteral("QRLblTipo")).value(0).texto, QStringLiteral("Tipo"));
}

// Both lists in both orders, with composite colours and without, on names as long as their
// column (15 characters) and a 60-character company: nothing is cut, runs over another text
// or leaves the page.
TEST_F(ListasCorTipo, NomesLongosCabemNaPagina)
{
    namespace longo = vx::teste::longo;
    executa(QStringLiteral("update EMPRESA set RAZAOSOC = ?"), {longo::EmpresaLonga()});
    for (int k = 0; k < 2; ++k) {
        cor(QStringLiteral("99%1").arg(k), longo::TextoLongo(15, k));
        corComposta(QStringLiteral("E9%1").arg(k), longo::TextoLongo(15, 2 + k), longo::TextoLongo(6, 4 + k));
        tipo(longo::TextoLongo(15, 6 + k));
    }
    for (bool lote : {true, false}) {
        SCOPED_TRACE(lote);
        lotes(lote);
        vx::teste::CapturaPrevia previa;
        {
            TFRelPACor f;
            pesquisa(f, {0, 1});
        }
        {
            TFRelPATipo f;
            pesquisa(f, {0, 1});
        }
        ASSERT_EQ(previa.documentos.size(), 4);
        TFRPACor margens;
        for (const rel::Documento &d : previa.documentos) {
            const QStringList problemas = vx::teste::ConferePagina(margens).problemas(d)
                                          + longo::Cortados(d, {QStringLiteral("990"), QStringLiteral("991"),
                                                                QStringLiteral("E90"), QStringLiteral("E91")});
            EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
        }
    }
}

} // namespace
