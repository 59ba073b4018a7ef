#include "fiscal_files/tabelas_fiscais.h"

#include "core/db/campo.h"
#include "core/db/fontedados.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodulesif.h"
#include "core/usecundaria.h"

namespace vx {

QString LvDtIni;
QString LvDtFim;
QString LvCFOP;
QString LvSerieSub;
Fixo LvVrContabil;
Fixo LvVrOutros;

namespace {

using db::TipoCampo;

constexpr int TAM_CNPJ_PART = 18;
constexpr int TAM_CODPROD_DFITEM = 30;

std::unique_ptr<db::TabelaMemoria> novaTabelaFiscal(const QString &nome)
{
    return std::make_unique<db::TabelaMemoria>(nome);
}

void camposApuracao(db::TabelaMemoria &t)
{
    t.adicionaCampo(QStringLiteral("CodDF"), TipoCampo::Texto, 10);
    t.adicionaCampo(QStringLiteral("VrContabil"), TipoCampo::Fixo);
    t.adicionaCampo(QStringLiteral("Contabil"), TipoCampo::Texto, 15);
    t.adicionaCampo(QStringLiteral("CFOP"), TipoCampo::Texto, 5);
    t.adicionaCampo(QStringLiteral("ICMS_IPI"), TipoCampo::Texto, 4);
    t.adicionaCampo(QStringLiteral("VrBase"), TipoCampo::Fixo);
    t.adicionaCampo(QStringLiteral("VrImpost"), TipoCampo::Fixo);
    t.adicionaCampo(QStringLiteral("VrIsentas"), TipoCampo::Fixo);
    t.adicionaCampo(QStringLiteral("VrOutros"), TipoCampo::Fixo);
    t.adicionaIndice(QStringLiteral("CFOP"), QStringLiteral("CFOP;ICMS_IPI"));
    t.cria();
    for (const char *c : {"VrContabil", "VrBase", "VrImpost", "VrIsentas", "VrOutros"})
        t.setDisplayFormat(QLatin1String(c), QStringLiteral("###,###,##0.00"));
    t.setIndiceAtivo(QStringLiteral("CFOP"));
}

// A key text that does not fit its field is refused (a cut key would merge two rows).
bool chaveCabe(const QString &valor, int tamanho, const QString &oque)
{
    if (valor.size() <= tamanho)
        return true;
    MsgErro(QStringLiteral("%1 \"%2\" tem mais de %3 caracteres e não pode ser incluído.")
                .arg(oque, valor)
                .arg(tamanho));
    return false;
}

} // namespace

TabelasFiscais::TabelasFiscais()
{
    m_entSaida = novaTabelaFiscal(QStringLiteral("CDSLvEntSaida"));
    {
        db::TabelaMemoria &t = *m_entSaida;
        t.adicionaCampo(QStringLiteral("CodDF"), TipoCampo::Texto, 10);
        t.adicionaCampo(QStringLiteral("CodCNPJ"), TipoCampo::Inteiro);
        t.adicionaCampo(QStringLiteral("CNPJ"), TipoCampo::Texto, 18);
        t.adicionaCampo(QStringLiteral("Especie"), TipoCampo::Texto, 10);
        t.adicionaCampo(QStringLiteral("Serie_Sub"), TipoCampo::Texto, 7);
        t.adicionaCampo(QStringLiteral("SerieNum"), TipoCampo::Texto, 10);
        t.adicionaCampo(QStringLiteral("UF"), TipoCampo::Texto, 2);
        t.adicionaCampo(QStringLiteral("VrContabil"), TipoCampo::Fixo);
        t.adicionaCampo(QStringLiteral("DataC"), TipoCampo::Data);
        t.adicionaCampo(QStringLiteral("DiaC"), TipoCampo::Texto, 2);
        t.adicionaCampo(QStringLiteral("MesC"), TipoCampo::Texto, 2);
        t.adicionaCampo(QStringLiteral("AnoC"), TipoCampo::Texto, 4);
        t.adicionaCampo(QStringLiteral("DataD"), TipoCampo::Data);
        t.adicionaCampo(QStringLiteral("DiaD"), TipoCampo::Texto, 2);
        t.adicionaCampo(QStringLiteral("MesD"), TipoCampo::Texto, 2);
        t.adicionaCampo(QStringLiteral("AnoD"), TipoCampo::Texto, 4);
        t.adicionaCampo(QStringLiteral("Contabil"), TipoCampo::Texto, 15);
        t.adicionaCampo(QStringLiteral("CFOP"), TipoCampo::Texto, 5);
        t.adicionaCampo(QStringLiteral("ICMS_IPI"), TipoCampo::Texto, 4);
        t.adicionaCampo(QStringLiteral("CodICMS_IPI"), TipoCampo::Texto, 2);
        t.adicionaCampo(QStringLiteral("VrBaseICMS_IPI"), TipoCampo::Fixo);
        t.adicionaCampo(QStringLiteral("AliqICMS_IPI"), TipoCampo::Fixo);
        t.adicionaCampo(QStringLiteral("VrImpostICMS_IPI"), TipoCampo::Fixo);
        t.adicionaCampo(QStringLiteral("VrIsentasICMS_IPI"), TipoCampo::Fixo);
        t.adicionaCampo(QStringLiteral("VrOutrosICMS_IPI"), TipoCampo::Fixo);
        t.adicionaCampo(QStringLiteral("Obs"), TipoCampo::Texto, 50);
        t.adicionaIndice(QStringLiteral("idxDiaC"),
                         QStringLiteral("DiaC;CodDF;ICMS_IPI;AliqICMS_IPI;CodICMS_IPI;CFOP"));
        t.cria();
        for (const char *c : {"VrContabil", "VrBaseICMS_IPI", "VrImpostICMS_IPI", "VrIsentasICMS_IPI",
                              "VrOutrosICMS_IPI"})
            t.setDisplayFormat(QLatin1String(c), QStringLiteral("###,###,##0.00"));
        t.setDisplayFormat(QStringLiteral("AliqICMS_IPI"), QStringLiteral("###,##0.0"));
        t.setIndiceAtivo(QStringLiteral("idxDiaC"));
    }

    m_part = novaTabelaFiscal(QStringLiteral("CDSLvPart"));
    {
        db::TabelaMemoria &t = *m_part;
        t.adicionaCampo(QStringLiteral("CodDF"), TipoCampo::Texto, 10);
        t.adicionaCampo(QStringLiteral("CodCNPJ"), TipoCampo::Inteiro);
        t.adicionaCampo(QStringLiteral("CNPJ"), TipoCampo::Texto, TAM_CNPJ_PART);
        t.adicionaCampo(QStringLiteral("CGF"), TipoCampo::Texto, 20);
        t.adicionaCampo(QStringLiteral("Nome"), TipoCampo::Texto, 50);
        t.adicionaCampo(QStringLiteral("UF"), TipoCampo::Texto, 2);
        t.adicionaIndice(QStringLiteral("idxNome"), QStringLiteral("Nome;CNPJ"));
        t.cria();
        t.setIndiceAtivo(QStringLiteral("idxNome"));
    }

    m_apuraE = novaTabelaFiscal(QStringLiteral("CDSLvApuraE"));
    camposApuracao(*m_apuraE);
    m_apuraS = novaTabelaFiscal(QStringLiteral("CDSLvApuraS"));
    camposApuracao(*m_apuraS);

    m_dfItem = novaTabelaFiscal(QStringLiteral("CDSDFItem"));
    {
        db::TabelaMemoria &t = *m_dfItem;
        t.adicionaCampo(QStringLiteral("CodProd"), TipoCampo::Texto, TAM_CODPROD_DFITEM);
        t.adicionaCampo(QStringLiteral("Prod"), TipoCampo::Texto, 60);
        t.adicionaCampo(QStringLiteral("Unid"), TipoCampo::Texto, 2);
        t.adicionaCampo(QStringLiteral("Tipo"), TipoCampo::Inteiro);
        t.adicionaCampo(QStringLiteral("NCM"), TipoCampo::Texto, 20);
        t.adicionaCampo(QStringLiteral("CodICMS"), TipoCampo::Texto, 2);
        t.adicionaIndice(QStringLiteral("idxProd"), QStringLiteral("Prod;CodProd"));
        t.cria();
        t.setIndiceAtivo(QStringLiteral("idxProd"));
    }

    CDSLvEntSaida = m_entSaida.get();
    CDSLvPart = m_part.get();
    CDSLvApuraE = m_apuraE.get();
    CDSLvApuraS = m_apuraS.get();
    CDSDFItem = m_dfItem.get();
}

TabelasFiscais::~TabelasFiscais() = default;

void TabelasFiscais::esvaziaTodas()
{
    for (db::TabelaMemoria *t : {CDSLvEntSaida, CDSLvPart, CDSLvApuraE, CDSLvApuraS, CDSDFItem})
        t->esvazia();
}

TabelasFiscais &tabelasFiscais()
{
    static TabelasFiscais tabelas;
    return tabelas;
}

QString DiaData(const QString &data)
{
    if (!ValidaData(data, false))
        return QStringLiteral("00");
    return ZeroEsquerda(QString::number(LeData(data).day()), 2);
}

bool IncLvPart(const QString &CNPJ, const QString &CGF, const QString &Nome, const QString &UF)
{
    if (!chaveCabe(CNPJ, TAM_CNPJ_PART, QStringLiteral("O CNPJ/CPF")))
        return false;
    db::TabelaMemoria &t = *tabelasFiscais().CDSLvPart;
    if (t.locate(QStringLiteral("CNPJ"), {CNPJ}, db::LocSemCaixa))
        return true;
    t.append();
    t.campo(QStringLiteral("CNPJ")).setAsString(CNPJ);
    t.campo(QStringLiteral("CGF")).setAsString(CGF);
    t.campo(QStringLiteral("Nome")).setAsString(Nome);
    t.campo(QStringLiteral("UF")).setAsString(UF);
    t.post();
    return true;
}

bool IncProdDFItem(const QString &codProd, const QString &prod, const QString &unidPadrao,
                   const QString &codICMS)
{
    if (!chaveCabe(codProd, TAM_CODPROD_DFITEM, QStringLiteral("O código do produto")))
        return false;
    db::TabelaMemoria &t = *tabelasFiscais().CDSDFItem;
    if (t.locate(QStringLiteral("CodProd"), {codProd}, db::LocSemCaixa)) {
        if (prod.trimmed().isEmpty())
            return true;
        t.edit();
    } else {
        t.append();
    }
    t.campo(QStringLiteral("CodProd")).setAsString(codProd);
    t.campo(QStringLiteral("Prod")).setAsString(prod);
    t.campo(QStringLiteral("Unid")).setAsString(unidPadrao);
    t.campo(QStringLiteral("Tipo")).setAsInteger(1);
    t.campo(QStringLiteral("NCM")).setAsString(QString());
    db::Campo &icms = t.campo(QStringLiteral("CodICMS"));
    if (icms.asString() != QLatin1String("01"))
        icms.setAsString(codICMS);
    t.post();
    return true;
}

bool IncProdDFItem(const db::FonteDados &item)
{
    const QString unid = item.valorCampo(QStringLiteral("Unid")).toString();
    return IncProdDFItem(item.valorCampo(QStringLiteral("CodProd")).toString(),
                         item.valorCampo(QStringLiteral("Prod")).toString(),
                         FModuleSif ? FModuleSif->UnidPadrao(unid) : unid,
                         item.valorCampo(QStringLiteral("CodICMS")).toString());
}

} // namespace vx
