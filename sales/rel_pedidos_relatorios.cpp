/*
 * Loads orders and their items from the database and prints them as a list of orders, as orders
 * with items and confirmations, or as items grouped by variant. PedidosRel walks the orders
 * through a cursor and keeps one order at a time, while items go into in-memory tables filled by
 * the Carrega functions. A report is loaded first; antesImprimir then rewinds its data, clears
 * totals and fits the bands to the options. While printing, band callbacks read the current row
 * and add to sums that later bands show. Elements are found again by name, so names built in a
 * constructor must match those used in antesImprimir.
 */
#include "sales/rel_pedidos_relatorios.h"

#include "core/controle.h"
#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/erro_banco.h"
#include "core/db/tabela_memoria.h"
#include "core/db/transacao.h"
#include "core/modulos/calculos.h"
#include "core/modulos/tfmodule.h"
#include "reporting/base/registro_relatorios.h"
#include "reporting/campos_banda.h"
#include "reporting/fontes.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace vx::vendas {

using namespace rel;

namespace {

const QString RpdMoeda = QStringLiteral("###,###,##0.00");

QString rpdN(int i)
{
    return QString::number(i);
}

Fixo rpdF(db::TabelaMemoria *t, const QString &campo)
{
    return t->campo(campo).asFixo();
}

QString rpdTexto(db::TabelaMemoria *t, const QString &campo)
{
    return t->campo(campo).asString();
}

// One shape serves ordered and confirmed items, which lets rpdAcrescentaItem and rpdSlots work on
// both. The fields are added before cria(), and dono becomes the owner of the table.
db::TabelaMemoria *rpdTabelaItens(const QString &nome, QObject *dono)
{
    using db::TipoCampo;
    auto *t = new db::TabelaMemoria(nome, dono);
    for (const char *c : {"CodPed", "CodConf", "CodProd", "Prod", "Grade", "CodCor", "Cor", "CodTipo", "Tipo", "Unid"})
        t->adicionaCampo(QLatin1String(c), TipoCampo::Texto, 60);
    for (int n = 1; n <= 15; ++n)
        t->adicionaCampo(QStringLiteral("Qt") + rpdN(n), TipoCampo::Fixo);
    for (const char *c : {"QtTotal", "VrBruto", "VrLiq", "VrTotal"})
        t->adicionaCampo(QLatin1String(c), TipoCampo::Fixo);
    t->cria();
    return t;
}

// rpdAcrescentaItem reads this list by position: 0 to 8 are the texts, 9 and 10 the prices, 11 to
// 25 the fifteen quantities. A column added by a caller therefore starts at 26. The item table
// must carry the alias a. The colour name comes from Cor, and from CorGrade when Cor gives none.
const QString RpdSelectItem = QStringLiteral(
    "select a.CodPed, a.CodProd, a.Prod, a.Grade, a.CodCor, coalesce(b.Tipo, d.Tipo), a.CodTipo, c.Tipo, a.Unid, "
    "a.VrBruto, a.VrLiq, ") + calculos::ColunasQtSql(QStringLiteral("a."));
// The Flag tests stand in the join conditions and not in the where clause, so an item whose colour
// or type is missing or deleted still prints, just without that name.
const QString RpdJuncoes = QStringLiteral(
    " left outer join Cor b on (b.Codigo = a.CodCor and b.Flag <> 3)"
    " left outer join TipCalc c on (c.Codigo = a.CodTipo and c.Flag <> 3)"
    " left outer join CorGrade d on (d.Codigo = a.CodCor and d.Grade = a.Grade and d.Flag <> 3)");

void rpdAcrescentaItem(db::TabelaMemoria &t, const QVariantList &l, const QString &codConf = QString())
{
    t.append();
    // The names follow the first nine columns of RpdSelectItem; changing the order on one side
    // alone would put texts in the wrong fields.
    const char *textos[] = {"CodPed", "CodProd", "Prod", "Grade", "CodCor", "Cor", "CodTipo", "Tipo", "Unid"};
    for (int k = 0; k < 9; ++k)
        t.campo(QLatin1String(textos[k])).setAsString(l.value(k).toString().trimmed());
    t.campo(QStringLiteral("CodConf")).setAsString(codConf);
    const Fixo vrLiq = FixoDe(l.value(10));
    t.campo(QStringLiteral("VrBruto")).setAsFixo(FixoDe(l.value(9)));
    t.campo(QStringLiteral("VrLiq")).setAsFixo(vrLiq);
    // The quantity total is summed from the slots instead of being read. Slots of 2 and 3 at a net
    // price of 10.00 give QtTotal 5 and VrTotal 50.00.
    Fixo total;
    for (int n = 0; n < 15; ++n) {
        const Fixo q = FixoDe(l.value(11 + n));
        t.campo(QStringLiteral("Qt") + rpdN(n + 1)).setAsFixo(q);
        total += q;
    }
    t.campo(QStringLiteral("QtTotal")).setAsFixo(total);
    t.campo(QStringLiteral("VrTotal")).setAsFixo(calculos::MultiplicaPar(total, vrLiq));
    t.post();
}

QtSlots rpdSlots(db::TabelaMemoria *t)
{
    // The fields count from 1 and the slots from 0, so Qt1 lands in q[0] and Qt15 in q[14].
    QtSlots q{};
    for (int n = 0; n < 15; ++n)
        q[size_t(n)] = rpdF(t, QStringLiteral("Qt") + rpdN(n + 1));
    return q;
}

// The size names of TAMANHO (ITAM1..15, ATAM1..15).
QStringList rpdTamanhos()
{
    QString cols;
    for (const char *s : {"ITam", "ATam"})
        for (int i = 1; i <= 15; ++i)
            cols += (cols.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1String(s) + rpdN(i);
    // The result holds the fifteen ITam names followed by the fifteen ATam names, or nothing when
    // the table has no row; rpdPoeTamanhos copes with the empty list.
    QStringList r;
    const auto l = FModule->conexao()->linhas(QStringLiteral("select first 1 ") + cols + QStringLiteral(" from Tamanho"));
    if (!l.empty())
        for (const QVariant &v : l.front())
            r << v.toString();
    return r;
}

// Two rows of size names in a column header (y 17 and 33), from x, every w units.
void rpdCriaTamanhos(Banda *h, double x, double w)
{
    // Slot i starts at x + (i - 1) * w and is 4 units narrower than its step, which keeps
    // neighbours apart. With x 60 and w 58, slot 3 starts at 176 and is 54 wide. The captions are
    // left blank here and set by rpdPoeTamanhos before printing.
    for (int i = 1; i <= 15; ++i) {
        RotuloBanda(h, EstiloLista, QStringLiteral("QRLblITam") + rpdN(i), x + (i - 1) * w, 17, w - 4, QString(),
                    Alinhamento::Direita);
        RotuloBanda(h, EstiloLista, QStringLiteral("QRLblATam") + rpdN(i), x + (i - 1) * w, 33, w - 4, QString(),
                    Alinhamento::Direita);
    }
}

void rpdPoeTamanhos(Relatorio &r, bool comGrade)
{
    // Without sizes the list stays empty and value() returns a blank for each position, so
    // captions from an earlier printing are cleared as well. The second row starts at index 15,
    // hence 14 + i. The labels must have been made by rpdCriaTamanhos.
    const QStringList nomes = comGrade ? rpdTamanhos() : QStringList();
    for (int i = 1; i <= 15; ++i) {
        r.componente<Rotulo>(QStringLiteral("QRLblITam") + rpdN(i))->defineCaption(nomes.value(i - 1));
        r.componente<Rotulo>(QStringLiteral("QRLblATam") + rpdN(i))->defineCaption(nomes.value(14 + i));
    }
}

} // namespace

// ---------------------------------------------------------------------------------------
// The orders as plain rows

namespace {

// The fields of an order, in the order nomesCampos gives them.
enum CampoPed { PCodigo, PPgto, PTipo, PCliente, PVend, PDesc1, PDesc2, PDtPedido, PCodCliente, PCodVend, PLote,
                PVrBruto, PVrLiq, PQtExp, PVrExpTtl, PVrFinal, PQuantos };
// valorNaPosicao and textoNaPosicao cast a position up to PDesc2 straight to PedidoRel::Texto. The
// check covers the two ends, so the columns between them have to be kept in the same order by
// hand.
static_assert(int(PDesc2) == int(PedidoRel::Desc2) && int(PCodigo) == int(PedidoRel::Codigo),
              "the text columns keep the row's order");

// The index of a name is its CampoPed value, so a new field goes into the enum and into this array
// at the same place.
const std::array<QString, PQuantos> &nomesPed()
{
    static const std::array<QString, PQuantos> n{
        QStringLiteral("Codigo"),     QStringLiteral("Pgto"),    QStringLiteral("Tipo"),     QStringLiteral("Cliente"),
        QStringLiteral("Vend"),       QStringLiteral("Desc1"),   QStringLiteral("Desc2"),    QStringLiteral("DtPedido"),
        QStringLiteral("CodCliente"), QStringLiteral("CodVend"), QStringLiteral("Lote"),     QStringLiteral("VrBruto"),
        QStringLiteral("VrLiq"),      QStringLiteral("QtExp"),   QStringLiteral("VrExpTtl"), QStringLiteral("VrFinal")};
    return n;
}

// The field of a name: the layouts spell them as declared, so an exact match comes first
// (a length and a few characters compared); any other letter case is found after.
int campoPed(const QString &nome)
{
    // Returns -1 for an unknown name. posicaoCampo hands that on as it is, while campoPedExigido
    // turns it into an exception.
    const auto &n = nomesPed();
    for (int i = 0; i < PQuantos; ++i)
        if (nome.size() == n[size_t(i)].size() && nome == n[size_t(i)])
            return i;
    for (int i = 0; i < PQuantos; ++i)
        if (nome.compare(n[size_t(i)], Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}


int campoPedExigido(const QString &nome)
{
    const int i = campoPed(nome);
    if (i < 0)
        throw db::ErroBanco(QStringLiteral("CDSPed: campo '%1' não encontrado.").arg(nome));
    return i;
}

} // namespace

void PedidoRel::defineTextos(const std::array<QString, Textos> &v)
{
    // A text field keeps at most 60 characters, as the report's table kept them.
    qsizetype n = 0;
    for (const QString &t : v)
        n += std::min<qsizetype>(t.size(), 60);
    // The texts are stored end to end in one string, and fim_ keeps where each one ends. "123"
    // followed by "30 DIAS" is kept as "12330 DIAS" with ends 3 and 10. Seven texts of 60
    // characters end at 420 at most, which fits a quint16.
    textos_.clear();
    textos_.reserve(n);
    for (int t = 0; t < Textos; ++t) {
        textos_.append(QStringView(v[size_t(t)]).left(60));
        fim_[size_t(t)] = quint16(textos_.size());
    }
}

QVariant PedidoRel::numero(Numero n) const
{
    // One bit per number marks null, so that an order without a lot can be told from one whose lot
    // is 0.
    return nulos_ & (1u << n) ? db::Converte(QVariant(), db::TipoCampo::Inteiro) : QVariant(numeros_[n]);
}

void PedidoRel::defineNumero(Numero n, const QVariant &v)
{
    // The value is converted before the null test, so the bit reflects the converted result. A
    // null also stores 0, which leaves no old number behind the bit, and a real value clears the
    // bit again.
    const QVariant x = db::Converte(v, db::TipoCampo::Inteiro);
    if (x.isNull()) {
        nulos_ |= quint8(1u << n);
        numeros_[n] = 0;
    } else {
        nulos_ &= quint8(~(1u << n));
        numeros_[n] = x.toInt();
    }
}

PedidosRel::PedidosRel(QObject *dono) : QObject(dono) {}

PedidosRel::~PedidosRel()
{
    // fecha can roll back a transaction, and an exception leaving a destructor would end the
    // program, so it is swallowed here.
    try {
        fecha();
    } catch (...) {
    }
}

void PedidosRel::primeiro()
{
    // A walk that has not moved yet is on its first order already.
    if (avancou_)
        inicia();
}

void PedidosRel::proximo()
{
    if (fim_)
        return;
    // Set before reading, even if no order follows. After a walk over a single order the cursor is
    // already closed, and primeiro relies on this flag to know that it must run the select again.
    avancou_ = true;
    if (!leProximo())
        fim_ = true;   // past the last it stays on the last, as a table does
}

QStringList PedidosRel::nomesCampos() const
{
    QStringList r;
    for (const QString &n : nomesPed())
        r << n;
    return r;
}

bool PedidosRel::temCampo(const QString &nome) const
{
    return campoPed(nome) >= 0;
}

QVariant PedidosRel::valorCampo(const QString &nome) const
{
    // An unknown name throws here, whereas valorNaPosicao answers a position out of range with an
    // empty value.
    return valorNaPosicao(campoPedExigido(nome));
}

QString PedidosRel::textoCampo(const QString &nome) const
{
    return textoNaPosicao(campoPedExigido(nome));
}

int PedidosRel::posicaoCampo(const QString &nome) const
{
    return campoPed(nome);
}

QVariant PedidosRel::valorNaPosicao(int i) const
{
    if (i < 0 || i >= PQuantos)
        return QVariant();
    // The range was checked above, so the default branch of the switch can only be PVrFinal. A new
    // field needs its own case here and in textoNaPosicao, or it would show the final value.
    const PedidoRel &p = atual();
    if (i <= PDesc2)
        return p.texto(PedidoRel::Texto(i));   // the text columns, in the row's order
    switch (i) {
    case PDtPedido: return p.dtPedido.isValid() ? QVariant(p.dtPedido) : db::Converte(QVariant(), db::TipoCampo::Data);
    case PCodCliente: return p.numero(PedidoRel::CodCliente);
    case PCodVend: return p.numero(PedidoRel::CodVend);
    case PLote: return p.numero(PedidoRel::Lote);
    case PVrBruto: return QVariant::fromValue(p.vrBruto);
    case PVrLiq: return QVariant::fromValue(p.vrLiq);
    case PQtExp: return QVariant::fromValue(p.qtExp);
    case PVrExpTtl: return QVariant::fromValue(p.vrExpTtl);
    default: return QVariant::fromValue(p.vrFinal);
    }
}

QString PedidosRel::textoNaPosicao(int i) const
{
    if (i < 0 || i >= PQuantos)
        return QString();
    // Follows the same positions as valorNaPosicao but builds the text directly; a missing date
    // gives an empty text, and money comes out without the report's mask.
    const PedidoRel &p = atual();
    if (i <= PDesc2)
        return p.texto(PedidoRel::Texto(i));   // the text columns, in the row's order
    switch (i) {
    case PDtPedido: return p.dtPedido.isValid() ? db::TextoData(p.dtPedido, false) : QString();
    case PCodCliente: return db::TextoExibido(p.numero(PedidoRel::CodCliente), db::TipoCampo::Inteiro, QString());
    case PCodVend: return db::TextoExibido(p.numero(PedidoRel::CodVend), db::TipoCampo::Inteiro, QString());
    case PLote: return db::TextoExibido(p.numero(PedidoRel::Lote), db::TipoCampo::Inteiro, QString());
    case PVrBruto: return p.vrBruto.paraTexto();
    case PVrLiq: return p.vrLiq.paraTexto();
    case PQtExp: return p.qtExp.paraTexto();
    case PVrExpTtl: return p.vrExpTtl.paraTexto();
    default: return p.vrFinal.paraTexto();
    }
}

int PedidosRel::fixoNaPosicao(int i, qint64 &bruto) const
{
    // Gives the raw number of a Fixo field without wrapping it in a QVariant. The result is 1 when
    // bruto was filled and -1 for fields of another kind, in which case bruto is left untouched.
    const PedidoRel &p = atual();
    switch (i) {
    case PVrBruto: bruto = p.vrBruto.bruto(); return 1;
    case PVrLiq: bruto = p.vrLiq.bruto(); return 1;
    case PQtExp: bruto = p.qtExp.bruto(); return 1;
    case PVrExpTtl: bruto = p.vrExpTtl.bruto(); return 1;
    case PVrFinal: bruto = p.vrFinal.bruto(); return 1;
    default: return -1;
    }
}

void CarregaPedidosRel(PedidosRel &t, const SelecaoRelPed &s)
{
    // Opens the walk and reads just the first order; the others are fetched as the report
    // advances.
    t.abre(s);
}

void PedidosRel::abre(const SelecaoRelPed &s)
{
    // The selection is kept as a copy because inicia runs again whenever the walk returns to the
    // start, possibly long after the caller's own selection is gone.
    selecao_ = s;
    comExp_ = !Controle::SimDoControle(QStringLiteral("PAPedGerarDoc"));
    inicia();
}

void PedidosRel::inicia()
{
    // Ends an earlier walk first, so its cursor and transaction are released before new ones are
    // made.
    fecha();
    atual_ = PedidoRel();
    lidos_ = 0;
    avancou_ = false;
    // Set before the database is touched: if the select throws, the walk is left empty and at its
    // end instead of showing an old state.
    fim_ = vazio_ = true;
    db::Conexao *con = FModule->conexao();
    // One snapshot for the orders and their showcases, for one walk.
    leitura_ = std::make_unique<db::Transacao>(con);
    leitura_->inicia();
    // Each order comes with its showcases in one statement: the chosen orders are sorted
    // alone (narrow) and lead, each joined to its showcases through their order index, so
    // an order's rows come together (one per showcase, or one without any).  Each order is
    // read by column position at its first row; its showcases are summed into it.
    const QString pedidos = QStringLiteral("select a.Codigo, a.DtPedido, a.Pgto, a.Tipo, a.CodCliente, a.Cliente, "
                                           "a.CodVend, a.Vend, a.VrBruto, a.Desc1, a.Desc2, a.VrLiq, a.Lote "
                                           "from PAPed a where a.Flag <> 3")
        + selecao_.condicao + QLatin1Char(' ') + selecao_.ordem;
    // The order fills columns 0 to 12 in both forms. With showcases, 13 is their CodPed, 14 QtExp,
    // 15 VrExp and 16 VrLiq; leProximo reads by these positions, so both must change together.
    const QString sql = comExp_ ? QStringLiteral("select a.*, c.CodPed, c.QtExp, c.VrExp, c.VrLiq from (") + pedidos
                                      + QStringLiteral(") a left outer join PAPedC c on (c.CodPed = a.Codigo and c.Flag <> 3)")
                                : pedidos;
    cursor_ = std::make_unique<db::CursorLido>(*con, *leitura_, sql, selecao_.params);
    // leProximo expects the cursor to stand on an unread row already, so the first one is fetched
    // here. With no row, pendente_ is false and the walk is marked empty.
    pendente_ = cursor_->proxima();
    fim_ = vazio_ = !leProximo();
}

void PedidosRel::fecha()
{
    // May be called repeatedly. The cursor goes before the transaction it reads under, and a
    // rollback is enough because the walk writes nothing.
    pendente_ = false;
    cursor_.reset();
    if (leitura_ && leitura_->ativa())
        leitura_->rollback();
    leitura_.reset();
}

bool PedidosRel::leProximo()
{
    // pendente_ means that the cursor stands on the first row of an order not yet taken. When it
    // is false atual_ is not touched, so the last order remains readable after the end.
    if (!pendente_) {
        fecha();   // every order read: the snapshot ends with the walk
        return false;
    }
    constexpr int Exp0 = 13;   // the showcase's columns
    // A reference to the cursor's own row: its content changes with each proxima(), which is why
    // the loop below can keep using l.
    const db::LinhaLida &l = cursor_->linha();
    const QByteArrayView cru = l.cru(0);
    // The code is copied because the view into the row does not outlive the next fetch, and the
    // following rows are compared with it.
    codigo_ = cru.isEmpty() ? l.bytes(0) : QByteArray(cru.data(), cru.size());
    PedidoRel &p = atual_;
    p = PedidoRel();
    // The list must follow the PedidoRel text order: Codigo, Pgto, Tipo, Cliente, Vend, Desc1,
    // Desc2. The code is trimmed since it is used later as the parameter that finds the items.
    p.defineTextos({l.texto(0).trimmed(), l.texto(2), l.texto(3), l.texto(5), l.texto(7), l.texto(9), l.texto(10)});
    p.dtPedido = db::Converte(l.valor(1), db::TipoCampo::Data).toDate();
    p.defineNumero(PedidoRel::CodCliente, l.valor(4));
    p.defineNumero(PedidoRel::CodVend, l.valor(6));
    p.defineNumero(PedidoRel::Lote, l.valor(12));
    p.vrBruto = l.fixo(8);
    p.vrLiq = l.fixo(11);
    for (;;) {
        // The left join gives an order without showcases one row with nulls here, and its three
        // sums stay zero.
        if (comExp_ && !l.nulo(Exp0)) {
            const Fixo q(l.valor(Exp0 + 1).toInt());
            // Two showcase rows as an example: 2 at 15.00 with net 100.00, then 1 at 20.00 with
            // net 50.00. The first adds 30.00 and the second 20.00, so the order ends with
            // quantity 3, showcase value 50.00 and final value 200.00.
            const Fixo e = calculos::MultiplicaPar(q, l.fixo(Exp0 + 2));
            p.qtExp += q;
            p.vrExpTtl += e;
            p.vrFinal += l.fixo(Exp0 + 3) + e;
        }
        if (!cursor_->proxima()) {
            // No more rows, but the order just summed is still valid and is returned; the next
            // call finds nothing pending and closes the walk.
            pendente_ = false;
            break;
        }
        const QByteArrayView proximo = l.cru(0);
        // A different code means the order is complete. The comparison uses the same source as the
        // copy above, raw bytes if there are some and bytes(0) otherwise, so like is compared with
        // like.
        if (proximo.isEmpty() ? l.bytes(0) != codigo_ : proximo != QByteArrayView(codigo_)) {
            pendente_ = true;   // the next order's first row
            break;
        }
    }
    ++lidos_;
    return true;
}

void CarregaItensPedidoRel(db::TabelaMemoria &t, const QString &codPed, bool temLote)
{
    // The table is emptied first because one table is reused for order after order. It ends on the
    // first row, where the item band begins to read.
    t.esvazia();
    for (const QVariantList &l : FModule->conexao()->linhas(RpdSelectItem + QStringLiteral(" from ") + TabelaItensRelPed(temLote)
                                                                + QStringLiteral(" a") + RpdJuncoes
                                                                + QStringLiteral(" where a.Flag <> 3 and a.CodPed = ? order by a.Codigo"),
                                                            {codPed}))
        rpdAcrescentaItem(t, l);
    t.first();
}

void CarregaItensConfRel(db::TabelaMemoria &t, const QString &codPed, const QString &codProd, const QString &codCor,
                         const QString &codTipo, const QString &grade)
{
    // Finds the confirmations of one order item by product, colour, type and grade within the
    // order. CodConf is appended after the shared columns, which makes it number 26. The coalesce
    // is there because a comparison with a null grade would not be true in SQL.
    t.esvazia();
    for (const QVariantList &l : FModule->conexao()->linhas(
             RpdSelectItem + QStringLiteral(", a.CodConf from PAPedItemC a") + RpdJuncoes
                 + QStringLiteral(" where a.Flag <> 3 and a.CodPed = ? and a.CodProd = ? and a.CodCor = ? and a.CodTipo = ?"
                                  " and coalesce(a.Grade, '') = ? order by a.CodConf, a.Codigo"),
             {codPed, codProd, codCor, codTipo, grade}))
        rpdAcrescentaItem(t, l, l.value(26).toString().trimmed());
    t.first();
}

void CarregaItensAgrupadosRel(db::TabelaMemoria &t, const SelecaoRelPed &s)
{
    t.esvazia();
    // The selection's condition speaks of a as the order, while a is the item in this select. It
    // is therefore placed inside an exists with its own PAPed a, where the inner alias hides the
    // outer one. The selection's own order clause is not used: the rows are sorted by product,
    // colour, type and grade, the parts of the group key of TFRPAPedsItem, and by padded order
    // number within them.
    FModule->conexao()->percorre(
        RpdSelectItem + QStringLiteral(" from PAPedItem a") + RpdJuncoes
            + QStringLiteral(" join PAPed e on (e.Codigo = a.CodPed and e.Flag <> 3)"
                             " where a.Flag <> 3 and exists (select 1 from PAPed a where a.Codigo = e.Codigo and a.Flag <> 3")
            + s.condicao
            + QStringLiteral(") order by a.Prod, a.CodProd, b.Tipo, a.CodCor, c.Tipo, a.CodTipo, a.Grade, "
                             "lpad(trim(a.CodPed), 10, '0')"),
        s.params, [&t](const QVariantList &l) {
            rpdAcrescentaItem(t, l);
            return true;
        });
    t.first();
}

// ---------------------------------------------------------------------------------------
// The list of orders

TFRPAPeds2::TFRPAPeds2(QObject *dono) : TFRPadraoRel(dono, QStringLiteral("FRPAPeds2"))
{
    defineTitulo(QStringLiteral("Pedidos"));
    definePapel(Papel::Carta);
    // The report owns the walk, and the callbacks below keep the bare pointer t, so both live
    // equally long.
    CDSPed = new PedidosRel(this);
    PedidosRel *t = CDSPed;
    defineFonteDados(t);
    Banda *h = criaBanda(TipoBanda::CabecalhoColuna, QStringLiteral("ColumnHeaderBand1"), 65);
    h->moldura().base = true;
    Banda *d = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 65);
    d->moldura().base = true;
    // A row without a label is a field printed beside the one before it, such as the client's name
    // after the code. linha chooses the text line and moeda the money mask with right alignment.
    const struct {
        const char *rotulo, *campo;
        double x, w;
        int linha;
        bool moeda;
    } cs[] = {{"Nº do Pedido", "Codigo", 0, 70, 0, false},    {"Dt. Pedido", "DtPedido", 75, 60, 0, false},
              {"Pagamento", "Pgto", 140, 120, 0, false},      {"Tipo Venda", "Tipo", 265, 110, 0, false},
              {"Total Bruto", "VrBruto", 380, 85, 0, true},   {"Desconto (%)", "Desc1", 470, 70, 0, false},
              {nullptr, "Desc2", 545, 40, 0, false},          {"Total Líquido", "VrLiq", 620, 95, 0, true},
              {"Cliente", "CodCliente", 0, 40, 1, false},     {nullptr, "Cliente", 45, 300, 1, false},
              {"Vendedor(a)", "CodVend", 380, 40, 1, false},  {nullptr, "Vend", 425, 290, 1, false}};
    for (const auto &c : cs) {
        const double y = 2 + 20 * c.linha;
        if (c.rotulo)
            RotuloBanda(h, EstiloLista, QStringLiteral("QRLbl") + QLatin1String(c.campo), c.x, y, c.linha ? 300 : c.w, QString::fromUtf8(c.rotulo),
                   c.moeda ? Alinhamento::Direita : Alinhamento::Esquerda);
        CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxt") + QLatin1String(c.campo), c.x, y, c.w, t, QLatin1String(c.campo),
                 c.moeda ? RpdMoeda : QString(), c.moeda ? Alinhamento::Direita : Alinhamento::Esquerda);
    }
    RotuloBanda(h, EstiloLista, QStringLiteral("QRLblQtExp"), 0, 42, 120, QStringLiteral("Qt. Expositores"));
    RotuloBanda(h, EstiloLista, QStringLiteral("QRLblVrExpTtl"), 380, 42, 130, QStringLiteral("Vr. Total Expositores"),
                Alinhamento::Direita);
    RotuloBanda(h, EstiloLista, QStringLiteral("QRLblVrFinal"), 590, 42, 125, QStringLiteral("Vr. Final Pedido"),
                Alinhamento::Direita);
    // The lambda runs when the band prints and reads the order current at that moment, so nothing
    // is captured from an order here.
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprQtExp"), 0, 42, 60,
                   [t] { return t->atual().qtExp.paraTexto(); }, Alinhamento::Direita)
        ->defineAlinhamento(Alinhamento::Esquerda);
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprVrExpTtl"), 380, 42, 130,
                   [t] { return t->atual().vrExpTtl.formata(RpdMoeda); }, Alinhamento::Direita);
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprVrFinal"), 590, 42, 125,
                   [t] { return t->atual().vrFinal.formata(RpdMoeda); }, Alinhamento::Direita);
    // The totals grow as the detail bands print. The indexes of soma_ are fixed by this order and
    // read again in the summary: gross, net, showcase quantity, showcase value, final value.
    d->defineAntesImprimir([this, t](Banda &, bool &) {
        const PedidoRel &p = t->atual();
        ++qt_;
        soma_[0] += p.vrBruto;
        soma_[1] += p.vrLiq;
        soma_[2] += p.qtExp;
        soma_[3] += p.vrExpTtl;
        soma_[4] += p.vrFinal;
    });
    Banda *s = criaBanda(TipoBanda::Sumario, QStringLiteral("SummaryBand1"), 45);
    s->moldura().topo = true;
    // Summary expressions are evaluated when the summary prints, after the last detail has been
    // added.
    ExpressaoBanda(s, EstiloLista, QStringLiteral("QRExprQtPed"), 0, 3, 200,
                   [this] { return QStringLiteral("Qt. Pedidos : ") + rpdN(qt_); }, Alinhamento::Direita, true)
        ->defineAlinhamento(Alinhamento::Esquerda);
    ExpressaoBanda(s, EstiloLista, QStringLiteral("QRExprTtlVrBruto"), 380, 3, 85,
                   [this] { return soma_[0].formata(RpdMoeda); }, Alinhamento::Direita, true);
    ExpressaoBanda(s, EstiloLista, QStringLiteral("QRExprTtlVrLiq"), 620, 3, 95,
                   [this] { return soma_[1].formata(RpdMoeda); }, Alinhamento::Direita, true);
    ExpressaoBanda(s, EstiloLista, QStringLiteral("QRExprTtlQtExp"), 0, 23, 60,
                   [this] { return soma_[2].paraTexto(); }, Alinhamento::Direita, true)
        ->defineAlinhamento(Alinhamento::Esquerda);
    ExpressaoBanda(s, EstiloLista, QStringLiteral("QRExprTtlVrExpTtl"), 380, 23, 130,
                   [this] { return soma_[3].formata(RpdMoeda); }, Alinhamento::Direita, true);
    ExpressaoBanda(s, EstiloLista, QStringLiteral("QRExprTtlVrFinal"), 590, 23, 125,
                   [this] { return soma_[4].formata(RpdMoeda); }, Alinhamento::Direita, true);
}

void TFRPAPeds2::antesImprimir(bool &imprime)
{
    TFRPadraoRel::antesImprimir(imprime);
    // The same report object may be printed more than once, for instance from its preview; without
    // this reset the second run would add to the totals of the first.
    qt_ = 0;
    for (Fixo &f : soma_)
        f = Fixo();
    CDSPed->first();
    // With the payment on the order there are no display stands: the third rows go.
    semExp_ = Controle::SimDoControle(QStringLiteral("PAPedGerarDoc"));
    // These names are the ones given in the constructor. The elements are switched off as well as
    // cut by height, because the lines above them move the band's end to just past y 42.
    for (const char *e : {"QRLblQtExp", "QRLblVrExpTtl", "QRLblVrFinal", "QRExprQtExp", "QRExprVrExpTtl", "QRExprVrFinal",
                          "QRExprTtlQtExp", "QRExprTtlVrExpTtl", "QRExprTtlVrFinal"})
        componente<Elemento>(QLatin1String(e))->defineHabilitado(!semExp_);
    bandaCabecalhoColuna()->defineAltura(semExp_ ? 45 : 65);
    bandaDetalhe()->defineAltura(semExp_ ? 45 : 65);
    bandaSumario()->defineAltura(semExp_ ? 25 : 45);
}

// ---------------------------------------------------------------------------------------
// Orders with their items

TFRPAPeds::TFRPAPeds(QObject *dono) : TFRPadraoRel(dono, QStringLiteral("FRPAPeds"))
{
    defineTitulo(QStringLiteral("Pedidos"));
    definePapel(Papel::Carta);
    defineOrientacao(Orientacao::Paisagem);
    CDSPed = new PedidosRel(this);
    // Two tables of the same shape: the items of the current order, and the confirmations of the
    // current item. Both are refilled during printing, so they hold no more than one parent's
    // rows.
    CDSItem = rpdTabelaItens(QStringLiteral("CDSPedItem"), this);
    CDSItemC = rpdTabelaItens(QStringLiteral("CDSPedItemC"), this);
    PedidosRel *p = CDSPed;
    db::TabelaMemoria *it = CDSItem, *ic = CDSItemC;
    defineFonteDados(p);

    // Used for the header and for the three quantity lines below, so sizes and quantities stay in
    // one column. The fifteenth slot starts at 60 + 14 * 58 = 872 and ends at 926.
    const double xs = 60, ws = 58;   // slot columns
    Banda *h = criaBanda(TipoBanda::CabecalhoColuna, QStringLiteral("ColumnHeaderBand1"), 65);
    h->moldura().base = true;
    // Describes the header and the item band together. direita marks the numeric columns, which
    // are printed through an expression, while the rest are plain fields.
    const struct {
        const char *rotulo, *campo;
        double x, w;
        bool direita;
    } cols[] = {{"Cód. Produto", "CodProd", 0, 86, false}, {"Produto", "Prod", 88, 222, false}, {"Grade", "Grade", 315, 45, false},
                {"Cor", "Cor", 365, 110, false},           {"Tipo", "Tipo", 480, 110, false},   {"Unid.", "Unid", 595, 35, false},
                {"Quat.", "QtTotal", 635, 60, true},       {"Vr. Bruto", "VrBruto", 700, 85, true},
                {"Vr. Liquido", "VrLiq", 790, 85, true},   {"Vr. Total Liq.", "VrTotal", 880, 95, true}};
    for (const auto &c : cols)
        RotuloBanda(h, EstiloLista, QStringLiteral("QRLblCol") + QLatin1String(c.campo), c.x, 1, c.w,
                    QString::fromUtf8(c.rotulo), c.direita ? Alinhamento::Direita : Alinhamento::Esquerda);
    rpdCriaTamanhos(h, xs, ws);

    Banda *d = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 40);
    d->moldura().base = true;
    RotuloBanda(d, EstiloLista, QStringLiteral("QRLblNumPed"), 0, 2, 70, QStringLiteral("Nº do Pedido"));
    CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtCodigo"), 72, 2, 60, p, QStringLiteral("Codigo"));
    RotuloBanda(d, EstiloLista, QStringLiteral("QRLblDtPedido"), 140, 2, 60, QStringLiteral("Dt. Pedido"));
    CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtDtPedido"), 202, 2, 60, p, QStringLiteral("DtPedido"),
               QStringLiteral("dd/mm/yy"));
    RotuloBanda(d, EstiloLista, QStringLiteral("QRLblCliente"), 270, 2, 45, QStringLiteral("Cliente"));
    CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtCodCliente"), 317, 2, 40, p, QStringLiteral("CodCliente"));
    CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtCliente"), 360, 2, 250, p, QStringLiteral("Cliente"));
    RotuloBanda(d, EstiloLista, QStringLiteral("QRLblVend"), 620, 2, 65, QStringLiteral("Vendedor(a)"));
    CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtCodVend"), 687, 2, 38, p,
               QStringLiteral("CodVend"));   // seven digits
    CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtVend"), 725, 2, 250, p, QStringLiteral("Vend"));
    RotuloBanda(d, EstiloLista, QStringLiteral("QRLblVrBruto"), 0, 20, 65, QStringLiteral("Total Bruto"));
    CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtVrBruto"), 67, 20, 85, p, QStringLiteral("VrBruto"), RpdMoeda,
               Alinhamento::Direita);
    RotuloBanda(d, EstiloLista, QStringLiteral("QRLblDesc"), 160, 20, 70, QStringLiteral("Desconto (%)"));
    CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtDesc1"), 232, 20, 40, p, QStringLiteral("Desc1"));
    CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtDesc2"), 275, 20, 40, p, QStringLiteral("Desc2"));
    RotuloBanda(d, EstiloLista, QStringLiteral("QRLblVrLiq"), 320, 20, 75, QStringLiteral("Total Líquido"));
    CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtVrLiq"), 397, 20, 85, p, QStringLiteral("VrLiq"), RpdMoeda,
               Alinhamento::Direita);
    RotuloBanda(d, EstiloLista, QStringLiteral("QRLblVrExp"), 500, 20, 85, QStringLiteral("Vr. Expositores"));
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprVrExp"), 587, 20, 85,
                   [p] { return p->atual().vrExpTtl.formata(RpdMoeda); }, Alinhamento::Direita);
    RotuloBanda(d, EstiloLista, QStringLiteral("QRLblVrFinal"), 690, 20, 55, QStringLiteral("Vr. Final"));
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprVrFinal"), 747, 20, 85,
                   [p] { return p->atual().vrFinal.formata(RpdMoeda); }, Alinhamento::Direita);

    // The order's items, read when its band prints.
    SubDetalhe *si = criaSubDetalhe(QStringLiteral("QRSubDetail1"), 45, it);
    si->moldura().base = true;
    // Runs when the item band starts for an order. A lot other than zero selects the lotted item
    // table; an order without a lot has 0 stored for it.
    si->defineAoIniciar([p, it](SubDetalhe &) {
        CarregaItensPedidoRel(*it, p->atual().texto(PedidoRel::Codigo), p->atual().numeroOuZero(PedidoRel::Lote) != 0);
    });
    for (const auto &c : cols) {
        // The prefix depends on the kind of column, so Grade becomes QRDBTxtItGrade, the name
        // antesImprimir uses to switch it off.
        const QString nome = (c.direita ? QStringLiteral("QRExprIt") : QStringLiteral("QRDBTxtIt")) + QLatin1String(c.campo);
        // The column description is captured by copy since the loop variable is gone when the band
        // prints; the texts it points to are literals and remain valid.
        if (c.direita)
            ExpressaoBanda(si, EstiloLista, nome, c.x, 2, c.w, [it, c] {
                const Fixo v = rpdF(it, QLatin1String(c.campo));
                return QLatin1String(c.campo) == QLatin1String("QtTotal") ? v.paraTexto() : v.formata(RpdMoeda);
            }, Alinhamento::Direita);
        else
            CampoBanda(si, EstiloLista, nome, c.x, 2, c.w, it, QLatin1String(c.campo));
    }
    for (int n = 1; n <= 15; ++n)
        ExpressaoBanda(si, EstiloLista, QStringLiteral("QRExprItQt") + rpdN(n), xs + (n - 1) * ws, 22, ws - 4,
                [it, n] { return rpdF(it, QStringLiteral("Qt") + rpdN(n)).paraTexto(); }, Alinhamento::Direita);

    // Each confirmed item of the order item, then what is left to confirm.
    SubDetalhe *sc = criaSubDetalhe(QStringLiteral("QRSubDetail2"), 45, ic, si);
    // Runs for each order item with the item table standing on it, so the keys read here belong to
    // that item. The quantity left must be worked out now, before the confirmation rows print,
    // because the footer shows restante_ as it stands.
    sc->defineAoIniciar([this, it, ic](SubDetalhe &) {
        CarregaItensConfRel(*ic, rpdTexto(it, QStringLiteral("CodPed")), rpdTexto(it, QStringLiteral("CodProd")),
                            rpdTexto(it, QStringLiteral("CodCor")), rpdTexto(it, QStringLiteral("CodTipo")),
                            rpdTexto(it, QStringLiteral("Grade")));
        std::vector<QtSlots> conf;
        // Reading the slots moves the table to its end, so it is put back on the first row
        // afterwards; otherwise the band would have no confirmation left to print.
        for (ic->first(); !ic->eof(); ic->next())
            conf.push_back(rpdSlots(ic));
        ic->first();
        restante_ = RestantePedido(rpdSlots(it), conf);
    });
    RotuloBanda(sc, EstiloLista, QStringLiteral("QRLblConf"), 80, 2, 75, QStringLiteral("Confirmação :"));
    CampoBanda(sc, EstiloLista, QStringLiteral("QRDBTxtCfCodConf"), 160, 2, 40, ic, QStringLiteral("CodConf"));
    ExpressaoBanda(sc, EstiloLista, QStringLiteral("QRExprCfQtTotal"), 635, 2, 60,
                   [ic] { return rpdF(ic, QStringLiteral("QtTotal")).paraTexto(); }, Alinhamento::Direita);
    for (int n = 1; n <= 15; ++n)
        ExpressaoBanda(sc, EstiloLista, QStringLiteral("QRExprCfQt") + rpdN(n), xs + (n - 1) * ws, 22, ws - 4,
                [ic, n] { return rpdF(ic, QStringLiteral("Qt") + rpdN(n)).paraTexto(); }, Alinhamento::Direita);
    // As the footer of the confirmations it comes after the last of them. If 10 were ordered in a
    // slot and 4 and 3 confirmed, it shows 3 there.
    Banda *rr = sc->criaRodape(QStringLiteral("QRSubDetail3"), 45);
    rr->moldura().topo = true;
    RotuloBanda(rr, EstiloLista, QStringLiteral("QRLblRestante"), 80, 2, 120, QStringLiteral("Quantidade Restante"));
    ExpressaoBanda(rr, EstiloLista, QStringLiteral("QRExprRestTotal"), 635, 2, 60,
                   [this] { return restante_.total.paraTexto(); }, Alinhamento::Direita, true);
    for (int n = 1; n <= 15; ++n)
        ExpressaoBanda(rr, EstiloLista, QStringLiteral("QRExprRestQt") + rpdN(n), xs + (n - 1) * ws, 22, ws - 4,
                [this, n] { return restante_.qt[size_t(n - 1)].paraTexto(); }, Alinhamento::Direita, true);
    Banda *fim = d->criaFilha(QStringLiteral("ChildBandFim"), 5);
    fim->moldura().base = true;
    Q_UNUSED(fim);
}

void TFRPAPeds::antesImprimir(bool &imprime)
{
    TFRPadraoRel::antesImprimir(imprime);
    // Goes back to the first order in case the walk has moved, for example in an earlier printing;
    // this runs the select again if it has.
    CDSPed->first();
    // NovaPagina is read here and not in the constructor, because the caller sets it on the
    // finished object.
    bandaDetalhe()->defineForcaNovaPagina(NovaPagina);
    semExp_ = Controle::SimDoControle(QStringLiteral("PAPedGerarDoc"));
    for (const char *e : {"QRLblVrExp", "QRExprVrExp", "QRLblVrFinal", "QRExprVrFinal"})
        componente<Elemento>(QLatin1String(e))->defineHabilitado(!semExp_);
    // The size names sit at y 17 and 33, so 25 leaves room for the column titles alone. The item,
    // confirmation and remainder bands lose their quantity line at y 22 in the same way.
    bandaCabecalhoColuna()->defineAltura(ComGrade ? 65 : 25);
    for (const char *b : {"QRSubDetail1", "QRSubDetail2", "QRSubDetail3"})
        componente<Banda>(QLatin1String(b))->defineAltura(ComGrade ? 45 : 25);
    componente<Rotulo>(QStringLiteral("QRLblColGrade"))->defineCaption(ComGrade ? QStringLiteral("Grade") : QString());
    componente<Elemento>(QStringLiteral("QRDBTxtItGrade"))->defineHabilitado(ComGrade);
    rpdPoeTamanhos(*this, ComGrade);
    // Height alone is not enough: the slots start at y 22, still inside a band of 25, so they are
    // switched off too.
    for (int n = 1; n <= 15; ++n)
        for (const QString &e : {QStringLiteral("QRExprItQt"), QStringLiteral("QRExprCfQt"), QStringLiteral("QRExprRestQt")})
            componente<Elemento>(e + rpdN(n))->defineHabilitado(ComGrade);
}

// ---------------------------------------------------------------------------------------
// Items grouped by product variant

TFRPAPedsItem::TFRPAPedsItem(QObject *dono) : TFRPadraoRel(dono, QStringLiteral("FRPAPedsItem"))
{
    defineTitulo(QStringLiteral("Pedidos"));
    definePapel(Papel::Carta);
    defineOrientacao(Orientacao::Paisagem);
    // The items are the report's own data here, with no order above them, and each detail line is
    // one order's item.
    CDSItem = rpdTabelaItens(QStringLiteral("CDSPedItem"), this);
    db::TabelaMemoria *it = CDSItem;
    defineFonteDados(it);
    const double xs = 60, ws = 58;
    Banda *h = criaBanda(TipoBanda::CabecalhoColuna, QStringLiteral("ColumnHeaderBand1"), 65);
    h->moldura().base = true;
    RotuloBanda(h, EstiloLista, QStringLiteral("QRLblNumPed"), 0, 1, 75, QStringLiteral("Nº do Pedido"));
    const struct {
        const char *rotulo, *campo;
        double x, w;
    } cols[] = {{"Unid.", "Unid", 595, 35}, {"Quat.", "QtTotal", 635, 60}, {"Vr. Bruto", "VrBruto", 700, 85},
                {"Vr. Liquido", "VrLiq", 790, 85}, {"Vr. Total Liq.", "VrTotal", 880, 95}};
    // The same x positions return in the detail band below. Unid. at 595 falls short of the 600
    // limit and is aligned left as text, and the numeric columns beyond it go to the right.
    for (const auto &c : cols)
        RotuloBanda(h, EstiloLista, QStringLiteral("QRLblCol") + QLatin1String(c.campo), c.x, 1, c.w,
                    QString::fromUtf8(c.rotulo), c.x > 600 ? Alinhamento::Direita : Alinhamento::Esquerda);
    rpdCriaTamanhos(h, xs, ws);

    BandaGrupo *g = criaGrupo(QStringLiteral("QRGroup1"), 20);
    // A new group starts when this text changes from one row to the next, so the rows must arrive
    // sorted by its parts, as CarregaItensAgrupadosRel delivers them. The bar keeps different
    // codes apart: 1 with 23 and 12 with 3 would both read 123 without it.
    g->defineExpressao([it] {
        return QVariant(rpdTexto(it, QStringLiteral("CodProd")) + QLatin1Char('|') + rpdTexto(it, QStringLiteral("CodCor"))
                        + QLatin1Char('|') + rpdTexto(it, QStringLiteral("CodTipo")) + QLatin1Char('|')
                        + rpdTexto(it, QStringLiteral("Grade")));
    });
    RotuloBanda(g, EstiloLista, QStringLiteral("QRLblGCodProd"), 0, 3, 65, QStringLiteral("Cód. Produto"));
    CampoBanda(g, EstiloLista, QStringLiteral("QRDBTxtGCodProd"), 67, 3, 82, it,
               QStringLiteral("CodProd"));   // a code of 15 characters
    RotuloBanda(g, EstiloLista, QStringLiteral("QRLblGProd"), 150, 3, 45, QStringLiteral("Produto"));
    CampoBanda(g, EstiloLista, QStringLiteral("QRDBTxtGProd"), 197, 3, 230, it, QStringLiteral("Prod"));
    RotuloBanda(g, EstiloLista, QStringLiteral("QRLblGCor"), 435, 3, 25, QStringLiteral("Cor"));
    CampoBanda(g, EstiloLista, QStringLiteral("QRDBTxtGCor"), 462, 3, 120, it, QStringLiteral("Cor"));
    RotuloBanda(g, EstiloLista, QStringLiteral("QRLblGTipo"), 590, 3, 30, QStringLiteral("Tipo"));
    CampoBanda(g, EstiloLista, QStringLiteral("QRDBTxtGTipo"), 622, 3, 120, it, QStringLiteral("Tipo"));
    RotuloBanda(g, EstiloLista, QStringLiteral("QRLblGGrade"), 750, 3, 35, QStringLiteral("Grade"));
    CampoBanda(g, EstiloLista, QStringLiteral("QRDBTxtGGrade"), 787, 3, 60, it, QStringLiteral("Grade"));
    // The sums restart as the group header prints, before the group's first detail adds to them.
    g->defineAntesImprimir([this](Banda &, bool &) {
        for (Fixo &f : slots_)
            f = Fixo();
    });

    Banda *d = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 45);
    d->moldura().topo = true;
    CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtCodPed"), 0, 2, 75, it, QStringLiteral("CodPed"));
    CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtUnid"), 595, 2, 35, it, QStringLiteral("Unid"));
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprQtTotal"), 635, 2, 60,
                   [it] { return rpdF(it, QStringLiteral("QtTotal")).paraTexto(); }, Alinhamento::Direita);
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprVrBruto"), 700, 2, 85,
                   [it] { return rpdF(it, QStringLiteral("VrBruto")).formata(RpdMoeda); }, Alinhamento::Direita);
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprVrLiq"), 790, 2, 85,
                   [it] { return rpdF(it, QStringLiteral("VrLiq")).formata(RpdMoeda); }, Alinhamento::Direita);
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprVrTotal"), 880, 2, 95,
                   [it] { return rpdF(it, QStringLiteral("VrTotal")).formata(RpdMoeda); }, Alinhamento::Direita);
    for (int n = 1; n <= 15; ++n)
        ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprQt") + rpdN(n), xs + (n - 1) * ws, 22, ws - 4,
                [it, n] { return rpdF(it, QStringLiteral("Qt") + rpdN(n)).paraTexto(); }, Alinhamento::Direita);
    // The slots are added even when sizes are not shown, because the footer's general total is
    // made from them.
    d->defineAntesImprimir([this, it](Banda &, bool &) {
        for (int n = 0; n < 15; ++n)
            slots_[n] += rpdF(it, QStringLiteral("Qt") + rpdN(n + 1));
    });
    Banda *r = g->criaRodape(QStringLiteral("QRBand1"), 45);
    r->moldura().topo = true;
    r->moldura().base = true;
    ExpressaoBanda(r, EstiloLista, QStringLiteral("QRExprTotalGeral"), 0, 2, 300, [this] {
        // Summed when the footer prints, after the group's details. Slots of 4, 0 and 6 give 10.
        Fixo t;
        for (const Fixo &f : slots_)
            t += f;
        return QStringLiteral("Total Geral : ") + t.paraTexto();
    }, Alinhamento::Direita, true)->defineAlinhamento(Alinhamento::Esquerda);
    for (int n = 1; n <= 15; ++n)
        ExpressaoBanda(r, EstiloLista, QStringLiteral("QRExprTotQt") + rpdN(n), xs + (n - 1) * ws, 22, ws - 4, [this, n] {
            // A size nobody ordered is left blank in the totals, while the detail lines print
            // their zeros as they come.
            return slots_[n - 1].ehZero() ? QString() : slots_[n - 1].paraTexto();
        }, Alinhamento::Direita, true);
    Banda *sep = r->criaFilha(QStringLiteral("ChildBandFim"), 5);
    sep->moldura().base = true;
}

void TFRPAPedsItem::antesImprimir(bool &imprime)
{
    TFRPadraoRel::antesImprimir(imprime);
    // The table was filled before the preview and may stand anywhere after an earlier printing, so
    // it is put back on its first row.
    CDSItem->first();
    for (Fixo &f : slots_)
        f = Fixo();
    // Without sizes, header, detail and group footer drop to one line of text. The slot elements
    // are switched off below because their top at y 22 is still inside the shorter bands.
    bandaCabecalhoColuna()->defineAltura(ComGrade ? 65 : 25);
    bandaDetalhe()->defineAltura(ComGrade ? 45 : 25);
    componente<Banda>(QStringLiteral("QRBand1"))->defineAltura(ComGrade ? 45 : 25);
    for (const char *e : {"QRLblGGrade", "QRDBTxtGGrade"})
        componente<Elemento>(QLatin1String(e))->defineHabilitado(ComGrade);
    rpdPoeTamanhos(*this, ComGrade);
    for (int n = 1; n <= 15; ++n)
        for (const QString &e : {QStringLiteral("QRExprQt"), QStringLiteral("QRExprTotQt")})
            componente<Elemento>(e + rpdN(n))->defineHabilitado(ComGrade);
}

void RegistraRelatoriosPedidos()
{
    // The name given is the class name, under which the report can be created without its type
    // being known.
    RegistraRelatorio<TFRPAPeds2>(QStringLiteral("TFRPAPeds2"));
    RegistraRelatorio<TFRPAPeds>(QStringLiteral("TFRPAPeds"));
    RegistraRelatorio<TFRPAPedsItem>(QStringLiteral("TFRPAPedsItem"));
}

} // namespace vx::vendas
