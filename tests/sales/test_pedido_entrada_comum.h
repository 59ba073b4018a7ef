#pragma once
// What the order entry, deletion and copy tests share: a salesperson, two clients, payment
// forms (one with a financing rate), a sale type, a colour and a type, stock rows without
// grid (pairs, kilograms) and with grid, a grid of 12 pairs over four sizes, a price table,
// the settings of the stock debit, and readers of what the database holds.

#include "confirmation/registro_confirmacao.h"
#include "core/controle.h"
#include "core/registro_servicos.h"
#include "parties/loc/tfclloc.h"
#include "sales/pedido_inc.h"
#include "sales/entrada_pedido_regras.h"
#include "sales/servicos_vendas.h"
#include "support/qt_impressao.h"
#include "test_vendas_comum.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace vx::teste {

class PedidoEntrada : public Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        Controle::GravaNoControle("PAConfBaixa", "Sim");
        Controle::GravaNoControle("PAPedBaixaEst", "Sim");
        Controle::GravaNoControle("PAPedAltVrUnit", "Sim");
        Controle::GravaNoControle("PAPedGerarDoc", "Não");
        Controle::GravaNoControle("PATabelaCl", "Não");
        insere("FUNCION", {"NOME", "CARGO", "COMISS1", "FLAG"}, {"VERA VENDEDORA", "Vendedor(a)", "3.5", 1});
        vend = valorNoBanco("select max(CODIGO) from FUNCION").toInt();
        insere("CLIENTE", {"NOME", "PJ", "FLAG"}, {"LOJA CENTRAL", "Sim", 1});
        cliente = valorNoBanco("select max(CODIGO) from CLIENTE").toInt();
        insere("FPGTO", {"DESCR", "TXFINANC", "FLAG"}, {"A VISTA", "0", 1});
        pgtoVista = valorNoBanco("select max(CODIGO) from FPGTO").toInt();
        insere("FPGTO", {"DESCR", "TXFINANC", "FLAG"}, {"PRAZO 10", "10", 1});
        pgtoPrazo = valorNoBanco("select max(CODIGO) from FPGTO").toInt();
        insere("PAPEDTIPO", {"DESCR", "FLAG"}, {"VENDA", 1});
        tipoVenda = valorNoBanco("select max(CODIGO) from PAPEDTIPO").toInt();
        insere("COR", {"CODIGO", "TIPO", "FLAG"}, {"007", "AZUL", 1});
        insere("TIPCALC", {"TIPO", "FLAG"}, {"SAPATO", 1});
        tipo = valorNoBanco("select max(cast(CODIGO as integer)) from TIPCALC").toString();
        estoque("P1", "SAPATO SOCIAL", "Não", "PR", "10", {"5"});
        estoque("PK", "SOLADO A GRANEL", "Não", "KG", "3", {"100"});
        estoque("PG", "TENIS", "Sim", "PR", "20", {"6", "6", "6", "6"});
        grade("G12", "Sim", {"3", "3", "3", "3"});
        QStringList nulos;
        for (int n = 1; n <= 15; ++n) {
            if (n > 4)
                nulos << QStringLiteral("ITAM%1 = null").arg(n);
            nulos << QStringLiteral("ATAM%1 = null").arg(n);
        }
        executa("update TAMANHO set ITAM1 = '33', ITAM2 = '34', ITAM3 = '35', ITAM4 = '36', " + nulos.join(", "));
    }

    void estoque(const QString &prod, const QString &nome, const QString &grade, const QString &unid, const QString &vrVenda,
                 const QStringList &qts)
    {
        QStringList cols{"CODPROD", "PROD", "CODCOR", "CODTIPO", "GRADE", "UNID", "VRVENDA", "FLAG"};
        QVariantList vals{prod, nome, "007", tipo, grade, unid, vrVenda, 1};
        for (int i = 0; i < qts.size(); ++i) {
            cols << QStringLiteral("QT%1").arg(i + 1);
            vals << qts[i];
        }
        insere("PAESTOQUE", cols, vals);
    }
    // Slot n of the stock row or of the exit row of the day ("" when there is none).
    QString qtEstoque(const QString &prod, int n)
    {
        return texto(valorNoBanco(QStringLiteral("select QT%1 from PAESTOQUE where FLAG <> 3 and CODPROD = ?").arg(n), {prod}));
    }
    QString qtSaida(const QString &prod, int n)
    {
        return texto(valorNoBanco(QStringLiteral("select sum(QT%1) from PASAIDA where FLAG <> 3 and CODPROD = ?").arg(n), {prod}));
    }
    static QString texto(const QVariant &v)
    {
        if (v.isNull())
            return QString();
        return FixoDe(v).paraTexto();
    }
    QString ultima() const { return msgs.textos().isEmpty() ? QString() : msgs.textos().last(); }
    int conta(const QString &sql, const QVariantList &p = {}) { return valorNoBanco(sql, p).toInt(); }

    // A receivable linked to the order ("Sim" settled, or an amount on account).
    void receber(const QString &ped, const QString &codigo, const QString &baixa = "Não", const QString &vrConta = "0")
    {
        insere("REC", {"CODIGO", "CODVINC", "CLIENTE", "VALOR", "DTDOC", "DTVENC", "BAIXA", "VRCONTA", "UDHUM", "FLAG"},
               {codigo, ped + "-PD", "LOJA CENTRAL", "50", QDate(2024, 5, 17), QDate(2024, 6, 17), baixa, vrConta, "U", 1});
    }
    void cheque(const QString &ped, const QString &numero)
    {
        insere("RCH", {"CODVINC", "CODBANCO", "BANCO", "CONTA", "CHEQUE", "DATA", "VALOR", "DEVOL", "BAIXA", "REP", "UDHUM", "FLAG"},
               {ped + "-PD", "001", "BANCO", "123", numero, QDate(2024, 6, 17), "50", "Não", "Não", "Não", "U", 1});
    }

    template <class W = QLineEdit>
    static W *campo(QWidget *f, const char *nome)
    {
        W *w = f->findChild<W *>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    static void digita(QLineEdit *ed, const QString &texto)
    {
        ed->setFocus(Qt::TabFocusReason);
        ed->selectAll();
        QTest::keyClick(ed, Qt::Key_Delete);
        for (const QChar ch : texto)
            QTest::sendKeyEvent(QTest::Click, ed, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    static void vai(QWidget *para) { para->setFocus(Qt::TabFocusReason); }
    // The client list, as the program makes it at its start: made here (and owned by the
    // caller) when no other made it.
    static std::unique_ptr<TFClLoc> listaDeClientes()
    {
        return std::unique_ptr<TFClLoc>(FClLoc ? nullptr : (FClLoc = new TFClLoc()));
    }
    static QWidget *foco() { return QApplication::focusWidget(); }
    // Shows the form modally and drives it with passo; closes it afterwards when still open.
    static void abre(QDialog &f, const std::function<void()> &passo)
    {
        DialogosTeste d;
        d.espera([&](QDialog &) {
            passo();
            if (f.isVisible())
                f.reject();
        });
        ExecutaModal(f);
    }
    // A new order on the entry form (with or without grid; a commission scheme when given):
    // "Deseja incluir novo pedido ?" answered Yes, then the form shown and driven by passo as
    // abre does.
    void novoPedido(bool comGrade, const QString &tipoComiss, const std::function<void(TFPAPedInc &)> &passo)
    {
        TFPAPedInc f;
        f.ComGrade = comGrade;
        if (!tipoComiss.isEmpty())
            f.TipoComiss = tipoComiss;
        msgs.responde(BotaoMsg::Sim);
        abre(f, [&] { passo(f); });
    }
    void novoPedido(bool comGrade, const std::function<void(TFPAPedInc &)> &passo) { novoPedido(comGrade, QString(), passo); }

    int vend = 0, cliente = 0, pgtoVista = 0, pgtoPrazo = 0, tipoVenda = 0;
    QString tipo;
};

// The order entry form as the user fills it (the tests that open TFPAPedInc): the payment
// services recorded (the orders whose payment was opened), the header and an item typed
// field by field.
class FormPedidoNaTela : public PedidoEntrada {
protected:
    void SetUp() override
    {
        PedidoEntrada::SetUp();
        // The client's target discount and the payment services come from confirmation.
        RegistraFormulariosConfirmacao();
        servicos::RegistraVerificaPgtoVinc([this](const QString &, const QString &codPed, bool) {
            pagamentos << codPed;
            return true;
        });
        servicos::RegistraGeraRecVinc([](const QString &, const QString &, bool) { return true; });
    }
    void TearDown() override
    {
        servicos::LimpaServicos();
        PedidoEntrada::TearDown();
    }

    static QPushButton *botao(QWidget *f, const char *nome) { return campo<QPushButton>(f, nome); }
    static QComboBox *combo(QWidget *f, const char *nome) { return campo<QComboBox>(f, nome); }
    static void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(foco(), k, m); }

    // Fills the header as a user does: salesperson, client, payment form and sale type.
    void cabecalho(QDialog &f, int pgto)
    {
        digita(campo(&f, "EdCodVend"), QString::number(vend));
        vai(campo(&f, "EdCodCliente"));
        digita(campo(&f, "EdCodCliente"), QString::number(cliente));
        vai(campo(&f, "EdObs"));
        QComboBox *p = combo(&f, "DBLkupCBoxFPgto");
        p->setCurrentIndex(p->findData(pgto));
        QComboBox *t = combo(&f, "DBLkupCBoxPAPedTipo");
        t->setCurrentIndex(t->findData(tipoVenda));
    }
    // Product, colour and type typed.
    void ateOTipo(QDialog &f, const QString &prod)
    {
        digita(campo(&f, "EdCodProd"), prod);
        vai(campo(&f, "EdCodCor"));
        digita(campo(&f, "EdCodCor"), "7");
        vai(campo(&f, "EdCodTipo"));
        digita(campo(&f, "EdCodTipo"), tipo);
    }
    // Product, colour and type typed, the focus left on the grid combo (returned).
    QComboBox *ateAGrade(QDialog &f, const QString &prod)
    {
        ateOTipo(f, prod);
        QComboBox *g = combo(&f, "CBoxGrade");
        vai(g);
        return g;
    }
    // Product, colour, type (and grid), then into the price: the price step has run.
    void produto(QDialog &f, const QString &prod, const QString &grade = QString())
    {
        if (!grade.isEmpty()) {
            QComboBox *g = ateAGrade(f, prod);
            g->setCurrentIndex(g->findText(grade));
        } else {
            ateOTipo(f, prod);
            vai(combo(&f, "CBoxUnid"));
        }
        vai(campo(&f, "REdVrUnit"));
    }
    void quantidade(QDialog &f, const QString &q)
    {
        digita(campo(&f, "IEdQt"), q);
        vai(campo(&f, "EdObsItem"));
    }
    // A grid item of product "PG" in grid "GA" (3 in each of four sizes) with 7 in the first
    // size (6 in stock), 5 in the second and nothing in the others: one whole grid, so leaving
    // the sizes is accepted.  The focus is left in the second size and the messages cleared:
    // "A&crescentar" is to be pressed next.
    void seteNoPrimeiroTamanho(QDialog &f, int pgto)
    {
        cabecalho(f, pgto);
        produto(f, "PG", "GA");
        vai(campo(&f, "EdQt1"));
        digita(campo(&f, "EdQt1"), "7");
        for (const char *s : {"EdQt3", "EdQt4"})
            campo(&f, s)->clear();
        vai(campo(&f, "EdQt2"));
        digita(campo(&f, "EdQt2"), "5");
        msgs.limpa();
    }

    QStringList pagamentos;
};

} // namespace vx::teste
