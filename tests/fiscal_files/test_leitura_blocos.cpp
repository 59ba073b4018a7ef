// The documents of a period are read a block of documents at a time, their items in one
// select per block.  With more documents than a block holds, codes repeated across
// suppliers and models, items stored against their entry order, deleted items, items of a
// document entered without items and a document of another month with the same code, each
// document handed over still carries exactly its own live items, in entry order: for the
// state returns (received and issued), the state item files and the books (issued).

#include "core/db/conexao.h"
#include "core/modulos/tfmodule.h"
#include "fiscal_files/leitura_periodo.h"
#include "fiscal_files/livro_leitura.h"
#include "fiscal_files/livro_linhas.h"
#include "fiscal_files/registro_fixo.h"
#include "fiscal_files/sefaz_ce_regras.h"
#include "fiscal_files/test_sisif_comum.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace vx::teste {
namespace {

using fixo::Documento;
using fixo::TextoDe;

constexpr int CodigosRecebidos = 40;   // each under three supplier/model pairs: 120 documents
constexpr int Emitidos = 130;

// How many items document i has (0 to 3): a document without items among the others.
int itensDe(int i) { return i % 4; }

class LeituraEmBlocos : public BancoRetornos {
protected:
    void documentos()
    {
        const QStringList colMp{"CODIGO", "OPERACAO", "MODELO", "DTEMISSAO", "DTENT", "CODFORNEC", "CNPJ_CPF", "ITEM", "FLAG"};
        const QStringList colMpItem{"CODDF", "CODFORNEC", "MODELO", "CODPROD", "PROD", "UNID", "QUANT", "VRBRUTO",
                                    "VRLIQ", "SEQ", "FLAG", "NICMS"};
        const struct {
            int fornec;
            const char *modelo;
        } donos[] = {{5, "01"}, {6, "01"}, {6, "55"}};
        for (int i = 0; i < CodigosRecebidos; ++i) {
            const QString cod = QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0'));
            for (const auto &d : donos) {
                const bool comItens = i % 10 != 9;
                insere("MPDF", colMp,
                       {cod, "02", d.modelo, QDate(2024, 3, 8), QDate(2024, 3, 10), d.fornec,
                        QStringLiteral("11.222.333/%1-44").arg(d.fornec * 100 + QString::fromLatin1(d.modelo).toInt(), 4, 10,
                                                                QLatin1Char('0')),
                        comItens ? "Sim" : QString::fromUtf8("Não"), 1});
                // Stored last-entered first; a deleted item among them.
                for (int seq = itensDe(i); seq >= 1; --seq)
                    insere("MPDFITEM", colMpItem,
                           {cod, d.fornec, d.modelo, chaveRec(d.fornec, d.modelo, i, seq), "ITEM", "UN", "1", "10", "10", seq, 1,
                            aliqRec(d.fornec, d.modelo, i, seq)});
                insere("MPDFITEM", colMpItem, {cod, d.fornec, d.modelo, "APAGADO", "ITEM", "UN", "1", "1", "1", 0, 3, 1});
            }
        }
        // Another month's document with a code of this one, from a supplier of its own.
        insere("MPDF", colMp, {"R003", "02", "01", QDate(2024, 4, 2), QDate(2024, 4, 2), 7, "99.999.999/0001-99", "Sim", 1});
        insere("MPDFITEM", colMpItem, {"R003", 7, "01", "ABRIL", "ITEM", "UN", "1", "1", "1", 1, 1, 1});

        const QStringList colPa{"CODIGO", "OPERACAO", "MODELO", "CFOP1", "DTEMISSAO", "DTSAIDA", "CLIENTE", "UF", "CNPJ_CPF",
                                "VALOR", "FLAG"};
        const QStringList colPaItem{"CODDF", "CODPROD", "PROD", "UNID", "QUANT", "VRBRUTO", "VRLIQ", "CFOP", "CODICMS",
                                    "SEQ", "FLAG"};
        for (int i = 0; i < Emitidos; ++i) {
            const QString cod = QStringLiteral("E%1").arg(i, 5, 10, QLatin1Char('0'));
            insere("PADF", colPa,
                   {cod, "03", "01", "5.101", QDate(2024, 3, 1 + i % 28), QDate(2024, 3, 1 + i % 28), "CLIENTE", "CE",
                    "22.333.444/0001-55", "10", 1});
            for (int seq = itensDe(i) + 1; seq >= 1; --seq)
                insere("PADFITEM", colPaItem,
                       {cod, QStringLiteral("P%1-%2").arg(i).arg(seq), "ITEM", "UN", "1", "10", "10", cfopEmi(i, seq), "01", seq, 1});
            insere("PADFITEM", colPaItem, {cod, "APAGADO", "ITEM", "UN", "1", "1", "1", "9.999", "01", 0, 3});
        }
    }
    static QString chaveRec(int fornec, const char *modelo, int i, int seq)
    {
        return QStringLiteral("F%1M%2D%3S%4").arg(fornec).arg(QLatin1String(modelo)).arg(i).arg(seq);
    }
    // The rate of a received item tells the book's reading which item it is.
    static QString aliqRec(int fornec, const char *modelo, int i, int seq)
    {
        return QString::number(fornec * 100000 + QString::fromLatin1(modelo).toInt() * 1000 + i * 10 + seq);
    }
    // The CFOP field of an issued item tells the book's reading which item it is.
    static QString cfopEmi(int i, int seq) { return QStringLiteral("%1.%2").arg(i).arg(seq); }
    // The issued documents of March 2024 read in blocks, each header and each item against
    // the row the engine gives for the columns named, in their order (with `tipos`, the
    // value's kind and nullness too).  The headers read.
    size_t confereEmitidosComOBanco(const QStringList &cab, const QStringList &item, bool tipos)
    {
        db::Conexao *cx = FModule->conexao();
        const auto cabs =
            cx->linhas(QStringLiteral("select %1 from PADF where Flag <> 3 order by Codigo").arg(cab.join(QStringLiteral(", "))));
        const auto itens = cx->linhas(
            QStringLiteral("select %1 from PADFITEM where Flag <> 3 order by CodDF, Seq").arg(item.join(QStringLiteral(", "))));
        auto confere = [tipos](const fixo::Reg &r, const QStringList &nomes, const QVariantList &esperado, const QString &onde) {
            for (int k = 0; k < nomes.size(); ++k) {
                const QVariant v = r.value(nomes.at(k));
                if (tipos) {
                    EXPECT_EQ(v.metaType(), esperado.at(k).metaType()) << qPrintable(onde) << " " << qPrintable(nomes.at(k));
                    EXPECT_EQ(v.isNull(), esperado.at(k).isNull()) << qPrintable(onde) << " " << qPrintable(nomes.at(k));
                }
                EXPECT_TRUE(v == esperado.at(k)) << qPrintable(onde) << " " << qPrintable(nomes.at(k)) << " "
                                                 << qPrintable(v.toString()) << " / " << qPrintable(esperado.at(k).toString());
            }
        };
        fixo::Leitura l(cx);
        size_t doc = 0, it = 0;
        fixo::PercorreEmitidos(l, QDate(2024, 3, 1), QDate(2024, 3, 31), 2, QString(), fixo::Partes::Completo,
                               [&](const Documento &d) {
                                   ASSERT_LT(doc, cabs.size());
                                   const QString cod = TextoDe(d.cab, "CODIGO");
                                   confere(d.cab, cab, cabs[doc++], cod);
                                   for (const fixo::Reg &r : d.itens) {
                                       ASSERT_LT(it, itens.size());
                                       confere(r, item, itens[it++], cod);
                                   }
                               });
        EXPECT_EQ(doc, cabs.size());
        EXPECT_EQ(it, itens.size());
        return cabs.size();
    }
};

TEST_F(LeituraEmBlocos, CadaDocumentoComSeusItensVivosNaOrdemDeEntrada)
{
    documentos();
    const QDate ini(2024, 3, 1), fim(2024, 3, 31);
    fixo::Leitura l(FModule->conexao());

    // Received documents, whole and with the product columns only.
    for (const fixo::Partes partes : {fixo::Partes::Completo, fixo::Partes::Produtos}) {
        SCOPED_TRACE(partes == fixo::Partes::Completo ? "completo" : "produtos");
        QStringList ordem;
        int n = 0;
        fixo::PercorreRecebidos(l, ini, fim, 2, partes, [&](const Documento &d) {
            const QString cod = TextoDe(d.cab, "CODIGO");
            const int fornec = TextoDe(d.cab, "CODFORNEC").toInt();
            const QString modelo = TextoDe(d.cab, "MODELO");
            const int i = cod.mid(1).toInt();
            ordem << cod;
            QStringList esperado, lido;
            if (i % 10 != 9)
                for (int seq = 1; seq <= itensDe(i); ++seq)
                    esperado << chaveRec(fornec, qPrintable(modelo), i, seq);
            for (const fixo::Reg &it : d.itens)
                lido << TextoDe(it, "CODPROD");
            EXPECT_EQ(lido, esperado) << qPrintable(cod) << " " << fornec << " " << qPrintable(modelo);
            ++n;
        });
        EXPECT_EQ(n, CodigosRecebidos * 3);
        QStringList ordenada = ordem;
        ordenada.sort();
        EXPECT_EQ(ordem, ordenada);
    }

    // Issued documents for the state returns.
    int n = 0;
    fixo::PercorreEmitidos(l, ini, fim, 2, QString(), fixo::Partes::Completo, [&](const Documento &d) {
        const QString cod = TextoDe(d.cab, "CODIGO");
        const int i = cod.mid(1).toInt();
        EXPECT_EQ(i, n) << "documentos na ordem do número";
        QStringList esperado, lido;
        for (int seq = 1; seq <= itensDe(i) + 1; ++seq)
            esperado << QStringLiteral("P%1-%2").arg(i).arg(seq);
        for (const fixo::Reg &it : d.itens)
            lido << TextoDe(it, "CODPROD");
        EXPECT_EQ(lido, esperado) << qPrintable(cod);
        ++n;
    });
    EXPECT_EQ(n, Emitidos);

    // Issued documents for the books (by date, then number), with their items' values.
    int nLivro = 0;
    EXPECT_TRUE(livro::PercorreEmitidosLivro(ini, fim, QStringLiteral("03"), [&](const livro::DocLv &d) {
        const int i = d.codigo.mid(1).toInt();
        QStringList esperado, lido;
        for (int seq = 1; seq <= itensDe(i) + 1; ++seq)
            esperado << cfopEmi(i, seq);
        for (const livro::ItemLv &it : d.itens) {
            lido << it.cfop;
            EXPECT_EQ(it.totalLiq, Fixo(10)) << qPrintable(d.codigo);
        }
        EXPECT_EQ(lido, esperado) << qPrintable(d.codigo);
        ++nLivro;
        return true;
    }));
    EXPECT_EQ(nLivro, Emitidos);

    // Received documents for the entry book (by entry date, then number): each with its own
    // live items in entry order, none for a document entered without items.
    int nRecLivro = 0;
    livro::PercorreRecebidosLivro(ini, fim, [&](livro::DocLv &&d) {
        const int i = d.codigo.mid(1).toInt();
        const int fornec = d.cnpj.mid(11, 2).toInt();
        QStringList esperado, lido;
        if (i % 10 != 9)
            for (int seq = 1; seq <= itensDe(i); ++seq)
                esperado << aliqRec(fornec, qPrintable(d.modelo), i, seq);
        for (const livro::ItemLv &it : d.itens) {
            lido << QString::number(it.nICMS.paraDouble(), 'f', 0);
            EXPECT_EQ(it.totalLiq, Fixo(10)) << qPrintable(d.codigo);
        }
        EXPECT_EQ(lido, esperado) << qPrintable(d.codigo) << " " << fornec << " " << qPrintable(d.modelo);
        EXPECT_EQ(d.comItens, i % 10 != 9);
        ++nRecLivro;
    });
    EXPECT_EQ(nRecLivro, CodigosRecebidos * 3);

    // The state item files: received documents entered with items, then the issued ones.
    sefaz::FonteSefazBanco fonte;
    int nRec = 0, nEmi = 0;
    const sefaz::DocumentosSefaz lidos = fonte.documentos(ini, fim);
    for (const sefaz::DocSefaz &d : lidos.docs) {
        const int i = d.codigo.mid(1).toInt();
        QStringList esperado, lido;
        if (d.origem == sefaz::OrigemDoc::Emitido) {
            ++nEmi;
            for (int seq = 1; seq <= itensDe(i) + 1; ++seq)
                esperado << QStringLiteral("P%1-%2").arg(i).arg(seq);
        } else {
            ++nRec;
            for (int seq = 1; seq <= itensDe(i); ++seq)
                esperado << chaveRec(d.codFornec.toInt(), qPrintable(d.modelo), i, seq);
        }
        for (const sefaz::ItemSefaz &it : d.itens)
            lido << lidos.produtos.at(size_t(it.produto)).codProd;
        EXPECT_EQ(lido, esperado) << qPrintable(d.codigo) << " " << qPrintable(d.codFornec) << " " << qPrintable(d.modelo);
    }
    EXPECT_EQ(nRec, CodigosRecebidos * 3 * 9 / 10);
    EXPECT_EQ(nEmi, Emitidos);
}

// The lines that wait in the file's reserve land after the lines written meanwhile, their
// numbers moved on by those lines; unnumbered ones byte for byte, a line with a line break of
// its own inside included.
// The book's issued documents come by date, then number: a document with two live AIDF rows
// comes once per row, each time with all its items in entry order; a document refused stops
// the reading there (nothing handed over after it).
// A pass that picks some of the issued documents: the count is told before the first one
// and is the number handed over; each one picked carries exactly its own items, those of the
// documents passed by between them going to none.
// Documents come in the files' order whatever order the database keeps them in (a period's
// index hands rows over in their stored order): received ones of one number from several
// suppliers by CNPJ/CPF, then model, then the order they were entered in (two of them alike
// in all three); issued ones by number.  Here each stored against that order, each keeping its
// own items.
TEST_F(LeituraEmBlocos, DocumentosNaOrdemDosArquivosGuardadosForaDela)
{
    const QStringList colMp{"CODIGO", "OPERACAO", "MODELO", "DTEMISSAO", "DTENT", "CODFORNEC", "CNPJ_CPF", "ITEM", "FLAG"};
    const QStringList colMpItem{"CODDF", "CODFORNEC", "MODELO", "CODPROD", "PROD", "UNID", "QUANT", "VRBRUTO", "VRLIQ",
                                "SEQ", "FLAG"};
    const struct {
        int fornec;
        const char *modelo, *cnpj, *produto;
    } guardados[] = {{9, "55", "33.000.000/0001-00", "C"},    {7, "55", "22.000.000/0001-00", "B55"},
                     {8, "01", "11.000.000/0001-00", "A"},    {7, "01", "22.000.000/0001-00", "B01"},
                     {6, "01", "11.000.000/0001-00", "A2"}};
    for (const auto &g : guardados) {
        insere("MPDF", colMp, {"X001", "02", g.modelo, QDate(2024, 3, 8), QDate(2024, 3, 10), g.fornec, g.cnpj, "Sim", 1});
        insere("MPDFITEM", colMpItem, {"X001", g.fornec, g.modelo, g.produto, "ITEM", "UN", "1", "10", "10", 1, 1});
    }
    // Suppliers 8 and 6: the same CNPJ/CPF and model, in the order they were entered.
    const QStringList esperado{"11.000.000/0001-00 01 A", "11.000.000/0001-00 01 A2", "22.000.000/0001-00 01 B01",
                               "22.000.000/0001-00 55 B55", "33.000.000/0001-00 55 C"};
    fixo::Leitura l(FModule->conexao());
    QStringList lidos;
    fixo::PercorreRecebidos(l, QDate(2024, 3, 1), QDate(2024, 3, 31), 2, fixo::Partes::Completo, [&](const Documento &d) {
        QStringList itens;
        for (const fixo::Reg &it : d.itens)
            itens << TextoDe(it, "CODPROD");
        lidos << TextoDe(d.cab, "CNPJ_CPF") + QLatin1Char(' ') + TextoDe(d.cab, "MODELO") + QLatin1Char(' ')
                     + itens.join(QLatin1Char(','));
    });
    EXPECT_EQ(lidos, esperado);

    const QStringList colPa{"CODIGO", "OPERACAO", "MODELO", "DTEMISSAO", "CNPJ_CPF", "VALOR", "FLAG"};
    const QStringList colPaItem{"CODDF", "CODPROD", "PROD", "UNID", "QUANT", "VRBRUTO", "VRLIQ", "SEQ", "FLAG"};
    for (const char *cod : {"Y3", "Y1", "Y2"}) {
        insere("PADF", colPa, {cod, "03", "01", QDate(2024, 3, 8), "22.333.444/0001-55", "10", 1});
        insere("PADFITEM", colPaItem, {cod, QStringLiteral("P") + QLatin1String(cod), "ITEM", "UN", "1", "10", "10", 1, 1});
    }
    QStringList emitidos;
    fixo::Leitura l2(FModule->conexao());   // a reading of its own sees the rows stored since
    fixo::PercorreEmitidos(l2, QDate(2024, 3, 1), QDate(2024, 3, 31), 2, QString(), fixo::Partes::Completo,
                           [&](const Documento &d) {
                               QStringList itens;
                               for (const fixo::Reg &it : d.itens)
                                   itens << TextoDe(it, "CODPROD");
                               emitidos << TextoDe(d.cab, "CODIGO") + QLatin1Char(' ') + itens.join(QLatin1Char(','));
                           });
    EXPECT_EQ(emitidos, (QStringList{"Y1 PY1", "Y2 PY2", "Y3 PY3"}));
}

TEST_F(LeituraEmBlocos, EmitidosEscolhidosContadosAntesComSeusItens)
{
    documentos();
    fixo::Leitura l(FModule->conexao());
    for (const fixo::Partes partes : {fixo::Partes::Completo, fixo::Partes::Produtos}) {
        SCOPED_TRACE(partes == fixo::Partes::Completo ? "completo" : "produtos");
        int contados = -1, entregues = 0;
        const int n = fixo::PercorreEmitidos(
            l, QDate(2024, 3, 1), QDate(2024, 3, 31), 2, QString(), partes,
            [&](const Documento &d) {
                EXPECT_EQ(contados, Emitidos / 3 + 1) << "contados antes do primeiro";
                const int i = TextoDe(d.cab, "CODIGO").mid(1).toInt();
                EXPECT_EQ(i % 3, 0);
                QStringList esperado, lido;
                for (int seq = 1; seq <= itensDe(i) + 1; ++seq)
                    esperado << QStringLiteral("P%1-%2").arg(i).arg(seq);
                for (const fixo::Reg &it : d.itens)
                    lido << TextoDe(it, "CODPROD");
                EXPECT_EQ(lido, esperado) << i;
                ++entregues;
            },
            [](const fixo::Reg &cab) { return TextoDe(cab, "CODIGO").mid(1).toInt() % 3 == 0; },
            [&](int total) { contados = total; });
        EXPECT_EQ(n, Emitidos / 3 + 1);
        EXPECT_EQ(entregues, n);
    }
}

TEST_F(LeituraEmBlocos, LivroDocumentoComDuasLinhasAidfEParadaNoMeio)
{
    documentos();
    const QStringList colAidf{"CODDF", "AIDFNUM", "AIDFANO", "SERIE", "FORMULARIO", "FLAG"};
    insere("AIDF", colAidf, {"E00007", 1, 2005, "A", "000001", 1});
    insere("AIDF", colAidf, {"E00007", 2, 2005, "B", "000002", 1});
    insere("AIDF", colAidf, {"E00008", 3, 2005, "C", "000003", 3});   // deleted: never joins
    // A document whose only item was deleted, among those of its day: none of the next
    // documents' items is taken for its own.
    insere("PADF", {"CODIGO", "OPERACAO", "MODELO", "DTEMISSAO", "CLIENTE", "VALOR", "FLAG"},
           {"E00010X", "03", "01", QDate(2024, 3, 11), "CLIENTE", "10", 1});
    insere("PADFITEM", {"CODDF", "CODPROD", "QUANT", "VRBRUTO", "VRLIQ", "CFOP", "SEQ", "FLAG"},
           {"E00010X", "APAGADO", "1", "1", "1", "9.999", 1, 3});
    const QDate ini(2024, 3, 1), fim(2024, 3, 31);
    QStringList ordem, series;
    int n = 0, contados = -1;
    EXPECT_TRUE(livro::PercorreEmitidosLivro(
        ini, fim, QStringLiteral("03"),
        [&](const livro::DocLv &d) {
            EXPECT_EQ(contados, Emitidos + 2) << "contados antes do primeiro";
            ordem << d.dtEmissao.toString(Qt::ISODate) + d.codigo;
            if (d.codigo == QLatin1String("E00010X")) {
                EXPECT_TRUE(d.itens.empty());
                ++n;
                return true;
            }
            const int i = d.codigo.mid(1).toInt();
            if (i == 7)
                series << d.serie;
            else
                EXPECT_TRUE(d.serie.isEmpty()) << qPrintable(d.codigo);
            QStringList esperado, lido;
            for (int seq = 1; seq <= itensDe(i) + 1; ++seq)
                esperado << cfopEmi(i, seq);
            for (const livro::ItemLv &it : d.itens)
                lido << it.cfop;
            EXPECT_EQ(lido, esperado) << qPrintable(d.codigo);
            ++n;
            return true;
        },
        [&](int total) { contados = total; }));
    // Document 7 twice (one per live AIDF row), and the document without items.
    EXPECT_EQ(n, Emitidos + 2);
    EXPECT_TRUE(ordem.contains(QStringLiteral("2024-03-11E00010X")));
    series.sort();
    EXPECT_EQ(series, (QStringList{"A", "B"}));
    QStringList ordenada = ordem;
    ordenada.sort();
    EXPECT_EQ(ordem, ordenada);

    // Refused at the tenth document: no other is handed over.
    int ate = 0;
    EXPECT_FALSE(livro::PercorreEmitidosLivro(ini, fim, QStringLiteral("03"), [&](const livro::DocLv &) { return ++ate < 10; }));
    EXPECT_EQ(ate, 10);
}

TEST(ReservaDoArquivo, LinhasReservadasVemDepoisComNumerosCorridos)
{
    struct Caso {
        bool numeradas;
        QStringList esperado;
    };
    const QString quebra = QStringLiteral("TEXTO\r\nQUEBRADO");
    const Caso casos[] = {
        {true, {fixo::Fecha("CAB", 1), fixo::Fecha("PRODUTO A", 2), fixo::Fecha("PRODUTO B", 3), fixo::Fecha("DOC 1", 4),
                fixo::Fecha(quebra, 5), fixo::Fecha("FIM", 6)}},
        {false, {QStringLiteral("CAB"), QStringLiteral("PRODUTO A"), QStringLiteral("PRODUTO B"), QStringLiteral("DOC 1"),
                 quebra, QStringLiteral("FIM")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.numeradas ? "numeradas" : "sem número");
        QTemporaryDir pasta;
        ASSERT_TRUE(pasta.isValid());
        {
            fixo::ArquivoTemporario arq(pasta.path(), QStringLiteral("RET.TXT"));
            ASSERT_TRUE(arq.abre());
            auto linha = [&](const QString &corpo) { return c.numeradas ? fixo::Fecha(corpo, arq.proxima()) : corpo; };
            arq.escreve(linha(QStringLiteral("CAB")));
            arq.iniciaReserva();
            arq.escreve(linha(QStringLiteral("DOC 1")));
            arq.escreve(linha(quebra));
            EXPECT_EQ(arq.linhas(), 3);
            arq.fechaReserva();
            EXPECT_EQ(arq.proxima(), 2) << "the reserve's lines are not in the file yet";
            arq.escreve(linha(QStringLiteral("PRODUTO A")));
            arq.escreve(linha(QStringLiteral("PRODUTO B")));
            arq.juntaReserva(c.numeradas);
            arq.escreve(linha(QStringLiteral("FIM")));
            EXPECT_EQ(arq.linhas(), 6);
            ASSERT_TRUE(arq.fecha());
            const QStringList temporarios = QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden);
            ASSERT_EQ(temporarios.size(), 1) << qPrintable(temporarios.join(QLatin1Char(' ')));
            QFile f(QDir(pasta.path()).filePath(temporarios.first()));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), (c.esperado.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
        }
    }
}

// The bound of a reserve kept in memory, set for a test and put back after it.
class LimiteDaReserva {
public:
    explicit LimiteDaReserva(qsizetype bytes) : m_antes(fixo::ArquivoTemporario::defineLimiteReservaEmMemoria(bytes)) {}
    ~LimiteDaReserva() { fixo::ArquivoTemporario::defineLimiteReservaEmMemoria(m_antes); }

private:
    qsizetype m_antes;
};

// The temporary folder made unusable (a plain file in its place) while it lives: a scratch
// file asked for then fails.
class TemporariosInuteis {
public:
    explicit TemporariosInuteis(const QString &arquivoComum) : m_antes(qgetenv("TMPDIR"))
    {
        QFile f(arquivoComum);
        if (f.open(QIODevice::WriteOnly))
            f.close();
        qputenv("TMPDIR", QFile::encodeName(arquivoComum));
    }
    ~TemporariosInuteis()
    {
        if (m_antes.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_antes);
    }

private:
    QByteArray m_antes;
};

// More reserved lines than one block of the scratch file's writing and reading back holds
// (256 KB), of lengths that put a block's end inside lines and short lines among them: each
// line after the products whole and, numbered, with its number moved on by them.  The same
// bytes whether the reserve stays in memory (the disk is never asked: no scratch file could be
// made), goes beyond the bound after 300 KB or 1.5 MB (the lines kept so far go to the scratch
// file first) or is on disk from its first line.
TEST(ReservaDoArquivo, MuitasLinhasReservadasEmBlocos)
{
    struct Caso {
        const char *nome;
        qsizetype limite;
        bool emMemoria;
    } const casos[] = {
        {"em memória", qsizetype(32) << 20, true},
        {"passa do limite no primeiro bloco", 300 * 1024, false},
        {"passa do limite no segundo bloco", 1536 * 1024, false},
        {"toda em disco", 0, false},
    };
    const QString nome = QStringLiteral("RET.TXT");
    for (const Caso &caso : casos)
    for (const bool numeradas : {true, false}) {
        SCOPED_TRACE(std::string(caso.nome) + (numeradas ? ", numeradas" : ", sem número"));
        const LimiteDaReserva limite(caso.limite);
        QTemporaryDir pasta;
        ASSERT_TRUE(pasta.isValid());
        std::optional<TemporariosInuteis> semRascunho;
        if (caso.emMemoria)
            semRascunho.emplace(QDir(pasta.path()).filePath(QStringLiteral("nao-e-pasta")));
        QByteArray esperado;
        {
            fixo::ArquivoTemporario arq(pasta.path(), nome);
            ASSERT_TRUE(arq.abre());
            auto corpo = [](int i) { return QStringLiteral("DOC %1 ").arg(i) + QString(i % 7 == 0 ? 0 : (i * 37) % 700, QLatin1Char('x')); };
            auto linha = [&](const QString &c) { return numeradas ? fixo::Fecha(c, arq.proxima()) : c; };
            arq.escreve(linha(QStringLiteral("CAB")));
            esperado += (numeradas ? fixo::Fecha(QStringLiteral("CAB"), 1) : QStringLiteral("CAB")).toLatin1() + "\r\n";
            constexpr int Docs = 6000, Produtos = 3;
            arq.iniciaReserva();
            for (int i = 0; i < Docs; ++i)
                arq.escreve(numeradas ? linha(corpo(i)) : (i % 5 == 0 ? QStringLiteral("D%1").arg(i % 10) : corpo(i)));
            arq.fechaReserva();
            for (int p = 0; p < Produtos; ++p) {
                const QString c = QStringLiteral("PRODUTO %1").arg(p);
                arq.escreve(linha(c));
                esperado += (numeradas ? fixo::Fecha(c, 2 + p) : c).toLatin1() + "\r\n";
            }
            arq.juntaReserva(numeradas);
            semRascunho.reset();
            for (int i = 0; i < Docs; ++i)
                esperado += (numeradas ? fixo::Fecha(corpo(i), 2 + Produtos + i)
                                       : (i % 5 == 0 ? QStringLiteral("D%1").arg(i % 10) : corpo(i)))
                                .toLatin1()
                            + "\r\n";
            EXPECT_EQ(arq.linhas(), 1 + Produtos + Docs);
            ASSERT_GT(esperado.size(), 1 << 20);   // more than one block
            ASSERT_TRUE(arq.fecha());
            QStringList arquivos = QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden);
            arquivos.removeAll(QStringLiteral("nao-e-pasta"));
            ASSERT_EQ(arquivos.size(), 1) << qPrintable(arquivos.join(QLatin1Char(' ')));
            QFile f(QDir(pasta.path()).filePath(arquivos.first()));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.readAll() == esperado);
        }
    }
}

// A reserve whose scratch file cannot be made (a plain file where the temporary folder
// should be): the line that goes beyond the bound throws ErroGravacao naming the scratch
// file; under the bound the disk is never asked and the file is whole.
TEST(ReservaDoArquivo, RascunhoRecusadoLancaErroDeGravacao)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString naoEPasta = QDir(pasta.path()).filePath(QStringLiteral("nao-e-pasta"));
    for (const bool alemDoLimite : {false, true}) {
        SCOPED_TRACE(alemDoLimite ? "além do limite" : "dentro do limite");
        const LimiteDaReserva limite(alemDoLimite ? 1000 : qsizetype(32) << 20);
        fixo::ArquivoTemporario arq(pasta.path(), QStringLiteral("RET.TXT"));
        ASSERT_TRUE(arq.abre());
        arq.escreve(QStringLiteral("CAB"));
        QString mensagem;
        int escritas = 0;
        {
            const TemporariosInuteis semRascunho(naoEPasta);
            arq.iniciaReserva();
            try {
                for (; escritas < 20; ++escritas)
                    arq.escreve(QString(100, QLatin1Char('d')));
            } catch (const arquivos::ErroGravacao &e) {
                mensagem = e.mensagem();
            }
        }
        if (alemDoLimite) {
            EXPECT_EQ(escritas, 9) << "the tenth line passes 1000 bytes";
            EXPECT_TRUE(mensagem.contains(naoEPasta)) << qPrintable(mensagem);
            continue;
        }
        EXPECT_EQ(escritas, 20);
        arq.fechaReserva();
        arq.escreve(QStringLiteral("PRODUTO"));
        arq.juntaReserva(false);
        ASSERT_TRUE(arq.fecha());
        QStringList arquivos = QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden);
        arquivos.removeAll(QStringLiteral("nao-e-pasta"));
        ASSERT_EQ(arquivos.size(), 1);
        QFile lido(QDir(pasta.path()).filePath(arquivos.first()));
        ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
        QByteArray esperado = "CAB\r\nPRODUTO\r\n";
        for (int i = 0; i < 20; ++i)
            esperado += QByteArray(100, 'd') + "\r\n";
        EXPECT_TRUE(lido.readAll() == esperado);
    }
}

// A document's header and items hold the values the engine hands over for their columns
// (kind, null or not, value), whether a column's first rows are null and its values come
// later, a text repeats from row to row, alternates with another of its length or every
// row's is new.
TEST_F(LeituraEmBlocos, ValoresComoOBancoOsEntrega)
{
    const QStringList colPa{"CODIGO", "OPERACAO", "MODELO", "CFOP1", "DTEMISSAO", "DTSAIDA", "CLIENTE", "UF", "VALOR",
                            "VRDESCONT", "FLAG"};
    const QStringList colPaItem{"CODDF", "CODPROD", "PROD", "UNID", "QUANT", "VRBRUTO", "VRLIQ", "CFOP", "CODICMS", "SEQ",
                                "FLAG"};
    auto ou = [](bool nulo, const QVariant &v) { return nulo ? QVariant() : v; };
    for (int i = 0; i < 8; ++i) {
        const QString cod = QStringLiteral("N%1").arg(i);
        insere("PADF", colPa,
               {cod, "03", "01", ou(i < 1, "5.101"), QDate(2024, 3, 1 + i), ou(i < 3, QDate(2024, 3, 2 + i)),
                ou(i % 2 == 0, QStringLiteral("CLIENTE %1").arg(i % 3)), "CE", ou(i < 2, QStringLiteral("%1,25").arg(i)),
                ou(i % 3 != 2, "0,5"), 1});
        for (int seq = 1; seq <= 2; ++seq)
            insere("PADFITEM", colPaItem,
                   {cod, seq == 1 ? QStringLiteral("P") : QStringLiteral("P%1").arg(i), ou(i < 4, "SOLA"), "UN",
                    ou(i < 2, QStringLiteral("%1").arg(i + seq)), "10", ou(i % 2 == 1, "9,5"),
                    ou(i < 3, (i + seq) % 2 ? "6.101" : "5.101"), "01", seq, 1});
    }
    const QStringList cab{"CODIGO", "CFOP1", "DTEMISSAO", "DTSAIDA", "CLIENTE", "UF", "VALOR", "VRDESCONT"};
    const QStringList item{"CODPROD", "PROD", "UNID", "QUANT", "VRBRUTO", "VRLIQ", "CFOP", "CODICMS"};
    confereEmitidosComOBanco(cab, item, true);
}

// Over many rows a column's texts may never repeat (its reader stops keeping them after a few
// hundred), repeat from the first row, or be new for hundreds of rows and then repeat: every
// value read is still the one the engine hands over, for headers and items alike.
TEST_F(LeituraEmBlocos, TextosNovosERepetidosEmMuitasLinhas)
{
    constexpr int Docs = 1400;
    const QStringList colPa{"CODIGO", "OPERACAO", "MODELO", "DTEMISSAO", "CLIENTE", "UF", "CNPJ_CPF", "FLAG"};
    const QStringList colPaItem{"CODDF", "CODPROD", "PROD", "UNID", "CFOP", "SEQ", "FLAG"};
    for (int i = 0; i < Docs; ++i) {
        const QString cod = QStringLiteral("T%1").arg(i, 4, 10, QLatin1Char('0'));
        insere("PADF", colPa,
               {cod, "03", "01", QDate(2024, 3, 1 + i % 28), QStringLiteral("CLIENTE %1").arg(i),   // always new
                i % 2 ? "CE" : "PI",                                                                  // repeats
                QStringLiteral("%1").arg(i < 900 ? i : i % 7, 14, 10, QLatin1Char('0')),               // new, then repeats
                1});
        insere("PADFITEM", colPaItem,
               {cod, QStringLiteral("P%1").arg(i % 5), i < 700 ? QStringLiteral("PRODUTO %1").arg(i) : QStringLiteral("SOLA"),
                "UN", i % 3 ? "5.101" : "6.101", 1, 1});
    }
    const QStringList cab{"CODIGO", "CLIENTE", "UF", "CNPJ_CPF"};
    const QStringList item{"CODPROD", "PROD", "UNID", "CFOP"};
    EXPECT_EQ(confereEmitidosComOBanco(cab, item, false), size_t(Docs));
}

} // namespace
} // namespace vx::teste
