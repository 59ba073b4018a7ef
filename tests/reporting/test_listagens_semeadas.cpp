// A new database can print every label the program offers: the seeded listing layouts
// are found for the seeded settings, name only fields the labelled records have, and fit
// one label of the seeded sheet.

#include "core/controle.h"
#include "core/schema/catalogo.h"
#include "core/test_modulos_comum.h"
#include "reporting/etiquetas/listagem.h"

#include <gtest/gtest.h>

using namespace vx;

namespace {

class ListagensSemeadas : public vx::teste::ModulosBanco {};

// The columns a label's "Tabela" items may name: the labelled table's and the ones its
// dataset joins in.
QStringList camposDe(const QString &tabela)
{
    QStringList r;
    const schema::Tabela *t = schema::TabelaDoCatalogo(tabela);
    if (!t)
        return r;
    for (const schema::Coluna &c : t->colunas)
        r << c.nome;
    for (const schema::Coluna &c : t->juntadas)
        r << c.nome;
    return r;
}


TEST_F(ListagensSemeadas, CadaEtiquetaTemLayoutQueCabeNaFolha)
{
    const struct {
        const char *etiqueta;
        QString nome;          // the layout the label form loads
        const char *tabela;    // what it labels
        const char *prefixo;   // its sheet settings
    } casos[] = {
        {"mailing labels", QStringLiteral("MDir") + Controle::TextoDoControle(QStringLiteral("MDIRMOD")), "CLIENTE", "MDir"},
        {"product labels", QStringLiteral("PAEtiq") + Controle::TextoDoControle(QStringLiteral("PAEtiqMod")), "PAESTOQUE", "PAEtiq"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.etiqueta);
        ASSERT_TRUE(CarregaListagem(c.nome)) << msgs.textos().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(msgs.vazio());
        ASSERT_GE(QtItensListagem, 3);
        const QString p = QString::fromLatin1(c.prefixo);
        const int largura = Controle::InteiroDoControle(p + QStringLiteral("X2Col"));
        const int altura = Controle::InteiroDoControle(p + QStringLiteral("Y2Lin"));
        EXPECT_GT(Controle::InteiroDoControle(p + QStringLiteral("QtCol")), 0);
        EXPECT_GT(Controle::InteiroDoControle(p + QStringLiteral("QtLin")), 0);
        const QStringList campos = camposDe(QString::fromLatin1(c.tabela));
        for (const ItemListagem &i : ItensListagem) {
            SCOPED_TRACE(i.Campo.toStdString());
            EXPECT_TRUE(i.L >= 1 && i.L <= 3);
            EXPECT_TRUE(i.X >= 0 && i.X < largura);
            EXPECT_TRUE(i.Y >= 0 && i.Y < altura);
            if (i.Tabela == QLatin1String("Tabela")) {
                EXPECT_TRUE(campos.contains(i.Campo, Qt::CaseInsensitive));
            }
        }
    }
}

} // namespace
