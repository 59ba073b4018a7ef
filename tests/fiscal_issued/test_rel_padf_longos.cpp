// The issued-document reports as the user prints them, on documents whose every field is as
// long as its column: the period list (checking list, without and with items), a client's
// documents (without and with items), the history by client and by city, the product
// history analytic and synthetic.  Nothing is cut, runs over another text or leaves the page.

#include "test_df_comum.h"

#include "core/relogio.h"
#include "fiscal_issued/rel_padf.h"
#include "fiscal_issued/rel_padf_dialogos.h"
#include "support/captura_previa.h"
#include "support/confere_pagina.h"
#include "support/valores_longos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

using namespace vx;
using namespace vx::teste;
namespace longo = vx::teste::longo;

namespace {

// Fixture with one client and two documents of one item each, filled to the width of their
// columns. Values that the filters, links or sums depend on are given explicitly; the rest is left
// to the longo helpers.
class RelPADFLongos : public DocFiscal {
protected:
    void SetUp() override
    {
        DocFiscal::SetUp();
        df::InstalaCalculados();
        // The dialogs refuse dates later than today, so the clock stands after the December 2025
        // period that is printed.
        InstalaRelogio([] { return QDateTime(QDate(2026, 1, 15), QTime(10, 0)); });
        executa(QStringLiteral("update EMPRESA set RAZAOSOC = ?"), {longo::EmpresaLonga()});
        // The code must equal CODCLIENTE of the documents below, or the client reports and the
        // history would find nothing.
        longo::Insere(outra(), QStringLiteral("CLIENTE"), {{"CODIGO", 9999999}, {"PJ", "Sim"}, {"CODVEND", 9999999}});
        // Two documents, 9.000.000,00 and 999.999,99: every total is 9.999.999,99.
        const char *const valores[] = {"9000000", "999999.99"};
        for (int k = 0; k < 2; ++k) {
            // Gives 1234567890 and 1234567891, which the test later looks for uncut.
            const QString numero = QStringLiteral("123456789%1").arg(k);
            const QString valor = QString::fromLatin1(valores[k]);
            longo::Insere(outra(), QStringLiteral("PADF"),
                          semValores("PADF", {{"CODIGO", numero}, {"OPERACAO", "03"}, {"MODELO", "01"}, {"CFOP1", "5.101"},
                                              {"CODCLIENTE", 9999999}, {"UF", "CE"}, {"PJ", "Sim"},
                                              {"CNPJ_CPF", "12.345.678/0001-95"}, {"VALOR", valor}, {"NBASEICMS", valor},
                                              {"NVRICMS", k ? "169999.99" : "1530000"}, {"UTIL", "Sim"}, {"PRINT", "Sim"},
                                              {"DTEMISSAO", longo::DataDoTeste(1 + k)}, {"DTSAIDA", longo::DataDoTeste(1 + k)}}),
                          k);
            // Quantity 1 at the document's own value makes the product totals reach the same
            // 9.999.999,99 as the document totals: 9.000.000,00 + 999.999,99.
            longo::Insere(outra(), QStringLiteral("PADFITEM"),
                          semValores("PADFITEM", {{"CODDF", numero}, {"CODPROD", QStringLiteral("SND-123456%1-PRT").arg(k)},
                                                  {"CODCOR", "999"}, {"CODTIPO", "999"}, {"UNID", "PAR"}, {"QUANT", "1"},
                                                  {"VRBRUTO", valor}, {"VRLIQ", valor}, {"CFOP", "5.101"},
                                                  {"NBASEICMS", valor}, {"SEQ", 1}}),
                          k);
        }
    }
    static QVariantMap semValores(const char *tabela, const QVariantMap &dados)
    {
        return longo::ValoresSemMontantes(QString::fromLatin1(tabela), dados);
    }
    // Returns null quietly when the widget does not exist; the history steps use this to find out
    // which options a form has.
    template <class T>
    static T *w(QWidget &f, const char *nome)
    {
        return f.findChild<T *>(QLatin1String(nome));
    }
    // Called before every print, because dialogs go back to their initial values after a preview.
    static void dezembro(QWidget &f)
    {
        w<QLineEdit>(f, "MEdDtInicial")->setText(QStringLiteral("01/12/25"));
        w<QLineEdit>(f, "MEdDtFinal")->setText(QStringLiteral("31/12/25"));
    }
    // Opens one dialog, runs the steps while it is modal and then closes it. The form type is
    // named by the caller, since it cannot be deduced from a lambda.
    template <class Form>
    void imprime(std::function<void(Form &)> passos)
    {
        Form form;
        DialogosTeste d;
        d.espera<Form>([&](Form &f) {
            passos(f);
            w<QPushButton>(f, "BtnAband")->click();
        });
        ExecutaModal(form);
    }
};

TEST_F(RelPADFLongos, TodosOsRelatoriosCabemNaPagina)
{
    // Cleared so that the check after printing sees the messages of the dialogs alone, such as
    // that of an empty selection.
    msgs.limpa();
    CapturaPrevia captura;
    imprime<TFRelPADF>([](TFRelPADF &f) {
        for (const char *opcao : {"RBtnConferencia", "RBtnSemItens", "RBtnComItens"}) {
            dezembro(f);
            w<QRadioButton>(f, opcao)->setChecked(true);
            w<QPushButton>(f, "BtnRelatorio")->click();
        }
    });
    imprime<TFRelPADFCl>([](TFRelPADFCl &f) {
        for (const char *opcao : {"RBtnSemItens", "RBtnComItens"}) {
            w<QLineEdit>(f, "EdCodCliente")->setText(QStringLiteral("9999999"));
            dezembro(f);
            w<QRadioButton>(f, opcao)->setChecked(true);
            w<QPushButton>(f, "BtnRelatorio")->click();
        }
    });
    // Takes the common base of both history dialogs, so the same steps serve clients and products.
    auto historico = [](HistoricoPADF &f) {
        for (QRadioButton *por : {f.RBtnOpcao0, f.RBtnOpcao1})
            for (const char *tipo : {"RBtnAnalitico", "RBtnSintetico"}) {
                // A form without the analytic option skips that turn; otherwise it would print the
                // same report twice for each grouping.
                if (!w<QRadioButton>(f, tipo) && QByteArray(tipo) == "RBtnAnalitico")
                    continue;
                // Clicked, not just checked, so that the form's handler prepares the fields for
                // the chosen grouping before they are filled.
                por->click();
                if (por == f.RBtnOpcao1)
                    f.CBoxUF->setCurrentText(QStringLiteral("CE"));
                dezembro(f);
                if (auto *r = w<QRadioButton>(f, tipo))
                    r->setChecked(true);
                f.BtnPesquisar->click();
            }
    };
    imprime<TFRelPADFHist>(historico);
    imprime<TFRelPADFProd>(historico);
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();
    // Three from the period list, two from the client dialog, two from the client history (by
    // client and by city) and four from the product history (two groupings, analytic and
    // synthetic): 11 in all.
    EXPECT_EQ(captura.documentos.size(), 3 + 2 + 2 + 4);
    // Not prepared or printed: it serves to give the checker a page to measure every captured
    // preview against.
    TFRPADF margens;
    // Texts that must come out whole; product codes, document numbers and the CNPJ lose their use
    // if a single character is cut.
    const QStringList inteiros{QStringLiteral("SND-1234560-PRT"), QStringLiteral("SND-1234561-PRT"),
                               QStringLiteral("1234567890"), QStringLiteral("1234567891"),
                               QStringLiteral("12.345.678/0001-95")};
    for (int i = 0; i < captura.documentos.size(); ++i) {
        const QStringList problemas =
            ConferePagina(margens).problemas(captura.documentos[i]) + longo::Cortados(captura.documentos[i], inteiros);
        EXPECT_TRUE(problemas.isEmpty()) << "prévia " << i + 1 << ":\n" << problemas.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
