// Client mailing labels: picking clients into the list, the layout rows placed in the
// cells of the sheet (start cell, pages), all clients of a kind or of both, a deleted
// client leaving no gap, and a missing layout.

#include "test_cliente_apoio.h"

#include "core/controle.h"
#include "parties/etiqueta_maladireta.h"
#include "reporting/saida_impressao.h"
#include "support/confere_pagina.h"
#include "support/valores_longos.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>

using namespace vx;
using namespace vx::teste;

namespace {

// A canvas that keeps what is drawn (text width: 10 units per character).
class TelaGravada : public TelaEtiquetas
{
public:
    struct Texto {
        int pagina;
        int x;
        int y;
        QString texto;
        bool operator==(const Texto &o) const
        {
            return pagina == o.pagina && x == o.x && y == o.y && texto == o.texto;
        }
    };
    int larguraTexto(const QString &texto) override { return int(texto.size()) * 10; }
    void desenhaTexto(int x, int y, const QString &texto) override { textos << Texto{pagina, x, y, texto}; }
    void novaPagina() override { ++pagina; }

    QList<Texto> textos;
    int pagina = 1;
};

class DestinoGravado : public DestinoEtiquetas
{
public:
    DestinoGravado() : anterior_(InstalaDestinoMalaDireta(this)) {}
    ~DestinoGravado() override { InstalaDestinoMalaDireta(anterior_); }
    TelaEtiquetas *inicia(const QString &t) override
    {
        titulo = t;
        ++inicios;
        tela = TelaGravada();
        return &tela;
    }
    void termina() override { ++fins; }

    TelaGravada tela;
    QString titulo;
    int inicios = 0;
    int fins = 0;

private:
    DestinoEtiquetas *anterior_;
};

std::ostream &operator<<(std::ostream &os, const TelaGravada::Texto &t)
{
    return os << "{p" << t.pagina << " " << t.x << "," << t.y << " " << t.texto.toStdString() << "}";
}

class MalaDireta : public ClientesBanco {
protected:
    void SetUp() override
    {
        ClientesBanco::SetUp();
        executa(QStringLiteral("update CONTROLE set MDIRMOD = '1', MDIRQTCOL = 2, MDIRQTLIN = 3, MDIRX2COL = 1000, "
                               "MDIRY2LIN = 500"));
        // The layout of model 1 for the printer model of the settings; a row of another
        // company key counts too, one of another printer model does not.
        layout("X", "PADRAO", "Tabela", "NOME", 10, 20, 1);
        layout("All", "PADRAO", "Tabela", "CIDADE", 10, 60, 1);
        layout("X", "PADRAO", "Controle", "EMPRESA", 200, 60, 3);
        layout("X", "PADRAO", "Label", "A/C", 100, 100, 2);
        layout("X", "PADRAO", "Label", "NUNCA", 100, 120, 4);
        layout("X", "OUTRA", "Label", "OUTRA IMPRESSORA", 0, 0, 1);
        cliente({123, QStringLiteral("ANA"), true, CNPJ_A, 1, QStringLiteral("Fortaleza"), QStringLiteral("CE")});
        cliente({124, QStringLiteral("BETO"), true, CNPJ_B, 1, QStringLiteral("Caucaia"), QStringLiteral("CE")});
        cliente({125, QStringLiteral("CARLOS"), true, CNPJ_C, 1, QStringLiteral("Recife"), QStringLiteral("PE")});
        cliente({126, QStringLiteral("ABEL"), false, CPF_A, 1, QStringLiteral("Natal"), QStringLiteral("RN")});
        cliente({127, QStringLiteral("AARAO"), false, CPF_B, 3});
    }

    void layout(const char *empresa, const char *impressora, const char *tabela, const char *campo, int x, int y, int l)
    {
        executa(QStringLiteral("insert into LISTAGEM (EMPRESA, IMPRESSORA, IMPRESSAO, TABELA, CAMPO, X, Y, L) values "
                               "(?, ?, 'MDir1', ?, ?, ?, ?, ?)"),
                {QString::fromLatin1(empresa), QString::fromLatin1(impressora), QString::fromLatin1(tabela),
                 QString::fromLatin1(campo), x, y, l});
    }

    // The label of a client at a cell (column, row from 1) of a page.
    static QList<TelaGravada::Texto> etiqueta(int pagina, int coluna, int linha, const QString &nome,
                                              const QString &cidade)
    {
        const int dx = 1000 * (coluna - 1), dy = 500 * (linha - 1);
        return {{pagina, 10 + dx, 20 + dy, nome},
                {pagina, 10 + dx, 60 + dy, cidade},
                {pagina, 200 - 70 + dx, 60 + dy, QStringLiteral("EMPRESA")},
                {pagina, 100 - 15 + dx, 100 + dy, QStringLiteral("A/C")}};
    }

    static void acrescenta(TFClMDir &f, const QString &codigo)
    {
        f.EdCodigo->clear();
        digita(f.EdCodigo, codigo);
        vaiPara(f.BtnAcr);
        f.BtnAcr->click();
    }
};


TEST_F(MalaDireta, ClientesEscolhidosNasCelulasDaFolhaSemBuracoParaOExcluido)
{
    DestinoGravado destino;
    TFClMDir form;
    DialogosTeste d;
    d.espera<TFClMDir>([&](TFClMDir &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Cliente - Mala Direta"));
        EXPECT_TRUE(f.CBoxPJ->isChecked());
        EXPECT_TRUE(f.RGrpAllNao->isChecked());
        EXPECT_FALSE(f.BtnListar->isEnabled());
        EXPECT_FALSE(f.BtnEl->isEnabled());
        EXPECT_TRUE(focado(f.CBoxPJ));

        acrescenta(f, QStringLiteral("123"));
        ASSERT_EQ(f.LBoxMDir->count(), 1);
        EXPECT_EQ(f.LBoxMDir->item(0)->text(), QStringLiteral("0000123 - ANA"));
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Cliente - Mala Direta - Qt. Informada 1"));
        EXPECT_TRUE(f.BtnListar->isEnabled());
        EXPECT_TRUE(f.BtnEl->isEnabled());
        EXPECT_TRUE(f.EdCodigo->text().isEmpty());
        EXPECT_TRUE(f.EdNome->text().isEmpty());

        // The same client twice.
        acrescenta(f, QStringLiteral("123"));
        EXPECT_EQ(msgs.unica(), QStringLiteral("Cliente já informado"));
        EXPECT_EQ(f.LBoxMDir->count(), 1);
        msgs.limpa();
        acrescenta(f, QStringLiteral("125"));
        acrescenta(f, QStringLiteral("124"));
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Cliente - Mala Direta - Qt. Informada 3"));

        // CARLOS is deleted before the labels are printed.
        executa(QStringLiteral("update CLIENTE set FLAG = 3 where CODIGO = 125"));
        f.SpEdLin->setValue(2);
        f.SpEdCol->setValue(2);
        vaiPara(f.BtnListar);
        f.BtnListar->click();
        EXPECT_TRUE(msgs.vazio());
        EXPECT_EQ(destino.titulo, QStringLiteral("Cliente - Mala Direta"));
        EXPECT_EQ(destino.fins, 1);
        const QList<TelaGravada::Texto> esperado =
            etiqueta(1, 2, 2, QStringLiteral("ANA"), QStringLiteral("Fortaleza"))
            + etiqueta(1, 1, 3, QStringLiteral("BETO"), QStringLiteral("Caucaia"));
        EXPECT_EQ(destino.tela.textos, esperado);
        // Ready for another run, the start cell back at 1, 1.
        EXPECT_TRUE(f.BtnListar->isEnabled());
        EXPECT_EQ(f.SpEdLin->value(), 1);
        EXPECT_EQ(f.LBoxMDir->count(), 3);

        // Removing entries; the last one gone, "&Listar" is off.
        while (f.LBoxMDir->count() > 0) {
            f.LBoxMDir->setCurrentRow(f.LBoxMDir->count() - 1);
            f.BtnEl->click();
        }
        EXPECT_FALSE(f.BtnListar->isEnabled());
        EXPECT_FALSE(f.BtnEl->isEnabled());
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Cliente - Mala Direta - Qt. Informada 0"));
        f.BtnAband->click();
    });
    ExecutaModal(form);
}

TEST_F(MalaDireta, TodosOsClientesEmOrdemDeNomeComNovaFolha)
{
    DestinoGravado destino;
    TFClMDir form;
    DialogosTeste d;
    d.espera<TFClMDir>([&](TFClMDir &f) {
        // "Sim" enables "&Listar".
        f.RGrpAllSim->click();
        EXPECT_TRUE(f.BtnListar->isEnabled());
        // Not only the companies, then both kinds: every client not deleted, by name.
        f.SpEdLin->setValue(18);
        msgs.responde({BotaoMsg::Nao, BotaoMsg::Sim});
        f.BtnListar->click();
        ASSERT_EQ(msgs.textos(), (QStringList{QStringLiteral("Todos os clientes pessoa jurídica ?"),
                                              QStringLiteral("Todos os clientes pessoa jurídica e física ?")}));
        // Row 18 on a sheet of 3 rows starts on row 3; the third label opens a new sheet.
        const QList<TelaGravada::Texto> esperado =
            etiqueta(1, 1, 3, QStringLiteral("ABEL"), QStringLiteral("Natal"))
            + etiqueta(1, 2, 3, QStringLiteral("ANA"), QStringLiteral("Fortaleza"))
            + etiqueta(2, 1, 1, QStringLiteral("BETO"), QStringLiteral("Caucaia"))
            + etiqueta(2, 2, 1, QStringLiteral("CARLOS"), QStringLiteral("Recife"));
        EXPECT_EQ(destino.tela.textos, esperado);
        EXPECT_EQ(f.PBarList->maximum(), 4);

        // Only the companies.
        msgs.limpa();
        f.RGrpAllSim->click();
        msgs.responde(BotaoMsg::Sim);
        f.BtnListar->click();
        QStringList nomes;
        for (const TelaGravada::Texto &t : destino.tela.textos)
            if (t.y % 500 == 20)
                nomes << t.texto;
        EXPECT_EQ(nomes, (QStringList{QStringLiteral("ANA"), QStringLiteral("BETO"), QStringLiteral("CARLOS")}));

        // No and no: nothing printed, "&Listar" still on.
        msgs.limpa();
        const int inicios = destino.inicios;
        f.RGrpAllSim->click();
        msgs.responde({BotaoMsg::Nao, BotaoMsg::Nao});
        f.BtnListar->click();
        EXPECT_EQ(destino.inicios, inicios);
        EXPECT_TRUE(f.BtnListar->isEnabled());
        f.BtnAband->click();
    });
    ExecutaModal(form);
}

TEST_F(MalaDireta, SemLayoutParaOModeloNadaEImpresso)
{
    executa(QStringLiteral("update CONTROLE set MDIRMOD = '9'"));
    DestinoGravado destino;
    TFClMDir form;
    DialogosTeste d;
    d.espera<TFClMDir>([&](TFClMDir &f) {
        f.RGrpAllSim->click();
        f.BtnListar->click();
        EXPECT_EQ(msgs.unica(), QStringLiteral("Impressão : MDir9\rImpressora Padrão do \"") + QCoreApplication::applicationName()
                                    + QStringLiteral("\" : PADRAO\rNão localizado informações para essa listagem.\r\r"
                                                     "Para maiores informações entre em contato com seu distribuidor."));
        EXPECT_EQ(msgs.mensagens().first().tipo, TipoMsg::Erro);
        EXPECT_EQ(destino.inicios, 0);
        EXPECT_FALSE(f.BtnListar->isEnabled());
        f.BtnAband->click();
    });
    ExecutaModal(form);
}

TEST_F(MalaDireta, CodigoDoClientePeloTipoDaCaixa)
{
    TFClMDir form;
    DialogosTeste d;
    d.espera<TFClMDir>([&](TFClMDir &f) {
         // A natural person with "Pessoa Jurídica" ticked: the list of companies.
         digita(f.EdCodigo, QStringLiteral("126"));
         vaiPara(f.BtnAcr);
         EXPECT_EQ(f.EdCodigo->text(), QStringLiteral("124"));
         EXPECT_EQ(f.EdNome->text(), QStringLiteral("BETO"));
         // Unticked, the natural person is found.
         f.CBoxPJ->setChecked(false);
         f.EdCodigo->clear();
         digita(f.EdCodigo, QStringLiteral("126"));
         vaiPara(f.BtnAcr);
         EXPECT_EQ(f.EdNome->text(), QStringLiteral("ABEL"));
         // Not a number.
         f.EdCodigo->clear();
         digita(f.EdCodigo, QStringLiteral("12a"));
         vaiPara(f.BtnAcr);
         EXPECT_EQ(msgs.unica(), QStringLiteral("O número informado não é um inteiro válido."));
         EXPECT_TRUE(focado(f.EdCodigo));
         // Towards the list or "&Listar" the code is not looked up.
         msgs.limpa();
         vaiPara(f.LBoxMDir);
         EXPECT_TRUE(msgs.vazio());
         f.BtnAband->click();
     })
        .espera<TFClLoc>([](TFClLoc &l) {
            EXPECT_TRUE(l.PessoaJuridica);
            l.EdLoc->setText(QStringLiteral("BETO"));
            l.BtnBusca->click();
            l.BtnExportar->click();
        });
    ExecutaModal(form);
}

// The system's printer on a computer without any: the labels say why they were not printed.
TEST_F(MalaDireta, SemImpressoraDizOMotivo)
{
    rel::InstalaImpressorasInstaladas([] { return QStringList(); });
    struct Restaura {
        ~Restaura() { rel::InstalaImpressorasInstaladas({}); }
    } restaura;
    TFClMDir form;
    DialogosTeste d;
    d.espera<TFClMDir>([&](TFClMDir &f) {
        acrescenta(f, QStringLiteral("123"));
        vaiPara(f.BtnListar);
        f.BtnListar->click();
        EXPECT_EQ(msgs.textos(), QStringList{"Não foi possível iniciar a impressão.\r\r"
                                             "Nenhuma impressora está instalada neste computador."});
        EXPECT_TRUE(f.BtnListar->isEnabled());
        f.BtnAband->click();
    });
    ExecutaModal(form);
}


// The system's printer writing a PDF file on A4 (the seeded sheet of 3 x 10 labels of
// 70 x 25,4 mm), keeping where each text went as the printer's painter measured it.
class ImpressoraConferida : public DestinoImpressoraEtiquetas
{
public:
    struct Texto {
        int pagina;
        QRect ret;   // where the text's line prints, in printer units
        QString texto;
    };

    explicit ImpressoraConferida(const QString &arquivo) : arquivo_(arquivo), anterior_(InstalaDestinoMalaDireta(this)) {}
    ~ImpressoraConferida() override { InstalaDestinoMalaDireta(anterior_); }

    TelaEtiquetas *inicia(const QString &titulo) override
    {
        TelaEtiquetas *real = DestinoImpressoraEtiquetas::inicia(titulo);
        if (!real)
            return nullptr;
        gravada_ = std::make_unique<Gravada>(*real, *pintor(), textos);
        larguraUtil = real->larguraUtil();
        alturaUtil = pintor()->device()->height();
        return gravada_.get();
    }

    QList<Texto> textos;
    int larguraUtil = 0;
    int alturaUtil = 0;

protected:
    void configura(QPrinter &p) override
    {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(arquivo_);
        p.setPageSize(QPageSize(QPageSize::A4));
    }

private:
    class Gravada : public TelaEtiquetas
    {
    public:
        Gravada(TelaEtiquetas &real, QPainter &pintor, QList<Texto> &textos) : real_(real), pintor_(pintor), textos_(textos) {}
        int larguraTexto(const QString &t) override { return real_.larguraTexto(t); }
        int larguraUtil() override { return real_.larguraUtil(); }
        void desenhaTexto(int x, int y, const QString &t) override
        {
            textos_.append({pagina_, QRect(x, y, real_.larguraTexto(t), pintor_.fontMetrics().height()), t});
            real_.desenhaTexto(x, y, t);
        }
        void novaPagina() override
        {
            ++pagina_;
            real_.novaPagina();
        }

    private:
        TelaEtiquetas &real_;
        QPainter &pintor_;
        QList<Texto> &textos_;
        int pagina_ = 1;
    };

    QString arquivo_;
    DestinoEtiquetas *anterior_;
    std::unique_ptr<Gravada> gravada_;
};

class MalaDiretaSemeada : public ClientesBanco {
protected:
    // A natural person picked into the list.
    static void acrescentaCliente(TFClMDir &f, int codigo)
    {
        f.CBoxPJ->setChecked(false);
        f.EdCodigo->clear();
        digita(f.EdCodigo, QString::number(codigo));
        vaiPara(f.BtnAcr);
        f.BtnAcr->click();
    }
};


// The layout and sheet a new database comes with, for clients whose every field is as long
// as it may be: each text stays inside its own label and the printable part of the page, a
// long name ends at a whole character inside the label, and the post code and state print
// whole.  Four labels from the second column: the row's last label, in the third column,
// has the least room (the sheet is as wide as the paper, the printer's margins are not).
TEST_F(MalaDiretaSemeada, EtiquetasDeValoresLongosNaoSaemDaEtiquetaNemDaPagina)
{
    struct Caso {
        int codigo;
        int variante;
        QString cep;
        QString uf;
    };
    const Caso casos[] = {{101, 0, QStringLiteral("60160-230"), QStringLiteral("CE")},
                          {102, 3, QStringLiteral("01310-100"), QStringLiteral("SP")},
                          {103, 7, QStringLiteral("78580-000"), QStringLiteral("MT")},
                          {104, 11, QStringLiteral("88015-600"), QStringLiteral("SC")}};
    QMap<QString, const Caso *> porNome;
    for (const Caso &c : casos) {
        const QString nome = longo::TextoLongo(50, c.variante);
        executa(QStringLiteral("insert into CLIENTE (CODIGO, NOME, PJ, CPF, FLAG, ENDER, COMP, BAIRRO, CIDADE, UF, CEP, "
                               "TIPO, LIMITE) values (?, ?, 'Não', ?, 1, ?, ?, ?, ?, ?, ?, 'PADRÃO', 0)"),
                {c.codigo, nome, CPF_A, longo::TextoLongo(40, c.variante + 1), longo::TextoLongo(40, c.variante + 2),
                 longo::TextoLongo(30, c.variante + 3), longo::TextoLongo(40, c.variante + 4), c.uf, c.cep});
        porNome.insert(nome, &c);
    }

    QTemporaryDir pasta;
    ImpressoraConferida impressora(pasta.filePath(QStringLiteral("etiquetas.pdf")));
    TFClMDir form;
    DialogosTeste d;
    d.espera<TFClMDir>([&](TFClMDir &f) {
        for (const Caso &c : casos)
            acrescentaCliente(f, c.codigo);
        f.SpEdCol->setValue(2);
        vaiPara(f.BtnListar);
        f.BtnListar->click();
        EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('\n')).toStdString();
        f.BtnAband->click();
    });
    ExecutaModal(form);
    ASSERT_GT(impressora.larguraUtil, 0);
    ASSERT_FALSE(impressora.textos.isEmpty());
    EXPECT_TRUE(QFileInfo(pasta.filePath(QStringLiteral("etiquetas.pdf"))).size() > 0);

    // Each text, on a page model in report units, boxed by the rest of its label within the
    // printable part of the page.
    const int x2 = Controle::InteiroDoControle(QStringLiteral("MDIRX2COL"));
    const int y2 = Controle::InteiroDoControle(QStringLiteral("MDIRY2LIN"));
    const double escala = 96.0 / 600.0;
    rel::Pagina pagina;
    pagina.tamanho = QSizeF(impressora.larguraUtil * escala, impressora.alturaUtil * escala);
    QSet<QPair<int, int>> celulas;
    QStringList nomes;
    for (const ImpressoraConferida::Texto &t : impressora.textos) {
        EXPECT_EQ(t.pagina, 1);
        const int coluna = t.ret.left() / x2, linha = t.ret.top() / y2;
        celulas.insert({coluna, linha});
        const int direita = std::min(x2 * (coluna + 1), impressora.larguraUtil);
        rel::ItemPagina i;
        i.texto = t.texto;
        i.fonte = rel::FonteRelatorio(QStringLiteral("Courier New"), 8);
        i.ret = QRectF(t.ret.left() * escala, t.ret.top() * escala, (direita - t.ret.left()) * escala,
                       (y2 * (linha + 1) - t.ret.top()) * escala);
        i.origem = QStringLiteral("etiqueta %1,%2").arg(coluna + 1).arg(linha + 1);
        pagina.itens << i;
        // The painter's own measure agrees: the line ends inside the label and the page.
        EXPECT_LE(t.ret.right(), direita) << i.origem.toStdString() << " " << t.texto.toStdString();
        EXPECT_LE(t.ret.bottom(), y2 * (linha + 1)) << i.origem.toStdString() << " " << t.texto.toStdString();
        if (t.ret.top() % y2 == 40)
            nomes << t.texto;
    }
    teste::ConferePagina confere(0, 0, 0, 0);
    EXPECT_EQ(confere.problemas(pagina, 1), QStringList());
    // Second and third column of the first row, first and second of the next.
    EXPECT_EQ(celulas, (QSet<QPair<int, int>>{{1, 0}, {2, 0}, {0, 1}, {1, 1}}));

    // Every label has its client's name, cut at a whole character, and its whole post code
    // and state.
    ASSERT_EQ(nomes.size(), 4);
    QStringList textos;
    for (const ImpressoraConferida::Texto &t : impressora.textos)
        textos << t.texto;
    for (int k = 0; k < 4; ++k) {
        const Caso &c = casos[k];
        const QString nome = longo::TextoLongo(50, c.variante);
        SCOPED_TRACE(c.codigo);
        EXPECT_TRUE(nome.startsWith(nomes[k]));
        EXPECT_GE(nomes[k].size(), 34);
        EXPECT_TRUE(textos.contains(c.cep));
        EXPECT_TRUE(textos.contains(c.uf));
    }
}

} // namespace
