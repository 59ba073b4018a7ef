#pragma once
// What the stock tests share: the data modules on a fresh database (its own connection
// stands for another station), every message recorded, the stock lookup lists made afresh
// for each test, and writers of stock and register rows.

#include "core/test_modulos_comum.h"
#include "catalogue/listas_estoque.h"
#include "support/dialogos_teste.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace vx::teste {

class Estoque : public ModulosBanco {
protected:
    void SetUp() override
    {
        ModulosBanco::SetUp();
        CriaListasEstoque(nullptr);
    }
    void TearDown() override
    {
        DestroiListasEstoque();
        ModulosBanco::TearDown();
    }

    void executa(const QString &sql, const QVariantList &params = {}) { outra().executa(sql, params); }
    void insere(const QString &tabela, const QStringList &cols, const QVariantList &vals)
    {
        QStringList marcas;
        for (int i = 0; i < cols.size(); ++i)
            marcas << QStringLiteral("?");
        executa(QStringLiteral("insert into %1 (%2) values (%3)")
                    .arg(tabela, cols.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                vals);
    }
    int registro(const char *tabela, const QString &nome, int flag = 1)
    {
        executa(QStringLiteral("insert into %1 (TIPO, FLAG) values (?, ?)").arg(QLatin1String(tabela)), {nome, flag});
        return valorNoBanco(QStringLiteral("select max(CODIGO) from %1").arg(QLatin1String(tabela))).toInt();
    }

    // The texts of a grid, row by row, the columns joined by "|".
    static QStringList linhasGrade(const QTableView *g)
    {
        QStringList r;
        const QAbstractItemModel *m = g->model();
        for (int i = 0; i < m->rowCount(); ++i) {
            QStringList cels;
            for (int j = 0; j < m->columnCount(); ++j)
                if (!g->isColumnHidden(j))
                    cels << m->index(i, j).data().toString();
            r << cels.join(QLatin1Char('|'));
        }
        return r;
    }
    static QStringList titulos(const QTableView *g)
    {
        QStringList r;
        const QAbstractItemModel *m = g->model();
        for (int j = 0; j < m->columnCount(); ++j)
            if (!g->isColumnHidden(j))
                r << m->headerData(j, Qt::Horizontal).toString();
        return r;
    }
    // Typed into the search text (which turns it upper case), then "&Fazer Busca".
    static void busca(FormLoc &l, const QString &texto)
    {
        l.EdLoc->setFocus();
        l.EdLoc->clear();
        QTest::keyClicks(l.EdLoc, texto);
        l.BtnBusca->click();
    }
};

} // namespace vx::teste
