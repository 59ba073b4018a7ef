/*
 * Checks that the data modules are built as the schema catalogue describes and that they behave
 * accordingly on a database. The first tests compare datasets, transactions, statements and event
 * handlers with the catalogue. The next ones open datasets and follow what closing, posting and
 * FechaTransacoes() do to transactions, some of them shared. The rest insert rows through outra(),
 * a second station, open the module's dataset afterwards and compare its calculated fields with
 * results worked out by hand. Module pointers such as FModulePA are globals, and they point to the
 * same objects that ModuloDados::modulos() lists.
 */
#include "test_modulos_comum.h"

#include "core/modulos/calculos.h"
#include "core/schema/catalogo.h"

#include <map>

using namespace vx;
using namespace vx::db;
using vx::teste::ModulosBanco;

namespace {

ModuloDados *moduloPorInstancia(const QString &instancia)
{
    for (ModuloDados *m : ModuloDados::modulos())
        if (m->instancia() == instancia)
            return m;
    return nullptr;
}

// The catalogue writes the row-version conditions with =, which in SQL is not true when both sides
// are null, so a row without a version would match no update or delete. The datasets are expected
// to use "is not distinct from", which takes two nulls as equal. Text without these conditions, an
// empty one included, comes back unchanged. sql is taken by value because replace() edits it in
// place.
QString nulaSegura(QString sql)
{
    sql.replace(QStringLiteral("VERSAOREG = :OLD_VERSAOREG"), QStringLiteral("VERSAOREG is not distinct from :OLD_VERSAOREG"));
    return sql.replace(QStringLiteral("UDHUM = :OLD_UDHUM"), QStringLiteral("UDHUM is not distinct from :OLD_UDHUM"));
}

} // namespace

// Walks the catalogue and not the modules, so an entry that its module does not implement is
// found. For each entry the wiring is checked first, then the statements, and last the dataset is
// opened to see its fields at work.
TEST_F(ModulosBanco, CadaDataSetDoCatalogoEstaNoSeuModuloComSuaTransacaoEAbreComOSelectPadrao)
{
    std::map<QString, int> porModulo;
    for (const schema::Tabela &t : schema::TabelasDoCatalogo()) {
        if (t.modulo.isEmpty())
            continue;
        SCOPED_TRACE(t.dataset.toStdString());
        ModuloDados *m = moduloPorInstancia(t.modulo);
        ASSERT_NE(m, nullptr) << t.modulo.toStdString();
        DataSet *ds = m->dataSet(t.dataset);
        ASSERT_NE(ds, nullptr);
        ++porModulo[t.modulo];
        ASSERT_NE(ds->transacao(), nullptr);
        EXPECT_EQ(ds->transacao()->nome(), t.transacao);
        EXPECT_EQ(ds->transacao(), m->transacao(t.transacao));
        EXPECT_EQ(ds->conexao(), FModule->IBDbMaster);
        EXPECT_EQ(ModuloDados::tabelaDe(ds), &t);
        EXPECT_EQ(ds->textoSql(), t.selectPadrao);
        // Columns that the database fills in by itself, the row version included, have to be read
        // back after an insert, so they are expected in a returning clause in catalogue order.
        QStringList devolvidas;
        for (const schema::Coluna &c : t.colunas)
            if (c.atribuidaPeloBanco || c.versaoDaLinha)
                devolvidas << c.nome;
        // No returning is expected when there is nothing to read back, nor when the table has no
        // insert statement, since the clause cannot stand on its own.
        EXPECT_EQ(ds->insertSql(), schema::SqlInsert(t) + (devolvidas.isEmpty() || schema::SqlInsert(t).isEmpty()
                                                               ? QString()
                                                               : "\nreturning " + devolvidas.join(", ")));
        EXPECT_EQ(ds->refreshSql(), schema::SqlRefresh(t));
        // The modify gives back the row's new version.
        const schema::Coluna *versao = schema::ColunaVersaoDaLinha(t);
        // A modify returns the version alone, and only if the table has one and a modify statement
        // exists. The conditional is in parentheses because + binds more tightly than ?:.
        EXPECT_EQ(ds->modifySql(), nulaSegura(schema::SqlModify(t))
                                       + (versao && !schema::SqlModify(t).isEmpty() ? "\nreturning " + versao->nome : QString()));
        EXPECT_EQ(ds->colunaVersao(), versao ? versao->nome : QString());
        EXPECT_EQ(ds->deleteSql(), nulaSegura(schema::SqlDelete(t)));
        for (const schema::Coluna &c : t.calculadas) {
            Campo *f = ds->procuraCampo(c.nome);
            ASSERT_NE(f, nullptr) << c.nome.toStdString();
            EXPECT_TRUE(f->calculado());
        }
        if (t.selectPadrao.isEmpty())
            continue;
        ASSERT_NO_THROW(ds->open());
        EXPECT_TRUE(ds->active());
        EXPECT_TRUE(ds->transacao()->ativa());
        // Captions and display patterns of the catalogue reach the fields.
        for (const schema::Coluna &c : t.colunas) {
            if (Campo *f = ds->procuraCampo(c.nome)) {
                // A column without a caption in the catalogue puts no demand on the field's
                // caption, whereas the display pattern has to match even when it is empty.
                if (!c.rotulo.isEmpty()) {
                    EXPECT_EQ(f->rotulo(), c.rotulo) << c.nome.toStdString();
                }
                EXPECT_EQ(f->displayFormat(), c.exibicao) << c.nome.toStdString();
            }
        }
        ds->close();
        EXPECT_FALSE(ds->transacao()->ativa());
    }
    // The counts add up to 100. With the scratch dataset, which is not in the catalogue, that
    // makes the 101 expected in EventosLigadosPorConjuntoDeDados, so a new dataset changes both
    // numbers.
    const std::map<QString, int> esperado{{"FModule", 9},     {"FModulePA", 26}, {"FModulePA2", 17}, {"FModuleDoc", 15},
                                          {"FModuleSif", 19}, {"FModuleMP", 10}, {"FModuleMD", 4}};
    EXPECT_EQ(porModulo, esperado);
    // Plus the scratch dataset, on its own transaction, without statements.
    EXPECT_EQ(FModule->dataSets().size(), 10u);
    EXPECT_EQ(FModule->IBDSMaiorValor->transacao(), FModule->IBTrMaiorValor);
    EXPECT_TRUE(FModule->IBDSMaiorValor->textoSql().isEmpty());
    EXPECT_TRUE(FModule->IBDSMaiorValor->insertSql().isEmpty());
    EXPECT_TRUE(FModule->IBDSMaiorValor->modifySql().isEmpty());
}

TEST_F(ModulosBanco, MembrosNomeadosEInstanciasDoProcesso)
{
    // The member and the lookup by name must give the same object, or a handler set through one
    // would be missed through the other.
    EXPECT_EQ(FModulePA->IBDSCliente, FModulePA->dataSet("IBDSCliente"));
    EXPECT_EQ(FModulePA->IBDSTamanho->nome(), QStringLiteral("IBDSTamanho"));
    EXPECT_EQ(FModulePA2->IBDSTabela, FModulePA2->dataSet("IBDSTabela"));
    EXPECT_EQ(FModuleDoc->IBDSRecTroca->transacao(), FModuleDoc->IBTrRecTroca);
    EXPECT_EQ(FModuleSif->IBDSMunic->transacao(), FModuleSif->IBTrMunic);
    EXPECT_EQ(FModuleMP->IBDSMPInvent->transacao(), FModuleMP->IBTrMPInvent);
    EXPECT_EQ(FModuleMD->IBDSMDEstoque->transacao(), FModuleMD->IBTrMDEstoque);
    EXPECT_EQ(FModule->IBDSControle->transacao(), FModule->IBTrControle);
    // The shared pair, and the transaction that no dataset uses.
    EXPECT_EQ(FModulePA->IBDSCliente->transacao(), FModulePA->IBTrFuncion);
    EXPECT_EQ(FModulePA->IBDSFuncion->transacao(), FModulePA->IBTrFuncion);
    // Has to exist, so that the loop compares with a real transaction and not with nullptr, which
    // would differ from that of any dataset.
    ASSERT_NE(FModulePA->IBTrCliente, nullptr);
    for (DataSet *d : FModulePA->dataSets())
        EXPECT_NE(d->transacao(), FModulePA->IBTrCliente) << d->nome().toStdString();
    EXPECT_EQ(ModuloDados::doDataSet(FModuleSif->IBDSUnid), FModuleSif);
    EXPECT_EQ(ModuloDados::modulos().size(), 7u);

    // One call creates them, one destroys them.
    CriaModulos();   // already there: nothing changes
    EXPECT_EQ(ModuloDados::modulos().size(), 7u);
    // Pointers into the modules taken before this call are no longer valid, so the lines below go
    // back to the globals.
    DestroiModulos();
    EXPECT_EQ(FModule, nullptr);
    EXPECT_EQ(FModulePA2, nullptr);
    EXPECT_TRUE(ModuloDados::modulos().empty());
    CriaModulos();
    EXPECT_NE(FModuleMD, nullptr);
    EXPECT_FALSE(FModule->IBDbMaster->conectado());
}

// Checks which handlers are attached, not what they do, by comparing each dataset's events with
// the catalogue and with two lists of names. The comparison runs both ways: a handler missing from
// a listed dataset fails, and so does one found on a dataset that is not listed.
TEST_F(ModulosBanco, EventosLigadosPorConjuntoDeDados)
{
    const QStringList comitamAoExcluir{"IBDSControle", "IBDSListagem", "IBDSEmpresa", "IBDSSenha",
                                       "IBDSAcesso",   "IBDSPRNLPT",   "IBDSMovBck",  "IBDSMetaVend"};
    // Having a handler does not mean that a field gets filled: IBDSPAComposEnt is listed, but its
    // handler has nothing to compute for it.
    const QStringList comCalculo{"IBDSGrade",        "IBDSPAEstoque",    "IBDSPAEnt",       "IBDSPASaida",
                                 "IBDSPAPedItem",    "IBDSPAPedItemC",   "IBDSPAPedItemL",  "IBDSPAPedC",
                                 "IBDSPAInvent",     "IBDSPAPedItemD",   "IBDSPAPedItemPCP", "IBDSPACompos",
                                 "IBDSPAComposItem", "IBDSPAComposEnt",  "IBDSMetaCliente", "IBDSRec",
                                 "IBDSRecTroca",     "IBDSPag",          "IBDSMPPedItem",   "IBDSMPPedItemC",
                                 "IBDSMPEstoque",    "IBDSMPEnt",        "IBDSMPSaida",     "IBDSMPInvent",
                                 "IBDSMDInvent"};
    int vistos = 0;
    for (ModuloDados *m : ModuloDados::modulos()) {
        for (DataSet *d : m->dataSets()) {
            SCOPED_TRACE(d->nome().toStdString());
            ++vistos;
            // Null for the scratch dataset, which has no catalogue entry. It is still expected to
            // have beforeOpen and afterClose, but neither afterPost nor the stamping handlers.
            const schema::Tabela *t = ModuloDados::tabelaDe(d);
            EXPECT_TRUE(bool(d->beforeOpen));
            EXPECT_TRUE(bool(d->afterClose));
            EXPECT_EQ(bool(d->afterPost), t != nullptr);
            const bool carimbos = t && t->carimbada;
            EXPECT_EQ(bool(d->afterInsert), carimbos);
            EXPECT_EQ(bool(d->afterEdit), carimbos);
            EXPECT_EQ(bool(d->beforeDelete), carimbos);
            EXPECT_EQ(bool(d->afterDelete), comitamAoExcluir.contains(d->nome()));
            EXPECT_EQ(bool(d->onCalcFields), comCalculo.contains(d->nome()));
        }
    }
    EXPECT_EQ(vistos, 101);
    // Municipalities: open, close and after post only; the main module stamps only the
    // report layouts.
    EXPECT_FALSE(bool(FModuleSif->IBDSMunic->afterInsert));
    EXPECT_FALSE(bool(FModuleSif->IBDSMunic->afterDelete));
    EXPECT_TRUE(bool(FModule->IBDSNewLayout->afterInsert));
    EXPECT_TRUE(bool(FModule->IBDSNewLayoutObject->beforeDelete));
    EXPECT_FALSE(bool(FModule->IBDSSenha->afterEdit));
}

// Opens at least one dataset in each of the seven modules, makes a single call on FModule, and
// checks that the four datasets named in the title keep their transactions while the rest lose
// theirs.
TEST_F(ModulosBanco, FechaTransacoesMantemSoConfiguracaoEmpresaAcessoESenha)
{
    FModule->IBDSControle->open();
    FModule->IBDSEmpresa->open();
    FModule->IBDSSenha->open();
    FModule->IBDSAcesso->setSql(QStringLiteral("select * from ACESSO"));
    FModule->IBDSAcesso->open();
    FModule->IBDSNewLayout->open();
    FModulePA->IBDSCliente->open();
    FModulePA2->IBDSTabela->open();
    FModuleDoc->IBDSRec->open();
    FModuleSif->IBDSMunic->setSql(QStringLiteral("select * from Munic where UF = 'CE'"));
    FModuleSif->IBDSMunic->open();
    FModuleMP->IBDSMPCor->open();
    FModuleMD->IBDSMDEstoque->open();
    EXPECT_EQ(BuscaMaiorValor("Codigo", "Cliente", "", true), QString());   // leaves the scratch dataset open
    // The call above is made for this side effect: an open dataset on IBTrMaiorValor, which
    // FechaTransacoes() has to close like the others.
    EXPECT_TRUE(FModule->IBDSMaiorValor->active());

    FModule->FechaTransacoes();

    for (DataSet *d : {FModule->IBDSControle, FModule->IBDSEmpresa, FModule->IBDSSenha, FModule->IBDSAcesso}) {
        EXPECT_TRUE(d->active()) << d->nome().toStdString();
        EXPECT_TRUE(d->transacao()->ativa()) << d->nome().toStdString();
    }
    // Goes over the transactions and not just the datasets, so that one without a dataset, such as
    // IBTrCliente, is covered as well.
    for (ModuloDados *m : ModuloDados::modulos()) {
        for (Transacao *t : m->transacoes()) {
            if (t == FModule->IBTrControle || t == FModule->IBTrEmpresa || t == FModule->IBTrSenha
                || t == FModule->IBTrAcesso)
                continue;
            EXPECT_FALSE(t->ativa()) << t->nome().toStdString();
        }
        for (DataSet *d : m->dataSets()) {
            // The four kept datasets drop out here because their transaction is active. For the
            // others this shows that none is left open on a transaction that has ended.
            if (!d->transacao()->ativa()) {
                EXPECT_FALSE(d->active()) << d->nome().toStdString();
            }
        }
    }
}

// Both datasets run on IBTrFuncion, so closing either one ends the transaction and takes the other
// down with it. Code that closes one while still reading the other would lose its rows.
TEST_F(ModulosBanco, FecharIBDSFuncionFechaIBDSCliente)
{
    FModulePA->IBDSCliente->open();
    FModulePA->IBDSFuncion->open();
    ASSERT_TRUE(FModulePA->IBTrFuncion->ativa());
    FModulePA->IBDSFuncion->close();
    EXPECT_FALSE(FModulePA->IBDSCliente->active());
    EXPECT_FALSE(FModulePA->IBTrFuncion->ativa());
    EXPECT_FALSE(FModulePA->IBTrCliente->ativa());

    // And the other way round; a post on one commits the transaction both share.
    FModulePA->IBDSFuncion->open();
    FModulePA->IBDSCliente->open();
    FModulePA->IBDSCliente->append();
    FModulePA->IBDSCliente->campo("NOME").setAsString("CLIENTE NOVO");
    FModulePA->IBDSCliente->post();
    // The commit keeps the datasets open: a post on IBDSCliente must not close IBDSFuncion,
    // whereas closing it does.
    EXPECT_TRUE(FModulePA->IBDSFuncion->active());
    EXPECT_EQ(valorNoBanco("select count(*) from CLIENTE where NOME = 'CLIENTE NOVO'").toInt(), 1);
    FModulePA->IBDSCliente->close();
    EXPECT_FALSE(FModulePA->IBDSFuncion->active());
}

// ---------------------------------------------------------------------------------------
// Calculated fields: one table of cases per kind of handler.  Today is 17/05/2024.

namespace {

struct CasoCalculo
{
    const char *nome;
    QString insercao;                           // the row, inserted by the other station
    std::vector<std::pair<const char *, QVariant>> esperado;   // field -> value (null: empty)
};

// Takes the decimal comma, as in "6,5", while the SQL texts in these tests use the point.
Fixo fx(const char *s)
{
    return Fixo::deTexto(QString::fromLatin1(s));
}

// The type of the expected value picks the comparison: none means an empty field, then Fixo,
// integer, and text for the rest. A field must also be marked as calculated, so a stored column of
// the same name does not pass. ds has to be on the row to check, and fields that are not listed
// are not looked at.
void confereCampos(DataSet *ds, const CasoCalculo &c)
{
    for (const auto &[campo, valor] : c.esperado) {
        SCOPED_TRACE(campo);
        const Campo &f = ds->campo(QString::fromLatin1(campo));
        EXPECT_TRUE(f.calculado());
        if (valor.isNull()) {
            EXPECT_TRUE(f.isNull()) << f.asString().toStdString();
        } else if (valor.typeId() == QMetaType::fromType<Fixo>().id()) {
            EXPECT_EQ(f.asFixo(), valor.value<Fixo>()) << f.asString().toStdString();
        } else if (valor.typeId() == QMetaType::Int) {
            EXPECT_EQ(f.asInteger(), valor.toInt());
        } else {
            EXPECT_EQ(f.asString(), valor.toString());
        }
    }
}

} // namespace

// Runs three kinds of row through five order-item datasets, then the raw-material, grid and stock
// datasets, and last a change in edit mode. QtTotal is the sum of the QT columns, and VrTotal is
// that sum times VRLIQ.
TEST_F(ModulosBanco, CamposCalculadosDosItensDePedidoEDasGrades)
{
    // Code 001 has a name in COR, 004 is there but blank, and 002 is in CORGRADE alone. These are
    // the three ways the field Cor is worked out below.
    outra().executa("insert into COR (CODIGO, TIPO, FLAG) values ('001', 'AZUL', 1)");
    outra().executa("insert into COR (CODIGO, TIPO, FLAG) values ('004', '   ', 1)");
    outra().executa("insert into CORGRADE (CODIGO, GRADE, TIPO, FLAG) values ('002', 'G1', 'AZUL/BRANCO', 1)");
    outra().executa("insert into CORGRADE (CODIGO, GRADE, TIPO, FLAG) values ('004', 'G1', 'GRADE 4', 1)");
    outra().executa("insert into TIPCALC (CODIGO, TIPO, FLAG) values ('T1', 'COURO', 1)");

    // Zero as a value, which is not the same as an empty field: a sum over empty columns has to
    // give 0.
    const QVariant V = QVariant::fromValue(Fixo());
    auto F = [](const char *s) { return QVariant::fromValue(fx(s)); };
    struct CasoItem
    {
        const char *nome;
        const char *colunas;   // besides VRLIQ
        const char *valores;
        const char *vrLiq;     // nullptr: empty
        std::vector<std::pair<const char *, QVariant>> esperado;
    };
    // First case: 2 + 3.5 + 1 = 6.5, and 6.5 times 10.1234 = 65.8021. Second: 002 is not in COR,
    // so the name comes from CORGRADE. Third: the three spaces that COR holds for 004 count as no
    // name, so CORGRADE supplies GRADE 4, and with no quantities and no VRLIQ both totals are 0.
    const std::vector<CasoItem> itens = {
        {"soma e valor, cor do cadastro", "CODPED, CODCOR, CODTIPO, GRADE, QT1, QT2, QT15", "'P1', '001', 'T1', 'G1', 2, 3.5, 1",
         "10.1234", {{"QtTotal", F("6,5")}, {"VrTotal", F("65,8021")}, {"Cor", "AZUL"}}},
        {"cor da grade quando a cor não existe", "CODPED, CODCOR, CODTIPO, GRADE, QT1", "'P2', '002', 'T1', 'G1', 1", "2",
         {{"QtTotal", F("1")}, {"VrTotal", F("2")}, {"Cor", "AZUL/BRANCO"}}},
        {"cor em branco cede à grade; vazios valem zero", "CODPED, CODCOR, CODTIPO, GRADE", "'P3', '004', 'T1', 'G1'", nullptr,
         {{"QtTotal", V}, {"VrTotal", V}, {"Cor", "GRADE 4"}}},
    };
    struct Alvo
    {
        DataSet *ds;
        const char *tabela;
        bool valor;
    };
    const Alvo alvos[] = {{FModulePA->IBDSPAPedItem, "PAPEDITEM", true},
                          {FModulePA->IBDSPAPedItemC, "PAPEDITEMC", true},
                          {FModulePA->IBDSPAPedItemL, "PAPEDITEML", true},
                          {FModulePA2->IBDSPAPedItemD, "PAPEDITEMD", true},
                          {FModulePA2->IBDSPAPedItemPCP, "PAPEDITEMPCP", false}};
    for (const Alvo &a : alvos) {
        SCOPED_TRACE(a.tabela);
        for (const CasoItem &c : itens) {
            SCOPED_TRACE(c.nome);
            // Leaves the case's row as the only one in the table, which the check on recordCount()
            // and confereCampos() rely on.
            outra().executa(QStringLiteral("delete from ") + a.tabela);
            QString colunas = QString::fromLatin1(c.colunas);
            QString valores = QString::fromLatin1(c.valores);
            if (a.valor && c.vrLiq) {
                colunas += ", VRLIQ";
                valores += QStringLiteral(", ") + c.vrLiq;
            }
            outra().executa(QStringLiteral("insert into %1 (%2, FLAG) values (%3, 1)").arg(a.tabela, colunas, valores));
            // The row was written by another station, so the dataset is closed and opened again to
            // read it.
            a.ds->close();
            a.ds->open();
            ASSERT_EQ(a.ds->recordCount(), 1);
            CasoCalculo k{c.nome, QString(), c.esperado};
            if (!a.valor) {
                // remove_if moves the kept entries forward and erase cuts off the tail. It works
                // on the copy in k, as the case still serves the other tables. QByteArray makes ==
                // compare the texts, where two const char pointers would compare addresses.
                k.esperado.erase(std::remove_if(k.esperado.begin(), k.esperado.end(),
                                                [](const auto &p) { return QByteArray(p.first) == "VrTotal"; }),
                                 k.esperado.end());
                EXPECT_EQ(a.ds->procuraCampo("VrTotal"), nullptr);
            }
            confereCampos(a.ds, k);
        }
    }

    // Raw-material order items: quantity and value, no colour rule.
    outra().executa("insert into MPPEDITEM (CODPED, CODCOR, CODTIPO, QT1, QT9, VRLIQ, FLAG) values ('M1', 1, 1, 1.25, 2, 3, 1)");
    FModuleMP->IBDSMPPedItem->open();
    confereCampos(FModuleMP->IBDSMPPedItem, {"mp", "", {{"QtTotal", F("3,25")}, {"VrTotal", F("9,75")}}});

    // Grids and stock: the quantity alone; empty quantities count as 0.
    outra().executa("insert into GRADE (CODIGO, QT1, QT3, QT14, FLAG) values ('G1', 1, 2.5, 0.0001, 1)");
    FModulePA->IBDSGrade->open();
    confereCampos(FModulePA->IBDSGrade, {"grade", "", {{"QtTotal", F("3,5001")}}});
    outra().executa("insert into PAESTOQUE (CODPROD, CODCOR, CODTIPO, FLAG) values ('X', '001', 'T1', 1)");
    FModulePA->IBDSPAEstoque->open();
    confereCampos(FModulePA->IBDSPAEstoque, {"estoque vazio", "", {{"QtTotal", V}}});
    outra().executa("insert into MPESTOQUE (CODPROD, CODCOR, CODTIPO, QT2, FLAG) values ('Y', 1, 1, 7, 1)");
    FModuleMP->IBDSMPEstoque->open();
    confereCampos(FModuleMP->IBDSMPEstoque, {"estoque mp", "", {{"QtTotal", F("7")}}});

    // A change in edit recomputes at once.
    DataSet *g = FModulePA->IBDSGrade;
    // QT15 was empty and becomes 10, so the total goes from 3.5001 to 13.5001 before any post.
    // cancel() has to bring back the calculated field along with the stored one.
    g->edit();
    g->campo("QT15").setAsFixo(fx("10"));
    EXPECT_EQ(g->campo("QtTotal").asFixo(), fx("13,5001"));
    g->cancel();
    EXPECT_EQ(g->campo("QtTotal").asFixo(), fx("3,5001"));
}

TEST_F(ModulosBanco, CamposCalculadosDeConfirmacaoComposicaoCompetenciaEInventario)
{
    auto F = [](const char *s) { return QVariant::fromValue(fx(s)); };
    struct Caso
    {
        DataSet *ds;
        CasoCalculo c;
    };
    // Confirmation: 3 times 2.5 = 7.5, and 100.5 + 7.5 = 108. Composition: 1.2345 times 2.3333 =
    // 2.88045885, rounded to 2.8805 at four places. Inventory is rounded to two places: 3 times
    // 1.005 = 3.015 becomes 3.02. Periods are stored year first, so 202312 reads 12/2023. Missing
    // quantities and values count as 0, and a missing SCompet period gives an empty text.
    const std::vector<Caso> casos = {
        {FModulePA->IBDSPAPedC,
         {"confirmação", "insert into PAPEDC (CODIGO, VRLIQ, QTEXP, VREXP, FLAG) values ('C1', 100.5, 3, 2.5, 1)",
          {{"VrExpTtl", F("7,5")}, {"VrFinal", F("108")}}}},
        {FModulePA->IBDSPAPedC,
         {"confirmação sem expedição", "insert into PAPEDC (CODIGO, VRLIQ, FLAG) values ('C2', 10, 1)",
          {{"VrExpTtl", F("0")}, {"VrFinal", F("10")}}}},
        {FModulePA2->IBDSPACompos,
         {"composição, produto a quatro casas",
          "insert into PACOMPOS (CODPROD, CODCOR, CODTIPO, QUANT, VRUNIT, FLAG) values ('A', '1', '1', 1.2345, 2.3333, 1)",
          {{"VrTotal", F("2,8805")}}}},
        {FModulePA2->IBDSPAComposItem,
         {"item da composição",
          "insert into PACOMPOSITEM (CODPROD, CODCOR, CODTIPO, QUANT, VRUNIT, FLAG) values ('A', 1, 1, 4, 0.25, 1)",
          {{"VrTotal", F("1")}}}},
        {FModulePA2->IBDSMetaCliente,
         {"competência mês/ano", "insert into METACLIENTE (CODCLIENTE, COMPET, FLAG) values (1, '202405', 1)",
          {{"SCompet", "05/2024"}}}},
        {FModulePA2->IBDSMetaCliente,
         {"competência vazia", "insert into METACLIENTE (CODCLIENTE, FLAG) values (1, 1)", {{"SCompet", QStringLiteral("")}}}},
        {FModulePA->IBDSPAInvent,
         {"inventário: meio centavo arredonda para cima",
          "insert into PAINVENT (PERIODO, CODPROD, QUANT, VALOR, FLAG) values ('202312', 'A', 3, 1.005, 1)",
          {{"Compet", "12/2023"}, {"VrTotal", F("3,02")}}}},
        {FModuleMP->IBDSMPInvent,
         {"inventário mp", "insert into MPINVENT (PERIODO, CODPROD, QUANT, VALOR, FLAG) values ('202401', 'B', 2.5, 4.444, 1)",
          {{"Compet", "01/2024"}, {"VrTotal", F("11,11")}}}},
        {FModuleMD->IBDSMDInvent,
         {"inventário md sem valores", "insert into MDINVENT (PERIODO, CODPROD, FLAG) values ('202402', 'C', 1)",
          {{"Compet", "02/2024"}, {"VrTotal", F("0")}}}},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.c.nome);
        const QString tabela = ModuloDados::tabelaDe(k.ds)->nome;
        outra().executa(QStringLiteral("delete from ") + tabela);
        outra().executa(k.c.insercao);
        // IBDSPAPedC and IBDSMetaCliente serve two cases in a row and are still open from the
        // first, so the dataset is closed before it is read again.
        k.ds->close();
        k.ds->open();
        ASSERT_EQ(k.ds->recordCount(), 1);
        confereCampos(k.ds, k.c);
    }
    // The entries of the bills of raw material share the handler and have nothing to compute.
    outra().executa("insert into PACOMPOSENT (CODPROD, FLAG) values ('A', 1)");
    FModulePA2->IBDSPAComposEnt->open();
    EXPECT_EQ(FModulePA2->IBDSPAComposEnt->recordCount(), 1);
}

// Puts each case into REC, PAG and RECTROCA and compares the days late, the due-date text and the
// remaining value. The three tables do not agree on a paid document, so a case carries separate
// results for them. Except for PAG, a second pass repeats the calculation without the due-date
// text.
TEST_F(ModulosBanco, CamposCalculadosDeReceberEPagar)
{
    // Today is 17/05/2024.  Exchanges (RECTROCA) have no Baixa column: their Baixa is a
    // calculated field that nothing fills, so they are always computed as open.
    const QVariant nulo;
    auto F = [](const char *s) { return QVariant::fromValue(fx(s)); };
    struct Caso
    {
        const char *nome;
        const char *dtDoc, *dtVenc, *baixa, *valor, *vrConta;
        QVariant atraso;
        const char *sDtVenc;
        // The two differ for the paid document: the receivable shows 0 as the rest, while the
        // payable leaves the field empty.
        QVariant restoReceber, restoPagar;
        QVariant atrasoAberto, restoAberto;   // the same row when open (RECTROCA)
    };
    // Due on 16/05 is 1 day late on 17/05, with 100 - 30.55 = 69.45 left. Due today is not late,
    // and Atraso is empty, not 0. When document and due date are equal the text is C/Apres, and
    // the days still count from that date: 17/04 gives 30. The paid row has no delay, but taken as
    // an open exchange it has 28 + 31 + 30 + 17 = 106 days from 01/02, February 2024 having 29
    // days.
    const Caso casos[] = {
        {"vencido ontem", "2024-05-01", "2024-05-16", "Não", "100", "30.55", 1, "16/05/24", F("69,45"), F("69,45"), 1, F("69,45")},
        {"vence hoje", "2024-05-01", "2024-05-17", "Não", "100", "0", nulo, "17/05/24", F("100"), F("100"), nulo, F("100")},
        {"à apresentação, 30 dias", "2024-04-17", "2024-04-17", "Não", "50", nullptr, 30, "C/Apres", F("50"), F("50"), 30, F("50")},
        {"pago", "2024-01-01", "2024-02-01", "Sim", "100", "100", nulo, "01/02/24", F("0"), nulo, 106, F("0")},
        {"sem vencimento nem valores", "2024-01-01", nullptr, nullptr, nullptr, nullptr, nulo, "", F("0"), F("0"), nulo, F("0")},
    };
    auto data = [](const char *s) { return s ? QVariant(QDate::fromString(QString::fromLatin1(s), Qt::ISODate)) : QVariant(); };
    auto texto = [](const char *s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        for (const char *tabela : {"REC", "PAG", "RECTROCA"}) {
            SCOPED_TRACE(tabela);
            const QByteArray t(tabela);
            outra().executa(QStringLiteral("delete from %1").arg(tabela));
            if (t == "RECTROCA")
                outra().executa("insert into RECTROCA (CODIGO, DTDOC, DTVENC, VALOR, VRCONTA, FLAG) values ('1', ?, ?, ?, ?, 1)",
                                {data(c.dtDoc), data(c.dtVenc), texto(c.valor), texto(c.vrConta)});
            else
                outra().executa(QStringLiteral("insert into %1 (CODIGO, DTDOC, DTVENC, VALOR, VRCONTA, BAIXA, FLAG) "
                                               "values ('1', ?, ?, ?, ?, ?, 1)").arg(tabela),
                                {data(c.dtDoc), data(c.dtVenc), texto(c.valor), texto(c.vrConta), texto(c.baixa)});
            DataSet *ds = t == "REC" ? FModuleDoc->IBDSRec : t == "PAG" ? FModuleDoc->IBDSPag : FModuleDoc->IBDSRecTroca;
            ds->close();
            ds->open();
            ASSERT_EQ(ds->recordCount(), 1);
            // Exchanges take the open results even when the case is marked as paid, since c.baixa
            // is not inserted for them.
            const QVariant atraso = t == "RECTROCA" ? c.atrasoAberto : c.atraso;
            const QVariant resto = t == "RECTROCA" ? c.restoAberto : t == "REC" ? c.restoReceber : c.restoPagar;
            if (atraso.isNull())
                EXPECT_TRUE(ds->campo("Atraso").isNull()) << ds->campo("Atraso").asString().toStdString();
            else
                EXPECT_EQ(ds->campo("Atraso").asInteger(), atraso.toInt());
            if (t == "PAG")
                EXPECT_EQ(ds->procuraCampo("SDtVenc"), nullptr);
            else
                EXPECT_EQ(ds->campo("SDtVenc").asString(), QString::fromLatin1(c.sDtVenc));
            if (resto.isNull())
                EXPECT_TRUE(ds->campo("VrRestCalc").isNull()) << ds->campo("VrRestCalc").asString().toStdString();
            else
                EXPECT_EQ(ds->campo("VrRestCalc").asFixo(), resto.value<Fixo>()) << ds->campo("VrRestCalc").asString().toStdString();
            if (t == "PAG")
                continue;
            // Read again, worked out without the due date's text: SDtVenc stays empty and
            // the other two come out the same.
            const QString atrasoAntes = ds->campo("Atraso").asString(), restoAntes = ds->campo("VrRestCalc").asString();
            // Kept so that it can be put back at the end of the turn. The dataset belongs to the
            // module and would otherwise go on with the replacement in the next case.
            const auto calculo = ds->onCalcFields;
            ds->onCalcFields = [](DataSet &d) { calculos::CalculaDocumento(d, true, false); };
            ds->close();
            ds->open();
            // Tested for null and not for an empty text, because the first pass already expects an
            // empty text when there is no due date.
            EXPECT_TRUE(ds->campo("SDtVenc").isNull()) << ds->campo("SDtVenc").asString().toStdString();
            EXPECT_EQ(ds->campo("Atraso").asString(), atrasoAntes);
            EXPECT_EQ(ds->campo("VrRestCalc").asString(), restoAntes);
            ds->onCalcFields = calculo;
        }
    }
}
