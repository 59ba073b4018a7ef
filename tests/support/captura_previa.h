#pragma once
// Catches the report previews a test opens: takes the pages of every preview once its
// report is prepared, and closes it, so a test reads what a report printed.

#include "reporting/TFRPadrao.h"
#include "reporting/relatorio.h"

#include <QApplication>
#include <QList>
#include <QStringList>
#include <QTimer>

namespace vx::teste {

class CapturaPrevia {
public:
    CapturaPrevia()
    {
        QObject::connect(&vigia_, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *p = qobject_cast<rel::TFRPadrao *>(w);
                if (p && p->isVisible() && !p->preparando() && p->relatorio()) {
                    documentos << p->relatorio()->documento();
                    p->SBtnCloseClick();
                }
            }
        });
        vigia_.start(2);
    }
    QList<rel::Documento> documentos;

    // The texts printed by an element, page after page.
    QStringList textos(const QString &origem, int doc = 0) const
    {
        QStringList r;
        for (const rel::Pagina &p : documentos.value(doc).paginas)
            for (const rel::ItemPagina &i : p.itensDe(origem))
                r << i.texto;
        return r;
    }
    // The items printed by an element, page after page.
    QList<rel::ItemPagina> itens(const QString &origem, int doc = 0) const
    {
        QList<rel::ItemPagina> r;
        for (const rel::Pagina &p : documentos.value(doc).paginas)
            r << p.itensDe(origem);
        return r;
    }

    // Every text of a page, page after page.
    QStringList todos(int doc = 0) const
    {
        QStringList r;
        for (const rel::Pagina &p : documentos.value(doc).paginas)
            r << p.textos();
        return r;
    }

private:
    QTimer vigia_;
};

} // namespace vx::teste
