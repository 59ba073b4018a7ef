#pragma once
// What the tests of the client register, its types, lists, histories and labels share:
// the data modules on a fresh database (tests/core/test_modulos_comum.h) with the lookup
// lists of the run, rows written by "another station" (the test database's own
// connection), helpers that drive a form like a user, and the capture of a report's
// preview.

#include "core/test_modulos_comum.h"

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/ui/campos.h"
#include "core/ui/formbase.h"
#include "parties/funcloc.h"
#include "parties/historico_modulorel.h"
#include "parties/loc/listas_loc.h"
#include "parties/loc/tfcidadeloc.h"
#include "parties/loc/tfclloc.h"
#include "reporting/TFRPadrao.h"
#include "reporting/pagina.h"
#include "reporting/relatorio.h"
#include "support/captura_previa.h"
#include "support/dialogos_teste.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace vx::teste {

// Valid and invalid taxpayer numbers, masked as the forms store them.
inline const QString CNPJ_A = QStringLiteral("11.222.333/0001-81");
inline const QString CNPJ_B = QStringLiteral("11.444.777/0001-61");
inline const QString CNPJ_C = QStringLiteral("12.345.678/0001-95");
inline const QString CPF_A = QStringLiteral("529.982.247-25");
inline const QString CPF_B = QStringLiteral("111.444.777-35");
inline const QString CPF_C = QStringLiteral("123.456.789-09");

class ClientesBanco : public ModulosBanco
{
protected:
    void SetUp() override
    {
        ModulosBanco::SetUp();
        CriaListasLoc(nullptr);
        FuncLoc(nullptr);
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<rel::TFRPadrao *>(w))
                w->close();
        delete FClLoc;
        delete FCidadeLoc;
        delete FFuncLoc;
        DestroiModuloRel();
        ModulosBanco::TearDown();
    }

    // --- Rows written by another station.
    void executa(const QString &sql, const QVariantList &params = {}) { outra().executa(sql, params); }
    QVariant valor(const QString &sql, const QVariantList &params = {}) { return valorNoBanco(sql, params); }
    int inteiro(const QString &sql, const QVariantList &params = {}) { return valor(sql, params).toInt(); }
    QString texto(const QString &sql, const QVariantList &params = {}) { return valor(sql, params).toString(); }

    struct Cliente {
        int codigo;
        QString nome;
        bool pj = true;
        QString numero;          // CNPJ (pj) or CPF
        int flag = 1;
        QString cidade = QStringLiteral("Fortaleza");
        QString uf = QStringLiteral("CE");
        QString fant = QString();
        QVariant codVend = QVariant();
        QString vend = QString();
    };
    void cliente(const Cliente &c)
    {
        executa(QStringLiteral("insert into CLIENTE (CODIGO, NOME, FANT, PJ, CNPJ, CPF, FLAG, CIDADE, UF, CODVEND, VEND, "
                               "TIPO, LIMITE) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'PADRÃO', 0)"),
                {c.codigo, c.nome, c.fant, c.pj ? QStringLiteral("Sim") : QStringLiteral("Não"),
                 c.pj ? c.numero : QString(), c.pj ? QString() : c.numero, c.flag, c.cidade, c.uf, c.codVend,
                 c.vend});
    }
    void funcionario(int codigo, const QString &nome, const QString &cargo, int flag = 1)
    {
        executa(QStringLiteral("insert into FUNCION (CODIGO, NOME, CARGO, FLAG) values (?, ?, ?, ?)"),
                {codigo, nome, cargo, flag});
    }
    void tabelaPreco(int codigo, const QString &descr, int flag = 1)
    {
        executa(QStringLiteral("insert into PATABELA (CODIGO, DESCR, FLAG) values (?, ?, ?)"), {codigo, descr, flag});
    }

    // --- Driving a form.
    // Typed key by key into the field, which takes the focus first (as a click would).
    static void digita(QLineEdit *campo, const QString &texto)
    {
        vaiPara(campo, Qt::MouseFocusReason);
        for (const QChar ch : texto)
            QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    // The focus moves on to destino (as Tab would): the rule of the field left runs.  The
    // form becomes the active window first (after a list or a message it may not be yet).
    static void vaiPara(QWidget *destino, Qt::FocusReason motivo = Qt::TabFocusReason)
    {
        if (QApplication::activeWindow() != destino->window())
            AtivaJanela(destino);
        destino->setFocus(motivo);
    }

    // The city list's step: searches the city and hands back the row of that state.
    static std::function<void(TFCidadeLoc &)> escolheCidade(const QString &cidade, const QString &uf)
    {
        return [cidade, uf](TFCidadeLoc &l) {
            l.EdLoc->setText(cidade);
            l.BtnBusca->click();
            EXPECT_TRUE(l.dataSet()->locate(QStringLiteral("UF"), {uf}));
            l.BtnExportar->click();
        };
    }
    // A list's step that searches and hands back the row with that name.
    template <class L>
    static std::function<void(L &)> escolheNome(const QString &busca, const QString &nome)
    {
        return [busca, nome](L &l) {
            l.EdLoc->setText(busca);
            l.BtnBusca->click();
            EXPECT_TRUE(l.dataSet()->locate(QStringLiteral("NOME"), {nome}));
            l.BtnExportar->click();
        };
    }
    // The field the form's focus is on (also while another window is active, as after a
    // lookup list just closed).
    static bool focado(const QWidget *w) { return w->window()->focusWidget() == w; }

    template <class L>
    static std::function<void(L &)> abandona()
    {
        return [](L &l) { l.BtnAbandonar->click(); };
    }
};

// Runs acao (which ends up in a report's preview) and keeps a copy of the prepared pages of
// every preview shown meanwhile, closing each preview once its report is ready.
inline QList<rel::Documento> CapturaPrevias(const std::function<void()> &acao)
{
    teste::CapturaPrevia captura;
    acao();
    return captura.documentos;
}

// The texts of every page, in order.
inline QStringList TextosDe(const rel::Documento &doc)
{
    QStringList t;
    for (const rel::Pagina &p : doc.paginas)
        t << p.textos();
    return t;
}

// The texts an element printed, over every page, in order.
inline QStringList ValoresDe(const rel::Documento &doc, const QString &origem)
{
    QStringList r;
    for (const rel::Pagina &p : doc.paginas)
        for (const rel::ItemPagina &i : p.itensDe(origem))
            r << i.texto;
    return r;
}

// The page (from 0) on which an element first printed a text; -1 when it never did.
inline int PaginaDe(const rel::Documento &doc, const QString &origem, const QString &texto)
{
    for (int n = 0; n < doc.paginas.size(); ++n)
        for (const rel::ItemPagina &i : doc.paginas[n].itensDe(origem))
            if (i.texto == texto)
                return n;
    return -1;
}

// The texts of the occurrences of a band (by name), one list per occurrence, in order.
inline QList<QStringList> Bandas(const rel::Documento &doc, const QString &nome)
{
    QList<QStringList> r;
    for (const rel::Pagina &p : doc.paginas)
        for (const rel::BandaImpressa &b : p.bandas)
            if (b.nome == nome) {
                QStringList textos;
                for (const rel::ItemPagina &i : p.itensDe(b))
                    if (i.tipo == rel::TipoItem::Texto)
                        textos << i.texto;
                r << textos;
            }
    return r;
}

} // namespace vx::teste
