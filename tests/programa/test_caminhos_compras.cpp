// The received fiscal documents walked by keyboard and by mouse through the whole program
// (caminho.h): the document's key, its supplier from the CNPJ, the CFOP of the first data.
// By keyboard only: by mouse the decimals are asked only once the identification is left.

#include "caminho_programa.h"

using namespace vx;
using namespace vx::teste::caminho;

namespace {

// Raw material M1 in colour 01, type 1: 100 units bought at 12,00.
const QStringList materiaPrima{
    QStringLiteral("insert into MPCOR (CODIGO, TIPO, FLAG) values (1, 'MARROM', 1)"),
    QStringLiteral("insert into MPTIPO (CODIGO, TIPO, FLAG) values (1, 'VAQUETA', 1)"),
    QStringLiteral("insert into MPESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCOMPRA, ESTMIN, ESTMAX, GRADE, FLAG) "
                   "values ('M1', 'COURO', 1, 1, 100, 'M2', 12, 0, 0, 'Não', 1)"),
};

const std::vector<Caminho> &caminhosCompras()
{
    static const std::vector<Caminho> tabela{
        // Number, supplier by its CNPJ, model; the decimals asked; the supplier's page; the
        // page "&Próximo" brings up takes the focus; the CFOP of the first data taken as
        // registered, without its list.  Nothing stored yet: the form closes without a
        // question.
        {"DocFiscalRecebidoMP", "MenuMPPedDFRec", "TFMPDFInc", materiaPrima,
         {P("EdCodigo", "123", "EdCodigo=0000000123"),
          P("MEdCNPJ_CPF", "11444777000161", "FEdNome=COUROS PJ LTDA;FEdCidade=FORTALEZA"),
          P("CBoxModelo", "01"),
          T("ChBoxPJ"),
          P("SpEdQtDec", "2"),
          T("CBoxCondFornec|FEdNome|FEdEnder|FEdBairro|FEdCidade|FEdUF|FEdCEP|FEdCGF|FEdFone|FEdSuframa"),
          P("BtnProx"),
          P("MEdCFOPDF", "1101", "MEdCFOPDF=1.101"),
          T("EdCGFSubst")},
         {}, {},
         "select count(*) from MPDF", {"0"},
         "select count(*) from MPDFITEM", {"0"}},
    };
    return tabela;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Compras, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(Ponteiros(caminhosCompras())), ::testing::Values(Modo::Enter, Modo::Tab)),
                         NomeDoCaso);

// The buttons reached straight after typing, pressed from the field typed last.
INSTANTIATE_TEST_SUITE_P(ComprasAposDigitar, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(ComBotaoAposDigitar(caminhosCompras())),
                                            ::testing::ValuesIn(ModosAposDigitar())),
                         NomeDoCaso);
