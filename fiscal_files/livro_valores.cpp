#include "fiscal_files/livro_valores.h"

#include "core/usecundaria.h"
#include "core/valores.h"
#include "fiscal_files/tabelas_fiscais.h"
#include "fiscal_issued/df_regras.h"

#include <algorithm>

namespace vx::livro {

namespace {

const Fixo CemValoresLv(100);

// How a document's expenses go to its items: each its net value's part of VrLiqDF, or, where
// there is no proportion, the same part to each of `iguais` items.
struct RateioDespesas {
    Fixo despesas;
    Fixo base;
    int iguais = 0;
};

RateioDespesas rateioDe(const DocLv &d)
{
    RateioDespesas r;
    r.despesas = d.vrFrete + d.vrSeguro + d.vrOutras;
    if (r.despesas.ehZero())
        return r;
    Fixo liquido;
    for (const ItemLv &i : d.itens)
        liquido += i.totalLiq;
    if (d.vrLiqDF.ehZero() || (!d.itens.empty() && liquido.ehZero()))
        r.iguais = int(d.itens.size());
    else
        r.base = d.vrLiqDF;
    return r;
}

Exato parteDe(const RateioDespesas &r, const ItemLv &i)
{
    if (r.despesas.ehZero())
        return Exato();
    if (r.iguais > 0)
        return Exato(r.despesas) / Exato(r.iguais);
    if (r.base.ehZero() || i.totalLiq.ehZero())
        return Exato();
    return i.totalLiq * r.despesas / r.base;
}

ValoresExatosLv valoresExatos(const DocLv &d, const ItemLv &i, const QString &regime, const Exato &parte)
{
    ValoresExatosLv v;
    if (df::RegimeSimples(regime)) {
        v.outros = Exato(i.totalLiq + i.aVrICMS + i.iVrIPI + i.oVrIPI + i.nVrIPI) + parte;
        v.contabil = v.outros;
    } else {
        const QString tipo = i.aTipoICMS.trimmed();
        const Fixo a07 = tipo == QLatin1String("07") ? i.aVrICMS : Fixo();
        const Fixo a03 = tipo == QLatin1String("03") && d.operacao.trimmed() == QLatin1String("03") ? i.aVrICMS : Fixo();
        v.contabil = Exato(i.totalLiq + i.nVrIPI + a07 + a03) + parte;
        v.outros = !i.aBaseICMS.ehZero() || !i.iBaseICMS.ehZero() ? i.aBaseICMS + i.iBaseICMS : i.totalLiq - i.nBaseICMS;
    }
    // The discount stays exact too: the printed line rounds its items' discounted sum once.
    if (!d.descont.ehZero() && !v.outros.ehZero())
        v.outros = v.outros * (CemValoresLv - d.descont) / CemValoresLv;
    return v;
}

// One printed line of a document: its key as the book compares it and its items.
struct LinhaDoDocumento {
    Fixo aliquota;
    QString codigo, cfop;         // cut to their fields, in any letter case
    std::vector<size_t> itens;    // in the document's order
};

// The lines of one tax that a document's items go to, as the book merges them (the first line
// of the same key; an item with a key text that does not fit its field finds none and starts
// its own), in the order the book prints them: rate, tax code, CFOP, then as they came.
std::vector<LinhaDoDocumento> linhasDoImposto(const DocLv &d, bool icms)
{
    const bool docCabe = d.codigo.size() <= TamCodDF && d.cnpj.size() <= TamCNPJ;
    std::vector<LinhaDoDocumento> linhas;
    for (size_t k = 0; k < d.itens.size(); ++k) {
        const ItemLv &i = d.itens[k];
        if (!icms && !TemIPI(i))
            continue;
        const QString codigo = CodigoImposto(icms ? i.codICMS : i.codIPI);
        const QString cfop = CFOPItem(d, i);
        LinhaDoDocumento chave{icms ? i.nICMS : i.nIPI, codigo.left(TamCodImposto).toCaseFolded(),
                               cfop.left(TamCFOP).toCaseFolded(), {}};
        const bool cabe = docCabe && codigo.size() <= TamCodImposto && cfop.size() <= TamCFOP;
        auto achada = linhas.end();
        if (cabe)
            achada = std::find_if(linhas.begin(), linhas.end(), [&](const LinhaDoDocumento &l) {
                return l.aliquota == chave.aliquota && l.codigo == chave.codigo && l.cfop == chave.cfop;
            });
        if (achada == linhas.end())
            achada = linhas.insert(linhas.end(), std::move(chave));
        achada->itens.push_back(k);
    }
    std::stable_sort(linhas.begin(), linhas.end(), [](const LinhaDoDocumento &a, const LinhaDoDocumento &b) {
        if (a.aliquota != b.aliquota)
            return a.aliquota < b.aliquota;
        if (const int c = a.codigo.compare(b.codigo); c != 0)
            return c < 0;
        return a.cfop.compare(b.cfop) < 0;
    });
    return linhas;
}

// The cents of one column of a document's lines: each line's exact sum rounded by the largest
// remainder among the lines, then its items' parts made to add up to it.
void rateiaPorLinha(const std::vector<LinhaDoDocumento> &linhas, const std::vector<Exato> &exatos,
                    std::vector<Fixo> &porItem)
{
    std::vector<Exato> somas(linhas.size());
    for (size_t n = 0; n < linhas.size(); ++n)
        for (size_t k : linhas[n].itens)
            somas[n] += exatos[k];
    const std::vector<Fixo> totais = valores::RateiaCentavos(somas);
    for (size_t n = 0; n < linhas.size(); ++n) {
        std::vector<Exato> partes;
        partes.reserve(linhas[n].itens.size());
        for (size_t k : linhas[n].itens)
            partes.push_back(exatos[k]);
        const std::vector<Fixo> centavos = valores::RateiaCentavos(partes, totais[n]);
        for (size_t j = 0; j < centavos.size(); ++j)
            porItem[linhas[n].itens[j]] = centavos[j];
    }
}

} // namespace

Exato ParteDespesas(const DocLv &d, const ItemLv &i)
{
    return parteDe(rateioDe(d), i);
}

ValoresExatosLv ValoresItem(const DocLv &d, const ItemLv &i, const QString &regime)
{
    return valoresExatos(d, i, regime, ParteDespesas(d, i));
}

ValoresLv ValoresDocumento(const DocLv &d, const QString &regime)
{
    ValoresLv v;
    v.outros = d.vrOutros.arredonda(2);
    if (df::RegimeSimples(regime)) {
        v.contabil = v.outros;
    } else {
        const QString tipo = d.aTipoICMS.trimmed();
        const bool substituicao = tipo == QLatin1String("07") || tipo == QLatin1String("03");
        v.contabil = (d.vrLiqDF + d.vrFrete + d.vrSeguro + d.vrOutras + d.nVrIPI + (substituicao ? d.aVrICMS : Fixo()))
                         .arredonda(2);
    }
    v.contabilIPI = v.contabil;
    return v;
}

void RateiaCentavos(std::vector<Fixo> &valores)
{
    const std::vector<Exato> exatos(valores.begin(), valores.end());
    valores = valores::RateiaCentavos(exatos);
}

std::vector<ValoresLv> ValoresDosItens(const DocLv &d, const QString &regime)
{
    const size_t n = d.itens.size();
    const RateioDespesas rateio = rateioDe(d);
    std::vector<Exato> contabil(n), outros(n);
    for (size_t k = 0; k < n; ++k) {
        const ValoresExatosLv e = valoresExatos(d, d.itens[k], regime, parteDe(rateio, d.itens[k]));
        contabil[k] = e.contabil;
        outros[k] = e.outros;
    }
    std::vector<Fixo> c(n), o(n), ci(n);
    const std::vector<LinhaDoDocumento> icms = linhasDoImposto(d, true);
    rateiaPorLinha(icms, contabil, c);
    rateiaPorLinha(icms, outros, o);
    rateiaPorLinha(linhasDoImposto(d, false), contabil, ci);
    std::vector<ValoresLv> v(n);
    for (size_t k = 0; k < n; ++k)
        v[k] = ValoresLv{c[k], o[k], ci[k]};
    return v;
}

QString CFOPItem(const DocLv &d, const ItemLv &i)
{
    const QString proprio = VazioSeMascara(i.cfop).trimmed();
    if (!proprio.isEmpty())
        return i.cfop.trimmed();
    return VazioSeMascara(d.cfop).trimmed().isEmpty() ? QString() : d.cfop.trimmed();
}

QString CodigoImposto(const QString &codigo)
{
    return ZeroEsquerda(codigo, 2);
}

bool TemIPI(const ItemLv &i)
{
    return !i.baseIPI.ehZero() || !i.nVrIPI.ehZero() || !i.iVrIPI.ehZero() || !i.oVrIPI.ehZero();
}

bool PorItem(const DocLv &d)
{
    return d.origem == OrigemLv::Emitido || d.comItens;
}

QString EspecieDF(const QString &modelo, const QDate &fimMes, OrigemLv origem)
{
    const QString m = modelo.trimmed().toUpper();
    if (!fimMes.isValid())
        return QString();
    if (m == QLatin1String("36"))
        return QStringLiteral("NF Avulsa");
    if (fimMes < QDate(2005, 1, 1))
        return m == QLatin1String("01") ? QStringLiteral("NF1/1A") : QString();
    if (m == QLatin1String("01"))
        return QStringLiteral("NF1");
    if (m == QLatin1String("1A"))
        return QStringLiteral("NF1A");
    if (m == QLatin1String("55") && origem == OrigemLv::Recebido && fimMes > QDate(2008, 12, 31))
        return QStringLiteral("NF-e");
    return QString();
}

QString EspecieConta(const ContaLv &c)
{
    switch (c.tipo) {
    case TipoConta::Telec:
        return QStringLiteral("DF Tele");
    case TipoConta::Elet:
        return QStringLiteral("DF Elet");
    case TipoConta::Transp:
        break;
    }
    const QString m = c.modelo.trimmed();
    if (m == QLatin1String("08"))
        return QStringLiteral("Trp.Rod.");
    if (m == QLatin1String("09"))
        return QStringLiteral("Trp.Aqt.");
    if (m == QLatin1String("10"))
        return QStringLiteral("Trp.Aereo");
    if (m == QLatin1String("11"))
        return QStringLiteral("Trp.Ferr.");
    if (m == QLatin1String("39"))
        return QStringLiteral("Trp.Avulso");
    return QString();
}

QString SerieSub(const QString &serie, const QString &subSerie)
{
    if (subSerie.trimmed().isEmpty())
        return serie;
    return serie + QLatin1Char('-') + subSerie;
}

Fixo AliquotaEfetiva(Fixo imposto, Fixo base)
{
    if (imposto.ehZero() || base.ehZero())
        return Fixo();
    return (imposto * CemValoresLv / base).arredonda(1);
}

QDate FimDoLivro()
{
    // Read once per text: every line asks for it.
    thread_local QString texto;
    thread_local QDate fim;
    thread_local bool lido = false;
    if (!lido || texto != LvDtFim) {
        texto = LvDtFim;
        fim = LeData(texto);
        lido = true;
    }
    return fim;
}

QString DiaLivro(const QDate &d)
{
    // Made once per date: a document's lines share it.
    thread_local QDate ultima;
    thread_local QString dia;
    thread_local bool feito = false;
    if (!feito || d != ultima) {
        ultima = d;
        dia = DiaData(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        feito = true;
    }
    return dia;
}

} // namespace vx::livro
