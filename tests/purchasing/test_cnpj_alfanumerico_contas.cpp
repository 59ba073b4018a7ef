// A carrier and an energy company whose CNPJs have letters: typed in the bill forms (lower
// case too), the supplier is found by its CNPJ, the bill is stored under it and typed again
// loads it; a number with wrong check digits is refused on leaving the field.

#include "core/db/dataset.h"
#include "core/modulos/tfmodulesif.h"
#include "core/usecundaria.h"
#include "parties/fornecloc.h"
#include "purchasing/contas_consumo.h"
#include "purchasing/contas_consumo_regras.h"
#include "sales/test_vendas_comum.h"
#include "support/cnpj_teste.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace vx;
using namespace vx::teste;

namespace {

class CnpjAlfanumericoContas : public teste::Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        contas::InstalaCalculados();
    }
    void fornecedor(int codigo, const char *nome, const QString &cnpj)
    {
        insere("FORNEC", {"CODIGO", "NOME", "CIDADE", "UF", "CNPJ", "CGF", "PJ", "FLAG"},
               {codigo, nome, "FORTALEZA", "CE", cnpj, "0601", "Sim", 1});
    }
    // Typed key by key, as the user types.
    static void digita(QLineEdit *campo, const QString &texto)
    {
        campo->setFocus(Qt::MouseFocusReason);
        campo->setCursorPosition(0);
        for (const QChar ch : texto)
            QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    QVariant noBanco(const QString &sql, const QVariantList &p = {}) { return valorNoBanco(sql, p); }
};

TEST_F(CnpjAlfanumericoContas, FornecedorAchadoPeloCNPJContaGravadaECarregada)
{
    const QString transp = QStringLiteral("TR4NSP0RT001"), energia = QStringLiteral("ENERG1ACE002");
    fornecedor(7, "TRANSPORTADORA LETRAS", CnpjTesteMascarado(transp));
    fornecedor(8, "ENERGIA LETRAS", CnpjTesteMascarado(energia));
    // A numeric supplier whose digits are those of the letters' values would be a fault of
    // comparing numbers: it must never be found for the lettered CNPJ.
    fornecedor(9, "OUTRO NUMERICO", QStringLiteral("11.222.333/0001-81"));

    struct Caso {
        const char *nome;
        std::function<std::unique_ptr<TFContaConsumo>()> cria;
        QString base;
        const char *tabela, *fornec;
        int codFornec;
    } casos[] = {
        {"transporte", [] { return std::make_unique<TFTranspInc>(); }, transp, "Transp", "TRANSPORTADORA LETRAS", 7},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        msgs.limpa();
        std::unique_ptr<TFContaConsumo> form = c.cria();
        TFContaConsumo &f = *form;
        f.show();
        f.FormShow();
        // The check digits wrong: refused, the focus stays.
        digita(f.MEdCNPJ_CPF, CnpjTesteErrado(c.base).toLower());
        EXPECT_FALSE(f.confereRegra(f.MEdCNPJ_CPF));
        EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("CNPJ inválido.")});
        EXPECT_TRUE(f.FEdFornec->text().isEmpty());
        msgs.limpa();

        // Right, in lower case: the supplier of that CNPJ.
        f.MEdCNPJ_CPF->clear();
        digita(f.MEdCNPJ_CPF, CnpjTeste(c.base).toLower());
        EXPECT_EQ(f.MEdCNPJ_CPF->text(), CnpjTesteMascarado(c.base));
        EXPECT_TRUE(f.confereRegra(f.MEdCNPJ_CPF));
        ASSERT_TRUE(f.MEdCNPJ_CPFExit());
        EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
        EXPECT_EQ(f.FEdFornec->text(), QString::fromLatin1(c.fornec));
        EXPECT_EQ(f.FEdCodFornec->text(), QString::number(c.codFornec));
        f.EdCodigo->setText(QStringLiteral("55"));
        ASSERT_TRUE(f.EdCodigoExit());
        f.PnlDetalheEnter();
        EXPECT_EQ(f.estado(), TFContaConsumo::Estado::Novo);
        if (f.CBoxModelo)
            f.CBoxModelo->setCurrentIndex(4);
        f.MEdCFOP->setText(QStringLiteral("1.253"));
        if (f.MEdDtVenc)
            f.MEdDtVenc->setText(QStringLiteral("10/06/24"));
        f.REdValor->setText(QStringLiteral("100"));
        EXPECT_TRUE(f.REdValorExit(f.REdValor));
        if (f.EdSerieNum)
            f.EdSerieNum->setText(QStringLiteral("1"));
        f.BtnGravarClick();
        EXPECT_EQ(msgs.textos(), QStringList());
        EXPECT_EQ(noBanco(QStringLiteral("select CNPJ_CPF || '|' || CodFornec from %1 where Codigo = '0000000055'")
                              .arg(QLatin1String(c.tabela)))
                      .toString(),
                  CnpjTesteMascarado(c.base) + QStringLiteral("|") + QString::number(c.codFornec));

        // Typed again (capitals this time): the stored bill is loaded.
        digita(f.MEdCNPJ_CPF, CnpjTeste(c.base));
        ASSERT_TRUE(f.MEdCNPJ_CPFExit());
        f.EdCodigo->setText(QStringLiteral("55"));
        ASSERT_TRUE(f.EdCodigoExit());
        f.PnlDetalheEnter();
        EXPECT_EQ(f.estado(), TFContaConsumo::Estado::Carregado);
        EXPECT_EQ(f.REdValor->text(), QStringLiteral("100,00"));
        f.close();
    }
}

} // namespace
