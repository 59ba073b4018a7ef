// The energy, telecom and transport bill reports: selection by each kind's period date with
// live rows only and the CFOP as a parameter, the four totals of the check list (the other
// operations after the regime rule), the exempt column's zero total, the analytic blocks,
// and the dialog's message for an empty selection (a start after the end among them).

#include "core/controle.h"
#include "core/db/dataset.h"
#include "core/menus/registro_formularios.h"
#include "core/relogio.h"
#include "core/ui/modal.h"
#include "purchasing/contas_consumo_regras.h"
#include "purchasing/registro_compras.h"
#include "purchasing/rel_contas_consumo.h"
#include "sales/test_vendas_comum.h"
#include "support/captura_previa.h"
#include "support/confere_pagina.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

using namespace vx;
using contas::Conta;
using vx::teste::DialogosTeste;

namespace {

// Holds a small set of energy, telecom and transport bills around May 2024, with a deleted one
// among the energy and the transport bills, and reads back what the reports make of them.
// Seleciona() fills the data set of one kind of bill, and Soma(), codigos() and the report classes
// then read that same set. A test must therefore select first, and a new selection of a kind
// replaces the one before it.
class RelContasConsumo : public teste::Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        contas::InstalaCalculados();
        // Start regime for all tests here; the test of the totals overwrites it case by case.
        executa("update CONTROLE set DIEFREGIME = '01'");
        // Energy: booked in May 1 and 2 (2 issued in April), 3 in June, 4 deleted.
        conta("ELET", "0000000001", QDate(2024, 5, 1), QDate(2024, 5, 3), "150", "0", "100", "1.253");
        // Booked on the last day of May, so it proves that the end of the period is included. Its
        // base is zero, so the whole 50 counts among the other operations.
        conta("ELET", "0000000002", QDate(2024, 4, 2), QDate(2024, 5, 31), "50", "0", "0", "2.253");
        // One day past the end of May: listed only if the upper limit were too wide.
        conta("ELET", "0000000003", QDate(2024, 6, 1), QDate(2024, 6, 1), "70", "0", "70", "1.253");
        // FLAG 3 marks a deleted bill. Its 999 would stand out at once in a total that let it in.
        conta("ELET", "0000000004", QDate(2024, 5, 5), QDate(2024, 5, 5), "999", "0", "0", "1.253", 3);
        // Telecom: 10 % discount on the first.
        conta("TELEC", "0000000011", QDate(2024, 5, 2), QDate(2024, 5, 2), "200", "10", "120", "1.303");
        conta("TELEC", "0000000012", QDate(2024, 5, 2), QDate(2024, 5, 4), "100", "0", "100", "1.303");
        // Transport: entered in May (one issued in April), one deleted.
        conta("TRANSP", "0000000021", QDate(2024, 4, 28), QDate(2024, 5, 2), "300", "0", "200", "1.353", 1, "08");
        // A second model, 39 beside 08, so the model column of the check list has two different
        // texts to show.
        conta("TRANSP", "0000000022", QDate(2024, 5, 10), QDate(2024, 5, 10), "80", "0", "0", "1.353", 1, "39");
        conta("TRANSP", "0000000023", QDate(2024, 5, 11), QDate(2024, 5, 11), "80", "0", "0", "1.353", 3, "08");
    }
    // Inserts one bill. periodo goes into the date column the reports select by, emissao only into
    // the date of issue. ICMS is 17 on each bill, so two listed bills total 34,00 whatever their
    // values.
    void conta(const char *tabela, const char *codigo, const QDate &emissao, const QDate &periodo, const char *valor,
               const char *desc, const char *base, const char *cfop, int flag = 1, const char *modelo = nullptr)
    {
        const bool transp = QByteArray(tabela) == "TRANSP";
        // cols and vals run in parallel: a column added to one needs its value at the same place
        // in the other.
        QStringList cols{"CODIGO", "CNPJ_CPF", "FORNEC", "UF", "DTEMISSAO", transp ? "DTENT" : "DTCONT", "VALOR", "BASEICMS",
                         "VRICMS", "CFOP", "FLAG"};
        QVariantList vals{codigo, "11.222.333/0001-81", "FORNECEDOR", "CE", emissao, periodo, valor, base, "17", cfop, flag};
        // desc is dropped for energy bills; the discount column is written only for telecom and
        // transport.
        if (QByteArray(tabela) != "ELET") {
            cols << "DESCONT";
            vals << desc;
        }
        // Without a model the column is left out of the insert altogether.
        if (modelo) {
            cols << "MODELO";
            vals << modelo;
        }
        insere(QString::fromLatin1(tabela), cols, vals);
    }
    // Codes of the current selection, in the data set's own order. A set that is not open gives an
    // empty list, and the cursor is put back on the first row so that a later reader starts from
    // the top.
    static QStringList codigos(Conta c)
    {
        QStringList r;
        db::DataSet *ds = contas::Conjunto(c);
        if (!ds->active())
            return r;
        for (ds->first(); !ds->eof(); ds->next())
            r << ds->campo(QStringLiteral("CODIGO")).asString();
        ds->first();
        return r;
    }
    // Texts printed by one report component, named by origem, across all pages in print order. The
    // report must have been prepared before, as this reads its finished document.
    static QStringList textos(const rel::Relatorio &r, const char *origem)
    {
        QStringList t;
        for (const rel::Pagina &p : r.documento().paginas)
            for (const rel::ItemPagina &i : p.itensDe(QString::fromLatin1(origem)))
                t << i.texto;
        return t;
    }
    // The report is measured against its own page settings, so prepare it first; its object name
    // heads the list of problems.
    static void semProblemas(rel::Relatorio &r)
    {
        teste::ConferePagina confere(r);
        const QStringList p = confere.problemas(r.documento());
        EXPECT_TRUE(p.isEmpty()) << r.objectName().toStdString() << "\n" << p.join('\n').toStdString();
    }
};


// The cases cover both ends of the period, a single day, the CFOP filter and periods that catch
// nothing. The single day 03/05 finds bill 1 alone, so start and end are both inclusive. The CFOP
// holding quotes has to match no bill, which shows the text is compared as a value and not read as
// part of the statement.
TEST_F(RelContasConsumo, SelecaoPelaDataDoPeriodoSoVivasECfopComoParametro)
{
    const QDate maio1(2024, 5, 1), maio31(2024, 5, 31);
    struct Caso {
        const char *nome;
        relcontas::Filtro f;
        QStringList esperado;
    } const casos[] = {
        // Booking date, not the date of issue; the deleted bill never listed.
        {"energia maio", {Conta::Energia, maio1, maio31, {}}, {"0000000001", "0000000002"}},
        {"um só dia", {Conta::Energia, QDate(2024, 5, 3), QDate(2024, 5, 3), {}}, {"0000000001"}},
        {"cfop", {Conta::Energia, maio1, maio31, "2.253"}, {"0000000002"}},
        {"cfop com aspas", {Conta::Energia, maio1, maio31, "1' or '1'='1"}, {}},
        {"início depois do fim", {Conta::Energia, maio31, maio1, {}}, {}},
        {"telecom", {Conta::Telecom, maio1, maio31, {}}, {"0000000011", "0000000012"}},
        // Transport by entry date: 21 was issued in April and entered in May.
        {"transporte maio", {Conta::Transporte, maio1, maio31, {}}, {"0000000021", "0000000022"}},
        {"transporte abril", {Conta::Transporte, QDate(2024, 4, 1), QDate(2024, 4, 30), {}}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Seleciona() answers whether anything was found, so its result must agree with the
        // expected list being empty or not.
        EXPECT_EQ(relcontas::Seleciona(c.f), !c.esperado.isEmpty());
        EXPECT_EQ(codigos(c.f.conta), c.esperado);
    }
}

// The total of the values stays gross: telecom sums 200 + 100 = 300 even with the 10 % discount on
// the first bill, which enters only the other operations, 200 - 20 = 180. Transport gives (300 -
// 200) + (80 - 0) = 180 under regime 01 and the full 380 under 08.
TEST_F(RelContasConsumo, QuatroTotaisDaConferenciaSeguemORegime)
{
    const QDate maio1(2024, 5, 1), maio31(2024, 5, 31);
    struct Caso {
        // Written both as "07" and as "7" in the cases, so the rule has to take the regime with or
        // without the leading zero.
        const char *regime;
        Conta conta;
        int qt;
        const char *valor, *base, *icms, *outros;
    } const casos[] = {
        // Energy: others = value - base (50 + 50), whatever the regime.
        {"01", Conta::Energia, 2, "200,00", "100,00", "34,00", "100,00"},
        {"07", Conta::Energia, 2, "200,00", "100,00", "34,00", "100,00"},
        // Telecom: net value less the base (180 - 120, 100 - 100); under 07 the net value.
        {"01", Conta::Telecom, 2, "300,00", "220,00", "34,00", "60,00"},
        {"7", Conta::Telecom, 2, "300,00", "220,00", "34,00", "280,00"},
        {"01", Conta::Transporte, 2, "380,00", "200,00", "34,00", "180,00"},
        {"08", Conta::Transporte, 2, "380,00", "200,00", "34,00", "380,00"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.regime) + " " + std::to_string(int(c.conta)));
        // The regime is stored before selecting and summing, so that both work under the regime of
        // this case.
        Controle::GravaNoControle(QStringLiteral("DIEFREGIME"), QString::fromLatin1(c.regime));
        ASSERT_TRUE(relcontas::Seleciona({c.conta, maio1, maio31, {}}));
        int passos = 0;
        // The callback is the progress step and must come exactly once for each bill summed.
        const relcontas::Totais t = relcontas::Soma(c.conta, [&] { ++passos; });
        EXPECT_EQ(passos, c.qt);
        EXPECT_EQ(t.qtDoc, c.qt);
        // The thousands dot is stripped from the expected text, as paraTexto() is compared without
        // separators.
        EXPECT_EQ(t.valor.paraTexto(2), QString::fromLatin1(c.valor).remove('.'));
        EXPECT_EQ(t.base.paraTexto(2), QString::fromLatin1(c.base));
        EXPECT_EQ(t.vrIcms.paraTexto(2), QString::fromLatin1(c.icms));
        EXPECT_EQ(t.vrOutros.paraTexto(2), QString::fromLatin1(c.outros));
    }
}

TEST_F(RelContasConsumo, ListaDeConferenciaEAnalitico)
{
    // Selection, then totals, then prepara(): the totals are handed to the check list beforehand
    // because it prints them as given.
    ASSERT_TRUE(relcontas::Seleciona({Conta::Transporte, QDate(2024, 5, 1), QDate(2024, 5, 31), {}}));
    TFRTransp lista;
    lista.defineTotais(relcontas::Soma(Conta::Transporte));
    ASSERT_TRUE(lista.prepara());
    EXPECT_EQ(textos(lista, "QRDBTxtCODIGO"), (QStringList{"0000000021", "0000000022"}));
    // The model under "Espécie", the entry date under "Dt. Entrada".
    EXPECT_EQ(textos(lista, "QRDBTxtMODELO"), (QStringList{"08", "39"}));
    EXPECT_EQ(textos(lista, "QRDBTxtDTENT"), (QStringList{"02/05/24", "10/05/24"}));
    EXPECT_EQ(textos(lista, "QRLblVALOR"), QStringList{QStringLiteral("Vr. Conhec.")});
    QStringList totais;
    // The names stand in the order of the expected list below. The fifth, the exempt column, is
    // 0,00 although the bills have other operations of 180,00.
    for (const char *n : {"QRLblQtDoc", "QRLblTotValor", "QRLblTotBaseICMS", "QRLblTotVrICMS", "QRLblTotIsentas",
                          "QRLblTotVrOutros"})
        totais << textos(lista, n);
    EXPECT_EQ(totais, (QStringList{"Qt. Doc : 2", "380,00", "200,00", "34,00", "0,00", "180,00"}));
    semProblemas(lista);

    // Telecom in detail: discount and net value of each bill.
    ASSERT_TRUE(relcontas::Seleciona({Conta::Telecom, QDate(2024, 5, 1), QDate(2024, 5, 31), {}}));
    // Bill 11 has 10 % off 200, so 20,00 of discount and 180,00 net; bill 12 has none and keeps
    // its 100,00.
    TFRTelec2 analitico;
    ASSERT_TRUE(analitico.prepara());
    EXPECT_EQ(textos(analitico, "QRDBTxtCODIGO"), (QStringList{"0000000011", "0000000012"}));
    EXPECT_EQ(textos(analitico, "QRDBTxtVrDescont"), (QStringList{"20,00", "0,00"}));
    EXPECT_EQ(textos(analitico, "QRDBTxtVrLiq"), (QStringList{"180,00", "100,00"}));
    semProblemas(analitico);

    // The energy blocks show the booking date: bill 2, issued on 02/04, prints 31/05/24.
    ASSERT_TRUE(relcontas::Seleciona({Conta::Energia, QDate(2024, 5, 1), QDate(2024, 5, 31), {}}));
    TFRElet2 energia;
    ASSERT_TRUE(energia.prepara());
    EXPECT_EQ(textos(energia, "QRDBTxtDTCONT"), (QStringList{"03/05/24", "31/05/24"}));
    semProblemas(energia);
}

// The dialog is worked in one sitting: a refused period, then a valid one as check list and as
// analytic blocks. The capture has to exist before the first click so that no preview escapes it.
TEST_F(RelContasConsumo, DialogoRecusaInicioDepoisDoFimComAMensagem)
{
    teste::CapturaPrevia captura;
    TFRelElet form;
    DialogosTeste d;
    d.espera<TFRelElet>([this](TFRelElet &f) {
        EXPECT_TRUE(f.RGrpTipo0->isChecked());
        // Compared with the clock's own day, so the check holds for whatever date the clock gives.
        EXPECT_EQ(f.MEdInicial->text(), HojeLocal().toString(QStringLiteral("dd/MM/yy")));
        f.MEdInicial->setText(QStringLiteral("10/05/24"));
        f.MEdFinal->setText(QStringLiteral("01/05/24"));
        f.BtnRelatorio->click();
        EXPECT_EQ(msgs.textos(), QStringList{QString::fromUtf8(relcontas::MsgNadaEncontrado)});
        // Cleared so that the next check sees only messages of the second attempt.
        msgs.limpa();
        f.MEdInicial->setText(QStringLiteral("01/05/24"));
        f.MEdFinal->setText(QStringLiteral("17/05/24"));
        f.BtnRelatorio->click();
        EXPECT_TRUE(msgs.textos().isEmpty()) << msgs.textos().join('|').toStdString();
        // The progress bar is back at zero once the report is done.
        EXPECT_EQ(f.Gauge1->value(), 0);
        // The dates are not typed again: the second report runs on the period left in the fields.
        f.RGrpTipo1->setChecked(true);
        f.BtnRelatorio->click();
        f.done(0);
    });
    ExecutaModal(form);
    // Two documents from three clicks, since the refused period opened no preview.
    ASSERT_EQ(captura.documentos.size(), 2);
    // Booked up to today: bill 2 (booked on 31/05) is not yet in.
    EXPECT_EQ(captura.textos(QStringLiteral("QRLblQtDoc")), QStringList{QStringLiteral("Qt. Doc : 1")});
    EXPECT_EQ(captura.textos(QStringLiteral("QRLblTotValor")), QStringList{QStringLiteral("150,00")});
    // Index 1 is the second preview, the analytic one, which must list the same single bill as the
    // check list.
    EXPECT_EQ(captura.textos(QStringLiteral("QRDBTxtCODIGO"), 1), (QStringList{"0000000001"}));
}

// The menus open forms by class name, so each name must be found once the purchasing forms are
// registered.
TEST_F(RelContasConsumo, MenusDosRelatoriosDeContas)
{
    RegistraFormulariosCompras();
    for (const char *n : {"TFRelElet", "TFRelTelec", "TFRelTransp"})
        EXPECT_TRUE(FormRegistrado(QString::fromLatin1(n))) << n;
}

} // namespace
