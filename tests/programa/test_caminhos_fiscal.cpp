// The hand-entered issued fiscal document walked by keyboard and by mouse through the whole
// program (caminho.h): the number the form offers, the CFOP of the first page, the page
// "&Próximo" brings up taking the focus, the client by its code, and on the products page the
// product code looked up when it is left (never a stop on the read-only name).  Enter after a
// page's last field reaches "&Próximo" before "Anteri&or".  Nothing is
// saved: the form closes without a question and stores nothing.

#include "caminho_programa.h"

using namespace vx;
using namespace vx::teste::caminho;

namespace {

const QString produtoDoDocumento = QStringLiteral(
    "insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCUSTO, VRVENDA, COMISS, ESTMIN, ESTMAX, GRADE, "
    "FLAG) values ('P1', 'SAPATO SOCIAL', '001', '1', 100, 'PR', 30, 50, 0, 0, 0, 'Não', 1)");

const std::vector<Caminho> &caminhosFiscal()
{
    static const std::vector<Caminho> tabela{
        {"DocFiscalEmitido", "MenuPAPedidoDFRInc", "TFPADFInc", {produtoDoDocumento},
         {T("EdCodigo"),
          T("CBoxOperacao|CBoxModelo|EdCGFSubst"),
          P("MEdCFOP1", "5101", "MEdCFOP1=5.101"),
          T("MEdCFOP2|MEdCFOP3|MEdCFOP4|EdCFOPDescr|MEdDtEmissao|MEdDtSaida|MEdHsSaida|RGrpFatura0"),
          P("BtnProx"),
          T("RGrpPJ0"),
          P("EdCodCliente", "1", "EdCliente=CALCADOS PJ LTDA"),
          T("CBxCLSimples|CBoxCondCliente"),
          P("BtnProx"),
          P("EdCodProd", "P1", "EdProd=SAPATO SOCIAL;EdCodCor=001;EdCodTipo=1"),
          // Product, colour and type known: Enter goes on to the description.
          T("EdDescr"),
          M("EdCodCor")},
         {}, {},
         "select count(*) from PADF", {"0"},
         "select count(*) from PADFITEM", {"0"}},
    };
    return tabela;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Fiscal, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(Ponteiros(caminhosFiscal())), ::testing::ValuesIn(Modos())),
                         NomeDoCaso);
