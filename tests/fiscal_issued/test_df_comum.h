#pragma once
// What the issued-document tests share: the data modules on a fresh database with the
// fiscal settings, a client, an order with a confirmation of three items (two of them of
// one product, colour and type in two grids), their stock rows, the CFOP 5.101 in use and
// the AIDF rows of numbers 1 to 9.

#include "core/db/campo.h"
#include "core/registro_servicos.h"
#include "core/db/dataset.h"
#include "finance/financeiro_regras.h"
#include "fiscal_issued/df_conf.h"
#include "fiscal_issued/df_regras.h"
#include "fiscal_issued/dados_form_df.h"
#include "fiscal_issued/impressao_df.h"
#include "sales/test_vendas_comum.h"

namespace vx::teste {

// How a save of the confirmation's document ended, as its form tells it from the outcome
// (whose message is shown as the form shows it).
enum class Desfecho { Gravado, Parar, Fechar, Conflito };
inline Desfecho DesfechoDe(const ResultadoRegra &r)
{
    MostraResultado(r);
    if (r.feito())
        return Desfecho::Gravado;
    if (r == ResultadoRegra::Conflito)
        return Desfecho::Conflito;
    return r.campo.isEmpty() ? Desfecho::Fechar : Desfecho::Parar;
}

class DocFiscal : public Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        executa("update CONTROLE set DFECODIGO = 6, DFEDEC = 2, DFEQTDUP = 6, DFEQTITEM = 20, NFE_USE = 'Não', "
                "DIEFREGIME = '01', CFOPDESCR = 'Não', QTPARC = 3, PARCP = 30, PARCR = 30, TXPERM = 3, EMPRESA = 'MATRIZ'");
        executa("update EMPRESA set UF = 'CE'");
        executa("update CFOP set Util = 'Sim', AliqPJ = 17, AliqPF = 12, Flag = 1 where Codigo = '5.101'");
        if (valorNoBanco("select count(*) from CFOP where Codigo = '5.101'").toInt() == 0)
            insere("CFOP", {"CODIGO", "DESCR", "UTIL", "ALIQPJ", "ALIQPF", "FLAG"},
                   {"5.101", "VENDA DE PRODUCAO DO ESTABELECIMENTO", "Sim", "17", "12", 1});
        for (int i = 1; i <= 9; ++i)
            insere("AIDF", {"CODDF", "AIDFNUM", "AIDFANO", "SERIE", "SERIENUM", "FORMULARIO", "FLAG"},
                   {QStringLiteral("00000%1").arg(i), 1, 2024, "A", QString::number(499 + i), QStringLiteral("00000%1").arg(i), 1});
        cliente(3, "Não");
        pedido("1520", false, 1, QString(), 3);
        executa("update PAPED set PJ = 'Sim' where Codigo = '1520'");
        insere("PAPEDC", {"ID", "CODIGO", "CODPED", "DTCONF", "VRBRUTO", "VRLIQ", "FLAG"},
               {1, "02", "1520", QDate(2024, 5, 17), "100", "100", 1});
        itemConf("P1", "001", "G1", "2", "20");
        itemConf("P1", "001", "G2", "1", "20");    // same product, colour and type, another grid
        itemConf("P2", "002", "G1", "1", "40");
        estoque("P1", "001", "0,500");
        estoque("P2", "002", "1,250");
    }
    void TearDown() override
    {
        servicos::LimpaServicos();
        Vendas::TearDown();
    }
    void cliente(int codigo, const char *simples, const char *suframa = "")
    {
        insere("CLIENTE", {"CODIGO", "NOME", "ENDER", "BAIRRO", "CIDADE", "UF", "CEP", "PJ", "CNPJ", "CGF", "SIMPLES", "SUFRAMA", "FLAG"},
               {codigo, "CALCADOS DO CLIENTE LTDA", "RUA A, 10", "CENTRO", "FORTALEZA", "CE", "60.000-000", "Sim",
                "12.345.678/0001-95", "06.123.456-7", simples, suframa, 1});
    }
    void itemConf(const char *prod, const char *cor, const char *grade, const char *qt, const char *vrLiq,
                  const char *conf = "02")
    {
        insere("PAPEDITEMC", {"ID_CONF", "CODCONF", "CODPED", "CODPROD", "PROD", "GRADE", "CODCOR", "CODTIPO", "QT1", "UNID",
                              "VRBRUTO", "VRLIQ", "FLAG"},
               {1, conf, "1520", prod, QStringLiteral("PRODUTO ") + prod, grade, cor, "001", qt, "PR", vrLiq, vrLiq, 1});
    }
    void estoque(const char *prod, const char *cor, const char *peso)
    {
        insere("PAESTOQUE", {"CODPROD", "PROD", "DESCR1", "CODCOR", "CODTIPO", "UNID", "CF", "PESOBRUTO", "PESOLIQ", "GRADE", "FLAG"},
               {prod, QStringLiteral("SAPATO ") + prod, "COURO", cor, "001", "PR", "6403", peso, peso, "Não", 1});
    }
    // A form filled as a user would leave it.
    df::DadosDFConf dadosForm(const QString &numero = QStringLiteral("000001"))
    {
        return DadosFormDF(numero, QDate(2024, 3, 1));
    }
    Desfecho grava(df::DadosDFConf &d, db::Conexao *c = nullptr, const df::GanchosDFConf &g = {},
                   const df::PedeSimples &simples = {}, const QString &codConf = QStringLiteral("02"))
    {
        return DesfechoDe(df::GravaDFConf(d, "1520", codConf, simples, c, g));
    }
    QStringList coluna(const QString &sql, const QVariantList &p = {})
    {
        QStringList r;
        for (const QVariantList &l : outra().linhas(sql, p)) {
            QStringList cols;
            for (const QVariant &v : l)
                cols << (v.canConvert<Fixo>() && v.userType() == qMetaTypeId<Fixo>() ? v.value<Fixo>().paraTexto(2) : v.toString());
            r << cols.join(QLatin1Char('|'));
        }
        return r;
    }
    int conta(const QString &tabela)
    {
        return valorNoBanco(QStringLiteral("select count(*) from %1 where Flag <> 3").arg(tabela)).toInt();
    }
    void relerControle() { FModule->IBDSControle->close(); }
};

} // namespace vx::teste
