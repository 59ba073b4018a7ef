#pragma once
// What the tests of the report base, the stored layouts and the layout designer share: a
// banks report standing for the system's one (registered as TFRBanco, form FRBanco), the
// data modules on a fresh test database with the clock fixed and every message recorded,
// and stored layouts written by "another station" (the test database's own connection).

#include "fonte_memoria.h"

#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/usecundaria_dados.h"
#include "reporting/base/TFRPadraoRel.h"
#include "reporting/base/layout_salvo.h"
#include "reporting/base/registro_relatorios.h"
#include "support/banco_teste.h"
#include "support/gravador_mensagens.h"

#include <gtest/gtest.h>

namespace vx::teste {

// Bancos: a column header with two labels, a detail over three rows, a summary with a
// line and a total label.
class RelBancoTeste : public rel::TFRPadraoRel
{
public:
    explicit RelBancoTeste(QObject *dono = nullptr) : rel::TFRPadraoRel(dono, QStringLiteral("FRBanco"))
    {
        using namespace rel;
        defineTitulo(QStringLiteral("Bancos"));
        defineFonteDados(&fonte);
        Banda *cab = criaBanda(TipoBanda::CabecalhoColuna, QStringLiteral("QRBndCabecalho"), 20);
        cab->criaRotulo(QStringLiteral("QRLblCodigo"), QRectF(0, 2, 60, 16), QStringLiteral("Código"));
        cab->criaRotulo(QStringLiteral("QRLblNome"), QRectF(80, 2, 200, 16), QStringLiteral("Nome"));
        Banda *det = criaBanda(TipoBanda::Detalhe, QStringLiteral("QRBndDetalhe"), 18);
        det->criaCampo(QStringLiteral("QRDBTxtCodigo"), QRectF(0, 1, 60, 16), &fonte, QStringLiteral("CODIGO"));
        det->criaCampo(QStringLiteral("QRDBTxtNome"), QRectF(80, 1, 200, 16), &fonte, QStringLiteral("NOME"));
        Banda *sum = criaBanda(TipoBanda::Sumario, QStringLiteral("QRBndSumario"), 24);
        sum->criaForma(QStringLiteral("QRShpLinha"), QRectF(0, 0, 718, 2), TipoForma::LinhaHorizontal);
        sum->criaRotulo(QStringLiteral("QRLblTotal"), QRectF(0, 4, 100, 16), QStringLiteral("Total"));
    }

    FonteMemoria fonte{QStringLiteral("CDSBanco"),
                       {QStringLiteral("CODIGO"), QStringLiteral("NOME")},
                       {{1, QStringLiteral("Banco do Brasil")}, {2, QStringLiteral("Caixa")}, {3, QStringLiteral("Bradesco")}}};
};

// The first page of a prepared report.
inline const rel::Pagina &Primeira(const rel::Relatorio &r)
{
    return r.documento().paginas.first();
}

inline QDateTime AgoraRelatorio()
{
    return QDateTime(QDate(2026, 12, 9), QTime(14, 35, 0));
}

class BancoRelatorios : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CriaModulos();
        FModule->Conecta(banco.caminho(), QStringLiteral("masterkey"));
        UsuarioAtual = QStringLiteral("TESTE");
        InstalaRelogio([] { return AgoraRelatorio(); });
        rel::RegistraRelatorio<RelBancoTeste>(QStringLiteral("TFRBanco"));
    }
    void TearDown() override
    {
        rel::RemoveRegistroRelatorio(QStringLiteral("TFRBanco"));
        DestroiModulos();
        InstalaRelogio({});
        UsuarioAtual.clear();
    }

    // Another station on the same database.
    db::Conexao &outra() { return banco.conexao(); }
    QVariant valor(const QString &sql, const QVariantList &params = {}) { return outra().valor(sql, params); }

    // A stored layout written by another station; its code.
    int insereLayout(const QString &nome, bool padrao = false, const QString &chave = QStringLiteral("BANCO"),
                     const QString &fonte = QStringLiteral("Arial"), QList<int> margens = {10, 20, 10, 10})
    {
        outra().executa(QStringLiteral("insert into NewLayout (Padrao, Nome, LayoutDefault, FontName, MarginTop, "
                                       "MarginBottom, MarginLeft, MarginRight, Flag) values (?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                        {chave, nome, padrao ? QStringLiteral("Sim") : QStringLiteral("Não"), fonte, margens[0],
                         margens[1], margens[2], margens[3]});
        return valor(QStringLiteral("select max(Codigo) from NewLayout")).toInt();
    }

    void insereObjeto(int codigo, const rel::ObjetoLayout &o, int flag = 1)
    {
        outra().executa(
            QStringLiteral("insert into NewLayoutObject (CodNewLayout, Nome, Caption, Enabled, FontName, FontBold, "
                           "FontItalic, FontUnderline, FontStrikeOut, FontSize, Alignment, AlignToBand, PosLeft, PosTop, "
                           "Height, Width, AutoSize, Flag) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {codigo, o.nome, o.caption, rel::SimNao(o.habilitado), o.fonte, rel::SimNao(o.negrito),
             rel::SimNao(o.italico), rel::SimNao(o.sublinhado), rel::SimNao(o.tachado), o.tamanhoFonte,
             o.alinhamento, rel::SimNao(o.alinhaNaBanda), o.esquerda, o.topo, o.altura, o.largura,
             rel::SimNao(o.autoTamanho), flag});
    }

    // Rows of every object of the report as designed, as the designer would save them.
    static QList<rel::ObjetoLayout> objetosDoDesenho()
    {
        RelBancoTeste r;
        QList<rel::ObjetoLayout> lista;
        for (QObject *o : r.componentes())
            if (o->objectName() != QLatin1String("PageFooterBandPadrao") && o->parent()
                && o->parent()->objectName() != QLatin1String("PageFooterBandPadrao"))
                lista << rel::CapturaObjeto(o);
        return lista;
    }

    BancoTeste banco;
    GravadorMensagens msgs;
};

} // namespace vx::teste
