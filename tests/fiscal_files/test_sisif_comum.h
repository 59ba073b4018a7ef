/*
 * Gives the tests a database and a temporary folder in which a return can be generated and its
 * effects read back. Setup prepares the company, its city and a unit of measure; a test that needs
 * documents then calls fixture(), while one for an empty month leaves it out. The request points
 * the generation at the folder, and the readers look at what remains: the file, any leftovers
 * beside it and the carry in SOCD. The shared failure check builds on fixture(), because it
 * changes rows inserted there.
 */
#pragma once
// The fixture database of the state returns' tests: the registers, two received and two
// issued documents (items of two tax codes, one cancelled), a transport, a telecom and an
// energy bill of 03/2024, the month's other credits and debits and the carry of the month
// before, and rows that must stay out (deleted, next month, a deleted AIDF row).

#include "core/controle.h"
#include "core/db/conexao.h"
#include "core/resultado_regra.h"
#include "core/test_modulos_comum.h"
#include "fiscal_files/sisif_regras.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace vx::teste {

// Starts from the source folder, so the expected files are found whatever directory the tests run
// in.
inline QString CaminhoDados(const char *nome)
{
    return PastaFontes() + QStringLiteral("/tests/fiscal_files/dados/") + QString::fromLatin1(nome);
}

// GoogleTest builds a new object for each test, so the folder and file name start afresh each
// time. The name is a plain member so that tests of another return can set their own and reuse the
// readers and the failure check.
class BancoRetornos : public ModulosBanco {
protected:
    void SetUp() override
    {
        // The base comes first: the lines below already send SQL and use FModule.
        ModulosBanco::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test writes to a folder
        // that was not created.
        ASSERT_TRUE(pasta.isValid());
        // UFIRUF must not be zero, or the generation is refused; the failure check below relies on
        // exactly that.
        ins("update CONTROLE set UFIRUF = 100, DFEDEC = 2, DIEFREGIME = '01'");
        // Closed after the update, as after the other changes to CONTROLE here, so that a row
        // already loaded is not used with the old values.
        FModule->IBDSControle->close();
        // The masks in CEP, CGF and phone and the house number at the end of the address are
        // deliberate: they take the cleaning and the address split through a whole run.
        ins("update EMPRESA set RAZAOSOC = ?, ENDER = ?, COMP = ?, BAIRRO = ?, CIDADE = ?, UF = ?, CEP = ?, CGF = ?, "
            "FONE = ?, FAX = null, EMAIL = ?",
            {QString::fromUtf8("CALÇADOS TESTE LTDA"), "AV. SANTOS DUMONT, 1500", "SALA 2", "ALDEOTA", "VILA DO TESTE", "CE",
             "60150-160", "06.123.456-7", "(85) 3224-1000", "fiscal@teste.com.br"});
        // Record 20 shows this code as 01389. The accountant's city further down gets no row here.
        ins("insert into MUNIC (CODIGO, CIDADE, UF) values (1389, 'VILA DO TESTE', 'CE')");
        // One DZ is worth 12 UN, so an item of 10 DZ at 60 converts to 120 at 5.
        ins("insert into UNID (UNID, PADRAO, SUBMULT, VALOR, FLAG) values ('DZ', 'UN', 'Não', 12, 1)");
    }
    // Read as UTF-8 because some statements carry accented text, such as the unit's 'Não'.
    void ins(const char *sql, const QVariantList &params = {}) { outra().executa(QString::fromUtf8(sql), params); }
    // Columns and values are paired by position alone, so both lists need the same length and
    // order. Values are bound as parameters; the table and column names go into the SQL text.
    void insere(const char *tabela, const QStringList &cols, const QVariantList &vals)
    {
        QStringList marcas;
        for (int i = 0; i < cols.size(); ++i)
            marcas << QStringLiteral("?");
        outra().executa(QStringLiteral("insert into %1 (%2) values (%3)")
                            .arg(QString::fromLatin1(tabela), cols.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                        vals);
    }
    // The registers, documents and bills of 03/2024 (and rows that must stay out).
    void fixture()
    {
        insere("TRANSMISSOR",
               {"IDENTIFIC", "TIPO", "RAZAOSOC", "CONTATO", "CARGO", "FONE", "ENDER", "NUMERO", "BAIRRO", "CEP", "CIDADE", "UF",
                "EMAIL", "FLAG"},
               {"12.345.678/0001-90", 1, QString::fromUtf8("TRANSMISSORA ÁGIL"), QString::fromUtf8("JOÃO"), "GERENTE",
                "(85) 3333-4444", "RUA A", "10", "CENTRO", "60000-000", "VILA DO TESTE", "CE", "t@x.com", 1});
        // The CRC and CPF keep their masks.
        insere("CONTABILISTA",
               {"IDENTIFIC", "TIPO", "CRC", "RAZAOSOC", "FONE", "ENDER", "NUMERO", "BAIRRO", "CEP", "CIDADE", "UF", "FLAG"},
               {"123.456.789-09", 1, "CE-012345/O-6", "MARIA CONTADORA", "(88) 3611-0000", "RUA B", "20", "CENTRO",
                "62010-000", "CIDADE SEM CODIGO", "CE", 1});
        // The order here is the order of the values in the lambda below; a column added to one
        // needs its value at the same place in the other.
        const QStringList colMp{"CODIGO", "OPERACAO", "MODELO", "CFOP", "DTEMISSAO", "DTENT", "FATURA", "CODFORNEC", "FORNEC",
                                "UF", "CONDFORNEC", "CNPJ_CPF", "CGF", "CODICMS", "NBASEICMS", "NVRICMS", "ABASEICMS",
                                "AVRICMS", "ATIPOICMS", "VALOR", "VRDESCONT", "VROUTRAS", "VRFRETE", "VRSEGURO", "FRETE",
                                "SITUACAO", "REFMOTIVO", "REFOBS", "REFDOCFIM", "ITEM", "FLAG"};
        // Takes only what differs between the received documents. Operation, supplier, state and
        // the zero discount, other charges and insurance are the same for all of them.
        auto mpdf = [&](const char *cod, const char *modelo, const char *cfop, QDate emissao, QDate entrada, int fatura,
                        const char *codIcms, const char *nBase, const char *nVr, const char *aBase, const char *aVr,
                        const char *aTipo, const char *valor, const char *frete, int tipoFrete, const char *situacao,
                        const QVariant &refMotivo, const QVariant &refObs, const QVariant &refFim, const char *item, int flag) {
            insere("MPDF", colMp,
                   {cod, "01", modelo, cfop, emissao, entrada, fatura, 5, QString::fromUtf8("FORNECEDOR ÚNICO"), "CE", "1",
                    "11.222.333/0001-44", "06.000.001-1", codIcms, nBase, nVr, aBase, aVr, aTipo, valor, "0", "0", frete, "0",
                    tipoFrete, situacao, refMotivo, refObs, refFim, item, flag});
        };
        // Agrees with its items below: 10 x 60 = 600 taxed at 17% gives 102, and 100 x 4 = 400
        // more makes the 1000.
        mpdf("0000000101", "01", "1.101", QDate(2024, 3, 4), QDate(2024, 3, 5), 1, "01", "600", "102", "0", "0", "", "1000",
             "30", 1, "01", QVariant(), QVariant(), QVariant(), "Sim", 1);
        // Takes the less common paths: model 1A with an entry after 2004, freight not added to the
        // total, ICMS of type 03, and a reference with only its last number.
        mpdf("0000000102", "1A", "1.102", QDate(2024, 3, 9), QDate(2024, 3, 10), 0, "02", "0", "0", "50", "9", "03", "200",
             "10", 0, "02", "99", "NF 123-A", "123", "Não", 1);
        // Entered within the month, so only the flag 3 keeps it out.
        mpdf("0000000103", "01", "1.101", QDate(2024, 3, 9), QDate(2024, 3, 11), 0, "01", "10", "1", "0", "0", "", "10", "0", 0,
             "00", QVariant(), QVariant(), QVariant(), "Não", 3);   // deleted
        // Issued in March but entered on 1 April: it stays out because received documents go by
        // their entry date.
        mpdf("0000000104", "01", "1.101", QDate(2024, 3, 30), QDate(2024, 4, 1), 0, "01", "10", "1", "0", "0", "", "10", "0", 0,
             "00", QVariant(), QVariant(), QVariant(), "Não", 1);   // next month
        const QStringList colMpItem{"CODDF", "CODFORNEC", "MODELO", "CODPROD", "PROD", "UNID", "QUANT", "VRBRUTO", "VRLIQ",
                                    "CFOP", "CODICMS", "NBASEICMS", "NICMS", "FLAG"};
        // Carries the document's number, supplier and model, as the other items of this document
        // do.
        insere("MPDFITEM", colMpItem, {"0000000101", 5, "01", "P7", "SOLADO", "DZ", "10", "60", "60", "1.101", "01", "600", "17", 1});
        insere("MPDFITEM", colMpItem, {"0000000101", 5, "01", "PX", "APAGADO", "UN", "1", "1", "1", "1.101", "01", "0", "0", 3});
        // The exempt item, with tax code 02. The tests also use it as the item whose unit loses
        // its factor.
        insere("MPDFITEM", colMpItem, {"0000000101", 5, "01", "P8", "PALMILHA", "UN", "100", "4", "4", "1.101", "02", "0", "0", 1});

        const QStringList colPa{"CODIGO", "OPERACAO", "MODELO", "CFOP1", "DTEMISSAO", "DTSAIDA", "FATURA", "CLIENTE", "UF",
                                "CONDCLIENTE", "CNPJ_CPF", "CGF", "NBASEICMS", "NVRICMS", "VALOR", "VRDESCONT", "FRETE",
                                "SITUACAO", "FLAG"};
        // Agrees with its item: 10 x 50 = 500, and 17% of that is 85.
        insere("PADF", colPa,
               {"000010", "03", "01", "5.101", QDate(2024, 3, 12), QDate(2024, 3, 13), 0, QString::fromUtf8("CLIENTE SÃO JOSÉ"),
                "CE", "1", "22.333.444/0001-55", "06.000.002-2", "500", "85", "500", "0", 0, "01", 1});
        // Has the same SITUACAO as the document above; OPERACAO 08 sets it apart as the cancelled
        // one.
        insere("PADF", colPa,
               {"000011", "08", "01", "5.101", QDate(2024, 3, 14), QVariant(), 0, "CLIENTE CANCELADO", "CE", "1",
                "22.333.444/0001-55", "06.000.002-2", "0", "0", "10", "0", 0, "01", 1});
        const QStringList colAidf{"CODDF", "AIDFNUM", "AIDFANO", "SERIE", "SUBSERIE", "FORMULARIO", "FLAG"};
        // Has the same CODDF as the row below but other values throughout, so joining it by
        // mistake would show in the file.
        insere("AIDF", colAidf, {"000010", 99, 2004, "9", "9", "000999", 3});   // deleted: never joins
        insere("AIDF", colAidf, {"000010", 123, 2005, "1", QVariant(), "000321", 1});
        const QStringList colPaItem{"CODDF", "CODPROD", "PROD", "UNID", "QUANT", "VRBRUTO", "VRLIQ", "CFOP", "CST", "CODICMS",
                                    "NBASEICMS", "NICMS", "FLAG"};
        insere("PADFITEM", colPaItem, {"000010", "SAP1", "SAPATO", "PR", "10", "50", "50", "5.101", "010", "01", "500", "17", 1});
        insere("PADFITEM", colPaItem,
               {"000011", "SAP2", "SAPATO BRANCO", "PR", "1", "10", "10", "5.101", "010", "02", "0", "0", 1});

        insere("TRANSP",
               {"CODIGO", "MODELO", "CFOP", "DTEMISSAO", "DTENT", "FRETE", "FATURA", "SITUACAO", "CNPJ_CPF", "CGF", "FORNEC",
                "UF", "VALOR", "DESCONT", "BASEICMS", "VRICMS", "FLAG"},
               {"0000000501", "08", "1.352", QDate(2024, 3, 6), QDate(2024, 3, 7), 0, 0, "00", "33.444.555/0001-66",
                "06.000.003-3", "TRANSPORTADORA", "CE", "200", "10", "180", "21.6", 1});
        insere("TELEC",
               {"CODIGO", "TELNUM", "CFOP", "DTEMISSAO", "DTCONT", "DTVENC", "CNPJ_CPF", "FORNEC", "UF", "VALOR", "DESCONT",
                "BASEICMS", "VRICMS", "FLAG"},
               {"0000000601", "(85) 3224-1000", "1.303", QDate(2024, 3, 1), QDate(2024, 3, 8), QDate(2024, 3, 20),
                "44.555.666/0001-77", QString::fromUtf8("TELEFÔNICA"), "CE", "150", "0", "150", "40.5", 1});
        insere("ELET",
               {"CODIGO", "CONTA", "CFOP", "DTEMISSAO", "DTCONT", "DTVENC", "CNPJ_CPF", "FORNEC", "UF", "CONSUMO", "VALOR",
                "VRCONSUMO", "BASEICMS", "VRICMS", "FLAG"},
               {"0000000701", "123456", "1.253", QDate(2024, 3, 2), QDate(2024, 3, 9), QDate(2024, 3, 25),
                "55.666.777/0001-88", "ENERGIA", "CE", "850", "300", "280", "300", "81", 1});
        // Closes the month's sum. Credits are 102 + 21,60 + 40,50 + 81 from the documents and
        // bills, 5 from here and 50 from the month before, 300,10 in all; debits are 85 + 3. That
        // leaves the credit of 212,10 expected after a run.
        insere("SOCD", {"PERIODO", "COUTROS", "DOUTROS", "FLAG"}, {"202403", "5", "3", 1});
        insere("SOCD", {"PERIODO", "CONDICAO", "VALOR", "FLAG"}, {"202402", "C", "50", 1});
    }
    // The month is fixed at the one fixture() fills; only the part of the month and the writing of
    // items vary.
    sisif::Pedido pedido(sisif::Remessa r, bool itens)
    {
        sisif::Pedido p;
        p.pasta = pasta.path();
        p.finalidade = QStringLiteral("01");
        p.remessa = r;
        p.mes = QDate(2024, 3, 1);
        p.itens = itens;
        return p;
    }
    // A file that cannot be opened gives a marker instead of empty bytes, so a missing file cannot
    // be taken for an empty one.
    QByteArray le(const QString &caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }
    QString nomeArquivo = QStringLiteral("SISIF.TXT");
    QByteArray arquivo() { return le(QDir(pasta.path()).filePath(nomeArquivo)); }
    // Opening with WriteOnly empties whatever file is there, and the local QFile closes on return,
    // so the text is on disk before the generation starts.
    void arquivoAntigo()
    {
        QFile f(QDir(pasta.path()).filePath(nomeArquivo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ANTIGO\r\n");
    }
    // Gives condition and value, in that order, or an empty list when the period has no undeleted
    // row. Check the size before indexing.
    QVariantList carry(const char *periodo)
    {
        const auto l = outra().linhas(QStringLiteral("select Condicao, Valor from SOCD where Flag <> 3 and Periodo = ?"),
                                      {QString::fromLatin1(periodo)});
        return l.empty() ? QVariantList() : l.front();
    }
    QStringList restos()   // files left in the folder besides the file
    {
        // Hidden files are listed too, so a temporary file whose name starts with a dot is also
        // noticed.
        QStringList r = QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden);
        r.removeAll(nomeArquivo);
        return r;
    }
    // The failures that must leave the old file and the month's stored carry (a debit of 77)
    // as they were: a run broken at step passoQuebra, a zero fiscal unit, and the unit of the
    // product's item (table itemTabela) without a factor.  gera runs the month's generation
    // with the progress given.
    void falhasDeixamArquivoETransporte(const std::function<ResultadoRegra(const fixo::Progresso &)> &gera, int passoQuebra,
                                        const char *itemTabela, const char *produto)
    {
        // Changes the row that fixture() inserted for 202403. Without it nothing is updated and
        // the size check at the end fails.
        ins("update SOCD set CONDICAO = 'D', VALOR = 77 where Periodo = '202403'");
        const QString semFator = QStringLiteral("update %1 set UNID = 'CX' where CODPROD = '%2'")
                                     .arg(QString::fromLatin1(itemTabela), QString::fromLatin1(produto));
        // The cases run in this order on the same database, and each preparation starts from the
        // state the one before left.
        struct Caso {
            const char *nome;
            std::function<void()> prepara;
            bool lancaExcecao;
            QString mensagem;   // part of the message, "" when none is returned
        } const casos[] = {
            {"falha no meio", [] {}, true, QString()},
            {"UFIR zerada",
             [this] {
                 ins("update CONTROLE set UFIRUF = 0");
                 FModule->IBDSControle->close();
             },
             false, QStringLiteral("UFIRUF")},
            {"unidade sem fator",
             [&] {
                 // Undoes the zero of the case before; otherwise the run would stop at UFIRUF and
                 // never reach the unit.
                 ins("update CONTROLE set UFIRUF = 100");
                 FModule->IBDSControle->close();
                 outra().executa(semFator);
             },
             false, QString::fromLatin1(produto)},
        };
        for (const Caso &c : casos) {
            // Written again for each case, so a file damaged by one case does not make the next
            // fail too.
            arquivoAntigo();
            c.prepara();
            if (c.lancaExcecao) {
                // The run breaks after the documents of its first steps were written.
                auto quebra = [passoQuebra](int passo, int, int) {
                    // Throws from inside the progress call, which stands for a run that breaks
                    // with part of its output already produced.
                    if (passo == passoQuebra)
                        throw std::runtime_error("falha simulada");
                };
                // The exception has to come out of the generation unchanged in type, not be turned
                // into a refusal.
                EXPECT_THROW(gera(quebra), std::runtime_error) << c.nome;
            } else {
                // An empty function as progress: these cases are refused with a message, not
                // thrown.
                const ResultadoRegra r = gera({});
                EXPECT_FALSE(r.feito()) << c.nome;
                EXPECT_TRUE(r.mensagem.contains(c.mensagem)) << c.nome << ": " << r.mensagem.toStdString();
            }
            EXPECT_EQ(arquivo(), "ANTIGO\r\n") << c.nome;
            // A refused or broken run must also take its own working files away.
            EXPECT_TRUE(restos().isEmpty()) << c.nome << ": " << restos().join(' ').toStdString();
            const QVariantList cr = carry("202403");
            // ASSERT, because the two lines after it index the list.
            ASSERT_EQ(cr.size(), 2) << c.nome;
            EXPECT_EQ(cr[0].toString(), "D") << c.nome;
            EXPECT_EQ(cr[1].value<Fixo>(), Fixo(77)) << c.nome;
        }
    }
    // Removes the folder and its contents when the fixture object is destroyed, at the end of each
    // test.
    QTemporaryDir pasta;
};

} // namespace vx::teste
