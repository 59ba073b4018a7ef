// The party list reports: the dialogs' selects (ranges, order, kind, state), their refusals
// and messages, and what the reports print, read on the page model of each preview.

#include "test_fornecfunc_apoio.h"

#include "core/db/tabela_memoria.h"
#include "core/menus/registro_formularios.h"
#include "parties/rel_partes_dialogos.h"
#include "parties/rel_partes_fornecref.h"
#include "parties/rel_partes_relatorios.h"
#include "reporting/TFRPadrao.h"
#include "reporting/base/registro_relatorios.h"
#include "reporting/relatorio.h"
#include "support/captura_previa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include "parties/rel_cliente.h"
#include "support/confere_pagina.h"
#include "support/valores_longos.h"

using namespace vx;
using vx::teste::CapturaPrevia;
using vx::teste::DialogosTeste;

namespace {

// Both helpers write plain rows straight into the tables, so the tests choose codes, names and the
// deleted state (3) themselves. The other columns get fixed values that the tests later look for
// on the page.
class RelPartes : public vx::teste::FornecFuncBanco {
protected:
    void funcionario(int codigo, const QString &nome, int flag = 1)
    {
        // The fixed values reach the page formatted: 1500.5 as 1.500,50, the commissions 3 and 1.5
        // together as 3,00 / 1,50, and the birth date 1985-03-15 as 15/03/85.
        executa(QStringLiteral("insert into FUNCION (CODIGO, NOME, FLAG, CARGO, SALARIO, COMISS1, COMISS2, DTNASC, CTPSNUM) "
                               "values (?, ?, ?, 'Vendedor(a)', 1500.5, 3, 1.5, '1985-03-15', '12345')"),
                {codigo, nome, flag});
    }
    void fornecedor(int codigo, const QString &nome, bool pj, const QString &cidade, const QString &uf, int flag = 1)
    {
        // pj decides which documents are filled: a legal person gets the CNPJ and a CGF, a natural
        // person the CPF and an IDENT, and the other two stay null. CGF and IDENT end in the
        // supplier's code, as in CGF-1 or ID-5, which ties a printed value to its row.
        executa(QStringLiteral("insert into FORNEC (CODIGO, NOME, PJ, CIDADE, UF, FLAG, CNPJ, CPF, CGF, IDENT, FANT, CONT1) "
                               "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'FANTASIA', 'CONTATO')"),
                {codigo, nome, pj ? QStringLiteral("Sim") : QStringLiteral("Não"), cidade, uf, flag,
                 pj ? QStringLiteral("11.222.333/0001-81") : QString(), pj ? QString() : QStringLiteral("529.982.247-25"),
                 pj ? QStringLiteral("CGF-") + QString::number(codigo) : QString(),
                 pj ? QString() : QStringLiteral("ID-") + QString::number(codigo)});
    }
};

TEST_F(RelPartes, FuncionariosPorCodigoOuNome)
{
    funcionario(1, QStringLiteral("BRUNO"));
    funcionario(2, QStringLiteral("CARLA"));
    funcionario(3, QStringLiteral("ANA"));
    funcionario(4, QStringLiteral("CAIO"), 3);  // deleted
    funcionario(5, QStringLiteral("DAVI"));
    // The table lives outside the script because it is read twice: to drive the dialog, and after
    // it closes to check the documents. Each case yields one preview, so case i matches document
    // i. Codes 2 to 5 give CARLA, ANA and DAVI, since CAIO (4) is deleted.
    struct Caso {
        bool porCodigo;
        const char *inicial, *final;
        QStringList nomes;
    } casos[] = {
        {true, "2", "5", {"CARLA", "ANA", "DAVI"}},
        {true, "", "2", {"BRUNO", "CARLA"}},
        // "A" to "C" takes every name that begins with C.
        {false, "a", "c", {"ANA", "BRUNO", "CARLA"}},
        {false, "b", "", {"BRUNO", "CARLA", "DAVI"}},
    };
    TFRelFunc form;
    CapturaPrevia captura;
    DialogosTeste d;
    d.espera<TFRelFunc>([&](TFRelFunc &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Funcionário"));
        EXPECT_TRUE(f.RBtnCodigo->isChecked());
        EXPECT_EQ(f.GrpBoxFaixa->title(), QStringLiteral("Código"));
        for (const Caso &c : casos) {
            (c.porCodigo ? f.RBtnCodigo : f.RBtnNome)->click();
            EXPECT_EQ(f.GrpBoxFaixa->title(), c.porCodigo ? QStringLiteral("Código") : QStringLiteral("Nome"));
            // An empty text leaves that end of the range open.
            digita(f.EdInicial, QString::fromLatin1(c.inicial));
            digita(f.EdFinal, QString::fromLatin1(c.final));
            // The preview is collected in captura while the dialog stays open. Printing then
            // resets the dialog, which is why each pass chooses its mode again.
            f.BtnRelatorio->click();
            // Back to the start: by code, the range empty.
            EXPECT_TRUE(f.RBtnCodigo->isChecked());
            EXPECT_TRUE(f.EdInicial->text().isEmpty());
        }
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(captura.documentos.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(captura.textos(QStringLiteral("QRDBTxtNome"), i), casos[i].nomes);
    }
    // What each block prints.
    const QStringList textos = captura.todos(0);
    for (const char *t : {"Relatório de Funcionários", "Código", "Nome", "Estado Civil", "Cônjuge", "Dt. Nasc.",
                          "15/03/85", "Carteira de Trabalho", "Número", "12345", "Salário", "1.500,50", "Comissão",
                          "3,00 / 1,50", "Cargo", "Vendedor(a)", "Dt. Adm.", "Qt. Filhos", "Obs."})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
}

// Three refusals, none of which may reach a preview: the capture has to be empty at the end.
TEST_F(RelPartes, FuncionariosRecusas)
{
    funcionario(1, QStringLiteral("BRUNO"));
    TFRelFunc form;
    CapturaPrevia captura;
    DialogosTeste d;
    d.espera<TFRelFunc>([&](TFRelFunc &f) {
        digita(f.EdInicial, QStringLiteral("1x"));
        vaiPara(f.EdFinal);
        EXPECT_EQ(msgs.unica(), QStringLiteral("O número informado não é um inteiro válido."));
        EXPECT_TRUE(f.EdInicial->hasFocus());
        // Nothing in the range: the message, the range kept.
        msgs.limpa();
        f.RBtnNome->click();
        digita(f.EdInicial, QStringLiteral("X"));
        f.BtnRelatorio->click();
        EXPECT_EQ(msgs.unica(), QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
        EXPECT_EQ(msgs.mensagens().value(0).tipo, TipoMsg::Informacao);
        EXPECT_EQ(f.EdInicial->text(), QStringLiteral("X"));
        EXPECT_TRUE(f.RBtnNome->isChecked());
        // An apostrophe is a character like any other.
        msgs.limpa();
        // BRUNO sorts before D'A, so the expected answer is the ordinary message for an empty
        // range. A bound pasted unescaped into the SQL would break the statement at the apostrophe
        // instead.
        f.EdInicial->setText(QStringLiteral("D'A"));
        f.BtnRelatorio->click();
        EXPECT_EQ(msgs.unica(), QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    EXPECT_TRUE(captura.documentos.isEmpty());
}

TEST_F(RelPartes, CargosEmDuasColunas)
{
    // Codes 2 to 120 make 119 rows, zero-padded so that text order equals number order; unpadded,
    // CARGO 10 would come before CARGO 2. Deleting CARGO 050 leaves 118, and the Vendedor(a)
    // already in the table brings the list back to 119.
    for (int i = 2; i <= 120; ++i)
        executa(QStringLiteral("insert into CARGO (CODIGO, NOME, FLAG) values (?, ?, 1)"),
                {i, QStringLiteral("CARGO %1").arg(i, 3, 10, QLatin1Char('0'))});
    executa(QStringLiteral("update CARGO set FLAG = 3 where CODIGO = 50"));
    TFRelCargo form;
    CapturaPrevia captura;
    DialogosTeste d;
    d.espera<TFRelCargo>([&](TFRelCargo &f) {
        EXPECT_EQ(f.GrpBoxFaixa->title(), QStringLiteral("Descrição do Cargo"));
        // An empty range lists the whole table. The second run, from zz, is refused, so one
        // document is captured in all.
        f.BtnRelatorio->click();
        digita(f.EdInicial, QStringLiteral("zz"));
        f.BtnRelatorio->click();
        EXPECT_EQ(msgs.unica(), QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    ASSERT_EQ(captura.documentos.size(), 1);
    const QStringList nomes = captura.textos(QStringLiteral("QRDBTxtNome"));
    ASSERT_EQ(nomes.size(), 119);
    EXPECT_EQ(nomes.first(), QStringLiteral("CARGO 002"));
    EXPECT_FALSE(nomes.contains(QStringLiteral("CARGO 050")));
    EXPECT_EQ(nomes.last(), QStringLiteral("Vendedor(a)"));
    // The first page fills its first column, then the second one beside it.
    const rel::Pagina &p = captura.documentos[0].paginas[0];
    const QList<rel::ItemPagina> itens = p.itensDe(QStringLiteral("QRDBTxtNome"));
    ASSERT_GT(itens.size(), 2);
    EXPECT_LT(itens.first().ret.left(), itens.last().ret.left());
    // The items come in printing order, so the first one further right than item 0 is the top of
    // the second column. Its index is the number of rows in the first column.
    const auto segunda = std::find_if(itens.cbegin(), itens.cend(),
                                      [&](const rel::ItemPagina &i) { return i.ret.left() > itens.first().ret.left(); });
    ASSERT_NE(segunda, itens.cend());
    // Equal tops show that the second column starts beside the first, not below it.
    EXPECT_DOUBLE_EQ(segunda->ret.top(), itens.first().ret.top());
    EXPECT_GT(segunda - itens.cbegin(), 40);  // after a full first column
    EXPECT_EQ(p.itensDe(QStringLiteral("QRLblNome")).size(), 2);  // a header over each column
    EXPECT_EQ(p.itensDe(QStringLiteral("QRLblNome")).value(0).texto, QStringLiteral("Cargo"));
}

TEST_F(RelPartes, BancosPorNumeroOuNomeEListaVazia)
{
    TFRelBanco form;
    CapturaPrevia captura;
    DialogosTeste d;
    d.espera<TFRelBanco>([&](TFRelBanco &f) {
        EXPECT_TRUE(f.RBtnNome->isChecked());
        f.BtnPesquisar->click();  // no bank yet: previewed all the same
        // ARARA has the higher number and ZEBRA the lower, so the order by name and the order by
        // number are opposites and cannot be mistaken for each other. MICO is deleted and appears
        // in neither.
        executa(QStringLiteral("insert into BANCO (CODIGO, BANCO, FLAG) values ('237', 'ARARA', 1)"));
        executa(QStringLiteral("insert into BANCO (CODIGO, BANCO, FLAG) values ('001', 'ZEBRA', 1)"));
        executa(QStringLiteral("insert into BANCO (CODIGO, BANCO, FLAG) values ('104', 'MICO', 3)"));
        f.BtnPesquisar->click();
        f.RBtnCodigo->click();
        f.BtnPesquisar->click();
        EXPECT_TRUE(f.RBtnNome->isChecked());  // shown afresh
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    EXPECT_TRUE(msgs.vazio());
    // In order: the empty list, the banks by name, the banks by number.
    ASSERT_EQ(captura.documentos.size(), 3);
    EXPECT_TRUE(captura.textos(QStringLiteral("QRDBTxtNome"), 0).isEmpty());
    EXPECT_EQ(captura.textos(QStringLiteral("QRDBTxtNome"), 1), (QStringList{QStringLiteral("ARARA"), QStringLiteral("ZEBRA")}));
    EXPECT_EQ(captura.textos(QStringLiteral("QRDBTxtCodigo"), 2), (QStringList{QStringLiteral("001"), QStringLiteral("237")}));
    EXPECT_TRUE(captura.todos(1).contains(QStringLiteral("Bancos")));
}

TEST_F(RelPartes, FornecedoresPorTipoFaixaECidadeUF)
{
    fornecedor(1, QStringLiteral("ALFA"), true, QStringLiteral("Sobral"), QStringLiteral("CE"));
    fornecedor(2, QStringLiteral("BETA"), true, QStringLiteral("Fortaleza"), QStringLiteral("CE"));
    fornecedor(3, QStringLiteral("CAPA"), true, QStringLiteral("Natal"), QStringLiteral("RN"));
    // Deleted, though its name and state would fit several of the cases below.
    fornecedor(4, QStringLiteral("CASA"), true, QStringLiteral("Crato"), QStringLiteral("CE"), 3);
    // A natural person, who must not appear in the legal persons' report even when the state alone
    // selects.
    fornecedor(5, QStringLiteral("DADO"), false, QStringLiteral("Sobral"), QStringLiteral("CE"));
    fornecedor(6, QStringLiteral("EVA"), true, QStringLiteral("Aracati"), QStringLiteral("CE"));
    // With CE alone the order is by city: EVA in Aracati, BETA in Fortaleza, ALFA in Sobral, the
    // reverse of their names. From f to s Aracati drops out, while Sobral stays because the end
    // takes what begins with s.
    struct Caso {
        // A pointer to member lets the table name a radio button before there is a form; it is
        // applied to f inside the script.
        QRadioButton *DialogoFornec::*modo;
        const char *inicial, *final, *uf;
        QStringList nomes;  // empty: nothing found
    } casos[] = {
        {&DialogoFornec::RBtnNome, "a", "c", "", {"ALFA", "BETA", "CAPA"}},
        {&DialogoFornec::RBtnCodigo, "2", "", "", {"BETA", "CAPA", "EVA"}},
        // The state alone, without a range.
        {&DialogoFornec::RBtnCidade, "", "", "CE", {"EVA", "BETA", "ALFA"}},
        {&DialogoFornec::RBtnCidade, "f", "s", "CE", {"BETA", "ALFA"}},
        {&DialogoFornec::RBtnCidade, "", "", "SP", {}},
    };
    TFRelFornecPJ form;
    CapturaPrevia captura;
    DialogosTeste d;
    d.espera<TFRelFornecPJ>([&](TFRelFornecPJ &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Fornecedor - Pessoa Jurídica"));
        EXPECT_TRUE(f.RBtnNome->isChecked());
        EXPECT_EQ(f.GrpBoxFaixa->title(), QStringLiteral("Razão Social"));
        // The state box belongs to the city mode and stays hidden in the others.
        EXPECT_FALSE(f.CBoxUF->isVisible());
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.inicial);
            msgs.limpa();
            (f.*c.modo)->click();
            EXPECT_EQ(f.CBoxUF->isVisible(), c.modo == &DialogoFornec::RBtnCidade);
            if (c.modo == &DialogoFornec::RBtnCidade) {
                EXPECT_EQ(f.GrpBoxFaixa->title(), QStringLiteral("Cidade - UF"));
                EXPECT_TRUE(f.CBoxUF->currentText().isEmpty());
                f.CBoxUF->setCurrentIndex(f.CBoxUF->findText(QString::fromLatin1(c.uf)));
            }
            digita(f.EdInicial, QString::fromLatin1(c.inicial));
            digita(f.EdFinal, QString::fromLatin1(c.final));
            f.BtnPesquisar->click();
            // The wording ends in "solicitados" here, whereas the employee and job dialogs say
            // "solicitado"; the comparison is exact.
            if (c.nomes.isEmpty())
                EXPECT_EQ(msgs.unica(), QStringLiteral("Não foi encontrado registro com os dados solicitados.  Tente novamente."));
            else
                EXPECT_TRUE(msgs.vazio());
            // This dialog returns to the name mode after a refusal as well, unlike TFRelFunc,
            // which keeps the mode and the range.
            EXPECT_TRUE(f.RBtnNome->isChecked());
        }
        // A state chosen, then another mode: the state no longer filters.
        f.RBtnCidade->click();
        f.CBoxUF->setCurrentIndex(f.CBoxUF->findText(QStringLiteral("RN")));
        f.RBtnCodigo->click();
        // The range is empty, so the four legal persons not deleted are listed. If RN still
        // applied, CAPA would be the one left.
        f.BtnPesquisar->click();
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    // Four of the five cases print, and the run after them makes the fifth document.
    ASSERT_EQ(captura.documentos.size(), 5);
    // Counts documents, not cases: a case that found nothing has no document and must not advance
    // it.
    int doc = 0;
    for (const Caso &c : casos) {
        if (c.nomes.isEmpty())
            continue;
        SCOPED_TRACE(doc);
        EXPECT_EQ(captura.textos(QStringLiteral("QRDBTxtNome"), doc), c.nomes);
        ++doc;
    }
    EXPECT_EQ(captura.textos(QStringLiteral("QRDBTxtNome"), 4).size(), 4);
    const QStringList textos = captura.todos(0);
    for (const char *t : {"Relatório de Fornecedores", "Razão Social", "Nome Fantasia", "FANTASIA", "CNPJ",
                          "11.222.333/0001-81", "CGF", "CGF-1", "Contato 1.", "CONTATO", "Site"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
}

TEST_F(RelPartes, FornecedoresPorCidadeComNomesInteirosDoCadastroDeCidades)
{
    // The cities as the city rule stores them: the names of the city table.
    auto cidade = [this](int codigo) { return texto(QStringLiteral("select CIDADE from MUNIC where CODIGO = ?"), {codigo}); };
    // Checks that the city table is filled and spells its names in capitals before the suppliers
    // are built from it.
    ASSERT_EQ(cidade(2304400), QStringLiteral("FORTALEZA"));
    fornecedor(11, QStringLiteral("ALFA"), true, cidade(2304400), QStringLiteral("CE"));
    fornecedor(12, QStringLiteral("BETA"), true, cidade(2307304), QStringLiteral("CE"));
    fornecedor(13, QStringLiteral("GAMA"), true, cidade(3550308), QStringLiteral("SP"));
    fornecedor(14, QStringLiteral("DELTA"), true, cidade(2303709), QStringLiteral("CE"));
    // Lower and upper case bounds must find the same city. From caucaia to juazeiro do norte the
    // order is by city: DELTA (Caucaia), ALFA (Fortaleza), BETA (Juazeiro do Norte), with GAMA
    // left out in São Paulo. The last case asks for Fortaleza in SP, where there is none.
    struct Caso {
        const char *inicial, *final, *uf;
        QStringList nomes;  // empty: nothing found
    } casos[] = {
        {"fortaleza", "fortaleza", "", {"ALFA"}},
        {"FORTALEZA", "FORTALEZA", "CE", {"ALFA"}},
        {"juazeiro do norte", "juazeiro do norte", "", {"BETA"}},
        {"são paulo", "são paulo", "SP", {"GAMA"}},
        {"caucaia", "juazeiro do norte", "CE", {"DELTA", "ALFA", "BETA"}},
        {"fortaleza", "fortaleza", "SP", {}},
    };
    TFRelFornecPJ form;
    CapturaPrevia captura;
    DialogosTeste d;
    QList<QStringList> achados;
    d.espera<TFRelFornecPJ>([&](TFRelFornecPJ &f) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.inicial);
            msgs.limpa();
            f.RBtnCidade->click();
            f.CBoxUF->setCurrentIndex(f.CBoxUF->findText(QString::fromLatin1(c.uf)));
            digita(f.EdInicial, QString::fromUtf8(c.inicial));
            digita(f.EdFinal, QString::fromUtf8(c.final));
            // The count before the click is also the index the new document will get, so a case
            // that prints nothing needs no separate counter.
            const int antes = captura.documentos.size();
            f.BtnPesquisar->click();
            if (c.nomes.isEmpty()) {
                EXPECT_EQ(msgs.unica(), QStringLiteral("Não foi encontrado registro com os dados solicitados.  Tente novamente."));
                EXPECT_EQ(captura.documentos.size(), antes);
            } else {
                EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();
                ASSERT_EQ(captura.documentos.size(), antes + 1);
                EXPECT_EQ(captura.textos(QStringLiteral("QRDBTxtNome"), antes), c.nomes);
            }
        }
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
}

TEST_F(RelPartes, FornecedoresPessoaFisica)
{
    fornecedor(1, QStringLiteral("ALFA"), true, QStringLiteral("Sobral"), QStringLiteral("CE"));
    fornecedor(5, QStringLiteral("DADO"), false, QStringLiteral("Sobral"), QStringLiteral("CE"));
    TFRelFornecPF form;
    CapturaPrevia captura;
    DialogosTeste d;
    d.espera<TFRelFornecPF>([&](TFRelFornecPF &f) {
        EXPECT_EQ(f.GrpBoxFaixa->title(), QStringLiteral("Nome"));
        // The name mode with an empty range lists the natural persons, here DADO; ALFA is a legal
        // person and stays out.
        f.BtnPesquisar->click();
        // By code the range is checked as it is typed.
        f.RBtnCodigo->click();
        digita(f.EdInicial, QStringLiteral("5a"));
        EXPECT_EQ(msgs.unica(), QStringLiteral("O número informado não é um inteiro válido."));
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    // The run by code was abandoned before printing, so the one document is from the first run.
    ASSERT_EQ(captura.documentos.size(), 1);
    EXPECT_EQ(captura.textos(QStringLiteral("QRDBTxtNome")), QStringList{QStringLiteral("DADO")});
    const QStringList textos = captura.todos();
    for (const char *t : {"CPF", "529.982.247-25", "Identidade", "ID-5", "Cel."})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
}

TEST_F(RelPartes, ReferenciasComerciais)
{
    fornecedor(1, QStringLiteral("ZETA LTDA"), true, QStringLiteral("Sobral"), QStringLiteral("CE"));
    fornecedor(2, QStringLiteral("JOSE"), false, QStringLiteral("Natal"), QStringLiteral("RN"));
    fornecedor(3, QStringLiteral("MEIO"), true, QStringLiteral("Crato"), QStringLiteral("CE"));
    // A row another form left current in the shared dataset is not taken.
    FModulePA->IBDSFornec->setSql(QStringLiteral("select * from Fornec where Codigo = 3"));
    FModulePA->IBDSFornec->open();
    TFRelFornecRef form;
    CapturaPrevia captura;
    DialogosTeste d;
    d.espera<TFRelFornecRef>([&](TFRelFornecRef &f) {
         EXPECT_EQ(f.windowTitle(), QStringLiteral("Referências Comerciais"));
         EXPECT_TRUE(f.CkBoxPJ->isChecked());
         EXPECT_FALSE(f.BtnEliminar->isEnabled());
         f.BtnAcrescentar->click();
         EXPECT_EQ(msgs.unica(), QStringLiteral("Falha na localização do código do fornecedor.\r\rTente novamente!"));
         msgs.limpa();
         // A legal person by code, twice.
         for (int i = 0; i < 2; ++i) {
             digita(f.EdCodFornec, QStringLiteral("1"));
             // Leaving the code field looks the supplier up and fills the name; Acrescentar then
             // adds what was found.
             vaiPara(f.BtnAcrescentar);
             EXPECT_EQ(f.EdNomeFornec->text(), QStringLiteral("ZETA LTDA"));
             f.BtnAcrescentar->click();
         }
         // Two additions of code 1 leave one row: a supplier already in the list is not repeated.
         EXPECT_EQ(CDSFornec()->recordCount(), 1);
         EXPECT_TRUE(f.BtnEliminar->isEnabled());
         // A natural person's code with the box ticked: the list of legal persons.
         digita(f.EdCodFornec, QStringLiteral("2"));
         // JOSE is not a legal person, so the lookup fails and TFFornecLoc opens. The second
         // script below abandons it, and the name stays empty.
         vaiPara(f.BtnAcrescentar);
         EXPECT_TRUE(f.EdNomeFornec->text().isEmpty());
         // The nested dialog took the activation with it; without an active window the focus
         // changes that follow would not reach the fields.
         ASSERT_TRUE(vx::teste::AtivaJanela(&f));
         f.CkBoxPJ->setChecked(false);
         f.EdCodFornec->setFocus(Qt::TabFocusReason);
         f.EdCodFornec->setText(QStringLiteral("2"));
         vaiPara(f.BtnAcrescentar);
         f.BtnAcrescentar->click();
         // Adding ticks the box again, so the legal person with code 3 can be typed next without
         // touching it.
         EXPECT_TRUE(f.CkBoxPJ->isChecked());
         digita(f.EdCodFornec, QStringLiteral("3"));
         vaiPara(f.BtnAcrescentar);
         f.BtnAcrescentar->click();
         ASSERT_EQ(CDSFornec()->recordCount(), 3);
         // Eliminating the current row of the list (the grid's).
         ASSERT_TRUE(CDSFornec()->locate(QStringLiteral("Codigo"), {3}));
         // The answer is queued before the click because the confirmation appears and waits inside
         // it.
         msgs.responde(BotaoMsg::Sim);
         f.BtnEliminar->click();
         EXPECT_EQ(msgs.unica(), QStringLiteral("Nome : MEIO\rCidade : Crato - CE\r\rConfirma Exclusão ?"));
         EXPECT_EQ(CDSFornec()->recordCount(), 2);
         msgs.limpa();
         // One answer per print, taken in order. The question is whether to go on with the same
         // suppliers: Sim keeps the two rows, Nao empties the list, which also disables Eliminar.
         msgs.responde({BotaoMsg::Sim, BotaoMsg::Nao});
         f.BtnRelatorio->click();  // kept
         EXPECT_EQ(CDSFornec()->recordCount(), 2);
         f.BtnRelatorio->click();  // emptied
         EXPECT_EQ(msgs.textos(), (QStringList{QStringLiteral("Deseja continuar com os mesmos fornecedores ?"),
                                               QStringLiteral("Deseja continuar com os mesmos fornecedores ?")}));
         EXPECT_EQ(CDSFornec()->recordCount(), 0);
         EXPECT_FALSE(f.BtnEliminar->isEnabled());
         f.BtnAbandonar->click();
     })
        .espera<TFFornecLoc>([](TFFornecLoc &l) {
            // Reached during the lookup of code 2 above. The flag shows that the list was opened
            // for the kind the ticked box asked for.
            EXPECT_TRUE(l.PessoaJuridica);
            l.BtnAbandonar->click();
        });
    ExecutaModal(form);
    ASSERT_EQ(captura.documentos.size(), 2);
    // In name order, each with its own tax number.
    EXPECT_EQ(captura.textos(QStringLiteral("QRDBTxtNome")), (QStringList{QStringLiteral("JOSE"), QStringLiteral("ZETA LTDA")}));
    // One field serves both kinds: JOSE shows his CPF, ZETA LTDA its CNPJ. ZETA LTDA was added
    // first, so the order is the report's own.
    EXPECT_EQ(captura.textos(QStringLiteral("QRDBTxtCNPJ_CPF")),
              (QStringList{QStringLiteral("529.982.247-25"), QStringLiteral("11.222.333/0001-81")}));
    EXPECT_EQ(captura.textos(QStringLiteral("QRDBTxtCGF_Ident")), (QStringList{QStringLiteral("ID-2"), QStringLiteral("CGF-1")}));
    const QStringList textos = captura.todos();
    for (const char *t : {"Referências Comerciais", "Razão Social", "Nome Fantasia", "Endereço", "Compl.", "CNPJ/CPF",
                          "CGF/Ident.", "e-mail", "Site", "Contato"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
}

TEST_F(RelPartes, FormulariosERelatoriosRegistradosPeloNome)
{
    RegistraFormulariosFornecFunc();
    // The forms by the class names the menu items give.
    for (const char *classe : {"TFFornecInc", "TFFornecFInc", "TFFornecAlt", "TFFornecFAlt", "TFFuncInc", "TFFuncAlt",
                               "TFCargo", "TFBancoInc", "TFTipDoc", "TFRelFunc", "TFRelCargo", "TFRelBanco",
                               "TFRelFornecPJ", "TFRelFornecPF", "TFRelFornecRef"}) {
        SCOPED_TRACE(classe);
        ASSERT_EQ(TipoRegistroDoForm(QString::fromLatin1(classe)), TipoRegistro::Form);
        // The factory is given no parent, so the unique_ptr is the form's owner and destroys it at
        // the end of the pass.
        std::unique_ptr<QDialog> f(FabricaDoForm(QString::fromLatin1(classe))(nullptr, AjustesAbertura{}));
        ASSERT_NE(f, nullptr);
        // className() includes the namespace and gives the base class when Q_OBJECT is missing, so
        // this also shows that the form has its own meta-object.
        EXPECT_EQ(QString::fromLatin1(f->metaObject()->className()), QStringLiteral("vx::") + QString::fromLatin1(classe));
    }
    // The reports by name, for the layout designer.
    for (const char *classe : {"TFRFunc", "TFRCargo", "TFRBanco", "TFRFornecPJ", "TFRFornecPF", "TFRFornecRef"}) {
        SCOPED_TRACE(classe);
        std::unique_ptr<rel::TFRPadraoRel> r(rel::CriaRelatorio(QString::fromLatin1(classe)));
        ASSERT_NE(r, nullptr);
        // classe + 1 skips the leading T: the report TFRFunc must be named FRFunc.
        EXPECT_EQ(r->objectName(), QString::fromLatin1(classe + 1));
    }
}

// Every party list report through its dialog, on two registers whose every field is as long
// as its column (names, addresses, remarks, seven-digit codes, amounts of 9.999.999,99,
// rates of 100 %, December dates): nothing is cut, runs over another text or leaves the page.
TEST_F(RelPartes, ListasComValoresLongosCabemNaPagina)
{
    namespace longo = vx::teste::longo;
    executa(QStringLiteral("update EMPRESA set RAZAOSOC = ?"), {longo::EmpresaLonga()});
    auto insereLongo = [this](const char *tabela, const QVariantMap &dados, int variante) {
        // dados holds the values that may not be arbitrary, such as codes, kinds and rates;
        // LinhaLonga supplies the rest of the row.
        const longo::Linha l = longo::LinhaLonga(QString::fromLatin1(tabela), dados, variante);
        // One marker per column, so markers and bound values agree however many columns a table
        // has.
        QStringList marcas;
        for (int i = 0; i < l.colunas.size(); ++i)
            marcas << QStringLiteral("?");
        // Table and column names cannot be bound as parameters, so they go into the text, while
        // the values are bound. The three-argument arg() replaces in one pass, so a % in an
        // inserted text is left alone.
        executa(QStringLiteral("insert into %1 (%2) values (%3)")
                    .arg(QLatin1String(tabela), l.colunas.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
                l.valores);
    };
    // Two rows per table, so that a long row running over its neighbour can show as well.
    for (int k = 0; k < 2; ++k) {
        // Commissions are rates and children are counted: their longest real values.
        insereLongo("FUNCION", {{"CODIGO", 9999998 + k}, {"CARGO", QStringLiteral("Vendedor(a)")}, {"COMISS1", "100"},
                                {"COMISS2", "100"}, {"QTFILHO", 12}}, k);
        insereLongo("CARGO", {{"CODIGO", 9999998 + k}}, k);
        insereLongo("BANCO", {{"CODIGO", k ? QStringLiteral("237") : QStringLiteral("001")}}, k);
        // k = 0 gives the natural person 9999998 and k = 1 the legal person 9999999; the trade
        // references case below types these same codes.
        insereLongo("FORNEC", {{"CODIGO", 9999998 + k}, {"PJ", k ? QStringLiteral("Sim") : QStringLiteral("Não")}}, k);
        // Legal clients take 9999996 and 9999997, natural ones 9999998 and 9999999, so the codes
        // do not clash in the one table.
        insereLongo("CLIENTE", {{"CODIGO", 9999996 + k}, {"PJ", QStringLiteral("Sim")}}, k);
        insereLongo("CLIENTE", {{"CODIGO", 9999998 + k}, {"PJ", QStringLiteral("Não")}}, k);
    }
    // Each dialog run as the user runs it: the report button, then "Abandonar".
    auto aperta = [](QPushButton *relatorio, QPushButton *abandonar) {
        relatorio->click();
        abandonar->click();
    };
    // The dialogs have different types and button names, so each case wraps its own run in a
    // function. Building the table opens nothing; a dialog opens when the loop below calls
    // executa().
    const struct {
        const char *relatorio;
        std::function<void()> executa;
    } casos[] = {
        {"funcionários", [&] {
             TFRelFunc form;
             DialogosTeste d;
             d.espera<TFRelFunc>([&](TFRelFunc &f) { aperta(f.BtnRelatorio, f.BtnAbandonar); });
             ExecutaModal(form);
         }},
        {"cargos", [&] {
             TFRelCargo form;
             DialogosTeste d;
             d.espera<TFRelCargo>([&](TFRelCargo &f) { aperta(f.BtnRelatorio, f.BtnAbandonar); });
             ExecutaModal(form);
         }},
        {"bancos", [&] {
             TFRelBanco form;
             DialogosTeste d;
             d.espera<TFRelBanco>([&](TFRelBanco &f) { aperta(f.BtnPesquisar, f.BtnAbandonar); });
             ExecutaModal(form);
         }},
        {"fornecedores pessoa jurídica", [&] {
             TFRelFornecPJ form;
             DialogosTeste d;
             d.espera<TFRelFornecPJ>([&](TFRelFornecPJ &f) { aperta(f.BtnPesquisar, f.BtnAbandonar); });
             ExecutaModal(form);
         }},
        {"fornecedores pessoa física", [&] {
             TFRelFornecPF form;
             DialogosTeste d;
             d.espera<TFRelFornecPF>([&](TFRelFornecPF &f) { aperta(f.BtnPesquisar, f.BtnAbandonar); });
             ExecutaModal(form);
         }},
        {"clientes pessoa jurídica", [&] {
             TFRelCJ form;
             DialogosTeste d;
             d.espera<TFRelCJ>([&](TFRelCJ &f) { aperta(f.BtnRelatorio, f.BtnAbandonar); });
             ExecutaModal(form);
         }},
        {"clientes pessoa física", [&] {
             TFRelCF form;
             DialogosTeste d;
             d.espera<TFRelCF>([&](TFRelCF &f) { aperta(f.BtnRelatorio, f.BtnAbandonar); });
             ExecutaModal(form);
         }},
        {"referências comerciais", [&] {
             TFRelFornecRef form;
             DialogosTeste d;
             d.espera<TFRelFornecRef>([&](TFRelFornecRef &f) {
                 // A legal and a natural person, each found by its code.
                 for (const bool pj : {true, false}) {
                     // The box is set on each pass because adding a supplier ticks it again, and
                     // code 9999998 has to be looked up as a natural person.
                     f.CkBoxPJ->setChecked(pj);
                     digita(f.EdCodFornec, QString::number(pj ? 9999999 : 9999998));
                     vaiPara(f.BtnAcrescentar);
                     f.BtnAcrescentar->click();
                 }
                 msgs.responde(BotaoMsg::Nao);
                 f.BtnRelatorio->click();
                 f.BtnAbandonar->click();
             });
             ExecutaModal(form);
         }},
        {"clientes", [&] {
             // Both kinds come together here, so the four long clients share one report.
             TFRelCliente form;
             DialogosTeste d;
             d.espera<TFRelCliente>([&](TFRelCliente &f) { aperta(f.BtnRelatorio, f.BtnAbandonar); });
             ExecutaModal(form);
         }},
    };
    TFRFunc margens;   // the party reports share their margins
    for (const auto &c : casos) {
        SCOPED_TRACE(c.relatorio);
        msgs.limpa();
        // Made anew for each case, so its documents start from none and the count of one below
        // holds per report.
        CapturaPrevia captura;
        c.executa();
        ASSERT_EQ(captura.documentos.size(), 1) << msgs.textos().join(QLatin1Char('|')).toStdString();
        // The page is measured against the margins of TFRFunc; the list has one text per problem,
        // so an empty list means that the whole document fits.
        const QStringList problemas = vx::teste::ConferePagina(margens).problemas(captura.documentos[0]);
        EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
