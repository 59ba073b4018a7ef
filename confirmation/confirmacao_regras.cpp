#include "confirmation/confirmacao_regras.h"

#include "core/valores.h"

#include "core/controle.h"
#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "confirmation/servicos_confirmacao.h"
#include "finance/financeiro_regras.h"
#include "core/db/gravacao_conjunta.h"
#include "catalogue/regras_estoque.h"
#include "confirmation/regras_apoio_conf.h"

#include <QVariantMap>

#include <cmath>
#include <memory>

namespace vx::confirmacao {

const char *const CodigoTotal = "CT";
const char *const MsgLimiteParciais =
    "Pedido já tem 99 confirmações parciais.  Nova confirmação negada.";

namespace {

using apoio_conf::Con;
using apoio_conf::NovaGravacao;

bool ehParcial(const QString &c)
{
    return c.size() == 2 && c[0].isDigit() && c[1].isDigit();
}

// The highest live two-digit code of the order among the codes given.
int maiorParcial(const std::vector<QVariantList> &rows)
{
    int maior = 0;
    for (const QVariantList &r : rows) {
        const QString c = r[0].toString().trimmed();
        if (ehParcial(c))
            maior = std::max(maior, c.toInt());
    }
    return maior;
}

const QString SqlCodigos = QStringLiteral("select Codigo from PAPedC where Flag <> 3 and CodPed = cast(? as varchar(7))");

using apoio_conf::AbreConsulta;

// Locks the live order row in the set of writes; false when there is none.
bool bloqueiaPedido(db::GravacaoConjunta &g, const QString &codPed)
{
    return g.bloqueia({QStringLiteral("select Codigo from PAPed where Flag <> 3"),
                       QStringLiteral("and Codigo = cast(:CODPED as varchar(7))"), QStringLiteral("with lock")},
                      {{QStringLiteral("CODPED"), codPed}})
           > 0;
}

QVariantMap chaveItem(const ItemConf &it)
{
    return estoque::ParametrosItemPA(it.codProd, it.codCor, it.codTipo);
}

} // namespace

std::optional<QString> ProximoCodigoParcial(const QString &codPed, db::Conexao *conexao)
{
    const int maior = maiorParcial(Con(conexao).linhas(SqlCodigos, {codPed.trimmed()}));
    if (maior >= 99)
        return std::nullopt;
    return QString::number(maior + 1).rightJustified(2, QLatin1Char('0'));
}

QString MaiorCodigo(const QString &codPed, db::Conexao *conexao)
{
    QString maior;
    for (const QVariantList &r : Con(conexao).linhas(SqlCodigos, {codPed.trimmed()})) {
        const QString c = r[0].toString().trimmed();
        if (c > maior)
            maior = c;
    }
    return maior;
}

QString AbrePAPedC(const QString &codConf, const QString &codPed, bool incluiExcluidos)
{
    QString sql = QStringLiteral("select ID from PAPedC where ");
    if (!incluiExcluidos)
        sql += QStringLiteral("Flag <> 3 and ");
    sql += QStringLiteral("Codigo = cast(? as varchar(2)) and CodPed = cast(? as varchar(7)) "
                          "order by case when Flag = 3 then 1 else 0 end, ID");
    QStringList ids;
    for (const QVariantList &r : Con(nullptr).linhas(sql, {codConf.trimmed(), codPed.trimmed()}))
        ids << r[0].toString();
    return ids.join(QLatin1Char('-'));
}

ResultadoRegraCom<ConfirmacaoCriada> CriaConfirmacaoParcial(const QString &codPed, const QString &codigo,
                                                            const QDate &dtConf, db::Conexao *conexao)
{
    QString cod = codigo.trimmed();
    if (cod.size() == 1 && cod[0].isDigit())
        cod.prepend(QLatin1Char('0'));
    if (!cod.isEmpty() && (!ehParcial(cod) || cod == QLatin1String("00"))) {
        return ResultadoRegra::recusa(QStringLiteral("Código da confirmação inválido.  Informe de \"01\" a \"99\"."));
    }
    std::unique_ptr<db::GravacaoConjunta> g = NovaGravacao(conexao);
    try {
        // The order row locked: a second station taking a code of the same order waits
        // here, then sees this one's header.
        if (!bloqueiaPedido(*g, codPed)) {
            g->desfaz();
            return ResultadoRegra::recusa(QStringLiteral("Número do Pedido : ") + codPed + QStringLiteral("\rPedido não localizado."));
        }
        db::DataSet *codigos = g->consulta({QStringLiteral("select Codigo from PAPedC where Flag <> 3"),
                                            QStringLiteral("and CodPed = cast(:CODPED as varchar(7))")});
        codigos->setParametro(QStringLiteral("CODPED"), codPed.trimmed());
        codigos->open();
        int maior = 0;
        bool total = false, tomado = false;
        for (codigos->first(); !codigos->eof(); codigos->next()) {
            const QString c = codigos->campo(QStringLiteral("CODIGO")).asString().trimmed();
            total = total || c == QLatin1String(CodigoTotal);
            tomado = tomado || c == cod;
            if (ehParcial(c))
                maior = std::max(maior, c.toInt());
        }
        if (total) {
            g->desfaz();
            return ResultadoRegra::recusa(QStringLiteral("Número do Pedido : ") + codPed
                          + QStringLiteral("\r\rPedido já teve confirmação total.  Confirmação parcial negada."));
        }
        if (cod.isEmpty()) {
            if (maior >= 99) {
                g->desfaz();
                return ResultadoRegra::recusa(QString::fromUtf8(MsgLimiteParciais));
            }
            cod = QString::number(maior + 1).rightJustified(2, QLatin1Char('0'));
        } else if (tomado) {
            g->desfaz();
            return ResultadoRegra::recusa(QStringLiteral("Número do Pedido : ") + codPed + QStringLiteral("\rNúmero da Confirmação : ") + cod
                          + QStringLiteral("\r\rConfirmação já existe.  Inclusão negada."));
        }
        db::DataSet *gen = g->consulta({QStringLiteral("select gen_id(Gen_PAPedC, 1) as ID from rdb$database")});
        gen->open();
        const int id = gen->campo(QStringLiteral("ID")).asInteger();
        db::DataSet *cab = g->conjunto(FModulePA->IBDSPAPedC);
        db::AbreVazio(cab, {QStringLiteral("select * from PAPedC")});
        cab->append();
        cab->campo(QStringLiteral("ID")).setAsInteger(id);
        cab->campo(QStringLiteral("CODIGO")).setAsString(cod);
        cab->campo(QStringLiteral("CODPED")).setAsString(codPed.trimmed());
        cab->campo(QStringLiteral("DTCONF")).setValor(dtConf);
        g->grava(cab);
        g->confirma();
        return ResultadoRegraCom<ConfirmacaoCriada>::feitoCom({cod, id});
    } catch (const db::RegistroAlterado &) {
        g->desfaz();
        return ResultadoRegra::conflito();
    }
}

namespace {

Quantidades confirmadoEm(db::DataSet *ds)
{
    Quantidades q{};
    for (ds->first(); !ds->eof(); ds->next())
        for (int n = 1; n <= QtSlots; ++n)
            q[size_t(n - 1)] += estoque::ValorSlot(ds, n);
    return q;
}

QStringList sqlConfirmado(bool comGrade)
{
    QStringList sql{QStringLiteral("select * from PAPedItemC a where a.Flag <> 3"),
                    QStringLiteral("and a.CodPed = cast(:CODPED as varchar(7))")};
    sql << estoque::CondicoesItemPA();
    if (comGrade)
        sql << QStringLiteral("and a.Grade = cast(:GRADE as varchar(6))");
    sql << QStringLiteral("and a.CodConf <> cast(:CODCONF as varchar(2))");
    return sql;
}

QVariantMap paramsConfirmado(const ItemConf &item, bool comGrade, const QString &exceptoConf)
{
    QVariantMap p = chaveItem(item);
    p.insert(QStringLiteral("CODPED"), item.codPed.trimmed());
    if (comGrade)
        p.insert(QStringLiteral("GRADE"), item.grade.trimmed());
    p.insert(QStringLiteral("CODCONF"), exceptoConf.trimmed());
    return p;
}

} // namespace

Quantidades QtAberta(const ItemConf &item, const Quantidades &pedido, bool comGrade, const QString &exceptoConf,
                     db::Conexao *conexao)
{
    // A read on a transaction of its own, rolled back when done.
    std::unique_ptr<db::GravacaoConjunta> g = NovaGravacao(conexao);
    db::DataSet *ds = g->consulta(sqlConfirmado(comGrade));
    const QVariantMap p = paramsConfirmado(item, comGrade, exceptoConf);
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        ds->setParametro(it.key(), it.value());
    ds->open();
    const Quantidades conf = confirmadoEm(ds);
    Quantidades r{};
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = pedido[i] - conf[i];
    return r;
}

ResultadoRegraCom<Exato> FatorUnidade(bool comGrade, const QString &codCliente, const QString &codProd, const QString &codTipo,
                                      const QString &unidEstoque, const QString &unidItem)
{
    if (comGrade)
        return ResultadoRegraCom<Exato>::feitoCom(Exato(1));
    return FModuleSif->CalculaFatorKg(codCliente, codProd, codTipo, unidItem, unidEstoque);
}

bool ConfirmacaoBaixaEstoque()
{
    return Controle::SimDoControle(QStringLiteral("PAConfBaixa")) && !Controle::SimDoControle(QStringLiteral("PAPedBaixaEst"));
}

namespace {

Fixo vezes(const Exato &fator, Fixo q)
{
    return (fator * q).arredonda(4);
}

// The exit day row of the item for the day and grid kind, opened in ds.
void abreSaidaDia(db::DataSet *ds, const ItemConf &it, const QDate &dia, bool comGrade)
{
    QStringList sql = estoque::SelectComNomes(QStringLiteral("PASaida"), estoque::Material::ProdutoAcabado);
    sql << estoque::CondicoesItemPA() << QStringLiteral("and a.DtLanc = :DTLANC")
        << (comGrade ? QStringLiteral("and a.Grade = 'Sim'") : QStringLiteral("and a.Grade <> 'Sim'"))
        << QStringLiteral("order by a.Codigo");
    QVariantMap p = chaveItem(it);
    p.insert(QStringLiteral("DTLANC"), dia);
    AbreConsulta(ds, sql, p);
}


QString identificaItem(const ItemConfirmado &ic, bool comGrade)
{
    QString t = QStringLiteral("Produto : ") + ic.item.codProd + QStringLiteral(" - ") + ic.prod
                + QStringLiteral("\rCor : ") + ic.item.codCor + QStringLiteral("\rTipo : ") + ic.item.codTipo;
    if (comGrade)
        t += QStringLiteral("\rGrade : ") + ic.item.grade;
    return t + QStringLiteral("\r\r");
}

} // namespace

ResultadoRegra GravaItemConfirmadoEm(db::GravacaoConjunta &gc, const ItemConfirmado &ic, bool comGrade,
                                     const QDate &dia, bool aceitaAcimaDoAberto, ParteItem parte)
{
    const bool baixa = ConfirmacaoBaixaEstoque() && parte != ParteItem::Item;
    const bool item_ = parte != ParteItem::Estoque;
    db::GravacaoConjunta *g = &gc;
    // The item's datasets go when it is written (a confirmation of many items keeps the
    // statements, not the datasets).
    struct DoItem {
        db::GravacaoConjunta &g;
        std::vector<db::DataSet *> v;
        db::DataSet *operator()(db::DataSet *d)
        {
            v.push_back(d);
            return d;
        }
        ~DoItem()
        {
            for (db::DataSet *d : v)
                g.solta(d);
        }
    } doItem{gc, {}};
    if (item_) {
        if (!bloqueiaPedido(*g, ic.item.codPed))
            return ResultadoRegra::recusa(QStringLiteral("Número do Pedido : ") + ic.item.codPed
                                          + QStringLiteral("\rPedido não localizado."));
        // What the order asks of the item, and what the other confirmations took: read
        // under the order's lock.
        QStringList sqlPed{QStringLiteral("select * from ")
                               + (Controle::SimDoControle(QStringLiteral("Lote")) ? QStringLiteral("PAPedItemL")
                                                                        : QStringLiteral("PAPedItem"))
                               + QStringLiteral(" a where a.Flag <> 3"),
                           QStringLiteral("and a.CodPed = cast(:CODPED as varchar(7))")};
        sqlPed << estoque::CondicoesItemPA();
        if (comGrade)
            sqlPed << QStringLiteral("and a.Grade = cast(:GRADE as varchar(6))");
        db::DataSet *ped = doItem(g->consulta(sqlPed));
        const QVariantMap pp = paramsConfirmado(ic.item, comGrade, ic.codConf);
        for (auto it = pp.cbegin(); it != pp.cend(); ++it)
            if (it.key() != QLatin1String("CODCONF"))
                ped->setParametro(it.key(), it.value());
        ped->open();
        const Quantidades pedido = confirmadoEm(ped);
        db::DataSet *outras = doItem(g->consulta(sqlConfirmado(comGrade)));
        for (auto it = pp.cbegin(); it != pp.cend(); ++it)
            outras->setParametro(it.key(), it.value());
        outras->open();
        const Quantidades conf = confirmadoEm(outras);
        for (int n = 1; n <= QtSlots; ++n) {
            const Fixo q = ic.qt[size_t(n - 1)];
            const Fixo aberto = pedido[size_t(n - 1)] - conf[size_t(n - 1)];
            if (q < Fixo() || (q > aberto && (comGrade || !aceitaAcimaDoAberto)))
                return ResultadoRegra::recusa(identificaItem(ic, comGrade) + QStringLiteral("Quantidade em aberto : ")
                                              + aberto.paraTexto() + QStringLiteral("\rQuantidade informada : ")
                                              + q.paraTexto()
                                              + QStringLiteral("\r\rQuantidade maior que a quantidade em aberto.  "
                                                               "Inclusão negada."));
        }
    }
    {
        db::DataSet *est = doItem(g->conjunto(FModulePA->IBDSPAEstoque));
        if (baixa) {
            if (!estoque::BloqueiaEstoquePA(*g, est, chaveItem(ic.item)))
                return ResultadoRegra::recusa(identificaItem(ic, comGrade)
                                              + QStringLiteral("Produto não localizado no estoque.  Inclusão negada."));
            for (int n = 1; n <= QtSlots; ++n) {
                const Fixo q = vezes(ic.fator, ic.qt[size_t(n - 1)]);
                if (q > estoque::ValorSlot(est, n))
                    return ResultadoRegra::recusa(identificaItem(ic, comGrade) + QStringLiteral("Estoque atual : ")
                                                  + estoque::ValorSlot(est, n).paraTexto()
                                                  + QStringLiteral("\rQuantidade informada : ") + q.paraTexto()
                                                  + QStringLiteral("\r\rEstoque insuficiente.  Inclusão negada."));
            }
        }
        if (item_) {
            db::DataSet *item = doItem(g->conjunto(FModulePA->IBDSPAPedItemC));
            db::AbreVazio(item, {QStringLiteral("select * from PAPedItemC")});
            item->append();
            item->campo(QStringLiteral("ID_CONF")).setAsInteger(ic.idConf);
            item->campo(QStringLiteral("CODCONF")).setAsString(ic.codConf);
            item->campo(QStringLiteral("CODPED")).setAsString(ic.item.codPed.trimmed());
            item->campo(QStringLiteral("CODPROD")).setAsString(ic.item.codProd.trimmed());
            item->campo(QStringLiteral("PROD")).setAsString(ic.prod.left(40));
            item->campo(QStringLiteral("GRADE")).setAsString(ic.item.grade.trimmed());
            item->campo(QStringLiteral("CODCOR")).setAsString(ic.item.codCor.trimmed());
            item->campo(QStringLiteral("CODTIPO")).setAsString(ic.item.codTipo.trimmed());
            item->campo(QStringLiteral("UNID")).setAsString(ic.unid);
            item->campo(QStringLiteral("VRBRUTO")).setAsFixo(ic.vrBruto);
            item->campo(QStringLiteral("VRLIQ")).setAsFixo(ic.vrLiq);
            if (ic.qtGrade)
                item->campo(QStringLiteral("QTGRADE")).setAsFixo(*ic.qtGrade);
            if (ic.pesoReal)
                item->campo(QStringLiteral("PESOREAL")).setValor(*ic.pesoReal);
            for (int n = 1; n <= QtSlots; ++n)
                if (!ic.qt[size_t(n - 1)].ehZero())
                    item->campo(estoque::NomeSlot(n)).setAsFixo(ic.qt[size_t(n - 1)]);
            g->grava(item);
        }
        if (baixa) {
            db::DataSet *saida = doItem(g->conjunto(FModulePA->IBDSPASaida));
            abreSaidaDia(saida, ic.item, dia, comGrade);
            if (saida->isEmpty()) {
                saida->append();
                saida->campo(QStringLiteral("DTLANC")).setValor(dia);
                saida->campo(QStringLiteral("CODPROD")).setAsString(ic.item.codProd.trimmed());
                saida->campo(QStringLiteral("PROD")).setAsString(est->campo(QStringLiteral("PROD")).asString());
                saida->campo(QStringLiteral("CODCOR")).setAsString(ic.item.codCor.trimmed());
                saida->campo(QStringLiteral("CODTIPO")).setAsString(ic.item.codTipo.trimmed());
                saida->campo(QStringLiteral("GRADE")).setAsString(comGrade ? QStringLiteral("Sim") : QStringLiteral("Não"));
            } else {
                saida->edit();
            }
            est->edit();
            for (int n = 1; n <= QtSlots; ++n) {
                const Fixo q = vezes(ic.fator, ic.qt[size_t(n - 1)]);
                if (q.ehZero())
                    continue;
                estoque::SomaSlot(saida, n, q);
                estoque::SomaSlot(est, n, -q);
            }
            g->grava(saida);
            g->grava(est);
        }
        return ResultadoRegra();
    }
}

ResultadoRegra GravaItemConfirmado(const ItemConfirmado &ic, bool comGrade, const QDate &dia, bool aceitaAcimaDoAberto,
                                   db::Conexao *conexao)
{
    std::unique_ptr<db::GravacaoConjunta> g = NovaGravacao(conexao);
    try {
        const ResultadoRegra r = GravaItemConfirmadoEm(*g, ic, comGrade, dia, aceitaAcimaDoAberto);
        if (!r.feito()) {
            g->desfaz();
            return r;
        }
        g->confirma();
        return r;
    } catch (const db::RegistroAlterado &) {
        g->desfaz();
        return ResultadoRegra::conflito();
    }
}

void ExcluiItemConfirmadoEm(db::GravacaoConjunta &gc, int codigoItem, bool comGrade, const Exato &fator, const QDate &dia)
{
    const bool baixa = ConfirmacaoBaixaEstoque();
    db::GravacaoConjunta *g = &gc;
    {
        db::DataSet *item = g->conjunto(FModulePA->IBDSPAPedItemC);
        AbreConsulta(item, {QStringLiteral("select * from PAPedItemC where Flag <> 3 and Codigo = :CODIGO")},
             {{QStringLiteral("CODIGO"), codigoItem}});
        if (item->isEmpty())
            throw db::RegistroAlterado();
        ItemConf it{item->campo(QStringLiteral("CODPED")).asString(), item->campo(QStringLiteral("CODPROD")).asString(),
                    item->campo(QStringLiteral("CODCOR")).asString(), item->campo(QStringLiteral("CODTIPO")).asString(),
                    item->campo(QStringLiteral("GRADE")).asString()};
        Quantidades qt{};
        for (int n = 1; n <= QtSlots; ++n)
            qt[size_t(n - 1)] = estoque::ValorSlot(item, n);
        bloqueiaPedido(*g, it.codPed);
        g->marcaExcluido(item);
        if (baixa) {
            db::DataSet *est = g->conjunto(FModulePA->IBDSPAEstoque);
            if (estoque::BloqueiaEstoquePA(*g, est, chaveItem(it))) {
                db::DataSet *saida = g->conjunto(FModulePA->IBDSPASaida);
                abreSaidaDia(saida, it, dia, comGrade);
                est->edit();
                if (!saida->isEmpty())
                    saida->edit();
                for (int n = 1; n <= QtSlots; ++n) {
                    const Fixo q = vezes(fator, qt[size_t(n - 1)]);
                    if (q.ehZero())
                        continue;
                    estoque::SomaSlot(est, n, q);
                    if (!saida->isEmpty())
                        estoque::SomaSlot(saida, n, -q);
                }
                g->grava(est);
                if (!saida->isEmpty())
                    g->grava(saida);
            }
        }
    }
}

ResultadoRegra ExcluiItemConfirmado(int codigoItem, bool comGrade, const Exato &fator, const QDate &dia,
                                    db::Conexao *conexao)
{
    std::unique_ptr<db::GravacaoConjunta> g = NovaGravacao(conexao);
    try {
        ExcluiItemConfirmadoEm(*g, codigoItem, comGrade, fator, dia);
        g->confirma();
        return ResultadoRegra();
    } catch (const db::RegistroAlterado &) {
        g->desfaz();
        return ResultadoRegra::conflito();
    }
}

// ---------------------------------------------------------------------------------------

namespace {

bool ladoSemPagamento(bool ladoPedido)
{
    const bool doPedido = Controle::SimDoControle(QStringLiteral("PAPedGerarDoc"));
    return ladoPedido != doPedido;
}

void abreVinculados(const QString &codVinc)
{
    AbreConsulta(FModuleDoc->IBDSRec,
         {QStringLiteral("select * from Rec"), QStringLiteral("where Flag <> 3"),
          QStringLiteral("and CodVinc = cast(:CODVINC as varchar(25))"), QStringLiteral("order by DtVenc, Codigo")},
         {{QStringLiteral("CODVINC"), codVinc}});
    AbreConsulta(FModuleDoc->IBDSRCh,
         {QStringLiteral("select * from RCh"), QStringLiteral("where Flag <> 3"),
          QStringLiteral("and CodVinc = cast(:CODVINC as varchar(25))"), QStringLiteral("order by Data, CodBanco, Cheque")},
         {{QStringLiteral("CODVINC"), codVinc}});
}

using apoio_conf::Txt;

} // namespace

ResultadoRegra VerificaPgtoVinc(const QString &codConf, const QString &codPed, bool ladoPedido)
{
    if (ladoSemPagamento(ladoPedido))
        return ResultadoRegra();
    abreVinculados(financeiro::CodVinc(codPed, codConf));
    db::DataSet *rec = FModuleDoc->IBDSRec;
    for (rec->first(); !rec->eof(); rec->next()) {
        const QString motivo = financeiro::MotivoRecBloqueado(Txt(rec, "BAIXA"), rec->campo(QStringLiteral("VRCONTA")).asFixo());
        if (motivo.isEmpty())
            continue;
        return ResultadoRegra::recusa(QStringLiteral("Nº do Documento : ") + Txt(rec, "CODIGO") + QStringLiteral("\rTipo : ")
                                          + Txt(rec, "TIPO") + QStringLiteral("\r\r") + motivo
                                          + QStringLiteral("\rAlteração no pagamento negada!"),
                                      TipoMsg::Cuidado);
    }
    db::DataSet *rch = FModuleDoc->IBDSRCh;
    for (rch->first(); !rch->eof(); rch->next()) {
        const QString motivo = financeiro::MotivoChequeBloqueado(Txt(rch, "DEVOL"), Txt(rch, "BAIXA"), Txt(rch, "REP"));
        if (motivo.isEmpty())
            continue;
        return ResultadoRegra::recusa(QStringLiteral("Banco : ") + Txt(rch, "CODBANCO") + QStringLiteral(" - ")
                                          + Txt(rch, "BANCO") + QStringLiteral("\rNº Cheque : ") + Txt(rch, "CHEQUE")
                                          + QStringLiteral("\rNº Conta : ") + Txt(rch, "CONTA") + QStringLiteral("\r\r")
                                          + motivo + QStringLiteral("\rAlteração no pagamento negada!"),
                                      TipoMsg::Cuidado);
    }
    return ResultadoRegra();
}

ResultadoRegra GeraRecVinc(const QString &codConf, const QString &codPed, bool ladoPedido)
{
    if (ladoSemPagamento(ladoPedido))
        return ResultadoRegra();
    if (codConf.trimmed() != QLatin1String("PD")) {
        const QVariant df = FModule->conexao()->valor(
            QStringLiteral("select CodDF from PAPedC where Flag <> 3 and Codigo = cast(? as varchar(2)) "
                           "and CodPed = cast(? as varchar(7))"),
            {codConf.trimmed(), codPed.trimmed()});
        if (df.isValid() && !df.toString().trimmed().isEmpty()) {
            return ResultadoRegra::recusa(QStringLiteral("Número do Pedido : ") + codPed
                                              + QStringLiteral("\rNúmero da Confirmação : ") + codConf
                                              + QStringLiteral("\rNúmero do Documento Fiscal : ") + df.toString().trimmed()
                                              + QStringLiteral("\r\rPedido já teve confirmação e documento fiscal emitido.")
                                              + QStringLiteral("\rGeração de recebimento vinculado negado!"),
                                          TipoMsg::Cuidado);
        }
    }
    servicos::AbrePAPgto(codConf.trimmed(), codPed.trimmed());
    return ResultadoRegra();
}

// ---------------------------------------------------------------------------------------

namespace {

// The first tier (highest META first) that valor reaches.
Fixo faixa(const QString &sql, const QVariantList &params, Fixo valor)
{
    for (const QVariantList &r : FModule->conexao()->linhas(sql, params))
        if (FixoDe(r[0]) <= valor)
            return FixoDe(r[1]);
    return Fixo();
}

QVariant codVendAtual()
{
    db::DataSet *f = FModulePA->IBDSFuncion;
    if (!f->active() || f->isEmpty())
        return QVariant();
    return f->campo(QStringLiteral("CODIGO")).asInteger();
}

Fixo comissFuncion(const char *col)
{
    db::DataSet *f = FModulePA->IBDSFuncion;
    if (!f->active() || f->isEmpty())
        return Fixo();
    return f->campo(QLatin1String(col)).asFixo();
}

// "yyyymm" of a date typed dd/mm/yy or dd/mm/yyyy; "" when it is no date.
QString competDaData(const QString &data)
{
    const QString t = data.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) {
        d = QDate::fromString(t, QStringLiteral("dd/MM/yy"));
        if (d.isValid() && d.year() < 1950)   // the two-digit year window of the common routines
            d = d.addYears(100);
    }
    return d.isValid() ? d.toString(QStringLiteral("yyyyMM")) : QString();
}

} // namespace

Fixo TaxaComiss(const QString &compet, const QString &tipoComiss, int tipoCalc, Fixo valor, const QString &codProd,
                const QString &codCor, const QString &codTipo)
{
    if (tipoComiss == QLatin1String("002"))
        return comissFuncion(tipoCalc == 2 ? "COMISS2" : "COMISS1");
    if (tipoComiss == QLatin1String("102")) {
        if (codProd.trimmed().isEmpty() || codCor.trimmed().isEmpty() || codTipo.trimmed().isEmpty())
            return Fixo();
        db::DataSet *est = FModulePA->IBDSPAEstoque;
        QStringList sql = estoque::SelectComNomes(QStringLiteral("PAEstoque"), estoque::Material::ProdutoAcabado);
        sql << estoque::CondicoesItemPA();
        AbreConsulta(est, sql, estoque::ParametrosItemPA(codProd, codCor, codTipo));
        return est->isEmpty() ? Fixo() : est->campo(QStringLiteral("COMISS")).asFixo();
    }
    if (tipoComiss == QLatin1String("201"))
        return faixa(QStringLiteral("select Meta, Comiss from MetaComiss where Flag <> 3 order by Meta desc"), {}, valor);
    if (tipoComiss == QLatin1String("401") || tipoComiss == QLatin1String("402")) {
        const QVariant vend = codVendAtual();
        if (!vend.isValid())
            return Fixo();
        if (tipoComiss == QLatin1String("401"))
            return faixa(QStringLiteral("select Meta, Comiss from MetaVend where Flag <> 3 and CodVend = ? "
                                        "order by Meta desc"),
                         {vend}, valor);
        const QString c = compet.trimmed();
        if (c.size() != 7 || c[2] != QLatin1Char('/'))
            return Fixo();
        const QString yyyymm = c.mid(3, 4) + c.left(2);
        return faixa(QStringLiteral("select Meta, Comiss from MetaVend2 where Flag <> 3 and CodVend = ? "
                                    "and Compet = cast(? as char(6)) order by Meta desc"),
                     {vend, yyyymm}, valor);
    }
    return comissFuncion("COMISS1");
}

Fixo DescMetaCliente(const QString &tipoComiss, const QString &codCliente, const QString &data, Fixo valor)
{
    if (tipoComiss != QLatin1String("002"))
        return valor;
    bool ok = false;
    const int cliente = codCliente.trimmed().toInt(&ok);
    const QString compet = competDaData(data);
    if (!ok || compet.isEmpty())
        return valor;
    const QVariant desc = FModule->conexao()->valor(
        QStringLiteral("select Descont from MetaCliente where Flag <> 3 and CodCliente = ? and Compet = cast(? as char(6)) "
                       "order by Codigo"),
        {cliente, compet});
    if (!desc.isValid())
        return valor;
    const Fixo d = FixoDe(desc);
    return valores::DescontoMeta(valor, d);
}

bool TemDescMetaCliente(const QString &tipoComiss, const QString &codCliente, const QString &data)
{
    return DescMetaCliente(tipoComiss, codCliente, data, Fixo(100)) != Fixo(100);
}

} // namespace vx::confirmacao
