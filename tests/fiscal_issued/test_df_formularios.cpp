// The document form reached from a finished confirmation, and the forms and service the
// registration hands to the program.

#include "test_df_comum.h"

#include "core/menus/registro_formularios.h"
#include "fiscal_issued/registro_fiscal_emitido.h"
#include "fiscal_issued/servicos_df.h"
#include "fiscal_issued/tfpadfconf.h"

#include <QLineEdit>
#include <QPushButton>

using namespace vx;
using namespace vx::teste;

namespace {

QLineEdit *campo(QWidget &f, const char *nome)
{
    QLineEdit *e = f.findChild<QLineEdit *>(QString::fromLatin1(nome));
    EXPECT_NE(e, nullptr) << nome;
    return e;
}

class DFFormularios : public DocFiscal {};

} // namespace

TEST_F(DFFormularios, DocumentoFeitoPeloFormularioDaConfirmacao)
{
    DialogosTeste dialogos;
    dialogos.espera<TFPADFConf>([](TFPADFConf &f) {
        EXPECT_EQ(f.EdCodigo->text(), "000001");
        EXPECT_EQ(campo(f, "IEdQtParc")->text(), "3");
        campo(f, "MEdCFOP1")->setText("5.101");
        campo(f, "EdTransp")->setText("O MESMO");
        campo(f, "IEdQtVol")->setText("2");
        campo(f, "EdEspecie")->setText("CAIXA");
        f.BtnGravar->click();
    });
    msgs.responde({BotaoMsg::Sim, BotaoMsg::Nao});
    EXPECT_TRUE(df::OfereceDFConf("02", "1520"));
    EXPECT_EQ(msgs.textos(), (QStringList{"Deseja tirar nota fiscal agora?", "Lista Documento Fiscal ?"}));
    EXPECT_EQ(coluna("select CodDF from PAPedC where Codigo = '02'"), QStringList{"000001"});
    EXPECT_EQ(coluna("select DtEmissao, Operacao, CFOPDescr, Transp, QtVol from PADF"),
              QStringList{"2024-05-17|03|Saída de mercadoria|O MESMO|2"});
    EXPECT_EQ(coluna("select Valor from Rec where CodVinc = '000001' order by Codigo"),
              (QStringList{"33,34", "33,33", "33,33"}));
}

TEST_F(DFFormularios, NumeroUsadoDeixaOFormularioAbertoComNovoNumero)
{
    DialogosTeste dialogos;
    dialogos.espera<TFPADFConf>([this](TFPADFConf &f) {
        // Another station takes the number while the form is open.
        insere("PADF", {"CODIGO", "UTIL", "FLAG"}, {"000001", "Sim", 1});
        campo(f, "MEdCFOP1")->setText("5.101");
        campo(f, "EdTransp")->setText("O MESMO");
        campo(f, "IEdQtVol")->setText("2");
        campo(f, "EdEspecie")->setText("CAIXA");
        f.BtnGravar->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.EdCodigo->text(), "000002");
        f.BtnAbandonar->click();
    });
    msgs.responde(BotaoMsg::Sim);
    EXPECT_FALSE(df::OfereceDFConf("02", "1520"));
    EXPECT_EQ(msgs.textos(), (QStringList{"Deseja tirar nota fiscal agora?",
                                          "Documento fiscal já utilizado.  Sistema vai gerar novo número!",
                                          "Documento fiscal não gerado"}));
    EXPECT_EQ(conta("PADFItem"), 0);
}

TEST_F(DFFormularios, RegistroHabilitaOsItensDeMenu)
{
    registraFormulariosFiscalEmitido();
    for (const char *f : {"TFCFOP", "TFAIDF", "TFPADFPrintConf"})
        EXPECT_TRUE(formRegistrado(QString::fromLatin1(f))) << f;
    EXPECT_TRUE(servicos::registrado("OfereceDFConf"));
    for (const char *f : {"TFCFOP", "TFAIDF", "TFPADFPrintConf"})
        removeRegistroForm(QString::fromLatin1(f));
}
