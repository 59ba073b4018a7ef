// The AIDF range typed in its form: leaving the first number proposes it as the form
// number, and a form number the user then types is the one "Gerar" numbers the rows from.

#include "fiscal_issued/tfaidf.h"
#include "test_df_comum.h"

#include <QLineEdit>
#include <QPushButton>

using namespace vx;
using namespace vx::teste;

TEST_F(DocFiscal, AIDFGeradoComONumeroDeFormularioDigitado)
{
    executa("delete from AIDF");
    TFAIDF form;
    DialogosTeste d;
    d.espera<TFAIDF>([&](TFAIDF &f) {
        const std::pair<QLineEdit *, const char *> campos[] = {
            {f.EdAIDFNum, "123"}, {f.EdAIDFAno, "2024"}, {f.EdAIDFSerie, "a"}, {f.EdSerie, "u"},
            {f.EdSerieNum, "500"}, {f.EdInicial, "10"}, {f.EdFinal, "12"}};
        for (const auto &[campo, texto] : campos) {
            teste::DigitaNoCampo(campo, QString::fromLatin1(texto));
            ASSERT_TRUE(teste::SaiDoCampo(campo)) << campo->objectName().toStdString();
        }
        EXPECT_EQ(f.EdFormulario->text(), QStringLiteral("000010"));   // proposed
        teste::DigitaNoCampo(f.EdFormulario, QStringLiteral("1"));
        ASSERT_TRUE(teste::SaiDoCampo(f.EdFormulario, f.BtnGerar));
        EXPECT_EQ(f.EdFormulario->text(), QStringLiteral("000001"));
        f.BtnGerar->click();
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
    EXPECT_EQ(coluna("select CodDF, Formulario, AIDFNum, Serie from AIDF where Flag <> 3 order by CodDF"),
              (QStringList{"000010|000001|123|U", "000011|000002|123|U", "000012|000003|123|U"}));
}
