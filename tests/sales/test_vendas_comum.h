/*
 * Order rows go into the tables by plain SQL, past the forms, and come back through the datasets
 * of the data module. The row writers each build a column list and a value list in step, and
 * insere turns the pair into one insert run on the outra() connection. abrePedido then points the
 * order and item datasets at one code, so the rows it should find have to be written first.
 */
#pragma once
// What the sales tests share: the data modules on a fresh database (its own connection
// stands for another station), every message recorded, and writers of order rows.

#include "core/test_modulos_comum.h"
#include "support/dialogos_teste.h"

#include <QStringList>
#include <QVariantList>

namespace vx::teste {

class Vendas : public ModulosBanco {
protected:
    void executa(const QString &sql, const QVariantList &params = {}) { outra().executa(sql, params); }
    // Takes one "?" per column, so vals must match cols in number and order: CODIGO and FLAG give
    // "(CODIGO, FLAG) values (?, ?)". Table and column names go into the text itself; only values
    // are bound.
    void insere(const QString &tabela, const QStringList &cols, const QVariantList &vals)
    {
        QStringList marcas;
        for (int i = 0; i < cols.size(); ++i)
            marcas << QStringLiteral("?");
        executa(QStringLiteral("insert into %1 (%2) values (%3)")
                    .arg(tabela, cols.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                vals);
    }
    // An order header.
    void pedido(const QString &codigo, bool grade, int flag = 1, const QString &obs = QString(), int cliente = 0)
    {
        // A cliente of 0 is stored as null. The totals are fixed and do not follow the items
        // added.
        insere(QStringLiteral("PAPED"),
               {"CODIGO", "DTPEDIDO", "GRADE", "CODCLIENTE", "CLIENTE", "VRBRUTO", "VRLIQ", "OBS", "PGTO", "FLAG"},
               {codigo, QDate(2024, 5, 17), grade ? "Sim" : "Não", cliente ? QVariant(cliente) : QVariant(), "CLIENTE",
                "123.45", "120.00", obs, "À VISTA", flag});
    }
    // An order item with its slot quantities (slot 1 first).
    void item(const QString &ped, const QString &prod, const QString &cor, const QString &tipo, const QString &grade,
              const QStringList &qts, const QString &vrLiq, const QString &vrBruto = QString(), const QString &obs = QString())
    {
        QStringList cols{"CODPED", "CODPROD", "PROD", "CODCOR", "CODTIPO", "GRADE", "VRLIQ", "VRBRUTO", "UNID", "QTGRADE", "OBS", "FLAG"};
        // Same order as cols above. An empty vrBruto takes the net value.
        QVariantList vals{ped, prod, QStringLiteral("PRODUTO ") + prod, cor, tipo, grade, vrLiq,
                          vrBruto.isEmpty() ? vrLiq : vrBruto, "PR", 1, obs, 1};
        // An empty text skips its slot but still counts: {"", "2"} writes only QT2.
        for (int i = 0; i < qts.size(); ++i)
            if (!qts[i].isEmpty()) {
                cols << QStringLiteral("QT%1").arg(i + 1);
                vals << qts[i];
            }
        insere(QStringLiteral("PAPEDITEM"), cols, vals);
    }
    // Unlike item, writes a column for each quantity given, even an empty one.
    void grade(const QString &codigo, const QString &inf, const QStringList &qts, int flag = 1)
    {
        QStringList cols{"CODIGO", "INF", "ABERTA", "FLAG"};
        QVariantList vals{codigo, inf, "Não", flag};
        for (int i = 0; i < qts.size(); ++i) {
            cols << QStringLiteral("QT%1").arg(i + 1);
            vals << qts[i];
        }
        insere(QStringLiteral("GRADE"), cols, vals);
    }
    // Opens the order and its items as the order form leaves them.
    void abrePedido(const QString &codigo)
    {
        db::DataSet *p = FModulePA->IBDSPAPed;
        p->close();
        p->limpaParametros();
        // An order written with flag 3 is not found, and the dataset opens empty.
        p->setSql(QStringList{"select * from PAPed", "where Flag <> 3", "and Codigo = :C"});
        p->setParametro("C", codigo);
        p->open();
        db::DataSet *i = FModulePA->IBDSPAPedItem;
        i->close();
        i->limpaParametros();
        // The flag tests on the joined tables sit in the join conditions, so an item whose colour
        // or type is absent or flagged 3 is still listed, with null names.
        i->setSql(QStringList{"select a.*, b.Tipo as CorTipo, d.Tipo as CorGrade, c.Tipo as Tipo", "from PAPedItem a",
                              "left outer join Cor b on (b.Codigo = a.CodCor and b.Flag <> 3)",
                              "left outer join TipCalc c on (c.Codigo = a.CodTipo and c.Flag <> 3)",
                              "left outer join CorGrade d on (d.Codigo = a.CodCor and d.Grade = a.Grade and d.Flag <> 3)",
                              "where a.Flag <> 3", "and a.CodPed = :C",
                              "order by a.Prod, a.CodProd, b.Tipo, a.CodCor, c.Tipo, a.CodTipo, a.Grade"});
        i->setParametro("C", codigo);
        i->open();
    }
    static Fixo F(const char *t) { return Fixo::deTexto(QString::fromUtf8(t)); }
};

} // namespace vx::teste
