/*
 * Saves, clears and deletes cheques, saves and deletes bank accounts, and prints cheques singly or
 * as a numbered run. Each write follows one path: lock the row, read it into the dataset, test the
 * rules, change it, write and confirm, with a conflict or refusal undoing the work. For printing,
 * the cheque's row is expanded into a one-row table of texts, which goes either to the installed
 * cheque printer or to a text layout. A run prints its cheques one by one through the
 * single-cheque routine and stops at the first failure.
 */
#include "finance/ech_regras.h"

#include "core/controle.h"
#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/db/tabela_memoria.h"
#include "core/mensagens.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/usecundaria.h"
#include "finance/financeiro_regras.h"
#include "reporting/cheque/bemadp32.h"
#include "reporting/texto/imprimeprnlpt.h"
#include "core/db/gravacao_conjunta.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace vx::cheques {

using db::GravacaoConjunta;
using db::RegistroAlterado;

namespace {

// These are the texts stored in BAIXA, REPFORNEC and FORNECPJ. ImprimeRun's query spells 'Não' out
// itself, so a change here must be made there too.
const QString Sim = QStringLiteral("Sim");
const QString Nao = QStringLiteral("Não");
const QString MsgNaoEncontrado = QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente.");

db::Conexao &con(db::Conexao *c)
{
    return c ? *c : *FModule->conexao();
}

std::unique_ptr<GravacaoConjunta> novaGravacao(db::Conexao *c)
{
    return c ? std::make_unique<GravacaoConjunta>(c) : std::make_unique<GravacaoConjunta>();
}

// A row in use at another station, or changed or deleted there: nothing written, and the
// message says which (as the register forms tell it).
ResultadoRegra conflito(GravacaoConjunta &g)
{
    g.desfaz();
    return ResultadoRegra::conflito(g.mensagemConflito());
}

// Used once a row may already be locked: the work is undone before the refusal goes back, so the
// caller has nothing left to close.
ResultadoRegra recusa(GravacaoConjunta &g, const QString &msg)
{
    g.desfaz();
    return ResultadoRegra::recusa(msg);
}

// The names must match the parameters in whereCheque, since pegaCheque binds whatever this map
// holds. The parts are trimmed so that padding in a form's field does not hide the row.
QVariantMap chaveCheque(const QString &codBanco, const QString &conta, const QString &cheque)
{
    return {{QStringLiteral("CODBANCO"), codBanco.trimmed()},
            {QStringLiteral("CONTA"), conta.trimmed()},
            {QStringLiteral("CHEQUE"), cheque.trimmed()}};
}

// Shared by the lock and the read in pegaCheque, so both look for the same row. One whose Flag is
// 3 counts as absent.
const QStringList whereCheque{QStringLiteral("where Flag <> 3"), QStringLiteral("and CodBanco = cast(:CODBANCO as varchar(3))"),
                              QStringLiteral("and Conta = cast(:CONTA as varchar(15))"),
                              QStringLiteral("and Cheque = cast(:CHEQUE as varchar(7))")};

// The cheque's row locked, then read into ds; false when it is not there.
bool pegaCheque(GravacaoConjunta &g, db::DataSet *ds, const QString &codBanco, const QString &conta,
                const QString &cheque)
{
    const QVariantMap k = chaveCheque(codBanco, conta, cheque);
    // The lock comes before the read, so that the values the rules are tested on cannot be changed
    // by another station before they are written.
    const bool travado = g.bloqueia(QStringList{QStringLiteral("select Cheque from ECh")} + whereCheque
                                        + QStringList{QStringLiteral("with lock")},
                                    k)
                         > 0;
    ds->close();
    ds->limpaParametros();
    ds->setSql(QStringList{QStringLiteral("select * from ECh")} + whereCheque);
    for (auto it = k.cbegin(); it != k.cend(); ++it)
        ds->setParametro(it.key(), it.value());
    ds->open();
    // Lock and read must agree. A row that was locked but is not read, or one that appears only in
    // the read, means the data moved in between; the callers catch the exception and report a
    // conflict.
    if (travado != !ds->isEmpty())
        throw RegistroAlterado();
    return travado;
}

// Only "Sim", apart from surrounding spaces, counts as cleared; other text leaves the cheque open
// to change.
bool clareado(db::DataSet *ds)
{
    return ds->campo(QStringLiteral("BAIXA")).asString().trimmed() == Sim;
}

// The printer used when no other was installed: the program's cheque printer component,
// which takes the form's answer whether the cheque is positioned and returns its failures.
class ImpressoraChequeComponente : public ImpressoraCheque {
public:
    ResultadoRegra imprimir(const ChequeImpressora &c) override
    {
        TBemaDP32 &p = BemaDP32();
        // Imprime receives nothing but the positioning question, so bank, date, value, city and
        // payee must all be set before it is called.
        p.SetBanco(c.banco);
        p.SetData(c.data);
        p.SetValor(c.valor);
        p.SetCidade(c.cidade);
        p.SetNominal(c.nominal);
        return p.Imprime(c.posicionado);
    }
};

std::shared_ptr<ImpressoraCheque> &impressoraInstalada()
{
    // Returned by reference so that the installer can replace it and impressoraCheque can fill it.
    // Being local, it is built on first use and does not depend on the order in which static
    // objects are created.
    static std::shared_ptr<ImpressoraCheque> i;
    return i;
}

} // namespace

// --- Print record -----------------------------------------------------------------------

LinhasExtenso DivideExtenso(const QString &extenso)
{
    // Up to 64 characters stay on one line, which with the space added at the end makes 65, the
    // width MontaRegistro pads to.
    QString l1 = extenso, l2;
    if (extenso.size() >= 65) {
        int p = -1;
        // Searches backwards for the last space among the first 65 characters, so no word is
        // split. With spaces at 60 and 68 the cut falls at 61: the first line keeps 60 characters
        // and the second starts with the next word.
        for (int i = 64; i >= 0; --i)
            if (extenso.at(i) == QLatin1Char(' ')) {
                p = i;
                break;
            }
        // With no space to break at, the text is cut after 65 characters, and the first line
        // becomes 66 with its closing space.
        const int corte = p >= 0 ? p + 1 : 65;
        l1 = extenso.left(corte);
        l2 = extenso.mid(corte);
    }
    LinhasExtenso r;
    r.linha1 = l1.trimmed() + QLatin1Char(' ');
    // A second line without words stays empty instead of becoming a lone space, so its padded form
    // is asterisks throughout.
    r.linha2 = l2.trimmed().isEmpty() ? QString() : l2.trimmed() + QLatin1Char(' ');
    return r;
}

ResultadoRegraCom<RegistroCheque> MontaRegistro(Fixo valor, const QDate &data)
{
    RegistroCheque r;
    r.valorSerq = QStringLiteral("### ") + financeiro::TextoValorMilhar(valor) + QStringLiteral(" ###");
    // Moeda 1 names the currency. If the amount is above the limit the record is still built, with
    // "Zero" for words, and the refusal travels with it in the returned result.
    const ResultadoRegraCom<QString> extenso = ExtensoDoValor(valor.paraTexto(2), 1);
    const LinhasExtenso l = DivideExtenso(extenso.valor);
    r.vrExt1 = l.linha1;
    r.vrExt2 = l.linha2;
    // Asterisks fill the rest of each line after the words. leftJustified only pads here: a longer
    // text is kept whole, not cut.
    r.vrExtAst1 = l.linha1.leftJustified(65, QLatin1Char('*'));
    r.vrExtAst2 = l.linha2.leftJustified(100, QLatin1Char('*'));
    r.dia = QStringLiteral("%1").arg(data.day(), 2, 10, QLatin1Char('0'));
    r.mes = QStringLiteral("%1").arg(data.month(), 2, 10, QLatin1Char('0'));
    r.mesExt = NomeMes(data);
    // Brings a short year to four digits: 24 becomes "2024", 5 becomes "2005" and 124 becomes
    // "2124".
    const QString ano = QString::number(data.year());
    if (ano.size() >= 4) {
        r.ano4C = ano;
    } else if (ano.size() == 3) {
        r.ano4C = QLatin1Char('2') + ano;
    } else {
        r.ano4C = QStringLiteral("20") + ano.rightJustified(2, QLatin1Char('0'));
    }
    r.ano2C = r.ano4C.right(2);
    return ResultadoRegraCom<RegistroCheque>(extenso, r);
}

ResultadoRegraCom<std::unique_ptr<db::Conjunto>> RegistroImpressao(const QString &codBanco, const QString &conta,
                                                                   const QString &cheque, db::Conexao *conexao)
{
    // Empresa is joined without a condition and only the first row is used, so it is expected to
    // hold a single company; with none, no cheque is found. The parameters are positional and go
    // in as bank, cheque, account, not in the order of the arguments.
    const std::vector<QVariantList> l = con(conexao).linhas(
        QStringLiteral("select a.Cidade, a.UF, b.Valor, b.Fornec, b.Data from Empresa a, ECh b "
                       "where b.Flag <> 3 and b.CodBanco = cast(? as varchar(3)) "
                       "and b.Cheque = cast(? as varchar(7)) and b.Conta = cast(? as varchar(15))"),
        {codBanco.trimmed(), cheque.trimmed(), conta.trimmed()});
    auto t = std::make_unique<db::TabelaMemoria>();
    // The order of the columns is the contract with the list of values below, which fills them by
    // index. Adding or moving one means changing both.
    const struct {
        const char *nome;
        db::TipoCampo tipo;
        int tam;
    } campos[] = {{"Cidade", db::TipoCampo::Texto, 40},   {"UF", db::TipoCampo::Texto, 2},
                  {"Valor", db::TipoCampo::Fixo, 0},      {"Fornec", db::TipoCampo::Texto, 50},
                  {"Data", db::TipoCampo::Data, 0},       {"ValorSerq", db::TipoCampo::Texto, 0},
                  {"VrExt1", db::TipoCampo::Texto, 0},    {"VrExt2", db::TipoCampo::Texto, 0},
                  {"VrExtAst1", db::TipoCampo::Texto, 0}, {"VrExtAst2", db::TipoCampo::Texto, 0},
                  {"Dia", db::TipoCampo::Texto, 2},       {"Mes", db::TipoCampo::Texto, 2},
                  {"MesExt", db::TipoCampo::Texto, 0},    {"Ano2C", db::TipoCampo::Texto, 2},
                  {"Ano4C", db::TipoCampo::Texto, 4}};
    for (const auto &c : campos)
        t->adicionaCampo(QString::fromLatin1(c.nome), c.tipo, c.tam);
    t->cria();
    // A cheque that is not found is no failure here: the caller gets the table with its columns
    // and no row, and must test isEmpty.
    if (l.empty())
        return ResultadoRegraCom<std::unique_ptr<db::Conjunto>>::feitoCom(std::move(t));
    const QVariantList &row = l.front();
    const Fixo valor = FixoDe(row.value(2));
    const QDate data = row.value(4).toDate();
    const ResultadoRegraCom<RegistroCheque> montado = MontaRegistro(valor, data);
    const RegistroCheque &r = montado.valor;
    t->append();
    const QVariantList valores{row.value(0).toString(), row.value(1).toString(), QVariant(),
                               row.value(3).toString(), data,        r.valorSerq, r.vrExt1, r.vrExt2,
                               r.vrExtAst1,             r.vrExtAst2, r.dia,       r.mes,    r.mesExt,
                               r.ano2C,                 r.ano4C};
    // Position 2, Valor, holds only a placeholder that keeps the others aligned. It is set apart
    // as a Fixo, so the amount does not pass through a QVariant.
    for (int i = 0; i < valores.size(); ++i)
        if (i != 2)
            t->campo(i).setValor(valores[i]);
    t->campo(2).setAsFixo(valor);
    t->post();
    // Passes on the outcome of MontaRegistro, so an amount too large for words arrives as a
    // refusal although the table is filled.
    return ResultadoRegraCom<std::unique_ptr<db::Conjunto>>(montado, std::move(t));
}

// --- Cheque printer ---------------------------------------------------------------------

void InstalaImpressoraCheque(std::shared_ptr<ImpressoraCheque> impressora)
{
    // Replaces the printer for later cheques. Installing a null pointer brings back the standard
    // component at the next print.
    impressoraInstalada() = std::move(impressora);
}

namespace {

ImpressoraCheque &impressoraCheque()
{
    // The component is created only when a cheque is printed with nothing installed, and is then
    // kept for later ones.
    if (!impressoraInstalada())
        impressoraInstalada() = std::make_shared<ImpressoraChequeComponente>();
    return *impressoraInstalada();
}

} // namespace

bool UsaImpressoraCheque()
{
    return Controle::SimDoControle(QStringLiteral("DP20PLUSECH"));
}

// True when a layout for this bank exists for the current company or for 'ALL'. The name is
// compared in capitals: bank 001 looks for "ECH001", which also finds the "ECh001" that
// ImprimeCheque asks for.
bool ExisteLayoutCheque(const QString &codBanco)
{
    return con(nullptr)
               .valor(QStringLiteral("select count(*) from PRNLPT where ( Empresa = 'ALL' or Empresa = ? ) "
                                     "and upper(Impressao) = ?"),
                      {Controle::TextoDoControle(QStringLiteral("EMPRESA")).toUpper(),
                       QStringLiteral("ECH") + codBanco.trimmed().toUpper()})
               .toInt()
           > 0;
}

ResultadoRegra ImprimeCheque(const QString &codBanco, const QString &conta, const QString &cheque,
                             const std::function<bool()> &posicionado)
{
    ResultadoRegraCom<std::unique_ptr<db::Conjunto>> registro = RegistroImpressao(codBanco, conta, cheque);
    // Stops an amount that could not be put into words before either way of printing is tried;
    // otherwise the cheque would come out reading "Zero".
    if (!registro)
        return registro;
    std::unique_ptr<db::Conjunto> &reg = registro.valor;
    if (reg->isEmpty())
        return ResultadoRegra::recusa(QString());
    // The cheque printer takes precedence over a layout. It receives the raw date and value, not
    // the texts made for the layouts.
    if (UsaImpressoraCheque()) {
        ChequeImpressora c;
        c.banco = codBanco.trimmed();
        c.data = reg->campo(QStringLiteral("Data")).asDate();
        c.valor = reg->campo(QStringLiteral("Valor")).asFixo();
        c.cidade = reg->campo(QStringLiteral("Cidade")).asString();
        c.nominal = reg->campo(QStringLiteral("Fornec")).asString();
        c.posicionado = posicionado;
        return impressoraCheque().imprimir(c);
    }
    // An exception from the layout becomes a refusal with its text, so ImprimeRun sees it as an
    // ordinary failure and can still return its count.
    try {
        return ImprimePRNLPT(*reg, QStringLiteral("ECh"), QStringLiteral("ECh") + codBanco.trimmed(), true, true,
                             QString(), QString(), QString(), true, true, false)
                   ? ResultadoRegra()
                   : ResultadoRegra::recusa(QString());
    } catch (const std::exception &e) {
        return ResultadoRegra::recusa(QString::fromUtf8(e.what()));
    }
}

ResultadoRegraCom<RunImpresso> ImprimeRun(const QString &codBanco, const QString &conta, const QString &inicial,
                                          const QString &final_, const std::function<void(int, int)> &progresso,
                                          const std::function<bool()> &posicionado)
{
    RunImpresso feito;
    // Tested before any cheque is read, so a bank with neither a printer nor a layout is answered
    // once and not at the first cheque of the run.
    if (!UsaImpressoraCheque() && !ExisteLayoutCheque(codBanco))
        return ResultadoRegra::recusa(QStringLiteral("Não foi possível encontrar um modo de impressão solicitado."));
    const QString ini = financeiro::FormataCheque(inicial), fim = financeiro::FormataCheque(final_);
    if (ini.isEmpty() || fim.isEmpty())
        return ResultadoRegra::recusa(QStringLiteral("Tem que ser informado o Cheque inicial e final"));
    // The dots are removed to get plain numbers for the count below. The query compares the
    // formatted texts instead, and text order follows number order only when both are written to
    // the same width.
    const int nIni = QString(ini).remove(QLatin1Char('.')).toInt();
    const int nFim = QString(fim).remove(QLatin1Char('.')).toInt();
    // One account of one bank: a number used at two banks never mixes their cheques.
    const std::vector<QVariantList> linhas = con(nullptr).linhas(
        QStringLiteral("select Cheque from ECh where Flag <> 3 and Conta = cast(? as varchar(15)) "
                       "and CodBanco = cast(? as varchar(3)) and Baixa = 'Não' "
                       "and Cheque between cast(? as varchar(7)) and cast(? as varchar(7)) order by Cheque"),
        {conta.trimmed(), codBanco.trimmed(), ini, fim});
    if (linhas.empty())
        return ResultadoRegra::recusa(MsgNaoEncontrado, TipoMsg::Informacao);
    // From 120 to 125 there must be 6 rows. The query leaves out cleared cheques, so one of those
    // inside the range breaks the sequence just like a missing number, and nothing is printed.
    if (int(linhas.size()) != nFim - nIni + 1)
        return ResultadoRegra::recusa(QStringLiteral("Não existe seqüencial correto entre o cheque inicial e final."));
    const int total = int(linhas.size());
    for (const QVariantList &l : linhas) {
        // A cheque that did not print (the failure was told) ends the run: the later ones
        // would only fail again, one message each.
        const ResultadoRegra saiu = ImprimeCheque(codBanco, conta, l.value(0).toString(), posicionado);
        if (!saiu) {
            // The result joins the failed cheque's message to the count of those printed before
            // it, so the caller can tell where to resume.
            feito.interrompido = true;
            return ResultadoRegraCom<RunImpresso>(saiu, feito);
        }
        ++feito.impressos;
        // Lets the window repaint between cheques. Other pending events, user input included, are
        // handled here too, before progresso is told the new count.
        QCoreApplication::processEvents();
        if (progresso)
            progresso(feito.impressos, total);
    }
    return ResultadoRegraCom<RunImpresso>::feitoCom(feito);
}

// --- Cheques ----------------------------------------------------------------------------

ResultadoRegra GravaECh(const DadosECh &d, const std::optional<CarimboLido> &udhumCarregado, db::Conexao *conexao)
{
    // Zero and negative values are refused before a write is begun, so there is nothing to undo.
    // EdValor names the form field the message is about.
    if (d.valor.ehZero())
        return ResultadoRegra::recusa(QStringLiteral("Valor do cheque tem que ser diferente de \"0,00\""), TipoMsg::Erro,
                                      QStringLiteral("EdValor"));
    if (d.valor < Fixo())
        return ResultadoRegra::recusa(QStringLiteral("Valor do cheque tem que ser maior que \"0,00\""), TipoMsg::Erro,
                                      QStringLiteral("EdValor"));
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    try {
        db::DataSet *ds = g->conjunto(FModuleDoc->IBDSECh);
        const bool existe = pegaCheque(*g, ds, d.codBanco, d.conta, d.cheque);
        if (existe) {
            // A stamp means the caller loaded this row earlier, and it must still match or another
            // station's change would be overwritten. Without a stamp, an existing cheque with the
            // same key is edited as it stands.
            if (udhumCarregado && !udhumCarregado->confere(*ds))
                return conflito(*g);
            // Tested on the locked row, so a clearing made since the form was loaded is also
            // caught.
            if (clareado(ds))
                return recusa(*g, QStringLiteral("Cheque foi dado baixa.  Alteração negada."));
            ds->edit();
        } else {
            // The caller loaded a row that is no longer there. Reporting a conflict keeps the save
            // from bringing back a deleted cheque as a new one.
            if (udhumCarregado)
                return conflito(*g);
            ds->append();
            // Set only on a new row; an edit keeps the original date.
            ds->campo(QStringLiteral("DTCAD")).setValor(HojeLocal());
        }
        auto c = [ds](const char *n) -> db::Campo & { return ds->campo(QString::fromLatin1(n)); };
        c("CHEQUE").setAsString(d.cheque.trimmed());
        c("CONTA").setAsString(d.conta.trimmed());
        c("CODBANCO").setAsString(d.codBanco.trimmed());
        c("BANCO").setAsString(d.banco);
        c("AGENCIA").setAsString(d.agencia);
        c("TITULAR").setAsString(d.titular);
        c("DATA").setValor(d.data);
        c("VALOR").setAsFixo(d.valor);
        c("OBS").setAsString(d.obs.toUpper());
        c("REPFORNEC").setAsString(d.repFornec ? Sim : Nao);
        // Without repFornec the code is set to null, so an edit does not leave behind the code of
        // an earlier supplier.
        if (d.repFornec)
            c("CODFORNEC").setAsInteger(d.codFornec);
        else
            c("CODFORNEC").setValor(QVariant());
        c("FORNEC").setAsString(d.fornec);
        c("FORNECPJ").setAsString(d.fornecPJ ? Sim : Nao);
        // This cannot undo a clearing, since a cleared cheque was refused above; only BaixaECh
        // changes the state in either direction.
        c("BAIXA").setAsString(Nao);
        g->grava(ds);
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflito(*g);
    }
}

// Needs the row to be present and not cleared. One that has vanished is answered as a conflict, a
// cleared one as a refusal, and in both cases the work is undone.
ResultadoRegra ExcluiECh(const QString &codBanco, const QString &conta, const QString &cheque, db::Conexao *conexao)
{
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    try {
        db::DataSet *ds = g->conjunto(FModuleDoc->IBDSECh);
        if (!pegaCheque(*g, ds, codBanco, conta, cheque))
            return conflito(*g);
        if (clareado(ds))
            return recusa(*g, QStringLiteral("Cheque foi dado baixa.  Exclusão negada."));
        g->marcaExcluido(ds);
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflito(*g);
    }
}

// With a date it clears the cheque, and without one it takes the clearing back. The present state
// is not tested, so clearing again replaces the earlier date and note.
ResultadoRegra BaixaECh(const QString &codBanco, const QString &conta, const QString &cheque,
                        const std::optional<QDate> &dtComp, const QString &obs, db::Conexao *conexao)
{
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    try {
        db::DataSet *ds = g->conjunto(FModuleDoc->IBDSECh);
        if (!pegaCheque(*g, ds, codBanco, conta, cheque))
            return recusa(*g, QStringLiteral("Falha na tentativa de gravação. Tente novamente."));
        ds->edit();
        if (dtComp) {
            ds->campo(QStringLiteral("DTCOMP")).setValor(*dtComp);
            ds->campo(QStringLiteral("OBS")).setAsString(obs.toUpper());
            ds->campo(QStringLiteral("BAIXA")).setAsString(Sim);
        } else {
            // Only the date and the state are reset. The obs argument is ignored here and the note
            // in the row stays.
            ds->campo(QStringLiteral("DTCOMP")).setValor(QVariant());
            ds->campo(QStringLiteral("BAIXA")).setAsString(Nao);
        }
        g->grava(ds);
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflito(*g);
    }
}

// --- Bank accounts ----------------------------------------------------------------------

ResultadoRegra GravaCC(const DadosCC &d, db::Conexao *conexao)
{
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    try {
        // The account is looked up by its number alone, in the capitals it is stored in. The bank
        // is just a value to write, not part of the search.
        const QVariantMap k{{QStringLiteral("CONTA"), d.conta.trimmed().toUpper()}};
        // The count of locked rows is not needed: none simply means a new account, which the empty
        // read below turns into an append.
        g->bloqueia({QStringLiteral("select Conta from CC where Flag <> 3"),
                     QStringLiteral("and Conta = cast(:CONTA as varchar(15))"), QStringLiteral("with lock")},
                    k);
        db::DataSet *ds = g->conjunto(FModuleDoc->IBDSCC);
        ds->close();
        ds->limpaParametros();
        ds->setSql(QStringList{QStringLiteral("select * from CC"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and Conta = cast(:CONTA as varchar(15))"),
                               QStringLiteral("order by CodBanco")});
        ds->setParametro(QStringLiteral("CONTA"), k.value(QStringLiteral("CONTA")));
        ds->open();
        if (ds->isEmpty())
            ds->append();
        else
            ds->edit();
        ds->campo(QStringLiteral("CONTA")).setAsString(d.conta.trimmed().toUpper());
        ds->campo(QStringLiteral("CODBANCO")).setAsString(d.codBanco.trimmed());
        ds->campo(QStringLiteral("BANCO")).setAsString(d.banco);
        ds->campo(QStringLiteral("AGENCIA")).setAsString(d.agencia.toUpper());
        ds->campo(QStringLiteral("TITULAR")).setAsString(d.titular.toUpper());
        g->grava(ds);
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflito(*g);
    }
}

ResultadoRegra ExcluiCC(const QString &conta, const QString &codBanco, db::Conexao *conexao)
{
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    try {
        // Unlike GravaCC, deletion needs both account and bank. The number is only trimmed, so it
        // must be passed as stored, in capitals.
        const QVariantMap k{{QStringLiteral("CONTA"), conta.trimmed()}, {QStringLiteral("CODBANCO"), codBanco.trimmed()}};
        const QStringList onde{QStringLiteral("where Flag <> 3"), QStringLiteral("and Conta = cast(:CONTA as varchar(15))"),
                               QStringLiteral("and CodBanco = cast(:CODBANCO as varchar(5))")};
        // No row to lock means the account was deleted or changed elsewhere, and the deletion ends
        // as a conflict before anything is read.
        if (g->bloqueia(QStringList{QStringLiteral("select Conta from CC")} + onde + QStringList{QStringLiteral("with lock")}, k)
            == 0)
            return conflito(*g);
        db::DataSet *ds = g->conjunto(FModuleDoc->IBDSCC);
        ds->close();
        ds->limpaParametros();
        ds->setSql(QStringList{QStringLiteral("select * from CC")} + onde);
        for (auto it = k.cbegin(); it != k.cend(); ++it)
            ds->setParametro(it.key(), it.value());
        ds->open();
        if (ds->isEmpty())
            return conflito(*g);
        // Reached only with the row both locked and read, because marcaExcluido works on the
        // dataset's current row.
        g->marcaExcluido(ds);
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflito(*g);
    }
}

} // namespace vx::cheques
