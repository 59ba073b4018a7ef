/*
 * Reads exchanges from the database as ready-formatted text, selects them by a filter, and prints
 * them through nine reports built by one class from an exchange type and a model. LeTroca fills a
 * TrocaImpressa with header, rows and summary; RelTroca::defineTrocas stores these and writes one
 * master row per exchange, whose IDX leads atual() to the one being printed. Header, sections and
 * totals ask atual() while printing, so defineTrocas has to be called before output. The dialog
 * runs from filtro through SelecionaTrocas and LeTroca to SaiTroca, while ImprimeTroca prints a
 * single exchange.
 */
#include "finance/rel_troca.h"

#include "ui_TFRelRecTroca.h"

#include "core/acesso/acesso.h"
#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/tabela_memoria.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/usecundaria.h"
#include "finance/financeiro_regras.h"
#include "finance/rec_campos.h"
#include "reporting/base/registro_relatorios.h"
#include "reporting/fontes.h"
#include "reporting/saida_impressao.h"
#include "reporting/relatorio.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace vx {

using namespace rel;

namespace reltroca {

namespace {

const QString MoedaTroca = QStringLiteral("###,###,##0.00");

QString moedaTroca(const QVariant &v)
{
    // A null prints blank, while a stored zero is still formatted as an amount.
    return v.isNull() ? QString() : FixoDe(v).formata(MoedaTroca);
}

QString dataCurtaTroca(const QVariant &v)
{
    // A missing or invalid date prints blank. Rows use a two-digit year; the exchange's own date
    // in the header has four.
    return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("dd/MM/yy")) : QString();
}

QString codigoNomeTroca(const QVariant &codigo, const QVariant &nome)
{
    // Code 12 with name ANA gives "12 - ANA". The early return keeps a lone " - " from printing
    // when both are absent.
    if (codigo.isNull() && nome.toString().trimmed().isEmpty())
        return QString();
    return codigo.toString() + QStringLiteral(" - ") + nome.toString();
}

// Pairs column i of a row with cols[i], so cols must list the names in the order of the select.
// The keys are the caller's spelling, not the database's.
std::vector<QVariantMap> linhasTroca(const QString &sql, const QStringList &cols, const QVariantList &p)
{
    std::vector<QVariantMap> r;
    for (const QVariantList &l : FModule->conexao()->linhas(sql, p)) {
        QVariantMap m;
        for (int i = 0; i < cols.size(); ++i)
            m.insert(cols[i], l.value(i));
        r.push_back(m);
    }
    return r;
}

// Serves both as the select list and as the keys of the row map, which keeps the two in step. It
// is read from Rec and from RecTroca, so a column added here must exist in both tables.
const QStringList ColsDocTroca{"CODIGO", "TIPO",   "DTDOC",   "DTVENC",  "VALOR", "VRLIQ",  "CODCLIENTE", "CLIENTE",
                               "CODVEND", "VEND",  "CODVINC", "MULTA",   "VRMULTA", "VRCONTA", "VRDESC", "DESCONT",
                               "JRMES",  "VRJURO"};
// Payment columns, appended to ColsDocTroca when reading Rec and left out when reading RecTroca.
const QStringList ColsPgtoTroca{"DTPGTO", "VRJRPGTO", "VRPGTO", "BAIXA"};
// Read from RCh and from RChTroca alike, so both tables need these columns.
const QStringList ColsChTroca{"CHEQUE", "CODBANCO", "BANCO", "AGENCIA", "CONTA", "DATA", "VALOR", "CODCLIENTE",
                              "CLIENTE", "TITULAR", "CNPJ_CPF", "OBS", "CODVEND", "VEND"};

// A receivable (new: from REC, with its payment columns; taken in: from the copy, which has
// none) as the layouts print it.
LinhaTroca linhaDocTroca(const QVariantMap &r, bool comPagamento)
{
    // Besides copying columns as text, this derives ATRASO, VRREST and VENDNOME, which exist in no
    // select list.
    LinhaTroca l;
    // A key absent from the map reads as an invalid QVariant and becomes an empty text, which is
    // what happens to BAIXA for a copied receivable.
    for (const char *c : {"CODIGO", "TIPO", "CODVINC", "BAIXA"})
        l.insert(QLatin1String(c), r.value(QLatin1String(c)).toString());
    for (const char *c : {"DTDOC", "DTVENC", "DTPGTO"})
        l.insert(QLatin1String(c), dataCurtaTroca(r.value(QLatin1String(c))));
    for (const char *c : {"VALOR", "VRLIQ", "MULTA", "VRMULTA", "VRCONTA", "VRDESC", "DESCONT", "JRMES", "VRJURO",
                          "VRJRPGTO", "VRPGTO"})
        l.insert(QLatin1String(c), moedaTroca(r.value(QLatin1String(c))));
    l.insert(QStringLiteral("CLIENTE"), codigoNomeTroca(r.value("CODCLIENTE"), r.value("CLIENTE")));
    l.insert(QStringLiteral("VEND"), codigoNomeTroca(r.value("CODVEND"), r.value("VEND")));
    l.insert(QStringLiteral("VENDNOME"), r.value("VEND").toString());
    // The copy has no settlement column, so a receivable taken in counts as unpaid here.
    const bool pago = comPagamento && r.value("BAIXA").toString().trimmed() == QLatin1String("Sim");
    const QDate venc = r.value("DTVENC").toDate();
    // Days overdue run to the day of printing: due on the 10th and printed on the 15th gives 5.
    // When due today or later, or already paid, the key is left out and the cell prints blank.
    if (!pago && venc.isValid() && HojeLocal() > venc)
        l.insert(QStringLiteral("ATRASO"), QString::number(venc.daysTo(HojeLocal())));
    // What remains after payments on account, from the gross value: 100 with 30 on account leaves
    // 70. Discount, interest and fine do not enter.
    l.insert(QStringLiteral("VRREST"),
             (FixoDe(r.value("VALOR")) - FixoDe(r.value("VRCONTA"))).formata(MoedaTroca));
    // The payment keys are written as blanks, so the row has the same keys as one read from Rec.
    if (!comPagamento)
        for (const QString &c : ColsPgtoTroca)
            l.insert(c, QString());
    return l;
}

LinhaTroca linhaChTroca(const QVariantMap &r)
{
    LinhaTroca l;
    for (const char *c : {"CHEQUE", "AGENCIA", "CONTA", "TITULAR", "CNPJ_CPF", "OBS"})
        l.insert(QLatin1String(c), r.value(QLatin1String(c)).toString());
    l.insert(QStringLiteral("DATA"), dataCurtaTroca(r.value("DATA")));
    l.insert(QStringLiteral("VALOR"), moedaTroca(r.value("VALOR")));
    // The bank comes from the cheque's own record; LeTroca replaces it for newly entered cheques.
    l.insert(QStringLiteral("BANCO"), codigoNomeTroca(r.value("CODBANCO"), r.value("BANCO")));
    l.insert(QStringLiteral("CLIENTE"), codigoNomeTroca(r.value("CODCLIENTE"), r.value("CLIENTE")));
    l.insert(QStringLiteral("VEND"), codigoNomeTroca(r.value("CODVEND"), r.value("VEND")));
    return l;
}

SaidaTroca &saidaTroca()
{
    // Created on first use and shared by the whole program. It is returned by reference so that
    // InstalaSaidaTroca can replace it.
    static SaidaTroca s;
    return s;
}

} // namespace

// Reads the header, then the newly entered items through their links, then the items taken in, and
// adds up the summary on the way. combinado changes just the counting of links whose document or
// cheque can no longer be read.
TrocaImpressa LeTroca(int codigo, Modelo modelo, bool combinado)
{
    TrocaImpressa t;
    const QVariantList p{codigo};
    const auto cab = linhasTroca(QStringLiteral("select Codigo, DtTroca, VrPC, VrDesc, CodCliente, Cliente, CodVend, Vend, Obs "
                                                "from Troca where Flag <> 3 and Codigo = ?"),
                                 {"CODIGO", "DTTROCA", "VRPC", "VRDESC", "CODCLIENTE", "CLIENTE", "CODVEND", "VEND", "OBS"}, p);
    // Without a header the result goes back as constructed, its codigo unset; ImprimeTroca tests
    // that code against 0.
    if (cab.empty())
        return t;
    const QVariantMap &h = cab.front();
    t.codigo = codigo;
    t.cab.insert(QStringLiteral("CODIGO"), h.value("CODIGO").toString());
    t.cab.insert(QStringLiteral("DTTROCA"), h.value("DTTROCA").toDate().toString(QStringLiteral("dd/MM/yyyy")));
    t.cab.insert(QStringLiteral("VRPC"), FixoDe(h.value("VRPC")).formata(MoedaTroca));
    t.cab.insert(QStringLiteral("VRDESC"), FixoDe(h.value("VRDESC")).formata(MoedaTroca));
    t.cab.insert(QStringLiteral("CLIENTE"), codigoNomeTroca(h.value("CODCLIENTE"), h.value("CLIENTE")));
    t.cab.insert(QStringLiteral("VEND"), codigoNomeTroca(h.value("CODVEND"), h.value("VEND")));
    t.cab.insert(QStringLiteral("OBS"), h.value("OBS").toString());

    troca::ResumoTroca &s = t.resumo;
    // A link points either to a receivable, by CodRec, or to a cheque, by bank, number and
    // account. The sort settles the printing order of the newly entered items.
    const auto links = linhasTroca(QStringLiteral("select CodRec, CodBanco, Banco, Cheque, Conta from TrocaDoc "
                                                  "where Flag <> 3 and CodTroca = ? order by CodRec, Cheque, CodBanco, Conta"),
                                   {"CODREC", "CODBANCO", "BANCO", "CHEQUE", "CONTA"}, p);
    for (const QVariantMap &k : links) {
        // Trimmed because a code of nothing but blanks also marks a cheque link.
        const QString codRec = k.value("CODREC").toString().trimmed();
        if (!codRec.isEmpty()) {
            // The select list is built from the same constants that name the map keys. If several
            // receivables share the code, front() takes the one with the earliest document date.
            const auto r = linhasTroca(QStringLiteral("select %1 from Rec where Flag <> 3 and Codigo = ? order by DtDoc")
                                           .arg((ColsDocTroca + ColsPgtoTroca).join(QStringLiteral(", "))),
                                       ColsDocTroca + ColsPgtoTroca, {codRec});
            LinhaTroca l;
            // The link still prints its document code when the receivable is gone, but adds
            // nothing to the sums.
            if (r.empty()) {
                l.insert(QStringLiteral("CODIGO"), codRec);
            } else {
                l = linhaDocTroca(r.front(), true);
                s.novosRecBruto += FixoDe(r.front().value("VALOR"));
                s.novosRecLiq += FixoDe(r.front().value("VRLIQ"));
            }
            // With three links, one of them to a missing receivable, the separate section counts 3
            // and the combined one counts 2, though three lines are kept in both cases.
            if (!r.empty() || !combinado)
                ++s.nNovosRec;
            // Stored in both lists: novosRec feeds the separate section and novos the combined
            // one. The report's layout decides which is read.
            t.novosRec.push_back(l);
            t.novos.push_back(l);
        } else {
            // Number, bank and account together identify a cheque, so all three come from the
            // link.
            const auto r = linhasTroca(QStringLiteral("select %1 from RCh where Flag <> 3 and CodBanco = ? and Cheque = ? "
                                                      "and Conta = ?")
                                           .arg(ColsChTroca.join(QStringLiteral(", "))),
                                       ColsChTroca, {k.value("CODBANCO"), k.value("CHEQUE"), k.value("CONTA")});
            LinhaTroca l;
            // With the cheque gone, number and account are taken from the link so that the line
            // can still be recognised.
            if (r.empty()) {
                l.insert(QStringLiteral("CHEQUE"), k.value("CHEQUE").toString());
                l.insert(QStringLiteral("CONTA"), k.value("CONTA").toString());
            } else {
                l = linhaChTroca(r.front());
                s.novosRCh += FixoDe(r.front().value("VALOR"));
            }
            // The bank prints as the link names it.
            l.insert(QStringLiteral("BANCO"), codigoNomeTroca(k.value("CODBANCO"), k.value("BANCO")));
            // The same counting rule as for receivables above.
            if (!r.empty() || !combinado)
                ++s.nNovosRCh;
            t.novosRCh.push_back(l);
            // In the combined section a cheque's columns carry their own keys.
            LinhaTroca c;
            // Without the prefix, the cheque's VALOR would land in the document's value column,
            // since both kinds share one table there. NovosTroca asks for CH_CHEQUE, CH_BANCO,
            // CH_DATA and CH_VALOR.
            for (auto it = l.cbegin(); it != l.cend(); ++it)
                c.insert(QStringLiteral("CH_") + it.key(), it.value());
            t.novos.push_back(c);
        }
    }
    // A one-exchange print lists the items taken in by code or cheque number; the other models
    // sort them by due date or cheque date first.
    const bool uma = modelo == Modelo::Uma;
    for (const QVariantMap &r :
         linhasTroca(QStringLiteral("select %1 from RecTroca where Flag <> 3 and CodTroca = ? %2")
                         .arg(ColsDocTroca.join(QStringLiteral(", ")),
                              uma ? QStringLiteral("order by Codigo, DtDoc") : QStringLiteral("order by DtVenc, Tipo, Codigo")),
                     ColsDocTroca, p)) {
        // false, because these rows were read without the payment columns.
        t.rec.push_back(linhaDocTroca(r, false));
        ++s.nRec;
        s.recBruto += FixoDe(r.value("VALOR"));
        s.recLiq += FixoDe(r.value("VRLIQ"));
    }
    for (const QVariantMap &r :
         linhasTroca(QStringLiteral("select %1 from RChTroca where Flag <> 3 and CodTroca = ? %2")
                         .arg(ColsChTroca.join(QStringLiteral(", ")),
                              uma ? QStringLiteral("order by Cheque, CodBanco, Conta")
                                  : QStringLiteral("order by Data, Cheque, CodBanco, Conta")),
                     ColsChTroca, p)) {
        t.rch.push_back(linhaChTroca(r));
        ++s.nRCh;
        s.rch += FixoDe(r.value("VALOR"));
    }
    // The balance uses the net value of receivables, not the gross. With 300 net in new
    // receivables, 200 in new cheques, 50 on account and 10 discount, lancado is 500, while the
    // status compares 560 with trocados. The two extra amounts are not stored in lancado.
    s.lancado = s.novosRecLiq + s.novosRCh;
    s.trocados = s.recLiq + s.rch;
    s.status = troca::StatusTroca(s.lancado + FixoDe(h.value("VRPC")) + FixoDe(h.value("VRDESC")),
                                  s.trocados);
    return t;
}

// Returns just the codes, in printing order, for the caller to load with LeTroca. An empty bound
// leaves that end of the range open.
std::vector<int> SelecionaTrocas(const FiltroTroca &f)
{
    QString sql = QStringLiteral("select Codigo from Troca where Flag <> 3 and Tipo = ?");
    QVariantList p{f.tipo};
    // Both arrays are indexed by the value of Por, so a new choice needs its entry at the same
    // place in each.
    static const char *const colunas[] = {"Codigo", "CodCliente", "Cliente", "CodVend", "Vend"};
    static const char *const ordens[] = {"order by Codigo", "order by CodCliente, DtTroca", "order by Cliente, DtTroca",
                                         "order by CodVend, Cliente, DtTroca", "order by Vend, Cliente, DtTroca"};
    const int i = int(f.por);
    const QString col = QLatin1String(colunas[i]);
    // Names are compared as upper-case text and codes as numbers; the two cases build different
    // conditions on the same column.
    const bool nome = f.por == Por::Cliente || f.por == Por::Vend;
    const QString ini = f.inicial.trimmed(), fim = f.final_.trimmed();
    if (nome) {
        if (!ini.isEmpty()) {
            // Both sides are raised to upper case, so the case of the stored name does not matter.
            // The cast gives the bare placeholder a type for upper().
            sql += QStringLiteral(" and upper(%1) >= upper(cast(? as varchar(50)))").arg(col);
            p << ini;
        }
        if (!fim.isEmpty()) {
            // The final text takes every name that begins with it.
            sql += QStringLiteral(" and ( upper(%1) <= upper(cast(? as varchar(50))) "
                                  "or upper(%1) starting with upper(cast(? as varchar(50))) )")
                       .arg(col);
            // Bound twice, once for each placeholder of the condition.
            p << fim << fim;
        }
    } else {
        if (!ini.isEmpty()) {
            sql += QStringLiteral(" and %1 >= ?").arg(col);
            // Text that is no number would turn into 0 here, so callers should check it first, as
            // the dialog does with ValidaInteiro.
            p << ini.toLongLong();
        }
        if (!fim.isEmpty()) {
            sql += QStringLiteral(" and %1 <= ?").arg(col);
            p << fim.toLongLong();
        }
    }
    // An invalid date means no limit at this end, so the dates can be left out independently of
    // each other.
    if (f.dtInicial.isValid()) {
        sql += QStringLiteral(" and DtTroca >= ?");
        p << f.dtInicial;
    }
    if (f.dtFinal.isValid()) {
        sql += QStringLiteral(" and DtTroca <= ?");
        p << f.dtFinal;
    }
    // The order follows the field that was filtered on, then client or date where the entry names
    // them.
    sql += QLatin1Char(' ') + QLatin1String(ordens[i]);
    std::vector<int> r;
    for (const QVariantList &l : FModule->conexao()->linhas(sql, p))
        r.push_back(l.value(0).toInt());
    return r;
}

void InstalaSaidaTroca(SaidaTroca s)
{
    // One output handler is kept at a time; installing another replaces it, and SaiTroca goes back
    // to its own preview or print when the handler is empty.
    saidaTroca() = std::move(s);
}

void SaiTroca(TFRPadraoRel &r, bool direto)
{
    // An installed handler takes over completely, including the choice between preview and print,
    // which it receives as direto.
    if (saidaTroca()) {
        saidaTroca()(r, direto);
        return;
    }
    if (!direto) {
        r.Preview();
        return;
    }
    rel::ImprimeAvisando(r);
}

} // namespace reltroca

// --- the layouts ---------------------------------------------------------------------------

namespace {

// Vertical step between text lines in the bands. The boxes are one unit lower than the step, so
// that neighbouring lines do not touch.
constexpr double LinhaRelTroca = 13;

QFont fonteRelTroca(bool negrito = false, double pontos = 7)
{
    return FonteRelatorio(QStringLiteral("Arial"), pontos, negrito);
}

// A text longer than its box is cut to the box.
void cortaTroca(ElementoTexto *e, double w)
{
    // Automatic sizing is switched off first, so that the box keeps the width the layout gave it;
    // the text is then cut one unit short of its edge.
    e->defineAutoTamanho(false);
    e->defineCortaAte(w - 1);
}

// One cell of a section: its heading (or label, in the analytic blocks), its key in the
// printed row, its line and its share of the line.
struct CelulaTroca {
    // chave has to be a key that linhaDocTroca or linhaChTroca writes, with the CH_ prefix for
    // cheques in the combined section; an unknown key prints blank.
    const char *titulo, *chave;
    // Counted from 0 within the band of one row.
    int linha;
    // Relative to the other cells on the same line, so the weights of a line need not add up to
    // any given sum.
    double peso;
    // Marks figures to be right-aligned in the column layouts; the analytic blocks do not use it.
    bool valor;
};

// Synthetic and one-exchange columns.
const std::vector<CelulaTroca> DocSintTroca{
    {"Nº do Doc.", "CODIGO", 0, 1.3, false},  {"Tipo", "TIPO", 0, 1.2, false},       {"Dt. Doc.", "DTDOC", 0, 0.8, false},
    {"Dt. Venc.", "DTVENC", 0, 0.8, false},   {"Valor Bruto", "VALOR", 0, 1, true}, {"Valor Liq.", "VRLIQ", 0, 1, true},
    {"Cliente", "CLIENTE", 1, 1, false},      {"Vendedor(a)", "VEND", 1, 1, false}};
const std::vector<CelulaTroca> ChSintTroca{
    {"Cheque", "CHEQUE", 0, 0.8, false},  {"Banco", "BANCO", 0, 1.8, false},          {"Dt. Cheque", "DATA", 0, 0.8, false},
    {"Vr. Cheque", "VALOR", 0, 1, true},  {"Cliente", "CLIENTE", 1, 1, false},        {"Vendedor(a)", "VEND", 1, 1, false}};
// The combined section of the mixed print: the cheque columns on the document line.
const std::vector<CelulaTroca> NovosTroca{
    {"Nº do Doc.", "CODIGO", 0, 1.4, false},  {"Tipo", "TIPO", 0, 1, false},          {"Dt. Doc.", "DTDOC", 0, 0.7, false},
    {"Dt. Venc.", "DTVENC", 0, 0.7, false},   {"Valor Bruto", "VALOR", 0, 0.9, true}, {"Valor Liq.", "VRLIQ", 0, 0.9, true},
    {"Cheque", "CH_CHEQUE", 0, 0.7, false},   {"Banco", "CH_BANCO", 0, 0.9, false},   {"Dt. Cheque", "CH_DATA", 0, 0.7, false},
    {"Vr. Cheque", "CH_VALOR", 0, 0.9, true}};
// Analytic blocks.
const std::vector<CelulaTroca> DocAnalTroca{
    {"Nº do Doc.", "CODIGO", 0, 1, false},         {"Tipo", "TIPO", 0, 1, false},
    {"Dt. Doc.", "DTDOC", 0, 1, false},            {"Vendedor(a)", "VENDNOME", 0, 2, false},
    {"Cliente", "CLIENTE", 1, 3, false},           {"Cód. Vinc.", "CODVINC", 1, 2, false},
    {"Valor Doc.", "VALOR", 2, 1, true},           {"Desc. (%)", "DESCONT", 2, 1, true},
    {"Vr. Desc.", "VRDESC", 2, 1, true},           {"Vr. Liq.", "VRLIQ", 2, 1, true},
    {"Dt. Venc.", "DTVENC", 2, 1, false},          {"Jr. Mês (%)", "JRMES", 3, 1, true},
    {"Vr. Juro Dia", "VRJURO", 3, 1, true},        {"Multa (%)", "MULTA", 3, 1, true},
    {"Vr. Multa", "VRMULTA", 3, 1, true},          {"Dt. Pgto.", "DTPGTO", 3, 1, false},
    {"Dias Atraso", "ATRASO", 3, 1, true},         {"Vr. Jr. Pago", "VRJRPGTO", 4, 1, true},
    {"Vr. Pago", "VRPGTO", 4, 1, true},            {"Total dado p/Conta", "VRCONTA", 4, 1.2, true},
    {"Vr. Bruto Restante", "VRREST", 4, 1.2, true}, {"Baixa", "BAIXA", 4, 0.6, false}};
// Four lines per cheque, numbered 0 to 3. The section's height comes from the highest number, so a
// gap would print as an empty line.
const std::vector<CelulaTroca> ChAnalTroca{
    {"Cheque", "CHEQUE", 0, 1, false},           {"Banco", "BANCO", 0, 2, false},       {"Agência", "AGENCIA", 0, 1, false},
    {"Nº Conta", "CONTA", 1, 1, false},          {"Dt. Cheque", "DATA", 1, 1, false},   {"Vr. Cheque", "VALOR", 1, 1, true},
    {"CPF do Títular", "CNPJ_CPF", 1, 1.4, false}, {"Títular", "TITULAR", 2, 1, false}, {"Vendedor(a)", "VEND", 2, 1, false},
    {"Cliente", "CLIENTE", 3, 1, false},         {"Obs.", "OBS", 3, 1, false}};

// The cells of a section: the new items (fonte 0), or the receivables' (1) or cheques' (2)
// of the model.  The new items of a one-exchange print take one line, without client and
// salesperson.
std::vector<CelulaTroca> celulasDaSecao(reltroca::Modelo modelo, int fonte, const QString &kind)
{
    using reltroca::Modelo;
    const bool analitico = modelo == Modelo::Analitico;
    const bool novoUma = modelo == Modelo::Uma && (kind == QLatin1String("novosRec") || kind == QLatin1String("novosRCh"));
    // fonte 0 is tested first, so the combined section gets its own columns whatever the model is.
    std::vector<CelulaTroca> cels = fonte == 0   ? NovosTroca
                                    : analitico  ? (fonte == 1 ? DocAnalTroca : ChAnalTroca)
                                    : fonte == 1 ? DocSintTroca
                                                 : ChSintTroca;
    if (novoUma)
        cels.erase(std::remove_if(cels.begin(), cels.end(), [](const CelulaTroca &c) { return c.linha > 0; }), cels.end());
    return cels;
}

// Where a section's cells go: its band per row, its title band, the table of its rows.
struct SecaoTroca {
    SubDetalhe *s;
    Banda *cabS;
    // Not owned here: the table belongs to RelTroca::tabelas_.
    db::TabelaMemoria *t;
    QString id;
    // w is the usable width shared out among the cells; topo is the blank space above the section
    // title.
    double w, topo;
    bool analitico;
};

// Each cell's field in the row band, with its caption beside it (analytic) or as a column
// heading in the title band; the cells of a line share its width by weight.
void dispoeCelulas(const SecaoTroca &sec, const std::vector<CelulaTroca> &cels, int linhas)
{
    const bool analitico = sec.analitico;
    const double w = sec.w;
    // Weights and cell counts per line are gathered in a first pass, because the width of the
    // first cell already depends on its whole line. linhas must be greater than the highest cell
    // line, as the vectors are indexed unchecked.
    std::vector<double> pesoLinha(size_t(linhas), 0.0);
    std::vector<int> qt(size_t(linhas), 0);
    for (const CelulaTroca &c : cels) {
        pesoLinha[size_t(c.linha)] += c.peso;
        ++qt[size_t(c.linha)];
    }
    std::vector<double> x(size_t(linhas), 0.0);
    const MedidaFonte medidaTit(fonteRelTroca(true));
    for (const CelulaTroca &c : cels) {
        const size_t ln = size_t(c.linha);
        // Each cell gives up 4 units as a gap and the rest is shared by weight. With w = 456 and
        // the weights 0.8, 1.8, 0.8 and 1 of the cheque line, 440 units over 4.4 give widths of
        // 80, 180, 80 and 100.
        const double larg = (w - 4 * qt[ln]) * c.peso / pesoLinha[ln];
        const QString chave = QLatin1String(c.chave), rotulo = QString::fromUtf8(c.titulo);
        double xv = x[ln], wv = larg;
        if (analitico) {
            // The caption takes its measured width in the bold font plus 3 units, and the value
            // gets what remains of the cell. A longer caption therefore narrows its value, not the
            // neighbouring cells.
            const double lr = medidaTit.largura(rotulo + QStringLiteral(" :")) + 3;
            Rotulo *r = sec.s->criaRotulo(QStringLiteral("QRLblRot") + sec.id + chave,
                                          QRectF(x[ln], 3 + c.linha * LinhaRelTroca, lr, LinhaRelTroca - 1),
                                          rotulo + QStringLiteral(" :"));
            r->defineFonte(fonteRelTroca(true));
            cortaTroca(r, lr);
            xv += lr;
            wv -= lr;
        } else {
            Rotulo *r = sec.cabS->criaRotulo(QStringLiteral("QRLbl") + sec.id + chave,
                                             QRectF(x[ln], sec.topo + LinhaRelTroca + 2 + c.linha * LinhaRelTroca, larg,
                                                    LinhaRelTroca - 1),
                                             rotulo);
            r->defineFonte(fonteRelTroca(true));
            if (c.valor)
                r->defineAlinhamento(Alinhamento::Direita);
            cortaTroca(r, larg);
        }
        // The section id is part of the name because the same key, such as VALOR, appears in
        // several sections of one report.
        CampoBD *f = sec.s->criaCampo(QStringLiteral("QRDBTxt") + sec.id + chave,
                                      QRectF(xv, (analitico ? 3 : 1) + c.linha * LinhaRelTroca, wv, LinhaRelTroca - 1),
                                      sec.t, chave);
        f->defineFonte(fonteRelTroca());
        if (c.valor && !analitico)
            f->defineAlinhamento(Alinhamento::Direita);
        cortaTroca(f, wv);
        // The next cell on this line starts after the 4-unit gap already taken out of the width
        // above.
        x[ln] += larg + 4;
    }
}

} // namespace

RelTroca::RelTroca(QObject *dono, const QString &nome, const QString &tipo, reltroca::Modelo modelo)
    : TFRPadraoRel(dono, nome), tipo_(tipo), modelo_(modelo), mestre_(std::make_unique<db::TabelaMemoria>())
{
    using reltroca::Modelo;
    // The analytic cheque report carries the documents' title, as it always has.
    defineTitulo(tipo == troca::TipoDocCheque                                       ? QStringLiteral("Documento e Cheque de Troca")
                 : tipo == troca::TipoCheque && modelo != reltroca::Modelo::Analitico ? QStringLiteral("Cheque de Troca")
                                                                                      : QStringLiteral("Documento de Troca"));
    if (modelo == Modelo::Analitico)
        defineOrientacao(Orientacao::Paisagem);
    // The master holds no printable data: CODIGO drives the change of group and IDX is the
    // position in trocas_.
    mestre_->adicionaCampo(QStringLiteral("CODIGO"), db::TipoCampo::Inteiro);
    mestre_->adicionaCampo(QStringLiteral("IDX"), db::TipoCampo::Inteiro);
    mestre_->cria();
    defineFonteDados(mestre_.get());
    const double w = larguraUtil();

    // The exchange's header at each exchange, its balance after its sections.
    BandaGrupo *g = criaGrupo(QStringLiteral("QRGroupTroca"), 4 * LinhaRelTroca + 8);
    // A change of code in the master closes one exchange, with its status footer, and opens the
    // next.
    g->defineCampo(mestre_.get(), QStringLiteral("CODIGO"));
    g->moldura().topo = true;
    // linha counts lines from 0, while x and larg are fractions of the usable width: the discount
    // starts at 0.75 and takes the last quarter.
    const struct {
        const char *nome, *rotulo, *chave;
        int linha;
        double x, larg;
    } cab[] = {{"Codigo", "Código : ", "CODIGO", 0, 0, 0.25},
               {"DtTroca", "Data da Troca : ", "DTTROCA", 0, 0.25, 0.25},
               {"VrPC", "Vr. p/ Conta : ", "VRPC", 0, 0.5, 0.25},
               {"VrDesc", "Vr Desconto : ", "VRDESC", 0, 0.75, 0.25},
               {"Cliente", "Cliente : ", "CLIENTE", 1, 0, 0.5},
               {"Vend", "Vendedor(a) : ", "VEND", 1, 0.5, 0.5},
               {"Obs", "Observação : ", "OBS", 2, 0, 1}};
    for (const auto &c : cab) {
        const QString rotulo = QString::fromUtf8(c.rotulo), chave = QLatin1String(c.chave);
        // The text is worked out when the band prints, since no exchange is loaded at construction
        // time. Caption and key are captured by value because they end with this turn of the loop.
        Expressao *e = g->criaExpressao(QStringLiteral("QRExp") + QLatin1String(c.nome),
                                        QRectF(w * c.x, 4 + c.linha * LinhaRelTroca, w * c.larg - 4, LinhaRelTroca - 1),
                                        [this, rotulo, chave] { return rotulo + atual().cab.value(chave); });
        e->defineFonte(fonteRelTroca(true, 8));
        cortaTroca(e, w * c.larg - 4);
    }
    // The detail itself prints nothing: the sections hang from it.
    criaBanda(TipoBanda::Detalhe, QStringLiteral("QRBndTroca"), 0);

    // In the one-exchange print of a mixed exchange, a single combined section replaces the two
    // sections of newly entered items.
    const bool uma = modelo == Modelo::Uma;
    if (uma && tipo == troca::TipoDocCheque)
        secao(QStringLiteral("Lanc"), QStringLiteral("Documentos e Cheques Lançados"), 0, QStringLiteral("novos"));
    // Newly entered receivables are left out for a cheque exchange, and newly entered cheques,
    // below, for a document exchange. A mixed exchange in the other models gets both sections.
    if (tipo != troca::TipoCheque && !(uma && tipo == troca::TipoDocCheque))
        secao(QStringLiteral("DocLanc"), QStringLiteral("Documentos Lançados"), 1, QStringLiteral("novosRec"));
    if (tipo != troca::TipoDocumento && !(uma && tipo == troca::TipoDocCheque))
        secao(QStringLiteral("ChLanc"), QStringLiteral("Cheques Lançados"), 2, QStringLiteral("novosRCh"));
    // Present for every type, because either kind may have been taken in; a section without rows
    // is not printed.
    secao(QStringLiteral("DocTroc"), QStringLiteral("Documentos Trocados"), 1, QStringLiteral("rec"));
    secao(QStringLiteral("ChTroc"), QStringLiteral("Cheques Trocados"), 2, QStringLiteral("rch"));

    // The footer belongs to the group and not to the detail, so it prints once per exchange, after
    // its sections.
    Banda *rod = g->criaRodape(QStringLiteral("QRBndStatus"), 3 * LinhaRelTroca + 10);
    const char *const status[] = {"QRLblVrLancado", "QRLblVrTrocados", "QRLblStatus"};
    for (int i = 0; i < 3; ++i) {
        // i is captured by value, and the balance line is asked for when the footer prints, from
        // the exchange current at that moment.
        Expressao *e = rod->criaExpressao(QLatin1String(status[i]),
                                          QRectF(w - 320, 5 + i * LinhaRelTroca, 320, LinhaRelTroca - 1),
                                          [this, i] { return atual().resumo.linhasStatus().value(i); });
        e->defineFonte(fonteRelTroca(true, 8));
        e->defineAlinhamento(Alinhamento::Direita);
        cortaTroca(e, 320);
    }
}

// Defined here, where TabelaMemoria is a complete type, as deleting it through a unique_ptr
// requires.
RelTroca::~RelTroca() = default;

// Finds the exchange under the master's current row. The reference points into trocas_, so it must
// not be kept across a call to defineTrocas.
const reltroca::TrocaImpressa &RelTroca::atual() const
{
    // Gives callers something to refer to when there is no current exchange; header, sections and
    // totals then come from an empty record.
    static const reltroca::TrocaImpressa vazia;
    if (!mestre_->active() || mestre_->isEmpty())
        return vazia;
    const int i = mestre_->campo(QStringLiteral("IDX")).valor().toInt();
    return i >= 0 && i < int(trocas_.size()) ? trocas_[size_t(i)] : vazia;
}

void RelTroca::defineTrocas(std::vector<reltroca::TrocaImpressa> t)
{
    // The list is replaced before the master is filled, and IDX records each exchange's place in
    // it. Reordering trocas_ afterwards would make the rows point to the wrong exchange.
    trocas_ = std::move(t);
    mestre_->esvazia();
    for (size_t i = 0; i < trocas_.size(); ++i) {
        mestre_->append();
        mestre_->campo(QStringLiteral("CODIGO")).setValor(trocas_[i].codigo);
        mestre_->campo(QStringLiteral("IDX")).setValor(int(i));
        mestre_->post();
    }
    // Appending leaves the master at its last row; printing and atual() have to start from the
    // first.
    mestre_->first();
}

// A section: a spacer and title (with the column headings, or the title alone above the
// analytic blocks), a band per row and its totals; left out when the exchange has no row.
// fonte: 0 both kinds, 1 receivables, 2 cheques.
void RelTroca::secao(const QString &id, const QString &titulo, int fonte, const QString &kind)
{
    // Builds one section at construction time: its table, row band, title band and totals. The
    // rows come later, when the section starts for an exchange.
    const bool analitico = modelo_ == reltroca::Modelo::Analitico;
    const std::vector<CelulaTroca> cels = celulasDaSecao(modelo_, fonte, kind);
    // The highest line number plus one, taken from the cells left after filtering.
    int linhas = 0;
    for (const CelulaTroca &c : cels)
        linhas = std::max(linhas, c.linha + 1);

    auto tab = std::make_unique<db::TabelaMemoria>();
    QStringList chaves;
    for (const CelulaTroca &c : cels)
        chaves << QLatin1String(c.chave);
    // The fields are texts because a LinhaTroca already carries formatted values, amounts and
    // dates included.
    for (const QString &c : chaves)
        tab->adicionaCampo(c, db::TipoCampo::Texto, 120);
    tab->cria();
    // The plain pointer is taken before ownership moves to tabelas_. It stays valid as that list
    // grows, since moving a unique_ptr does not move the table it points to.
    db::TabelaMemoria *t = tab.get();
    tabelas_.push_back(std::move(tab));

    const double w = larguraUtil();
    SubDetalhe *s = criaSubDetalhe(QStringLiteral("QRSub") + id, linhas * LinhaRelTroca + (analitico ? 6 : 2), t);
    // Runs at the start of the section for each exchange and replaces the previous exchange's
    // rows. t, kind and chaves are captured by value, because the callback outlives this method.
    s->defineAoIniciar([this, t, kind, chaves](SubDetalhe &) {
        const reltroca::TrocaImpressa &a = atual();
        // A kind that matches none of the four names falls to the cheques taken in, so a new kind
        // needs its own branch here.
        const std::vector<reltroca::LinhaTroca> &ls = kind == QLatin1String("novos")      ? a.novos
                                                      : kind == QLatin1String("novosRec") ? a.novosRec
                                                      : kind == QLatin1String("novosRCh") ? a.novosRCh
                                                      : kind == QLatin1String("rec")      ? a.rec
                                                                                          : a.rch;
        t->esvazia();
        for (const reltroca::LinhaTroca &l : ls) {
            // value(c) gives a blank for keys a row does not have, such as ATRASO on a receivable
            // that is not overdue.
            t->append();
            for (const QString &c : chaves)
                t->campo(c).setValor(l.value(c));
            t->post();
        }
        // Back to the first row, because the section prints from the table's current position.
        t->first();
    });
    if (analitico)
        s->moldura().base = true;

    const double topo = 5;   // the spacer above each section
    // The title needs 5 + 13 + 4 = 22 units. Column layouts add 13 per line of headings, so a
    // two-line section takes 48; the analytic blocks have their captions in the rows.
    Banda *cabS = s->criaCabecalho(QStringLiteral("QRBndTit") + id,
                                   topo + LinhaRelTroca + 4 + (analitico ? 0 : linhas * LinhaRelTroca));
    Rotulo *tit = cabS->criaRotulo(QStringLiteral("QRLblTit") + id, QRectF(0, topo, w, LinhaRelTroca), titulo);
    tit->defineFonte(fonteRelTroca(true, 9));
    cortaTroca(tit, w);
    if (!analitico)
        cabS->moldura().base = true;

    dispoeCelulas({s, cabS, t, id, w, topo, analitico}, cels, linhas);
    totaisDaSecao(s, id, fonte, kind);
}

// The section's totals: one line per kind the section holds.
void RelTroca::totaisDaSecao(SubDetalhe *s, const QString &id, int fonte, const QString &kind)
{
    // doc tells receivables from cheques and lancado tells newly entered items from those taken
    // in; together they pick the fields of ResumoTroca.
    struct TotalTroca {
        QString sufixo;
        bool doc, lancado;
    };
    const double w = larguraUtil();
    std::vector<TotalTroca> tots;
    // Covers novos, novosRec and novosRCh; the remaining kinds, rec and rch, are the items taken
    // in.
    const bool lancado = kind.startsWith(QLatin1String("novos"));
    // The combined section needs a line for receivables and one for cheques. The suffixes Doc and
    // Ch keep their component names apart; a section of one kind needs none.
    if (fonte != 2)
        tots.push_back({fonte == 0 ? QStringLiteral("Doc") : QString(), true, lancado});
    if (fonte != 1)
        tots.push_back({fonte == 0 ? QStringLiteral("Ch") : QString(), false, lancado});
    // Grows with the lines held: 17 units for one total and 30 for the two of the combined
    // section.
    Banda *rod = s->criaRodape(QStringLiteral("QRBndTot") + id, 4 + int(tots.size()) * LinhaRelTroca);
    rod->moldura().topo = true;
    for (size_t i = 0; i < tots.size(); ++i) {
        // Copied so that the lambdas can hold it by value; tots is gone by the time they run.
        const TotalTroca tt = tots[i];
        const double y = 2 + double(i) * LinhaRelTroca;
        Expressao *e = rod->criaExpressao(QStringLiteral("QRExpTot") + id + tt.sufixo, QRectF(0, y, w * 0.5, LinhaRelTroca - 1),
                                          [this, tt] {
                                              const troca::ResumoTroca &r = atual().resumo;
                                              // The counts come from the summary and not from the
                                              // rows in the table, so in the combined section they
                                              // follow LeTroca's rule for missing items.
                                              const int n = tt.doc ? (tt.lancado ? r.nNovosRec : r.nRec)
                                                                   : (tt.lancado ? r.nNovosRCh : r.nRCh);
                                              return troca::TituloTotalSecao(n, tt.doc ? QStringLiteral("Documento")
                                                                                        : QStringLiteral("Cheque"),
                                                                             tt.lancado ? QStringLiteral("Lançado")
                                                                                        : QStringLiteral("Trocado"));
                                          });
        e->defineFonte(fonteRelTroca(true));
        cortaTroca(e, w * 0.5);
        // Receivables show gross and net side by side in the right half of the line.
        if (tt.doc) {
            Expressao *b = rod->criaExpressao(QStringLiteral("QRExpBruto") + id + tt.sufixo,
                                              QRectF(w * 0.5, y, w * 0.25 - 4, LinhaRelTroca - 1), [this, tt] {
                                                  const troca::ResumoTroca &r = atual().resumo;
                                                  return QStringLiteral("Valor Bruto : ")
                                                         + (tt.lancado ? r.novosRecBruto : r.recBruto).formata(reltroca::MoedaTroca);
                                              });
            Expressao *l = rod->criaExpressao(QStringLiteral("QRExpLiq") + id + tt.sufixo,
                                              QRectF(w * 0.75, y, w * 0.25, LinhaRelTroca - 1), [this, tt] {
                                                  const troca::ResumoTroca &r = atual().resumo;
                                                  return QStringLiteral("Valor Liq. : ")
                                                         + (tt.lancado ? r.novosRecLiq : r.recLiq).formata(reltroca::MoedaTroca);
                                              });
            for (Expressao *x2 : {b, l}) {
                x2->defineFonte(fonteRelTroca(true));
                x2->defineAlinhamento(Alinhamento::Direita);
                cortaTroca(x2, x2->largura());
            }
        } else {
            // A cheque has one value, set in the last quarter so that it lines up under the net
            // value of the receivables.
            Expressao *v = rod->criaExpressao(QStringLiteral("QRExpValor") + id + tt.sufixo,
                                              QRectF(w * 0.75, y, w * 0.25, LinhaRelTroca - 1), [this, tt] {
                                                  const troca::ResumoTroca &r = atual().resumo;
                                                  return QStringLiteral("Vr. Cheque : ")
                                                         + (tt.lancado ? r.novosRCh : r.rch).formata(reltroca::MoedaTroca);
                                              });
            v->defineFonte(fonteRelTroca(true));
            v->defineAlinhamento(Alinhamento::Direita);
            cortaTroca(v, v->largura());
        }
    }
}

// The classes add no behaviour of their own: they fix the report name, the exchange type and the
// model. Names without a number are the one-exchange prints, those ending in 1 are analytic and
// those ending in 2 synthetic.
TFRRecTroca::TFRRecTroca(QObject *dono) : RelTroca(dono, QStringLiteral("FRRecTroca"), troca::TipoDocumento, reltroca::Modelo::Uma) {}
TFRRecTroca1::TFRRecTroca1(QObject *dono)
    : RelTroca(dono, QStringLiteral("FRRecTroca1"), troca::TipoDocumento, reltroca::Modelo::Analitico) {}
TFRRecTroca2::TFRRecTroca2(QObject *dono)
    : RelTroca(dono, QStringLiteral("FRRecTroca2"), troca::TipoDocumento, reltroca::Modelo::Sintetico) {}
TFRRChTroca::TFRRChTroca(QObject *dono) : RelTroca(dono, QStringLiteral("FRRChTroca"), troca::TipoCheque, reltroca::Modelo::Uma) {}
TFRRChTroca1::TFRRChTroca1(QObject *dono)
    : RelTroca(dono, QStringLiteral("FRRChTroca1"), troca::TipoCheque, reltroca::Modelo::Analitico) {}
TFRRChTroca2::TFRRChTroca2(QObject *dono)
    : RelTroca(dono, QStringLiteral("FRRChTroca2"), troca::TipoCheque, reltroca::Modelo::Sintetico) {}
TFRRecRChTroca::TFRRecRChTroca(QObject *dono)
    : RelTroca(dono, QStringLiteral("FRRecRChTroca"), troca::TipoDocCheque, reltroca::Modelo::Uma) {}
TFRRecRChTroca1::TFRRecRChTroca1(QObject *dono)
    : RelTroca(dono, QStringLiteral("FRRecRChTroca1"), troca::TipoDocCheque, reltroca::Modelo::Analitico) {}
TFRRecRChTroca2::TFRRecRChTroca2(QObject *dono)
    : RelTroca(dono, QStringLiteral("FRRecRChTroca2"), troca::TipoDocCheque, reltroca::Modelo::Sintetico) {}

void reltroca::ImprimeTroca(const QString &tipo, int codigo, QWidget *)
{
    // Decides three things at once: the combined section, the counting of missing items in
    // LeTroca, and direct printing.
    const bool misto = tipo == troca::TipoDocCheque;
    std::unique_ptr<RelTroca> r;
    // Any type other than document or cheque ends up in the mixed layout.
    if (tipo == troca::TipoDocumento)
        r = std::make_unique<TFRRecTroca>();
    else if (tipo == troca::TipoCheque)
        r = std::make_unique<TFRRChTroca>();
    else
        r = std::make_unique<TFRRecRChTroca>();
    // An exchange gone meanwhile prints no rows.
    TrocaImpressa t = LeTroca(codigo, Modelo::Uma, misto);
    // Stays empty when LeTroca found no header, which leaves the report's master without rows.
    std::vector<TrocaImpressa> ts;
    if (t.codigo != 0)
        ts.push_back(std::move(t));
    r->defineTrocas(std::move(ts));
    // The mixed exchange goes straight to the printer; the others are previewed.
    SaiTroca(*r, misto);
}

// --- the report dialog ---------------------------------------------------------------------

FormRelTroca::FormRelTroca(QWidget *pai, const QString &tipo, const QString &titulo)
    : FormBase(pai), ui(new Ui::TFRelRecTroca), tipo_(tipo)
{
    // The widgets exist after this call, so the member pointers below can be taken from ui just
    // afterwards.
    ui->setupUi(this);
    setWindowTitle(titulo);
    RGrpTipo = ui->RGrpTipo; GrpBoxTroca = ui->GrpBoxTroca; GrpBoxDtVenc = ui->GrpBoxDtVenc; RGrpTipo2 = ui->RGrpTipo2;
    EdInicial = ui->EdInicial; EdFinal = ui->EdFinal; MEdDTInicial = ui->MEdDTInicial; MEdDTFinal = ui->MEdDTFinal;
    RBtnAnalitico = ui->RBtnAnalitico; RBtnSintetico = ui->RBtnSintetico;
    BtnPesquisar = ui->BtnPesquisar; BtnAband = ui->BtnAband;
    reccampos::MascaraData(MEdDTInicial);
    reccampos::MascaraData(MEdDTFinal);
    CaixaAlta(EdInicial);
    CaixaAlta(EdFinal);
    defineBotaoAbandonar(BtnAband);
    connect(BtnAband, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit *ed : {EdInicial, EdFinal})
        regraSaida(ed, [this, ed] {
            // The choice is read when the rule runs, not when it is set up, so one rule serves
            // codes and names. Under a code choice the text must be blank or an integer; names
            // pass unchecked.
            const auto por = reltroca::Por(RGrpTipo->currentIndex());
            const bool codigo = por == reltroca::Por::CodTroca || por == reltroca::Por::CodCliente || por == reltroca::Por::CodVend;
            return !codigo || ed->text().trimmed().isEmpty() || ValidaInteiro(ed->text().trimmed(), true);
        });
    // A blank date is accepted and stands for no limit; one that DataFutura reports as in the
    // future is refused.
    for (QLineEdit *ed : {MEdDTInicial, MEdDTFinal})
        regraSaida(ed, [ed] { return RemoveMascara(ed->text()).trimmed().isEmpty() || !DataFutura(ed->text(), true); });
    connect(RGrpTipo, &QComboBox::activated, this, [this] { RGrpTipoClick(); });
    // The search runs just when confereRegras agrees, so a field with a refused value does not
    // reach the filter.
    connect(BtnPesquisar, &QPushButton::clicked, this, [this] {
        if (confereRegras())
            BtnPesquisarClick();
    });
    // Comes last because it uses the widget pointers assigned above.
    LimpaCampos();
}

FormRelTroca::~FormRelTroca()
{
    // Frees the structure that holds the pointers; the widgets themselves are children of the
    // dialog and go with it.
    delete ui;
}

void FormRelTroca::LimpaCampos()
{
    RGrpTipo->setCurrentIndex(int(reltroca::Por::Cliente));
    // Called directly because setCurrentIndex does not emit activated, the signal this handler is
    // connected to.
    RGrpTipoClick();
    RBtnSintetico->setChecked(true);
    RGrpTipo->setFocus();
}

void FormRelTroca::RGrpTipoClick()
{
    // The bounds are cleared along with the choice, since a name typed earlier could not serve as
    // a code.
    for (QLineEdit *ed : {EdInicial, EdFinal, MEdDTInicial, MEdDTFinal})
        ed->clear();
    GrpBoxTroca->setTitle(RGrpTipo->currentText());
    const auto por = reltroca::Por(RGrpTipo->currentIndex());
    const bool nome = por == reltroca::Por::Cliente || por == reltroca::Por::Vend;
    // Narrow for codes, wide for names.
    GrpBoxTroca->setFixedWidth(nome ? 250 : 105);
    for (QLineEdit *ed : {EdInicial, EdFinal})
        ed->setFixedWidth(nome ? 195 : 45);
}

reltroca::FiltroTroca FormRelTroca::filtro() const
{
    reltroca::FiltroTroca f;
    f.tipo = tipo_;
    // The list index is taken as the value of Por, so the entries of the combo box have to stay in
    // the order of that enumeration.
    f.por = reltroca::Por(RGrpTipo->currentIndex());
    f.inicial = EdInicial->text().trimmed();
    f.final_ = EdFinal->text().trimmed();
    // A date that comes back invalid sets no limit in SelecionaTrocas.
    f.dtInicial = reccampos::DataDoCampo(MEdDTInicial);
    f.dtFinal = reccampos::DataDoCampo(MEdDTFinal);
    return f;
}

void FormRelTroca::BtnPesquisarClick()
{
    const std::vector<int> codigos = reltroca::SelecionaTrocas(filtro());
    // The filter is kept after an empty result, so that the user can correct it; the fields are
    // reset after a successful report.
    if (codigos.empty()) {
        MsgInformacao(QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
        RGrpTipo->setFocus();
        return;
    }
    const bool analitico = RBtnAnalitico->isChecked();
    const reltroca::Modelo modelo = analitico ? reltroca::Modelo::Analitico : reltroca::Modelo::Sintetico;
    // The exchanges are loaded completely before the report is created, with several queries for
    // each code, so a wide filter costs time and memory here.
    std::vector<reltroca::TrocaImpressa> trocas;
    for (int c : codigos)
        trocas.push_back(reltroca::LeTroca(c, modelo));
    // The dialog uses the layouts ending in 1 and 2; the one-exchange layouts belong to
    // ImprimeTroca.
    std::unique_ptr<RelTroca> r;
    if (tipo_ == troca::TipoDocumento)
        r = analitico ? std::unique_ptr<RelTroca>(new TFRRecTroca1) : std::unique_ptr<RelTroca>(new TFRRecTroca2);
    else if (tipo_ == troca::TipoCheque)
        r = analitico ? std::unique_ptr<RelTroca>(new TFRRChTroca1) : std::unique_ptr<RelTroca>(new TFRRChTroca2);
    else
        r = analitico ? std::unique_ptr<RelTroca>(new TFRRecRChTroca1) : std::unique_ptr<RelTroca>(new TFRRecRChTroca2);
    r->defineTrocas(std::move(trocas));
    // false asks for a preview, for mixed exchanges too, unlike ImprimeTroca, which sends those to
    // the printer.
    reltroca::SaiTroca(*r, false);
    LimpaCampos();
}

TFRelRecTroca::TFRelRecTroca(QWidget *pai) : FormRelTroca(pai, troca::TipoDocumento, QStringLiteral("Documento de Troca")) {}
TFRelRChTroca::TFRelRChTroca(QWidget *pai) : FormRelTroca(pai, troca::TipoCheque, QStringLiteral("Cheque de Troca")) {}
TFRelRecRChTroca::TFRelRecRChTroca(QWidget *pai)
    : FormRelTroca(pai, troca::TipoDocCheque, QStringLiteral("Documento e Cheque de Troca")) {}

void RegistraRelatoriosTroca()
{
    // Each layout is registered under its class name as text, so a further layout class needs its
    // own line here.
    RegistraRelatorio<TFRRecTroca>(QStringLiteral("TFRRecTroca"));
    RegistraRelatorio<TFRRecTroca1>(QStringLiteral("TFRRecTroca1"));
    RegistraRelatorio<TFRRecTroca2>(QStringLiteral("TFRRecTroca2"));
    RegistraRelatorio<TFRRChTroca>(QStringLiteral("TFRRChTroca"));
    RegistraRelatorio<TFRRChTroca1>(QStringLiteral("TFRRChTroca1"));
    RegistraRelatorio<TFRRChTroca2>(QStringLiteral("TFRRChTroca2"));
    RegistraRelatorio<TFRRecRChTroca>(QStringLiteral("TFRRecRChTroca"));
    RegistraRelatorio<TFRRecRChTroca1>(QStringLiteral("TFRRecRChTroca1"));
    RegistraRelatorio<TFRRecRChTroca2>(QStringLiteral("TFRRecRChTroca2"));
}

} // namespace vx
