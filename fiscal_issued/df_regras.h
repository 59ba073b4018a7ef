#pragma once
// Rules of the issued fiscal documents (PADF header, PADFITEM lines, their duplicatas in
// REC) shared by the document forms, the text printing and the confirmation services:
// the document number, the calculated values of a line and of the header, the sums and
// totals, the CFOP checks and the instalment rule, and the writes that must land together.
//
// Money is fixed point throughout.  Every computed value is rounded once to the document's
// decimals (CONTROLE.DFEDec; weights 3) and later steps work on the rounded values, as the
// forms show them.

#include "core/db/fixo.h"
#include "core/dono_vez.h"
#include "core/resultado_regra.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace vx::db {
class Conexao;
class DataSet;
class GravacaoConjunta;
}

namespace vx::df {

// --- Settings -------------------------------------------------------------------------------

// The decimals of a document value: CONTROLE.DFEDec as FormataValor writes it (one for 0
// or 1, valores::CasasFormataValor).
int Decimais();
int DigitosNumero();             // CONTROLE.DFECodigo
bool ModoNFe();                  // CONTROLE.NFe_Use "Sim"
// The tax regime zero-padded to two digits ("7" reads "07").
QString Regime();
bool RegimeSimples(const QString &regime);   // "07" or "08" after padding

// --- Percentages (core/valores.h), exact: the caller rounds to the document's decimals ------

// r % of v (0 when r or v is zero; v when r is exactly 100).
Exato ValorPerc(Fixo r, Fixo v);
// v increased by r % (v when either is zero).
Exato Acrescido(Fixo v, Fixo r);
// v reduced by r % (v when either is zero).
Exato Reduzido(Fixo v, Fixo r);
// The part as a percentage of the whole (0 when either is zero).
Exato PercentualDe(Fixo parte, Fixo todo);

// --- A line ---------------------------------------------------------------------------------

struct Linha {
    Fixo quant, vrBruto, vrLiq;
    Fixo nBase, nAliq;                    // normal ICMS base and rate
    Fixo aAgreBase, aAgre, aBase, aAliq;  // aggregated: value to aggregate, factor, base, rate
    Fixo iBase, iAliq;                    // import ICMS
    Fixo baseIpi, iIpi, oIpi, nIpi;       // IPI base and the exempt, other and normal rates
    Fixo pesoBruto, pesoLiq;              // unit weights
};
struct ValoresLinha {
    Fixo totalBruto, totalLiq, nVrIcms, aVrIcms, iVrIcms, iVrIpi, oVrIpi, nVrIpi;
};
// The line's calculated values, each rounded to dec decimals.
ValoresLinha CalculaLinha(const Linha &l, int dec);
// The aggregated base: the value to aggregate increased by the factor %, rounded.
Fixo BaseAgregada(Fixo valorAgregar, Fixo fator, int dec);

// --- The header -----------------------------------------------------------------------------

struct Cabecalho {
    Fixo valor, vrDescont;
    Fixo nBase, nVrIcms, aBase, aVrIcms, iBase, iVrIcms, baseIpi, iVrIpi, oVrIpi, nVrIpi;
    Fixo vrFrete, vrSeguro, vrOutras;
    Fixo simplesCred, simplesVrCred;
    QString suframa;
};
struct CalculadosCabecalho {
    Fixo vrLiqDF, vrDF, vrOutros;
    Fixo sNBase, sNVrIcms;                 // the normal base and value; 0 with SUFRAMA
    QString sSuframa, sDeducaoICMS, sDeducaoPIS, sDeducaoCOFINS;
    QString sSimplesCred, sSimplesVrCred;
    Fixo totalSemSuframa;                  // the total before the SUFRAMA deductions
};
// The header's calculated fields under the regime given (two digits or one).
CalculadosCabecalho CalculaCabecalho(const Cabecalho &c, int dec, const QString &regime);

// The sums of a document's lines (the tax sums before any discount).
struct Somas {
    Fixo totalLiq, nBase, nVrIcms, aBase, aVrIcms, iBase, iVrIcms, baseIpi, iVrIpi, oVrIpi, nVrIpi;
    Fixo pesoBruto, pesoLiq, quant;   // weights x quantity (3 decimals), quantity
};
Somas SomaItens(const std::vector<Linha> &linhas, int dec);
// The ten header tax fields from the sums, each reduced by d % (the global discount when
// it reduces the bases, else 0) and rounded.
void AplicaSomas(Cabecalho &c, const Somas &s, Fixo d, int dec);

// The default normal ICMS rate of a CFOP in use (as shown, "5.101"): ALIQPF for a natural
// person, else ALIQPJ; 0 without a row or without digits.
Fixo AliqICMSCFOP(const QString &cfop, bool pessoaFisica);

// --- CFOP -----------------------------------------------------------------------------------

extern const char *const MsgCFOPIncompativel;
// Done, with a warning (only) when the CFOP's first digit does not fit the operation ("01"
// entry, "03" exit) and the party's state (the company's own, another, "EX" abroad).
ResultadoRegra ValidaCFOP(const QString &operacao, const QString &cfop, const QString &uf);
// The first digit the operation and state need; empty when nothing is tested.
QString DigitoCFOPEsperado(const QString &operacao, const QString &uf, const QString &ufEmpresa);

// --- Numbering ------------------------------------------------------------------------------

QString PreencheNumero(const QString &digitado);   // zero-padded to DFECodigo digits
// The next free number: one above the highest number in use.  A number is in use while a
// live header, line or duplicata has it; a document sent as NF-e keeps its number even
// after its deletion.  Read from the number indexes (the first entry of each), in a time
// that does not grow with the documents issued.
QString ProximoNumero(db::Conexao *conexao = nullptr);
// Whether a number is in use (as a number: "7" and "000007" are the same).
bool NumeroUsado(const QString &numero, db::Conexao *conexao = nullptr);
bool NumeroNoAIDF(const QString &numero, db::Conexao *conexao = nullptr);
// The same, read inside a set of writes (what it wrote counts).
QString ProximoNumero(db::GravacaoConjunta &g);
bool NumeroUsado(const QString &numero, db::GravacaoConjunta &g);
bool NumeroNoAIDF(const QString &numero, db::GravacaoConjunta &g);
// For a save that writes its document under the number proposed before it takes the
// numbering, and checks the number under the numbering lock: nothing when the number is
// free of what other stations wrote (committed; what g wrote itself under it does not
// count), else the next free number.  One statement.
std::optional<QString> ProximoSeUsadoPorOutros(const QString &numero, db::GravacaoConjunta &g);

// Takes the numbering for a set of writes that reads what is committed
// (GravacaoConjunta::Leitura::Confirmada): the numbering row stays locked until the set
// ends, so what the set checks of the numbers in use and writes under its number cannot
// be taken by another station meanwhile.  Taken as the last step before the writes that
// take a number, so it is held only for them.  While another station holds it, waits for
// it (up to EsperaNumeracao() seconds in all).  Done when taken, recording this station as
// its holder (core/dono_vez.h).  Refused when it did not come free in that time (nothing
// is locked then), the message naming the station that holds it and since when; the value
// is that station when it is another one still attached, which a user with full access may
// end before the save is tried again (GravaComNumeracao).  Asks nothing.
ResultadoRegraCom<std::optional<DonoVez>> BloqueiaNumeracao(db::GravacaoConjunta &g);
int EsperaNumeracao();
void SetEsperaNumeracao(int segundos);
extern const char *const MsgNumeracaoOcupada;
// The refusal of a numbering that stayed busy, naming its holder when known.
QString MsgNumeracaoOcupadaPor(const std::optional<DonoVez> &dono);
// (the saving station's connection, the holder) -> true when the holder's connection was ended.
// The forms' callback: a user with full access asked whether to end that station's connection.
using EncerraDonoNumeracao = std::function<bool(db::Conexao *, const DonoVez &)>;
void DefineEncerramentoNaNumeracao(EncerraDonoNumeracao f);
// Runs a save that takes the numbering: grava runs it whole in a set of writes of its own,
// giving its outcome and, when its numbering stayed busy (BloqueiaNumeracao's value), the
// station that held it, its set already ended.  Then, with no transaction of the save
// open, the callback of DefineEncerramentoNaNumeracao is asked (once) whether to end that
// station; when it was ended, or when that station stopped renewing its hold (once more after
// its lease ran out, the try that ends it), the save runs again.  The save's outcome otherwise.
template <class R>
R GravaComNumeracao(db::Conexao *conexao, const std::function<R(std::optional<DonoVez> &ocupadaPor)> &grava);
bool EncerraDonoDaNumeracao(db::Conexao *conexao, const DonoVez &dono);

template <class R>
R GravaComNumeracao(db::Conexao *conexao, const std::function<R(std::optional<DonoVez> &ocupadaPor)> &grava)
{
    bool perguntado = false;
    bool vencidoTentado = false;
    for (;;) {
        std::optional<DonoVez> ocupadaPor;
        R r = grava(ocupadaPor);
        if (r.feito() || !ocupadaPor)
            return r;
        if (!perguntado) {
            perguntado = true;
            if (EncerraDonoDaNumeracao(conexao, *ocupadaPor))
                continue;
        }
        // A holder that stopped renewing its hold (its program frozen) is waited for until
        // its lease runs out: the next try ends it then.  A lease found run out here ran out
        // after the try's last look at it, so one more try ends it; only when that try is
        // still refused by a holder past its lease (it could not be ended) is the save refused.
        if (ocupadaPor->parado() && !vencidoTentado) {
            vencidoTentado = ocupadaPor->vencido();
            continue;
        }
        return r;
    }
}

// --- AIDF -----------------------------------------------------------------------------------

struct FaixaAIDF {
    QString aidfNum, aidfAno, aidfSerie, aidfSubse;
    QString serie, subSerie, serieNum, formulario;
    QString inicial, final_;
};
// Checks the range (required fields in the form's order, first below last) and writes one
// AIDF row per number in one transaction; avanca, when given, is told after each number how
// many are written.  A refusal names its field (the name in its message, as "ano do AIDF")
// as the field to focus.
ResultadoRegra GeraAIDF(const FaixaAIDF &f, db::Conexao *conexao = nullptr,
                        const std::function<void(qint64 escritos)> &avanca = {});

// --- Instalments ----------------------------------------------------------------------------

struct Parcela {
    QString codigo;
    QDate vencimento;
    Fixo valor, vrLiq, vrJuro;
};
// total in n equal instalments of 2 decimals, the first taking the rest in VALOR (its VRLIQ keeps the share);
// due dates by calendar days from the issue; nullopt when n < 1.
std::optional<std::vector<Parcela>> CalculaParcelas(const QString &numero, Fixo total, int n, const QDate &emissao,
                                                    int prazo1, int prazoRest, Fixo jrMes);
extern const char *const MsgParcelasInvalidas;
// The daily interest of valor at jrMes % a month (valores::JuroDiario) with `casas` decimals,
// when the receivable's column holds it; nullopt when it does not (a rate of trillions on a
// value of millions): never a wrapped or cut value.
std::optional<Fixo> JuroDiaNaColuna(const Exato &valor, Fixo jrMes, int casas = 2);
// The refusal of a monthly rate whose daily interest on the value no column holds, naming the
// rate's field.
QString MsgJuroDiaForaDaFaixa(const QString &campo);

struct DadosParcelas {
    QString numero;
    Fixo total;
    QDate emissao;
    bool pj = true;
    int codCliente = 0;
    QString cliente;
    int qtParc = 1, prazo1 = 0, prazoRest = 0;
    Fixo jrMes;
};
// Replaces the document's duplicatas by the generated ones, in one transaction.  Refused
// (nothing changed) when the count is below 1 or a duplicata is settled or partly paid.
ResultadoRegra GeraParcelas(const DadosParcelas &d, db::Conexao *conexao = nullptr);
// Why the document's duplicatas may not be replaced or deleted ("" when they may); acao
// ends the message ("Geração de parcelas negada!").
QString MotivoParcelasBloqueadas(const QString &numero, const QString &acao, db::Conexao *conexao = nullptr);

// Writes the duplicatas inside a set of writes (the document's old ones already deleted);
// dtCad, when valid, goes to DTCAD.
void EscreveParcelas(db::GravacaoConjunta &g, const DadosParcelas &d, const std::vector<Parcela> &ps,
                     const QDate &dtCad);

// Deletes a document (partial payments, duplicatas, lines and header marked deleted) in one
// transaction; refused when a duplicata is settled or partly paid.
ResultadoRegra ExcluiDF(const QString &numero, db::Conexao *conexao = nullptr);

// --- Transport and volumes ------------------------------------------------------------------

// The header's transport and volume columns as the forms hold them (the radio groups by
// their index, the plate as typed).
struct Transporte {
    int frete = 0, trTipo = 0;
    QString trIdent, transp, trEnder, trPlaca, trUfVeic, trCidade, trUf;
    int qtVol = 0;
    QString especie, marca, numeroVol;
    Fixo pesoBruto, pesoLiq;
};
// The transport and volume fields of a document form's data (DadosDFConf, DadosPADFInc).
template <class Dados>
Transporte TransporteDe(const Dados &d)
{
    Transporte t;
    t.frete = d.frete;
    t.trTipo = d.trTipo;
    t.trIdent = d.trIdent;
    t.transp = d.transp;
    t.trEnder = d.trEnder;
    t.trPlaca = d.trPlaca;
    t.trUfVeic = d.trUfVeic;
    t.trCidade = d.trCidade;
    t.trUf = d.trUf;
    t.qtVol = d.qtVol;
    t.especie = d.especie;
    t.marca = d.marca;
    t.numeroVol = d.numeroVol;
    t.pesoBruto = d.pesoBruto;
    t.pesoLiq = d.pesoLiq;
    return t;
}
// Writes the transport and volume columns (FRETE, TRTIPO, TRIDENT, TRPLACA, TRUFVEIC, TRANSP,
// TRENDER, TRCIDADE, TRUF, QTVOL, ESPECIE, MARCA, NUMERO, PESOBRUTO, PESOLIQ) of the header
// being written.  A plate without its digits is stored empty.  A weight left at zero is
// stored as the weight given for it: the lines' sums for the document made from a
// confirmation; zero for the one entered by hand, whose form already shows the sums.
// Weights with 3 places.
void EscreveTransporte(db::DataSet *h, const Transporte &t, Fixo pesoBrutoSeZero, Fixo pesoLiqSeZero);

// The code a combo's "NN - description" text starts with: its first two characters.
QString DoisPrimeiros(const QString &entrada);

} // namespace vx::df
