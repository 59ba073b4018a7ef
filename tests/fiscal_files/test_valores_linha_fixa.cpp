// The state returns' lines written in place (fixo::Linha) and encoded to the file: each field
// as the field form of the same name writes it, amounts rounded as Fixo rounds them (over a
// spread of values, both signs, the halves, the ends of a Fixo), and every character of a line
// reaching the file as Windows-1252 (Latin-1 as is, the 0x80-0x9F letters by the table, the
// rest as "?").

#include "core/db/fixo.h"
#include "core/texto1252.h"
#include "core/usecundaria.h"
#include "fiscal_files/leitura_periodo.h"
#include "fiscal_files/registro_fixo.h"
#include "fiscal_issued/df_regras.h"
#include "purchasing/df_recebido_regras.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace vx::fixo {
namespace {

Fixo FL(const char *t)
{
    return Fixo::deTexto(QString::fromLatin1(t));
}

TEST(LinhaFixa, CadaCampoComoSuaForma)
{
    const QString acentuado = QString::fromUtf8("AÇÃO nº 5");
    const QString mascarado = QString::fromUtf8(".:/\\?|\"'<>-&()* a1_#,;Ç+=\t");
    struct Caso {
        const char *nome;
        std::function<void(Linha &)> escreve;
        QString esperado;
    } const casos[] = {
        {"texto curto", [](Linha &l) { l.texto(u"AB", 4); }, Texto("AB", 4)},
        {"texto cortado", [](Linha &l) { l.texto(u"ABCDEF", 4); }, Texto("ABCDEF", 4)},
        {"texto de largura zero", [](Linha &l) { l.texto(u"ABC", 0); }, Texto("ABC", 0)},
        {"texto inteiro (largura negativa)", [](Linha &l) { l.texto(u"ABC", -1); }, QStringLiteral("ABC")},
        {"texto antes", [](Linha &l) { l.textoAntes(u"85999", 8); }, TextoAntes("85999", 8)},
        {"texto antes cortado", [](Linha &l) { l.textoAntes(u"ABCDEF", 3); }, TextoAntes("ABCDEF", 3)},
        {"sem acento", [&](Linha &l) { l.textoSemAcento(acentuado, 12); }, Texto(QStringLiteral("ACAO no. 5"), 12)},
        {"sem acento, só ASCII", [](Linha &l) { l.textoSemAcento(QStringLiteral("RUA 7"), 6); }, Texto("RUA 7", 6)},
        // Every character RemoveMascara takes out, and others that stay; cut after them.
        {"sem máscara", [&](Linha &l) { l.textoSemMascara(mascarado, 40); }, Texto(RemoveMascara(mascarado), 40)},
        {"sem máscara, cortado", [](Linha &l) { l.textoSemMascara(u"12.345.678/0001-90", 9); },
         Texto(RemoveMascara(QStringLiteral("12.345.678/0001-90")), 9)},
        {"sem máscara, vazio", [](Linha &l) { l.textoSemMascara(u"", 3); }, Texto(QString(), 3)},
        {"sem máscara, inteiro", [](Linha &l) { l.textoSemMascara(u"(85) 3224-1000", -1); }, QStringLiteral("8532241000")},
        {"dígitos", [](Linha &l) { l.digitos(u" 123 ", 6); }, Digitos(" 123 ", 6)},
        {"dígitos entre tabulação e quebra", [](Linha &l) { l.digitos(u"\t 42\r\n", 4); }, Digitos("\t 42\r\n", 4)},
        {"dígitos cortados à esquerda", [](Linha &l) { l.digitos(u"12345", 3); }, Digitos("12345", 3)},
        {"número", [](Linha &l) { l.numero(7, 4); }, Digitos(QString::number(7), 4)},
        {"número negativo", [](Linha &l) { l.numero(-7, 4); }, Digitos(QString::number(-7), 4)},
        {"número maior que o campo", [](Linha &l) { l.numero(123456789, 8); }, Digitos(QString::number(123456789), 8)},
        {"zeros e brancos", [](Linha &l) { l.zeros(3).brancos(2); }, Zeros(3) + Brancos(2)},
        {"zeros e brancos longos", [](Linha &l) { l.zeros(320).brancos(321).zeros(130).brancos(64).zeros(0).brancos(1); },
         Zeros(320) + Brancos(321) + Zeros(130) + Brancos(64) + Brancos(1)},
        {"dinheiro zero", [](Linha &l) { l.dinheiro(Fixo()).dinheiro(FL("-0,004"), 3); }, QStringLiteral("0000000000000000")},
        {"decimal mais largo que os zeros prontos", [](Linha &l) { l.decimal(FL("7,5"), 2, 330); },
         Zeros(327) + QStringLiteral("750")},
        {"data", [](Linha &l) { l.data(QDate(2024, 2, 29)); }, QStringLiteral("20240229")},
        {"data do ano 5", [](Linha &l) { l.data(QDate(5, 3, 1)); }, QStringLiteral("00050301")},
        {"data vazia", [](Linha &l) { l.data(QDate()); }, QStringLiteral("00000000")},
        {"dinheiro", [](Linha &l) { l.dinheiro(FL("-1,50")); }, QStringLiteral("000000000-150")},
        {"decimal de oito casas", [](Linha &l) { l.decimal(FL("120"), 8, 17); }, QStringLiteral("00000012000000000")},
        {"campos seguidos", [](Linha &l) { l.literal(QLatin1String("60")).numero(3, 4).texto(u"X", 2).dinheiro(FL("0,5"), 5); },
         QStringLiteral("600003X 00050")},
    };
    for (const Caso &c : casos) {
        Linha l(4);   // smaller than most lines: the buffer grows
        c.escreve(l);
        EXPECT_EQ(l.corpo(), c.esperado) << c.nome;
        EXPECT_EQ(l.fim(), c.esperado) << c.nome;
    }
}

// Runs of zeros and blanks of every width up to past a few blocks, between other fields: each
// exactly its width, nothing of the fields before it overwritten.
TEST(LinhaFixa, CorridasDeCadaLargura)
{
    for (int n = 0; n <= 40; ++n) {
        Linha l(2);
        l.literal(QLatin1String("<")).zeros(n).literal(QLatin1String("|")).brancos(n).literal(QLatin1String("|"));
        l.decimal(FL("3"), 0, n + 1).literal(QLatin1String(">"));
        EXPECT_EQ(l.fim(), QLatin1Char('<') + Zeros(n) + QLatin1Char('|') + Brancos(n) + QLatin1Char('|') + Zeros(n)
                               + QStringLiteral("3>"))
            << n;
    }
}

TEST(LinhaFixa, FechaComoFecha)
{
    const QString longo(400, QLatin1Char('A'));
    for (const QString &corpo : {QString(), QStringLiteral("40ABC"), QString(292, QLatin1Char('B')), longo}) {
        for (int numero : {1, 42, 99999999, 123456789}) {
            Linha l;
            l.texto(corpo, -1);
            const QString obtido = l.fecha(numero);
            EXPECT_EQ(obtido, Fecha(corpo, numero)) << corpo.size() << " " << numero;
            EXPECT_EQ(obtido.size(), 300);
            EXPECT_EQ(obtido.left(292), Texto(corpo, 292));
        }
    }
}

// The amount as the rule says it is written: Fixo's own rounding to `casas` (half away from
// zero), the digits of its absolute value with at least one before the decimals, a minus when
// the rounded amount is below zero, cut from the left to the width, zeros before.
QString referencia(Fixo v, int casas, int largura)
{
    const Fixo r = v.arredonda(std::min(casas, 4));
    QString dig = QString::number(quint64(r.bruto() < 0 ? -r.bruto() : r.bruto()));
    if (casas < 4)
        dig.chop(4 - casas);
    else
        dig += QString(casas - 4, QLatin1Char('0'));
    if (dig.isEmpty())
        dig = QStringLiteral("0");
    dig = dig.rightJustified(casas + 1, QLatin1Char('0'));
    if (r < Fixo())
        dig.prepend(QLatin1Char('-'));
    return dig.left(largura).rightJustified(largura, QLatin1Char('0'));
}

TEST(LinhaFixa, ValoresArredondadosComoOFixo)
{
    // Raw counts of ten-thousandths around every rounding edge of two decimals (…49, …50,
    // …51), both signs, and amounts near the ends of a Fixo (written through its own rounding).
    std::vector<qint64> brutos;
    for (qint64 base : {0LL, 10000LL, 123400LL, 999900LL, 4000000000000000000LL - 10000, 4000000000000000000LL,
                        std::numeric_limits<qint64>::max() - 100000})
        for (qint64 d = -60; d <= 60; ++d)
            for (int sinal : {1, -1})
                brutos.push_back(sinal * (base + d));
    for (qint64 b : brutos)
        for (const auto &[casas, largura] : {std::pair{2, 13}, {2, 5}, {0, 4}, {3, 9}, {4, 15}, {6, 15}, {8, 17}, {2, 1},
                                           {2, 64}, {2, 322}, {4, 325}, {10, 12}, {10, 8}}) {
            const Fixo v = Fixo::deBruto(b);
            Linha l;
            l.decimal(v, casas, largura);
            const QString esperado = referencia(v, casas, largura);
            EXPECT_EQ(l.fim(), esperado) << b << " casas " << casas << " largura " << largura;
            EXPECT_EQ(Decimal(v, casas, largura), esperado) << b << " casas " << casas << " largura " << largura;
        }
}

// Writes the lines through the fixed-width layer's temporary file in a fresh folder and gives
// back the file's lines as bytes, split at each line feed (empty when the file could not be
// written or is not the only one there).
QList<QByteArray> GravadasNoArquivo(const std::vector<QString> &linhas)
{
    QTemporaryDir pasta;
    if (!pasta.isValid())
        return {};
    ArquivoTemporario arq(pasta.path(), QStringLiteral("RET.TXT"));
    if (!arq.abre())
        return {};
    for (const QString &l : linhas)
        arq.escreve(l);
    if (!arq.fecha())
        return {};
    const QStringList temporarios = QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden);
    if (temporarios.size() != 1)
        return {};
    QFile f(QDir(pasta.path()).filePath(temporarios.first()));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().split('\n');
}

TEST(LinhaFixa, ArquivoEmWindows1252)
{
    struct Caso {
        const char *nome;
        QString linha;
        QByteArray bytes;
    } const casos[] = {
        {"ASCII", QStringLiteral("60 ABC 123"), QByteArray("60 ABC 123")},
        {"Latin-1 como é", QString::fromUtf8("AÇÃO é ü ÿ"), QByteArray("A\xC7\xC3O \xE9 \xFC \xFF")},
        {"letras de 0x80 a 0x9F pela tabela", QString::fromUtf8("€ œ Š …"), QByteArray("\x80 \x9C \x8A \x85")},
        {"fora da tabela vira ?", QString::fromUtf8("ł 中 x"), QByteArray("? ? x")},
        {"controle fora da tabela vira ?", QString(QChar(0x80)) + QStringLiteral("A"), QByteArray("?A")},
        {"indefinido da página como é", QString(QChar(0x81)) + QStringLiteral("A"), QByteArray("\x81" "A")},
        {"vazia", QString(), QByteArray()},
    };
    std::vector<QString> linhas;
    QByteArray esperado;
    for (const Caso &c : casos) {
        linhas.push_back(c.linha);
        esperado += c.bytes + "\r\n";
    }
    const QList<QByteArray> lidas = GravadasNoArquivo(linhas);
    const QList<QByteArray> esperadas = esperado.split('\n');
    ASSERT_EQ(lidas.size(), esperadas.size());
    for (size_t k = 0; k < std::size(casos); ++k)
        EXPECT_EQ(lidas.at(qsizetype(k)), esperadas.at(qsizetype(k))) << casos[k].nome;
}

TEST(LinhaFixa, ValorGravadoPeloNomeLiteral)
{
    // A row read by position, its calculated values set by literal after it (slots beyond its
    // values), set again, and a name the select did not have.
    const auto nomes = Reg::FazNomes({QStringLiteral("QUANT"), QStringLiteral("VRLIQ"), QStringLiteral("NVRICMS")});
    Reg r(nomes, QVariantList{QVariant::fromValue(FL("2")), QVariant::fromValue(FL("3,5"))});
    EXPECT_EQ(ValorDe(r, "NVRICMS"), Fixo());
    r.insert("NVRICMS", QVariant::fromValue(FL("1,25")));
    EXPECT_EQ(ValorDe(r, "NVRICMS"), FL("1,25"));
    r.insert("NVRICMS", QVariant::fromValue(FL("7")));
    EXPECT_EQ(ValorDe(r, "NVRICMS"), FL("7"));
    EXPECT_EQ(r.value(QStringLiteral("NVRICMS")).value<Fixo>(), FL("7"));
    r.insert("EXTRA", QVariant(QStringLiteral("x")));
    EXPECT_EQ(TextoDe(r, "EXTRA"), QStringLiteral("x"));
    EXPECT_EQ(ValorDe(r, "QUANT"), FL("2"));
    EXPECT_EQ(ValorDe(r, "VRLIQ"), FL("3,5"));
    // Another row of the same names keeps its own values.
    Reg outro(nomes, QVariantList{QVariant::fromValue(FL("9"))});
    EXPECT_EQ(ValorDe(outro, "NVRICMS"), Fixo());
    EXPECT_EQ(ValorDe(outro, "QUANT"), FL("9"));
}

TEST(LinhaFixa, ColunasPeloNumeroComoPeloNome)
{
    // Rows of two selects with the same columns in other places, taken in turn, a row without
    // names, a value removed, a name set later, a row shorter than its names: each read by
    // number as it reads by name.
    const Colunas c{"QUANT", "CODICMS", "NVRICMS"};
    const auto nomesA = Reg::FazNomes({QStringLiteral("QUANT"), QStringLiteral("CODICMS"), QStringLiteral("NVRICMS")});
    const auto nomesB = Reg::FazNomes({QStringLiteral("CODICMS"), QStringLiteral("OUTRA"), QStringLiteral("QUANT")});
    Reg a(nomesA, QVariantList{QVariant::fromValue(FL("2")), QStringLiteral("02"), QVariant::fromValue(FL("1,5"))});
    Reg b(nomesB, QVariantList{QStringLiteral("01"), QStringLiteral("x"), QVariant::fromValue(FL("9"))});
    Reg curta(nomesA, QVariantList{QVariant::fromValue(FL("4"))});
    Reg semNomes{{QStringLiteral("QUANT"), QStringLiteral("7")}, {QStringLiteral("CODICMS"), QStringLiteral("03")}};
    Reg removido = a;
    removido.remove(QStringLiteral("CODICMS"));
    b.insert(QStringLiteral("NVRICMS"), QVariant::fromValue(FL("3")));
    const Reg *linhas[] = {&a, &b, &a, &curta, &semNomes, &b, &removido, &a};
    for (int volta = 0; volta < 2; ++volta)
        for (const Reg *r : linhas) {
            EXPECT_EQ(c.fixo(*r, 0), ValorDe(*r, "QUANT"));
            EXPECT_EQ(c.texto(*r, 1), TextoDe(*r, "CODICMS"));
            EXPECT_EQ(c.texto(*r, 1).isNull(), TextoDe(*r, "CODICMS").isNull());
            EXPECT_EQ(c.fixo(*r, 2), ValorDe(*r, "NVRICMS"));
        }
    EXPECT_EQ(c.fixo(b, 0), FL("9"));
    EXPECT_EQ(c.texto(b, 1), QStringLiteral("01"));
    EXPECT_EQ(c.fixo(b, 2), FL("3"));
    EXPECT_EQ(c.fixo(curta, 2), Fixo());
    EXPECT_TRUE(c.texto(removido, 1).isNull());
    EXPECT_EQ(c.fixo(semNomes, 0), FL("7"));
}

// The other operations of a header (and its net value) read from its columns: every column
// changed in turn, in rows of two selects with the columns in other places taken in turn, in
// a row without names and in one whose column came later; each as the calculation gives it
// from the same values.
TEST(LinhaFixa, OutrosDoCabecalhoPorCadaColuna)
{
    const QStringList colunas{"VALOR",   "VRDESCONT", "NBASEICMS", "NVRICMS",  "ABASEICMS",       "AVRICMS",
                              "IBASEICMS", "IVRICMS", "BASEIPI",   "IVRIPI",   "OVRIPI",          "NVRIPI",
                              "VRFRETE", "VRSEGURO",  "VROUTRAS",  "SIMPLESCREDICMS", "SIMPLESVRCREDICMS"};
    QStringList invertidas = colunas;
    std::reverse(invertidas.begin(), invertidas.end());
    invertidas << QStringLiteral("SUFRAMA") << QStringLiteral("OUTRA");
    const QStringList todas = QStringList(colunas) << QStringLiteral("SUFRAMA");
    const auto nomesA = Reg::FazNomes(todas);
    const auto nomesB = Reg::FazNomes(invertidas);
    const auto nomesC = Reg::FazNomes(QStringList(colunas.mid(3)) << QStringLiteral("OUTRA"));   // the first three set later

    // Under the simple regime the totals count; under another the bases, or with both bases
    // zero the value less the normal base.
    struct Caso {
        QString regime;
        bool semBases;
    } const casos[] = {{QStringLiteral("7"), false}, {QStringLiteral("3"), false}, {QStringLiteral("3"), true}};
    for (const Caso &caso : casos) {
        const QString &regime = caso.regime;
        for (int muda = -1; muda < int(colunas.size()); ++muda) {
            for (const QString &suframa : {QString(), QStringLiteral("123456789")}) {
                SCOPED_TRACE(QStringLiteral("regime %1%4, coluna %2, suframa '%3'")
                                 .arg(regime, muda < 0 ? QStringLiteral("nenhuma") : colunas.at(muda), suframa,
                                      caso.semBases ? QStringLiteral(" sem bases") : QString())
                                 .toStdString());
                // Distinct values, the one changed far from the rest (and the bases of ICMS
                // zero unless changed, when so asked).
                std::vector<Fixo> v;
                for (int k = 0; k < int(colunas.size()); ++k) {
                    const bool base = colunas.at(k) == QLatin1String("ABASEICMS") || colunas.at(k) == QLatin1String("IBASEICMS");
                    v.push_back((caso.semBases && base ? Fixo() : Fixo::deTexto(QString::number(1000 - 37 * k) + QStringLiteral(",25"))) +
                                (k == muda ? Fixo::deTexto(QStringLiteral("5000,5")) : Fixo()));
                }
                df::Cabecalho cb{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14],
                                 v[15], v[16], suframa};
                const df::CalculadosCabecalho emitido = df::CalculaCabecalho(cb, 2, regime);
                const recebido::Totais tt{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14]};
                const recebido::Calculados recebidoCalc = recebido::TotalizaDF(tt, regime, 2);

                auto valorDe = [&](const QString &nome) -> QVariant {
                    if (nome == QLatin1String("SUFRAMA"))
                        return suframa.isNull() ? QVariant() : QVariant(suframa);
                    const int k = int(colunas.indexOf(nome));
                    return k < 0 ? QVariant(QStringLiteral("x")) : QVariant::fromValue(v[size_t(k)]);
                };
                auto linha = [&](const std::shared_ptr<const Reg::Nomes> &n) {
                    QVariantList l;
                    for (const QString &nome : n->lista)
                        l << valorDe(nome);
                    return Reg(n, l);
                };
                Reg tardia = linha(nomesC);
                for (int k = 0; k < 3; ++k)
                    tardia.insert(colunas.at(k), valorDe(colunas.at(k)));
                tardia.insert(QStringLiteral("SUFRAMA"), valorDe(QStringLiteral("SUFRAMA")));
                Reg semNomes;
                for (const QString &nome : todas)
                    semNomes.insert(nome, valorDe(nome));
                const Reg a = linha(nomesA), b = linha(nomesB);
                const Reg *linhas[] = {&a, &b, &a, &semNomes, &tardia, &b};
                for (const Reg *r : linhas) {
                    Fixo liq;
                    EXPECT_EQ(VrOutros(Tipo::Emitido, *r, regime, 2, &liq), emitido.vrOutros);
                    EXPECT_EQ(liq, emitido.vrLiqDF);
                    EXPECT_EQ(VrOutros(Tipo::Recebido, *r, regime, 2, &liq), recebidoCalc.vrOutros);
                    EXPECT_EQ(liq, recebidoCalc.vrLiqDF);
                }
            }
        }
    }
}

// Lines longer than the sixteen characters encoded at a time: every length about a block's
// end, a character of each kind (Latin-1, a letter of the 0x80-0x9F table, one outside the
// page whose low byte is a plain letter, a control character) at each block's edges, the file
// byte for byte as the encoding of one character at a time gives it.
TEST(LinhaFixa, LinhasLongasEmWindows1252)
{
    auto umPorUm = [](const QString &linha) {
        QByteArray b;
        for (const QChar ch : linha) {
            const char16_t u = ch.unicode();
            if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
                b += char(u);
            } else {
                const unsigned char x = ByteCp1252(ch);
                b += char(x == 0 ? '?' : x);
            }
        }
        return b + "\r\n";
    };
    const QChar especiais[] = {QChar(0xE9), QChar(0xFF), QChar(0x20AC), QChar(0x0160), QChar(0x0141), QChar(0x4E2D),
                               QChar(0x0080), QChar(0x007F), QChar(0x0100)};
    std::vector<QString> linhas;
    for (const int tamanho : {15, 16, 17, 31, 32, 33, 47, 48, 49, 292, 300}) {
        QString base(tamanho, Qt::Uninitialized);
        for (int k = 0; k < tamanho; ++k)
            base[k] = QLatin1Char("0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ-"[k % 38]);
        linhas.push_back(base);
        for (const QChar e : especiais)
            for (const int onde : {0, 7, 8, 15, 16, 17, 31, 32, tamanho - 1}) {
                if (onde >= tamanho)
                    continue;
                QString l = base;
                l[onde] = e;
                linhas.push_back(l);
            }
    }
    QByteArray esperado;
    for (const QString &l : linhas)
        esperado += umPorUm(l);
    const QList<QByteArray> lidas = GravadasNoArquivo(linhas);
    const QList<QByteArray> esperadas = esperado.split('\n');
    ASSERT_EQ(lidas.size(), esperadas.size());
    for (qsizetype k = 0; k < lidas.size(); ++k)
        ASSERT_EQ(lidas.at(k), esperadas.at(k)) << "linha " << k << " de " << linhas[size_t(k)].size() << " caracteres";
}

// The items of a document put in SEQ order as they came: nulls first, items of one SEQ in the
// order they came, items already in order left where they are, and only the items after
// `de` (those before it were ordered before).
TEST(LinhaFixa, ItensNaOrdemDoSeq)
{
    constexpr qint64 Nulo = std::numeric_limits<qint64>::min();
    struct Caso {
        const char *nome;
        std::vector<qint64> seqs;   // Nulo: a null SEQ
        size_t de;
        std::vector<int> esperado;   // the items (numbered as they came) in the order they end
    } const casos[] = {
        {"na ordem", {1, 2, 3}, 0, {0, 1, 2}},
        {"ao contrário", {3, 2, 1}, 0, {2, 1, 0}},
        {"nulos primeiro, na ordem em que vieram", {2, Nulo, 1, Nulo}, 0, {1, 3, 2, 0}},
        {"mesmo SEQ na ordem em que vieram", {5, 1, 5, 1, 5}, 0, {1, 3, 0, 2, 4}},
        {"só depois de de", {9, 8, 3, 1, 2}, 2, {0, 1, 3, 4, 2}},
        {"vazio", {}, 0, {}},
        {"um", {Nulo}, 0, {0}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<int> itens;
        for (size_t k = 0; k < c.seqs.size(); ++k)
            itens.push_back(int(k));
        std::vector<SeqItem> seqs;
        for (size_t k = c.de; k < c.seqs.size(); ++k)
            seqs.push_back(SeqDe(c.seqs[k] == Nulo ? QVariant() : QVariant(c.seqs[k])));
        OrdenaPorSeq(seqs, itens, c.de);
        EXPECT_EQ(itens, c.esperado);
    }
}

} // namespace
} // namespace vx::fixo
