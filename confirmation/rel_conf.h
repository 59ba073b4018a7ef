#pragma once
// The confirmation reports: what was ordered against what was confirmed and what remains,
// per order and confirmation ("Pedidos": CDSPedConf) or per product ("Produtos":
// CDSProdConf, per size slot, optionally grouped by colour and type), with their four
// layouts.  Orders are those of the dialog's grid kind with at least one live confirmation
// in the confirmation period.

#include "core/db/fixo.h"
#include "reporting/base/TFRPadraoRel.h"

#include <QDate>
#include <QString>

namespace vx::db {
class TabelaMemoria;
}

namespace vx {

struct FiltroConf {
    bool grade = false;
    int tipo = 4;                  // "Pedido por...": 0 order, 1 salesperson code, 2 salesperson,
                                   // 3 client code, 4 client, 5 city - state
    QString inicial, final, uf;
    QDate pedInicio, pedFim, confInicio, confFim;
    bool porCodigo = false;        // product range by code, else by description
    QString prodInicial, prodFinal;
    bool buscaExata = false;       // a code range compared as typed
    QString codCor, codTipo;
};

enum class AgrupaConf { Nenhum, Cor, Tipo, CorTipo, TipoCor };

db::TabelaMemoria *CriaTabelaPedConf(QObject *dono);
db::TabelaMemoria *CriaTabelaProdConf(QObject *dono);
// Counted size slots: the highest slot with a name in either series; 1 when none.
int SlotsContados();
// Fill the tables; false after "Não foi encontrado registro..." when no order qualifies.
// The product report asks, for the colour or type grouping, whether products of other
// types or colours are unified.
bool PreenchePedConf(db::TabelaMemoria &t, const FiltroConf &f);
bool PreencheProdConf(db::TabelaMemoria &t, const FiltroConf &f, AgrupaConf agrupa, bool *unificado = nullptr);

// Title lines: "Período do Pedido : ..." and "Produto por ... : ...".
QString LinhaPeriodo(const FiltroConf &f);
QString LinhaProduto(const FiltroConf &f);

class RelPedConf : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    void defineTitulos(const QString &periodo, const QString &produto);

protected:
    RelPedConf(QObject *dono, const QString &nome, db::TabelaMemoria *t);
    db::TabelaMemoria *tabela_;
    rel::Rotulo *periodo_ = nullptr;
    rel::Rotulo *produto_ = nullptr;
};

// "Pedidos".
class TFRPAPedConfA : public RelPedConf {
    Q_OBJECT
public:
    explicit TFRPAPedConfA(QObject *dono = nullptr, db::TabelaMemoria *t = nullptr);

protected:
    void antesImprimir(bool &imprime) override;

private:
    Fixo soma_[7];
};

// "Produtos" per size slot.
class TFRPAPedConf : public RelPedConf {
    Q_OBJECT
public:
    explicit TFRPAPedConf(QObject *dono = nullptr, db::TabelaMemoria *t = nullptr);
    bool ComGrade = true;
    int Slots = 15;

protected:
    void antesImprimir(bool &imprime) override;

private:
    Fixo ped_[15], conf_[15], qtPed_, qtConf_;
    int linhas_ = 0;
};

// "Produtos" grouped by colour or type (Agr), or by both (Agr1).
class TFRPAPedConfAgr : public RelPedConf {
    Q_OBJECT
public:
    explicit TFRPAPedConfAgr(QObject *dono = nullptr, db::TabelaMemoria *t = nullptr, bool duplo = false);
    AgrupaConf Agrupa = AgrupaConf::Cor;
    bool Unificado = false;

protected:
    TFRPAPedConfAgr(QObject *dono, const QString &nome, db::TabelaMemoria *t, bool duplo);
    void antesImprimir(bool &imprime) override;

private:
    void cria(bool duplo);
    Fixo grupo_[5], total_[5];   // QtPed, VrPed, QtConf, VrConf
    bool duplo_;
};
class TFRPAPedConfAgr1 : public TFRPAPedConfAgr {
    Q_OBJECT
public:
    explicit TFRPAPedConfAgr1(QObject *dono = nullptr, db::TabelaMemoria *t = nullptr)
        : TFRPAPedConfAgr(dono, QStringLiteral("FRPAPedConfAgr1"), t, true)
    {
        Agrupa = AgrupaConf::CorTipo;
    }
};

void RegistraRelatoriosPedConf();

} // namespace vx
