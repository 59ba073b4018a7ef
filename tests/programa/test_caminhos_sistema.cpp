// The system forms walked by keyboard and by mouse through the whole program (caminho.h):
// the company data, the program's users and the release users, the database location,
// the text-printer ruler and layout transfer, the issued-cheque run, and the listing of an
// issued fiscal document.  Each path reads back what its form stored, wrote or printed:
// rows, the settings file, the files written in a folder of the test's own, the pages and
// cheques printed.

#include "core/usecundaria_dados.h"
#include "caminho_programa.h"

#include "core/acesso/acesso.h"
#include "core/arquivoini.h"
#include "core/backup/compactacao.h"
#include "core/configbd/tfconfigbd.h"
#include "core/usecundaria.h"
#include "core/principal/tfprincipal.h"
#include "finance/ech_regras.h"
#include "reporting/base/codigo_relatorio.h"
#include "reporting/exportacao/arquivos_exportacao.h"
#include "reporting/texto/tplpt.h"

#include "support/arquivo_teste.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <map>

using namespace vx;
using namespace vx::teste::caminho;

namespace {

// The folder a path writes in: one per run of the program, emptied before each path.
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

// The cheque printer: keeps what it was given.
class ImpressoraGravada : public cheques::ImpressoraCheque {
public:
    ResultadoRegra imprimir(const cheques::ChequeImpressora &c) override
    {
        recebidos << QStringLiteral("%1|%2|%3|%4").arg(c.banco, c.data.toString(QStringLiteral("dd/MM/yyyy")),
                                                     c.valor.paraTexto(), c.nominal);
        return ResultadoRegra();
    }
    QStringList recebidos;
};

class CaminhoSistema : public CaminhoPrograma {
public:
    QString banco() const { return banco_.caminho(); }
    const ImpressoraGravada &impressora() const { return *impressora_; }
    // The folder the main form takes for the program's (its settings file, the backups).
    void pastaDoPrograma(const QString &p) { principal_->PastaPrograma = p; }

protected:
    void SetUp() override
    {
        CaminhoPrograma::SetUp();
        QDir d(pasta());
        for (const QString &n : d.entryList(QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot))
            QFileInfo(d.filePath(n)).isDir() ? QDir(d.filePath(n)).removeRecursively() : d.remove(n);
        impressora_ = std::make_shared<ImpressoraGravada>();
        cheques::InstalaImpressoraCheque(impressora_);
        DefineArquivoIniPrograma(naPasta(QStringLiteral("DatabaseName.INI")));
    }
    void TearDown() override
    {
        DefineArquivoIniPrograma(QString());
        cheques::InstalaImpressoraCheque(nullptr);
        CaminhoPrograma::TearDown();
    }
    std::shared_ptr<ImpressoraGravada> impressora_;
};

using Extras = ExtrasDoCaminho<CaminhoSistema>;

// ---------------------------------------------------------------------------------------

const QString contaDosCheques = QStringLiteral(
    "insert into CC (CONTA, CODBANCO, BANCO, AGENCIA, TITULAR, FLAG) values ('7788', '001', 'BANCO DO BRASIL', '0102', "
    "'CALCADOS VORELIX', 1)");

QString chequeEmitido(const char *numero, const char *valor)
{
    return QStringLiteral("insert into ECH (CODBANCO, BANCO, AGENCIA, TITULAR, CONTA, CHEQUE, DATA, VALOR, CODFORNEC, "
                          "FORNEC, FORNECPJ, BAIXA, DTCAD, FLAG) values ('001', 'BANCO DO BRASIL', '0102', "
                          "'CALCADOS VORELIX', '7788', '%1', '2024-05-15', %2, 1, 'COUROS PJ LTDA', 'Sim', 'Não', "
                          "'2024-05-15', 1)")
        .arg(QLatin1String(numero), QLatin1String(valor));
}

// Issued document 4 of client 1, listed once, with its AIDF row and a one-field heading in
// the text-printer layout (each other block a dash).
QStringList documentoParaListar()
{
    QStringList r{
        "insert into AIDF (AIDFNUM, AIDFANO, AIDFSERIE, CODDF, SERIE, SERIENUM, FORMULARIO, FLAG) values ('0000055', "
        "'2024', 'U', '000004', 'A', 1000, '000004', 1)",
        "insert into PADF (CODIGO, OPERACAO, MODELO, CFOP1, CFOPDESCR, DTEMISSAO, DTSAIDA, HSSAIDA, FATURA, CODCLIENTE, "
        "CLIENTE, CIDADE, UF, PJ, VALOR, FRETE, TRTIPO, SITUACAO, PRINT, FLAG) values ('000004', '03', '01', '5.101', "
        "'VENDA', '2024-05-16', '2024-05-16', '10:30', 1, 1, 'CALCADOS PJ LTDA', 'FORTALEZA', 'CE', 'Sim', 100, 1, 2, "
        "'01', 'Sim', 1)",
        "insert into PRNLPT (EMPRESA, IMPRESSAO, TABELA, CAMPO, TIPO, TAM, PREC, LIN, COL) values ('ALL', 'PADF', "
        "'PADF1', 'CLIENTE', 'T', 30, 0, 1, 0)",
    };
    for (const char *bloco : {"Rec", "PADFItem", "PADF2"})
        r << QStringLiteral("insert into PRNLPT (EMPRESA, IMPRESSAO, TABELA, CAMPO, TIPO, TAM, PREC, LIN, COL) values "
                            "('ALL', 'PADF', '%1', '-', 'V', 1, 0, 1, 0)")
                 .arg(QLatin1String(bloco));
    return r;
}

const std::vector<Caminho> &caminhosSistema()
{
    static const std::vector<Caminho> tabela{
        // The company's name, address and numbers changed; the state picked from its list.
        {"Empresa", "MenuOutrosEmpresa", "TFEmpresa", {},
         {P("DBEdRazaoSoc", "calcados vorelix ltda"),
          P("DBEdNomeFant", "vorelix"),
          P("DBEdSlonga", "pes felizes"),
          P("DBEdEnder", "rua a, 10"),
          P("DBEdComp", "galpao 2"),
          P("DBEdBairro", "centro"),
          P("DBEdCidade", "sobral"),
          P("DBCBoxUF", "CE"),
          P("DBEdCEP", "62010-000"),
          P("DBEdSite", "www.vorelix.com.br"),
          P("DBEdCNPJ", "11.222.333/0001-81"),
          P("DBEdCGF", "06.123.456-7"),
          P("DBEdFone", "(88) 3611-0000"),
          P("DBEdFax", "(88) 3611-0001"),
          P("DBEdEMail", "Contato@Vorelix.com.br"),
          P("BotaoGravar")},
         {}, {},
         "select RAZAOSOC, NOMEFANT, SLONGA, ENDER, COMP, BAIRRO, CIDADE, UF, CEP, HP, CNPJ, CGF, FONE, FAX, EMAIL "
         "from EMPRESA",
         {"CALCADOS VORELIX LTDA|VORELIX|PES FELIZES|RUA A, 10|GALPAO 2|CENTRO|SOBRAL|CE|62010-000|www.vorelix.com.br|"
          "11.222.333/0001-81|06.123.456-7|(88) 3611-0000|(88) 3611-0001|contato@vorelix.com.br"}},

        // A new release user: the name offers a new one, the password typed twice.
        {"UsuarioLiberacao", "MenuOutrosConfigUsuarioLib", "TFUsuarioLib", {},
         {P("Edit1", "gerente"),
          P("MaskEdit1", "Lib123"),
          P("MaskEdit2", "Lib123"),
          P("BotaoGravar", {}, "Edit1=")},
         {BotaoMsg::Sim}, {"O Usuário ainda não foi cadastrado.  Incluir novo Usuário ?"},
         "select USUARIO, SENHA, FLAG from VUSUARIO where FLAG <> 3",
         {CifraNomeLiberacao(QStringLiteral("GERENTE")) + QLatin1Char('|')
          + CifraSenhaLiberacao(QStringLiteral("Lib123"), QStringLiteral("GERENTE")) + QStringLiteral("|1")}},

        // A new user of the program with the rights every user keeps: the name offers a new
        // one, the password typed twice, no item ticked.
        {"Usuario", "MenuOutrosUsuario", "TFUsuario", {},
         {P("Edit1", "maria"),
          P("MaskEdit1", "Abc1"),
          P("MaskEdit2", "Abc1"),
          T("CheckBox1|CheckListBox1"),
          P("BotaoGravar", {}, "Edit1=")},
         {BotaoMsg::Sim}, {"O Usuário ainda não foi cadastrado.  Incluir novo Usuário ?"},
         "select SENHA from SENHA where USUARIO = " + AspasSql(CifraNomeUsuario(QStringLiteral("MARIA"))),
         {CifraSenhaUsuario(QStringLiteral("Abc1"))},
         "select count(*) from ACESSO where USUARIO = " + AspasSql(CifraNomeUsuario(QStringLiteral("MARIA"))),
         {"5"}},

        // The run of cheques 1 to 2 of an account: the account loads its bank, the numbers
        // take their mask.
        {"ChequeEmitidoListagem", "MenuMPOutrosPrintECh", "TFEChPrint",
         {contaDosCheques, chequeEmitido("000.001", "80"), chequeEmitido("000.002", "120.5"),
          "update CONTROLE set DP20PLUSECH = 'Sim'"},
         {P("EdConta", "7788", "EdBanco=BANCO DO BRASIL"),
          P("MEdInicial", "1", "MEdInicial=000.001"),
          P("MEdFinal", "2", "MEdFinal=000.002"),
          P("BtnListar", {}, "EdConta=")},
         {}, {},
         {}, {}},

        // The ruler print in the normal mode, three lines after a control string, to the
        // port the settings file names.
        {"ReguaImpressora", "MenuOutrosListagem", "TFPRNLPT", {},
         {T("RBtnNormal"),
          P("MmConfigIni", "#27#64"),
          T("SEdFim", "3"),
          M("SEdFim", "{Del}3"),
          T("ChBoxEjectPage"),
          P("BtnListar")},
         {}, {"Rotina Concluída"},
         {}, {}},

        // The database location: a file of the program folder typed by name.
        {"LocalBanco", "MenuOutrosConfigBD", "TFConfigBD", {},
         {P("EdArquivo", "base.fdb"),
          T("FilterComboBox1"),
          P("BotaoGravar", {}, "EdArquivo=")},
         {}, {},
         {}, {}},

        // A text-printer layout carried from the database into a transfer file.
        {"TransferenciaLayout", "MenuOutrosAtualizar", "TFArqPRNLPT",
         {"insert into PRNLPT (EMPRESA, IMPRESSAO, TABELA, CAMPO, TIPO, TAM, PREC, LIN, COL) values ('ALL', 'ECH001', "
          "'ECH', 'VALOR', 'N', 14, 2, 1, 60)",
          "insert into PRNLPT (EMPRESA, IMPRESSAO, TABELA, CAMPO, TIPO, TAM, PREC, LIN, COL) values ('ALL', 'ECH001', "
          "'ECH', 'FORNEC', 'T', 40, 0, 3, 10)"},
         {P("DirLBoxINI", pasta()),
          T("FileLBoxINI|FltCBoxINI"),
          P("DirLBoxGDB", pasta()),
          M("FileLBoxGDB"),
          P("FileLBoxGDB", "banco.fdb"),
          T("FltCBoxGDB"),
          T("RBtnIniGdb", "{Direita}"),
          M("RBtnGdbIni", "{x}"),
          P("EdEmpresa", "all"),
          P("EdImpressao", "ech001"),
          P("BtnCopiar", {}, "EdEmpresa=")},
         {}, {"Rotina Concluída"},
         {}, {}},

        // The listing of an issued document on the text printer, without a preview.
        {"ListagemDocFiscal", "MenuOutrosDFEPrint", "TFPADFPrint",
         QStringList{"update CONTROLE set NFE_USE = 'Não', PRNLPT = " + AspasSql(naPasta(QStringLiteral("df.prn")))}
             + documentoParaListar(),
         {P("EdCodigo", "4", "EdCodigo=000004;EdCliente=CALCADOS PJ LTDA"),
          P("BtnListar")},
         {BotaoMsg::Nao}, {"Visualiza Documento Fiscal?"},
         {}, {}},

        // A backup into a zip named by the user: the database and the settings file in it,
        // the backup logged and its date kept.  Nobody is asked whether this is the server.
        {"Backup", "MenuOutrosBackup", "TFBackup", {},
         {P("EdPath", naPasta(QStringLiteral("copia.zip"))),
          P("BtnGerar", {}, "EdPath=" + naPasta(QStringLiteral("copia.zip")))},
         {}, {},
         "select ENDERARQ from MOVBCK", {Cripto(QStringLiteral("C"), naPasta(QStringLiteral("copia.zip")), NomeInternoApp)},
         "select DTBACKUP from CONTROLE", {"17/05/2024"}},

        // The banks exported to a text file with separators: every field of the table.
        {"ExportacaoTabela", "MenuOutrosTableExport", "TFTableExport", {},
         {P("BtnAvancar"),
          P("CBoxTableMaster", "BANCO"),
          T("CBoxTableDetail1"),
          P("BtnAvancar"),
          T("CBoxFiltro|EdFiltro|CBoxMasterFiltro"),
          T("SBtnMasterFiltro", "{Tab}"),
          T("DBGrdFiltro"),
          P("BtnAvancar"),
          T("ChLstBoxMaster"),
          P("SpBtnMasterTodos"),
          T("SpBtnMasterTodos", "{Tab}"),
          T("SpBtnMasterNenhum", "{Tab}"),
          T("SpBtnMasterInverte", "{Tab}"),
          // (no detail table: its lists and their buttons are passed over)
          P("BtnAvancar"),
          P("BtnAvancar"),
          P("BtnAvancar"),
          P("DirListBoxDest", pasta()),
          T("SBtnDirDest", "{Tab}"),
          P("EdArqExp", "bancos"),
          T("SBtnTXT1", "{Tab}"),
          P("SBtnTXT2"),
          M("BtnCancelar")},
         {}, {"Arquivo \"bancos.txt\" gerado em \"" + pasta() + "\""},
         {}, {}},

        // A layout of the bank list saved under a name of its own.
        {"NovoLayout", "MenuOutrosNovoLayout", "TFRPadraoNewLayout", {},
         {P("EdRelatorio", rel::CodigoIdentificacao(QStringLiteral("FRBanco"))),
          P("BtnBuscar"),
          T("BtnNext", "{Tab}"),
          T("BtnAband", "{Tab}"),
          T("FontCBoxRel|SEdMarginTop|SEdMarginBottom|SEdMarginLeft|SEdMarginRight"),
          P("EdNewName", "bancos largo"),
          T("ChBoxRelDefault"),
          P("SBtnSalvar", {}, "EdRelatorio=")},
         {}, {},
         "select PADRAO, NOME, LAYOUTDEFAULT from NEWLAYOUT", {"BANCO|BANCOS LARGO|Não"}},

        // The configured listing of an issued document: every field of the heading printed,
        // the choice kept for the document.
        {"ListagemConfigurada", "MenuOutrosDFEPrintConf", "TFPADFPrintConf",
         QStringList{"update CONTROLE set NFE_USE = 'Não', PRNLPT = " + AspasSql(naPasta(QStringLiteral("dfc.prn")))}
             + documentoParaListar(),
         {P("EdDocFiscal", "4", "EdDocFiscal=000004"),
          T("LBoxPADF1Origem"),
          T("SBtnPADF1P1", "{Tab}"),
          T("SBtnPADF1V1", "{Tab}"),
          P("SBtnPADF1PT"),
          T("SBtnPADF1PT", "{Tab}"),
          T("SBtnPADF1VT", "{Tab}"),
          T("SBtnPADF1Troca", "{Tab}"),
          T("SBtnPADF1Str", "{Tab}"),
          T("LBoxPADF1Destino|EdPADF1Str"),
          T("BtnProx", "{Tab}"),
          T("BtnNovo", "{Tab}"),
          P("BtnListar")},
         {BotaoMsg::Nao}, {"Visualiza Documento Fiscal?"},
         "select CODDF, TABELA, CAMPO, PRINT from PRNPADF order by TABELA", {"000004|PADF1|CLIENTE|S", "000004|PADF2|-|N", "000004|PADFItem|-|N", "000004|Rec|-|N"}},
    };
    return tabela;
}

const std::map<QString, Extras> &extras()
{
    static const std::map<QString, Extras> e{
        {"ChequeEmitidoListagem",
         {{},
          [](CaminhoSistema &f) {
              EXPECT_EQ(f.impressora().recebidos, (QStringList{"001|15/05/2024|80|COUROS PJ LTDA", "001|15/05/2024|120,5|COUROS PJ LTDA"}));
          }}},

        {"ReguaImpressora",
         {[](CaminhoSistema &) {
              ArquivoIni(naPasta(QStringLiteral("DatabaseName.INI")))
                  .gravaTexto(QStringLiteral("PORTAS"), QStringLiteral("LPT1"), naPasta(QStringLiteral("lpt1.prn")));
          },
          [](CaminhoSistema &) {
              const QByteArray impresso = teste::ConteudoArquivo(naPasta(QStringLiteral("lpt1.prn")));
              EXPECT_TRUE(impresso.contains(QByteArray("\x1b\x40"))) << impresso.constData();
              for (const char *linha : {"00 .|....10...|....20...", "01 .|....-....|....-....", "02 .|....10...|....20..."})
                  EXPECT_TRUE(impresso.contains(linha)) << linha << "\n" << impresso.constData();
              EXPECT_FALSE(impresso.contains("03 .|")) << impresso.constData();
          }}},
        {"LocalBanco",
         {[](CaminhoSistema &) {
              QFile(naPasta(QStringLiteral("base.fdb"))).open(QIODevice::WriteOnly);
              FConfigBD->PastaPrograma = pasta();
          },
          [](CaminhoSistema &) {
              FConfigBD->PastaPrograma = QCoreApplication::applicationDirPath();
              const ArquivoIni ini(naPasta(QStringLiteral("DatabaseName.INI")));
              EXPECT_EQ(ini.leTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path")), naPasta(QStringLiteral("base.fdb")));
              EXPECT_EQ(ini.leTexto(QStringLiteral("Backup"), QStringLiteral("DatabaseName")), naPasta(QStringLiteral("base.fdb")));
          }}},
        {"TransferenciaLayout",
         {[](CaminhoSistema &f) {
              ArquivoIni(naPasta(QStringLiteral("DatabaseName.INI")))
                  .gravaTexto(QStringLiteral("DatabaseName"), QStringLiteral("Password"), QStringLiteral("masterkey"));
              ASSERT_TRUE(QFile::link(f.banco(), naPasta(QStringLiteral("banco.fdb"))));
          },
          [](CaminhoSistema &) {
              const QByteArray ini = teste::ConteudoArquivo(naPasta(QStringLiteral("PRNLPT.INI")));
              EXPECT_TRUE(ini.contains("VALOR")) << ini.constData();
              EXPECT_TRUE(ini.contains("FORNEC")) << ini.constData();
          }}},
        {"ListagemDocFiscal",
         {{},
          [](CaminhoSistema &) {
              const QByteArray impresso = teste::ConteudoArquivo(naPasta(QStringLiteral("df.prn")));
              EXPECT_TRUE(impresso.contains("CALCADOS PJ LTDA")) << impresso.constData();
          }}},

        {"Backup",
         {[](CaminhoSistema &f) {
              ArquivoIni ini(naPasta(QStringLiteral("DatabaseName.INI")));
              ini.gravaTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path"), f.banco());
              ini.gravaTexto(QStringLiteral("DatabaseName"), QStringLiteral("Password"), QStringLiteral("masterkey"));
              ini.gravaTexto(QStringLiteral("Backup"), QStringLiteral("ServerName"), QStringLiteral("localhost"));
              ini.gravaTexto(QStringLiteral("Backup"), QStringLiteral("DatabaseName"), f.banco());
              f.pastaDoPrograma(pasta());
          },
          [](CaminhoSistema &) {
              QStringList nomes;
              for (const backup::EntradaZip &z : backup::EntradasZip(naPasta(QStringLiteral("copia.zip"))))
                  nomes << z.nome;
              EXPECT_EQ(nomes.filter(QRegularExpression(QStringLiteral("/DatabaseName\\.INI$"))).size(), 1)
                  << nomes.join(QLatin1Char(' ')).toStdString();
              EXPECT_EQ(nomes.filter(QStringLiteral(".gbk")).size(), 1) << nomes.join(QLatin1Char(' ')).toStdString();
          }}},
        {"ExportacaoTabela",
         {[](CaminhoSistema &) { exportacao::InstalaAbridorArquivos([](const QString &) {}); },
          [](CaminhoSistema &) {
              exportacao::InstalaAbridorArquivos({});
              const QByteArray texto = teste::ConteudoArquivo(naPasta(QStringLiteral("bancos.txt")));
              EXPECT_TRUE(texto.startsWith("CODIGO;BANCO;")) << texto.constData();
              EXPECT_TRUE(texto.contains("001;BANCO DO BRASIL;")) << texto.constData();
          }}},

        {"ListagemConfigurada",
         {{},
          [](CaminhoSistema &) {
              const QByteArray impresso = teste::ConteudoArquivo(naPasta(QStringLiteral("dfc.prn")));
              EXPECT_TRUE(impresso.contains("CALCADOS PJ LTDA")) << impresso.constData();
          }}},
    };
    return e;
}

TEST_P(CaminhoSistema, PorTecladoEPorMouse)
{
    percorreComExtras(extras());
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Sistema, CaminhoSistema,
                         ::testing::Combine(::testing::ValuesIn(Ponteiros(caminhosSistema())), ::testing::ValuesIn(Modos())),
                         NomeDoCaso);
