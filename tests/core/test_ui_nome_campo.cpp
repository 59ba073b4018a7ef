// The name a message gives a field: its label's text, found by buddy, by name or by its place
// in the row; never the widget's own name.

#include "core/ui/campos.h"
#include "support/qt_impressao.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace vx;

TEST(UiNomeCampo, RotuloPorParceiroPorNomeOuPelaPosicao)
{
    QDialog janela;
    auto *linha = new QHBoxLayout(&janela);
    auto rotulo = [&](const char *nome, const char *texto) {
        auto *l = new QLabel(QString::fromUtf8(texto), &janela);
        l->setObjectName(QString::fromLatin1(nome));
        linha->addWidget(l);
        return l;
    };
    auto campo = [&](const char *nome) {
        auto *e = new QLineEdit(&janela);
        e->setObjectName(QString::fromLatin1(nome));
        linha->addWidget(e);
        return e;
    };
    QLabel *parceiro = rotulo("LblValor", "&Valor:");
    QLineEdit *valor = campo("REdValor");
    parceiro->setBuddy(valor);
    rotulo("LblComiss", "Comissão (%)");
    QLineEdit *comiss = campo("REdComiss");
    rotulo("LblREdQuant", "Quant.");
    QLineEdit *quant = campo("IEdQuant");
    rotulo("LblQualquer", "Peso Líquido");
    QLineEdit *peso = campo("REdPesoLiq");
    QLineEdit *semRotulo = new QLineEdit(&janela);
    semRotulo->setObjectName(QStringLiteral("REdOutro"));
    struct {
        QLineEdit *campo;
        const char *nome;
    } const casos[] = {
        {valor, "Valor"},               // buddy
        {comiss, "Comissão (%)"},       // "Lbl" and the name without its kind
        {peso, "Peso Líquido"},         // the label before it in the row
        {semRotulo, "Outro"},           // no label at all: never "REdOutro"
    };
    for (const auto &c : casos)
        EXPECT_EQ(NomeCampo(c.campo), QString::fromUtf8(c.nome)) << c.campo->objectName().toStdString();
    // "LblREdQuant" does not name IEdQuant; the label before it in the row does.
    EXPECT_EQ(NomeCampo(quant), QStringLiteral("Quant."));
    EXPECT_EQ(MsgForaDaFaixa(comiss), QStringLiteral("Valor informado em \"Comissão (%)\" excede o limite permitido."));
}
