// The production-line reports on the page model (product blocks, tickets, raw materials
// per supplier) from results worked out by hand, and the two dialogs driven like a user
// over the live tables.

#include "core/controle.h"
#include "core/ui/modal.h"
#include "sales/linha_producao_regras.h"
#include "sales/rel_lp_dialogos.h"
#include "sales/rel_lp_relatorios.h"
#include "support/captura_previa.h"
#include "support/confere_pagina.h"
#include "support/valores_longos.h"
#include "test_rel_comum.h"
#include "test_vendas_comum.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace vx;
using namespace vx::vendas;
using vx::teste::CapturaPrevia;
using vx::teste::DialogosTeste;

namespace {

Fixo fixoDoTexto(const char *t)
{
    return Fixo::deTexto(QString::fromLatin1(t));
}

LinhaLP2 produto(const char *codCor, const char *cor, int tam, std::initializer_list<std::array<const char *, 3>> qtSlots,
                 const char *codTipo = "1", const char *tipo = "COURO")
{
    LinhaLP2 l;
    l.codProd = QStringLiteral("A");
    l.prod = QStringLiteral("PRODUTO A");
    l.codCor = QString::fromLatin1(codCor);
    l.cor = QString::fromLatin1(cor);
    l.codTipo = QString::fromLatin1(codTipo);
    l.tipo = QString::fromLatin1(tipo);
    l.unid = QStringLiteral("PR");
    l.tam = tam;
    int n = 0;
    for (const auto &s : qtSlots) {   // ordered, confirmed, stock
        l.pqt[size_t(n)] = fixoDoTexto(s[0]);
        l.cqt[size_t(n)] = fixoDoTexto(s[1]);
        l.eqt[size_t(n)] = fixoDoTexto(s[2]);
        ++n;
    }
    return l;
}

LinhaLP3 materia(const char *cod, const char *codFornec, const char *fornec, bool grade, bool indiv, bool pa,
                 std::initializer_list<const char *> pqt, std::initializer_list<const char *> uqt = {})
{
    LinhaLP3 m;
    m.codProd = QString::fromLatin1(cod);
    m.prod = QStringLiteral("MP ") + m.codProd;
    m.codFornec = QString::fromLatin1(codFornec);
    m.fornec = QString::fromUtf8(fornec);
    m.codCor = QStringLiteral("001");
    m.cor = QStringLiteral("PRETO");
    m.codTipo = QStringLiteral("1");
    m.tipo = QStringLiteral("COMUM");
    m.unid = QStringLiteral("KG");
    m.grade = grade;
    m.lpIndiv = indiv;
    m.lpPA = pa;
    int n = 0;
    for (const char *q : pqt)
        m.pqt[size_t(n++)] = fixoDoTexto(q);
    n = 0;
    for (const char *q : uqt)
        m.uqt[size_t(n++)] = fixoDoTexto(q);
    return m;
}

class RelLPLayouts : public teste::Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        executa(QStringLiteral("update Tamanho set ITam1 = '33', ITam2 = '34', ATam1 = 'P'"));
        insere(QStringLiteral("FORNECTAM"), {"CODFORNEC", "ITAM1", "ITAM2", "FLAG"}, {10, "Pq", "Md", 1});
    }
    // Prepares a layout with the result; the document and the page check's problems.
    rel::Documento prepara(RelLinhaProducao &r, const LinhasLP &res, bool comGrade)
    {
        r.ComGrade = comGrade;
        r.QRLblLote->defineCaption(QStringLiteral("Nº Lote : 12"));
        r.defineResultado(res);
        EXPECT_TRUE(r.prepara());
        teste::ConferePagina confere(r);
        const QStringList p = confere.problemas(r.documento());
        EXPECT_TRUE(p.isEmpty()) << p.join('\n').toStdString();
        return r.documento();
    }
    static QStringList textos(const rel::Documento &d, const QString &origem)
    {
        QStringList r;
        for (const rel::Pagina &p : d.paginas)
            for (const rel::ItemPagina &i : p.itensDe(origem))
                r << i.texto;
        return r;
    }
    // The page (1-based) each text of an element is on.
    static QList<int> paginas(const rel::Documento &d, const QString &origem)
    {
        QList<int> r;
        for (int k = 0; k < d.paginas.size(); ++k)
            for (int i = 0; i < d.paginas[k].itensDe(origem).size(); ++i)
                r << k + 1;
        return r;
    }
    static LinhasLP exemplo()
    {
        LinhasLP r;
        // Slot 2 has more stock than ordered: a surplus of 3.
        r.lp2.push_back(produto("001", "PRETO", 1, {{"10", "0", "0"}, {"5", "0", "8"}, {"4", "1", "0"}}));
        r.lp2.push_back(produto("002", "BRANCO", 1, {{"2", "0", "0"}}));
        r.lp3.push_back(materia("SOLA", "0", "000-ALMOXARIFADO-000", true, false, false, {"2,5", "1,75"}));
        r.lp3.push_back(materia("CADARCO", "-1", "0000-Produto não localizado no estoque-0000", false, true, false, {"1"}));
        r.lp3.push_back(materia("LINHA", "10", "ATELIE PARCEIRO", false, true, true, {"3"}, {"12"}));
        r.lp3.push_back(materia("COLA", "10", "ATELIE PARCEIRO", false, false, false, {"0,5"}));
        return r;
    }
};

// A product block: a surplus slot prints blank and counts 0 in the row's, the product's
// and the slot's totals; the sizes come from TAMANHO.
TEST_F(RelLPLayouts, BlocoDoProdutoComSobraEmBranco)
{
    TFRPALP r;
    const rel::Documento d = prepara(r, exemplo(), true);
    EXPECT_EQ(textos(d, "QRLblLote").value(0), QStringLiteral("Nº Lote : 12"));
    EXPECT_EQ(textos(d, "QRExprCodProd"), QStringList{"A"});
    EXPECT_EQ(textos(d, "QRExprTam1"), QStringList{"33"});
    EXPECT_EQ(textos(d, "QRExprCor"), (QStringList{"001 - PRETO", "002 - BRANCO"}));
    EXPECT_EQ(textos(d, "QRExprStatus"), (QStringList{"Ok", "Ok"}));
    EXPECT_EQ(textos(d, "QRExprQt1"), (QStringList{"10", "2"}));
    EXPECT_EQ(textos(d, "QRExprQt2"), (QStringList{"", ""}));
    EXPECT_EQ(textos(d, "QRExprQt3"), (QStringList{"3", ""}));
    EXPECT_EQ(textos(d, "QRExprQtLinha"), (QStringList{"13", "2"}));   // never 10: the surplus does not count
    EXPECT_EQ(textos(d, "QRExprTotalProd"), QStringList{"Quantidade Total no Produto : 15"});
    EXPECT_EQ(textos(d, "QRExprTotProd1"), QStringList{"12"});
    EXPECT_EQ(textos(d, "QRExprTotProd2"), QStringList{""});
    EXPECT_EQ(textos(d, "QRExprTotProd3"), QStringList{"3"});
}

// Raw materials: one supplier per page with its heading, the size lines by the kind of
// raw material, the supplier's own size names, the totals per raw material.
TEST_F(RelLPLayouts, MateriasPrimasPorFornecedor)
{
    TFRPALP r;
    const rel::Documento d = prepara(r, exemplo(), true);
    EXPECT_EQ(textos(d, "QRExprFornec"), (QStringList{"  ALMOXARIFADO  ", "  Produto não localizado no estoque  ",
                                                      "  10 - ATELIE PARCEIRO  "}));
    const QList<int> pg = paginas(d, "QRExprFornec");
    ASSERT_EQ(pg.size(), 3);
    EXPECT_LT(paginas(d, "QRExprTotalProd").value(0), pg[0]);
    EXPECT_LT(pg[0], pg[1]);
    EXPECT_LT(pg[1], pg[2]);
    // SOLA has size slots (Tam, Qt.), CADARCO only LPIndiv (Tam, Qt.), LINHA LPIndiv and
    // LPPA (Tam, Qt., LP), COLA neither (no line).
    EXPECT_EQ(textos(d, "QRExprMPTam1"), (QStringList{"33", "33", "Pq"}));
    EXPECT_EQ(textos(d, "QRExprMPQt1"), (QStringList{"2,5", "1", "3"}));
    EXPECT_EQ(textos(d, "QRExprMPQt2"), (QStringList{"1,75", "", ""}));
    EXPECT_EQ(textos(d, "QRExprMPLP1"), QStringList{"12"});
    EXPECT_EQ(textos(d, "QRLblMPLinha2").size(), 1);
    EXPECT_EQ(textos(d, "QRExprMPTamUnid"), (QStringList{"Tam 01", "Tam 01", "Tam 01", "Tam 01"}));
    EXPECT_EQ(textos(d, "QRExprTotalMP"),
              (QStringList{"Quantidade Total de Matéria Prima : 4,25", "Quantidade Total de Matéria Prima : 1",
                           "Quantidade Total de Matéria Prima : 3", "Quantidade Total de Matéria Prima : 0,5"}));
    // The slot totals follow a raw material whose last row showed its quantities.
    EXPECT_EQ(textos(d, "QRExprTotMP2"), (QStringList{"1,75", "", ""}));
}

// Every layout, with grid and without, on rows whose every text is as long as its column
// (15-character product codes, 40-character names, 15-character colours and types,
// 50-character suppliers, seven-digit quantities, a seven-digit lot): nothing is cut, runs
// over another text or leaves the page.
TEST_F(RelLPLayouts, ValoresLongosCabemNaPagina)
{
    executa(QStringLiteral("update EMPRESA set RAZAOSOC = ?"), {vx::teste::longo::EmpresaLonga()});
    LinhasLP res;
    for (int k = 0; k < 2; ++k) {
        LinhaLP2 l = produto("999", "", 1 + k, {{"9999999", "0", "0"}, {"666666", "0", "0"}, {"666666", "0", "0"}}, "999");
        l.codProd = QStringLiteral("SND-123456%1-PRT").arg(k);
        l.prod = vx::teste::longo::TextoLongo(40, k);
        l.cor = vx::teste::longo::TextoLongo(15, 2 + k);
        l.tipo = vx::teste::longo::TextoLongo(15, 4 + k);
        l.unid = QStringLiteral("METROS");
        res.lp2.push_back(l);
        for (bool pa : {false, true}) {
            LinhaLP3 m = materia("", "9999999", "", !pa, true, pa, {"9999999", "99999,99"}, {"9999999"});
            m.codProd = QStringLiteral("MP-123456%1-%2").arg(k).arg(pa ? "PA" : "GR");
            m.prod = vx::teste::longo::TextoLongo(40, 6 + k);
            m.fornec = vx::teste::longo::TextoLongo(50, 8);
            m.codCor = QStringLiteral("9999999");
            m.cor = vx::teste::longo::TextoLongo(15, 9 + k);
            m.codTipo = QStringLiteral("9999999");
            m.tipo = vx::teste::longo::TextoLongo(15, 10 + k);
            m.unid = QStringLiteral("METROS");
            res.lp3.push_back(m);
        }
    }
    QStringList inteiros{QStringLiteral("9999999")};
    for (const LinhaLP2 &l : res.lp2)
        inteiros << l.codProd;
    for (const LinhaLP3 &m : res.lp3)
        inteiros << m.codProd;
    const struct {
        const char *layout;
        std::function<RelLinhaProducao *()> cria;
    } layouts[] = {
        {"por produto", [] { return new TFRPALP; }},
        {"por tipo", [] { return new TFRPALPGroupTipo; }},
        {"bilhetes", [] { return new TFRPALPGroupTipo2; }},
    };
    for (const auto &l : layouts)
        for (bool comGrade : {true, false}) {
            SCOPED_TRACE(std::string(l.layout) + (comGrade ? " com grade" : " sem grade"));
            std::unique_ptr<RelLinhaProducao> r(l.cria());
            r->ComGrade = comGrade;
            r->QRLblLote->defineCaption(QStringLiteral("Nº Lote : 9999999"));
            r->defineResultado(res);
            ASSERT_TRUE(r->prepara());
            const QStringList p = teste::ConferePagina(*r).problemas(r->documento())
                                  + teste::longo::Cortados(r->documento(), inteiros);
            EXPECT_TRUE(p.isEmpty()) << p.join('\n').toStdString();
        }
}

TEST(RelLPLinhasTamanho, ConjuntosDeLinhasPorMateriaPrima)
{
    struct Caso {
        bool grade, indiv, pa, comGrade;
        int linhas;
    } const casos[] = {
        {true, false, false, true, 2}, {true, true, true, true, 2}, {false, true, true, true, 3},
        {false, true, false, true, 2}, {false, false, true, true, 0}, {false, false, false, true, 0},
        {true, true, true, false, 0},  {false, true, true, false, 0},
    };
    for (const Caso &c : casos) {
        LinhaLP3 l;
        l.grade = c.grade;
        l.lpIndiv = c.indiv;
        l.lpPA = c.pa;
        EXPECT_EQ(LinhasTamanhoMPLP(l, c.comGrade), c.linhas) << c.grade << c.indiv << c.pa << c.comGrade;
    }
    EXPECT_EQ(CabecalhoFornecLP("-1", QString::fromUtf8("0000-Produto não localizado no estoque-0000"), false),
              QString::fromUtf8("  -1 - 0000-Produto não localizado no estoque-0000  "));
}

// Without grid: slot 1 only, no size lines, the unit beside each raw material.
TEST_F(RelLPLayouts, SemGradeSoOPrimeiroSlot)
{
    TFRPALP r;
    const rel::Documento d = prepara(r, exemplo(), false);
    EXPECT_EQ(textos(d, "QRExprQtLinha"), (QStringList{"10", "2"}));
    EXPECT_EQ(textos(d, "QRExprTotalProd"), QStringList{"Quantidade Total no Produto : 12"});
    EXPECT_TRUE(textos(d, "QRExprQt1").isEmpty());
    EXPECT_TRUE(textos(d, "QRExprTam1").isEmpty());
    EXPECT_TRUE(textos(d, "QRExprTotProd1").isEmpty());
    EXPECT_TRUE(textos(d, "QRExprMPTam1").isEmpty());
    EXPECT_EQ(textos(d, "QRExprMPTamUnid"), (QStringList{"KG", "KG", "KG", "KG"}));
    EXPECT_EQ(textos(d, "QRExprMPQuant").value(0), QStringLiteral("2,5"));
}

// Tickets: one per type and colour; series 1 and 2 in their own size blocks, a surplus
// blank and not subtracted; without grid slot 1 of both series.
TEST_F(RelLPLayouts, BilhetesPorTipoECor)
{
    LinhasLP res;
    res.lp2.push_back(produto("001", "PRETO", 1, {{"5", "0", "0"}, {"2", "0", "4"}}));
    res.lp2.push_back(produto("001", "PRETO", 2, {{"3", "0", "0"}}));
    res.lp2.push_back(produto("002", "BRANCO", 1, {{"1", "0", "0"}}));
    {
        TFRPALPGroupTipo2 r;
        const rel::Documento d = prepara(r, res, false);
        EXPECT_EQ(textos(d, "QRExprTkCor"), (QStringList{"001 - PRETO", "002 - BRANCO"}));
        EXPECT_EQ(textos(d, "QRExprTkQuant"), (QStringList{"8", "1"}));
        EXPECT_TRUE(textos(d, "QRExprTkIQt1").isEmpty());
        EXPECT_TRUE(textos(d, "QRExprFornec").isEmpty());   // no raw material: no section
        EXPECT_EQ(textos(d, "QRLblTkEtapa1").size(), 2);
    }
    {
        TFRPALPGroupTipo2 r;
        const rel::Documento d = prepara(r, res, true);
        EXPECT_EQ(textos(d, "QRExprTkQuant"), (QStringList{"8", "1"}));
        EXPECT_EQ(textos(d, "QRExprTkIQt1"), (QStringList{"5", "1"}));
        EXPECT_EQ(textos(d, "QRExprTkIQt2"), (QStringList{"", ""}));
        EXPECT_EQ(textos(d, "QRExprTkAQt1"), (QStringList{"3", ""}));
        EXPECT_EQ(textos(d, "QRExprTkATam1").value(0), QStringLiteral("P"));
    }
    {
        TFRPALPGroupTipo r;
        const rel::Documento d = prepara(r, res, true);
        EXPECT_EQ(textos(d, "QRExprCorQuant"), (QStringList{"8", "1"}));
        EXPECT_EQ(textos(d, "QRExprTotalTipo"), QStringList{"Quantidade Total no Tipo : 9"});
    }
}

// The dialogs over the live tables.
class RelLPDialogos : public teste::Vendas, protected teste::RelDialogoTeste {};

TEST_F(RelLPDialogos, FaixaDePedidosComoNumerosENadaEncontrado)
{
    grade(QStringLiteral("G1"), QStringLiteral("Sim"), {"1"});
    for (const char *p : {"5", "7", "12", "50"}) {
        pedido(QString::fromLatin1(p), true);
        item(QString::fromLatin1(p), QStringLiteral("A"), QStringLiteral("001"), QStringLiteral("1"), QStringLiteral("G1"),
             {"2", "1"}, QStringLiteral("10"));
    }
    pedido(QStringLiteral("6"), false);
    item(QStringLiteral("6"), QStringLiteral("A"), QStringLiteral("001"), QStringLiteral("1"), QStringLiteral("G1"), {"9"},
         QStringLiteral("10"));
    TFRelPALP2 form;
    form.ComGrade = true;
    CapturaPrevia captura;
    DialogosTeste d;
    d.espera<TFRelPALP2>([&](TFRelPALP2 &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Linha de Produção"));
        w<QLineEdit>(f, "MEdInicial")->clear();
        w<QLineEdit>(f, "MEdFinal")->clear();
        digita(w<QLineEdit>(f, "EdInicial"), "5");
        digita(w<QLineEdit>(f, "EdFinal"), "12");
        w<QPushButton>(f, "BtnRel")->click();
        EXPECT_TRUE(w<QLineEdit>(f, "EdInicial")->text().isEmpty());   // ready for another run
        w<QLineEdit>(f, "MEdInicial")->clear();
        w<QLineEdit>(f, "MEdFinal")->clear();
        digita(w<QLineEdit>(f, "EdInicial"), "13");
        digita(w<QLineEdit>(f, "EdFinal"), "40");
        w<QPushButton>(f, "BtnRel")->click();
        EXPECT_EQ(msgs.unica(), QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
        EXPECT_TRUE(w<QPushButton>(f, "BtnRel")->isEnabled());
        w<QPushButton>(f, "BtnAband")->click();
    });
    ExecutaModal(form);
    ASSERT_EQ(captura.documentos.size(), 1);
    // Orders 5, 7 and 12 (not 50, not the order without grid): 3 x 2 and 3 x 1.
    EXPECT_EQ(captura.textos("QRExprQt1"), QStringList{"6"});
    EXPECT_EQ(captura.textos("QRExprQt2"), QStringList{"3"});
    EXPECT_EQ(captura.textos("QRLblLote"), QStringList{""});
}

// More orders than the confirmations are read for at a time: each item still takes its own
// order's confirmed quantities (not deleted) of its product, colour, type and grid, in
// every block.
TEST_F(RelLPDialogos, ConfirmacoesDeMuitosPedidosLidasAosBlocos)
{
    grade(QStringLiteral("G1"), QStringLiteral("Sim"), {"1"});
    constexpr int De = 1000, Ate = 2199;
    executa(QStringLiteral(
                "execute block as declare i integer = %1; declare p varchar(10); begin while (i <= %2) do begin "
                "p = iif(mod(:i, 2) = 0, 'A', 'B'); "
                "insert into PAPed (Codigo, DtPedido, Grade, Cliente, VrBruto, VrLiq, Pgto, Flag) "
                "values (:i, date '2024-05-17', 'Sim', 'CLIENTE', 1, 1, 'À VISTA', 1); "
                "insert into PAPedItem (CodPed, CodProd, Prod, CodCor, CodTipo, Grade, VrLiq, VrBruto, Unid, QtGrade, Qt1, Qt2, Flag) "
                "values (:i, :p, 'PRODUTO ' || :p, '001', '1', 'G1', 10, 10, 'PR', 1, 3, 1, 1); "
                "insert into PAPedItemC (CodConf, Id_Conf, CodPed, CodProd, Prod, Grade, CodCor, CodTipo, Qt1, Qt2, Flag) "
                "values ('01', 1, :i, :p, 'PRODUTO ' || :p, 'G1', '001', '1', mod(:i, 3), iif(mod(:i, 4) = 0, 1, 0), 1); "
                "if (mod(:i, 5) = 0) then "
                "insert into PAPedItemC (CodConf, Id_Conf, CodPed, CodProd, Prod, Grade, CodCor, CodTipo, Qt1, Qt2, Flag) "
                "values ('02', 2, :i, :p, 'PRODUTO ' || :p, 'G1', '001', '1', 2, 0, 3); "
                "if (mod(:i, 7) = 0) then "
                "insert into PAPedItemC (CodConf, Id_Conf, CodPed, CodProd, Prod, Grade, CodCor, CodTipo, Qt1, Qt2, Flag) "
                "values ('03', 3, :i, 'C', 'PRODUTO C', 'G1', '001', '1', 1, 1, 1); "
                "i = i + 1; end end")
                .arg(De)
                .arg(Ate));
    int qt1[2] = {0, 0}, qt2[2] = {0, 0};
    for (int i = De; i <= Ate; ++i) {
        qt1[i % 2] += 3 - i % 3;
        qt2[i % 2] += i % 4 == 0 ? 0 : 1;
    }
    TFRelPALP2 form;
    form.ComGrade = true;
    CapturaPrevia captura;
    DialogosTeste d;
    d.espera<TFRelPALP2>([&](TFRelPALP2 &f) {
        w<QLineEdit>(f, "MEdInicial")->clear();
        w<QLineEdit>(f, "MEdFinal")->clear();
        digita(w<QLineEdit>(f, "EdInicial"), QString::number(De));
        digita(w<QLineEdit>(f, "EdFinal"), QString::number(Ate));
        w<QPushButton>(f, "BtnRel")->click();
        w<QPushButton>(f, "BtnAband")->click();
    });
    ExecutaModal(form);
    ASSERT_EQ(captura.documentos.size(), 1);
    QStringList esperado1{QString::number(qt1[0]), QString::number(qt1[1])}, esperado2{QString::number(qt2[0]), QString::number(qt2[1])};
    QStringList impresso1 = captura.textos("QRExprQt1"), impresso2 = captura.textos("QRExprQt2");
    for (QStringList *l : {&esperado1, &esperado2, &impresso1, &impresso2})
        l->sort();
    EXPECT_EQ(impresso1, esperado1);
    EXPECT_EQ(impresso2, esperado2);
}

// The computation's refusals leave the dialog ready for another run, without a report.
TEST_F(RelLPDialogos, RecusasDoCalculoSemRelatorio)
{
    grade(QStringLiteral("G1"), QStringLiteral("Sim"), {"1"});
    pedido(QStringLiteral("5"), true);
    item(QStringLiteral("5"), QStringLiteral("A"), QStringLiteral("001"), QStringLiteral("1"), QStringLiteral("G1"), {"12"},
         QStringLiteral("10"));
    insere(QStringLiteral("PAPEDITEMC"), {"CODCONF", "ID_CONF", "CODPED", "CODPROD", "PROD", "GRADE", "CODCOR", "CODTIPO", "QT1", "FLAG"},
           {"01", 1, "5", "A", "PRODUTO A", "G1", "001", "1", 12, 1});   // all confirmed
    pedido(QStringLiteral("7"), true);
    item(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("E01"), QStringLiteral("1"), QStringLiteral("G1"), {"4"},
         QStringLiteral("10"));   // a composite colour of no grid
    TFRelPALP2 form;
    form.ComGrade = true;
    CapturaPrevia captura;
    DialogosTeste d;
    d.espera<TFRelPALP2>([&](TFRelPALP2 &f) {
        for (const char *p : {"5", "7"}) {
            w<QLineEdit>(f, "MEdInicial")->clear();
            w<QLineEdit>(f, "MEdFinal")->clear();
            digita(w<QLineEdit>(f, "EdInicial"), QLatin1String(p));
            digita(w<QLineEdit>(f, "EdFinal"), QLatin1String(p));
            w<QPushButton>(f, "BtnRel")->click();
            EXPECT_TRUE(w<QPushButton>(f, "BtnRel")->isEnabled()) << p;
        }
        w<QPushButton>(f, "BtnAband")->click();
    });
    ExecutaModal(form);
    EXPECT_TRUE(captura.documentos.isEmpty());
    EXPECT_EQ(msgs.textos(), (QStringList{"Não existe pedido pendente com os dados solicitado.  Tente novamente.",
                                          "Não localizada a cor composta E01", "Relatório cancelado"}));
}

TEST_F(RelLPDialogos, LoteComGradeEmBilhetes)
{
    grade(QStringLiteral("G1"), QStringLiteral("Sim"), {"1"});
    for (const char *p : {"7", "8"}) {
        insere(QStringLiteral("PAPED"), {"CODIGO", "DTPEDIDO", "GRADE", "LOTE", "FLAG"},
               {p, QDate(2024, 5, 17), QLatin1String(p) == QLatin1String("7") ? "Sim" : "Não", 12, 1});
        insere(QStringLiteral("PAPEDITEML"), {"CODPED", "CODPROD", "PROD", "GRADE", "CODCOR", "CODTIPO", "QT1", "UNID", "FLAG"},
               {p, "A", "PRODUTO A", "G1", "001", "1", QLatin1String(p) == QLatin1String("7") ? 4 : 9, "PR", 1});
    }
    Controle::GravaNoControle(QStringLiteral("PALPGroupTipo"), QStringLiteral("Sim"));
    TFRelPALP form;
    form.ComGrade = true;
    CapturaPrevia captura;
    DialogosTeste d;
    d.espera<TFRelPALP>([&](TFRelPALP &f) {
        digita(w<QLineEdit>(f, "IEdLote"), "12");
        w<QPushButton>(f, "BtnRel")->click();
        EXPECT_TRUE(w<QLineEdit>(f, "IEdLote")->text().isEmpty());
        w<QPushButton>(f, "BtnAband")->click();
    });
    ExecutaModal(form);
    Controle::GravaNoControle(QStringLiteral("PALPGroupTipo"), QStringLiteral("Não"));
    ASSERT_EQ(captura.documentos.size(), 1);
    EXPECT_EQ(captura.textos("QRLblLote"), QStringList{"Nº Lote : 12"});
    EXPECT_EQ(captura.textos("QRExprTkQuant"), QStringList{"4"});   // the order without grid stays out
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('\n').toStdString();
}

// A type given in the lot dialog takes only that type's lotted items.
TEST_F(RelLPDialogos, LotePorTipo)
{
    grade(QStringLiteral("G1"), QStringLiteral("Sim"), {"1"});
    insere(QStringLiteral("TIPCALC"), {"CODIGO", "TIPO", "FLAG"}, {"77", "NOBUCK", 1});
    insere(QStringLiteral("PAPED"), {"CODIGO", "DTPEDIDO", "GRADE", "LOTE", "FLAG"}, {"7", QDate(2024, 5, 17), "Não", 12, 1});
    for (const char *t : {"1", "77"})
        insere(QStringLiteral("PAPEDITEML"), {"CODPED", "CODPROD", "PROD", "GRADE", "CODCOR", "CODTIPO", "QT1", "UNID", "FLAG"},
               {"7", "A", "PRODUTO A", "G1", "001", t, QLatin1String(t) == QLatin1String("1") ? 4 : 6, "PR", 1});
    TFRelPALP form;
    form.ComGrade = false;
    CapturaPrevia captura;
    DialogosTeste d;
    d.espera<TFRelPALP>([&](TFRelPALP &f) {
        digita(w<QLineEdit>(f, "IEdLote"), "12");
        digita(w<QLineEdit>(f, "EdCodTipo"), "77");
        w<QPushButton>(f, "BtnRel")->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(w<QLineEdit>(f, "EdTipCalc")->text(), QStringLiteral("NOBUCK"));
        w<QPushButton>(f, "BtnRel")->click();
        w<QPushButton>(f, "BtnAband")->click();
    });
    ExecutaModal(form);
    ASSERT_EQ(captura.documentos.size(), 1);
    EXPECT_EQ(captura.textos("QRExprQtLinha"), QStringList{"6"});
    EXPECT_EQ(captura.textos("QRExprTipo"), QStringList{"77 - NOBUCK"});
}

} // namespace
