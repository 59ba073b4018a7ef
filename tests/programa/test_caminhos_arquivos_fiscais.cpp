// The forms that write files or hand a request over, walked by keyboard and by mouse through
// the whole program (caminho.h): the state returns of a month (SISIF.TXT and DIEF.TXT with
// the month's ICMS carry, the item files of the tax office), the client mailing labels to
// the printed page, and the voiding of a range of NF-e numbers at the transmitter.  Each
// path reads back what its form left: the files written in a folder of the test's own and
// the carry row, the texts on the printed labels, the voided ranges and the request the
// transmitter took.
//
// The month is April 2024 (the clock stands in May) with three documents: a received
// raw-material document entered on the 5th (ICMS 102,00), an issued sale on the 20th (ICMS
// 85,00) and an issued sale of March that stays out.  Credits above debits: the month
// carries a credit of 17,00.

#include "core/usecundaria_dados.h"
#include "caminho_programa.h"

#include "fiscal_issued/tfpadf_nfeinut.h"
#include "fiscal_issued/transmissor_simulado.h"
#include "parties/etiqueta_maladireta.h"
#include "reporting/etiquetas/listagem.h"
#include "support/arquivo_teste.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <climits>

#include <functional>
#include <map>
#include <memory>

using namespace vx;
using namespace vx::teste::caminho;

namespace {

// The folder the paths write in: one per run of the program, emptied before each path.
const QString &pasta()
{
    static QTemporaryDir dir;
    static const QString caminho = dir.path();
    return caminho;
}

QString naPasta(const QString &nome)
{
    return QDir(pasta()).filePath(nome);
}

// A file's lines (CR LF each; the check fails on a line without its CR).
QStringList linhasDe(const QString &arquivo)
{
    const QByteArray b = teste::ConteudoArquivo(arquivo);
    QStringList r;
    for (const QByteArray &l : b.split('\n')) {
        if (l.isEmpty())
            continue;
        EXPECT_TRUE(l.endsWith('\r')) << arquivo.toStdString() << ": a line without CR LF";
        r << QString::fromLatin1(l.endsWith('\r') ? l.chopped(1) : l);
    }
    return r;
}

// The documents of the month and one of the month before.
QStringList documentosDoMes()
{
    return {
        "update CONTROLE set UFIRUF = 100, DFEDEC = 2",
        "insert into MPDF (CODIGO, OPERACAO, MODELO, CFOP, DTEMISSAO, DTENT, FATURA, CODFORNEC, FORNEC, UF, CONDFORNEC, "
        "CNPJ_CPF, CGF, CODICMS, NBASEICMS, NVRICMS, VALOR, VRDESCONT, VROUTRAS, VRFRETE, VRSEGURO, FRETE, SITUACAO, ITEM, "
        "FLAG) values ('0000000101', '01', '01', '1.101', '2024-04-04', '2024-04-05', 1, 1, 'COUROS PJ LTDA', 'CE', '1', "
        "'11.444.777/0001-61', '06.000.001-1', '01', 600, 102, 1000, 0, 0, 0, 0, 1, '01', 'Sim', 1)",
        "insert into MPDFITEM (CODDF, CODFORNEC, MODELO, CODPROD, PROD, UNID, QUANT, VRBRUTO, VRLIQ, CFOP, CODICMS, "
        "NBASEICMS, NICMS, FLAG) values ('0000000101', 1, '01', 'M1', 'COURO', 'UN', 10, 60, 60, '1.101', '01', 600, 17, 1)",
        "insert into PADF (CODIGO, OPERACAO, MODELO, CFOP1, DTEMISSAO, DTSAIDA, FATURA, CODCLIENTE, CLIENTE, UF, "
        "CONDCLIENTE, CNPJ_CPF, CGF, NBASEICMS, NVRICMS, VALOR, VRDESCONT, FRETE, SITUACAO, FLAG) values ('000010', '03', "
        "'01', '5.101', '2024-04-20', '2024-04-20', 0, 1, 'CALCADOS PJ LTDA', 'CE', '1', '11.222.333/0001-81', '123', 500, "
        "85, 500, 0, 0, '01', 1)",
        "insert into PADFITEM (CODDF, CODPROD, PROD, UNID, QUANT, VRBRUTO, VRLIQ, CFOP, CST, CODICMS, NBASEICMS, NICMS, "
        "FLAG) values ('000010', 'P1', 'SAPATO SOCIAL', 'PR', 10, 50, 50, '5.101', '010', '01', 500, 17, 1)",
        "insert into PADF (CODIGO, OPERACAO, MODELO, CFOP1, DTEMISSAO, DTSAIDA, FATURA, CODCLIENTE, CLIENTE, UF, "
        "CONDCLIENTE, CNPJ_CPF, CGF, NBASEICMS, NVRICMS, VALOR, VRDESCONT, FRETE, SITUACAO, FLAG) values ('000009', '03', "
        "'01', '5.101', '2024-03-28', '2024-03-28', 0, 1, 'CALCADOS PJ LTDA', 'CE', '1', '11.222.333/0001-81', '123', 100, "
        "17, 100, 0, 0, '01', 1)",
        "insert into PADFITEM (CODDF, CODPROD, PROD, UNID, QUANT, VRBRUTO, VRLIQ, CFOP, CST, CODICMS, NBASEICMS, NICMS, "
        "FLAG) values ('000009', 'P9', 'SAPATO DE MARCO', 'PR', 2, 50, 50, '5.101', '010', '01', 100, 17, 1)",
        "insert into AIDF (CODDF, AIDFNUM, AIDFANO, SERIE, FORMULARIO, FLAG) values ('000009', 55, 2024, '1', '000009', 1)",
        "insert into AIDF (CODDF, AIDFNUM, AIDFANO, SERIE, FORMULARIO, FLAG) values ('000010', 55, 2024, '1', '000010', 1)",
    };
}

// The label sheet of the printer writing a PDF file, keeping each text where it went.
class EtiquetasImpressas : public DestinoImpressoraEtiquetas {
public:
    struct Texto {
        int pagina;
        int x;
        int y;
        QString texto;
    };

    explicit EtiquetasImpressas(const QString &arquivo) : arquivo_(arquivo), anterior_(InstalaDestinoMalaDireta(this)) {}
    ~EtiquetasImpressas() override { InstalaDestinoMalaDireta(anterior_); }

    TelaEtiquetas *inicia(const QString &titulo) override
    {
        TelaEtiquetas *real = DestinoImpressoraEtiquetas::inicia(titulo);
        if (!real)
            return nullptr;
        documentos << titulo;
        gravada_ = std::make_unique<Gravada>(*real, textos);
        return gravada_.get();
    }

    QStringList documentos;
    QList<Texto> textos;

protected:
    void configura(QPrinter &p) override
    {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(arquivo_);
    }

private:
    class Gravada : public TelaEtiquetas {
    public:
        Gravada(TelaEtiquetas &real, QList<Texto> &textos) : real_(real), textos_(textos) {}
        int larguraTexto(const QString &t) override { return real_.larguraTexto(t); }
        int larguraUtil() override { return real_.larguraUtil(); }
        void desenhaTexto(int x, int y, const QString &t) override
        {
            textos_.append({pagina_, x, y, t});
            real_.desenhaTexto(x, y, t);
        }
        void novaPagina() override
        {
            ++pagina_;
            real_.novaPagina();
        }

    private:
        TelaEtiquetas &real_;
        QList<Texto> &textos_;
        int pagina_ = 1;
    };

    QString arquivo_;
    DestinoEtiquetas *anterior_;
    std::unique_ptr<Gravada> gravada_;
};

// Wires the stand-in transmitter to the voiding form as the menu opens it.
class LigaTransmissor : public QObject {
public:
    explicit LigaTransmissor(teste::TransmissorSimulado &t) : transmissor_(t) { qApp->installEventFilter(this); }
    ~LigaTransmissor() override { qApp->removeEventFilter(this); }
    int ligados = 0;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            if (auto *f = qobject_cast<TFPADF_NFeInut *>(o)) {
                f->troca().pastaLocal = naPasta(QStringLiteral("local"));
                transmissor_.liga(f->troca());
                ++ligados;
            }
        return QObject::eventFilter(o, e);
    }

private:
    teste::TransmissorSimulado &transmissor_;
};

class CaminhoArquivosFiscais : public CaminhoPrograma {
public:
    EtiquetasImpressas &etiquetas() { return *etiquetas_; }
    teste::TransmissorSimulado &transmissor() { return *transmissor_; }
    int formsLigados() const { return liga_->ligados; }
    QStringList linhasSql(const QString &sql) { return linhas(sql); }

protected:
    void SetUp() override
    {
        CaminhoPrograma::SetUp();
        QDir d(pasta());
        for (const QString &n : d.entryList(QDir::Files | QDir::Dirs | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
            QFileInfo(d.filePath(n)).isDir() ? QDir(d.filePath(n)).removeRecursively() : d.remove(n);
        for (const char *sub : {"sisif", "dief", "sefaz", "in", "out", "local"})
            d.mkpath(QLatin1String(sub));
        etiquetas_ = std::make_unique<EtiquetasImpressas>(naPasta(QStringLiteral("etiquetas.pdf")));
        transmissor_ = std::make_unique<teste::TransmissorSimulado>(naPasta(QStringLiteral("in")), naPasta(QStringLiteral("out")));
        liga_ = std::make_unique<LigaTransmissor>(*transmissor_);
    }
    void TearDown() override
    {
        liga_.reset();
        transmissor_.reset();
        etiquetas_.reset();
        CaminhoPrograma::TearDown();
    }

private:
    std::unique_ptr<EtiquetasImpressas> etiquetas_;
    std::unique_ptr<teste::TransmissorSimulado> transmissor_;
    std::unique_ptr<LigaTransmissor> liga_;
};

// What a path needs besides its table: set up before the form opens, checked after.
struct Extras {
    std::function<void(CaminhoArquivosFiscais &)> antes;
    std::function<void(CaminhoArquivosFiscais &)> depois;
};

QString pronto(const QString &arquivo)
{
    return QLatin1Char('"') + arquivo + QStringLiteral("\"\n\nArquivo pronto para teste no validador");
}

const std::vector<Caminho> &caminhos()
{
    static const std::vector<Caminho> tabela{
        // SISIF of the whole month, into a folder typed over the one used last time.
        {"Sisif", "MenuOutrosEscritFiscalSISIF", "TFSISIF",
         documentosDoMes() + QStringList{"update CONTROLE set SISIFDEST = '/pasta/de/antes'"},
         {P("DirListBoxDest", naPasta(QStringLiteral("sisif"))),
          T("CBoxFinalidade|RBtnMes"),
          P("MEdMesAno", "042024", "MEdMesAno=04/2024"),
          T("ChBoxItens"),
          P("BtnGerar", {}, "MEdMesAno=05/2024")},
         {}, {pronto(naPasta(QStringLiteral("sisif/SISIF.TXT")))},
         "select PERIODO, CONDICAO, VALOR from SOCD where FLAG <> 3", {"202404|C|17"},
         "select SISIFDEST from CONTROLE", {naPasta(QStringLiteral("sisif"))}},

        // SISIF and DIEF: a folder that does not exist is refused and named; what the user
        // chose stays, so the folder typed again writes the month he chose, not the current
        // one.
        {"SisifPastaRecusada", "MenuOutrosEscritFiscalSISIF", "TFSISIF", documentosDoMes(),
         {P("DirListBoxDest", naPasta(QStringLiteral("nao-existe"))),
          T("CBoxFinalidade|RBtnMes"),
          P("MEdMesAno", "042024"),
          T("ChBoxItens"),
          P("BtnGerar", {}, "MEdMesAno=04/2024;DirListBoxDest=" + naPasta(QStringLiteral("nao-existe"))),
          P("DirListBoxDest", naPasta(QStringLiteral("sisif"))),
          T("CBoxFinalidade|RBtnMes|MEdMesAno|ChBoxItens"),
          P("BtnGerar")},
         {}, {"Pasta de destino inválida: a pasta \"" + naPasta(QStringLiteral("nao-existe")) + "\" não existe.",
          pronto(naPasta(QStringLiteral("sisif/SISIF.TXT")))},
         "select PERIODO, CONDICAO, VALOR from SOCD where FLAG <> 3", {"202404|C|17"},
         "select SISIFDEST from CONTROLE", {naPasta(QStringLiteral("sisif"))}},
        {"DiefPastaRecusada", "MenuOutrosEscritFiscalDIEF", "TFDIEF", documentosDoMes(),
         {P("DirListBoxDest", naPasta(QStringLiteral("nao-existe"))),
          T("CBoxFinalidade|CBoxMotivo"),
          T("RBtnMes", "{Cima}"),
          M("RBtnQuinzena2", "{x}"),
          P("MEdMesAno", "042024"),
          T("ChBoxItens"),
          P("BtnGerar", {}, "MEdMesAno=04/2024;RBtnQuinzena2=[x];DirListBoxDest=" + naPasta(QStringLiteral("nao-existe"))),
          P("DirListBoxDest", naPasta(QStringLiteral("dief"))),
          T("CBoxFinalidade|CBoxMotivo|RBtnQuinzena2|MEdMesAno|ChBoxItens"),
          P("BtnGerar")},
         {}, {"Pasta de destino inválida: a pasta \"" + naPasta(QStringLiteral("nao-existe")) + "\" não existe.",
          pronto(naPasta(QStringLiteral("dief/DIEF.TXT")))},
         "select PERIODO, CONDICAO, VALOR from SOCD where FLAG <> 3", {"202404|C|17"},
         "select DIEFDEST from CONTROLE", {naPasta(QStringLiteral("dief"))}},

        // DIEF of the second fortnight: its documents from the 16th, the carry of the whole
        // month.
        {"Dief", "MenuOutrosEscritFiscalDIEF", "TFDIEF",
         documentosDoMes() + QStringList{"update CONTROLE set DIEFDEST = '/pasta/de/antes'"},
         {P("DirListBoxDest", naPasta(QStringLiteral("dief"))),
          T("CBoxFinalidade|CBoxMotivo"),
          T("RBtnMes", "{Cima}"),
          M("RBtnQuinzena2", "{x}"),
          P("MEdMesAno", "042024", "MEdMesAno=04/2024"),
          T("ChBoxItens"),
          P("BtnGerar", {}, "MEdMesAno=05/2024")},
         {}, {pronto(naPasta(QStringLiteral("dief/DIEF.TXT")))},
         "select PERIODO, CONDICAO, VALOR from SOCD where FLAG <> 3", {"202404|C|17"},
         "select DIEFDEST from CONTROLE", {naPasta(QStringLiteral("dief"))}},

        // The item files of April, without the inventory, in the fixed-width layout.
        {"SefazCe", "MenuOutrosEscritFiscalSEFAZ_CE", "TFSEFAZ_CE",
         documentosDoMes() + QStringList{"update CONTROLE set SEFAZ_CEDEST = '/pasta/de/antes'"},
         {P("DirListBoxDest", naPasta(QStringLiteral("sefaz"))),
          P("MEdInicial", "042024", "MEdInicial=04/2024"),
          P("MEdFinal", "042024", "MEdFinal=04/2024"),
          T("SEdLayout"),
          P("BtnGerar", {}, "MEdInicial=05/2024")},
         {BotaoMsg::Nao},
         {"Deseja incluir o inventário",
          "Arquivos gerados : \n\n\"" + naPasta(QStringLiteral("sefaz/Tabela.txt")) + "\"\n\""
              + naPasta(QStringLiteral("sefaz/ItemEntrada.txt")) + "\"\n\"" + naPasta(QStringLiteral("sefaz/ItemSaida.txt"))
              + "\""},
         "select SEFAZ_CEDEST from CONTROLE", {naPasta(QStringLiteral("sefaz"))}},

        // Mailing labels of two companies picked by code, printed in the order picked.
        {"MalaDireta", "MenuRelClMDir", "TFClMDir",
         {"insert into CLIENTE (CODIGO, NOME, PJ, CNPJ, ENDER, BAIRRO, CIDADE, UF, CEP, FLAG) values (3, 'SAPATARIA BOA "
          "VIAGEM', 'Sim', '11.444.777/0001-61', 'RUA DAS FLORES, 10', 'CENTRO', 'SOBRAL', 'CE', '62010-000', 1)"},
         // By keyboard "A&crescentar" with no code takes the user to the code; Enter after
         // the code looks it up on the way back to the kind box.
         {T("CBoxPJ"),
          T("BtnAcr"),
          P("EdCodigo", "3", "EdNome=SAPATARIA BOA VIAGEM"),
          T("CBoxPJ"),
          P("BtnAcr", {}, "EdCodigo=;EdNome="),
          P("EdCodigo", "1", "EdNome=CALCADOS PJ LTDA"),
          T("CBoxPJ"),
          P("BtnAcr", {}, "EdCodigo="),
          // "&Listar" by its letter: an empty code left forwards opens the client list.
          T("EdCodigo", "{Alt+L}{Fica}"),
          M("BtnListar")},
         {}, {},
         {}, {}},

        // Labels of every company: "Todos os Clientes" reached by keyboard past the client
        // code; the labels in name order.
        {"MalaDiretaTodos", "MenuRelClMDir", "TFClMDir",
         {"insert into CLIENTE (CODIGO, NOME, PJ, CNPJ, ENDER, BAIRRO, CIDADE, UF, CEP, FLAG) values (3, 'SAPATARIA BOA "
          "VIAGEM', 'Sim', '11.444.777/0001-61', 'RUA DAS FLORES, 10', 'CENTRO', 'SOBRAL', 'CE', '62010-000', 1)"},
         {T("CBoxPJ"),
          T("BtnAcr", "{Tab}"),
          T("LBoxMDir"),
          T("RGrpAll1", "{Esquerda}"),
          M("RGrpAll0", "{x}"),
          T("SpEdLin|SpEdCol"),
          P("BtnListar")},
         {BotaoMsg::Sim}, {"Todos os clientes pessoa jurídica ?"},
         {}, {}},

        // A range of NF-e numbers voided: the transmitter accepts it, the range recorded
        // again replaces the row recorded before.
        {"InutilizacaoNFe", "MenuPAOutrosInutNFe", "TFPADF_NFeInut",
         {"update CONTROLE set NFE_USE = 'Sim', NFE_IN = " + AspasSql(naPasta(QStringLiteral("in")) + "/")
              + ", NFE_OUT = " + AspasSql(naPasta(QStringLiteral("out")) + "/"),
          "insert into NFE_INUTILIZAR (ID_NFE_INI, ID_NFE_FIN, JUSTIFICATIVA, FLAG) values (15, 17, 'pedido anterior sem "
          "resposta', 1)"},
         {P("EdNFe_Inicial", "15"),
          P("EdNFe_Final", "17"),
          P("EdInut_Just", "numeracao pulada por falha"),
          P("BtnInut", {}, "EdNFe_Inicial=;EdInut_Just=")},
         {BotaoMsg::Sim},
         {"Faixa de inutilização: 15 à 17\r\rJustificativa informada para a inutilização:\r\r\"numeracao pulada por "
          "falha\"\r\rConfirma inutilização?",
          "Status da NF-e: 215 - Inutilização aceita\r"},
         "select ID_NFE_INI, ID_NFE_FIN, JUSTIFICATIVA, FLAG from NFE_INUTILIZAR order by ID",
         {"15|17|pedido anterior sem resposta|3", "15|17|numeracao pulada por falha|1"}},
    };
    return tabela;
}

// The labels printed, one document of one page: the first label's texts in the first cell,
// the second's in the next cell of the row, each with its client's name and city.
void confereEtiquetas(CaminhoArquivosFiscais &f, const QStringList &primeira, const QStringList &segunda)
{
    const EtiquetasImpressas &e = f.etiquetas();
    EXPECT_EQ(e.documentos, QStringList{"Cliente - Mala Direta"});
    EXPECT_GT(QFileInfo(naPasta(QStringLiteral("etiquetas.pdf"))).size(), 0);
    int esquerda = INT_MAX;
    for (const auto &t : e.textos) {
        EXPECT_EQ(t.pagina, 1) << t.texto.toStdString();
        esquerda = std::min(esquerda, t.x);
    }
    const int x2 = f.linhasSql(QStringLiteral("select MDIRX2COL from CONTROLE")).value(0).toInt();
    ASSERT_GT(x2, 0);
    QMap<int, QStringList> porCelula;
    for (const auto &t : e.textos)
        porCelula[(t.x - esquerda) / x2] << t.texto;
    ASSERT_EQ(porCelula.keys(), (QList<int>{0, 1})) << porCelula.value(0).join('|').toStdString();
    for (const QString &texto : primeira)
        EXPECT_TRUE(porCelula[0].contains(texto)) << texto.toStdString() << ": " << porCelula[0].join('|').toStdString();
    for (const QString &texto : segunda)
        EXPECT_TRUE(porCelula[1].contains(texto)) << texto.toStdString() << ": " << porCelula[1].join('|').toStdString();
}

// SISIF.TXT of April: every line 300 characters numbered from 1, the documents of April
// only, the month's balance as stored; nothing else left in the folder.
void confereSisif(CaminhoArquivosFiscais &)
{
    // Every line 300 characters numbered from 1; the documents of April only.
    const QStringList l = linhasDe(naPasta(QStringLiteral("sisif/SISIF.TXT")));
    ASSERT_FALSE(l.isEmpty());
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 300) << i;
        EXPECT_EQ(l[i].mid(292, 8), QString::number(i + 1).rightJustified(8, QLatin1Char('0'))) << i;
    }
    // A document record for the purchase and the sale of April, none for March's
    // sale; the month's balance a credit of 17,00, as stored.
    const QStringList docs = l.filter(QRegularExpression(QStringLiteral("^40")));
    ASSERT_EQ(docs.size(), 2) << l.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(docs[0].contains(QStringLiteral("0000000101"))) << docs[0].toStdString();
    EXPECT_TRUE(docs[1].contains(QStringLiteral("000010"))) << docs[1].toStdString();
    const QStringList saldo = l.filter(QRegularExpression(QStringLiteral("^90")));
    ASSERT_EQ(saldo.size(), 1);
    EXPECT_TRUE(saldo[0].startsWith(QStringLiteral("90C00000000017"))) << saldo[0].toStdString();
    EXPECT_EQ(QDir(naPasta(QStringLiteral("sisif"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{"SISIF.TXT"});
}

// DIEF.TXT of the second fortnight of April.
void confereDief(CaminhoArquivosFiscais &)
{
    const QStringList l = linhasDe(naPasta(QStringLiteral("dief/DIEF.TXT")));
    ASSERT_FALSE(l.isEmpty());
    // The sale of the 20th is in the fortnight; the purchase of the 5th is not.
    const QStringList docs = l.filter(QRegularExpression(QStringLiteral("^DOC")));
    ASSERT_EQ(docs.size(), 1) << l.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(docs[0].contains(QStringLiteral("000010"))) << docs[0].toStdString();
    EXPECT_TRUE(l.first().startsWith(QStringLiteral("EMP"))) << l.first().toStdString();
    EXPECT_EQ(l.last(), QStringLiteral("FIM         %1").arg(l.size(), 10, 10, QLatin1Char('0')));
    EXPECT_EQ(QDir(naPasta(QStringLiteral("dief"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{"DIEF.TXT"});
}

const std::map<QString, Extras> &extras()
{
    static const std::map<QString, Extras> e{
        {"Sisif", {{}, confereSisif}},
        {"SisifPastaRecusada", {{}, confereSisif}},
        {"Dief", {{}, confereDief}},
        {"DiefPastaRecusada", {{}, confereDief}},
        {"SefazCe",
         {{},
          [](CaminhoArquivosFiscais &) {
              auto descr = [](const char *d) { return QString::fromLatin1(d).leftJustified(40, QLatin1Char(' ')); };
              EXPECT_EQ(linhasDe(naPasta(QStringLiteral("sefaz/Tabela.txt"))),
                        (QStringList{"00002" + descr("M1-COURO") + "UN 0", "00003" + descr("P1-SAPATO SOCIAL") + "PR 0"}));
              EXPECT_EQ(linhasDe(naPasta(QStringLiteral("sefaz/ItemEntrada.txt"))),
                        QStringList{"000101   0404202400002" + descr("M1-COURO") + "000000100000000000000006000CE"});
              EXPECT_EQ(linhasDe(naPasta(QStringLiteral("sefaz/ItemSaida.txt"))),
                        QStringList{"000010   2004202400003" + descr("P1-SAPATO SOCIAL") + "000000100000000000000005000CE"});
              EXPECT_FALSE(QFile::exists(naPasta(QStringLiteral("sefaz/Inventario.txt"))));
          }}},
        {"MalaDireta",
         {{}, [](CaminhoArquivosFiscais &f) { confereEtiquetas(f, {"SAPATARIA BOA VIAGEM", "SOBRAL"}, {"CALCADOS PJ LTDA", "FORTALEZA"}); }}},
        {"MalaDiretaTodos",
         {{}, [](CaminhoArquivosFiscais &f) { confereEtiquetas(f, {"CALCADOS PJ LTDA", "FORTALEZA"}, {"SAPATARIA BOA VIAGEM", "SOBRAL"}); }}},
        {"InutilizacaoNFe",
         {[](CaminhoArquivosFiscais &f) {
              f.transmissor().roteiro({teste::TransmissorSimulado::linhas({"01000", "0620215"})});
          },
          [](CaminhoArquivosFiscais &f) {
              EXPECT_EQ(f.formsLigados(), 1);
              ASSERT_EQ(f.transmissor().recebidas.size(), 1);
              const QString pedido = QString::fromLatin1(f.transmissor().recebidas.first());
              EXPECT_TRUE(pedido.contains(QStringLiteral("numeracao pulada por falha"))) << pedido.toStdString();
              EXPECT_FALSE(QFile::exists(naPasta(QStringLiteral("local/NFE_PENDENTE.TXT"))));
          }}},
    };
    return e;
}

TEST_P(CaminhoArquivosFiscais, PorTecladoEPorMouse)
{
    const Caminho &c = *std::get<0>(GetParam());
    const auto e = extras().find(c.nome);
    if (e != extras().end() && e->second.antes)
        e->second.antes(*this);
    percorre(c, std::get<1>(GetParam()));
    if (e != extras().end() && e->second.depois)
        e->second.depois(*this);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(ArquivosFiscais, CaminhoArquivosFiscais,
                         ::testing::Combine(::testing::ValuesIn(Ponteiros(caminhos())), ::testing::ValuesIn(Modos())),
                         NomeDoCaso);
