// The money movement of a month on a small fixture worked out by hand: each of the four
// modes, a returned cheque never counted as money in, a payable's partial payments
// following its supplier, and the dialog's refusals.

#include "finance/rel_moviment_regras.h"
#include "sales/test_vendas_comum.h"
#include "finance/rel_moviment.h"
#include "support/confere_pagina.h"
#include <QSet>
#include "support/captura_previa.h"
#include "support/valores_longos.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vx::moviment {
namespace {

class Moviment : public teste::Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        insere("FUNCION", {"CODIGO", "NOME", "CARGO", "FLAG"}, {1, "ANA", "Vendedor(a)", 1});
        insere("FUNCION", {"CODIGO", "NOME", "CARGO", "FLAG"}, {2, "BIA", "Vendedor(a)", 1});
        // Two confirmed sales: one of ANA's order, one of an order without salesperson.
        insere("PAPED", {"CODIGO", "DTPEDIDO", "CODVEND", "VEND", "CLIENTE", "VRBRUTO", "VRLIQ", "FORMAPGTO", "FLAG"},
               {"100", QDate(2024, 4, 30), 1, "ANA", "CLIENTE A", "110", "100", "À Vista", 1});
        insere("PAPED", {"CODIGO", "DTPEDIDO", "CLIENTE", "VRBRUTO", "VRLIQ", "FORMAPGTO", "FLAG"},
               {"101", QDate(2024, 4, 30), "CLIENTE B", "11", "10", "À Vista", 1});
        conf("100", "01", "110", "100");
        conf("101", "01", "11", "10");
        conf("101", "02", "999", "999", QDate(2024, 6, 1));   // out of the range
        // Receivables: two settled Duplicatas, one settled but paid by parts.
        rec("R1", 1, "ANA", "50");
        rec("R2", 2, "BIA", "70");
        executa("update Rec set VrLiq = 65 where Codigo = 'R2'");
        rec("R3", 1, "ANA", "90");
        insere("RECPC", {"CODDOC", "DATA", "VALOR", "VRPC", "FORMAPGTO", "FLAG"}, {"R3", QDate(2024, 5, 3), "30", "30", "Dinheiro", 1});
        // Received cheques: cleared; cleared the second time in the range; returned.
        rch("1", "200", QDate(2024, 5, 8), QVariant(), "Sim", "Não");
        rch("2", "40", QDate(2024, 4, 8), QDate(2024, 5, 9), "Sim", "Não");
        rch("3", "999", QDate(2024, 5, 8), QVariant(), "Não", "Sim");
        // Payables: one settled; number X of two suppliers, supplier 1's paid by parts.
        pag("P1", 1, "300", QDate(2024, 5, 4));
        pag("X", 1, "0", QVariant());
        pag("X", 2, "80", QDate(2024, 5, 6));
        insere("PAGPC", {"CODDOC", "CODFORNEC", "DATA", "VALOR", "FLAG"}, {"X", 1, QDate(2024, 5, 7), "25", 1});
        // An issued cheque cleared.
        insere("ECH", {"CODBANCO", "CONTA", "CHEQUE", "DATA", "VALOR", "BAIXA", "DTCOMP", "FLAG"},
               {"001", "9", "000.001", QDate(2024, 5, 2), "60", "Sim", QDate(2024, 5, 20), 1});
    }
    void conf(const char *ped, const char *cod, const char *bruto, const char *liq, const QDate &d = QDate(2024, 5, 10))
    {
        insere("PAPEDC", {"CODIGO", "CODPED", "DTCONF", "VRBRUTO", "VRLIQ", "FORMAPGTO", "FLAG"}, {cod, ped, d, bruto, liq, "À Vista", 1});
    }
    void rec(const char *cod, int vend, const char *nome, const char *pago)
    {
        insere("REC", {"CODIGO", "TIPO", "DTDOC", "CODVEND", "VEND", "DTVENC", "VALOR", "VRLIQ", "DTPGTO", "VRPGTO", "BAIXA", "FLAG"},
               {cod, "DUPLICATA", QDate(2024, 4, 1), vend, nome, QDate(2024, 5, 1), pago, pago, QDate(2024, 5, 5), pago, "Sim", 1});
    }
    void rch(const char *cheque, const char *valor, const QVariant &comp1, const QVariant &comp2, const char *baixa,
             const char *devol)
    {
        insere("RCH", {"CODBANCO", "CONTA", "CHEQUE", "DATA", "VALOR", "CODVEND", "VEND", "DTCOMP1", "DTCOMP2", "BAIXA", "DEVOL", "FLAG"},
               {"237", "1", cheque, QDate(2024, 4, 1), valor, 2, "BIA", comp1, comp2, baixa, devol, 1});
    }
    void pag(const char *cod, int fornec, const char *pago, const QVariant &dtPgto)
    {
        insere("PAG", {"CODIGO", "CODFORNEC", "TIPO", "DTVENC", "VALOR", "VRLIQ", "DTPGTO", "VRPGTO", "BAIXA", "FLAG"},
               {cod, fornec, "DUPLICATA", QDate(2024, 5, 1), "500", "500", dtPgto, pago, dtPgto.isNull() ? "Não" : "Sim", 1});
    }
    static Filtro maio() { return {QDate(2024, 5, 1), QDate(2024, 5, 31), std::nullopt, false}; }
};

TEST_F(Moviment, PorFormaDePagamento)
{
    struct Esperada {
        const char *classif, *tipo;
        int ent, saida, quant;
    } const esperadas[] = {
        {"Cheque Pago", "Cheque", 0, 60, 1},
        {"Cheque Recebido", "Cheque", 240, 0, 2},      // the returned cheque is left out
        {"Pagamento", "DUPLICATA", 0, 380, 2},         // X of supplier 2 has no partial payment
        {"Pagamento", "Vr. p/ Conta", 0, 25, 1},       // once, under supplier 1's X only
        {"Pedido", "À Vista", 110, 0, 2},
        {"Recebimento", "DUPLICATA", 120, 0, 2},       // R3 goes by its partial payment
        {"Recebimento", "Vr. p/ Conta", 30, 0, 1},
    };
    const std::vector<LinhaClassif> l = PorFormaPgto(maio());
    ASSERT_EQ(l.size(), std::size(esperadas));
    for (size_t i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].classif, QString::fromUtf8(esperadas[i].classif)) << i;
        EXPECT_EQ(l[i].tipo, QString::fromUtf8(esperadas[i].tipo)) << i;
        EXPECT_EQ(l[i].ent, Fixo(esperadas[i].ent)) << i;
        EXPECT_EQ(l[i].saida, Fixo(esperadas[i].saida)) << i;
        EXPECT_EQ(l[i].quant, esperadas[i].quant) << i;
    }
}

TEST_F(Moviment, PorVendedorEFormaDePagamento)
{
    struct Esperada {
        int cod;
        const char *vend, *classif, *tipo;
        int valor, quant;
    } const esperadas[] = {
        {1, "ANA", "Pedido", "À Vista", 100, 1},
        {1, "ANA", "Recebimento", "DUPLICATA", 50, 1},
        {1, "ANA", "Recebimento", "Vr. p/ Conta", 30, 1},
        {2, "BIA", "Cheque Recebido", "Cheque", 240, 2},
        {2, "BIA", "Recebimento", "DUPLICATA", 70, 1},
        {0, "Vendedor(a) não localizado", "Pedido", "À Vista", 10, 1},
    };
    const std::vector<LinhaVend> l = PorVendedor(maio());
    ASSERT_EQ(l.size(), std::size(esperadas));
    for (size_t i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].codVend, esperadas[i].cod) << i;
        EXPECT_EQ(l[i].vend, QString::fromUtf8(esperadas[i].vend)) << i;
        EXPECT_EQ(l[i].classif, QString::fromUtf8(esperadas[i].classif)) << i;
        EXPECT_EQ(l[i].tipo, QString::fromUtf8(esperadas[i].tipo)) << i;
        EXPECT_EQ(l[i].valor, Fixo(esperadas[i].valor)) << i;
        EXPECT_EQ(l[i].quant, esperadas[i].quant) << i;
    }
}

TEST_F(Moviment, AnaliticoETotaisGerais)
{
    const Totais t = Analitico(maio());
    EXPECT_EQ(t.qtVendas, 2);
    EXPECT_EQ(t.vendasBruto, Fixo(121));
    EXPECT_EQ(t.vendasLiq, Fixo(110));
    EXPECT_EQ(t.qtRec, 2);
    EXPECT_EQ(t.recPgto, Fixo(120));
    EXPECT_EQ(t.qtRecPC, 1);
    EXPECT_EQ(t.recPC, Fixo(30));
    EXPECT_EQ(t.qtRCh, 2);
    EXPECT_EQ(t.rch, Fixo(240));
    EXPECT_EQ(t.qtPag, 2);
    EXPECT_EQ(t.pagPgto, Fixo(380));
    EXPECT_EQ(t.qtPagPC, 1);
    EXPECT_EQ(t.pagPC, Fixo(25));
    EXPECT_EQ(t.qtECh, 1);
    EXPECT_EQ(t.ech, Fixo(60));
    // Entries: sales' net + receivables paid + partial receipts + cheques received.
    EXPECT_EQ(t.entradas(), Fixo(500));
    EXPECT_EQ(t.saidas(), Fixo(465));
    EXPECT_EQ(t.saldo(), Fixo(35));
}

TEST_F(Moviment, AnaliticoPorVendedorSoEntradas)
{
    const Totais ana = Analitico(maio(), 1);
    EXPECT_EQ(ana.qtVendas, 1);
    EXPECT_EQ(ana.vendasLiq, Fixo(100));
    EXPECT_EQ(ana.qtRec, 1);
    EXPECT_EQ(ana.recPgto, Fixo(50));
    EXPECT_EQ(ana.recPC, Fixo(30));
    EXPECT_EQ(ana.qtRCh, 0);
    EXPECT_EQ(ana.qtPag + ana.qtPagPC + ana.qtECh, 0);
    EXPECT_EQ(ana.entradas(), Fixo(180));
    const Totais bia = Analitico(maio(), 2);
    EXPECT_EQ(bia.entradas(), Fixo(310));
    EXPECT_EQ(bia.saidas(), Fixo());
}

TEST_F(Moviment, VendasSaoPedidosETipoDeVendaSoLimitaAsVendas)
{
    executa("update PAPed set CodTipo = 5 where Codigo = '100'");
    Filtro f = maio();
    f.vendasSaoPedidos = true;
    f.inicial = QDate(2024, 4, 30);
    EXPECT_EQ(Analitico(f).qtVendas, 2);
    f.codTipo = 5;
    const Totais t = Analitico(f);
    EXPECT_EQ(t.qtVendas, 1);
    EXPECT_EQ(t.vendasLiq, Fixo(100));
    EXPECT_EQ(t.qtRec, 2);
}

TEST_F(Moviment, MensagensDoDialogo)
{
    Foco foco = Foco::Nenhum;
    ResultadoRegra recusa;
    struct Caso {
        const char *ini, *fim;
        Modo modo;
        const char *msg;
        Foco foco;
    } const casos[] = {
        {"  /  /  ", "31/05/24", Modo::FormaPgto, "Tem que ser informado a data de lançamento inicial", Foco::DtInicial},
        {"01/05/24", "  /  /  ", Modo::Analitico, "Tem que ser informado a data de lançamento final", Foco::DtFinal},
        {"01/01/23", "31/01/23", Modo::FormaPgto, "Não foi encontrado registro com os dados solicitado.  Tente novamente.",
         Foco::DtInicial},
        {"31/02/24", "31/05/24", Modo::FormaPgto, "Data inválida.", Foco::DtInicial},
        {"01/05/24", "32/05/24", Modo::Analitico, "Data inválida.", Foco::DtFinal},
    };
    for (const Caso &c : casos) {
        msgs.limpa();
        EXPECT_FALSE(ConfereEntrada(QString::fromLatin1(c.ini), QString::fromLatin1(c.fim), c.modo, std::nullopt, false,
                                    recusa, &foco))
            << c.msg;
        EXPECT_TRUE(msgs.vazio()) << c.msg << ": the check shows nothing itself";
        teste::Mostrado(recusa);
        EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.msg));
        EXPECT_EQ(foco, c.foco) << c.msg;
    }
    msgs.limpa();
    const std::optional<Filtro> f =
        ConfereEntrada("01/05/24", "31/05/24", Modo::AnaliticoVendedor, std::nullopt, false, recusa, &foco);
    ASSERT_TRUE(f);
    EXPECT_TRUE(recusa.feito());
    EXPECT_EQ(f->inicial, QDate(2024, 5, 1));
    EXPECT_EQ(f->final_, QDate(2024, 5, 31));
    // No salesperson: the grouped detail is refused before the dates are looked at.
    executa("update Funcion set Cargo = 'Gerente'");
    msgs.limpa();
    EXPECT_FALSE(ConfereEntrada("  /  /  ", "", Modo::AnaliticoVendedor, std::nullopt, false, recusa, &foco));
    teste::Mostrado(recusa);
    EXPECT_EQ(msgs.unica(), QStringLiteral("Não existe funcionário(a) cadastrado(a) como \"Vendedor(a)\""));
    EXPECT_EQ(foco, Foco::TipoVenda);
}

// ---------------------------------------------------------------------------------------
// The four reports on the same fixture: what they print, laid out inside their boxes.

QStringList textos(rel::Relatorio &r)
{
    EXPECT_TRUE(r.prepara());
    QStringList t;
    for (const rel::Pagina &p : r.documento().paginas)
        for (const rel::ItemPagina &i : p.itens)
            if (i.tipo == rel::TipoItem::Texto)
                t << i.texto;
    teste::ConferePagina confere(r);
    const QStringList problemas = confere.problemas(r.documento());
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
    return t;
}

TEST_F(Moviment, RelatoriosDosQuatroModos)
{
    DadosMoviment &d = DadosDoMoviment();
    const Filtro f = maio();
    {
        d.totais = Totais();
        d.monta(f, Modo::Analitico);
        TFRMoviment r;
        const QStringList t = textos(r);
        for (const char *esperado : {"Pedidos Confirmados", "Recebimendos", "Valores Recebidos por Conta", "Cheques Recebidos",
                                     "Pagamentos", "Valores Pagos por Conta", "Cheques Pagos",
                                     "Total Geral de Entradas : 500,00", "Total Geral de Saídas : 465,00", "Saldo Geral : 35,00"})
            EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado;
        EXPECT_FALSE(t.contains(QStringLiteral("999,00")));   // the returned cheque
        // R3 settled by parts: its partial payment counts, not the settlement.
        EXPECT_TRUE(t.contains(QStringLiteral("Total Doc. : 2     115,00     120,00")));
        // R2 was paid 70,00 on a net value of 65,00: its amount paid prints red.
        QList<QColor> cores;
        for (const rel::ItemPagina &i : r.documento().paginas.first().itens)
            if (i.origem == QStringLiteral("QRDBTxt1VrPgto"))
                cores << i.cor;
        EXPECT_EQ(cores, (QList<QColor>{QColor(Qt::black), QColor(Qt::red)}));
    }
    {
        d.totais = Totais();
        d.monta(f, Modo::FormaPgto);
        TFRMoviment2 r;
        const QStringList t = textos(r);
        for (const char *esperado : {"Total de Entradas : 500,00", "Total de Saídas : 465,00", "Saldo Final : 35,00"})
            EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado;
    }
    {
        d.monta(f, Modo::FormaPgtoVendedor);
        TFRMoviment3 r;
        const QStringList t = textos(r);
        for (const char *esperado : {"Total no(a) Vendedor(a) : 180,00", "Total no(a) Vendedor(a) : 310,00",
                                     "Total no(a) Vendedor(a) : 10,00", "Total Geral : 500,00"})
            EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado;
    }
    {
        d.monta(f, Modo::AnaliticoVendedor);
        TFRMoviment4 r;
        const QStringList t = textos(r);
        // The salespeople's inflow only: the order without salesperson has nobody here.
        for (const char *esperado : {"ANA", "BIA", "Total no(a) Vendedor(a) : 180,00", "Total no(a) Vendedor(a) : 310,00",
                                     "Total Geral : 490,00"})
            EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado;
        EXPECT_FALSE(t.contains(QStringLiteral("Pagamentos")));
    }
}

// The detailed listing's section footers and its summary add up the rows it prints: a
// receivable settled and a payable paid by another station after the listing was asked
// for, before it printed, show in the rows and in the totals alike; printed again, the
// totals are the same, not counted twice.
TEST_F(Moviment, TotaisDaListagemSaoOsDasLinhasImpressas)
{
    DadosMoviment &d = DadosDoMoviment();
    d.totais = Totais();
    d.monta(maio(), Modo::Analitico);
    rec("R9", 1, "ANA", "40");
    pag("P9", 3, "15", QDate(2024, 5, 9));
    TFRMoviment r;
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        const QStringList t = textos(r);
        EXPECT_TRUE(t.contains(QStringLiteral("R9")));
        EXPECT_TRUE(t.contains(QStringLiteral("P9")));
        EXPECT_TRUE(t.contains(QStringLiteral("Total Doc. : 3     155,00     160,00")));   // R1, R2 and R9
        EXPECT_TRUE(t.contains(QStringLiteral("Total Doc. : 3     1.500,00     395,00")));   // P1, X of 2 and P9
        EXPECT_TRUE(t.contains(QStringLiteral("Total Geral de Entradas : 540,00")));
        EXPECT_TRUE(t.contains(QString::fromUtf8("Total Geral de Saídas : 480,00")));
        EXPECT_TRUE(t.contains(QStringLiteral("Saldo Geral : 60,00")));
    }
}

// Each run builds the detailed listings again from the range alone: rows of an earlier run,
// of either listing, neither stay behind nor come twice, and the listing by salesperson
// prints each salesperson's rows of the full listing.
TEST_F(Moviment, ListagensRefeitasACadaExecucao)
{
    DadosMoviment &d = DadosDoMoviment();
    const Filtro f = maio();
    auto campos = [](rel::Relatorio &r, bool soEntradas) {
        EXPECT_TRUE(r.prepara());
        QStringList t;
        for (const rel::Pagina &p : r.documento().paginas)
            for (const rel::ItemPagina &i : p.itens) {
                if (!i.origem.startsWith(QLatin1String("QRDBTxt")) || !i.origem.at(7).isDigit())
                    continue;
                // Sections 0 to 3 are the inflows, the only ones by salesperson.
                if (soEntradas && i.origem.mid(7, 1).toInt() > 3)
                    continue;
                t << i.origem + QLatin1Char('=') + i.texto;
            }
        return t;
    };
    d.totais = Totais();
    d.monta(f, Modo::Analitico);
    TFRMoviment a;
    const QStringList todas = campos(a, false);
    const QStringList entradas = campos(a, true);
    ASSERT_FALSE(entradas.isEmpty());

    d.monta(f, Modo::AnaliticoVendedor);
    TFRMoviment4 v1;
    const QStringList porVend = campos(v1, true);
    ASSERT_FALSE(porVend.isEmpty());
    // Fields both listings print (the one by salesperson has a few of its own).
    QSet<QString> origens;
    for (const QString &c : entradas)
        origens.insert(c.section(QLatin1Char('='), 0, 0));
    int comuns = 0;
    for (const QString &c : porVend) {
        if (!origens.contains(c.section(QLatin1Char('='), 0, 0)))
            continue;
        ++comuns;
        EXPECT_TRUE(entradas.contains(c)) << c.toStdString();
    }
    EXPECT_GT(comuns, 0);
    // The order without salesperson is the one row left out.
    EXPECT_LT(porVend.size(), entradas.size());
    d.monta(f, Modo::AnaliticoVendedor);
    TFRMoviment4 v2;
    EXPECT_EQ(campos(v2, true), porVend);

    d.totais = Totais();
    d.monta(f, Modo::Analitico);
    TFRMoviment b;
    EXPECT_EQ(campos(b, false), todas);
}

// The cells of the detailed listing's rows as read: partial payments of a settled and an
// open receivable (what is left of each), an accented kind, empty dates, a cleared cheque
// without a second clearing date, and the sales' kinds and terms from their documents.
TEST_F(Moviment, CelulasDaListagemComoLidas)
{
    insere("REC", {"CODIGO", "TIPO", "CODVEND", "VEND", "DTVENC", "VALOR", "VRLIQ", "VRCONTA", "BAIXA", "FLAG"},
           {"R4", "CARTÃO", 2, "BIA", QDate(2024, 5, 20), "100", "100", "20", "Não", 1});
    insere("RECPC", {"CODDOC", "DATA", "VALOR", "VRPC", "FORMAPGTO", "FLAG"}, {"R4", QDate(2024, 5, 10), "20", "20", "Dinheiro", 1});
    // Sale 100-01 is paid by two receivables due out of order, one before the confirmation.
    executa("update PAPEDC set FormaPgto = 'Documento' where CodPed = '100' and Codigo = '01'");
    insere("REC", {"CODIGO", "CODVINC", "TIPO", "DTVENC", "VALOR", "VRLIQ", "BAIXA", "FLAG"},
           {"100/01-2", "100-01", "BOLETO", QDate(2024, 6, 9), "50", "50", "Não", 1});
    insere("REC", {"CODIGO", "CODVINC", "TIPO", "DTVENC", "VALOR", "VRLIQ", "BAIXA", "FLAG"},
           {"100/01-1", "100-01", "BOLETO", QDate(2024, 5, 5), "50", "50", "Não", 1});
    DadosMoviment &d = DadosDoMoviment();
    d.totais = Totais();
    d.monta(maio(), Modo::Analitico);
    TFRMoviment r;
    ASSERT_TRUE(r.prepara());
    QStringList celulas;
    for (const rel::Pagina &p : r.documento().paginas)
        for (const rel::ItemPagina &i : p.itens)
            if (i.origem.startsWith(QLatin1String("QRDBTxt0")) || i.origem.startsWith(QLatin1String("QRDBTxt2"))
                || i.origem.startsWith(QLatin1String("QRDBTxt3")))
                celulas << i.origem.mid(7) + QLatin1Char('=') + i.texto;
    const QStringList esperadas = QString::fromUtf8(
        // The sales: 100-01 by its documents, earliest first, days from 10/05; 101-01 in cash.
        "0Pedido=100|0Conf=01|0Data=10/05/2024|0VrBruto=110,00|0VrLiq=100,00|0Vend=ANA|0TipoPgto=BOLETO|"
        "0Prazo=05/05/2024 (-5) - 09/06/2024 (30)|"
        "0Pedido=101|0Conf=01|0Data=10/05/2024|0VrBruto=11,00|0VrLiq=10,00|0Vend=|0TipoPgto=À Vista|0Prazo=À Vista|"
        // R3 is settled: nothing left; R4 is open: its value less what was paid on account.
        "2CodDoc=R3|2Data=03/05/2024|2Valor=30,00|2Tipo=DUPLICATA|2DtVenc=01/05/2024|2VrLiq=90,00|2VrRest=0|2Baixa=Sim|"
        "2CodDoc=R4|2Data=10/05/2024|2Valor=20,00|2Tipo=CARTÃO|2DtVenc=20/05/2024|2VrLiq=100,00|2VrRest=80,00|2Baixa=Não|"
        // Cheques without a registration date; the first cleared once.
        "3Cheque=1|3Banco=237|3Conta=1|3DtCad=|3Data=01/04/2024|3Valor=200,00|3DtComp1=08/05/2024|3DtComp2=|"
        "3Cheque=2|3Banco=237|3Conta=1|3DtCad=|3Data=01/04/2024|3Valor=40,00|3DtComp1=08/04/2024|3DtComp2=09/05/2024")
                                     .split(QLatin1Char('|'));
    EXPECT_EQ(celulas, esperadas);
}

// ---------------------------------------------------------------------------------------
// Long real-world values through the dialog, in each of the four modes: names as long as
// their columns, a seven-digit order, amounts of 9.999.999,99 in and out, December dates.

class MovimentLongo : public teste::Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        namespace longo = teste::longo;
        executa("update EMPRESA set RAZAOSOC = ?", {longo::EmpresaLonga()});
        insere("FUNCION", {"CODIGO", "NOME", "CARGO", "FLAG"}, {1234567, longo::TextoLongo(40, 9), "Vendedor(a)", 1});
        insere("PAPED", {"CODIGO", "DTPEDIDO", "CODVEND", "VEND", "CLIENTE", "VRBRUTO", "VRLIQ", "FORMAPGTO", "FLAG"},
               {"1234567", longo::DataDoTeste(), 1234567, longo::TextoLongo(40, 9), longo::TextoLongo(50), longo::Quantia(),
                longo::Quantia(), "Duplicata", 1});
        insere("PAPEDC", {"CODIGO", "CODPED", "DTCONF", "VRBRUTO", "VRLIQ", "FORMAPGTO", "FLAG"},
               {"01", "1234567", longo::DataDoTeste(), longo::Quantia(), longo::Quantia(), "Duplicata", 1});
        insere("FORNEC", {"CODIGO", "NOME", "PJ", "FLAG"}, {1234567, longo::TextoLongo(50, 6), "Sim", 1});
        insere("PAG", {"CODIGO", "CODFORNEC", "FORNEC", "TIPO", "DTDOC", "DTVENC", "VALOR", "VRLIQ", "DTPGTO", "VRPGTO",
                       "BAIXA", "FLAG"},
               {"1234567-PAG/12", 1234567, longo::TextoLongo(50, 6), "DUPLICATA", longo::DataDoTeste(20), longo::DataDoTeste(),
                longo::Quantia(), longo::Quantia(), longo::DataDoTeste(), longo::Quantia(), "Sim", 1});
    }
};

TEST_F(MovimentLongo, ValoresLongosNosQuatroModos)
{
    const struct {
        const char *modo;
        bool analitico, vendedor;
    } casos[] = {{"analítico", true, false}, {"forma de pagamento", false, false},
                 {"forma de pagamento por vendedor", false, true}, {"analítico por vendedor", true, true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.modo);
        teste::CapturaPrevia previa;
        TFRelMoviment f;
        f.show();
        f.MEdDtInicial->setText(QStringLiteral("01/12/25"));
        f.MEdDtFinal->setText(QStringLiteral("31/12/25"));
        (c.analitico ? f.RBtnAnalitico : f.RBtnFormaPgto)->setChecked(true);
        f.ChBoxVend->setChecked(c.vendedor);
        f.BtnPesquisar->click();
        ASSERT_EQ(previa.documentos.size(), 1) << msgs.textos().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(previa.todos().join(QLatin1Char('|')).contains(QStringLiteral("9.999.999,99")));
        std::unique_ptr<rel::Relatorio> r;
        if (c.analitico)
            r.reset(c.vendedor ? static_cast<rel::Relatorio *>(new TFRMoviment4) : new TFRMoviment);
        else
            r.reset(c.vendedor ? static_cast<rel::Relatorio *>(new TFRMoviment3) : new TFRMoviment2);
        const QStringList problemas = teste::ConferePagina(*r).problemas(previa.documentos[0]);
        EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
        f.close();
    }
}

} // namespace
} // namespace vx::moviment
