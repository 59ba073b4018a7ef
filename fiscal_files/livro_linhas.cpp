/*
 * Turns one document or bill into lines of the book table. LancaDocumento and LancaConta first
 * check the CFOP, then leave the series, CFOP and amounts in the shared Lv* values and call the
 * IncLv* builders, which read them back, so those values must be set before each builder call. The
 * lines go to CDSLvEntSaida or, while a LinhasDoLivro is active, into that object. The party is
 * added last, by the same choice of target.
 */
#include "fiscal_files/livro_linhas.h"

#include "core/db/campo.h"
#include "core/db/tabela_memoria.h"
#include "core/mensagens.h"
#include "core/usecundaria.h"
#include "fiscal_files/tabelas_fiscais.h"
#include "fiscal_issued/df_regras.h"

#include <QHash>
#include <QVariant>

namespace vx::livro {

namespace {

db::TabelaMemoria &livroLv()
{
    return *TabelasFiscaisDaExecucao().CDSLvEntSaida;
}

// The book table's field named by a literal of this file: found by name once (a line sets
// a dozen fields, each look-up by name made and upper-cased a text).  The table and its
// fields live as long as the program.
db::Campo &campoLv(const char *campo)
{
    db::TabelaMemoria &t = livroLv();
    thread_local const db::TabelaMemoria *tabela = nullptr;
    // Keyed by the address of the literal, not by its text, so callers must pass literals and not
    // temporary buffers. The same name written in two places may make two entries, both leading to
    // the same field. Each thread keeps its own cache.
    thread_local QHash<const char *, db::Campo *> achados;
    // The cached pointers belong to the table they were found in, so another table drops them all.
    if (tabela != &t) {
        achados.clear();
        tabela = &t;
    }
    db::Campo *&c = achados[campo];
    if (!c)
        c = &t.campo(QLatin1String(campo));
    return *c;
}

void setLv(const char *campo, const QString &v)
{
    campoLv(campo).setAsString(v);
}

void setLv(const char *campo, Fixo v)
{
    campoLv(campo).setAsFixo(v);
}

// Adds to what the row already holds: a line at 100,00 that receives an item of 50,00 becomes
// 150,00. linhaItem opens the row with edit or append before calling it.
void somaLv(const char *campo, Fixo v)
{
    db::Campo &c = campoLv(campo);
    c.setAsFixo(c.asFixo() + v);
}

void setDataLv(const char *campo, const QDate &d)
{
    db::Campo &c = campoLv(campo);
    // An invalid date empties the field, so a row being edited does not keep an older date.
    if (d.isValid())
        c.setAsDate(d);
    else
        c.clear();
}

// The descriptive fields every builder writes.
void cabecalhoLinha(const QString &codigo, const QString &cnpj, const QString &especie, const QString &serieSub,
                    const QString &serieNum, const QString &uf, const QDate &dataLivro, const QDate &emissao,
                    const QString &cfop, bool icms, const QString &codImposto, Fixo aliquota)
{
    setLv("CodDF", codigo);
    setLv("CNPJ", cnpj);
    // An empty species is skipped, which leaves whatever the row already has in that field.
    if (!especie.isEmpty())
        setLv("Especie", especie);
    setLv("Serie_Sub", serieSub);
    setLv("SerieNum", serieNum);
    setLv("UF", uf);
    // The day comes from the book date while DataD holds the issue date. For a received document
    // the two can differ.
    setLv("DiaC", DiaLivro(dataLivro));
    setDataLv("DataD", emissao);
    setLv("Contabil", QString());
    setLv("CFOP", cfop);
    setLv("ICMS_IPI", icms ? QStringLiteral("ICMS") : QStringLiteral("IPI"));
    setLv("CodICMS_IPI", codImposto);
    setLv("AliqICMS_IPI", aliquota);
}

// Looks for the line with the item's key and adds to it, or appends a new one. Two items with the
// same CFOP, tax code and a rate of 18 share a line; a third at 12 opens another.
void linhaItem(const DocLv &d, const ItemLv &i, bool icms, const QString &codigo, Fixo aliquota)
{
    if (LinhasDoLivro *juntas = LinhasDoLivro::ativa()) {
        juntas->somaItem(d, i, icms, codigo, aliquota);
        return;
    }
    db::TabelaMemoria &t = livroLv();
    const QString imposto = icms ? QStringLiteral("ICMS") : QStringLiteral("IPI");
    // LvCFOP is part of the key and comes from the shared value, so the caller must set it for
    // this item first.
    const bool achou = t.locate(QStringLiteral("CodDF;CNPJ;AliqICMS_IPI;ICMS_IPI;CodICMS_IPI;CFOP"),
                                {d.codigo, d.cnpj, QVariant::fromValue(aliquota), imposto, codigo, LvCFOP},
                                db::LocSemCaixa);
    if (achou)
        t.edit();
    else
        t.append();
    // Issued documents enter the book by issue date, the others by entry date.
    const QDate dataLivro = d.origem == OrigemLv::Emitido ? d.dtEmissao : d.dtEnt;
    cabecalhoLinha(d.codigo, d.cnpj, EspecieDF(d.modelo, FimDoLivro(), d.origem), LvSerieSub, d.serieNum, d.uf,
                   dataLivro, d.dtEmissao, LvCFOP, icms, codigo, aliquota);
    somaLv("VrContabil", LvVrContabil);
    if (icms) {
        somaLv("VrBaseICMS_IPI", i.nBaseICMS);
        somaLv("VrImpostICMS_IPI", i.nVrICMS);
        // Set to zero and not added: the ICMS side of an item brings no exempt amount here, while
        // the IPI side adds its own iVrIPI.
        setLv("VrIsentasICMS_IPI", Fixo());
        somaLv("VrOutrosICMS_IPI", LvVrOutros);
    } else {
        somaLv("VrBaseICMS_IPI", i.baseIPI);
        somaLv("VrImpostICMS_IPI", i.nVrIPI);
        somaLv("VrIsentasICMS_IPI", i.iVrIPI);
        somaLv("VrOutrosICMS_IPI", i.oVrIPI);
    }
    setLv("Obs", QString());
    t.post();
}

// Appends without searching, so two bills with equal keys stay two lines. A bill books ICMS only,
// under the fixed code "01", and only transport bills carry a series and number.
void linhaConta(const ContaLv &c, Fixo contabil)
{
    if (LinhasDoLivro *juntas = LinhasDoLivro::ativa()) {
        juntas->somaConta(c, contabil);
        return;
    }
    db::TabelaMemoria &t = livroLv();
    t.append();
    const bool transp = c.tipo == TipoConta::Transp;
    // The rate is worked out from the bill's tax and base.
    cabecalhoLinha(c.codigo, c.cnpj, EspecieConta(c), transp ? LvSerieSub : QString(), transp ? c.serieNum : QString(),
                   c.uf, c.dtLivro, c.dtEmissao, c.cfop, true, QStringLiteral("01"), AliquotaEfetiva(c.vrICMS, c.baseICMS));
    setLv("VrContabil", contabil);
    setLv("VrBaseICMS_IPI", c.baseICMS);
    setLv("VrImpostICMS_IPI", c.vrICMS);
    setLv("VrIsentasICMS_IPI", Fixo());
    setLv("VrOutrosICMS_IPI", c.vrOutros);
    setLv("Obs", QString());
    t.post();
}

QString nomeDocumentoLv(const DocLv &d)
{
    return d.origem == OrigemLv::Emitido ? QStringLiteral("emitido") : QStringLiteral("recebido");
}

// One non-zero amount of the four is enough, so a document with only exempt IPI still gets its IPI
// line.
bool temIPIDocumento(const DocLv &d)
{
    return !d.baseIPI.ehZero() || !d.nVrIPI.ehZero() || !d.iVrIPI.ehZero() || !d.oVrIPI.ehZero();
}

void tomaParteLv(const QString &cnpj, const QString &cgf, const QString &nome, const QString &uf)
{
    if (LinhasDoLivro *juntas = LinhasDoLivro::ativa())
        juntas->tomaParte(cnpj, cgf, nome, uf);
    else
        IncLvPart(cnpj, cgf, nome, uf);
}

} // namespace

void IncLvPADF(const DocLv &d, const ItemLv &i, bool icms, const QString &codigo, Fixo aliquota)
{
    linhaItem(d, i, icms, codigo, aliquota);
}

void IncLvMPDF(bool modoItem, const DocLv &d, const ItemLv *i, bool icms, const QString &codigo, Fixo aliquota)
{
    // Item mode without an item falls through to the document's own line.
    if (modoItem && i) {
        linhaItem(d, *i, icms, codigo, aliquota);
        return;
    }
    if (LinhasDoLivro *juntas = LinhasDoLivro::ativa()) {
        juntas->somaDocumento(d, icms, codigo, aliquota);
        return;
    }
    db::TabelaMemoria &t = livroLv();
    t.append();
    // Document mode takes the CFOP from the document itself and the entry date as the book date.
    cabecalhoLinha(d.codigo, d.cnpj, EspecieDF(d.modelo, FimDoLivro(), d.origem), LvSerieSub, d.serieNum, d.uf,
                   d.dtEnt, d.dtEmissao, d.cfop.trimmed(), icms, codigo, aliquota);
    setLv("VrContabil", LvVrContabil);
    if (icms) {
        setLv("VrBaseICMS_IPI", d.nBaseICMS);
        // Replaces the rate just written by the header with the one the document's totals give.
        // The IPI line keeps the rate passed in, which LancaDocumento already derives from the
        // totals.
        setLv("AliqICMS_IPI", AliquotaEfetiva(d.nVrICMS, d.nBaseICMS));
        setLv("VrImpostICMS_IPI", d.nVrICMS);
        setLv("VrIsentasICMS_IPI", Fixo());
        setLv("VrOutrosICMS_IPI", d.vrOutros);
    } else {
        setLv("VrBaseICMS_IPI", d.baseIPI);
        setLv("VrImpostICMS_IPI", d.nVrIPI);
        setLv("VrIsentasICMS_IPI", d.iVrIPI);
        setLv("VrOutrosICMS_IPI", d.oVrIPI);
    }
    setLv("Obs", QString());
    t.post();
}

// Uses the shared book value because LancaConta has taken the discount off it; telecom and energy
// bills pass their full value instead.
void IncLvTransp(const ContaLv &c)
{
    linhaConta(c, LvVrContabil);
}

void IncLvTelec(const ContaLv &c)
{
    linhaConta(c, c.valor);
}

void IncLvElet(const ContaLv &c)
{
    linhaConta(c, c.valor);
}


QString MsgSemCFOP(const DocLv &d)
{
    // The three texts are put in by one arg call, so a percent sign inside a code is not taken for
    // a marker.
    return QStringLiteral("O documento %1 %2 (CNPJ/CPF %3) está sem CFOP e não foi incluído no livro. "
                          "Informe o CFOP no documento e tente novamente.")
        .arg(nomeDocumentoLv(d), d.codigo, d.cnpj);
}

bool ConfereCFOP(const DocLv &d)
{
    if (PorItem(d)) {
        // Stops at the first item without a CFOP, so a document gives one message however many
        // items lack it.
        for (const ItemLv &i : d.itens)
            if (CFOPItem(d, i).isEmpty()) {
                MsgErro(MsgSemCFOP(d));
                return false;
            }
    } else if (VazioSeMascara(d.cfop).trimmed().isEmpty()) {
        MsgErro(MsgSemCFOP(d));
        return false;
    }
    return true;
}

bool LancaDocumento(const DocLv &d, const QString &regime)
{
    // Refused before anything is booked, so that no document is half in the book.
    if (!ConfereCFOP(d))
        return false;
    const bool porItem = PorItem(d);

    LvSerieSub = SerieSub(d.serie, d.subSerie);
    if (porItem) {
        // Each item its part of its lines in cents: the lines add up to the document's cents.
        const std::vector<ValoresLv> valores = ValoresDosItens(d, regime);
        // Values and items are walked by the same index: valores[k] belongs to itens[k].
        for (size_t k = 0; k < d.itens.size(); ++k) {
            const ItemLv &i = d.itens[k];
            const ValoresLv &v = valores[k];
            LvCFOP = CFOPItem(d, i);
            LvVrContabil = v.contabil;
            LvVrOutros = v.outros;
            const bool emitido = d.origem == OrigemLv::Emitido;
            if (emitido)
                IncLvPADF(d, i, true, CodigoImposto(i.codICMS), i.nICMS);
            else
                IncLvMPDF(true, d, &i, true, CodigoImposto(i.codICMS), i.nICMS);
            if (!TemIPI(i))
                continue;
            // The IPI line has its own book value, so the shared one is replaced after the ICMS
            // line is booked and before the IPI builder reads it.
            LvVrContabil = v.contabilIPI;
            if (emitido)
                IncLvPADF(d, i, false, CodigoImposto(i.codIPI), i.nIPI);
            else
                IncLvMPDF(true, d, &i, false, CodigoImposto(i.codIPI), i.nIPI);
        }
    } else {
        const ValoresLv v = ValoresDocumento(d, regime);
        LvVrContabil = v.contabil;
        LvVrOutros = v.outros;
        LvCFOP = d.cfop.trimmed();
        IncLvMPDF(false, d, nullptr, true, CodigoImposto(d.codICMS), d.nICMS);
        // The document's IPI rate is derived from its IPI amount and base, rounded to two places.
        if (temIPIDocumento(d))
            IncLvMPDF(false, d, nullptr, false, CodigoImposto(d.codIPI), df::PercentualDe(d.nVrIPI, d.baseIPI).arredonda(2));
    }
    tomaParteLv(d.cnpj, d.cgf, d.nome, d.uf);
    return true;
}

QString MsgSemCFOP(const ContaLv &c)
{
    const char *tipo = c.tipo == TipoConta::Transp ? "de transporte"
                       : c.tipo == TipoConta::Telec ? "de telecomunicação"
                                                    : "de energia elétrica";
    return QStringLiteral("O documento %1 %2 (CNPJ/CPF %3) está sem CFOP e não foi incluído no livro. "
                          "Informe o CFOP no documento e tente novamente.")
        .arg(QString::fromUtf8(tipo), c.codigo, c.cnpj);
}

bool ConfereCFOP(const ContaLv &c)
{
    // A field holding only its entry mask counts as empty.
    if (VazioSeMascara(c.cfop).trimmed().isEmpty()) {
        MsgErro(MsgSemCFOP(c));
        return false;
    }
    return true;
}

bool LancaConta(const ContaLv &c)
{
    if (!ConfereCFOP(c))
        return false;
    switch (c.tipo) {
    case TipoConta::Transp:
        LvSerieSub = SerieSub(c.serie, c.subSerie);
        // Transport is booked net of its discount: 500,00 less 20,00 enters as 480,00.
        LvVrContabil = (c.valor - c.vrDescont).arredonda(2);
        IncLvTransp(c);
        break;
    case TipoConta::Telec:
        IncLvTelec(c);
        break;
    case TipoConta::Elet:
        IncLvElet(c);
        break;
    }
    // Reached only after the CFOP check passed, so a refused bill adds no party.
    tomaParteLv(c.cnpj, c.cgf, c.nome, c.uf);
    return true;
}

} // namespace vx::livro
