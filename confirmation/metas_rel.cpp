/*
 * Compares clients' monthly targets with the orders placed in those months and prints the result.
 * CriaTabelaMetaCliente builds an in-memory table, PreencheMetaCliente fills it from the database
 * with one row per target whose client is still live, and TFRMetaCliente lays out bands bound to
 * its columns. The verdict "Sim" or "Não" is computed during the fill and stored in Cumprida; the
 * report reads it to colour the field and to count for the summary. The fill has to come before
 * the printing, as the report runs no query of its own.
 */
#include "confirmation/metas_rel.h"

#include "confirmation/metas_regras.h"
#include "core/db/conexao.h"
#include "core/db/tabela_memoria.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodule.h"
#include "finance/financeiro_regras.h"
#include "reporting/campos_banda.h"
#include "reporting/fontes.h"

#include <QApplication>

namespace vx {

using namespace rel;

namespace {


QFont fonteRel(bool negrito = false)
{
    return FonteRelatorio(QStringLiteral("Arial"), 7, negrito);
}

} // namespace

// Fields and index are declared before cria() builds the table. The column names tie the parts
// together: the fill and the report address them by these texts, so a renamed column has to be
// changed there too.
db::TabelaMemoria *CriaTabelaMetaCliente(QObject *dono)
{
    using db::TipoCampo;
    auto *t = new db::TabelaMemoria(QStringLiteral("CDSMetaCliente"), dono);
    const struct {
        const char *nome;
        TipoCampo tipo;
        int tam;
    } campos[] = {{"Compet", TipoCampo::Texto, 6},  {"SCompet", TipoCampo::Texto, 7}, {"Meta", TipoCampo::Fixo, 0},
                  {"Descont", TipoCampo::Fixo, 0},  {"CodCliente", TipoCampo::Inteiro, 0},
                  {"Cliente", TipoCampo::Texto, 50}, {"Ender", TipoCampo::Texto, 40},  {"Comp", TipoCampo::Texto, 40},
                  {"Bairro", TipoCampo::Texto, 30}, {"Cidade", TipoCampo::Texto, 40}, {"UF", TipoCampo::Texto, 2},
                  {"CEP", TipoCampo::Texto, 10},    {"Fone", TipoCampo::Texto, 16},   {"Fax", TipoCampo::Texto, 14},
                  {"Cel", TipoCampo::Texto, 16},    {"email", TipoCampo::Texto, 50},  {"QtPed", TipoCampo::Inteiro, 0},
                  {"VrPed", TipoCampo::Fixo, 0},    {"Cumprida", TipoCampo::Texto, 3}};
    for (const auto &c : campos)
        t->adicionaCampo(QLatin1String(c.nome), c.tipo, c.tam);
    for (const char *c : {"Meta", "Descont", "VrPed"})
        t->setDisplayFormat(QLatin1String(c), FormatoMoeda);
    // Sorted by Compet and not by SCompet: "202312" comes before "202401", while "12/2023" would
    // come after "01/2024". As the index sets the reading order, the order of appending does not
    // matter.
    t->adicionaIndice(QStringLiteral("idxCliente"), QStringLiteral("Cliente;Compet"));
    t->setIndiceAtivo(QStringLiteral("idxCliente"));
    t->cria();
    return t;
}

// Both messages return before the table is touched, so a false result leaves the rows of an
// earlier fill in place.
bool PreencheMetaCliente(db::TabelaMemoria &t, const QString &mesInicial, const QString &mesFinal)
{
    const QString ini = metas::CompetDeMesAno(mesInicial), fim = metas::CompetDeMesAno(mesFinal);
    if (ini.isEmpty() || fim.isEmpty()) {
        // With both months missing, the message names the first one.
        MsgErro(QStringLiteral("Tem que ser informado o Período(Mês/Ano) ") + (ini.isEmpty() ? QStringLiteral("inicial")
                                                                                            : QStringLiteral("final")));
        return false;
    }
    db::Conexao *con = FModule->conexao();
    // Compet is text, but its yyyymm form makes the range test chronological, across a year's end
    // too: "202311" to "202402" covers four months. A range given backwards matches nothing and
    // ends in the message below.
    const auto metas = con->linhas(QStringLiteral("select CodCliente, Compet, Meta, Descont from MetaCliente where Flag <> 3 "
                                                  "and Compet >= ? and Compet <= ? order by CodCliente, Compet"),
                                   {ini, fim});
    if (metas.empty()) {
        MsgInformacao(QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
        return false;
    }
    if (!t.active())
        t.cria();
    // Emptied so that rows of an earlier period do not mix with the new ones.
    t.esvazia();
    for (const QVariantList &m : metas) {
        const QString compet = m[1].toString().trimmed();
        // The month is widened to its first and last day, leap years included: "202402" gives
        // 2024-02-01 to 2024-02-29.
        const QDate primeiro(compet.left(4).toInt(), compet.mid(4, 2).toInt(), 1);
        const QDate ultimo(primeiro.year(), primeiro.month(), primeiro.daysInMonth());
        const auto cli = con->linhas(QStringLiteral("select Codigo, Nome, Ender, Comp, Bairro, Cidade, UF, CEP, Fone, Fax, "
                                                    "Cel, Email from Cliente where Flag <> 3 and Codigo = ?"),
                                     {m[0]});
        if (cli.empty())
            continue;   // a deleted or missing client is not reported
        // An aggregate without grouping returns one row even when the client placed no order, so
        // front() has something to read; the count is then 0 and the sum null.
        const QVariantList ped = con->linhas(QStringLiteral("select count(*), sum(VrLiq) from PAPed where Flag <> 3 "
                                                            "and CodCliente = ? and DtPedido >= ? and DtPedido <= ?"),
                                             {m[0], primeiro, ultimo})
                                     .front();
        const Fixo meta = FixoDe(m[2]);
        const Fixo soma = FixoDe(ped[1]);
        const QVariantList &c = cli.front();
        t.append();
        t.campo(QStringLiteral("Compet")).setAsString(compet);
        t.campo(QStringLiteral("SCompet")).setAsString(metas::MesAnoDeCompet(compet));
        t.campo(QStringLiteral("Meta")).setAsFixo(meta);
        t.campo(QStringLiteral("Descont")).setAsFixo(FixoDe(m[3]));
        t.campo(QStringLiteral("CodCliente")).setAsInteger(c[0].toInt());
        // The names follow the column order of the client select, shifted by one because c[0] is
        // Codigo. Adding or moving a column there means changing this list and the 11 with it.
        const char *nomes[] = {"Cliente", "Ender", "Comp", "Bairro", "Cidade", "UF", "CEP", "Fone", "Fax", "Cel", "email"};
        for (int i = 0; i < 11; ++i)
            t.campo(QLatin1String(nomes[i])).setAsString(c[i + 1].toString());
        t.campo(QStringLiteral("QtPed")).setAsInteger(ped[0].toInt());
        t.campo(QStringLiteral("VrPed")).setAsFixo(soma);
        // Reaching the target exactly counts: orders of 1000.00 against a target of 1000.00 give
        // "Sim". The report compares with this very text, so the two must change together.
        t.campo(QStringLiteral("Cumprida")).setAsString(soma >= meta ? QStringLiteral("Sim") : QStringLiteral("Não"));
        t.post();
        // Lets the window repaint during a long fill; handlers that run at this point find the
        // table partly filled.
        QApplication::processEvents();
    }
    t.first();
    return true;
}

// Works on the caller's table or, without one, on an empty table created with the report as its
// owner. A table passed in has to outlive the report, since the print hook keeps reading it.
TFRMetaCliente::TFRMetaCliente(QObject *dono, db::TabelaMemoria *tabela)
    : TFRPadraoRel(dono, QStringLiteral("FRMetaCliente")), tabela_(tabela ? tabela : CriaTabelaMetaCliente(this))
{
    defineTitulo(QStringLiteral("Cliente por Meta no Mês"));
    defineFonteDados(tabela_);
    auto rot = [](Banda *b, const char *nome, double x, double y, double w, const char *texto, bool direita = false) {
        Rotulo *r = b->criaRotulo(QLatin1String(nome), QRectF(x, y, w, 15), QString::fromUtf8(texto));
        r->defineFonte(fonteRel(true));
        // The width stays as given, so right-aligned titles end at the same edge as the figures
        // below them.
        r->defineAutoTamanho(false);
        if (direita)
            r->defineAlinhamento(Alinhamento::Direita);
        return r;
    };
    auto cmp = [this](Banda *b, const char *nome, double x, double y, double w, const char *col, bool direita = false) {
        CampoBD *c = b->criaCampo(QLatin1String(nome), QRectF(x, y, w, 15), tabela_, QLatin1String(col));
        c->defineFonte(fonteRel());
        if (direita)
            c->defineAlinhamento(Alinhamento::Direita);
        return c;
    };
    // Header and detail use the same two lines (y 1 and 17) and matching columns, so one moved in
    // a band has to be moved in the other. Code and name share the "Cliente" title (0 to 300),
    // city and UF share "Cidade" (305 to 455).
    Banda *h = criaBanda(TipoBanda::CabecalhoColuna, QStringLiteral("ColumnHeaderBand1"), 34);
    h->moldura().base = true;
    rot(h, "QRLblCliente", 0, 1, 300, "Cliente");
    rot(h, "QRLblCidade", 305, 1, 150, "Cidade");
    rot(h, "QRLblFone", 460, 1, 80, "Fone");
    rot(h, "QRLblFax", 545, 1, 75, "Fax");
    rot(h, "QRLblCel", 625, 1, 75, "Celular");
    rot(h, "QRLblMeta", 305, 17, 100, "Valor da Meta", true);
    rot(h, "QRLblQtPed", 410, 17, 60, "Qt. Pedido", true);
    rot(h, "QRLblVrPed", 475, 17, 100, "Vr. Pedido", true);
    rot(h, "QRLblAtingiu", 600, 17, 50, "Atingiu");
    Banda *d = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 34);
    cmp(d, "QRDBTxtCodCliente", 0, 1, 50, "CodCliente", true);
    cmp(d, "QRDBTxtCliente", 55, 1, 245, "Cliente");
    cmp(d, "QRDBTxtCidade", 305, 1, 125, "Cidade");
    cmp(d, "QRDBTxtUF", 435, 1, 20, "UF");
    cmp(d, "QRDBTxtFone", 460, 1, 80, "Fone");
    cmp(d, "QRDBTxtFax", 545, 1, 75, "Fax");
    cmp(d, "QRDBTxtCel", 625, 1, 75, "Cel");
    cmp(d, "QRDBTxtMeta", 305, 17, 100, "Meta", true);
    cmp(d, "QRDBTxtQtPed", 410, 17, 60, "QtPed", true);
    cmp(d, "QRDBTxtVrPed", 475, 17, 100, "VrPed", true);
    CampoBD *cumprida = cmp(d, "QRDBTxtCumprida", 600, 17, 50, "Cumprida");
    // Runs before a detail row prints, with the table on that row. The colour is set in both cases
    // because the field object is reused: black has to replace the red left by an earlier row. The
    // counters rise here, so they count printed rows.
    d->defineAntesImprimir([this, cumprida](Banda &, bool &) {
        const bool sim = tabela_->campo(QStringLiteral("Cumprida")).asString() == QLatin1String("Sim");
        cumprida->defineCorFonte(sim ? QColor(Qt::black) : QColor(Qt::red));
        ++(sim ? atingiram_ : naoAtingiram_);
    });
    Banda *s = criaBanda(TipoBanda::Sumario, QStringLiteral("SummaryBand1"), 36);
    s->moldura().topo = true;
    // Passed as functions because the counters are complete only after the last detail row; a text
    // built here in the constructor would show zeros.
    s->criaExpressao(QStringLiteral("QRExprNaoAtingiram"), QRectF(0, 3, 400, 15), [this] {
        return QStringLiteral("Total de clientes que NÃO atingiram a meta : ") + QString::number(naoAtingiram_);
    })->defineFonte(fonteRel(true));
    s->criaExpressao(QStringLiteral("QRExprAtingiram"), QRectF(0, 19, 400, 15), [this] {
        return QStringLiteral("Total de clientes que atingiram a meta : ") + QString::number(atingiram_);
    })->defineFonte(fonteRel(true));
}

// Without the reset a second run of the same report object would add to the first: 12 clients
// would be shown as 24.
void TFRMetaCliente::antesImprimir(bool &imprime)
{
    TFRPadraoRel::antesImprimir(imprime);
    atingiram_ = naoAtingiram_ = 0;
}

} // namespace vx
