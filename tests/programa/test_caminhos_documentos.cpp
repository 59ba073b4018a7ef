// The fiscal documents walked to "Gravar" by keyboard and by mouse through the whole program
// (caminho.h): every page in turn, "&Próximo" bringing up the next one with the focus in
// its first field (the last page too, where the button goes off), an item, the instalments
// generated, the carrier, a remark in the memo (left by Enter on its empty last line), then "Gravar".  Read back:
// the document, its items, its instalments and the number the form offers next.

#include "caminho_programa.h"

using namespace vx;
using namespace vx::teste::caminho;

namespace {

// Finished product P1 without grid, and client 1 with the address a document requires.
const QStringList documentoEmitido{
    QStringLiteral("insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCUSTO, VRVENDA, COMISS, ESTMIN, "
                   "ESTMAX, GRADE, FLAG) values ('P1', 'SAPATO SOCIAL', '001', '1', 100, 'PR', 30, 50, 0, 0, 0, 'Não', 1)"),
    QStringLiteral("update CLIENTE set ENDER = 'RUA DAS FLORES, 10', BAIRRO = 'CENTRO', CEP = '60000-000' where CODIGO = 1"),
};

// Raw material M1 and supplier 1 with the address a document requires.
const QStringList documentoRecebido{
    QStringLiteral("update CONTROLE set GRADE = 'Não'"),
    QStringLiteral("insert into MPCOR (CODIGO, TIPO, FLAG) values (1, 'MARROM', 1)"),
    QStringLiteral("insert into MPTIPO (CODIGO, TIPO, FLAG) values (1, 'VAQUETA', 1)"),
    QStringLiteral("insert into MPESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCOMPRA, ESTMIN, ESTMAX, GRADE, FLAG) "
                   "values ('M1', 'COURO', 1, 1, 100, 'M2', 12, 0, 0, 'Não', 1)"),
    QStringLiteral("update FORNEC set ENDER = 'AV. DO COURO, 200', BAIRRO = 'CENTRO', CGF = '06.123.456-7' where CODIGO = 1"),
};

const std::vector<Caminho> &caminhosDocumentos()
{
    static const std::vector<Caminho> tabela{
        // The offered number, the CFOP, the client; two pairs at 50,00; one instalment of the
        // whole value; the carrier.  Kind and gross weight of the volumes are left out (the
        // questions are answered), the NF-e is not sent now.
        {"DocFiscalEmitidoGravado", "MenuPAPedidoDFRInc", "TFPADFInc", documentoEmitido,
         {T("EdCodigo", {}, "EdCodigo=000001"),
          T("CBoxOperacao|CBoxModelo|EdCGFSubst"),
          P("MEdCFOP1", "5101", "MEdCFOP1=5.101"),
          T("MEdCFOP2|MEdCFOP3|MEdCFOP4|EdCFOPDescr|MEdDtEmissao|MEdDtSaida|MEdHsSaida|RGrpFatura0"),
          P("BtnProx"),
          T("RGrpPJ0"),
          P("EdCodCliente", "1", "EdCliente=CALCADOS PJ LTDA;EdCidade=FORTALEZA"),
          T("CBxCLSimples|CBoxCondCliente"),
          P("BtnProx"),
          P("EdCodProd", "P1", "EdProd=SAPATO SOCIAL;EdCodCor=001;EdCodTipo=1"),
          T("EdDescr"),
          P("REdQuant", "2"),
          P("REdVrBruto", "50"),
          P("REdVrLiq", "50"),
          T("CBoxUnid|MEdCFOP|EdCF|EdNCM|CBoxOrigem|CBoxTribICMS"),
          T("REdPesoBrutoUn"),
          // A weight a unit typed with a decimal more than weights keep: rounded once, to three.
          P("REdPesoLiqUn", "1,2345", "REdPesoLiqUn=1,235"),
          P("BtnProx"),
          T("CBoxCodICMS|REdNBaseICMS|REdNICMS|REdAICMSAgreBase|REdAICMSAgre|REdAICMS|REdIBaseICMS|REdIICMS"),
          P("BtnProx"),
          T("CBoxCodIPI|REdBaseIPI|REdIIPI|REdOIPI|REdNIPI"),
          P("BtnProx"),
          P("BtnAcresItem"),
          T("RGrpDescPorc0|REdDescont|RGrpDescAliq0"),
          P("BtnProx"),
          T("EdDupCodigo|MEdDupDtVenc|REdDupValor|REdDupJrMes"),
          D("TFPADFParc", {T("IEdQtParc|IEdParcP|IEdParcR|REdJrMes"), P("BtnGerar")}),
          P("BtnGerar"),
          T("RGrpFrete0|RGrpTrTipo0|MEdTrIdent"),
          P("EdTransp", "PROPRIO"),
          T("EdTrEnder|MEdTrPlaca|CBoxTrUFVeic|EdTrCidade"),
          P("BtnProx"),
          T("CBoxSituacao"),
          P("MemoObs", "ENTREGA RAPIDA"),
          T("CBoxRefMotivo|EdRefObs|EdRefDocIni|EdRefDocFim"),
          P("BtnGravar", {}, "EdCodigo=000002")},
         {BotaoMsg::Nao, BotaoMsg::Sim, BotaoMsg::Sim, BotaoMsg::Nao},
         {"Lançar outro item ?",
          "Não foi informado \"Espécie\" no Documento Fiscal.\r\rDeseja continuar gravação ?",
          "Não foi informado \"Peso Bruto\" no Documento Fiscal.\r\rDeseja continuar gravação ?", "Emitir NF-e ?"},
         "select d.CODIGO, d.CFOP1, d.CODCLIENTE, d.CLIENTE, d.VALOR, d.TRANSP, d.SITUACAO, d.OBS1, i.CODPROD, i.QUANT, "
         "i.VRBRUTO, i.VRLIQ, i.PESOLIQ from PADF d join PADFITEM i on i.CODDF = d.CODIGO",
         {"000001|5.101|1|CALCADOS PJ LTDA|100|PROPRIO|01|ENTREGA RAPIDA|P1|2|50|50|1,235"},
         "select CODIGO, CODVINC, TIPO, CODCLIENTE, DTVENC, VALOR from REC",
         {"000001/1|000001|Duplicata|1|16/06/2024|100"}},

        // The key (number, supplier by CNPJ, model) and the decimals; the CFOP; ten units of
        // M1 at 12,00; one instalment of 120,00; the carrier; a remark.  After "Gravar" the
        // form is empty for the next document and closes as usual.
        {"DocFiscalRecebidoGravado", "MenuMPPedDFRec", "TFMPDFInc", documentoRecebido,
         {P("EdCodigo", "123", "EdCodigo=0000000123"),
          P("MEdCNPJ_CPF", "11444777000161", "FEdNome=COUROS PJ LTDA;FEdCidade=FORTALEZA"),
          P("CBoxModelo", "01"),
          T("ChBoxPJ"),
          // By mouse the decimals show once the key is left, for a click on the supplier's
          // name.
          M("FEdNome"),
          P("SpEdQtDec", "2"),
          T("CBoxCondFornec|FEdNome|FEdEnder|FEdBairro|FEdCidade|FEdUF|FEdCEP|FEdCGF|FEdFone|FEdSuframa"),
          P("BtnProx"),
          P("MEdCFOPDF", "1101", "MEdCFOPDF=1.101"),
          T("EdCGFSubst|MEdDtEmissao|MEdDtEnt|MEdHsEnt|CBoxFatura"),
          P("BtnProx"),
          P("EdCodProd", "M1", "EdProd=COURO;EdCodCor=01;EdCodTipo=1"),
          P("REdQuant", "10", "REdQuant=10,00"),
          P("REdVrBruto", "12", "REdVrBruto=12,00"),
          P("REdVrLiq", "12", "REdTotalLiq=120,00"),
          T("CBoxUnid|MEdCFOP|EdCF"),
          // The weights a unit: the largest its field shows, thousands grouped, and one with a
          // decimal more than weights keep, rounded once to three.
          P("REdPesoBrutoUn", "9.999.999,999", "REdPesoBrutoUn=9999999,999"),
          P("REdPesoLiqUn", "1,2345", "REdPesoLiqUn=1,235"),
          P("BtnProx"),
          T("CBoxCodICMS|REdNBaseICMS|REdNICMS|REdABaseICMS|REdAICMS|REdIBaseICMS|REdIICMS"),
          P("BtnProx"),
          T("CBoxCodIPI|REdBaseIPI|REdIIPI|REdOIPI|REdNIPI"),
          P("BtnProx"),
          P("BtnPAcresc"),
          T("RGrpDescPorc0|REdVrFrete|REdVrSeguro|REdVrOutras"),
          P("BtnProx"),
          T("EdCodigoPag|MEdDtVenc"),
          P("REdValorPag", "120"),
          T("REdJrMes"),
          P("BtnDAcresc"),
          T("RGrpFrete0|RGrpTrTipo0"),
          P("EdTransp", "PROPRIO"),
          T("EdTrEnder|EdTrCidade|MEdTrIdent|MEdTrPlaca|CBoxTrUFVeic|IEdQtVol|EdEspecie|EdMarca|EdNumero|REdPesoBruto|"
            "REdPesoLiq"),
          P("BtnProx"),
          T("EdSerie|EdSubSerie|IEdSerieNum"),
          P("MmObs", "LOTE 9"),
          T("CBoxRefMotivo|EdRefObs|EdRefDocIni|EdRefDocFim"),
          P("BtnGravar", {}, "EdCodigo=")},
         {BotaoMsg::Nao, BotaoMsg::Nao}, {"Lançar outro item ?", "Lançar outra duplicata ?"},
         "select d.CODIGO, d.CNPJ_CPF, d.MODELO, d.CFOP, d.CODFORNEC, d.FORNEC, d.VALOR, d.TRANSP, d.OBS1, d.QTDEC, "
         "i.CODPROD, i.CODCOR, i.CODTIPO, i.QUANT, i.VRBRUTO, i.VRLIQ, i.PESOBRUTO, i.PESOLIQ "
         "from MPDF d join MPDFITEM i on i.CODDF = d.CODIGO",
         {"0000000123|11.444.777/0001-61|01|1.101|1|COUROS PJ LTDA|120|PROPRIO|LOTE 9|2|M1|1|1|10|12|12|9999999,999|1,235"},
         "select CODIGO, CODVINC, CODFORNEC, VALOR, DTVENC from PAG", {"0000000123/|0000000123|1|120|17/05/2024"}},
    };
    return tabela;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Documentos, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(Ponteiros(caminhosDocumentos())), ::testing::ValuesIn(Modos())),
                         NomeDoCaso);

// The buttons reached straight after typing, pressed from the field typed last.
INSTANTIATE_TEST_SUITE_P(DocumentosAposDigitar, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(ComBotaoAposDigitar(caminhosDocumentos())),
                                            ::testing::ValuesIn(ModosAposDigitar())),
                         NomeDoCaso);
