// The hand entry recomputes as the user leaves each value: the line's normal ICMS base from
// its net total (asking before a typed base is replaced), a zero rate from the CFOP, the
// totals after freight, insurance, expenses and discount, the volume count and weights
// from the lines; the instalments and the save use the total as it stands.

#include "test_df_comum.h"

#include "fiscal_issued/padf_inc_form.h"
#include "fiscal_issued/tfpadfparc.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

using namespace vx;
using namespace vx::teste;

class RecalculoDF : public DocFiscal {
protected:
    void SetUp() override
    {
        DocFiscal::SetUp();
        executa("update CONTROLE set DFEQTVOLQTITEM = 'Sim'");
        insere("CFOP", {"CODIGO", "DESCR", "UTIL", "ALIQPJ", "ALIQPF", "FLAG"},
               {"5.102", "VENDA DE MERCADORIA DE TERCEIROS", "Sim", "12", "7", 1});
        insere("CLIENTE", {"CODIGO", "NOME", "ENDER", "BAIRRO", "CIDADE", "UF", "PJ", "CPF", "FLAG"},
               {4, "JOSE DA SILVA", "RUA B, 20", "CENTRO", "FORTALEZA", "CE", "Não", "123.456.789-09", 1});
        relerControle();
    }

public:   // the cases' steps use them too
    QLineEdit *ed(TFPADFInc &f, const char *nome)
    {
        QLineEdit *e = f.findChild<QLineEdit *>(QString::fromLatin1(nome));
        EXPECT_NE(e, nullptr) << nome;
        return e;
    }
    QString tx(TFPADFInc &f, const char *nome) { return ed(f, nome)->text(); }
    // Types into the field and leaves it with Tab, or by a click into destino.
    void digita(TFPADFInc &f, const char *nome, const QString &texto, QWidget *destino = nullptr)
    {
        QLineEdit *e = ed(f, nome);
        DigitaNoCampo(e, texto);
        EXPECT_TRUE(SaiDoCampo(e, destino)) << nome;
    }
    // A click of the mouse on a button or radio (near its left edge, where a radio's circle
    // is), its page turned to first.
    void clica(TFPADFInc &f, QAbstractButton *b)
    {
        for (QWidget *w = b; w && w != &f; w = w->parentWidget())
            if (auto *paginas = qobject_cast<QStackedWidget *>(w->parentWidget()))
                if (auto *abas = qobject_cast<QTabWidget *>(paginas->parentWidget()))
                    abas->setCurrentWidget(w);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    void clica(TFPADFInc &f, const char *nome) { clica(f, f.findChild<QAbstractButton *>(QString::fromLatin1(nome))); }

    // The form on a new document with that number, its header filled as the user does.
    std::unique_ptr<TFPADFInc> documento(const QString &numero = QStringLiteral("1"))
    {
        auto f = std::make_unique<TFPADFInc>();
        EXPECT_TRUE(AtivaJanela(f.get()));
        digita(*f, "EdCodigo", numero);
        digita(*f, "MEdCFOP1", QStringLiteral("5101"));
        digita(*f, "EdCFOPDescr", QStringLiteral("VENDA"));
        digita(*f, "EdCodCliente", QStringLiteral("3"));
        EXPECT_EQ(tx(*f, "EdCliente"), "CALCADOS DO CLIENTE LTDA");
        digita(*f, "EdTransp", QStringLiteral("O MESMO"));
        digita(*f, "EdEspecie", QStringLiteral("CAIXA"));
        return f;
    }
    // The line of P1 typed on the item page (quantity, then net price), not yet added.
    void digitaLinha(TFPADFInc &f, const QString &quant, const QString &vrLiq)
    {
        ed(f, "EdCodProd")->setText(QStringLiteral("P1"));
        ed(f, "EdCodCor")->setText(QStringLiteral("001"));
        ed(f, "EdCodTipo")->setText(QStringLiteral("001"));
        digita(f, "REdQuant", quant);
        digita(f, "REdVrLiq", vrLiq);
    }
    void acrescenta(TFPADFInc &f)
    {
        msgs.responde(BotaoMsg::Nao);   // "Lançar outro item ?"
        clica(f, f.BtnAcresItem);
        EXPECT_EQ(msgs.textos().value(msgs.textos().size() - 1), "Lançar outro item ?");
    }
};

// --- The line's normal ICMS base ----------------------------------------------------------

TEST_F(RecalculoDF, BaseNormalVaziaTomaOTotalLiquidoSemPerguntar)
{
    auto f = documento();
    msgs.limpa();
    digitaLinha(*f, QStringLiteral("2"), QStringLiteral("1000"));
    EXPECT_EQ(tx(*f, "REdTotalLiq"), "2000,00");
    EXPECT_EQ(tx(*f, "REdNBaseICMS"), "2000,00");
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(" | ").toStdString();
    EXPECT_TRUE(SaiDoCampo(ed(*f, "REdNBaseICMS")));   // the rate from the CFOP, so that the base is kept
    acrescenta(*f);
    EXPECT_EQ(coluna("select Quant, VrLiq, NBaseICMS, NICMS from PADFItem where Flag <> 3"),
              QStringList{"2,00|1000,00|2000,00|17,00"});
}

TEST_F(RecalculoDF, BaseDigitadaSoMudaComConsentimentoAoSairDaQuantidadeOuDoPreco)
{
    const QString pergunta = QStringLiteral("Base Cálc. ICMS Normal : 1500,00\rValor Liquído : %1\r\rDeseja alterar base de cálculo ?");
    const struct {
        const char *campo;
        const char *texto;
        BotaoMsg resposta;
        const char *liquido;   // the question's net total; none: no question
        const char *base, *valor;
    } casos[] = {
        {"REdQuant", "3", BotaoMsg::Sim, "3000,00", "3000,00", "510,00"},
        {"REdQuant", "3", BotaoMsg::Nao, "3000,00", "1500,00", "255,00"},
        {"REdVrLiq", "900", BotaoMsg::Sim, "1800,00", "1800,00", "306,00"},
        {"REdVrBruto", "1200", BotaoMsg::Sim, nullptr, "1500,00", "255,00"},
        {"REdPesoBrutoUn", "0,7", BotaoMsg::Sim, nullptr, "1500,00", "255,00"},
    };
    executa("update PAESTOQUE set VrVenda = 1000 where CodProd = 'P1'");   // the panel's price, each time it is entered
    int numero = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.texto);
        auto f = documento(QString::number(++numero));
        digitaLinha(*f, QStringLiteral("2"), QStringLiteral("1000"));
        digita(*f, "REdNBaseICMS", QStringLiteral("1500"));   // the rate follows from the CFOP: 17
        msgs.limpa();
        if (c.liquido)
            msgs.responde(c.resposta);
        digita(*f, c.campo, QString::fromLatin1(c.texto), ed(*f, "EdDescr"));
        if (c.liquido)
            EXPECT_EQ(msgs.unica(), pergunta.arg(QString::fromLatin1(c.liquido)));
        else
            EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(" | ").toStdString();
        EXPECT_EQ(tx(*f, "REdNBaseICMS"), c.base);
        EXPECT_EQ(tx(*f, "REdNVrICMS"), c.valor);
        msgs.limpa();
        acrescenta(*f);
        EXPECT_EQ(coluna("select NBaseICMS, NICMS from PADFItem where Flag <> 3 and CodDF = ?",
                         {QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0'))}),
                  QStringList{QString::fromLatin1(c.base) + "|17,00"});
    }
}

// --- A zero rate ----------------------------------------------------------------------------

TEST_F(RecalculoDF, AliquotaZeroTomaADoCFOPDoItemOuDoDocumentoPelaPessoaDoCliente)
{
    const struct {
        bool fisica;
        const char *cfopItem;   // typed on the item page ("" none)
        const char *aliquota;   // typed ("" left at zero)
        const char *esperada, *valor;
    } casos[] = {
        {false, "", "", "17,00", "340,00"},      // the document's 5.101, legal person
        {true, "", "", "12,00", "240,00"},       // natural person
        {false, "5102", "", "12,00", "240,00"},  // the item's own CFOP wins
        {true, "5102", "", "7,00", "140,00"},
        {false, "", "5", "5,00", "100,00"},      // a typed rate stays
    };
    int numero = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.fisica ? "PF " : "PJ ") + c.cfopItem + " " + c.aliquota);
        auto f = documento(QString::number(++numero));
        if (c.fisica) {
            clica(*f, "RGrpPJ1");
            digita(*f, "EdCodCliente", QStringLiteral("4"));
        }
        msgs.limpa();
        digitaLinha(*f, QStringLiteral("2"), QStringLiteral("1000"));
        if (*c.cfopItem)
            digita(*f, "MEdCFOP", QString::fromLatin1(c.cfopItem));
        EXPECT_EQ(tx(*f, "REdNICMS"), "0,00");   // nothing before the ICMS page is left
        if (*c.aliquota)
            digita(*f, "REdNICMS", QString::fromLatin1(c.aliquota));
        else
            EXPECT_TRUE(SaiDoCampo(ed(*f, "REdNBaseICMS")));
        EXPECT_EQ(tx(*f, "REdNICMS"), c.esperada);
        EXPECT_EQ(tx(*f, "REdNVrICMS"), c.valor);
        EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(" | ").toStdString();
        acrescenta(*f);
        EXPECT_EQ(coluna("select NBaseICMS, NICMS from PADFItem where Flag <> 3 and CodDF = ?",
                         {QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0'))}),
                  QStringList{QStringLiteral("2000,00|") + c.esperada});
    }
}

// --- Aggregated and import ICMS ----------------------------------------------------------

TEST_F(RecalculoDF, AgregadoEImportacaoCalculadosEAsSuasListasSoComBase)
{
    auto f = documento();
    QComboBox *aTipo = f->findChild<QComboBox *>(QStringLiteral("CBoxATipoICMS"));
    QComboBox *iTipo = f->findChild<QComboBox *>(QStringLiteral("CBoxITipoICMS"));
    digitaLinha(*f, QStringLiteral("2"), QStringLiteral("500"));   // normal base 1000,00
    EXPECT_FALSE(aTipo->isEnabled());
    EXPECT_FALSE(iTipo->isEnabled());
    digita(*f, "REdNICMS", QStringLiteral("17"));
    digita(*f, "REdAICMSAgreBase", QStringLiteral("1000"));
    digita(*f, "REdAICMSAgre", QStringLiteral("30"));
    digita(*f, "REdAICMS", QStringLiteral("17"));
    EXPECT_EQ(tx(*f, "REdNVrICMS"), "170,00");
    EXPECT_EQ(tx(*f, "REdABaseICMS"), "1300,00");
    EXPECT_EQ(tx(*f, "REdAVrICMS"), "51,00");   // 221,00 less the normal 170,00
    EXPECT_TRUE(aTipo->isEnabled());
    digita(*f, "REdIBaseICMS", QStringLiteral("200"));
    digita(*f, "REdIICMS", QStringLiteral("100"));   // exactly 100 %: the base itself
    EXPECT_EQ(tx(*f, "REdIVrICMS"), "200,00");
    EXPECT_TRUE(iTipo->isEnabled());
    // factor 0: the base is the value to aggregate and nothing is aggregated
    digita(*f, "REdAICMSAgre", QStringLiteral("0"));
    EXPECT_EQ(tx(*f, "REdABaseICMS"), "1000,00");
    EXPECT_EQ(tx(*f, "REdAVrICMS"), "0,00");
    digita(*f, "REdAICMSAgreBase", QStringLiteral("0"));
    digita(*f, "REdIBaseICMS", QStringLiteral("0"));
    EXPECT_FALSE(aTipo->isEnabled());
    EXPECT_FALSE(iTipo->isEnabled());
}

// --- Totals ---------------------------------------------------------------------------------

TEST_F(RecalculoDF, FreteEDescontoRecalculamOsTotaisNaTelaENoQueSeGrava)
{
    const struct {
        const char *nome;
        std::function<void(RecalculoDF &, TFPADFInc &)> digitar;
        // shown: discount %, discount value, net total, document total, header normal base
        const char *descont, *vrDescont, *vrLiqDF, *vrDF, *nBase;
        const char *gravado;   // VALOR|DESCONT|VRDESCONT|VRFRETE|VRSEGURO|VROUTRAS|NBASEICMS
    } casos[] = {
        {"frete",
         [](RecalculoDF &t, TFPADFInc &f) { t.digita(f, "REdVrFrete", "10"); },
         "0,00", "0,00", "2000,00", "2010,00", "2000,00", "2000,00|0,00|0,00|10,00|0,00|0,00|2000,00"},
        {"frete, seguro e despesas",
         [](RecalculoDF &t, TFPADFInc &f) {
             t.digita(f, "REdVrFrete", "10");
             t.digita(f, "REdVrSeguro", "5");
             t.digita(f, "REdVrOutras", "2,5");
         },
         "0,00", "0,00", "2000,00", "2017,50", "2000,00", "2000,00|0,00|0,00|10,00|5,00|2,50|2000,00"},
        {"desconto em valor",
         [](RecalculoDF &t, TFPADFInc &f) {
             t.clica(f, "RGrpDescPorc1");
             t.digita(f, "REdVrDescont", "100");
         },
         "5,00", "100,00", "1900,00", "1900,00", "1900,00", "2000,00|5,00|100,00|0,00|0,00|0,00|1900,00"},
        {"desconto em percentual",
         [](RecalculoDF &t, TFPADFInc &f) { t.digita(f, "REdDescont", "10"); },
         "10,00", "200,00", "1800,00", "1800,00", "1800,00", "2000,00|10,00|200,00|0,00|0,00|0,00|1800,00"},
        {"desconto fora da base",
         [](RecalculoDF &t, TFPADFInc &f) {
             t.clica(f, "RGrpDescAliq1");
             t.digita(f, "REdDescont", "10");
         },
         "10,00", "200,00", "1800,00", "1800,00", "2000,00", "2000,00|10,00|200,00|0,00|0,00|0,00|2000,00"},
        {"frete depois do desconto",
         [](RecalculoDF &t, TFPADFInc &f) {
             t.digita(f, "REdDescont", "10");
             t.digita(f, "REdVrFrete", "10");
         },
         "10,00", "200,00", "1800,00", "1810,00", "1800,00", "2000,00|10,00|200,00|10,00|0,00|0,00|1800,00"},
    };
    int numero = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        auto f = documento(QString::number(++numero));
        digitaLinha(*f, QStringLiteral("2"), QStringLiteral("1000"));
        EXPECT_TRUE(SaiDoCampo(ed(*f, "REdNBaseICMS")));   // base 2000,00 at 17 %
        acrescenta(*f);
        ASSERT_EQ(tx(*f, "REdVrDF"), "2000,00");
        ASSERT_EQ(tx(*f, "REdTNVrICMS"), "340,00");
        msgs.limpa();
        c.digitar(*this, *f);
        EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(" | ").toStdString();
        EXPECT_EQ(tx(*f, "REdDescont"), c.descont);
        EXPECT_EQ(tx(*f, "REdVrDescont"), c.vrDescont);
        EXPECT_EQ(tx(*f, "REdValor"), "2000,00");
        EXPECT_EQ(tx(*f, "REdVrLiqDF"), c.vrLiqDF);
        EXPECT_EQ(tx(*f, "REdVrDF"), c.vrDF);
        EXPECT_EQ(tx(*f, "REdTNBaseICMS"), c.nBase);
        // saved without duplicatas, not listed
        msgs.responde({BotaoMsg::Sim, BotaoMsg::Nao});
        clica(*f, f->BtnGravar);
        EXPECT_EQ(msgs.textos(), (QStringList{"Não foi informado \"Duplicata\" no Documento Fiscal.\r\rDeseja continuar gravação ?",
                                              "Lista Documento Fiscal ?"}));
        const QString n = QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0'));
        EXPECT_EQ(coluna("select Valor, Descont, VrDescont, VrFrete, VrSeguro, VrOutras, NBaseICMS from PADF where Flag <> 3 "
                         "and Codigo = ?",
                         {n}),
                  QStringList{c.gravado});
    }
}

// --- Instalments and the save ---------------------------------------------------------------

TEST_F(RecalculoDF, GerarEGravarUsamOTotalDepoisDoFrete)
{
    auto f = documento();
    digitaLinha(*f, QStringLiteral("2"), QStringLiteral("50"));
    acrescenta(*f);
    auto gera = [&](const char *parcelas) {
        DialogosTeste dialogos;
        dialogos.espera<TFPADFParc>([parcelas](TFPADFParc &p) {
            DigitaNoCampo(p.IEdQtParc, QString::fromLatin1(parcelas));
            QTest::mouseClick(p.BtnGerar, Qt::LeftButton);
        });
        clica(*f, f->BtnGerar);
        EXPECT_EQ(dialogos.pendentes(), 0);
    };
    gera("1");
    EXPECT_EQ(coluna("select Codigo, Valor from Rec where Flag <> 3"), QStringList{"000001/1|100,00"});
    // freight afterwards: the total grows, and the save compares the duplicatas with it
    digita(*f, "REdVrFrete", QStringLiteral("10"));
    EXPECT_EQ(tx(*f, "REdVrDF"), "110,00");
    msgs.limpa();
    msgs.responde(BotaoMsg::Nao);
    clica(*f, f->BtnGravar);
    EXPECT_EQ(msgs.unica(), "Valor total da(s) duplicata(s) : 100,00\rValor total documento fiscal : 110,00\r\r"
                            "Valor total da(s) duplicata(s) está diferente do Valor total documento fiscal.\r\r"
                            "Deseja continuar gravação ?");
    EXPECT_EQ(f->PagCtrl->currentIndex(), df::PgDuplicatas);
    EXPECT_EQ(conta("PADF"), 0);
    // generated again, the duplicatas make up the total; the save asks nothing about them
    gera("2");
    EXPECT_EQ(coluna("select Codigo, Valor from Rec where Flag <> 3 order by Codigo"),
              (QStringList{"000001/1|55,00", "000001/2|55,00"}));
    msgs.limpa();
    msgs.responde(BotaoMsg::Nao);   // "Lista Documento Fiscal ?"
    clica(*f, f->BtnGravar);
    EXPECT_EQ(msgs.unica(), "Lista Documento Fiscal ?");
    EXPECT_EQ(coluna("select Valor, VrFrete from PADF where Flag <> 3"), QStringList{"100,00|10,00"});
}

// --- Interest rates -------------------------------------------------------------------------

// A duplicata's monthly rate typed with its separators, up to the largest its column holds,
// is stored as typed (its two decimals) and shown so; beyond it, or with a daily interest on
// the value that no column holds, it is refused naming the field, the focus back in it, and
// the button that adds the duplicata writes nothing.
TEST_F(RecalculoDF, JuroMesDaDuplicataGravadoComoDigitadoOuRecusadoNomeandoOCampo)
{
    const QString foraDaFaixa = QStringLiteral("Valor informado em \"Juro mês ( % )\" excede o limite permitido.");
    const QString juroForaDaFaixa =
        QStringLiteral("Juro ao dia calculado com \"Juro mês ( % )\" sobre o valor excede o limite permitido.");
    const struct {
        const char *valor, *juro;
        const char *mostrado;   // the rate once left
        const char *gravado;    // JRMES|VRJURO stored; none: refused
        QString recusa;
    } casos[] = {
        {"1000", "2,5", "2,50", "2,50|0,83", {}},
        {"1000", "1.234,56", "1234,56", "1234,56|411,52", {}},
        {"1000", "12.345,67", "12345,67", "12345,67|4115,22", {}},
        {"1000", "1,005", "1,01", "1,01|0,34", {}},
        {"1000", "922.337.203.685.477,58", "922337203685477,58", "922337203685477,58|307445734561825,86", {}},
        {"1000", "922.337.203.685.477,59", nullptr, nullptr, foraDaFaixa},
        {"1000", "1.000.000.000.000.000", nullptr, nullptr, foraDaFaixa},
        {"9.999.999,99", "922.337.203.685.477,58", nullptr, nullptr, juroForaDaFaixa},
    };
    auto f = documento();
    f->PagCtrl->setCurrentIndex(df::PgDuplicatas);
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.valor) + " at " + c.juro);
        const QString codigo = QStringLiteral("D%1").arg(++n);
        msgs.limpa();
        digita(*f, "EdDupCodigo", codigo);
        digita(*f, "REdDupValor", QString::fromLatin1(c.valor));
        QLineEdit *juro = ed(*f, "REdDupJrMes");
        DigitaNoCampo(juro, QString::fromLatin1(c.juro));
        EXPECT_EQ(SaiDoCampo(juro), c.gravado != nullptr);
        if (c.gravado) {
            EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(" | ").toStdString();
            EXPECT_EQ(juro->text().toStdString(), c.mostrado);
            msgs.responde(BotaoMsg::Nao);   // "Lançar outra duplicata ?"
            clica(*f, f->BtnAcresDup);
            EXPECT_EQ(coluna("select JrMes, VrJuro from Rec where Flag <> 3 and Codigo = ?", {codigo}),
                      QStringList{QString::fromLatin1(c.gravado)});
            continue;
        }
        EXPECT_EQ(msgs.unica(), c.recusa);
        EXPECT_EQ(QApplication::focusWidget(), juro);
        // The button completes the field first: refused again, nothing written.
        msgs.limpa();
        clica(*f, f->BtnAcresDup);
        EXPECT_EQ(msgs.textos(), QStringList{c.recusa});
        EXPECT_EQ(QApplication::focusWidget(), juro);
        EXPECT_TRUE(coluna("select Codigo from Rec where Codigo = ?", {codigo}).isEmpty());
        DigitaNoCampo(juro, QStringLiteral("0"));
        EXPECT_TRUE(SaiDoCampo(juro));
        ed(*f, "EdDupCodigo")->clear();
    }
}

// The instalment generator's monthly rate likewise: typed with its separators up to the
// largest its column holds, every instalment stores it as typed with the daily interest on
// its share; beyond it, or with a daily interest no column holds, it is refused naming the
// field and "Gerar" writes nothing.
TEST_F(RecalculoDF, JuroMesDasParcelasGeradasComoDigitadoOuRecusadoNomeandoOCampo)
{
    const QString foraDaFaixa = QStringLiteral("Valor informado em \"Juro Mês (%)\" excede o limite permitido.");
    const QString juroForaDaFaixa =
        QStringLiteral("Juro ao dia calculado com \"Juro Mês (%)\" sobre o valor excede o limite permitido.");
    const struct {
        const char *juro;
        const char *mostrado;   // the rate once left
        const char *gravado;    // JRMES|VRJURO of each of the three instalments; none: refused
        QString recusa;
    } casos[] = {
        {"2,5", "2,50", "2,50|2777,78", {}},
        {"1.234,56", "1234,56", "1234,56|1371733,33", {}},
        {"12.345,67", "12345,67", "12345,67|13717411,10", {}},
        {"900.000.000,00", "900000000,00", "900000000,00|999999999000,00", {}},
        {"922.337.203.685.477,59", nullptr, nullptr, foraDaFaixa},
        {"922.337.203.685.477,58", nullptr, nullptr, juroForaDaFaixa},
    };
    auto f = documento();
    digitaLinha(*f, QStringLiteral("1"), QStringLiteral("9.999.999,99"));
    acrescenta(*f);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.juro);
        executa("delete from Rec");
        msgs.limpa();
        QString mostrado, foco;
        QStringList recusas;
        DialogosTeste dialogos;
        dialogos.espera<TFPADFParc>([&](TFPADFParc &p) {
            DigitaNoCampo(p.REdJrMes, QString::fromLatin1(c.juro));
            const bool saiu = SaiDoCampo(p.REdJrMes);
            EXPECT_EQ(saiu, c.gravado != nullptr);
            mostrado = p.REdJrMes->text();
            recusas = msgs.textos();
            if (!saiu) {
                EXPECT_EQ(QApplication::focusWidget(), p.REdJrMes);
                msgs.limpa();
            }
            QTest::mouseClick(p.BtnGerar, Qt::LeftButton);
            if (p.isVisible()) {
                recusas += msgs.textos();
                foco = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
                QTest::mouseClick(p.BtnAbandonar, Qt::LeftButton);
            }
        });
        clica(*f, f->BtnGerar);
        EXPECT_EQ(dialogos.pendentes(), 0);
        if (c.gravado) {
            EXPECT_TRUE(recusas.isEmpty()) << recusas.join(" | ").toStdString();
            EXPECT_EQ(mostrado.toStdString(), c.mostrado);
            const QString g = QString::fromLatin1(c.gravado);
            EXPECT_EQ(coluna("select JrMes, VrJuro from Rec where Flag <> 3 order by Codigo"), (QStringList{g, g, g}));
        } else {
            EXPECT_EQ(recusas, (QStringList{c.recusa, c.recusa})) << "the rate left, then Gerar";
            EXPECT_EQ(foco.toStdString(), "REdJrMes");
            EXPECT_EQ(conta("Rec"), 0);
        }
    }
}

// --- Volumes and weights ------------------------------------------------------------------

TEST_F(RecalculoDF, LinhaAcrescentadaDaOsVolumesEOPesoDaCargaEOCarregadoGuardaOsSeus)
{
    auto f = documento();
    digita(*f, "REdPesoBruto", QStringLiteral("9"));
    digitaLinha(*f, QStringLiteral("3"), QStringLiteral("50"));   // the stock gives 0,500 a pair
    EXPECT_EQ(tx(*f, "REdPesoBrutoUn"), "0,500");
    acrescenta(*f);
    EXPECT_EQ(tx(*f, "IEdQtVol"), "3");
    EXPECT_EQ(tx(*f, "REdPesoBruto"), "1,500");
    EXPECT_EQ(tx(*f, "REdPesoLiq"), "1,500");
    // typed over and saved, they stay as typed when the document is loaded again
    digita(*f, "IEdQtVol", QStringLiteral("1"));
    digita(*f, "REdPesoBruto", QStringLiteral("2"));
    EXPECT_EQ(tx(*f, "REdPesoBruto"), "2,000");   // a weight is written with three decimals
    msgs.limpa();
    msgs.responde({BotaoMsg::Sim, BotaoMsg::Nao});   // no duplicata; not listed
    clica(*f, f->BtnGravar);
    EXPECT_EQ(coluna("select QtVol, PesoBruto, PesoLiq from PADF where Flag <> 3"), QStringList{"1|2,00|1,50"});
    digita(*f, "EdCodigo", QStringLiteral("1"));
    ASSERT_TRUE(f->documentoCarregado());
    EXPECT_EQ(tx(*f, "IEdQtVol"), "1");
    EXPECT_EQ(tx(*f, "REdPesoBruto"), "2,000");
    EXPECT_EQ(tx(*f, "REdVrDF"), "150,00");
}

// --- The Simples Nacional credit ------------------------------------------------------------

// The credit asked on saving for a client outside the Simples, typed as the user writes it
// (thousands grouped, more decimals than the document keeps), each field left by Tab and the
// dialog confirmed by a click: what the document stores is what was typed, rounded once to
// the document's decimals.
TEST_F(RecalculoDF, CreditoDoSimplesGuardaOQueFoiDigitado)
{
    struct Caso {
        int decimais;
        const char *valor, *aliquota;
        const char *gravado;   // SimplesVrCredICMS|SimplesCredICMS
    };
    const Caso casos[] = {
        {2, "99.999.999.999.999,99", "1,2345", "99999999999999.9900|1.2300"},
        {4, "1.234,5678", "1,2345", "1234.5678|1.2345"},
        // more decimals than the document's: rounded once, to its own
        {3, "1.234,5678", "1,2346", "1234.5680|1.2350"},
    };
    executa("update CONTROLE set DIEFREGIME = '8'");
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.decimais);
        executa(QStringLiteral("update CONTROLE set DFEDEC = %1").arg(c.decimais));
        relerControle();
        auto f = documento(QString::number(++n));
        digitaLinha(*f, QStringLiteral("2"), QStringLiteral("50"));
        acrescenta(*f);
        {
            DialogosTeste dialogos;
            dialogos.espera<TFPADFParc>([](TFPADFParc &p) { QTest::mouseClick(p.BtnGerar, Qt::LeftButton); });
            clica(*f, f->BtnGerar);
        }
        DialogosTeste dialogos;
        dialogos.espera<TFPADFSimplesCredICMS>([&c](TFPADFSimplesCredICMS &d) {
            for (auto [campo, texto] : {std::pair(d.REdVrCredICMS, c.valor), std::pair(d.REdCredICMS, c.aliquota)}) {
                campo->setFocus(Qt::TabFocusReason);
                DigitaNoCampo(campo, QString::fromLatin1(texto));
                EXPECT_EQ(campo->text().toStdString(), texto) << "the field did not take every key";
                QTest::keyClick(campo, Qt::Key_Tab);
            }
            QTest::mouseClick(d.BtnConfirmar, Qt::LeftButton);
        });
        const QString numero = f->EdCodigo->text();
        msgs.limpa();
        msgs.responde(BotaoMsg::Nao);   // "Lista Documento Fiscal ?"
        clica(*f, f->BtnGravar);
        EXPECT_EQ(dialogos.pendentes(), 0);
        EXPECT_EQ(coluna(QStringLiteral("select cast(SimplesVrCredICMS as varchar(30)) || '|' || cast(SimplesCredICMS as "
                                        "varchar(30)) from PADF where Flag <> 3 and Codigo = '%1'")
                             .arg(numero)),
                  QStringList{QString::fromLatin1(c.gravado)});
    }
}
