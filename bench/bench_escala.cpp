// The actions that must cost what their own work costs, not what the history behind them
// costs, measured on the databases of the scale generator (bench_gera_escala) at K=1 and
// K=10: each action in a fresh process (the data modules connected, offscreen, messages
// answered), driven through its form as the user drives it, timed from the click to the
// end (a report: until its preview has every page), with the process's peak memory and
// its growth during the action.  The closing table gives min/median per database and the
// ratio of the medians.  A report, a state file or a book also reads, in the same process,
// the rows it shows through the bare statements (its raw floor, before and after the action),
// and prints its ratio to that floor (VX_BENCH_SEM_PISO=1 leaves the floor out), and beside
// it a second floor: the simplest statements on the tables' keys that read only the rows and
// values the output shows, in its order (`pisoChaves`); the state
// files and books run their floor again in a fresh process of its own, in turn with each run
// of the action (the engine's cache cold, as the action finds it).
//
//     bench_escala [-n RUNS] [--acoes a,b,...] K1.fdb K10.fdb
//     bench_escala --lista                      the actions
//     bench_escala --filho ACAO BANCO RODADA    one run (what the parent starts)
//     bench_escala --consulta BANCO SQL [--so-plano]   a select's plan and reading time
//
// A run prints its action's (or floor's) processor time split into user and kernel, with its
// page faults and context switches ("extra ACAO ação: user ..."); under
//     perf record --control fifo:CTL,ACK -D -1 bench_escala --filho ...
// with VX_BENCH_PERF=CTL,ACK only the action (or the floor, VX_BENCH_SO_PISO) is recorded.
//
// Writing actions undo their rows after the measure (outside it), so the databases can be
// used again: the total confirmation takes one of the ten 200-item orders by turn, the lot
// is taken apart.

#include "confirmation/conf_total.h"
#include "core/loc/formloc.h"
#include "finance/tfpagloc.h"
#include "finance/tfrecloc.h"
#include "parties/loc/tfclloc.h"
#include "purchasing/pedido_mp_comum.h"
#include "sales/pedido_loc.h"
#include "sales/pedido_inc.h"
#include "sales/pedido_exc.h"
#include "purchasing/pedido_mp_inc.h"
#include "stock/exclusao_estoque.h"
#include "catalogue/tfpaprodloc.h"
#include "finance/financeiro_regras.h"
#include "reporting/exportacao/arquivos_exportacao.h"
#include "core/modulos/tfmodulepa.h"
#include "core/db/transacao.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/db/fb_interno.h"
#include "core/db/parametros_sql.h"
#include "core/mensagens.h"
#include "app/main_programa.h"
#include "core/principal/programa.h"
#include "core/principal/tfprincipal.h"
#include "parties/historico_modulorel.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/usecundaria_dados.h"
#include "finance/rec_relatorio.h"
#include "finance/rec_relatorio_forms.h"
#include "finance/rel_moviment.h"
#include "finance/rel_moviment_regras.h"
#include "core/controle.h"
#include "fiscal_files/dief.h"
#include "fiscal_files/livro_entrada.h"
#include "fiscal_files/livro_saida.h"
#include "fiscal_files/sefaz_ce.h"
#include "fiscal_files/sisif.h"
#include "fiscal_issued/df_regras.h"
#include "reporting/TFRPadrao.h"
#include "reporting/relatorio.h"
#include "sales/lote_forms.h"
#include "sales/rel_acomp_dialogo.h"
#include "sales/rel_lp_dialogos.h"
#include "sales/rel_pedidos_dialogo.h"
#include "sales/rel_pedidos_periodo_regras.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>
#include <tuple>
#include <vector>

using namespace vx;

namespace {

using Relogio = std::chrono::steady_clock;

// ---------------------------------------------------------------------------------------
// The child: one action on one database

class Respostas : public CanalMensagens
{
public:
    BotaoMsg mostra(TipoMsg tipo, const QString &texto, const QList<BotaoMsg> &botoes) override
    {
        std::fprintf(stderr, "mensagem: %s\n", qPrintable(QString(texto).replace(QLatin1Char('\r'), QLatin1Char(' '))));
        if (botoes.contains(BotaoMsg::Nao))
            return BotaoMsg::Nao;
        return botoes.isEmpty() ? BotaoMsg::Ok : botoes.first();
    }
};

// With VX_BENCH_PAGINAS=FILE, every item of every page (its element, kind, place, text,
// font, colours, pen and alignment) is written to FILE: two runs of an action compare page
// by page.
void escrevePaginas(const rel::Documento &d)
{
    const QString nome = qEnvironmentVariable("VX_BENCH_PAGINAS");
    if (nome.isEmpty())
        return;
    QFile f(nome);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    for (int n = 0; n < d.paginas.size(); ++n) {
        const rel::Pagina &pg = d.paginas[n];
        f.write(QStringLiteral("# página %1 %2x%3\n")
                    .arg(n + 1)
                    .arg(pg.tamanho.width(), 0, 'g', 17)
                    .arg(pg.tamanho.height(), 0, 'g', 17)
                    .toUtf8());
        for (const rel::BandaImpressa &b : pg.bandas)
            f.write(QStringLiteral("## %1 %2 %3,%4 %5x%6 %7+%8\n")
                        .arg(b.nome)
                        .arg(int(b.tipo))
                        .arg(b.ret.x(), 0, 'g', 17)
                        .arg(b.ret.y(), 0, 'g', 17)
                        .arg(b.ret.width(), 0, 'g', 17)
                        .arg(b.ret.height(), 0, 'g', 17)
                        .arg(b.primeiroItem)
                        .arg(b.quantidadeItens)
                        .toUtf8());
        for (const rel::ItemPagina &i : pg.itens)
            f.write(QStringLiteral("%1 %2 %3,%4 %5x%6 [%7 %8 %9 %10 %11 %12 %13] %14\n")
                        .arg(i.origem)
                        .arg(int(i.tipo))
                        .arg(i.ret.x(), 0, 'g', 17)
                        .arg(i.ret.y(), 0, 'g', 17)
                        .arg(i.ret.width(), 0, 'g', 17)
                        .arg(i.ret.height(), 0, 'g', 17)
                        .arg(i.fonte.toString())
                        .arg(i.cor.name(QColor::HexArgb))
                        .arg(i.preenchimento.isValid() ? i.preenchimento.name(QColor::HexArgb) : QStringLiteral("-"))
                        .arg(i.espessura)
                        .arg(int(i.alinhamento))
                        .arg(i.imagem.width())
                        .arg(i.imagem.height())
                        .arg(i.texto)
                        .toUtf8());
    }
}

// Closes every report preview once its report is prepared (what the user looks at).
class FechaPrevias
{
public:
    FechaPrevias()
    {
        QObject::connect(&vigia_, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *p = qobject_cast<rel::TFRPadrao *>(w);
                if (p && p->isVisible() && !p->preparando() && p->relatorio()) {
                    paginas += int(p->relatorio()->documento().paginas.size());
                    escrevePaginas(p->relatorio()->documento());
                    p->SBtnCloseClick();
                }
            }
        });
        vigia_.start(1);
    }
    int paginas = 0;

private:
    QTimer vigia_;
};

template <class W = QLineEdit>
W *w(QObject &form, const char *nome)
{
    W *x = form.findChild<W *>(QLatin1String(nome));
    if (!x) {
        std::fprintf(stderr, "sem o componente %s\n", nome);
        std::exit(3);
    }
    return x;
}

// Types a text as the user does (the form hears the edit).
void digita(QObject &form, const char *nome, const QString &texto)
{
    QLineEdit *e = w(form, nome);
    e->setText(texto);
    emit e->textEdited(texto);
}

void clica(QObject &form, const char *nome)
{
    w<QAbstractButton>(form, nome)->click();
}
// The click that asks for a report or a file: the action's time, processor time and use are
// measured from it (its form already made, shown and filled, as the user has it then).
void clicaMedindo(QObject &form, const char *nome);

db::Conexao &con()
{
    return *FModule->conexao();
}

struct Acao
{
    const char *nome;
    const char *descricao;
    std::function<void(int rodada)> prepara;   // not measured
    std::function<void(int rodada)> executa;   // measured
    std::function<void(int rodada)> desfaz;    // not measured
    // The raw floor: the statements that read the rows the report shows.
    std::function<std::vector<std::pair<QString, QVariantList>>()> piso = {};
    // The floor on the tables' keys: the simplest statements, each on a table's key or one
    // of its indexes, that read the rows and the values the output shows (only those
    // columns), in the output's order.  Where `piso` runs the program's own statements
    // (their shape and joins included), this one says what a leaner shape would cost.  Set
    // to `piso` where that is already such a read; empty where none is written yet (shown
    // as "—").
    std::function<std::vector<std::pair<QString, QVariantList>>()> pisoChaves = {};
};

// The raw floor of a report: its rows read by the bare statements, prepared, in one
// transaction, every row fetched and every column read, nothing formatted.
struct Piso
{
    double ms = 0, cpu = 0;
    long linhas = 0;
};
double cpuMs();
long vmKb(const char *campo);
Piso lePiso(const std::vector<std::pair<QString, QVariantList>> &sqls)
{
    using namespace Firebird;
    db::Conexao &c = con();
    ThrowStatusWrapper &st = db::interno::StatusDaThread();
    Piso r;
    const double c0 = cpuMs();
    const auto t0 = Relogio::now();
    ITransaction *tr = c.anexo()->startTransaction(&st, 0, nullptr);
    for (const auto &[sql, params] : sqls) {
        IStatement *stmt = db::interno::Prepara(c.anexo(), tr, sql);
        db::interno::Mensagem e, s;
        e.prepara(stmt->getInputMetadata(&st), true);
        s.prepara(stmt->getOutputMetadata(&st), false);
        for (int i = 0; i < e.contagem(); ++i)
            e.define(i, params.value(i), c.anexo(), tr);
        IResultSet *rs = stmt->openCursor(&st, tr, e.metadados(), e.buffer(), s.metadados(), 0);
        while (rs->fetchNext(&st, s.buffer()) == IStatus::RESULT_OK) {
            for (int k = 0; k < s.contagem(); ++k)
                s.le(k, c.anexo(), tr);
            ++r.linhas;
        }
        rs->close(&st);
        stmt->free(&st);
    }
    tr->commit(&st);
    r.ms = std::chrono::duration<double, std::milli>(Relogio::now() - t0).count();
    r.cpu = cpuMs() - c0;
    return r;
}

const QDate DiaInicioAno(2023, 1, 1);
const QDate DiaFimAno(2023, 12, 31);

// The production line's rows: the chosen orders' items with what the report takes from
// them (codes, names, unit, quantities) and their order's client, and the confirmed items
// of those orders (their codes and quantities), which the pending quantities subtract.
std::vector<std::pair<QString, QVariantList>> pisoLinhaProducao(const QString &condicao)
{
    QString qt;
    for (int n = 1; n <= 15; ++n)
        qt += QStringLiteral(", a.Qt%1").arg(n);
    return {{QStringLiteral("select e.Codigo, e.CodCliente, a.Codigo, a.CodPed, a.CodProd, a.Prod, a.Grade, a.CodCor, a.CodTipo, "
                            "a.Unid")
                 + qt
                 + QStringLiteral(" from PAPed e join PAPedItem a on (a.CodPed = e.Codigo) where e.Flag <> 3 and a.Flag <> 3 "
                                  "and e.DtPedido between ? and ?")
                 + condicao,
             {DiaInicioAno, DiaFimAno}},
            {QStringLiteral("select a.CodPed, a.CodProd, a.Grade, a.CodCor, a.CodTipo") + qt
                 + QStringLiteral(" from PAPed e join PAPedItemC a on (a.CodPed = e.Codigo) where e.Flag <> 3 and a.Flag <> 3 "
                                  "and e.DtPedido between ? and ?")
                 + condicao,
             {DiaInicioAno, DiaFimAno}}};
}

// The follow-up by client, summed: the period's items with what the report sums (their
// quantities and values) and their order's code and client (code and name).
// The order report's rows: the year's orders (with or without a size grid) in the report's
// order, then their confirmations.
std::vector<std::pair<QString, QVariantList>> pisoRelPedidos(bool grade)
{
    const vendas::SelecaoRelPed s = vendas::SelecaoRelPedidos(vendas::FaixaRelPed::Numero, QString(), QString(), DiaInicioAno,
                                                               DiaFimAno, vendas::StatusRelPed::Todos, grade);
    return {{QStringLiteral("select a.Codigo, a.DtPedido, a.Pgto, a.Tipo, a.CodCliente, a.Cliente, a.CodVend, a.Vend, "
                            "a.VrBruto, a.Desc1, a.Desc2, a.VrLiq, a.Lote from PAPed a where a.Flag <> 3")
                 + s.condicao + QLatin1Char(' ') + s.ordem,
             s.params},
            {QStringLiteral("select c.CodPed, c.QtExp, c.VrExp, c.VrLiq from PAPed a join PAPedC c on (c.CodPed = a.Codigo) "
                            "where a.Flag <> 3 and c.Flag <> 3")
                 + s.condicao,
             s.params}};
}

std::vector<std::pair<QString, QVariantList>> pisoAcompCliente()
{
    QString qt;
    for (int n = 1; n <= 15; ++n)
        qt += QStringLiteral(", a.Qt%1").arg(n);
    return {{QStringLiteral("select e.Codigo, e.CodCliente, e.Cliente, a.VrBruto, a.VrLiq") + qt
                 + QStringLiteral(" from PAPed e join PAPedItem a on (a.CodPed = e.Codigo) where e.Flag <> 3 and a.Flag <> 3 "
                                  "and e.DtPedido between ? and ?"),
             {DiaInicioAno, DiaFimAno}}};
}

QString pedidoConf(int rodada)
{
    return QString::number(9000001 + rodada % 10);
}

void tiraConfirmacao(const QString &ped)
{
    con().executa(QStringLiteral("delete from PAPedItemC where CodPed = ?"), {ped});
    con().executa(QStringLiteral("delete from PAPedC where CodPed = ?"), {ped});
}

const QString InicioAno = QStringLiteral("01/01/23");
const QString FimAno = QStringLiteral("31/12/23");

double comparaLista(FormLoc &lista, const char *nome, const QString &texto = QString());

// The month of the fiscal files and books (every document of the generator is of 2023).
const QString MesFiscal = QStringLiteral("06/2023");

// The folder the fiscal files are written to (made empty), and the settings a return needs
// (the fiscal unit, the folder); the month's carry taken away, so every run stores it anew.
QString pastaFiscal()
{
    const QString pasta = QDir::temp().filePath(QStringLiteral("bench_escala_fiscal_%1").arg(getpid()));
    QDir(pasta).removeRecursively();
    QDir().mkpath(pasta);
    return pasta;
}

// Databases made before the generator wrote the operation codes of the fiscal documents
// ("03" an exit, "02" a raw-material entry) get them for the month measured.
void operacoesFiscais()
{
    con().executa(QStringLiteral("update PADF set Operacao = '03' where Operacao = 'S' "
                                 "and DtEmissao between '2023-06-01' and '2023-06-30'"));
    con().executa(QStringLiteral("update MPDF set Operacao = '02' where Operacao = 'E' "
                                 "and DtEnt between '2023-06-01' and '2023-06-30'"));
}

void preparaFiscal()
{
    operacoesFiscais();
    if (Controle::DecimalDoControle(QStringLiteral("UFIRUF")) <= Fixo())
        Controle::GravaNoControle(QStringLiteral("UFIRUF"), QVariant::fromValue(Fixo::deTexto(QStringLiteral("4,7110"))));
    con().executa(QStringLiteral("delete from SOCD where Periodo = '202306'"));
}

// The raw floors of the fiscal files and books of MesFiscal: each statement's "?" are the
// month's first and last days, in turn.
const QString ColDoc = QStringLiteral(
    "d.CODIGO, d.OPERACAO, d.MODELO, d.DTEMISSAO, d.FATURA, d.UF, d.CNPJ_CPF, d.CGF, d.NBASEICMS, d.NVRICMS, "
    "d.ABASEICMS, d.AVRICMS, d.IBASEICMS, d.IVRICMS, d.BASEIPI, d.IVRIPI, d.OVRIPI, d.NVRIPI, d.VALOR, d.VRDESCONT, "
    "d.VROUTRAS, d.VRFRETE, d.VRSEGURO, d.FRETE, d.SITUACAO, d.REFMOTIVO, d.REFOBS, d.REFDOCINI, d.REFDOCFIM");
const QString ColItem = QStringLiteral(
    "i.CODPROD, i.PROD, i.UNID, i.QUANT, i.VRBRUTO, i.VRLIQ, i.CFOP, i.CODICMS, i.NBASEICMS, i.NICMS, i.ABASEICMS, "
    "i.AICMS, i.ATIPOICMS, i.IBASEICMS, i.IICMS, i.ITIPOICMS, i.CODIPI, i.BASEIPI, i.IIPI, i.OIPI, i.NIPI");
const QString JuntaMPDF = QStringLiteral(
    " from MPDF d join MPDFItem i on i.CodDF = d.Codigo and i.CodFornec = d.CodFornec and i.Modelo = d.Modelo"
    " where d.Flag <> 3 and d.DtEnt between ? and ? and d.Item = 'Sim' and i.Flag <> 3");
const QString JuntaPADF = QStringLiteral(
    " from PADF d join PADFItem i on i.CodDF = d.Codigo where d.Flag <> 3 and d.DtEmissao between ? and ? and i.Flag <> 3");

// The month's statements with their "?" the month's first and last days, in turn.
std::vector<std::pair<QString, QVariantList>> pisoMes(const std::vector<QString> &sqls)
{
    const QDate ini(2023, 6, 1), fim(2023, 6, 30);
    std::vector<std::pair<QString, QVariantList>> r;
    for (const QString &sql : sqls) {
        QVariantList params;
        for (int i = 0, n = int(sql.count(QLatin1Char('?'))); i < n; ++i)
            params << (i % 2 == 0 ? ini : fim);
        r.emplace_back(sql, params);
    }
    return r;
}

std::vector<QString> pisoEstadual()
{
    return {
        QStringLiteral("select ") + ColDoc
            + QStringLiteral(", d.ATIPOICMS, d.CFOP, d.DTENT, d.CODFORNEC, d.FORNEC, d.CONDFORNEC, d.CODICMS, d.ITEM, d.DESCONT "
                             "from MPDF d where d.Flag <> 3 and d.DtEnt between ? and ? order by d.Codigo, d.CNPJ_CPF, d.Modelo"),
        QStringLiteral("select ") + ColItem + JuntaMPDF,
        QStringLiteral("select ") + ColDoc
            + QStringLiteral(", d.CFOP1, d.DTSAIDA, d.CLIENTE, d.CONDCLIENTE, d.DESCONT, d.SIMPLESCREDICMS, d.SIMPLESVRCREDICMS, "
                             "d.SUFRAMA, a.FORMULARIO, a.SERIE, a.SUBSERIE, a.AIDFANO, a.AIDFNUM, a.AIDFSERIE, a.AIDFSUBSE "
                             "from PADF d left join AIDF a on a.CodDF = d.Codigo and a.Flag <> 3 "
                             "where d.Flag <> 3 and d.DtEmissao between ? and ? order by d.Codigo, d.CNPJ_CPF, d.Modelo"),
        QStringLiteral("select ") + ColItem + QStringLiteral(", i.CST, i.AICMSAGRE") + JuntaPADF,
        QStringLiteral("select CODIGO, MODELO, CFOP, DTEMISSAO, DTENT, FRETE, FATURA, SITUACAO, CNPJ_CPF, CGF, FORNEC, UF, VALOR, "
                       "DESCONT, BASEICMS, VRICMS from Transp where Flag <> 3 and DtEnt between ? and ? order by Codigo, CNPJ_CPF"),
        QStringLiteral("select CODIGO, TELNUM, CFOP, DTEMISSAO, DTCONT, DTVENC, CNPJ_CPF, FORNEC, UF, VALOR, DESCONT, BASEICMS, "
                       "VRICMS from Telec where Flag <> 3 and DtCont between ? and ? order by Codigo, CNPJ_CPF"),
        QStringLiteral("select CODIGO, CONTA, CFOP, DTEMISSAO, DTCONT, DTVENC, CNPJ_CPF, FORNEC, UF, CONSUMO, VALOR, VRCONSUMO, "
                       "BASEICMS, VRICMS from Elet where Flag <> 3 and DtCont between ? and ? order by Codigo, CNPJ_CPF"),
    };
}

// The state returns' rows plus the month's ICMS balance their closing records show (SISIF's
// record 90, DIEF's OCR lines): the sums of the ICMS of the month's documents and bills, the
// month's other debits and credits and the previous month's carry.
std::vector<QString> pisoEstadualComSaldo(bool dief)
{
    std::vector<QString> r = pisoEstadual();
    const QString semEspeciais = QStringLiteral("coalesce(Operacao, '') not in ('08', '09', '10')");
    auto soma = [](const char *coluna, const char *tabela, const char *data, const QString &condicao) {
        return QStringLiteral("select sum(%1) from %2 where Flag <> 3 and %3 between ? and ?%4")
            .arg(QLatin1String(coluna), QLatin1String(tabela), QLatin1String(data),
                 condicao.isEmpty() ? QString() : QStringLiteral(" and ") + condicao);
    };
    r.push_back(soma("NVrICMS", "MPDF", "DtEnt", dief ? QString() : semEspeciais));
    r.push_back(soma("NVrICMS", "PADF", "DtEmissao",
                     dief ? QStringLiteral("Operacao = '03'") : QStringLiteral("coalesce(Operacao, '') not in ('01', '08', '09', '10')")));
    r.push_back(soma("NVrICMS", "PADF", "DtEmissao", QStringLiteral("Operacao = '01'")));
    r.push_back(soma("VrICMS", "Transp", "DtEnt", dief ? QString() : semEspeciais));
    r.push_back(soma("VrICMS", "Telec", "DtCont", dief ? QString() : semEspeciais));
    r.push_back(soma("VrICMS", "Elet", "DtCont", dief ? QString() : semEspeciais));
    r.push_back(QStringLiteral("select ECMERCDET, ECSAIDANTRIB, ECBENSATIVO, ECOUTROS, DTRANFCRED, DDIFALIQ, DOUTROS, EDMERCREC, "
                               "EDOUTROS, CPRESUMIDO, CINCETFISCAL, CICMSANT, CDIFALIQ, CRESTIND, CTRANSFERIDO, CICMSIMPDIF, "
                               "COUTROS, CRESSSUBSTRIB from SOCD where Flag <> 3 and Periodo = '202306'"));
    r.push_back(QStringLiteral("select Condicao, Valor from SOCD where Flag <> 3 and Periodo = '202305'"));
    return r;
}

std::vector<QString> pisoSefaz()
{
    return {
        QStringLiteral("select d.CODIGO, d.OPERACAO, d.MODELO, d.CODFORNEC, d.DTEMISSAO, d.UF from MPDF d where d.Flag <> 3 "
                       "and d.DtEnt between ? and ? and d.ITEM = 'Sim' order by d.DtEmissao, d.Codigo"),
        QStringLiteral("select i.CODPROD, i.PROD, i.UNID, i.CODICMS, i.QUANT, i.VRLIQ") + JuntaMPDF,
        QStringLiteral("select d.CODIGO, d.OPERACAO, d.CODFORNEC, d.DTEMISSAO, d.UF from MDDF d where d.Flag <> 3 "
                       "and d.DtEnt between ? and ? and d.ITEM = 'Sim' order by d.DtEmissao, d.Codigo"),
        QStringLiteral("select i.CODPROD, i.PROD, i.UNID, i.CODICMS, i.QUANT, i.VRLIQ from MDDF d join MDDFItem i on "
                       "i.CodDF = d.Codigo and i.CodFornec = d.CodFornec where d.Flag <> 3 and d.DtEnt between ? and ? "
                       "and d.Item = 'Sim' and i.Flag <> 3"),
        QStringLiteral("select d.CODIGO, d.OPERACAO, d.DTEMISSAO, d.UF from PADF d where d.Flag <> 3 "
                       "and d.DtEmissao between ? and ? order by d.DtEmissao, d.Codigo"),
        QStringLiteral("select i.CODPROD, i.PROD, i.UNID, i.CODICMS, i.QUANT, i.VRLIQ") + JuntaPADF,
    };
}

// The books read every column of their documents and items (their lines take values
// calculated from many of them).
std::vector<QString> pisoLivroEmitidos(const char *operacao)
{
    return {
        QStringLiteral("select d.*, b.Serie, b.SubSerie, b.SerieNum from PADF d left join AIDF b on b.CodDF = d.Codigo "
                       "and b.Flag <> 3 where d.Flag <> 3 and d.DtEmissao between ? and ? and d.Operacao = '%1' "
                       "order by d.DtEmissao, d.Codigo").arg(QLatin1String(operacao)),
        QStringLiteral("select i.* from PADF d join PADFItem i on i.CodDF = d.Codigo where d.Flag <> 3 "
                       "and d.DtEmissao between ? and ? and d.Operacao = '%1' and i.Flag <> 3").arg(QLatin1String(operacao)),
    };
}

std::vector<QString> pisoLivroEntradas()
{
    std::vector<QString> r = pisoLivroEmitidos("01");
    r.push_back(QStringLiteral("select * from MPDF d where d.Flag <> 3 and d.DtEnt between ? and ? and d.Operacao = '02' "
                               "order by d.DtEnt, d.Codigo"));
    r.push_back(QStringLiteral("select i.*") + JuntaMPDF + QStringLiteral(" and d.Operacao = '02'"));
    r.push_back(QStringLiteral("select * from Transp where Flag <> 3 and DtEnt between ? and ? order by DtEnt, Codigo"));
    r.push_back(QStringLiteral("select * from Telec where Flag <> 3 and DtCont between ? and ? order by DtCont, Codigo"));
    r.push_back(QStringLiteral("select * from Elet where Flag <> 3 and DtCont between ? and ? order by DtCont, Codigo"));
    return r;
}

// With VX_BENCH_ARQUIVOS=FOLDER, the files an action wrote are copied into FOLDER (two runs
// compare file by file).
void desfazFiscal()
{
    con().executa(QStringLiteral("delete from SOCD where Periodo = '202306'"));
    const QDir pasta(QDir::temp().filePath(QStringLiteral("bench_escala_fiscal_%1").arg(getpid())));
    if (const QString destino = qEnvironmentVariable("VX_BENCH_ARQUIVOS"); !destino.isEmpty()) {
        QDir().mkpath(destino);
        for (const QString &nome : pasta.entryList(QDir::Files)) {
            QFile::remove(QDir(destino).filePath(nome));
            QFile::copy(pasta.filePath(nome), QDir(destino).filePath(nome));
        }
    }
    QDir(pasta).removeRecursively();
}

void medeProximoNumero();
void medeVezes(const char *nome, const std::function<void()> &f);
void mostraPrincipal();
void fechaPrincipal();

std::vector<Acao> acoes()
{
    std::vector<Acao> r;
    r.push_back({"conf_total", "confirmação total de um pedido de 200 itens",
                 [](int rodada) { tiraConfirmacao(pedidoConf(rodada)); },
                 [](int rodada) {
                     TFPAConfT f;
                     f.show();
                     digita(f, "EdCodPedido", pedidoConf(rodada));
                     if (!f.EdCodPedidoExit())
                         std::fprintf(stderr, "pedido recusado\n");
                     clica(f, "BtnConf");
                 },
                 [](int rodada) { tiraConfirmacao(pedidoConf(rodada)); }});
    static int itemAntes = 0;
    r.push_back({"lote", "geração de um lote sobre cerca de 5.000 pedidos",
                 [](int) {
                     itemAntes = con().valor(QStringLiteral("select coalesce(max(Codigo), 0) from PAPedItemL")).toInt();
                 },
                 [](int) {
                     TFPALotGerar f;
                     f.show();
                     digita(f, "IEdLote", QStringLiteral("300000"));
                     clica(f, "BtnGerar");
                 },
                 [](int) {
                     const QVariant lote = con().valor(QStringLiteral("select max(ID) from PALote"));
                     con().executa(QStringLiteral("update PAPed set Lote = null where Lote = ?"), {lote});
                     con().executa(QStringLiteral("delete from PAPedItemL where Codigo > ?"), {itemAntes});
                     con().executa(QStringLiteral("delete from PALotePed where ID_Lote = ?"), {lote});
                     con().executa(QStringLiteral("delete from PALote where ID = ?"), {lote});
                 }});
    r.push_back({"acomp", "acompanhamento de vendas de um ano (clientes, sintético)", {},
                 [](int) {
                     TFRelPAAcomp f;
                     f.show();
                     digita(f, "MEdDtInicial", InicioAno);
                     digita(f, "MEdDtFinal", FimAno);
                     w<QRadioButton>(f, "RBtnCliente")->click();
                     w<QRadioButton>(f, "RBtnTipoRel1")->click();
                     FechaPrevias p;
                     clicaMedindo(f, "BtnRelatorio");
                 },
                 {}, [] { return pisoAcompCliente(); }});
    r.push_back({"moviment", "movimento financeiro de um ano (analítico)", {},
                 [](int) {
                     TFRelMoviment f;
                     f.show();
                     digita(f, "MEdDtInicial", InicioAno);
                     digita(f, "MEdDtFinal", FimAno);
                     w<QRadioButton>(f, "RGrpTipo0")->click();
                     FechaPrevias p;
                     clicaMedindo(f, "BtnPesquisar");
                 },
                 {}, [] {
                     moviment::Filtro f;
                     f.inicial = DiaInicioAno;
                     f.final_ = DiaFimAno;
                     f.vendasSaoPedidos = Controle::SimDoControle(QStringLiteral("PAPEDGERARDOC"));
                     std::vector<std::pair<QString, QVariantList>> r;
                     for (const moviment::Selecao &x : {moviment::SelecaoVendas(f), moviment::SelecaoRec(f), moviment::SelecaoRCh(f),
                                                        moviment::SelecaoPag(f), moviment::SelecaoECh(f)})
                         r.push_back({x.sql.join(QLatin1Char(' ')), x.params});
                     // The documents each sale is listed with (its kind and due dates): the
                     // receivables of the sales paid by "Documento" and the cheques of those
                     // paid by "Cheque", by the sale's link code.
                     QStringList venda = moviment::SelecaoVendas(f).sql;
                     venda.removeLast();   // its order
                     const QString vinc = f.vendasSaoPedidos ? QStringLiteral("trim(v.c0) || '-PD'")
                                                             : QStringLiteral("trim(v.c0) || '-' || trim(v.c1)");
                     for (const auto &[forma, colunas, tabela] :
                          {std::tuple{"Documento", "d.Tipo, d.DtVenc", "Rec"}, std::tuple{"Cheque", "d.Data", "RCh"}})
                         r.push_back({QStringLiteral("select s.Vinc, %1 from (select %2 as Vinc from (%3) "
                                                     "v (c0, c1, c2, c3, c4, forma, c6, c7, c8) where trim(v.forma) = '%4') s "
                                                     "join %5 d on (d.CodVinc = s.Vinc) where d.Flag <> 3")
                                          .arg(QLatin1String(colunas), vinc, venda.join(QLatin1Char(' ')), QLatin1String(forma),
                                               QLatin1String(tabela)),
                                      moviment::SelecaoVendas(f).params});
                     r.push_back({QStringLiteral("select a.CodDoc, a.Data, a.Valor, b.Tipo, b.DtVenc, b.VrLiq, b.Valor, b.VrConta, "
                                                 "b.Baixa, b.CodVend, b.Vend from RecPC a join Rec b on (a.Data between ? and ? "
                                                 "and a.CodDoc = b.Codigo) where a.Flag <> 3 and b.Flag <> 3 order by a.CodDoc, a.Data"),
                                  {DiaInicioAno, DiaFimAno}});
                     r.push_back({QStringLiteral("select a.CodDoc, a.Data, a.Valor, b.Tipo, b.DtVenc, b.VrLiq, b.Valor, b.VrConta, "
                                                 "b.Baixa, a.CodFornec, b.Fornec from PagPC a join Pag b on (a.Data between ? and ? "
                                                 "and a.CodDoc = b.Codigo and a.CodFornec = b.CodFornec) where a.Flag <> 3 "
                                                 "and b.Flag <> 3 order by a.CodDoc, a.CodFornec, a.Data"),
                                  {DiaInicioAno, DiaFimAno}});
                     return r;
                 }});
    // The order report's two forms: as the menu opens it for orders without a size grid, and
    // for those with one (a maker whose every order is on a grid asks for this one).
    for (const bool grade : {false, true})
        r.push_back({grade ? "relped_grade" : "relped",
                     grade ? "relatório de pedidos em grade de um ano (por número)" : "relatório de pedidos de um ano (por número)",
                     {},
                     [grade](int) {
                         TFRelPAPed f;
                         f.ComGrade = grade;
                         f.show();
                         digita(f, "MEdInicial", InicioAno);
                         digita(f, "MEdFinal", FimAno);
                         w<QRadioButton>(f, "RBtnStatus0")->click();
                         FechaPrevias p;
                         clicaMedindo(f, "BtnRel");
                     },
                     {}, [grade] { return pisoRelPedidos(grade); }});
    r.push_back({"relrec", "relatório de contas a receber de um ano (analítico)", {},
                 [](int) {
                     TFRelRec f;
                     f.show();
                     digita(f, "MEdDtInicial", InicioAno);
                     digita(f, "MEdDtFinal", FimAno);
                     w<QRadioButton>(f, "RBtnPos0")->click();
                     w<QRadioButton>(f, "RBtnAnalitico")->click();
                     FechaPrevias p;
                     clicaMedindo(f, "BtnPesquisar");
                 },
                 {}, [] {
                     relrec::FiltroRec f;
                     f.dtInicial = InicioAno;
                     f.dtFinal = FimAno;
                     f.posicao = relrec::PosicaoRec::Todos;
                     const QString sel = relrec::SelectRec(f);
                     // The receivables with their payments on account, in the report's order.
                     return std::vector<std::pair<QString, QVariantList>>{
                         {QStringLiteral("select r.*, p.Data, p.Valor, p.FormaPgto from (") + sel
                              + QStringLiteral(") r left join RecPC p on (p.CodDoc = r.Codigo and p.Flag <> 3)"),
                          {}}};
                 },
                 [] {
                     // The columns the analytic report prints (its days late and rest are
                     // worked out from DtVenc, Baixa, Valor and VrConta), through the due-date
                     // index in the report's order; then the payments on account, each read
                     // once (every live payment, as stored), the receivable each points at
                     // found by its key and kept when due in the range, sorted into the same
                     // order.  Joined from the receivables, the engine read every receivable
                     // of the range a second time to probe the payments' index for each.
                     return std::vector<std::pair<QString, QVariantList>>{
                         {QStringLiteral("select Codigo, Tipo, DtDoc, Vend, CodCliente, Cliente, DtVenc, Valor, Multa, VrMulta, "
                                         "DtPgto, VrJrPgto, VrPgto, VrConta, Baixa, VrDesc, VrLiq, Descont, JrMes, VrJuro "
                                         "from Rec where Flag <> 3 and DtVenc between ? and ? order by DtVenc, Codigo"),
                          {DiaInicioAno, DiaFimAno}},
                         {QStringLiteral("select p.CodDoc, p.Data, p.Valor, p.FormaPgto from RecPC p "
                                         "left join Rec r on (r.Codigo = p.CodDoc and r.Flag <> 3) "
                                         "where p.Flag <> 3 and r.DtVenc + 0 between ? and ? "
                                         "order by r.DtVenc, r.Codigo"),
                          {DiaInicioAno, DiaFimAno}}};
                 }});
    r.push_back({"linha_prod", "linha de produção dos pedidos de um ano", {},
                 [](int) {
                     TFRelPALP2 f;
                     f.show();
                     digita(f, "MEdInicial", InicioAno);
                     digita(f, "MEdFinal", FimAno);
                     digita(f, "EdInicial", QStringLiteral("1"));
                     digita(f, "EdFinal", QStringLiteral("8999999"));
                     FechaPrevias p;
                     clicaMedindo(f, "BtnRel");
                 },
                 {}, [] { return pisoLinhaProducao(QStringLiteral(" and e.Grade <> 'Sim' and e.Codigo between 1 and 8999999")); }});
    r.push_back({"sisif", "SISIF de um mês com itens",
                 [](int) { preparaFiscal(); },
                 [](int) {
                     TFSISIF f;
                     f.show();
                     f.DirListBoxDest->setText(pastaFiscal());
                     digita(f, "MEdMesAno", MesFiscal);
                     f.RBtnMes->click();
                     f.ChBoxItens->setChecked(true);
                     clicaMedindo(f, "BtnGerar");
                 },
                 [](int) { desfazFiscal(); }, [] { return pisoMes(pisoEstadualComSaldo(false)); }});
    r.push_back({"dief", "DIEF de um mês com itens",
                 [](int) { preparaFiscal(); },
                 [](int) {
                     TFDIEF f;
                     f.show();
                     f.DirListBoxDest->setText(pastaFiscal());
                     digita(f, "MEdMesAno", MesFiscal);
                     f.RBtnMes->click();
                     f.ChBoxItens->setChecked(true);
                     clicaMedindo(f, "BtnGerar");
                 },
                 [](int) { desfazFiscal(); }, [] { return pisoMes(pisoEstadualComSaldo(true)); }});
    r.push_back({"sefaz_ce", "arquivos SEFAZ-CE de um mês (sem inventário)", [](int) { operacoesFiscais(); },
                 [](int) {
                     TFSEFAZ_CE f;
                     f.show();
                     f.DirListBoxDest->setText(pastaFiscal());
                     digita(f, "MEdInicial", MesFiscal);
                     digita(f, "MEdFinal", MesFiscal);
                     clicaMedindo(f, "BtnGerar");
                 },
                 [](int) { desfazFiscal(); }, [] { return pisoMes(pisoSefaz()); }});
    r.push_back({"lv_saida", "livro de registro de saídas de um mês", [](int) { operacoesFiscais(); },
                 [](int) {
                     TFRelLvSaida f;
                     f.show();
                     digita(f, "MEdCompet", MesFiscal);
                     FechaPrevias p;
                     clicaMedindo(f, "BtnPesquisar");
                     std::printf("extra lv_saida: %d páginas\n", p.paginas);
                 },
                 {}, [] { return pisoMes(pisoLivroEmitidos("03")); }});
    r.push_back({"lv_entrada", "livro de registro de entradas de um mês", [](int) { operacoesFiscais(); },
                 [](int) {
                     TFRelLvEnt f;
                     f.show();
                     digita(f, "MEdCompet", MesFiscal);
                     FechaPrevias p;
                     clicaMedindo(f, "BtnPesquisar");
                     std::printf("extra lv_entrada: %d páginas\n", p.paginas);
                 },
                 {}, [] { return pisoMes(pisoLivroEntradas()); }});
    r.push_back({"prox_numero", "próximo número de documento fiscal (o que os formulários propõem ao abrir)", {},
                 [](int) { medeProximoNumero(); }, {}});
    auto lista = [&r](const char *nome, std::function<FormLoc *()> cria, const char *texto = "") {
        r.push_back({nome, *texto ? "lista de localização: busca por parte do nome e select first 100 cru"
                                  : "lista de localização: busca vazia e select first 100 cru",
                     {},
                     [nome, cria, texto](int) {
                         std::unique_ptr<FormLoc> l(cria());
                         comparaLista(*l, nome, QString::fromUtf8(texto));
                     },
                     {}});
    };
    lista("loc_pedido", [] { return new TFPAPedLoc(); });
    lista("loc_rec", [] { return new TFRecLoc(); });
    lista("loc_pag", [] { return new TFPagLoc(); });
    lista("loc_mpped", [] { return new TFMPPedLoc(); });
    // The clients of the generator are legal persons: the list set to them, as a user looking
    // for them would have it.
    auto clientes = [] {
        auto *l = new TFClLoc();
        l->PessoaJuridica = true;
        return l;
    };
    lista("loc_cliente", clientes);
    // By a client's first name, as the user searches (the names of the generator begin with
    // one of 26 first names; the suppliers' with "FORNECEDOR ", so theirs is found inside).
    lista("loc_pedido_maria", [] { return new TFPAPedLoc(); }, "MARIA");
    lista("loc_rec_maria", [] { return new TFRecLoc(); }, "MARIA");
    lista("loc_cliente_maria", clientes, "MARIA");
    // The persons' list, which no generated client is in: a search finds none.
    lista("loc_cliente_pf_maria", [] { return new TFClLoc(); }, "MARIA");
    lista("loc_pag_maria", [] { return new TFPagLoc(); }, "MARIA");
    lista("loc_mpped_maria", [] { return new TFMPPedLoc(); }, "MARIA");
    lista("loc_pedido_silva", [] { return new TFPAPedLoc(); }, "SILVA");
    lista("loc_cliente_silva", clientes, "SILVA");
    lista("loc_pedido_jose", [] { return new TFPAPedLoc(); }, "JOSE");
    lista("loc_cliente_jose", clientes, "JOSE");
    // The order list's last row: an empty search, then Ctrl+End on its grid.
    r.push_back({"loc_pedido_fim", "lista de pedidos: busca vazia e Ctrl+End até a última linha", {},
                 [](int) {
                     TFPAPedLoc l;
                     l.resize(760, 420);
                     l.show();
                     l.EdLoc->setText(QString());
                     l.BtnBuscaClick();
                     const long antes = vmKb("VmRSS");
                     const double c0 = cpuMs();
                     const auto t0 = Relogio::now();
                     QKeyEvent k(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
                     QApplication::sendEvent(l.DBGrid1, &k);
                     QApplication::processEvents();
                     const double ms = std::chrono::duration<double, std::milli>(Relogio::now() - t0).count();
                     std::printf("extra loc_pedido_fim: %d linhas, linha atual %d, %.1f ms (cpu %.1f), crescimento %.1f MB, pico %.1f MB\n",
                                 l.dataSet()->linhasLidas(), l.DBGrid1->currentIndex().row() + 1, ms, cpuMs() - c0,
                                 (vmKb("VmRSS") - antes) / 1024.0, vmKb("VmHWM") / 1024.0);
                 },
                 {}});
    // By a part that names found all over the alphabet hold (the codes at the end of the
    // generator's names: "9999" in CLIENTE 9999, 19999, ... 99990-99999).
    lista("loc_pedido_9999", [] { return new TFPAPedLoc(); }, "9999");
    lista("loc_rec_9999", [] { return new TFRecLoc(); }, "9999");
    lista("loc_pedido_999", [] { return new TFPAPedLoc(); }, "999");
    lista("loc_rec_999", [] { return new TFRecLoc(); }, "999");
    lista("loc_cliente_9999", clientes, "9999");
    // The order form opened (its "Último Pedido" read), each run a new form, as the user
    // opens it: from the main window shown after the login.
    r.push_back({"abre_pedido", "abertura do formulário de pedido (\"Último Pedido\") com a janela principal aberta",
                 [](int) { mostraPrincipal(); },
                 [](int) { medeVezes("abre_pedido", [] {
                               TFPAPedInc f;
                               f.show();
                           }); },
                 [](int) { fechaPrincipal(); }});
    // The same as the first window of a bare process (no main window): what the process's
    // first form and first statements page in comes with it.
    r.push_back({"abre_pedido_1o_form", "abertura do formulário de pedido como primeira janela do processo", {},
                 [](int) { medeVezes("abre_pedido_1o_form", [] {
                               TFPAPedInc f;
                               f.show();
                           }); },
                 {}});
    // The same, in a process where another form (the order deletion) was opened first, out
    // of the measure: what the order form itself adds, without the process's first form.
    r.push_back({"abre_pedido_2o_form", "abertura do formulário de pedido depois de outro formulário", [](int) {
                     TFPAPedExc f;
                     f.show();
                 },
                 [](int) { medeVezes("abre_pedido_2o_form", [] {
                               TFPAPedInc f;
                               f.show();
                           }); },
                 {}});
    // What Enter on an empty client code of the order form reads before the list shows.
    r.push_back({"cliente_vazio", "código de cliente vazio no pedido: o que a lista lê antes de aparecer", {},
                 [](int) { medeVezes("cliente_vazio", [] {
                               db::DataSet *ds = FModulePA->IBDSCliente;
                               ds->close();
                               ds->limpaParametros();
                               ds->setSql(QStringLiteral("select * from Cliente where Flag <> 3 and PJ = :PJ order by Nome"));
                               ds->setParametro(QStringLiteral("PJ"), QStringLiteral("Sim"));
                               ds->abreGradual(FormLoc::LinhasPorLeitura);
                               ds->close();
                           }); },
                 {}});
    // The deletion forms opened (their list of the whole history shown, the first page
    // read), each run a new form; then each other order of the list.
    r.push_back({"exc_pedido", "exclusão de pedido: abertura (lista por cliente), por código, por data",
                 [](int) { mostraPrincipal(); },
                 [](int) {
                     medeVezes("exc_pedido", [] {
                         TFPAPedExc f;
                         f.show();
                     });
                     TFPAPedExc f;
                     f.show();
                     medeVezes("exc_pedido_codigo", [&f] { clica(f, "RBtnCodigo"); });
                     medeVezes("exc_pedido_data", [&f] { clica(f, "RBtnData"); });
                 },
                 [](int) { fechaPrincipal(); }});
    r.push_back({"exc_pedido_mp", "exclusão de pedido de matéria-prima: abertura (por fornecedor), por código, por data",
                 [](int) { mostraPrincipal(); },
                 [](int) {
                     medeVezes("exc_pedido_mp", [] {
                         TFMPPedExc f;
                         f.show();
                     });
                     TFMPPedExc f;
                     f.show();
                     medeVezes("exc_pedido_mp_codigo", [&f] { clica(f, "RGrpPedido0"); });
                     medeVezes("exc_pedido_mp_data", [&f] { clica(f, "RGrpPedido2"); });
                 },
                 [](int) { fechaPrincipal(); }});
    auto movimento = [&r](const char *nome, const char *descricao, std::function<ExclusaoMovimento *()> cria) {
        r.push_back({nome, descricao, [](int) { mostraPrincipal(); },
                     [nome, cria](int) {
                         medeVezes(nome, [cria] {
                             std::unique_ptr<ExclusaoMovimento> f(cria());
                             f->show();
                         });
                         std::unique_ptr<ExclusaoMovimento> f(cria());
                         f->show();
                         medeVezes((std::string(nome) + "_data").c_str(), [&f] { clica(*f, "RBtnDtLanc"); });
                     },
                     [](int) { fechaPrincipal(); }});
    };
    movimento("exc_entrada_pa", "exclusão de entrada de produto acabado: abertura (por produto), por data",
              [] { return new TFPAEntExc(); });
    movimento("exc_saida_pa", "exclusão de saída de produto acabado: abertura (por produto), por data",
              [] { return new TFPASaidaExc(); });
    movimento("exc_entrada_mp", "exclusão de entrada de matéria-prima: abertura (por produto), por data",
              [] { return new TFMPEntExc(); });
    // The product lookup's empty search: the whole stock listed, its first page read.
    r.push_back({"loc_produto_vazio", "lista de produtos: busca vazia", {},
                 [](int) {
                     TFPAProdLoc l;
                     l.resize(760, 420);
                     l.show();
                     medeVezes("loc_produto_vazio", [&l] {
                         l.EdLoc->clear();
                         l.BtnBuscaClick();
                         l.dataSet()->close();
                     });
                 },
                 {}});
    // The checks a new receivable's save, a confirmation's payment, a fiscal document's
    // duplicatas and an exchange make of a code (any case): a code in use and one free.
    r.push_back({"codigo_rec", "código de conta a receber livre ou em uso (gravação de uma conta nova)", {},
                 [](int) {
                     const QString usado = con().valor(QStringLiteral("select first 1 Codigo from Rec where Flag <> 3 order by DtVenc desc")).toString();
                     medeVezes("codigo_rec", [usado] {
                         financeiro::CodigoRecLivre(usado.toLower());
                         financeiro::CodigoRecLivre(QStringLiteral("NAO-EXISTE"));
                     });
                 },
                 {}});
    // The table export of the order items as text with ";" (what its file button does once
    // the wizard built the statement): read forward only and written as read.
    r.push_back({"exporta_itens", "exportação de tabela: itens de pedido, texto separado", {},
                 [](int) {
                     const QString arquivo = QDir::temp().filePath(QStringLiteral("bench-exporta-itens.txt"));
                     db::Transacao t(FModule->conexao());
                     db::DataSet ds(FModule->conexao(), &t, QStringLiteral("IBDSTableExportArquivo"));
                     ds.setSql(QStringLiteral("select a.* from PAPedItem a where a.Flag <> 3"));
                     QFile f(arquivo);
                     if (!f.open(QIODevice::WriteOnly))
                         return;
                     qint64 n = 0;
                     if (qEnvironmentVariable("VX_BENCH_EXPORTA_INTEIRO").isEmpty())
                         ds.abreSoAdiante(1000);
                     else
                         ds.open();
                     exportacao::EscreveTextoSeparado(ds, f, [&n](qint64 r) { n = r; return true; });
                     f.close();
                     std::printf("extra exporta_itens: %lld registros, %.1f MB\n", n, QFileInfo(arquivo).size() / 1048576.0);
                     QFile::remove(arquivo);
                 },
                 {}});
    // The floors written by hand for the bench (the production line, the follow-up, the
    // fiscal files and books, the money movement's listing, the order report's: the year's
    // orders through their date index in the report's order, then their showcases through
    // the showcases' order index) already read only the values shown through the tables'
    // keys and indexes: they are their own floor on the keys.
    for (Acao &a : r)
        if (a.piso && !a.pisoChaves)
            a.pisoChaves = a.piso;
    return r;
}

long vmKb(const char *campo);
double cpuMs();

// A lookup list's search (empty, or by part of the name: texto) beside a raw "select first
// 100" of the same statement (columns, conditions, order) through a prepared statement:
// several runs of each in turn, the medians, their ratio, the plan and the memory the first
// search added.  A search by a name is a block that walks the names found: its raw side is
// the same block, its first 100 rows; it also runs once the plain statement (the search as
// it was: walking the order from its beginning).
// Prints "extra" lines; the list's median is the action's time.
namespace {
struct Cru
{
    double ms = 0;
    int linhas = 0;
};

Cru leCru(const QString &sql, const QVariantList &valores)
{
    using namespace Firebird;
    db::Conexao &c = con();
    ThrowStatusWrapper &st = db::interno::StatusDaThread();
    const auto t0 = Relogio::now();
    ITransaction *tr = c.anexo()->startTransaction(&st, 0, nullptr);
    IStatement *stmt = db::interno::Prepara(c.anexo(), tr, sql);
    db::interno::Mensagem e, s;
    e.prepara(stmt->getInputMetadata(&st), true);
    s.prepara(stmt->getOutputMetadata(&st), false);
    for (int i = 0; i < e.contagem(); ++i)
        e.define(i, valores.value(i), c.anexo(), tr);
    IResultSet *rs = stmt->openCursor(&st, tr, e.metadados(), e.buffer(), s.metadados(), 0);
    Cru r;
    while (r.linhas < 100 && rs->fetchNext(&st, s.buffer()) == IStatus::RESULT_OK) {
        for (int k = 0; k < s.contagem(); ++k)
            s.le(k, c.anexo(), tr);
        ++r.linhas;
    }
    rs->close(&st);
    stmt->free(&st);
    tr->commit(&st);
    r.ms = std::chrono::duration<double, std::milli>(Relogio::now() - t0).count();
    return r;
}
} // namespace

// A statement with named parameters (":BUSCA") as one with positional ones, and the values
// in their order: those of the dataset that ran it.
std::pair<QString, QVariantList> comParametros(const QString &sql, const db::DataSet &ds)
{
    const db::SqlPosicional p = db::TraduzParametros(sql);
    QVariantList valores;
    for (const QString &n : p.nomes)
        valores << ds.parametro(n);
    return {p.sql, valores};
}

double comparaLista(FormLoc &lista, const char *nome, const QString &texto)
{
    db::Conexao &c = con();
    lista.resize(760, 420);
    lista.EdLoc->setText(texto);
    const QString padrao = FormLoc::padraoBusca(texto);
    const long antes = vmKb("VmRSS");
    const double cpu0 = cpuMs();
    const auto t0 = Relogio::now();
    lista.BtnBuscaClick();
    const double primeira = std::chrono::duration<double, std::milli>(Relogio::now() - t0).count();
    const double cpuPrimeira = cpuMs() - cpu0;
    const long depois = vmKb("VmRSS");
    const int linhas = lista.dataSet()->linhasLidas();
    // The raw side: the statement the search ran (with the names it found), its first 100 rows.
    const auto [sql, valores] = comParametros(lista.dataSet()->textoSql().simplified(), *lista.dataSet());
    // (A block that walks the names found is read as it is: its first 100 rows.)
    const QString bruto = sql.startsWith(QLatin1String("execute block"), Qt::CaseInsensitive)
                              ? sql
                              : QStringLiteral("select first 100 ") + sql.mid(7);
    const QString plano = c.plano(bruto);
    lista.dataSet()->close();
    std::vector<double> tl, tb, cl;
    // The records the engine read for one search (its statements prepared), as its statistics
    // of this attachment count them.
    const QString registros = QStringLiteral("select r.MON$RECORD_SEQ_READS + r.MON$RECORD_IDX_READS from MON$RECORD_STATS r "
                                             "join MON$ATTACHMENTS a on a.MON$STAT_ID = r.MON$STAT_ID "
                                             "where a.MON$ATTACHMENT_ID = current_connection");
    qint64 lidas = 0;
    for (int i = 0; i < 15; ++i) {
        const qint64 r0 = i == 0 ? c.valor(registros).toLongLong() : 0;
        const double c0 = cpuMs();
        const auto t1 = Relogio::now();
        lista.BtnBuscaClick();
        tl.push_back(std::chrono::duration<double, std::milli>(Relogio::now() - t1).count());
        cl.push_back(cpuMs() - c0);
        if (i == 0)
            lidas = c.valor(registros).toLongLong() - r0;
        lista.dataSet()->close();
        // Raw: its own transaction, prepared, the first 100 rows read.
        tb.push_back(leCru(bruto, valores).ms);
    }
    std::sort(tl.begin(), tl.end());
    std::sort(tb.begin(), tb.end());
    std::sort(cl.begin(), cl.end());
    std::printf("extra %s: \"%s\" %d linhas (%lld registros lidos), primeira %.2f ms (cpu %.2f), lista min %.2f / med %.2f ms "
                "(cpu med %.2f), bruto min %.2f / med %.2f ms, razao %.2f, crescimento %.1f MB, %s\n",
                nome, qPrintable(texto), linhas, lidas, primeira, cpuPrimeira, tl.front(), tl[tl.size() / 2], cl[cl.size() / 2],
                tb.front(), tb[tb.size() / 2], tl[tl.size() / 2] / tb[tb.size() / 2], (depois - antes) / 1024.0,
                qPrintable(plano));
    if (!texto.isEmpty() && qEnvironmentVariable("VX_BENCH_SEM_ANTIGA").isEmpty()) {
        // The plain statement (walking the order from its beginning), once: at K=10 it takes
        // seconds.
        const QString antiga = QStringLiteral("select first 100 ")
                               + lista.sqlBusca().join(QLatin1Char(' ')).mid(7).replace(QStringLiteral(":BUSCA"), QStringLiteral("?"));
        const double c0 = cpuMs();
        QVariantList padroes;
        for (int i = 0; i < antiga.count(QLatin1Char('?')); ++i)
            padroes << padrao;
        const Cru a = leCru(antiga, padroes);
        std::printf("extra %s sem limites: %d linhas, %.2f ms (cpu %.2f), %s\n", nome, a.linhas, a.ms, cpuMs() - c0,
                    qPrintable(c.plano(antiga)));
    }
    return tl[tl.size() / 2];
}

// A call timed once (its statements prepared) and then `vezes` more times: the first time,
// min / median of the others' wall and processor times.
struct Vezes {
    double primeira = 0, cpuPrimeira = 0, min = 0, med = 0, cpuMed = 0;
};
Vezes cronometra(int vezes, const std::function<void()> &f)
{
    Vezes v;
    const double c0 = cpuMs();
    const auto t0 = Relogio::now();
    f();
    v.primeira = std::chrono::duration<double, std::milli>(Relogio::now() - t0).count();
    v.cpuPrimeira = cpuMs() - c0;
    std::vector<double> tw, tc;
    for (int i = 0; i < vezes; ++i) {
        const double c1 = cpuMs();
        const auto t1 = Relogio::now();
        f();
        tw.push_back(std::chrono::duration<double, std::milli>(Relogio::now() - t1).count());
        tc.push_back(cpuMs() - c1);
    }
    std::sort(tw.begin(), tw.end());
    std::sort(tc.begin(), tc.end());
    v.min = tw.front();
    v.med = tw[tw.size() / 2];
    v.cpuMed = tc[tc.size() / 2];
    return v;
}

// The main window as the user has it after the login: every subsystem's forms and lists
// registered, the window shown with its menus (its fonts, widgets and first statements paid).
TFPrincipal *Principal = nullptr;
void mostraPrincipal()
{
    // Its start sequence finds the settings file in the program folder and the connection
    // made; the login is the bench's user, already in.
    static QTemporaryDir pasta;
    if (QFile ini(QDir(pasta.path()).filePath(QStringLiteral("DatabaseName.INI"))); ini.open(QIODevice::WriteOnly))
        ini.write(QStringLiteral("[DatabaseName]\r\nPath=%1\r\n[Backup]\r\nAtivo=0\r\n")
                      .arg(FModule->IBDbMaster->caminho())
                      .toUtf8());
    Principal = CriaFormulariosNucleo();
    CriaFormulariosSubsistemas(Principal);
    Principal->PastaPrograma = pasta.path();
    Principal->executaLogin = [] {};
    Principal->show();
    QCoreApplication::processEvents();
    std::printf("extra janela principal: %s, %s\n", Principal->isVisible() ? "aberta" : "fechada",
                qPrintable(Principal->windowTitle()));
}
void fechaPrincipal()
{
    if (!Principal)
        return;
    DestroiFormulariosSubsistemas();
    DestroiModuloRel();
    DestroiFormulariosNucleo();
    Principal = nullptr;
}

// An action of the forms run once and then 15 more times, and the memory it added: the
// resident growth over all 16 (the first run included), and beside it what those pages are.
// The first form or statement of a process pages in the code of the libraries it runs (the
// widgets', the fonts', the engine's), maps the font files and loads the font database:
// those pages are read-only, backed by their files and shared with every other process, so
// the private part (anonymous pages: the heap, the engine's pools) is given apart, and the
// growth of the 15 runs after the first (what staying open costs).
void medeVezes(const char *nome, const std::function<void()> &f)
{
    const long antes = vmKb("VmRSS");
    const long anonAntes = vmKb("RssAnon");
    long aposPrimeira = 0;
    bool primeira = true;
    const Vezes v = cronometra(15, [&] {
        f();
        if (primeira)
            aposPrimeira = vmKb("VmRSS");
        primeira = false;
    });
    const long depois = vmKb("VmRSS");
    std::printf("extra %s: primeira %.2f ms (cpu %.2f), min %.2f / med %.2f ms (cpu med %.2f), crescimento %.1f MB "
                "(privado %.1f MB, depois da primeira %.1f MB)\n",
                nome, v.primeira, v.cpuPrimeira, v.min, v.med, v.cpuMed, (depois - antes) / 1024.0,
                (vmKb("RssAnon") - anonAntes) / 1024.0, (depois - aposPrimeira) / 1024.0);
}

// The next issued document's number as the document forms propose it when they open: the
// first call (its statements prepared), then 31 more.
void medeProximoNumero()
{
    QString numero;
    const Vezes v = cronometra(31, [&numero] { numero = df::ProximoNumero(); });
    std::printf("extra prox_numero: %s, primeira %.2f ms (cpu %.2f), min %.3f / med %.3f ms (cpu med %.3f)\n",
                qPrintable(numero), v.primeira, v.cpuPrimeira, v.min, v.med, v.cpuMed);
}

long vmKb(const char *campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray chave = QByteArray(campo) + ':';
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith(chave))
            return l.mid(chave.size()).trimmed().split(' ').value(0).toLong();
    return 0;
}

double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// The process's processor time split into user and kernel, its page faults and its context
// switches, from a point on: where processor time beyond the instructions goes (fresh pages,
// the kernel's writes and syncs, waits).
struct Uso
{
    double user = 0, sys = 0;
    long faltas = 0, trocasVol = 0, trocasInv = 0;
};
Uso usoAgora()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return {u.ru_utime.tv_sec * 1000.0 + u.ru_utime.tv_usec / 1000.0, u.ru_stime.tv_sec * 1000.0 + u.ru_stime.tv_usec / 1000.0,
            u.ru_minflt + u.ru_majflt, u.ru_nvcsw, u.ru_nivcsw};
}
// Under `perf record --control fifo:CTL,ACK -D -1`, VX_BENCH_PERF=CTL,ACK lets the measured
// part alone be recorded: "enable" before it, "disable" after, each waiting for perf's ack.
void perfControle(const char *ordem)
{
    const QByteArray v = qgetenv("VX_BENCH_PERF");
    const int virgula = v.indexOf(',');
    if (virgula < 0)
        return;
    const int ctl = ::open(v.left(virgula).constData(), O_WRONLY | O_CLOEXEC);
    const int ack = ::open(v.mid(virgula + 1).constData(), O_RDONLY | O_CLOEXEC);
    if (ctl >= 0 && ack >= 0) {
        const std::string linha = std::string(ordem) + '\n';
        char resposta[16];
        if (::write(ctl, linha.data(), linha.size()) == ssize_t(linha.size()))
            (void)::read(ack, resposta, sizeof resposta);
    }
    if (ctl >= 0)
        ::close(ctl);
    if (ack >= 0)
        ::close(ack);
}
// Where the measure of an action that clicks through clicaMedindo starts.
struct InicioClique
{
    Uso uso;
    Relogio::time_point t;
};
std::optional<InicioClique> inicioClique;

void clicaMedindo(QObject &form, const char *nome)
{
    // The form as the user sees it before clicking: painted.  Shown and filled without the
    // application's events, it would paint for the first time inside the measure.
    QCoreApplication::processEvents();
    inicioClique = InicioClique{usoAgora(), Relogio::now()};
    clica(form, nome);
}

void imprimeUso(const char *nome, const char *parte, const Uso &de)
{
    const Uso a = usoAgora();
    std::printf("extra %s %s: user %.0f ms, sys %.0f ms, faltas de página %ld, trocas %ld + %ld\n", nome, parte,
                a.user - de.user, a.sys - de.sys, a.faltas - de.faltas, a.trocasVol - de.trocasVol,
                a.trocasInv - de.trocasInv);
}

int filho(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The application as the program sets it up: its locale, its look, how it paints.
    IniciaAplicacao();
    const QString nome = QString::fromLocal8Bit(argv[2]);
    const QString banco = QString::fromLocal8Bit(argv[3]);
    const int rodada = std::atoi(argv[4]);
    Respostas respostas;
    InstalaCanalMensagens(&respostas);
    CriaModulos();
    FModule->Conecta(banco, QStringLiteral("masterkey"));
    UsuarioAtual = QStringLiteral("BENCH");
    // The moment is built once: a local date and time made from its parts reads the time
    // zone (a file) each time, and every post's stamp asks the installed clock, where the
    // system's clock costs a reading of the time.
    const QDateTime momento(QDate(2023, 12, 31), QTime(10, 0));
    InstalaRelogio([momento] { return momento; });
    for (const Acao &a : acoes()) {
        if (nome != QLatin1String(a.nome))
            continue;
        if (a.prepara)
            a.prepara(rodada);
        if (const QString so = qEnvironmentVariable("VX_BENCH_SO_PISO"); !so.isEmpty()) {
            // The floor alone in a fresh process, as the action runs: the engine's cache cold
            // ("chaves": the floor on the keys, else the statements' floor).
            const bool chaves = so == QLatin1String("chaves");
            perfControle("enable");
            const Uso uso0 = usoAgora();
            const Piso p = chaves ? (a.pisoChaves ? lePiso(a.pisoChaves()) : Piso{}) : lePiso(a.piso());
            imprimeUso(a.nome, "piso", uso0);
            perfControle("disable");
            std::printf("piso %.1f %.1f %ld\n", p.ms, p.cpu, p.linhas);
            std::fflush(stdout);
            DestroiModulos();
            return 0;
        }
        // The peak from here on: /proc/self/clear_refs "5" resets the high-water mark.
        if (QFile c(QStringLiteral("/proc/self/clear_refs")); c.open(QIODevice::WriteOnly))
            c.write("5");
        // The raw floor before and after the report (the first also warms the engine's
        // cache for the report as much as the report warms it for the second).
        Piso p1, p2, c1, c2;
        const bool comPiso = a.piso && qEnvironmentVariable("VX_BENCH_SEM_PISO").isEmpty();
        if (comPiso) {
            p1 = lePiso(a.piso());
            if (a.pisoChaves)
                c1 = lePiso(a.pisoChaves());
        }
        const long antes = vmKb("VmRSS");
        perfControle("enable");
        const Uso uso0 = usoAgora();
        const auto t0 = Relogio::now();
        inicioClique.reset();
        a.executa(rodada);
        // From the click when the action asks for its report or file by one (its form made
        // and filled before, as the user has it), else the whole action.
        const Uso &usoInicio = inicioClique ? inicioClique->uso : uso0;
        const auto t1 = inicioClique ? inicioClique->t : t0;
        const double ms = std::chrono::duration<double, std::milli>(Relogio::now() - t1).count();
        // On a loaded machine the wall time waits for the processor: the process's own
        // processor time beside it.
        const double cpu = cpuMs() - (usoInicio.user + usoInicio.sys);
        imprimeUso(a.nome, "ação", usoInicio);
        perfControle("disable");
        std::printf("extra %s: cpu %.0f ms\n", a.nome, cpu);
        std::printf("cpu %.1f\n", cpu);
        const long pico = vmKb("VmHWM");
        if (comPiso) {
            p2 = lePiso(a.piso());
            const Piso &p = p1.ms <= p2.ms ? p1 : p2;
            std::printf("extra %s piso: %ld linhas, %.0f / %.0f ms (cpu %.0f / %.0f), relatório %.0f ms (cpu %.0f), "
                        "x piso %.2f (cpu %.2f)\n",
                        a.nome, p.linhas, p1.ms, p2.ms, p1.cpu, p2.cpu, ms, cpu, ms / p.ms, cpu / std::max(1.0, p.cpu));
            if (a.pisoChaves) {
                c2 = lePiso(a.pisoChaves());
                const Piso &c = c1.ms <= c2.ms ? c1 : c2;
                std::printf("extra %s piso das chaves: %ld linhas, %.0f / %.0f ms (cpu %.0f / %.0f), x piso das chaves %.2f "
                            "(cpu %.2f)\n",
                            a.nome, c.linhas, c1.ms, c2.ms, c1.cpu, c2.cpu, ms / c.ms, cpu / std::max(1.0, c.cpu));
            } else {
                std::printf("extra %s piso das chaves: —\n", a.nome);
            }
        }
        if (a.desfaz)
            a.desfaz(rodada);
        std::printf("resultado %.1f %ld %ld\n", ms, pico, pico - antes);
        std::fflush(stdout);
        DestroiModulos();
        return 0;
    }
    std::fprintf(stderr, "ação desconhecida: %s\n", argv[2]);
    return 2;
}

// ---------------------------------------------------------------------------------------
// The parent

struct Medida
{
    double ms = 0;
    long picoKb = 0, crescKb = 0;
    bool ok = false;
    double cpu = 0;
    double pisoMs = 0, pisoCpu = 0;   // a floor run (soPiso)
    std::vector<std::string> extras;
};

// soPiso: "" the action; "1" its statements' floor alone; "chaves" its floor on the keys alone.
Medida roda(const char *programa, const std::string &acao, const std::string &banco, int rodada, const char *soPiso = "")
{
    Medida m;
    int tubo[2];
    if (pipe(tubo) != 0)
        return m;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(tubo[1], 1);
        if (*soPiso)
            setenv("VX_BENCH_SO_PISO", soPiso, 1);
        close(tubo[0]);
        close(tubo[1]);
        const std::string r = std::to_string(rodada);
        execl(programa, programa, "--filho", acao.c_str(), banco.c_str(), r.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    close(tubo[1]);
    std::string saida;
    char buf[512];
    ssize_t n;
    while ((n = read(tubo[0], buf, sizeof buf)) > 0)
        saida.append(buf, size_t(n));
    close(tubo[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    size_t de = 0;
    while ((de = saida.find("extra ", de)) != std::string::npos) {
        const size_t ate = saida.find('\n', de);
        m.extras.push_back(saida.substr(de + 6, ate == std::string::npos ? std::string::npos : ate - de - 6));
        de = ate;
    }
    if (const auto c = saida.find("\ncpu "); c != std::string::npos)
        m.cpu = std::atof(saida.c_str() + c + 5);
    if (*soPiso) {
        const auto q = saida.find("piso ");
        long linhas = 0;
        m.ok = q != std::string::npos && WIFEXITED(st) && WEXITSTATUS(st) == 0
               && std::sscanf(saida.c_str() + q, "piso %lf %lf %ld", &m.pisoMs, &m.pisoCpu, &linhas) == 3;
        return m;
    }
    const auto p = saida.find("resultado ");
    if (p != std::string::npos && std::sscanf(saida.c_str() + p, "resultado %lf %ld %ld", &m.ms, &m.picoKb, &m.crescKb) == 3)
        m.ok = WIFEXITED(st) && WEXITSTATUS(st) == 0;
    return m;
}

template <class T>
T mediana(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? T() : v[v.size() / 2];
}

int pai(int argc, char **argv)
{
    int vezes = 3;
    std::vector<std::string> escolhidas, bancos;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-n" && i + 1 < argc)
            vezes = std::max(1, std::atoi(argv[++i]));
        else if (a == "--acoes" && i + 1 < argc) {
            std::string s = argv[++i];
            size_t de = 0;
            while (de <= s.size()) {
                const size_t ate = s.find(',', de);
                escolhidas.push_back(s.substr(de, ate == std::string::npos ? std::string::npos : ate - de));
                if (ate == std::string::npos)
                    break;
                de = ate + 1;
            }
        } else
            bancos.push_back(a);
    }
    if (bancos.empty()) {
        std::fprintf(stderr, "uso: bench_escala [-n RODADAS] [--acoes a,b] K1.fdb [K10.fdb]\n");
        return 2;
    }
    std::printf("%-12s %-8s %22s %16s %14s\n", "ação", "banco", "tempo ms (min/med)", "pico MB (med)",
                "cresc. MB (med)");
    for (const Acao &a : acoes()) {
        if (!escolhidas.empty() && std::find(escolhidas.begin(), escolhidas.end(), a.nome) == escolhidas.end())
            continue;
        std::vector<double> medianas;
        for (size_t b = 0; b < bancos.size(); ++b) {
            std::vector<double> t, cpus, pisos, pisosCpu, chaves, chavesCpu;
            std::vector<long> pico, cresc;
            for (int i = 0; i < vezes; ++i) {
                const Medida m = roda(argv[0], a.nome, bancos[b], i);
                if (!m.ok) {
                    std::fprintf(stderr, "%s falhou em %s\n", a.nome, bancos[b].c_str());
                    continue;
                }
                cpus.push_back(m.cpu);
                if (a.piso) {
                    // The floor in a fresh process of its own, in turn with the action.
                    const Medida p = roda(argv[0], a.nome, bancos[b], i, "1");
                    if (p.ok) {
                        pisos.push_back(p.pisoMs);
                        pisosCpu.push_back(p.pisoCpu);
                    }
                    if (a.pisoChaves) {
                        const Medida c = roda(argv[0], a.nome, bancos[b], i, "chaves");
                        if (c.ok) {
                            chaves.push_back(c.pisoMs);
                            chavesCpu.push_back(c.pisoCpu);
                        }
                    }
                }
                for (const std::string &x : m.extras)
                    std::printf("    %s %s\n", b == 0 ? "K1 " : "K10", x.c_str());
                t.push_back(m.ms);
                pico.push_back(m.picoKb);
                cresc.push_back(m.crescKb);
            }
            if (t.empty())
                continue;
            medianas.push_back(mediana(t));
            if (!pisos.empty())
                std::printf("%-12s %-8s piso cru (processo próprio) min %.0f / med %.0f ms, cpu med %.0f ms; "
                            "ação cpu med %.0f ms; razão %.2f (cpu %.2f)\n",
                            a.nome, b == 0 ? "K1" : "K10", *std::min_element(pisos.begin(), pisos.end()), mediana(pisos),
                            mediana(pisosCpu), mediana(cpus), mediana(t) / mediana(pisos), mediana(cpus) / mediana(pisosCpu));
            if (!chaves.empty())
                std::printf("%-12s %-8s piso das chaves (processo próprio) min %.0f / med %.0f ms, cpu med %.0f ms; "
                            "razão %.2f (cpu %.2f)\n",
                            a.nome, b == 0 ? "K1" : "K10", *std::min_element(chaves.begin(), chaves.end()), mediana(chaves),
                            mediana(chavesCpu), mediana(t) / mediana(chaves), mediana(cpus) / mediana(chavesCpu));
            else if (a.piso)
                std::printf("%-12s %-8s piso das chaves: —\n", a.nome, b == 0 ? "K1" : "K10");
            std::printf("%-12s %-8s %10.0f /%10.0f %16.1f %14.1f\n", a.nome, b == 0 ? "K1" : "K10",
                        *std::min_element(t.begin(), t.end()), mediana(t), mediana(pico) / 1024.0,
                        mediana(cresc) / 1024.0);
            std::fflush(stdout);
        }
        if (medianas.size() == 2)
            std::printf("%-12s %-8s %10.2f\n", a.nome, "K10/K1", medianas[1] / medianas[0]);
    }
    return 0;
}

} // namespace

// A select on a database: its plan, and the time to read all its rows (for checking the
// plans of the actions' statements).
int consulta(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    db::Conexao c;
    c.conecta(QString::fromLocal8Bit(argv[2]), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    const QString sql = QString::fromLocal8Bit(argv[3]);
    std::printf("%s\n", qPrintable(c.plano(sql)));
    if (argc > 4 && std::strcmp(argv[4], "--so-plano") == 0)
        return 0;
    const auto t0 = Relogio::now();
    const int n = c.percorre(sql, {}, [](const QVariantList &) { return true; });
    std::printf("%d linhas em %.0f ms\n", n, std::chrono::duration<double, std::milli>(Relogio::now() - t0).count());
    return 0;
}

int main(int argc, char **argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "--consulta") == 0)
        return consulta(argc, argv);
    if (argc >= 5 && std::strcmp(argv[1], "--filho") == 0)
        return filho(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--lista") == 0) {
        for (const Acao &a : acoes())
            std::printf("%-12s %s\n", a.nome, a.descricao);
        return 0;
    }
    return pai(argc, argv);
}
