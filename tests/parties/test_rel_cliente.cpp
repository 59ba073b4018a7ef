// The client list reports: the dialogs' orders and ranges, the clients each lists (kind,
// deleted rows, state) in the order chosen, the refusals, and the values on the page.

#include "test_cliente_apoio.h"

#include "parties/rel_cliente.h"
#include "parties/rel_cliente_relatorios.h"
#include "support/confere_pagina.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <type_traits>

using namespace vx;
using namespace vx::teste;

namespace {

// Rows 50 to 54 are legal persons and 60 to 62 natural ones, inserted anew before each test.
// Codes, names, trade names and cities sort differently from one another, so sorting by the wrong
// column can show in the list. Changing a row shifts the expected lists of several tests.
class RelCliente : public ClientesBanco {
protected:
    void SetUp() override
    {
        ClientesBanco::SetUp();
        // The 7 and ANA at the end are the salesperson's code and name. Client 52 shares them,
        // while 51 and 60 have 8 and BETO, which gives the salesperson reports two groups.
        cliente({50, QStringLiteral("BRAVO CALCADOS"), true, CNPJ_A, 1, QStringLiteral("FORTALEZA"), QStringLiteral("CE"),
                 QStringLiteral("BRAVO"), 7, QStringLiteral("ANA")});
        cliente({51, QStringLiteral("ALFA"), true, CNPJ_B, 1, QStringLiteral("CAUCAIA"), QStringLiteral("CE"),
                 QStringLiteral("ZULU"), 8, QStringLiteral("BETO")});
        cliente({52, QStringLiteral("CHARLIE"), true, CNPJ_C, 1, QStringLiteral("RECIFE"), QStringLiteral("PE"),
                 QStringLiteral("ALFA FANT"), 7, QStringLiteral("ANA")});
        // State 3 marks a deleted client. The name ANTIGA lies between A and B, so it would turn
        // up in the first name range if the state were not tested.
        cliente({53, QStringLiteral("ANTIGA"), true, QString(), 3});
        cliente({54, QStringLiteral("D'ARC"), true, QString(), 1, QStringLiteral("FORTALEZA"), QStringLiteral("CE")});
        cliente({60, QStringLiteral("ABEL"), false, CPF_A, 1, QStringLiteral("FORTALEZA"), QStringLiteral("CE"), QString(),
                 8, QStringLiteral("BETO")});
        cliente({61, QStringLiteral("BIA"), false, CPF_B, 1, QStringLiteral("CAUCAIA"), QStringLiteral("CE")});
        cliente({62, QStringLiteral("CAIO"), false, CPF_C, 1, QStringLiteral("RECIFE"), QStringLiteral("PE")});
        // The limit makes the page show both thousands separators and a padded second decimal,
        // 1.234.567,50. The remark holds a real line break inside the SQL literal.
        executa(QStringLiteral("update CLIENTE set LIMITE = 1234567.5, OBS = 'primeira\nsegunda' where CODIGO = 50"));
    }

    // Chooses the order, fills the range (and the state) and runs the report; the pages of
    // the preview, none when nothing was previewed.
    static QList<rel::Documento> roda(RelClienteDialogo &f, int ordem, const QString &inicial, const QString &final_,
                                      const QString &uf = QString())
    {
        // The order is clicked first because it decides which pair of fields is in use: the CPF
        // order takes MEdInicial and MEdFinal, the others EdInicial and EdFinal.
        f.RGrpTipo.at(ordem)->click();
        const bool cpf = f.ordens().at(ordem).cpf;
        QLineEdit *ini = cpf ? f.MEdInicial : f.EdInicial;
        QLineEdit *fim = cpf ? f.MEdFinal : f.EdFinal;
        // An empty bound leaves the field as it stands rather than clearing it. The caller
        // therefore relies on the dialog having emptied itself after the last printed report, or
        // clears the fields itself after a refusal, which keeps the range.
        if (!inicial.isEmpty())
            digita(ini, inicial);
        if (!final_.isEmpty())
            digita(fim, final_);
        // CBoxUF is null in the dialog of all clients, so a state may be given only for a dialog
        // that has the box.
        if (!uf.isEmpty())
            f.CBoxUF->setCurrentText(uf);
        return CapturaPrevias([&] { f.BtnRelatorio->click(); });
    }
};


// The script given to espera is registered before ExecutaModal opens the dialog, runs while it is
// open, and has to close it through BtnAbandonar. The steps share one dialog and build on each
// other: a printed report resets it, a refused one does not.
TEST_F(RelCliente, PessoaJuridicaPorFaixaDeNomeCidadeEstadoEFaixasRecusadas)
{
    TFRelCJ dialogo;
    DialogosTeste d;
    d.espera<TFRelCJ>([&](TFRelCJ &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Cliente - Pessoa Jurídica"));
        EXPECT_EQ(f.BtnRelatorio->text(), QStringLiteral("&Pesquisar"));
        EXPECT_TRUE(f.RGrpTipo.at(0)->isChecked());
        EXPECT_TRUE(focado(f.RGrpTipo.at(0)));
        EXPECT_EQ(f.GrpBoxTipo->title(), QStringLiteral("Código"));
        EXPECT_FALSE(f.CBoxUF->isVisibleTo(&f));
        ASSERT_EQ(f.CBoxUF->count(), 28);
        EXPECT_EQ(f.CBoxUF->itemText(0), QString());
        EXPECT_EQ(f.CBoxUF->itemText(27), QStringLiteral("TO"));

        // Names from A to B: the end takes every name beginning with B; deleted clients
        // and natural persons are not listed.
        QList<rel::Documento> docs = roda(f, 1, QStringLiteral("A"), QStringLiteral("B"));
        // BRAVO CALCADOS sorts after plain B, so a bare comparison with the end bound would lose
        // it. ABEL and BIA also fall in the range but are natural persons, and ANTIGA is deleted,
        // which leaves two names.
        ASSERT_EQ(docs.size(), 1);
        EXPECT_EQ(ValoresDe(docs[0], QStringLiteral("QRDBTxtNome")),
                  (QStringList{QStringLiteral("ALFA"), QStringLiteral("BRAVO CALCADOS")}));
        const QStringList textos = TextosDe(docs[0]);
        EXPECT_TRUE(textos.contains(QStringLiteral("Clientes Pessoa Jurídica")));
        EXPECT_TRUE(textos.contains(QStringLiteral("1.234.567,50")));
        EXPECT_EQ(ValoresDe(docs[0], QStringLiteral("QRDBTxtCNPJ")), (QStringList{CNPJ_B, CNPJ_A}));
        EXPECT_EQ(ValoresDe(docs[0], QStringLiteral("QRDBTxtObs")).value(1), QStringLiteral("primeira\nsegunda"));
        // After a printed report the dialog is back at its start.
        EXPECT_TRUE(f.RGrpTipo.at(0)->isChecked());
        EXPECT_TRUE(f.EdInicial->text().isEmpty());

        // Only the end: everything up to it.
        docs = roda(f, 1, QString(), QStringLiteral("B"));
        ASSERT_EQ(docs.size(), 1);
        EXPECT_EQ(ValoresDe(docs[0], QStringLiteral("QRDBTxtNome")).size(), 2);

        // A name with an apostrophe as a bound.
        docs = roda(f, 1, QStringLiteral("D'A"), QStringLiteral("D'A"));
        ASSERT_EQ(docs.size(), 1);
        // The same prefix at both ends works because the start compares from D'A upwards and the
        // end takes whatever begins with D'A; D'ARC meets both.
        EXPECT_EQ(ValoresDe(docs[0], QStringLiteral("QRDBTxtNome")), QStringList{QStringLiteral("D'ARC")});

        // The state alone filters, in order of city and name.
        docs = roda(f, 3, QString(), QString(), QStringLiteral("CE"));
        ASSERT_EQ(docs.size(), 1);
        EXPECT_EQ(ValoresDe(docs[0], QStringLiteral("QRDBTxtNome")),
                  (QStringList{QStringLiteral("ALFA"), QStringLiteral("BRAVO CALCADOS"), QStringLiteral("D'ARC")}));
        EXPECT_EQ(ValoresDe(docs[0], QStringLiteral("QRDBTxtUF")),
                  (QStringList{QStringLiteral("CE"), QStringLiteral("CE"), QStringLiteral("CE")}));

        // Salesperson code order.
        docs = roda(f, 4, QStringLiteral("7"), QStringLiteral("7"));
        ASSERT_EQ(docs.size(), 1);
        EXPECT_EQ(ValoresDe(docs[0], QStringLiteral("QRDBTxtNome")),
                  (QStringList{QStringLiteral("BRAVO CALCADOS"), QStringLiteral("CHARLIE")}));

        // Nothing in the range: the message, the range kept.
        EXPECT_TRUE(msgs.vazio());
        // The trade names are BRAVO, ZULU and ALFA FANT. Even ZULU sorts before ZZ, so an
        // open-ended range from there finds nothing.
        docs = roda(f, 2, QStringLiteral("ZZ"), QString());
        EXPECT_TRUE(docs.isEmpty());
        EXPECT_EQ(msgs.unica(), QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
        EXPECT_EQ(msgs.mensagens().first().tipo, TipoMsg::Informacao);
        EXPECT_EQ(f.EdInicial->text(), QStringLiteral("ZZ"));
        EXPECT_EQ(f.GrpBoxTipo->title(), QStringLiteral("Nome Fantasia"));

        // A code range must be made of integers, the salesperson's too.
        for (int ordem : {0, 4}) {
            msgs.limpa();
            f.RGrpTipo.at(ordem)->click();
            digita(f.EdInicial, QStringLiteral("1a"));
            vaiPara(f.EdFinal);
            EXPECT_EQ(msgs.unica(), QStringLiteral("O número informado não é um inteiro válido.")) << ordem;
            EXPECT_TRUE(focado(f.EdInicial));
            // The run checks it too, and prints nothing.
            msgs.limpa();
            // click() does not move the focus, so the field's own check is not what fires here:
            // the message has to come from the report button.
            EXPECT_TRUE(CapturaPrevias([&] { f.BtnRelatorio->click(); }).isEmpty());
            EXPECT_EQ(msgs.unica(), QStringLiteral("O número informado não é um inteiro válido."));
        }
        f.EdInicial->clear();
        f.BtnAbandonar->click();
    });
    ExecutaModal(dialogo);
}

TEST_F(RelCliente, FaixaDeCidadesComNomesInteirosDoCadastroDeCidades)
{
    // Clients whose city came from the city table, as the city rule stores it.
    auto cliente = [this](int codigo, const char *nome, bool pj, int municipio) {
        // Selecting from MUNIC copies the city and state exactly as the city table spells them.
        // The lambda hides the fixture's cliente() within this test, and a code missing from MUNIC
        // would insert no row at all.
        executa(QStringLiteral("insert into CLIENTE (CODIGO, NOME, PJ, FLAG, CIDADE, UF, TIPO, LIMITE) "
                               "select ?, ?, ?, 1, CIDADE, UF, 'PADRÃO', 0 from MUNIC where CODIGO = ?"),
                {codigo, QString::fromLatin1(nome), pj ? QStringLiteral("Sim") : QStringLiteral("Não"), municipio});
    };
    cliente(70, "ESTRELA", true, 2304400);   // Fortaleza
    cliente(71, "JUAZEIRENSE", true, 2307304);   // Juazeiro do Norte
    cliente(72, "PAULISTA", true, 3550308);   // São Paulo
    cliente(73, "CAUCAIENSE", true, 2303709);   // Caucaia
    cliente(74, "FISICO", false, 2304400);
    // Confirms both that the insert found its city and that the stored name has accented capitals,
    // while the ranges below are typed in lower case.
    EXPECT_EQ(texto(QStringLiteral("select CIDADE from CLIENTE where CODIGO = 72")), QStringLiteral("SÃO PAULO"));
    // Bounds, state and expected names, by city and then name. From caucaia to juazeiro do norte
    // that is ALFA and CAUCAIENSE in Caucaia, BRAVO CALCADOS, D'ARC and ESTRELA in Fortaleza, then
    // JUAZEIRENSE. An empty list of names stands for the refusal message: São Paulo has a client,
    // but not in CE.
    const struct {
        const char *inicial, *final, *uf;
        QStringList nomes;
    } casos[] = {
        {"fortaleza", "fortaleza", "", {"BRAVO CALCADOS", "D'ARC", "ESTRELA"}},
        {"juazeiro do norte", "juazeiro do norte", "CE", {"JUAZEIRENSE"}},
        {"são paulo", "são paulo", "", {"PAULISTA"}},
        {"caucaia", "juazeiro do norte", "CE",
         {"ALFA", "CAUCAIENSE", "BRAVO CALCADOS", "D'ARC", "ESTRELA", "JUAZEIRENSE"}},
        {"são paulo", "são paulo", "CE", {}},
    };
    TFRelCJ dialogo;
    DialogosTeste d;
    d.espera<TFRelCJ>([&](TFRelCJ &f) {
        for (const auto &c : casos) {
            SCOPED_TRACE(c.inicial);
            msgs.limpa();
            // The bounds go through fromUtf8 because of the ã; fromLatin1 would turn its two bytes
            // into two characters and the city would not be found.
            const QList<rel::Documento> docs =
                roda(f, 3, QString::fromUtf8(c.inicial), QString::fromUtf8(c.final), QString::fromLatin1(c.uf));
            if (c.nomes.isEmpty()) {
                EXPECT_TRUE(docs.isEmpty());
                EXPECT_EQ(msgs.unica(), QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
                // A refusal keeps the range, and roda() does not clear a field for an empty bound,
                // so the fields are emptied here.
                f.EdInicial->clear();
                f.EdFinal->clear();
                continue;
            }
            EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();
            ASSERT_EQ(docs.size(), 1);
            EXPECT_EQ(ValoresDe(docs[0], QStringLiteral("QRDBTxtNome")), c.nomes);
        }
        f.BtnAbandonar->click();
    });
    ExecutaModal(dialogo);
}

TEST_F(RelCliente, PessoaFisicaPorFaixaDeCPF)
{
    TFRelCF dialogo;
    DialogosTeste d;
    d.espera<TFRelCF>([&](TFRelCF &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Cliente - Pessoa Física"));
        EXPECT_EQ(f.RGrpTipo.at(2)->text(), QStringLiteral("CPF"));
        f.RGrpTipo.at(2)->click();
        EXPECT_TRUE(f.MEdInicial->isVisibleTo(&f));
        EXPECT_FALSE(f.EdInicial->isVisibleTo(&f));
        // A wrong CPF is refused when the field is left.
        digita(f.MEdInicial, QStringLiteral("52998224724"));
        // The number just typed should end in 25. With the digits 5299822472 the weighted sum for
        // the last check digit is 347, the remainder by 11 is 6, and 11 - 6 gives 5, so a final 4
        // is wrong.
        vaiPara(f.MEdFinal);
        EXPECT_EQ(msgs.unica(), QStringLiteral("CPF inválido."));
        msgs.limpa();
        f.MEdInicial->clear();

        // Both bounds are themselves clients' numbers, so the range must include its ends. By CPF,
        // CAIO comes before ABEL, the reverse of their order by name or code.
        const QList<rel::Documento> docs = roda(f, 2, QStringLiteral("12345678909"), QStringLiteral("52998224725"));
        ASSERT_EQ(docs.size(), 1);
        // BIA's CPF (111...) is below the range.
        EXPECT_EQ(ValoresDe(docs[0], QStringLiteral("QRDBTxtCPF")), (QStringList{CPF_C, CPF_A}));
        EXPECT_EQ(ValoresDe(docs[0], QStringLiteral("QRDBTxtNome")),
                  (QStringList{QStringLiteral("CAIO"), QStringLiteral("ABEL")}));
        EXPECT_TRUE(TextosDe(docs[0]).contains(QStringLiteral("Clientes Pessoa Física")));
        EXPECT_TRUE(msgs.vazio());
        f.BtnAbandonar->click();
    });
    ExecutaModal(dialogo);
}

// The order numbers mean other things in this dialog: 3 is the salesperson's name here but city
// and state in TFRelCJ.
TEST_F(RelCliente, TodosOsClientesMisturadosNaOrdemEscolhida)
{
    TFRelCliente dialogo;
    DialogosTeste d;
    d.espera<TFRelCliente>([&](TFRelCliente &f) {
        EXPECT_EQ(f.BtnRelatorio->text(), QStringLiteral("Relatório"));
        EXPECT_EQ(f.CBoxUF, nullptr);
        EXPECT_TRUE(f.RGrpTipo.at(1)->isChecked());
        EXPECT_TRUE(focado(f.EdInicial));
        QList<rel::Documento> docs = roda(f, 1, QString(), QString());
        ASSERT_EQ(docs.size(), 1);
        EXPECT_EQ(ValoresDe(docs[0], QStringLiteral("QRDBTxtNome")),
                  (QStringList{QStringLiteral("ABEL"), QStringLiteral("ALFA"), QStringLiteral("BIA"),
                               QStringLiteral("BRAVO CALCADOS"), QStringLiteral("CAIO"), QStringLiteral("CHARLIE"),
                               QStringLiteral("D'ARC")}));
        EXPECT_TRUE(TextosDe(docs[0]).contains(QStringLiteral("Cliente - Pessoa Física e Pessoa Jurídica")));

        // By salesperson's name, then code, name and code.
        docs = roda(f, 3, QStringLiteral("A"), QStringLiteral("BETO"));
        ASSERT_EQ(docs.size(), 1);
        // ANA's clients come first, 50 and 52, then BETO's. Both of his have code 8, so the name
        // decides and ABEL (60) precedes ALFA (51). BIA, CAIO and D'ARC were inserted without a
        // salesperson and fall outside the range.
        EXPECT_EQ(ValoresDe(docs[0], QStringLiteral("QRDBTxtNome")),
                  (QStringList{QStringLiteral("BRAVO CALCADOS"), QStringLiteral("CHARLIE"), QStringLiteral("ABEL"),
                               QStringLiteral("ALFA")}));
        f.BtnAbandonar->click();
    });
    ExecutaModal(dialogo);
}

// A salesperson's name of the column's whole 40 characters prints whole on the client
// reports that show it at the end of a line: the box it is drawn in holds all of it.
TEST_F(RelCliente, VendedorDeQuarentaLetrasInteiroNaPagina)
{
    const QString vendedor = QStringLiteral("JOSÉ RAIMUNDO CAVALCANTE BEZERRA DE LIMA");
    ASSERT_EQ(vendedor.size(), 40);
    executa(QStringLiteral("update CLIENTE set VEND = '%1' where CODIGO = 50").arg(vendedor));
    // Each item of the salesperson's name that does not fit its box.
    const auto cortados = [](const rel::Documento &doc) {
        QStringList r;
        // The zero margins do not matter, as anything but a width problem of this field is
        // filtered out. The space after QRDBTxtVend keeps out fields whose names merely begin that
        // way.
        for (const QString &p : ConferePagina(0, 0, 0, 0).problemas(doc))
            if (p.contains(QStringLiteral("QRDBTxtVend ")) && p.contains(QStringLiteral("largura")))
                r << p;
        return r;
    };
    // The report of a dialog, by salesperson code 7 (legal persons) or name "J" (all).
    const auto relatorio = [](auto dialogo, int ordem, const char *faixa) {
        using Dialogo = std::remove_pointer_t<decltype(dialogo)>;
        // The pointer argument carries just the dialog's type and is not dereferenced; the dialog
        // itself is made here, new for each call.
        Dialogo f0;
        QList<rel::Documento> r;
        DialogosTeste d;
        d.espera<Dialogo>([&](Dialogo &f) {
            r = roda(f, ordem, QString::fromLatin1(faixa), QString::fromLatin1(faixa));
            f.BtnAbandonar->click();
        });
        ExecutaModal(f0);
        return r;
    };
    // Code 7 brings clients 50 and 52, as the update changed the name and not the code. In the
    // second report the range J to J leaves client 50 alone, since ANA and BETO sort before J.
    const QList<rel::Documento> docs = relatorio(static_cast<TFRelCJ *>(nullptr), 4, "7")
                                       + relatorio(static_cast<TFRelCliente *>(nullptr), 3, "J");
    ASSERT_EQ(docs.size(), 2);
    for (const rel::Documento &doc : docs) {
        SCOPED_TRACE(doc.titulo.toStdString());
        EXPECT_TRUE(ValoresDe(doc, QStringLiteral("QRDBTxtVend")).contains(vendedor));
        EXPECT_EQ(cortados(doc), QStringList());
    }
}

} // namespace
