// The scale generator: a database of the system (made as vorelix-newdb makes one) filled
// with K years' worth of a busy factory's rows, so that an action on one order or one list
// meets K times the history.
//
// At K=1: 10,000 clients, 2,000 stock products, 100,000 orders with 500,000 items (30% on
// size grids), 50,000 total confirmations with 250,000 items, 60,000 issued documents with
// 300,000 items (one month = 5,000), 100,000 receivables, 20,000 received documents with
// 60,000 items, payables, cheques and purchase orders; every count times K.  Ten extra
// orders of 200 items each (codes 9000001..9000010) are left unconfirmed for the
// total-confirmation bench, with stock enough for each.
//
// The shape of the data (options before K):
//   --sem-lote P     the share of the orders without a lot, in percent (default 10; 100: a
//                    company that does not use lots); the newest orders are the unlotted ones
//   --anos N         the rows spread over the N calendar years ending in 2023 (default 1:
//                    all in 2023, so a year's report reads K times the rows of K=1; with
//                    N = K a year holds what K=1 holds, as a company's years do)
//   --sem-estatisticas   the index statistics left as the program's own database has them
//                    (made with its indexes on the empty tables, never recomputed); by
//                    default they are recomputed after the fill
//   --empresa        all three: every order without a lot, K years, statistics as left
//   --grade P        the share of the orders on size grids, in tens of percent (default 30;
//                    100: a maker whose every order is on a grid)
//   --sem-baixa      no receivable paid, wholly or on account (default: 70% paid, 5% with a
//                    payment on account), as a company that settles its receivables elsewhere
//
// Rows go in through one prepared insert per table and a commit every 50,000 rows, with
// synchronous writes off while loading; the finished file has them on again, as the
// program's databases have.  The file is made under a temporary name and renamed when
// complete.
//
//     bench_gera_escala [--sem-lote P] [--anos N] [--sem-estatisticas] [--empresa] [--grade P]
//                       [--sem-baixa] K DESTINO.fdb
//     bench_gera_escala --indices BANCO.fdb     the catalogue's indexes it lacks, made now

#include "core/db/conexao.h"
#include "core/db/fb_interno.h"
#include "core/db/fixo.h"
#include "core/schema/banco_novo.h"
#include "core/schema/catalogo.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

using namespace vx;
using namespace vx::db;
using namespace Firebird;

namespace {

const QString Senha = QStringLiteral("masterkey");
// Goes into UDHUM of each row of a stamped table. It is a constant, not the clock, so two runs
// with the same options do not differ in this column.
const QString Carimbo = QStringLiteral("escala 01/01/2023 00:00:00 BENCH");
// Counted separately by each Carga, so with four tables open at once the commits come at different
// moments for each table.
constexpr int Linhas_por_commit = 50000;

// The single source of chance for all the tables. The seed is fixed, so the same options with the
// same standard library give the same rows. The draws are taken in program order: one more call to
// entre() anywhere changes all the random values that come after it.
std::mt19937 &sorte()
{
    static std::mt19937 g(20230101);
    return g;
}

// Both ends are included, and a must not be greater than b. entre(1, clientes) therefore needs
// clientes already set, which cadastros() does.
int entre(int a, int b)
{
    return std::uniform_int_distribution<int>(a, b)(sorte());
}

// The shape of the data (see the options above).
struct Forma
{
    // From 0 to 100, checked in main. pedidos() turns it into a count of orders taken from the end
    // of the sequence.
    int semLotePct = 10;
    int anos = 1;
    bool estatisticas = true;
    // Must be a multiple of 10, because pedidos() compares a tenth of it with the last digit of
    // the order's code.
    int gradePct = 30;
    bool semBaixa = false;
};
// Filled by main from the command line before the generation starts, and only read after that.
// Inside umPedido a local QString of the same name hides it, so the grid share is worked out by
// the caller and passed in.
Forma forma;

// Gives dates that never go back as i grows, so a row's position is also its age. With one year
// and n = 100,000: i = 0 is 1 January 2023, i = 50,000 is 182 days later (2 July), and i = 99,999
// is 364 days later, 31 December. The division rounds down, so i < n never reaches 2024.
QDate diaDoAno(int i, int n)
{
    // The i-th of n rows spread evenly over the years of the data, the last one 2023.
    const QDate inicio(2024 - forma.anos, 1, 1);
    // Counted up to 1 January 2024, so the last day of 2023 is included and leap years in a longer
    // span are right.
    const qint64 dias = inicio.daysTo(QDate(2024, 1, 1));
    // The product is taken in 64 bits, since i times the days passes the int range for large K.
    // The max keeps n = 0 from dividing by zero.
    return inicio.addDays(qint64(i) * dias / std::max(n, 1));
}

// Money, percentages and quantities all pass through here in hundredths: fx(4500) is 45.00,
// fx(300) is 3.00, and a quantity of 7 is written fx(700). Fixo's raw value has two more decimal
// places, hence the factor of 100. Passing a plain quantity without multiplying it by 100 would
// store a hundredth of it.
QVariant fx(qint64 centesimos)
{
    return QVariant::fromValue(Fixo::deBruto(centesimos * 100));
}

// One table's inserts: a prepared statement over the columns given (the others take their
// defaults: FLAG 1 and the stamp are added here), committed every few tens of thousands.
class Carga
{
public:
    // The table must be in the schema's catalogue, which also says whether it carries the stamp
    // columns. These are appended after the caller's columns, so callers list neither of them. The
    // SQL text is built from the names as given, one question mark for each column.
    Carga(IAttachment *anexo, ITransaction *&tr, const QString &tabela, const QStringList &colunas)
        : m_anexo(anexo), m_tr(tr), m_tabela(tabela)
    {
        const schema::Tabela *t = schema::TabelaDoCatalogo(tabela);
        // Thrown before anything is prepared, so a mistyped table name stops the run with that
        // name in the message.
        if (!t)
            throw ErroBanco(QStringLiteral("tabela desconhecida ") + tabela);
        m_colunas = colunas;
        if (t->carimbada) {
            m_colunas << QStringLiteral("UDHUM") << QStringLiteral("FLAG");
            m_carimbo = true;
        }
        QStringList marcas;
        for (int i = 0; i < m_colunas.size(); ++i)
            marcas << QStringLiteral("?");
        const QString sql = QStringLiteral("insert into %1 (%2) values (%3)")
                                .arg(tabela, m_colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
        // Prepared once and executed for each row. The input buffer is laid out from the
        // statement's own metadata, so the values are converted to the column types that the
        // database reports.
        m_stmt = interno::Prepara(m_anexo, m_tr, sql);
        m_entrada.prepara(m_stmt->getInputMetadata(&interno::StatusDaThread()), true);
    }
    // Runs at the end of the enclosing block or method, which is why the loads are kept in narrow
    // scopes: the statement is released while the attachment is still open, and the count of rows
    // appears as each table ends.
    ~Carga()
    {
        if (m_stmt)
            m_stmt->release();
        std::fprintf(stderr, "  %-12s %9lld linhas\n", qPrintable(m_tabela), m_total);
    }
    // The values must come in the order of the columns given to the constructor and be as many as
    // those, because they are bound by position. The stamp and the flag take the two positions
    // after them.
    void linha(const QVariantList &valores)
    {
        int i = 0;
        for (; i < valores.size(); ++i)
            m_entrada.define(i, valores[i], m_anexo, m_tr);
        if (m_carimbo) {
            m_entrada.define(i++, Carimbo, m_anexo, m_tr);
            m_entrada.define(i++, 1, m_anexo, m_tr);
        }
        try {
            m_stmt->execute(&interno::StatusDaThread(), m_tr, m_entrada.metadados(), m_entrada.buffer(), nullptr, nullptr);
        } catch (const FbException &e) {
            // The table's name goes along with the database error, since a failure in the middle
            // of millions of rows would otherwise not say which insert it came from.
            interno::Lanca(e, m_tabela);
        }
        ++m_total;
        if (++m_desdeCommit >= Linhas_por_commit) {
            // The retaining commit keeps the transaction's handle usable, so the prepared
            // statements of this and the other open loads go on working. The transaction is
            // shared, so this also commits the rows the other tables have pending. What remains
            // below the limit is committed by main at the end.
            m_tr->commitRetaining(&interno::StatusDaThread());
            m_desdeCommit = 0;
        }
    }

private:
    IAttachment *m_anexo;
    // A reference to the pointer held by Gerador, not a copy: all the loads work in that one
    // transaction, and the Gerador must outlive them.
    ITransaction *&m_tr;
    QString m_tabela;
    QStringList m_colunas;
    bool m_carimbo = false;
    IStatement *m_stmt = nullptr;
    interno::Mensagem m_entrada;
    long long m_total = 0;
    int m_desdeCommit = 0;
};

const char *const Nomes[] = {"ANA", "BRUNO", "CARLA", "DIEGO", "ELISA", "FABIO", "GRACA", "HUGO", "IRENE", "JOAO",
                             "KATIA", "LUCAS", "MARIA", "NUNO", "OLGA", "PAULO", "QUITERIA", "RAFAEL", "SILVIA",
                             "TIAGO", "URSULA", "VITOR", "WANDA", "XAVIER", "YARA", "ZECA"};
const char *const Sobrenomes[] = {"ALVES", "BARROS", "CASTRO", "DIAS", "ESTEVES", "FARIAS", "GOMES", "HOLANDA",
                                  "IBIAPINA", "JUCA", "LIMA", "MOURA", "NOGUEIRA", "OLIVEIRA", "PINTO", "QUEIROZ",
                                  "ROCHA", "SOUSA", "TEIXEIRA", "UCHOA", "VIANA", "XIMENES"};

// The same number gives the same name each time, so the name repeated in an order or a receivable
// matches the one in the client's own row. The number at the end keeps names distinct when the
// hash picks the same words.
QString nomePessoa(int i)
{
    // Names do not follow the codes, so that an order by name is not an order by code.
    const unsigned h = unsigned(i) * 2654435761u;
    // The unsigned product wraps, and different bits of it choose each word; 26 and 22 are the
    // lengths of the two arrays and must follow them. For i = 1 the product is 2654435761: its
    // remainder by 26 is 3 (DIEGO), the next two choices are 3 (DIAS) and 1 (BARROS), giving
    // "DIEGO DIAS BARROS 1". For i = 2 the first name is already KATIA.
    return QStringLiteral("%1 %2 %3 %4")
        .arg(QString::fromLatin1(Nomes[h % 26]), QString::fromLatin1(Sobrenomes[(h >> 8) % 22]),
             QString::fromLatin1(Sobrenomes[(h >> 16) % 22]))
        .arg(i);
}

struct Escala
{
    int k = 1;
    // The count at this scale of something that numbers base at K=1: at K=5, n(2000) is 10,000.
    int n(int base) const { return base * k; }
};

// Fills the database table group by table group over one attachment and one transaction, both
// supplied by main. cadastros() must run first: it sets how many clients, products and suppliers
// there are, and the other methods draw their references from those ranges. References are
// computed from numbers, not read back from the tables, so the code formulas must be the same
// wherever a code is written.
struct Gerador
{
    IAttachment *anexo = nullptr;
    ITransaction *tr = nullptr;
    Escala e;

    // The three zeros are set by cadastros() after scaling. The number of sellers does not grow
    // with K.
    int clientes = 0, produtos = 0, vendedores = 20, fornecedores = 0;

    // A stock product is a number p from 0, and five consecutive ones share a code and a name and
    // differ by colour. p = 7 is P00002, colour 003, type 002, "CALCADO MODELO 2". Code and colour
    // together identify p, so changing one divisor without the other would give duplicates.
    QString codProd(int p) const { return QStringLiteral("P%1").arg(p / 5 + 1, 5, 10, QLatin1Char('0')); }
    QString codCor(int p) const { return QStringLiteral("%1").arg(p % 5 + 1, 3, 10, QLatin1Char('0')); }
    QString codTipo(int p) const { return QStringLiteral("%1").arg(p % 3 + 1, 3, 10, QLatin1Char('0')); }
    QString nomeProd(int p) const { return QStringLiteral("CALCADO MODELO %1").arg(p / 5 + 1); }

    // Each table is loaded in its own block, so that its statement is released and its count
    // printed before the next one starts.
    void cadastros()
    {
        {
            Carga c(anexo, tr, "COR", {"CODIGO", "TIPO"});
            // Colours are padded to three digits as codCor() writes them. The products use only
            // 001 to 005, all of them among these thirty.
            for (int i = 1; i <= 30; ++i)
                c.linha({QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("COR %1").arg(i)});
        }
        {
            Carga c(anexo, tr, "TIPCALC", {"CODIGO", "TIPO"});
            for (int i = 1; i <= 10; ++i)
                c.linha({QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("TIPO %1").arg(i)});
        }
        {
            Carga c(anexo, tr, "GRADE", {"CODIGO", "QT1", "QT2", "QT3", "QT4", "QT5", "QT6", "ABERTA", "INF"});
            // Five grids, G1 to G5, the ones pedidos() names with p % 5 + 1. Each holds 1, 2, 3,
            // 3, 2 and 1 pairs over the six sizes, 12 in all.
            for (int i = 1; i <= 5; ++i)
                c.linha({QStringLiteral("G%1").arg(i), fx(100), fx(200), fx(300), fx(300), fx(200), fx(100),
                         QStringLiteral("Não"), QStringLiteral("Não")});
        }
        {
            Carga c(anexo, tr, "FUNCION", {"CODIGO", "NOME", "CARGO", "COMISS1"});
            for (int i = 1; i <= vendedores; ++i)
                c.linha({i, QStringLiteral("VENDEDOR ") + nomePessoa(i), QStringLiteral("Vendedor(a)"), fx(300)});
        }
        clientes = e.n(10000);
        {
            Carga c(anexo, tr, "CLIENTE",
                    {"CODIGO", "NOME", "TIPO", "ENDER", "BAIRRO", "CIDADE", "UF", "CEP", "FONE", "CNPJ", "CGF", "PJ",
                     "CODVEND", "VEND", "LIMITE"});
            // The seller follows from the client's number: client 19 has seller 20 and client 20
            // has seller 1. The orders, receivables and cheques repeat this formula, so their
            // seller is the client's own. The 14-digit CNPJ is 10000000 plus the code, which
            // fiscais() computes again for the documents.
            for (int i = 1; i <= clientes; ++i)
                c.linha({i, nomePessoa(i), QStringLiteral("LOJA"), QStringLiteral("RUA %1, %2").arg(i % 300).arg(i),
                         QStringLiteral("CENTRO"), QStringLiteral("FORTALEZA"), QStringLiteral("CE"),
                         QStringLiteral("60000-000"), QStringLiteral("(85) 3000-0000"),
                         QStringLiteral("%1").arg(10000000 + i, 14, 10, QLatin1Char('0')), QStringLiteral("06.000.000-1"),
                         QStringLiteral("Sim"), i % vendedores + 1, QStringLiteral("VENDEDOR ") + nomePessoa(i % vendedores + 1),
                         fx(500000)});
        }
        fornecedores = e.n(500);
        {
            Carga c(anexo, tr, "FORNEC", {"CODIGO", "NOME", "CIDADE", "UF", "CNPJ", "CGF", "PJ", "PARTNER"});
            // The CNPJ counts from 20000000, apart from the clients' numbers, and fiscais()
            // repeats the same expression for the received documents.
            for (int i = 1; i <= fornecedores; ++i)
                c.linha({i, QStringLiteral("FORNECEDOR ") + nomePessoa(i), QStringLiteral("FORTALEZA"), QStringLiteral("CE"),
                         QStringLiteral("%1").arg(20000000 + i, 14, 10, QLatin1Char('0')), QStringLiteral("06.111.111-1"),
                         QStringLiteral("Sim"), QStringLiteral("Não")});
        }
        produtos = e.n(2000);
        {
            Carga c(anexo, tr, "PAESTOQUE",
                    {"CODPROD", "PROD", "CODCOR", "CODTIPO", "QT1", "QT2", "QT3", "QT4", "QT5", "QT6", "UNID", "VRCUSTO",
                     "VRVENDA", "COMISS", "ICMS", "GRADE", "ESTMIN"});
            // Each of the six sizes starts with 1,000,000.00 in stock, so that confirmations in a
            // bench do not run out of it.
            for (int p = 0; p < produtos; ++p)
                c.linha({codProd(p), nomeProd(p), codCor(p), codTipo(p), fx(100000000), fx(100000000), fx(100000000),
                         fx(100000000), fx(100000000), fx(100000000), QStringLiteral("PR"), fx(2000), fx(4500), fx(300),
                         fx(1700), QStringLiteral("Não"), fx(0)});
        }
        {
            Carga c(anexo, tr, "MPESTOQUE", {"CODPROD", "PROD", "CODCOR", "CODTIPO", "UNID", "VRCOMPRA", "CFOP", "GRADE"});
            // The count and the M00001 code format are used again by the purchase orders and the
            // received documents, which draw their materials from the same range.
            for (int p = 0; p < e.n(500); ++p)
                c.linha({QStringLiteral("M%1").arg(p + 1, 5, 10, QLatin1Char('0')), QStringLiteral("MATERIA PRIMA %1").arg(p + 1),
                         1, 1, QStringLiteral("KG"), fx(1500), QStringLiteral("1101"), QStringLiteral("Não")});
        }
    }

    // Orders, their items, the confirmations of the first half and their items.
    void pedidos()
    {
        const int nPed = e.n(100000);
        const int confirmados = nPed / 2;
        // The cast keeps the product in 64 bits. At K=1 with the default 10 percent it gives
        // 10,000 orders, those with i from 90,000 on.
        const int semLote = int(qint64(nPed) * forma.semLotePct / 100);
        // Four loads stay open together in this method, because an order's rows go to all of their
        // tables in turn.
        Carga ped(anexo, tr, "PAPED",
                  {"CODIGO", "DTPEDIDO", "CODPGTO", "PGTO", "CODVEND", "VEND", "COMISS", "CODCLIENTE", "CLIENTE", "PJ",
                   "VRBRUTO", "VRLIQ", "LOTE", "GRADE", "FORMAPGTO"});
        // umPedido builds its rows in exactly this order: eleven fixed columns and then the
        // fifteen sizes. COMISS is the eleventh, index 10, and its place matters when the row is
        // reused for the confirmation.
        QStringList colsItem{"CODPED", "CODPROD", "PROD", "GRADE", "CODCOR", "CODTIPO", "UNID", "VRBRUTO", "VRLIQ", "QTGRADE",
                             "COMISS"};
        for (int n = 1; n <= 15; ++n)
            colsItem << QStringLiteral("QT%1").arg(n);
        Carga item(anexo, tr, "PAPEDITEM", colsItem);
        // The confirmation's item columns are derived from the order's: COMISS leaves, then
        // CODCONF and ID_CONF come to the front, ending as ID_CONF, CODCONF, CODPED and the rest.
        // The row goes through the same three steps below, and the two must be changed together.
        QStringList colsConf = colsItem;
        colsConf.removeAll(QStringLiteral("COMISS"));
        colsConf.prepend(QStringLiteral("CODCONF"));
        colsConf.prepend(QStringLiteral("ID_CONF"));
        Carga cab(anexo, tr, "PAPEDC", {"ID", "CODIGO", "CODPED", "DTCONF", "VRBRUTO", "VRLIQ", "FORMAPGTO", "QTVOL"});
        Carga itemC(anexo, tr, "PAPEDITEMC", colsConf);
        const QStringList formas{QStringLiteral("À Vista"), QStringLiteral("Cheque"), QStringLiteral("Documento"),
                                 QStringLiteral("Depósito")};
        // Writes one order with its items and, when asked, its single total confirmation. codigo
        // is the order's number, and i is only its position in time, so that the bench orders can
        // have codes of their own and still fall on a chosen date.
        auto umPedido = [&](int codigo, int i, int nItens, bool grade, bool confirma, QVariant lote) {
            const int cli = entre(1, clientes);
            const int vend = cli % vendedores + 1;
            const QDate dia = diaDoAno(i, nPed);
            const QString cod = QString::number(codigo);
            const QString forma = formas[codigo % formas.size()];
            qint64 bruto = 0, liq = 0;
            std::vector<QVariantList> itens;
            for (int j = 0; j < nItens; ++j) {
                // A large order takes consecutive products, which are distinct because there are
                // at least 2,000 of them: at K=1, order 9000001 gets p from 37 to 236. Ordinary
                // orders draw at random and may repeat a product.
                const int p = nItens >= 200 ? (codigo * 37 + j) % produtos : entre(0, produtos - 1);
                // The price depends on the product alone, from 20.00 to 69.00; p = 7 costs 27.00.
                // It is a whole number of units, so the 95 percent below comes out without
                // rounding.
                const qint64 preco = 2000 + (p % 50) * 100;
                QVariantList v{cod, codProd(p), nomeProd(p), grade ? QStringLiteral("G%1").arg(p % 5 + 1) : QString(),
                               codCor(p), codTipo(p), QStringLiteral("PR"), fx(preco), fx(preco * 95 / 100), fx(100), fx(300)};
                qint64 q = 0;
                for (int s = 1; s <= 15; ++s) {
                    // On a grid, each of the first six sizes gets 0 to 4 pairs; otherwise a single
                    // quantity of 1 to 24 goes into QT1. A size with nothing gets an empty value
                    // instead of a zero, and the loop still runs to 15 so that the row has a value
                    // for each column.
                    const int x = grade ? (s <= 6 ? entre(0, 4) : 0) : (s == 1 ? entre(1, 24) : 0);
                    v << (x ? fx(qint64(x) * 100) : QVariant());
                    q += x;
                }
                bruto += q * preco;
                // Both totals stay in hundredths: 3 pairs at 27.00 add 8100 to the gross and 7695
                // to the net.
                liq += q * preco * 95 / 100;
                // The items are held back because the order's own row carries their totals and is
                // written before them.
                itens.push_back(v);
            }
            ped.linha({cod, dia, 1, QStringLiteral("30 DIAS"), vend, QStringLiteral("VENDEDOR ") + nomePessoa(vend), fx(300),
                       cli, nomePessoa(cli), QStringLiteral("Sim"), fx(bruto), fx(liq), lote,
                       grade ? QStringLiteral("Sim") : QStringLiteral("Não"), forma});
            // Taken by reference and altered: the row is first written as an order item and only
            // then reshaped for the confirmation. Reversing the two would send the wrong columns
            // to PAPEDITEM.
            for (QVariantList &v : itens) {
                item.linha(v);
                if (confirma) {
                    v.removeAt(10);   // COMISS
                    v.prepend(QStringLiteral("CT"));
                    // The confirmation's id is the order's own code, the same value that goes into
                    // ID of PAPEDC, which ties these items to it. One confirmation for each order
                    // keeps the id unique.
                    v.prepend(codigo);
                    itemC.linha(v);
                }
            }
            if (confirma)
                cab.linha({codigo, QStringLiteral("CT"), cod, dia.addDays(entre(1, 10)), fx(bruto), fx(liq), forma, 1});
        };
        for (int i = 0; i < nPed; ++i) {
            const int codigo = i + 1;
            // True for the newest orders, those in the last semLote positions. The others are put
            // in lots of 500 consecutive orders: i = 0 to 499 is lot 1, and i = 1234 is lot 3.
            const bool semLoteAinda = i >= nPed - semLote;
            // The last digit of the code decides the grid: at 30 percent, codes ending in 0, 1 or
            // 2 are on one, and at 100 all are. The grid orders are therefore spread evenly over
            // time and over the confirmed and unconfirmed halves.
            umPedido(codigo, i, entre(1, 9), codigo % 10 < forma.gradePct / 10, i < confirmados,
                     semLoteAinda ? QVariant() : QVariant(1 + i / 500));
        }
        // The total-confirmation bench's orders: 200 items, on the last day, without a lot
        // (and outside the lot bench: their sale type is 99).
        for (int j = 0; j < 10; ++j)
            umPedido(9000001 + j, nPed - 1, 200, false, false, QVariant(999999));
    }

    void recebiveis()
    {
        const int n = e.n(100000);
        Carga rec(anexo, tr, "REC",
                  {"CODIGO", "CODVINC", "TIPO", "DTDOC", "CODVEND", "VEND", "PJ", "CODCLIENTE", "CLIENTE", "DTVENC", "VALOR",
                   "VRCONTA", "DTPGTO", "VRPGTO", "BAIXA", "VRLIQ", "DTCAD"});
        Carga pc(anexo, tr, "RECPC", {"CODDOC", "DATA", "VALOR", "VRPC", "FORMAPGTO"});
        for (int i = 0; i < n; ++i) {
            const int cli = entre(1, clientes);
            const int vend = cli % vendedores + 1;
            const QDate dia = diaDoAno(i, n);
            const QDate venc = dia.addDays(30 * entre(1, 3));
            // From 100.00 to 5,100.00.
            const qint64 valor = 10000 + entre(0, 500000);
            // A cycle of 20 decides the state: 0 to 13 are paid (70%), 19 has a payment on account
            // (5%), and 14 to 18 are open. No document is both paid and partly paid.
            const int sorteio = i % 20;
            const bool baixa = sorteio < 14 && !forma.semBaixa;
            const bool parcial = sorteio == 19 && !forma.semBaixa;
            // The first part, i + 1, already makes the code unique; the drawn part after the slash
            // only gives it the look of an instalment.
            const QString cod = QStringLiteral("%1/%2").arg(i + 1).arg(entre(1, 3));
            // The origin is a confirmation's order number and "CT". There are as many receivables
            // as orders, and half of the orders are confirmed, so n / 2 makes each confirmation
            // the origin of two receivables: at K=1, i = 0 and i = 50,000 both give 1-CT. A paid
            // one is settled in full on its due date.
            rec.linha({cod, QStringLiteral("%1-CT").arg(i % (n / 2) + 1), QStringLiteral("BOLETO"), dia, vend,
                       QStringLiteral("VENDEDOR ") + nomePessoa(vend), QStringLiteral("Sim"), cli, nomePessoa(cli), venc,
                       fx(valor), parcial ? fx(valor / 3) : fx(0), baixa ? QVariant(venc) : QVariant(),
                       baixa ? fx(valor) : QVariant(), baixa ? QStringLiteral("Sim") : QStringLiteral("Não"), fx(valor), dia});
            // The payment's row must carry the same third as VRCONTA in the document above; both
            // divide in whole hundredths, so 100.00 gives 33.33 in each. It is dated five days
            // before the due date.
            if (parcial)
                pc.linha({cod, venc.addDays(-5), fx(valor / 3), fx(valor / 3), QStringLiteral("Dinheiro")});
        }
        Carga rch(anexo, tr, "RCH",
                  {"CODVINC", "CODBANCO", "BANCO", "AGENCIA", "CONTA", "CHEQUE", "DATA", "VALOR", "CODVEND", "VEND",
                   "CODCLIENTE", "CLIENTE", "DTCOMP1", "DEVOL", "BAIXA", "REP", "DTCAD"});
        const int nCh = e.n(10000);
        for (int i = 0; i < nCh; ++i) {
            const int cli = entre(1, clientes);
            const QDate dia = diaDoAno(i, nCh);
            // Each cheque refers to a different confirmed order, since there are five times as
            // many confirmations as cheques. One in three, where i is a multiple of 3, is not
            // settled.
            rch.linha({QStringLiteral("%1-CT").arg(i + 1), QStringLiteral("001"), QStringLiteral("BANCO DO BRASIL"),
                       QStringLiteral("1234"), QStringLiteral("%1").arg(1000 + i % 97), QStringLiteral("%1").arg(i + 1),
                       dia.addDays(30), fx(20000 + i % 1000), cli % vendedores + 1, QStringLiteral("VENDEDOR"), cli,
                       nomePessoa(cli), dia.addDays(31), QStringLiteral("Não"), i % 3 ? QStringLiteral("Sim") : QStringLiteral("Não"),
                       QStringLiteral("Não"), dia});
        }
    }

    void pagaveis()
    {
        const int n = e.n(20000);
        Carga pag(anexo, tr, "PAG",
                  {"CODIGO", "CODVINC", "TIPO", "DTDOC", "PJ", "CODFORNEC", "FORNEC", "DTVENC", "VALOR", "VRCONTA", "DTPGTO",
                   "VRPGTO", "BAIXA", "VRLIQ", "DTCAD", "ORIGVINC"});
        Carga pc(anexo, tr, "PAGPC", {"CODDOC", "CODFORNEC", "DATA", "VALOR"});
        for (int i = 0; i < n; ++i) {
            const int f = entre(1, fornecedores);
            const QDate dia = diaDoAno(i, n);
            const QDate venc = dia.addDays(30);
            const qint64 valor = 50000 + entre(0, 900000);
            // Three of four are paid, and one in 25 has a payment on account. The two tests are
            // independent: i = 100 is open with half paid, while i = 25 is paid and has the
            // partial row too.
            const bool baixa = i % 4 != 0;
            const bool parcial = i % 25 == 0;
            const QString cod = QStringLiteral("D%1").arg(i + 1);
            pag.linha({cod, QString(), QStringLiteral("Duplicata"), dia, QStringLiteral("Sim"), f,
                       QStringLiteral("FORNECEDOR ") + nomePessoa(f), venc, fx(valor), parcial ? fx(valor / 2) : fx(0),
                       baixa ? QVariant(venc) : QVariant(), baixa ? fx(valor) : QVariant(),
                       baixa ? QStringLiteral("Sim") : QStringLiteral("Não"), fx(valor), dia, QString()});
            if (parcial)
                pc.linha({cod, f, venc.addDays(-3), fx(valor / 2)});
        }
        Carga ech(anexo, tr, "ECH",
                  {"CODBANCO", "BANCO", "AGENCIA", "CONTA", "CHEQUE", "DATA", "VALOR", "CODFORNEC", "FORNEC", "BAIXA",
                   "DTCOMP", "DTCAD"});
        const int nCh = e.n(2000);
        for (int i = 0; i < nCh; ++i) {
            const QDate dia = diaDoAno(i, nCh);
            const int f = entre(1, fornecedores);
            ech.linha({QStringLiteral("001"), QStringLiteral("BANCO DO BRASIL"), QStringLiteral("1234"), QStringLiteral("5555"),
                       QStringLiteral("%1").arg(i + 1), dia, fx(100000 + i), f, QStringLiteral("FORNECEDOR ") + nomePessoa(f),
                       QStringLiteral("Sim"), dia.addDays(2), dia});
        }
        // Purchase orders of raw material.
        Carga mpped(anexo, tr, "MPPED", {"CODIGO", "DTPEDIDO", "CODFORNEC", "FORNEC", "PJ", "VRBRUTO", "VRLIQ", "GRADE"});
        Carga mpit(anexo, tr, "MPPEDITEM",
                   {"CODPED", "CODFORNEC", "CODPROD", "PROD", "CODCOR", "CODTIPO", "QT1", "UNID", "VRBRUTO", "VRLIQ"});
        const int nMp = e.n(5000);
        for (int i = 0; i < nMp; ++i) {
            const int f = entre(1, fornecedores);
            const QString cod = QString::number(i + 1);
            mpped.linha({cod, diaDoAno(i, nMp), f, QStringLiteral("FORNECEDOR ") + nomePessoa(f), QStringLiteral("Sim"),
                         fx(300000), fx(300000), QStringLiteral("Não")});
            // The three materials are drawn independently, so an order may hold the same one
            // twice.
            for (int j = 0; j < 3; ++j) {
                const int p = entre(0, e.n(500) - 1);
                mpit.linha({cod, f, QStringLiteral("M%1").arg(p + 1, 5, 10, QLatin1Char('0')),
                            QStringLiteral("MATERIA PRIMA %1").arg(p + 1), 1, 1, fx(10000), QStringLiteral("KG"), fx(1500),
                            fx(1500)});
            }
        }
    }

    void fiscais()
    {
        {
            // The operation codes come first in this method; of the four, the issued documents
            // below use 5101 and the received ones 1101.
            Carga c(anexo, tr, "CFOP", {"CODIGO", "DESCR", "UTIL", "ALIQPJ", "ALIQPF"});
            c.linha({QStringLiteral("5101"), QStringLiteral("VENDA DE PRODUCAO DO ESTABELECIMENTO"), QStringLiteral("Sim"),
                     fx(1700), fx(1700)});
            c.linha({QStringLiteral("6101"), QStringLiteral("VENDA DE PRODUCAO DO ESTABELECIMENTO"), QStringLiteral("Sim"),
                     fx(1200), fx(1200)});
            c.linha({QStringLiteral("1101"), QStringLiteral("COMPRA PARA INDUSTRIALIZACAO"), QStringLiteral("Sim"), fx(1700),
                     fx(1700)});
            c.linha({QStringLiteral("2101"), QStringLiteral("COMPRA PARA INDUSTRIALIZACAO"), QStringLiteral("Sim"), fx(1200),
                     fx(1200)});
        }
        {
            // PR is the unit of the stock products and KG that of the raw materials; each is its
            // own standard unit, with a factor of 1.00.
            Carga c(anexo, tr, "UNID", {"UNID", "PADRAO", "SUBMULT", "VALOR"});
            c.linha({QStringLiteral("PR"), QStringLiteral("PR"), QStringLiteral("Não"), fx(100)});
            c.linha({QStringLiteral("KG"), QStringLiteral("KG"), QStringLiteral("Não"), fx(100)});
        }
        const int n = e.n(60000);
        Carga df(anexo, tr, "PADF",
                 {"CODIGO", "OPERACAO", "MODELO", "CFOP1", "DTEMISSAO", "DTSAIDA", "HSSAIDA", "CODCLIENTE", "CLIENTE", "ENDER",
                  "BAIRRO", "CEP", "CIDADE", "UF", "PJ", "CNPJ_CPF", "CGF", "CONDCLIENTE", "NBASEICMS", "NVRICMS", "BASEIPI",
                  "VALOR", "VRDESCONT", "VROUTRAS", "VRFRETE", "VRSEGURO", "FRETE", "QTVOL", "PESOBRUTO", "PESOLIQ",
                  "SITUACAO", "UTIL", "PRINT"});
        Carga aidf(anexo, tr, "AIDF", {"CODDF", "SERIE", "SERIENUM"});
        Carga it(anexo, tr, "PADFITEM",
                 {"CODDF", "CODPROD", "PROD", "CODCOR", "CODTIPO", "UNID", "QUANT", "VRBRUTO", "VRLIQ", "CFOP", "CF", "NCM",
                  "CST", "CODICMS", "NBASEICMS", "NICMS", "AICMSALIQ", "CODIPI", "BASEIPI", "PESOBRUTO", "PESOLIQ"});
        for (int i = 0; i < n; ++i) {
            const int cli = entre(1, clientes);
            const QDate dia = diaDoAno(i, n);
            const QString cod = QString::number(i + 1);
            qint64 total = 0;
            std::vector<QVariantList> itens;
            for (int j = 0; j < 5; ++j) {
                // The offsets go up to 4 * 401 = 1,604, less than the smallest number of products,
                // 2,000, so no two of the five can meet after the remainder. A sixth item, at
                // 2,005, could break this at K=1.
                const int p = (i * 7 + j * 401) % produtos;   // distinct within a document
                const qint64 q = entre(1, 48);
                const qint64 preco = 4000 + (p % 50) * 100;
                total += q * preco;
                // The tax is 17 percent of the item's value. Prices are multiples of 1.00, so it
                // has no rounding, and the items' taxes add up exactly to the document's: 2 pairs
                // at 41.00 are 82.00 with 13.94 of tax.
                itens.push_back({cod, codProd(p), nomeProd(p), codCor(p), codTipo(p), QStringLiteral("PR"), fx(q * 100),
                                 fx(preco), fx(preco), QStringLiteral("5101"), QStringLiteral("6403.99.90"),
                                 QStringLiteral("64039990"), QStringLiteral("000"), QStringLiteral("00"), fx(q * preco),
                                 fx(q * preco * 17 / 100), fx(1700), QStringLiteral("50"), fx(0), fx(q * 50), fx(q * 45)});
            }
            // Written once the five items are built, since the tax base, the tax and the value
            // come from their total, and before they are inserted.
            df.linha({cod, QStringLiteral("03"), QStringLiteral("55"), QStringLiteral("5101"), dia, dia, QStringLiteral("08:00"),
                      cli, nomePessoa(cli), QStringLiteral("RUA A"), QStringLiteral("CENTRO"), QStringLiteral("60000-000"),
                      QStringLiteral("FORTALEZA"), QStringLiteral("CE"), QStringLiteral("Sim"),
                      QStringLiteral("%1").arg(10000000 + cli, 14, 10, QLatin1Char('0')), QStringLiteral("06.000.000-1"),
                      QStringLiteral("01"), fx(total), fx(total * 17 / 100), fx(0), fx(total), fx(0), fx(0), fx(0), fx(0), 1, 1,
                      fx(250), fx(225), QStringLiteral("00"), QStringLiteral("Sim"), QStringLiteral("Sim")});
            // One row for each issued document, in series 1, numbered as the document is.
            aidf.linha({cod, QStringLiteral("1"), QStringLiteral("%1").arg(i + 1)});
            for (const QVariantList &v : itens)
                it.linha(v);
        }
        // Received documents of raw material.
        const int nMp = e.n(20000);
        Carga mp(anexo, tr, "MPDF",
                 {"CODIGO", "OPERACAO", "MODELO", "CFOP", "DTEMISSAO", "DTENT", "CODFORNEC", "FORNEC", "CIDADE", "UF", "PJ",
                  "CNPJ_CPF", "CGF", "CONDFORNEC", "CODICMS", "NBASEICMS", "NVRICMS", "BASEIPI", "VALOR", "VRDESCONT",
                  "VROUTRAS", "VRFRETE", "VRSEGURO", "SITUACAO", "ITEM", "UTIL"});
        Carga mpi(anexo, tr, "MPDFITEM",
                  {"CODDF", "CODFORNEC", "MODELO", "CODPROD", "PROD", "CODCOR", "CODTIPO", "UNID", "QUANT", "VRBRUTO", "VRLIQ",
                   "CFOP", "CF", "CODICMS", "NBASEICMS", "NICMS", "CODIPI", "BASEIPI"});
        for (int i = 0; i < nMp; ++i) {
            const int f = i % fornecedores + 1;   // a document number is unique per supplier
            const QDate dia = diaDoAno(i, nMp);
            // Suppliers take turns, and each has a block of 1,000 numbers. At K=1, i = 1234 is
            // supplier 235, third round: 234003. There are 40 documents for each supplier at any
            // K, so the blocks do not run into each other.
            const QString cod = QString::number(i / fornecedores + 1 + (i % fornecedores) * 1000);
            // The fixed totals agree with the three items below: 3 times 100.00 kg at 15.00 is
            // 4,500.00, with 765.00 of tax, and each item has a base of 1,500.00 and a tax of
            // 255.00. Changing the number of items or their price means changing these too.
            mp.linha({cod, QStringLiteral("02"), QStringLiteral("55"), QStringLiteral("1101"), dia, dia, f,
                      QStringLiteral("FORNECEDOR ") + nomePessoa(f), QStringLiteral("FORTALEZA"), QStringLiteral("CE"),
                      QStringLiteral("Sim"), QStringLiteral("%1").arg(20000000 + f, 14, 10, QLatin1Char('0')),
                      QStringLiteral("06.111.111-1"), QStringLiteral("01"), QStringLiteral("00"), fx(450000), fx(76500), fx(0),
                      fx(450000), fx(0), fx(0), fx(0), fx(0), QStringLiteral("00"), QStringLiteral("Sim"),
                      QStringLiteral("Sim")});
            for (int j = 0; j < 3; ++j) {
                // Offsets of 0, 131 and 262 stay below the 500 materials of K=1, so the three are
                // distinct within a document.
                const int p = (i + j * 131) % e.n(500);
                mpi.linha({cod, f, QStringLiteral("55"), QStringLiteral("M%1").arg(p + 1, 5, 10, QLatin1Char('0')),
                           QStringLiteral("MATERIA PRIMA %1").arg(p + 1), 1, 1, QStringLiteral("KG"), fx(10000), fx(1500),
                           fx(1500), QStringLiteral("1101"), QStringLiteral("5208.11.00"), QStringLiteral("00"), fx(150000),
                           fx(25500), QStringLiteral("50"), fx(0)});
            }
        }
    }
};

// Synchronous writes on again (the attachment that asks for it must be the only one).
void escritaForcada(const QString &caminho)
{
    ThrowStatusWrapper &st = interno::StatusDaThread();
    IXpbBuilder *dpb = interno::Util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
    dpb->insertString(&st, isc_dpb_password, Senha.toUtf8().constData());
    // Opens the file with the engine inside this process, not through a server.
    dpb->insertString(&st, isc_dpb_config, "Providers=Engine12");
    // The setting is written into the database itself and outlasts this attachment, so attaching
    // and detaching is all the work there is.
    dpb->insertInt(&st, isc_dpb_force_write, 1);
    IProvider *prov = interno::Mestre()->getDispatcher();
    IAttachment *a = prov->attachDatabase(&st, caminho.toUtf8().constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    a->detach(&st);
    prov->release();
    dpb->dispose();
}

} // namespace

// The indexes of the catalogue a database made earlier lacks, made now (a database made
// before a schema change keeps its rows).
int atualizaIndices(const QString &caminho)
{
    // Works in three steps: reads the names of the existing indexes, drops those the catalogue no
    // longer has, then goes through the catalogue and makes what is missing or has different
    // columns. An index that already agrees is left alone, so a second run has little to do.
    try {
        Conexao c;
        c.conecta(caminho, QStringLiteral("SYSDBA"), Senha);
        QStringList existentes;
        // The system table pads its names with blanks; without the trim no comparison with the
        // catalogue would match.
        for (const QVariantList &l : c.linhas(QStringLiteral("select trim(rdb$index_name) from rdb$indices")))
            existentes << l[0].toString();
        // "CREATE INDEX NAME ..." and "CREATE DESCENDING INDEX NAME ...": the index's name.
        auto nomeIndice = [](const QString &d) {
            // Counting from 0, the name is the third word of "CREATE INDEX IX_A ON ..." and the
            // fourth when DESCENDING is present. Any other statement gives an empty string, which
            // the loops below take as "not an index".
            if (d.startsWith(QLatin1String("CREATE INDEX ")))
                return d.section(QLatin1Char(' '), 2, 2);
            if (d.startsWith(QLatin1String("CREATE DESCENDING INDEX ")))
                return d.section(QLatin1Char(' '), 3, 3);
            return QString();
        };
        QStringList doCatalogo;
        for (const QString &d : schema::Ddl())
            if (!nomeIndice(d).isEmpty())
                doCatalogo << nomeIndice(d);
        for (const QString &nome : existentes)
            if (nome.startsWith(QLatin1String("IX_")) && !doCatalogo.contains(nome))
                c.executa(QStringLiteral("drop index ") + nome);   // no longer in the catalogue
        for (const QString &d : schema::Ddl()) {
            const QString nome = nomeIndice(d);
            if (nome.isEmpty())
                continue;
            if (existentes.contains(nome)) {
                // Kept when its columns are still those of the catalogue.
                const int abre = d.lastIndexOf(QLatin1Char('('));
                // An index on an expression has no column list to compare, so the presence of its
                // name is enough to keep it.
                if (d.contains(QLatin1String("COMPUTED BY")) || abre < 0)
                    continue;
                // Takes what follows the last opening parenthesis, without the closing one and the
                // blanks: "(DTVENC, CODIGO)" becomes "DTVENC,CODIGO". It relies on the catalogue's
                // statement ending at that parenthesis.
                const QString colunas = d.mid(abre + 1).chopped(1).remove(QLatin1Char(' '));
                QStringList segmentos;
                // Read in position order, because the same columns in another order are a
                // different index.
                for (const QVariantList &l : c.linhas(QStringLiteral("select trim(rdb$field_name) from rdb$index_segments "
                                                                     "where rdb$index_name = ? order by rdb$field_position"),
                                                      {nome}))
                    segmentos << l[0].toString();
                if (segmentos.join(QLatin1Char(',')) == colunas)
                    continue;
                // Then falls through to the creation below, which needs the name to be free.
                c.executa(QStringLiteral("drop index ") + nome);
            }
            const auto t0 = std::chrono::steady_clock::now();
            c.executa(d);
            std::fprintf(stderr, "  %s (%.0f s)\n", qPrintable(nome),
                         std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
        c.desconecta();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
        return 1;
    }
    return 0;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Handled before the options, since this mode works on an existing file and takes no K.
    if (argc == 3 && std::strcmp(argv[1], "--indices") == 0)
        return atualizaIndices(QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath());
    int a = 1;
    bool empresa = false;
    // Stops at the first argument that is not an option. An unknown option, or one missing its
    // value, also stops it; what is left then fails the count or the check of K, and the program
    // ends with code 2.
    for (; a < argc && std::strncmp(argv[a], "--", 2) == 0; ++a) {
        if (std::strcmp(argv[a], "--sem-lote") == 0 && a + 1 < argc)
            forma.semLotePct = std::atoi(argv[++a]);
        else if (std::strcmp(argv[a], "--anos") == 0 && a + 1 < argc)
            forma.anos = std::atoi(argv[++a]);
        else if (std::strcmp(argv[a], "--sem-estatisticas") == 0)
            forma.estatisticas = false;
        else if (std::strcmp(argv[a], "--empresa") == 0)
            empresa = true;
        else if (std::strcmp(argv[a], "--grade") == 0 && a + 1 < argc)
            forma.gradePct = std::atoi(argv[++a]);
        else if (std::strcmp(argv[a], "--sem-baixa") == 0)
            forma.semBaixa = true;
        else
            break;
    }
    if (argc - a != 2) {
        std::fprintf(stderr, "uso: bench_gera_escala [--sem-lote P] [--anos N] [--sem-estatisticas] [--empresa] [--grade P]\n"
                             "                         [--sem-baixa] K DESTINO.fdb\n"
                             "     bench_gera_escala --indices BANCO.fdb\n");
        return 2;
    }
    const int k = std::atoi(argv[a]);
    // Applied after all the options are read, so it wins over --sem-lote and --anos wherever they
    // stand; --grade and --sem-baixa still count. K has not been checked yet, hence the max.
    if (empresa) {
        forma.semLotePct = 100;
        forma.anos = std::max(k, 1);
        forma.estatisticas = false;
    }
    const QString destino = QFileInfo(QString::fromLocal8Bit(argv[a + 1])).absoluteFilePath();
    // An existing destination is refused instead of replaced. Text that is not a number becomes 0
    // in atoi, so a bad K is caught here as well.
    if (k < 1 || QFile::exists(destino) || forma.semLotePct < 0 || forma.semLotePct > 100 || forma.anos < 1 ||
        forma.gradePct < 0 || forma.gradePct > 100 || forma.gradePct % 10 != 0) {
        std::fprintf(stderr, "K deve ser 1 ou mais, a parte sem lote de 0 a 100, os anos 1 ou mais, a parte em grade de 0 a 100 "
                             "em dezenas, e o destino não pode existir.\n");
        return 2;
    }
    std::fprintf(stderr, "K=%d, %d%% dos pedidos sem lote, %d%% em grade, %d ano(s) até 2023, estatísticas %s, %s\n", k,
                 forma.semLotePct, forma.gradePct, forma.anos, forma.estatisticas ? "recalculadas" : "como o banco as deixa",
                 forma.semBaixa ? "nenhum recebível pago" : "recebíveis pagos como de costume");
    // Beside the destination, so the final rename stays within one directory. A leftover of an
    // interrupted run is removed first, because the database is created from nothing.
    const QString temporario = destino + QStringLiteral(".gerando");
    QFile::remove(temporario);
    const auto t0 = std::chrono::steady_clock::now();
    try {
        schema::CriaBancoNovo(temporario, Senha);
        {
            // Loading without waiting for the disk at every page.
            Conexao c;
            c.conecta(temporario, QStringLiteral("SYSDBA"), Senha);
            c.desconecta();
        }
        ThrowStatusWrapper &st = interno::StatusDaThread();
        {
            IXpbBuilder *dpb = interno::Util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
            dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
            dpb->insertString(&st, isc_dpb_password, Senha.toUtf8().constData());
            dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
            dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
            dpb->insertString(&st, isc_dpb_config, "Providers=Engine12");
            // Turns synchronous writes off in the database being filled; escritaForcada() undoes
            // it after the load.
            dpb->insertInt(&st, isc_dpb_force_write, 0);
            IProvider *prov = interno::Mestre()->getDispatcher();
            Gerador g;
            g.e.k = k;
            g.anexo = prov->attachDatabase(&st, temporario.toUtf8().constData(), dpb->getBufferLength(&st),
                                           dpb->getBuffer(&st));
            dpb->dispose();
            g.tr = g.anexo->startTransaction(&st, 0, nullptr);
            // The order matters twice: cadastros() sets the ranges the others draw from, and all
            // share one random sequence, so swapping two calls changes the data.
            g.cadastros();
            g.pedidos();
            g.recebiveis();
            g.pagaveis();
            g.fiscais();
            // Commits the rows that came after each table's last intermediate commit, and ends
            // this transaction; the settings below use one of their own.
            g.tr->commit(&st);
            {
                // The settings row as the benches expect it: stock debited at confirmation,
                // no lots in the confirmations.
                ITransaction *t = g.anexo->startTransaction(&st, 0, nullptr);
                g.anexo->execute(&st, t, 0,
                                 "update CONTROLE set PACONFBAIXA = 'Sim', PAPEDBAIXAEST = 'Não', LOTE = 'Não', "
                                 "PAPEDGERARDOC = 'Não'",
                                 3, nullptr, nullptr, nullptr, nullptr);
                // Fresh index statistics, unless the database is to have them as the
                // program's own leaves them.
                if (forma.estatisticas)
                    g.anexo->execute(&st, t, 0,
                                 "execute block as declare n varchar(63); begin "
                                 "for select rdb$index_name from rdb$indices where coalesce(rdb$system_flag, 0) = 0 into :n do "
                                 "execute statement 'set statistics index ' || :n; end",
                                 3, nullptr, nullptr, nullptr, nullptr);
                // Generators past the codes given here.
                const std::pair<const char *, long long> geradores[] = {
                    {"Gen_PAPed", 9100000}, {"Gen_PAPedC", 9100000}, {"Gen_PALoteGerar", 1000000},
                    {"GEN_CLIENTE_CODIGO", 10000000}, {"GEN_FORNEC_CODIGO", 10000000},
                    {"GEN_FUNCION_CODIGO", 1000}, {"GEN_TIPCALC_CODIGO", 100}};
                for (const auto &[nome, valor] : geradores) {
                    // The statement takes no parameters for the name or the value, so its text is
                    // composed for each generator.
                    const QByteArray sql = QStringLiteral("set generator %1 to %2").arg(QLatin1String(nome)).arg(valor).toUtf8();
                    g.anexo->execute(&st, t, 0, sql.constData(), 3, nullptr, nullptr, nullptr, nullptr);
                }
                t->commit(&st);
            }
            // Must come before escritaForcada(), which needs to be alone in the database. The
            // loads were local to the generator's methods, so their statements are already
            // released.
            g.anexo->detach(&st);
            prov->release();
        }
        // The last step on the temporary file: the destination's name appears only after the rows,
        // the settings and the synchronous writes are all in place.
        escritaForcada(temporario);
    } catch (const FbException &e) {
        char buf[2048];
        // Firebird's exception is not a std::exception and has no ready message, so it has a
        // handler of its own that formats the status. Both handlers remove the unfinished file and
        // return 1.
        interno::Util()->formatStatus(buf, sizeof buf, e.getStatus());
        std::fprintf(stderr, "falhou: %s\n", buf);
        QFile::remove(temporario);
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
        QFile::remove(temporario);
        return 1;
    }
    // QFile::rename does not overwrite, so it fails if the destination appeared in the meantime.
    // The finished database then remains under its temporary name.
    if (!QFile::rename(temporario, destino)) {
        std::fprintf(stderr, "não foi possível renomear para %s\n", qPrintable(destino));
        return 1;
    }
    std::fprintf(stderr, "K=%d pronto em %.0f s: %s (%lld MB)\n", k,
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), qPrintable(destino),
                 QFileInfo(destino).size() >> 20);
    return 0;
}
