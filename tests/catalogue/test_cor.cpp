// The colour register and its twin, the trim-colour register: codes filled with zeros,
// adding and renaming, the refusals, the delete with its confirmation, the highest code.

#include "catalogue/cor.h"
#include "catalogue/enf.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/tfmodulepa2.h"
#include "test_cor_comum.h"

#include <QLabel>
#include <QPushButton>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

class CadastroDeCor : public vx::teste::Catalogo {
protected:
    struct Registro {
        const char *nome;
        const char *tabela;
        std::function<CadastroCor *()> cria;
    };
    static QList<Registro> registros()
    {
        return {{"cores", "COR", [] { return new TFCor; }},
                {"cores de enfeite", "ENFCOR", [] { return new TFEnfCorInc; }}};
    }

    // Live rows "code|name" of the table, by code.
    QStringList vivas(const char *tabela)
    {
        return coluna(QStringLiteral("select CODIGO || '|' || TIPO from %1 where FLAG <> 3 order by CODIGO")
                          .arg(QLatin1String(tabela)));
    }

    void abre(CadastroCor &f, std::function<void(CadastroCor &)> passo)
    {
        DialogosTeste d;
        d.espera([&](QDialog &) {
            passo(f);
            f.BtnAbandonar->click();
        });
        ExecutaModal(f);
    }
};


TEST_F(CadastroDeCor, IncluiERenomeiaPeloCodigo)
{
    for (const Registro &r : registros()) {
        SCOPED_TRACE(r.nome);
        msgs.limpa();
        std::unique_ptr<CadastroCor> f(r.cria());
        abre(*f, [&](CadastroCor &f) {
            // With an empty table.
            EXPECT_EQ(f.PnlUltCod->text(), QStringLiteral("Ult. Cód. 000"));
            EXPECT_FALSE(f.BtnGravar->isEnabled());
            EXPECT_TRUE(f.EdCodigo->hasFocus());

            // A new code: filled with zeros, the name empty; typing the name enables saving.
            digita(f.EdCodigo, QStringLiteral("7"));
            sai(f.EdCodigo, f.EdTipo);
            EXPECT_EQ(f.EdCodigo->text(), QStringLiteral("007"));
            EXPECT_TRUE(f.EdTipo->text().isEmpty());
            EXPECT_FALSE(f.BtnGravar->isEnabled());
            digita(f.EdTipo, QStringLiteral("azul"));
            EXPECT_EQ(f.EdTipo->text(), QStringLiteral("AZUL"));
            EXPECT_TRUE(f.BtnGravar->isEnabled());
            f.BtnGravar->click();
            EXPECT_EQ(vivas(r.tabela), QStringList{"007|AZUL"});
            // Shown afresh.
            EXPECT_EQ(f.PnlUltCod->text(), QStringLiteral("Ult. Cód. 007"));
            EXPECT_TRUE(f.EdCodigo->text().isEmpty());
            EXPECT_TRUE(f.EdTipo->text().isEmpty());
            EXPECT_FALSE(f.BtnGravar->isEnabled());
            EXPECT_TRUE(f.EdCodigo->hasFocus());

            digita(f.EdCodigo, QStringLiteral("12"));
            sai(f.EdCodigo, f.EdTipo);
            digita(f.EdTipo, QStringLiteral("VERDE"));
            f.BtnGravar->click();
            EXPECT_EQ(linhasGrade(f.DBGrid1), (QStringList{"007|AZUL", "012|VERDE"}));

            // An existing code shows its name; saving renames that colour.
            digita(f.EdCodigo, QStringLiteral("007"));
            sai(f.EdCodigo, f.EdTipo);
            EXPECT_EQ(f.EdTipo->text(), QStringLiteral("AZUL"));
            digita(f.EdTipo, QStringLiteral("AZUL CLARO"));
            f.BtnGravar->click();
            EXPECT_EQ(f.PnlUltCod->text(), QStringLiteral("Ult. Cód. 012"));
        });
        EXPECT_EQ(vivas(r.tabela), (QStringList{"007|AZUL CLARO", "012|VERDE"}));
        EXPECT_EQ(valorNoBanco(QStringLiteral("select count(*) from %1").arg(QLatin1String(r.tabela))).toInt(), 2);
        // Each save said what it stored.
        EXPECT_EQ(msgs.textos(), (QStringList{"Cor : 007 - AZUL\r\rRegistro gravado.", "Cor : 012 - VERDE\r\rRegistro gravado.",
                                              "Cor : 007 - AZUL CLARO\r\rRegistro gravado."}));
    }
}

TEST_F(CadastroDeCor, Recusas)
{
    for (const Registro &r : registros()) {
        SCOPED_TRACE(r.nome);
        const bool enfeite = QLatin1String(r.tabela) == QLatin1String("ENFCOR");
        msgs.limpa();
        std::unique_ptr<CadastroCor> f(r.cria());
        abre(*f, [&](CadastroCor &f) {
            // An empty code: 000 for colours; refused for trim colours, the focus staying.
            sai(f.EdCodigo, f.EdTipo);
            if (enfeite) {
                EXPECT_EQ(msgs.textos(), QStringList{"Tem que ser informado código da Cor."});
                EXPECT_TRUE(f.EdCodigo->hasFocus());
                EXPECT_TRUE(f.EdCodigo->text().isEmpty());
                digita(f.EdCodigo, QStringLiteral("9"));
                sai(f.EdCodigo, f.EdTipo);
                EXPECT_EQ(f.EdCodigo->text(), QStringLiteral("009"));
            } else {
                EXPECT_TRUE(msgs.vazio());
                EXPECT_EQ(f.EdCodigo->text(), QStringLiteral("000"));
            }
            msgs.limpa();
            // A name of blanks is no name.
            digita(f.EdTipo, QStringLiteral("  "));
            EXPECT_TRUE(f.BtnGravar->isEnabled());
            f.BtnGravar->click();
            EXPECT_EQ(msgs.textos(), QStringList{"Tem que ser informado nome da Cor."});
            EXPECT_TRUE(f.EdTipo->hasFocus());
        });
        EXPECT_TRUE(vivas(r.tabela).isEmpty());
    }
}

TEST_F(CadastroDeCor, ExclusaoConfirmadaMarcaALinha)
{
    for (const Registro &r : registros()) {
        SCOPED_TRACE(r.nome);
        msgs.limpa();
        for (const char *c : {"001|PRETO", "002|BRANCO"}) {
            const QStringList p = QString::fromLatin1(c).split(QLatin1Char('|'));
            executa(QStringLiteral("insert into %1 (CODIGO, TIPO, FLAG) values (?, ?, 1)").arg(QLatin1String(r.tabela)),
                    {p[0], p[1]});
        }
        std::unique_ptr<CadastroCor> f(r.cria());
        abre(*f, [&](CadastroCor &f) {
            // (The trim register does not let the code be left empty, not even for the grid.)
            digita(f.EdCodigo, QStringLiteral("1"));
            // In name order: BRANCO first.
            f.DBGrid1->setFocus();
            f.DBGrid1->selectRow(1);
            msgs.responde(BotaoMsg::Nao);
            QTest::keyClick(f.DBGrid1, Qt::Key_Delete);
            EXPECT_EQ(vivas(r.tabela), (QStringList{"001|PRETO", "002|BRANCO"}));
            f.DBGrid1->selectRow(1);
            msgs.responde(BotaoMsg::Sim);
            QTest::keyClick(f.DBGrid1, Qt::Key_Delete);
            EXPECT_EQ(linhasGrade(f.DBGrid1), QStringList{"002|BRANCO"});
        });
        EXPECT_EQ(msgs.textos(), (QStringList{QStringLiteral("Cor : 001 - PRETO\r\rConfirma Exclusão ?"),
                                              QStringLiteral("Cor : 001 - PRETO\r\rConfirma Exclusão ?")}));
        // Marked deleted, not removed; its code may be used again.
        EXPECT_EQ(coluna(QStringLiteral("select FLAG from %1 where CODIGO = '001'").arg(QLatin1String(r.tabela))),
                  QStringList{"3"});
    }
}

// Another station saves the colour (or adds the new code) while this form is being filled:
// this form's save is refused with the data modules' message and the other's name stays.
TEST_F(CadastroDeCor, GravacaoDepoisDeOutraEstacaoEAvisadaENaoSobrescreve)
{
    struct Caso
    {
        const char *nome;
        QString codigo;
        QString outra;   // what the other station runs while this form is filled
    };
    const Caso casos[] = {
        {"renomeada pela outra", "007", "update %1 set TIPO = 'DA OUTRA', FLAG = 2 where CODIGO = '007'"},
        {"código novo incluído pela outra", "008", "insert into %1 (CODIGO, TIPO, FLAG) values ('008', 'DA OUTRA', 1)"},
        {"excluída pela outra", "007", "update %1 set FLAG = 3, TIPO = 'DA OUTRA' where CODIGO = '007'"},
    };
    for (const Registro &r : registros()) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(r.nome) + " / " + c.nome);
            msgs.limpa();
            executa(QStringLiteral("delete from %1").arg(QLatin1String(r.tabela)));
            executa(QStringLiteral("insert into %1 (CODIGO, TIPO, FLAG) values ('007', 'AZUL', 1)")
                        .arg(QLatin1String(r.tabela)));
            std::unique_ptr<CadastroCor> f(r.cria());
            abre(*f, [&](CadastroCor &f) {
                digita(f.EdCodigo, c.codigo);
                sai(f.EdCodigo, f.EdTipo);
                executa(c.outra.arg(QLatin1String(r.tabela)));
                digita(f.EdTipo, QStringLiteral("DESTA"));
                f.BtnGravar->click();
                EXPECT_EQ(msgs.unica(), MsgRegistroAlteradoPorOutro());
            });
            EXPECT_EQ(valorNoBanco(QStringLiteral("select TIPO from %1 where CODIGO = ?").arg(QLatin1String(r.tabela)),
                                   {c.codigo})
                          .toString(),
                      QStringLiteral("DA OUTRA"));
            EXPECT_EQ(valorNoBanco(QStringLiteral("select count(*) from %1 where CODIGO = ?").arg(QLatin1String(r.tabela)),
                                   {c.codigo})
                          .toInt(),
                      1);
        }
    }
}

// The grid's delete names the colour as the grid shows it: renamed at another station since,
// it is not deleted (the user is told) and keeps the other station's name.
TEST_F(CadastroDeCor, ExclusaoDeCorMudadaEmOutraEstacaoNaoEFeita)
{
    for (const Registro &r : registros()) {
        SCOPED_TRACE(r.nome);
        msgs.limpa();
        executa(QStringLiteral("delete from %1").arg(QLatin1String(r.tabela)));
        executa(QStringLiteral("insert into %1 (CODIGO, TIPO, FLAG) values ('001', 'PRETO', 1)").arg(QLatin1String(r.tabela)));
        std::unique_ptr<CadastroCor> f(r.cria());
        abre(*f, [&](CadastroCor &f) {
            digita(f.EdCodigo, QStringLiteral("1"));
            f.DBGrid1->setFocus();
            f.DBGrid1->selectRow(0);
            executa(QStringLiteral("update %1 set TIPO = 'PRETO FOSCO', FLAG = 2 where CODIGO = '001'")
                        .arg(QLatin1String(r.tabela)));
            msgs.responde(BotaoMsg::Sim);
            QTest::keyClick(f.DBGrid1, Qt::Key_Delete);
        });
        EXPECT_EQ(msgs.textos(), (QStringList{QStringLiteral("Cor : 001 - PRETO\r\rConfirma Exclusão ?"),
                                              MsgExclusaoNaoFeita()}));
        EXPECT_EQ(vivas(r.tabela), QStringList{"001|PRETO FOSCO"});
    }
}

} // namespace
