// The exchanges and the settlement reconfirmations walked by keyboard and by mouse through the
// whole program (caminho.h): a new exchange of each kind issues its new receivable or cheque,
// takes an old one of the client in through its picker, and the rows read back; a settled
// receivable and a cleared cheque of the day are reconfirmed.

#include "caminho_programa.h"

using namespace vx;
using namespace vx::teste::caminho;

namespace {

// An open receivable of client 1, 100,00 of which 20,00 paid on account.
const QString recebimentoATrocar = QStringLiteral(
    "insert into REC (CODIGO, TIPO, DTDOC, CODVEND, VEND, PJ, CODCLIENTE, CLIENTE, DTVENC, VALOR, MULTA, VRMULTA, JRMES, "
    "VRJURO, VRCONTA, BAIXA, DESCONT, VRDESC, VRLIQ, DTCAD, FLAG) values ('D200', 'Duplicata', '2024-04-10', 1, "
    "'VENDEDOR UM', 'Sim', 1, 'CALCADOS PJ LTDA', '2024-05-10', 100, 0, 0, 0, 0, 20, 'Não', 0, 0, 100, '2024-04-10', 1)");

// An open received cheque of client 1.
const QString chequeATrocar = QStringLiteral(
    "insert into RCH (CODBANCO, BANCO, AGENCIA, CONTA, CHEQUE, DATA, VALOR, TITULAR, TPJ, CODCLIENTE, CLIENTE, PJ, DEVOL, "
    "BAIXA, REP, DTCAD, FLAG) values ('001', 'BANCO DO BRASIL', '1234', 'C55', '000.321', '2024-05-02', 250, "
    "'CALCADOS PJ LTDA', 'Sim', 1, 'CALCADOS PJ LTDA', 'Sim', 'Não', 'Não', 'Não', '2024-05-02', 1)");

// A receivable settled and a cheque cleared on the day the reconfirmation lists.
const QString recebimentoBaixado = QStringLiteral(
    "insert into REC (CODIGO, TIPO, DTDOC, PJ, CODCLIENTE, CLIENTE, DTVENC, VALOR, VRCONTA, BAIXA, VRLIQ, DTPGTO, VRPGTO, "
    "DTCAD, FLAG) values ('D300', 'Duplicata', '2024-04-10', 'Sim', 1, 'CALCADOS PJ LTDA', '2024-05-10', 100, 0, 'Sim', "
    "100, '2024-05-17', 100, '2024-04-10', 1)");
const QString chequeCompensado = QStringLiteral(
    "insert into RCH (CODBANCO, BANCO, CONTA, CHEQUE, DATA, VALOR, TITULAR, CODCLIENTE, CLIENTE, PJ, DEVOL, BAIXA, REP, "
    "DTCOMP1, DTCAD, FLAG) values ('001', 'BANCO DO BRASIL', 'C56', '000.654', '2024-05-02', 90, 'FULANO', 1, "
    "'CALCADOS PJ LTDA', 'Sim', 'Não', 'Sim', 'Não', '2024-05-17', '2024-05-02', 1)");

// The header every exchange starts with: client 1 and salesperson 1, a remark.
std::vector<Passo> cabecalho()
{
    return {P("EdCodTroca"),
            T("ChBoxPJ"),
            P("EdCodClienteTr", "1", "EdClienteTr=CALCADOS PJ LTDA"),
            P("EdCodVendTr", "1", "EdVendTr=VENDEDOR UM"),
            T("MEdDtTroca|REdVrPCTr|REdVrDescTr"),
            P("EdObsTr", "troca")};
}

// The page of a new receivable: the number drawn, a value; added.
std::vector<Passo> novoDocumento()
{
    return {T("EdCodDoc"),
            P("CBoxTipo", "Duplicata"),
            T("MEdDtDoc"),
            P("MEdDtVenc", "170624"),
            P("REdValor", "500", "REdValor=500,00;REdVrLiq=500,00"),
            T("REdJrMes|REdMulta|REdDescont"),
            P("BtnAcresc", {}, "EdCodTroca=1;REdVrLanc=500,00")};
}

// The page of a new cheque: bank, number and account, value and holder; added.
std::vector<Passo> novoCheque(const QString &lancado)
{
    return {P("EdCodBanco", "1", "EdCodBanco=001;EdBanco=BANCO DO BRASIL"),
            P("MEdCheque", "77", "MEdCheque=000.077"),
            P("EdConta", "c9"),
            P("EdAgencia", "0002"),
            T("MEdData"),
            P("REdValorCh", "300", "REdValorCh=300,00"),
            P("EdTitular", "fulano"),
            T("ChBoxTPJ|MEdCNPJ_CPF|EdObs"),
            P("BtnAcrescCh", {}, "EdCodTroca=1;REdVrLanc=" + lancado)};
}

// The old receivable taken in through "Documento a ser trocado".
Passo tomaDocumento()
{
    return D("TFTrocaRec", {P("EdCodigo", "d200", "EdCliente=CALCADOS PJ LTDA;REdVrLiq=100,00"), T("RGrpPJ"), P("BtnExportar")});
}

Passo tomaCheque()
{
    return D("TFTrocaRCh", {P("EdCodBanco", "1", "EdBanco=BANCO DO BRASIL"), P("MEdCheque", "321"),
                            P("EdConta", "c55", "EdValor=250,00;EdCliente=CALCADOS PJ LTDA"), T("RGrpPJ"), P("BtnExportar")});
}

std::vector<Passo> junta(std::initializer_list<std::vector<Passo>> partes)
{
    std::vector<Passo> r;
    for (const auto &p : partes)
        r.insert(r.end(), p.begin(), p.end());
    return r;
}

// The exchange's header and the old receivables it took in (no longer live in REC).
const QString trocaLida = QStringLiteral(
    "select t.CODIGO, t.TIPO, t.PJ, t.CODCLIENTE, t.CLIENTE, t.CODVEND, t.VEND, t.DTTROCA, t.OBS, x.CODIGO, x.VALOR, "
    "x.VRCONTA, (select count(*) from REC r where r.CODIGO = x.CODIGO and r.FLAG <> 3) "
    "from TROCA t join RECTROCA x on x.CODTROCA = t.CODIGO and x.FLAG <> 3");

// The exchange's header and the old cheques it took in.
const QString chequesTomados = QStringLiteral(
    "select t.CODIGO, t.TIPO, t.CODCLIENTE, x.CHEQUE, x.CONTA, x.VALOR, x.BAIXA, "
    "(select count(*) from RCH r where r.CHEQUE = x.CHEQUE and r.FLAG <> 3) "
    "from TROCA t join RCHTROCA x on x.CODTROCA = t.CODIGO and x.FLAG <> 3");

const std::vector<Caminho> &caminhosTroca()
{
    static const std::vector<Caminho> tabela{
        // An exchange for a new receivable: the first add numbers the exchange and the
        // receivable; the client's old receivable is taken in by "&Documento".
        {"DocumentoDeTroca", "MenuOutrosDocTrocaRec", "TFRecTroca", {recebimentoATrocar},
         junta({cabecalho(), novoDocumento(),
                {tomaDocumento(), T("EdCodDoc", "{Alt+D}{Fica}"),
                 M("BtnRec", {}, "REdVrTroca=80,00;REdVrLanc=500,00;LblQtDoc=Qt. Documentos : 1")}}),
         {}, {},
         "select r.CODIGO, r.CODVINC, r.TIPO, r.DTDOC, r.DTVENC, r.VALOR, r.VRLIQ, r.CODCLIENTE, r.CODVEND, r.BAIXA, "
         "t.CODTROCA from REC r join TROCADOC t on t.CODREC = r.CODIGO where r.FLAG <> 3",
         {"TR/1|T1|Duplicata|17/05/2024|17/06/2024|500|500|1|1|Não|1"},
         trocaLida, {"1|Documento|Sim|1|CALCADOS PJ LTDA|1|VENDEDOR UM|17/05/2024|TROCA|D200|100|20|0"}},

        // An exchange for a new cheque: the cheque added numbers the exchange; the client's
        // old cheque is taken in by "&Cheque".
        {"ChequeDeTroca", "MenuOutrosDocTrocaRCh", "TFRChTroca", {chequeATrocar},
         junta({cabecalho(), novoCheque("300,00"),
                {tomaCheque(), T("EdCodBanco", "{Alt+C}{Fica}"),
                 M("BtnRCh", {}, "REdVrTroca=250,00;REdVrLanc=300,00;LblQtRCh=Qt. Cheques : 1")}}),
         {}, {},
         "select r.CODBANCO, r.CHEQUE, r.CONTA, r.AGENCIA, r.DATA, r.VALOR, r.TITULAR, r.CODCLIENTE, r.CODVEND, r.CODVINC, "
         "r.BAIXA, t.CODTROCA from RCH r join TROCADOC t on t.CHEQUE = r.CHEQUE and t.CODBANCO = r.CODBANCO "
         "and t.CONTA = r.CONTA where r.FLAG <> 3",
         {"001|000.077|C9|0002|17/05/2024|300|FULANO|1|1|T1|Não|1"},
         chequesTomados, {"1|Cheque|1|000.321|C55|250|Não|0"}},

        // The mixed exchange: a new receivable on the first page, a new cheque on the
        // second, then the client's old receivable taken in.
        {"DocumentoEChequeDeTroca", "MenuOutrosDocTrocaRecRch", "TFRecRChTroca", {recebimentoATrocar},
         junta({cabecalho(), novoDocumento(),
                {T("EdCodDoc", "{Ctrl+Tab}{Fica}"), M("PgCtrl", "{Aba:1}")}, novoCheque("800,00"),
                {tomaDocumento(), T("EdCodBanco", "{Alt+D}{Fica}"), M("BtnRec", {}, "REdVrTroca=80,00;REdVrLanc=800,00")}}),
         {}, {},
         "select r.CODIGO, r.VALOR, r.CODVINC from REC r where r.FLAG <> 3 union all "
         "select c.CHEQUE, c.VALOR, c.CODVINC from RCH c where c.FLAG <> 3",
         {"TR/1|500|T1", "000.077|300|T1"},
         trocaLida, {"1|Doc/Cheque|Sim|1|CALCADOS PJ LTDA|1|VENDEDOR UM|17/05/2024|TROCA|D200|100|20|0"}},

        // The day's settled receivables listed by their payment date; the one ticked is
        // reconfirmed by the user.
        {"ReconfirmaRecebimento", "MenuOutrosDocBaixaReconfRec", "TFRecBaixaReconf", {recebimentoBaixado},
         {P("MEdDtPgto", "170524"),
          M("DBGrid1"),
          T("DBGrid1", "{Espaco}"),
          M("DBGrid1", "D300"),
          P("BtnConf", {}, "MEdDtPgto=17/05/24")},
         {}, {},
         "select CODIGO, DTRECONF, USERRECONF is not null from REC", {"D300|17/05/2024|true"}},

        {"ReconfirmaCheque", "MenuOutrosDocBaixaRCh", "TFRChBaixaReconf", {chequeCompensado},
         {P("MEdDtPgto", "170524"),
          M("DBGrid1"),
          T("DBGrid1", "{Espaco}"),
          M("DBGrid1", "000.654"),
          P("BtnConf", {}, "MEdDtPgto=17/05/24")},
         {}, {},
         "select CHEQUE, DTRECONF, USERRECONF is not null from RCH", {"000.654|17/05/2024|true"}},
    };
    return tabela;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Troca, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(Ponteiros(caminhosTroca())), ::testing::ValuesIn(Modos())),
                         NomeDoCaso);
