// The GIDEC listing: the texts and colours of operation, model and situation, and the
// dialog on a database: documents of the range with their AIDF, a document without one,
// and a range without documents.

#include "core/db/conexao.h"
#include "core/test_modulos_comum.h"
#include "core/menus/registro_formularios.h"
#include "fiscal_files/gidec.h"
#include "fiscal_files/registro_arquivos_fiscais.h"
#include "reporting/base/registro_relatorios.h"
#include "support/captura_previa.h"
#include "support/confere_pagina.h"
#include "support/valores_longos.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace vx::teste {
namespace {

// Default-constructed, hence an invalid QColor: the text carries no colour of its own. It equals
// only another invalid colour, not Qt::black, so the page tests further down, which see what was
// drawn, compare with black instead.
const QColor Normal;   // the normal text colour
const QColor Vermelho(Qt::red);
const QColor Azul(Qt::blue);

// The colour follows the code: blue for an entry, none for an exit, red for cancelled, returned
// and lost documents. A code with no description, such as 05, comes back as the bare code and also
// in red, so it stands out in the listing.
TEST(GidecTextos, Operacao)
{
    const std::tuple<const char *, const char *, QColor> casos[] = {
        {"01", "01 - Ent. mercadoria", Azul},    {"03", "03 - Saída de mercadoria", Normal},
        {"08", "08 - DF cancelados", Vermelho},  {"09", "09 - DF devolvidos", Vermelho},
        {"10", "10 - DF extraviados", Vermelho}, {"05", "05", Vermelho},
    };
    for (const auto &[op, texto, cor] : casos) {
        const gidec::TextoMarcado t = gidec::TextoOperacao(QString::fromLatin1(op));
        // UTF-8 here because "Saída" has an accent; read as Latin-1, its two bytes would become
        // two characters and the comparison would fail.
        EXPECT_EQ(t.texto, QString::fromUtf8(texto));
        EXPECT_EQ(t.cor, cor) << op;
    }
}

// Only model 01 is tried on both sides of the change of text: 30/04/2005 still gives "NF 1 ou 1A",
// 01/05/2005 already gives "NF 1". Model 55 has no description and returns its code alone.
TEST(GidecTextos, ModeloPelaDataDeEmissao)
{
    const std::tuple<const char *, QDate, const char *> casos[] = {
        {"01", QDate(2005, 4, 30), "01 - NF 1 ou 1A"}, {"01", QDate(2005, 5, 1), "01 - NF 1"},
        {"01", QDate(2010, 1, 1), "01 - NF 1"},        {"1A", QDate(2005, 4, 30), "1A - NF 1A"},
        {"36", QDate(2005, 4, 30), "36 - NF Avulsa"},  {"55", QDate(2010, 1, 1), "55"},
    };
    for (const auto &[modelo, data, texto] : casos)
        EXPECT_EQ(gidec::TextoModelo(QString::fromLatin1(modelo), data).texto, QString::fromLatin1(texto))
            << modelo << " " << data.toString().toStdString();
}

TEST(GidecTextos, Situacao)
{
    EXPECT_EQ(gidec::TextoSituacao(QStringLiteral("01")).texto, QStringLiteral("01 - Emitido"));
    EXPECT_EQ(gidec::TextoSituacao(QStringLiteral("01")).cor, Normal);
    EXPECT_EQ(gidec::TextoSituacao(QStringLiteral("02")).texto, QStringLiteral("02 - Cancelado"));
    EXPECT_EQ(gidec::TextoSituacao(QStringLiteral("02")).cor, Vermelho);
    // Same rule as for operations: an undescribed code is shown bare and in red.
    EXPECT_EQ(gidec::TextoSituacao(QStringLiteral("07")).texto, QStringLiteral("07"));
    EXPECT_EQ(gidec::TextoSituacao(QStringLiteral("07")).cor, Vermelho);
}

class GidecBanco : public ModulosBanco {
protected:
    // CODIGO is the key that the AIDF rows repeat in CODDF. A flag of 1 is a live row and 3 a
    // deleted one.
    void padf(const char *codigo, const char *op, const char *modelo, QDate emissao, const char *situacao, int flag = 1)
    {
        outra().executa(QStringLiteral("insert into PADF (CODIGO, OPERACAO, MODELO, DTEMISSAO, SITUACAO, FLAG) "
                                       "values (?, ?, ?, ?, ?, ?)"),
                        {codigo, op, modelo, emissao, situacao, flag});
    }
    // The last text goes to SERIENUM, the value that the listing prints in QRLblSerieNum.
    void aidf(const char *codigo, int num, int ano, const char *serie, const char *sub, const char *selo, int flag = 1)
    {
        outra().executa(QStringLiteral("insert into AIDF (CODDF, AIDFNUM, AIDFANO, SERIE, SUBSERIE, SERIENUM, FLAG) "
                                       "values (?, ?, ?, ?, ?, ?, ?)"),
                        {codigo, num, ano, serie, sub, selo, flag});
    }
};

TEST_F(GidecBanco, ListaOsDocumentosDoPeriodoComSuaAIDF)
{
    // This date is both the first day of the range asked for, so the start must be inclusive, and
    // the last day of the older text of model 01. The next document, a day later, gets the newer
    // text.
    padf("000001", "03", "01", QDate(2005, 4, 30), "01");
    padf("000002", "08", "01", QDate(2005, 5, 1), "02");
    padf("000003", "01", "1A", QDate(2005, 5, 2), "01");
    padf("000004", "03", "01", QDate(2005, 5, 3), "01", 3);   // deleted: never listed
    padf("000005", "03", "01", QDate(2005, 6, 1), "01");      // after the range
    // Its number, year, series and seal all differ from those of the live row, so if the deleted
    // one were picked the labels would show 11-2003, Z and 400.
    aidf("000001", 11, 2003, "Z", "9", "400", 3);   // a deleted row beside the live one: listed once
    aidf("000001", 12, 2004, "A", "1", "500");
    aidf("000002", 12, 2004, "A", "", "501");

    CapturaPrevia previa;
    TFRelPADFGIDEC f;
    f.MEdDtInicial->setText(QStringLiteral("30/04/05"));
    f.MEdDtFinal->setText(QStringLiteral("31/05/05"));
    f.BtnRelatorioClick();
    // An assertion that stops the test, since documentos[0] is indexed at the end.
    ASSERT_EQ(previa.documentos.size(), 1);
    EXPECT_TRUE(msgs.vazio());
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblPeriodo")), QStringList{"Período : 30/04/05 à 31/05/05"});
    EXPECT_EQ(previa.textos(QStringLiteral("QRDBTxtCodigo")), (QStringList{"000001", "000002", "000003"}));
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblModelo")), (QStringList{"01 - NF 1 ou 1A", "01 - NF 1", "1A - NF 1A"}));
    // Number and year of the AIDF joined by a hyphen. Document 000003 has no AIDF row: it is still
    // listed, with this notice and with empty seal and series.
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblAIDF")), (QStringList{"12-2004", "12-2004", "Não Localizada"}));
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblSerieNum")), (QStringList{"500", "501", ""}));
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblSerie")), (QStringList{"A", "A", ""}));
    // value(0) gives an empty text when the label is absent, so the test fails here instead of
    // indexing out of range.
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblTipo")).value(0), QStringLiteral("02 - Formulário Contínuo"));
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblSituacao")),
              (QStringList{"01 - Emitido", "02 - Cancelado", "01 - Emitido"}));
    const QList<rel::ItemPagina> ops = previa.itens(QStringLiteral("QRLblOperacao"));
    ASSERT_EQ(ops.size(), 3);
    EXPECT_EQ(ops[0].texto, QStringLiteral("03 - Saída de mercadoria"));
    // The invalid colour of a normal text reaches the page as black.
    EXPECT_EQ(ops[0].cor, QColor(Qt::black));
    EXPECT_EQ(ops[1].texto, QStringLiteral("08 - DF cancelados"));
    EXPECT_EQ(ops[1].cor, Vermelho);
    EXPECT_EQ(ops[2].cor, Azul);
    const QList<rel::ItemPagina> aidfs = previa.itens(QStringLiteral("QRLblAIDF"));
    EXPECT_EQ(aidfs.value(0).cor, QColor(Qt::black));
    EXPECT_EQ(aidfs.value(2).cor, Vermelho);
    TFRPADFGIDEC r;
    EXPECT_EQ(ConferePagina(r).problemas(previa.documentos[0]), QStringList());
}

// Every operation, model and situation text on documents and AIDFs whose every field is as
// long as its column (ten-digit numbers, seven-digit AIDFs, a 60-character company):
// nothing is cut, runs over another text or leaves the page.
TEST_F(GidecBanco, ValoresLongosCabemNaPagina)
{
    namespace longo = ::vx::teste::longo;
    // The clock is fixed after the December 2025 range typed below, because the form refuses dates
    // later than the system's.
    InstalaRelogio([] { return QDateTime(QDate(2026, 1, 15), QTime(10, 0)); });
    outra().executa(QStringLiteral("update EMPRESA set RAZAOSOC = ?"), {longo::EmpresaLonga()});
    // Described codes are mixed with bare ones (situation 07, model 55), so both kinds of text are
    // laid out beside full-width values.
    const struct {
        const char *operacao, *modelo, *situacao;
    } docs[] = {{"01", "01", "01"}, {"03", "1A", "02"}, {"08", "36", "07"}, {"10", "55", "02"}};
    QStringList numeros;
    for (int k = 0; k < 4; ++k) {
        const QString numero = QStringLiteral("123456789%1").arg(k);
        longo::Insere(outra(), QStringLiteral("PADF"),
                      {{"CODIGO", numero}, {"OPERACAO", docs[k].operacao}, {"MODELO", docs[k].modelo},
                       {"SITUACAO", docs[k].situacao}, {"DTEMISSAO", longo::DataDoTeste(1 + k)}},
                      k);
        // The fourth document gets no AIDF, so "Não Localizada" is also measured among the long
        // values.
        if (k < 3)
            longo::Insere(outra(), QStringLiteral("AIDF"),
                          {{"CODDF", numero}, {"AIDFNUM", 9999999}, {"AIDFANO", 2025}, {"SERIE", "UNI"},
                           {"SUBSERIE", "999"}, {"SERIENUM", QStringLiteral("987654321%1").arg(k)}},
                          k);
        numeros << numero << QStringLiteral("987654321%1").arg(k);
    }
    CapturaPrevia previa;
    TFRelPADFGIDEC f;
    f.MEdDtInicial->setText(QStringLiteral("01/12/25"));
    f.MEdDtFinal->setText(QStringLiteral("31/12/25"));
    // Goes through the button itself, which must be enabled and connected, while the other tests
    // call the handler directly.
    f.BtnRelatorio->click();
    ASSERT_EQ(previa.documentos.size(), 1);
    EXPECT_TRUE(msgs.vazio());
    EXPECT_EQ(previa.textos(QStringLiteral("QRDBTxtCodigo")).size(), 4);
    TFRPADFGIDEC r;
    // The two lists are joined so that one failure prints the layout problems and the cut numbers
    // together.
    EXPECT_EQ(ConferePagina(r).problemas(previa.documentos[0]) + longo::Cortados(previa.documentos[0], numeros), QStringList());
}

// Leaving a date: an invalid or future date keeps the focus there.
TEST_F(GidecBanco, DatasInvalidasOuFuturasRecusadas)
{
    TFRelPADFGIDEC f;
    // A null message means that the date is accepted. The cases need a system date no earlier than
    // 17/05/24 and before 31/12/29.
    const std::pair<const char *, const char *> casos[] = {
        {"17/05/24", nullptr},
        {"31/12/29", "Data não pode ser superior a data do sistema."},
        {"32/01/24", "Data inválida."},
    };
    for (const auto &[data, mensagem] : casos) {
        // The whole list of messages is compared below, so those of the previous case must go
        // first.
        msgs.limpa();
        f.MEdDtFinal->setText(QString::fromLatin1(data));
        // setText does not leave the field, so the exit rule is called by hand; true lets the
        // focus go.
        EXPECT_EQ(f.confereRegra(f.MEdDtFinal), mensagem == nullptr) << data;
        EXPECT_EQ(msgs.textos(), mensagem ? QStringList{QString::fromUtf8(mensagem)} : QStringList()) << data;
    }
}

TEST_F(GidecBanco, PeriodoSemDocumentosAvisaENaoAbreRelatorio)
{
    // Dated one day before the range: the table is not empty, and only the date filter leaves
    // nothing to list.
    padf("000001", "03", "01", QDate(2005, 4, 30), "01");
    CapturaPrevia previa;
    TFRelPADFGIDEC f;
    f.MEdDtInicial->setText(QStringLiteral("01/05/05"));
    f.MEdDtFinal->setText(QStringLiteral("31/05/05"));
    f.BtnRelatorioClick();
    EXPECT_TRUE(previa.documentos.isEmpty());
    EXPECT_EQ(msgs.unica(), QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
}

} // namespace
} // namespace vx::teste

namespace vx::teste {
namespace {

// The menu items of the item files and of the listing open these forms.
TEST(GidecRegistro, FormulariosDosMenus)
{
    // Must come before the lookups, which find forms and report by the text of their names.
    RegistraFormulariosArquivosFiscais();
    EXPECT_TRUE(FormRegistrado(QStringLiteral("TFSEFAZ_CE")));
    EXPECT_TRUE(FormRegistrado(QStringLiteral("TFRelPADFGIDEC")));
    EXPECT_TRUE(rel::RelatorioRegistrado(QStringLiteral("TFRPADFGIDEC")));
}

} // namespace
} // namespace vx::teste
