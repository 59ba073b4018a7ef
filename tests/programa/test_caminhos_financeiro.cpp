// The finance forms walked by keyboard and by mouse through the whole program (caminho.h):
// receivables, their settlement with a cheque on account, received cheques and their
// clearing, payables and their settlement, issued cheques, bank accounts.

#include "caminho_programa.h"

using namespace vx;
using namespace vx::teste::caminho;

namespace {

// An open receivable of client 1, due 10/05/2024, 100,00 with 3 % a month and a 2 % fine.
const QString recebimentoAberto = QStringLiteral(
    "insert into REC (CODIGO, TIPO, DTDOC, CODVEND, VEND, PJ, CODCLIENTE, CLIENTE, DTVENC, VALOR, MULTA, VRMULTA, JRMES, "
    "VRJURO, VRCONTA, BAIXA, DESCONT, VRDESC, VRLIQ, DTCAD, FLAG) values ('D200', 'Duplicata', '2024-04-10', 1, "
    "'VENDEDOR UM', 'Sim', 1, 'CALCADOS PJ LTDA', '2024-05-10', 100, 2, 2, 3, 0.1, 0, 'Não', 0, 0, 100, '2024-04-10', 1)");

// A received cheque of client 1, open.
const QString chequeRecebido = QStringLiteral(
    "insert into RCH (CODBANCO, BANCO, AGENCIA, CONTA, CHEQUE, DATA, VALOR, TITULAR, TPJ, CODCLIENTE, CLIENTE, PJ, DEVOL, "
    "BAIXA, REP, DTCAD, FLAG) values ('001', 'BANCO DO BRASIL', '1234', 'C55', '000.321', '2024-05-02', 250, "
    "'CALCADOS PJ LTDA', 'Sim', 1, 'CALCADOS PJ LTDA', 'Sim', 'Não', 'Não', 'Não', '2024-05-02', 1)");

// An open payable to supplier 1, due 10/05/2024, 300,00 with 0,50 a day.
const QString pagamentoAberto = QStringLiteral(
    "insert into PAG (CODIGO, TIPO, DTDOC, PJ, CODFORNEC, FORNEC, DTVENC, VALOR, MULTA, VRMULTA, JRMES, VRJURO, VRCONTA, "
    "BAIXA, DESCONT, VRDESC, VRLIQ, DTCAD, FLAG) values ('P300', 'Duplicata', '2024-04-10', 'Sim', 1, 'COUROS PJ LTDA', "
    "'2024-05-10', 300, 0, 0, 5, 0.5, 0, 'Não', 0, 0, 300, '2024-04-10', 1)");

const QString contaCorrente = QStringLiteral(
    "insert into CC (CONTA, CODBANCO, BANCO, AGENCIA, TITULAR, FLAG) values ('7788', '001', 'BANCO DO BRASIL', '0102', "
    "'CALCADOS VORELIX', 1)");

const std::vector<Caminho> &caminhosFinanceiro()
{
    static const std::vector<Caminho> tabela{
        // A new receivable: the number offers a new document, the client and the
        // salesperson load their names, the fine and the net value follow the value.
        {"Recebimento", "MenuPADocRec", "TFRecInc", {},
         {P("EdCodigo", "d100"),
          P("CBoxTipo", "Duplicata"),
          T("MEdDtDoc"),
          T("RBtnJuridica"),
          P("EdCodCliente", "1", "EdCliente=CALCADOS PJ LTDA"),
          P("MEdDtVenc", "170624"),
          P("EdValor", "100"),
          T("EdJrMes"),
          P("EdCodVend", "1", "EdVend=VENDEDOR UM"),
          P("EdMulta", "2", "EdVrMulta=2,00;EdVrLiq=100,00"),
          T("EdDescont"),
          P("BtnGravar", {}, "EdCodigo=")},
         {BotaoMsg::Sim}, {"Deseja incluir novo Recebimento?"},
         "select CODIGO, TIPO, DTDOC, CODCLIENTE, CLIENTE, PJ, DTVENC, VALOR, MULTA, VRMULTA, CODVEND, VEND, VRLIQ, BAIXA "
         "from REC",
         {"D100|Duplicata|17/05/2024|1|CALCADOS PJ LTDA|Sim|17/06/2024|100|2|2|1|VENDEDOR UM|100|Não"}},

        // Settling a receivable a week late: number and Enter load it, the payment date
        // computes the interest and the fine.
        {"RecebimentoBaixa", "MenuOutrosDocRec", "TFRecBaixa", {recebimentoAberto},
         {P("EdCodigo", "d200", "EdCliente=CALCADOS PJ LTDA;EdVrLiq=100,00"),
          T("RBtnBaixar"),
          P("MEdDtPgto", "170524", "EdAtraso=7;EdJrPgto=0,70;EdVrPgto=102,70"),
          T("EdVrPgto"),
          P("BtnGravar", {}, "EdCodigo=")},
         {}, {},
         "select CODIGO, DTPGTO, VRJRPGTO, VRPGTO, BAIXA from REC", {"D200|17/05/2024|0,7|102,7|Sim"}},

        // A cheque on account of the same receivable.  In the cheque dialog the user skips the
        // cheque number: the refusal puts him on it.
        {"RecebimentoPorContaCheque", "MenuOutrosDocRec", "TFRecBaixa", {recebimentoAberto},
         {P("EdCodigo", "d200", "EdCliente=CALCADOS PJ LTDA"),
          T("RBtnBaixar", "{Direita}"),
          M("RBtnConta"),
          T("MEdDtVrConta"),
          P("EdVrConta", "50"),
          P("CBoxFormaPgto", "Cheque"),
          D("TFRecBaixaRCh",
            {P("EdCodBanco", "1", "EdBanco=BANCO DO BRASIL"),
             T("MEdCheque"),
             P("EdConta", "c77"),
             M("MEdData", "{Fica}"),
             P("MEdCheque", "456"),
             T("EdConta"),
             T("EdAgencia|ChBoxTPJ|MEdCNPJ_CPF|MEdData"),
             P("EdValor", "50"),
             P("EdTitular", "calcados pj"),
             T("EdObs"),
             P("BtnAcresc")}),
          P("BtnAcrescentar", {}, "EdCodigo=")},
         {BotaoMsg::Sim},
         {"Tem que ser informado o número do cheque",
          "Recebimento por Conta : 50,00\rValor acertado : 50,00\rRecebimento acertado !\r\rDeseja fechar recebimento ?",
          "Valor líquido do documento : 100,00\rTotal dado p/Conta : 50,00\r\rVr. Bruto Restante : 50,00"},
         "select CODDOC, DATA, VALOR, VRPC, FORMAPGTO from RECPC", {"D200|17/05/2024|50|0|Cheque"},
         "select r.VRCONTA, r.BAIXA, c.CODVINC, c.CODBANCO, c.CHEQUE, c.CONTA, c.VALOR, c.TITULAR from REC r, RCH c",
         {"50|Não|RPCD200|001|000.456|C77|50|CALCADOS PJ"}},

        // A new received cheque: bank and number normalised, the holder's CPF, the client
        // and the salesperson looked up.
        {"ChequeRecebido", "MenuPADocChRec", "TFRChInc", {},
         {P("EdCodBanco", "1", "EdCodBanco=001;EdBanco=BANCO DO BRASIL"),
          P("MEdCheque", "123", "MEdCheque=000.123"),
          P("EdConta", "c9"),
          T("ChBoxTPJ"),
          P("MEdCNPJ_CPF", "11144477735"),
          P("MEdData", "150524"),
          P("EdValor", "80.5", "EdValor=80,50"),
          P("EdAgencia", "0001"),
          P("EdTitular", "fulano"),
          T("RBtnJuridica"),
          P("EdCodCliente", "1", "EdCliente=CALCADOS PJ LTDA"),
          P("EdCodVend", "1", "EdVend=VENDEDOR UM"),
          P("EdObs", "troco"),
          P("BtnGravar", {}, "EdCodBanco=")},
         {}, {},
         "select CODBANCO, BANCO, CHEQUE, CONTA, AGENCIA, DATA, VALOR, TITULAR, TPJ, CNPJ_CPF, PJ, CODCLIENTE, CLIENTE, "
         "CODVEND, OBS, BAIXA, DEVOL, REP from RCH",
         {"001|BANCO DO BRASIL|000.123|C9|0001|15/05/2024|80,5|FULANO|Não|111.444.777-35|Sim|1|CALCADOS PJ LTDA|1|TROCO|"
          "Não|Não|Não"}},

        // Clearing a received cheque.  The user first skips the cheque number: the
        // refusal puts him on it; the clearing date typed after the cheque loaded is kept.
        {"ChequeRecebidoBaixa", "MenuOutrosDocRCh", "TFRChBaixa", {chequeRecebido},
         {P("EdCodBanco", "1", "EdBanco=BANCO DO BRASIL"),
          T("MEdCheque"),
          P("EdConta", "c55"),
          M("MEdDtComp1", "{Fica}"),
          P("MEdCheque", "321"),
          T("EdConta", {}, "EdValor=250,00;EdCliente=CALCADOS PJ LTDA;MEdDtComp1=//"),
          P("MEdDtComp1", "170524"),
          T("MEdDtComp2"),
          P("EdObs", "compensado"),
          T("ChBoxDevol"),
          P("BtnGravar", {}, "EdCodBanco=")},
         {}, {"Tem que ser informado o número do cheque"},
         "select CHEQUE, DTCOMP1, DTCOMP2, OBS, BAIXA, DEVOL from RCH", {"000.321|17/05/2024|<null>|COMPENSADO|Sim|Não"}},

        // A new payable: number and supplier, then the document panel offers a new one.
        {"Pagamento", "MenuMPDocPag", "TFPagInc", {},
         {P("EdCodigo", "p1"),
          T("ChBoxPJ"),
          P("EdCodFornec", "1", "EdFornec=COUROS PJ LTDA"),
          P("CBoxTipo", "Duplicata"),
          T("MEdDtDoc"),
          P("MEdDtVenc", "170624"),
          P("EdValor", "300", "EdValor=300,00;EdVrLiq=300,00"),
          T("EdJrMes"),
          T("EdMulta"),
          T("EdDescont"),
          P("EdObs", "couro"),
          P("BtnGravar", {}, "EdCodigo=")},
         {BotaoMsg::Sim}, {"Deseja incluir novo Pagamento?"},
         "select CODIGO, TIPO, DTDOC, PJ, CODFORNEC, FORNEC, DTVENC, VALOR, VRLIQ, OBS, BAIXA from PAG",
         {"P1|Duplicata|17/05/2024|Sim|1|COUROS PJ LTDA|17/06/2024|300|300|COURO|Não"},
         {}, {}, "EdCodigo"},

        // Settling a payable a week late.
        {"PagamentoBaixa", "MenuMPOutrosBDocEm", "TFPagBaixa", {pagamentoAberto},
         {P("EdCodigo", "p300"),
          T("ChBoxPJ"),
          P("EdCodFornec", "1", "EdFornec=COUROS PJ LTDA"),
          T("RGrpBaixa0", {}, "EdValor=300,00"),
          P("MEdDtPgto", "170524", "EdAtraso=7;EdJrPgto=3,50;EdVrPgto=303,50"),
          T("EdVrPgto"),
          P("BtnGravar", {}, "EdCodigo=")},
         {}, {},
         "select CODIGO, DTPGTO, VRJRPGTO, VRPGTO, BAIXA from PAG", {"P300|17/05/2024|3,5|303,5|Sim"}},

        // An issued cheque to a supplier.
        {"ChequeEmitido", "MenuMPDocEmCh", "TFEChInc", {contaCorrente},
         {P("EdConta", "7788", "EdCodBanco=001;EdTitular=CALCADOS VORELIX"),
          P("MEdCheque", "55", "MEdCheque=000.055"),
          P("MEdData", "200524"),
          P("EdValor", "150", "EdValor=150,00"),
          T("RGrpRepFornec0"),
          T("ChBoxFornecPJ"),
          P("EdCodFornec", "1", "EdFornec=COUROS PJ LTDA"),
          P("EdObs", "couro"),
          P("BtnGravar", {}, "EdConta=")},
         {}, {},
         "select CONTA, CODBANCO, BANCO, AGENCIA, TITULAR, CHEQUE, DATA, VALOR, REPFORNEC, CODFORNEC, FORNEC, FORNECPJ, OBS, "
         "BAIXA from ECH",
         {"7788|001|BANCO DO BRASIL|0102|CALCADOS VORELIX|000.055|20/05/2024|150|Sim|1|COUROS PJ LTDA|Sim|COURO|Não"}},

        // Clearing the issued cheque.
        {"ChequeEmitidoBaixa", "MenuMPOutrosBDocChEm", "TFEChBaixa",
         {contaCorrente,
          "insert into ECH (CONTA, CODBANCO, BANCO, AGENCIA, TITULAR, CHEQUE, DATA, VALOR, REPFORNEC, CODFORNEC, FORNEC, "
          "FORNECPJ, BAIXA, DTCAD, FLAG) values ('7788', '001', 'BANCO DO BRASIL', '0102', 'CALCADOS VORELIX', '000.055', "
          "'2024-05-10', 150, 'Sim', 1, 'COUROS PJ LTDA', 'Sim', 'Não', '2024-05-10', 1)"},
         {P("EdConta", "7788", "EdCodBanco=001"),
          P("MEdCheque", "55", "MEdCheque=000.055"),
          P("MEdDtComp", "170524", {}),
          P("EdObs", "pago"),
          P("BtnGravar", {}, "EdConta=")},
         {}, {},
         "select CHEQUE, BAIXA, DTCOMP, OBS from ECH", {"000.055|Sim|17/05/2024|PAGO"}},

        // Passing a received cheque on to a supplier.
        {"ChequeRepassado", "MenuPADocChRecChRep", "TFRChRepInc", {chequeRecebido},
         {P("EdCodBanco", "1", "EdBanco=BANCO DO BRASIL"),
          P("MEdCheque", "321"),
          P("EdConta", "c55", "EdVrCheque=250,00"),
          P("MEdDtRep", "170524"),
          T("RBtnFornec|ChBoxFPJ"),
          P("EdCodFornec", "1", "EdFornec=COUROS PJ LTDA"),
          P("EdObs", "repasse"),
          P("BtnGravar", {}, "EdCodBanco=")},
         {}, {},
         "select CHEQUE, REP, DTREP, REPFORNEC, CODFORNEC, FORNEC, FPJ, OBS from RCH",
         {"000.321|Sim|17/05/2024|Sim|1|COUROS PJ LTDA|Sim|REPASSE"}},
    };
    return tabela;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Financeiro, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(Ponteiros(caminhosFinanceiro())), ::testing::ValuesIn(Modos())),
                         NomeDoCaso);

// The buttons reached straight after typing, pressed from the field typed last.
INSTANTIATE_TEST_SUITE_P(FinanceiroAposDigitar, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(ComBotaoAposDigitar(caminhosFinanceiro())),
                                            ::testing::ValuesIn(ModosAposDigitar())),
                         NomeDoCaso);
