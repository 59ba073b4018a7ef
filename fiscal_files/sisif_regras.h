#pragma once
// The state fiscal return SISIF.TXT of a fortnight or a month: fixed lines of 300 characters
// (the line number at 293-300), CR LF, Windows-1252.
//
// Rules the file keeps:
//  - every field has exactly its width: a shorter value is padded (blanks or zeros as its form
//    says) and a longer one is cut, so a line is never longer or shorter than 300;
//  - money is written in hundredths rounded half away from zero, a negative amount keeping its
//    minus after the leading zeros ("000000000-150"); an empty date is eight zeros;
//  - documents go by number, then the other party's CNPJ/CPF, then model; items in the order
//    they were entered (SEQ); an issued document joins only its live AIDF row, so it is
//    written once;
//  - a unit conversion multiplies the quantity by the unit's factor and divides the net unit
//    value by it; a unit without a factor stops the generation, naming the item;
//  - the exempt net value of a document sums its exempt items' line values (quantity x net
//    unit value); a document without items takes its net value when its own ICMS code is "02";
//  - the company's address loses only a trailing house number: "RUA SEM NUMERO" keeps its letters;
//  - the file is written under a temporary name of its own; the file and the month's carry are
//    one outcome (Conclui): a failure leaves the old file and the stored carry as they were.
//    A zero UFIRUF stops before any line is written.

#include "core/db/fixo.h"
#include "core/modulos/tfmodulesif.h"
#include "fiscal_files/saldo_icms.h"
#include "fiscal_files/troca_arquivos.h"

#include <QDate>
#include <QFile>
#include <QStringList>
#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace vx::db {
class Conexao;
class Transacao;
}

namespace vx::sisif {

// One row read from a table, by upper-case column name.
using Reg = QHash<QString, QVariant>;

// --- Field forms ------------------------------------------------------------------------

QString Texto(const QString &v, int largura);           // blanks after, cut
QString TextoAntes(const QString &v, int largura);      // blanks before, cut
QString Digitos(const QString &v, int largura);         // trimmed, zeros before, cut
QString Zeros(int largura);
QString Brancos(int largura);
QString Dinheiro(Fixo v, int largura = 13);             // hundredths, zeros before
QString Decimal(Fixo v, int casas, int largura);        // casas decimals (4, 6, 8), zeros before
QString Data(const QDate &d);                           // yyyymmdd; zeros when empty
// The line of a body: body cut or padded to 292, then the line number in 8 digits.
QString Fecha(const QString &corpo, int numero);

// The company's address split into street (no mask characters, commas or accents) and the
// trailing house number.
void DivideEndereco(const QString &ender, QString *rua, QString *numero);
// "1A" before 01/01/2005 is "01", from then on "99"; other models as stored.
QString Modelo(const QString &modelo, const QDate &data);
// "01" is written "00".
QString Situacao(const QString &situacao);
// AIDFANO followed by AIDFNUM in five digits, eleven digits in all.
QString NumeroAIDF(const Reg &aidf);

// --- Header and closing records ------------------------------------------------------------

QString Reg10(const Reg &transmissor, int numero);
QString Reg11(const Reg &transmissor, const QString &codMunic, int numero);
QString Reg20(const Reg &empresa, const QString &codMunic, const QDate &ini, const QDate &fim,
              const QString &finalidade, int numero);
QString Reg21(const Reg &contabilista, const QString &codMunic, int numero);
QString Reg30(const QString &codProd, const QString &prod, const QString &unid, int numero);
QString Reg86(int numero);
QString Reg87(const Reg &socd, int numero);
QString Reg88(const Reg &socd, int numero);
QString Reg90(const QString &condicao, Fixo saldo, Fixo creditoAnterior, Fixo aTransportar, int numero);
QString Reg95(const Reg &empresa, int numero);
QString Reg99(int numero);

// --- Document records ------------------------------------------------------------------------

enum class Tipo { Recebido, Emitido };

// Sums of one document over its items (or its header when it has none).
struct Somas {
    int itens = 0;
    Fixo base02, icms02, base03, icms03, icms04, icms07;
    Exato isento;   // line values (quantity x net unit value, exact) of the items whose ICMS code is "02"
};
// Adds one item to the sums.
void SomaItem(Somas &s, const Reg &item);

// The item's calculated values (NVRICMS, AVRICMS, IVRICMS, IVRIPI, OVRIPI, NVRIPI) from its
// bases and rates, as the document forms compute them (dec: the documents' decimals).
void CompletaItem(Tipo t, Reg &item, int dec);

QString Reg40(Tipo t, const Reg &doc, const Reg &aidf, int numero);
// conv: the conversion of the item's unit (valid): the quantity and the net unit value in the
// standard unit, each rounded once to four decimals.
QString Reg60(Tipo t, const Reg &item, int ordem, const QString &operacao, const ConversaoUnid &conv, int numero);
QString Reg62(Tipo t, const Reg &doc, int numero);
QString Reg6602(const Reg &aidf, int numero);
QString Reg67(Tipo t, const Reg &doc, const Reg &aidf, const Reg &empresa, int numero);
// The document total of record 69.
Fixo TotalDocumento(const Reg &doc, const Somas &s);
QString Reg69(const Reg &doc, const Somas &s, Fixo vrOutros, int numero);
QString Reg4104(const Reg &transp, int numero);
QString Reg6201(const Reg &transp, int numero);
QString Reg69Transporte(const Reg &transp, Fixo vrLiq, Fixo vrDescont, Fixo vrOutros, int numero);
QString Reg7004(const Reg &telec, Fixo vrDescont, int numero);
QString Reg7600(const Reg &elet, int numero);

// --- Reading -------------------------------------------------------------------------------------

// Rows of "select <colunas> <resto>", by column name ("a.X" is named X).
std::vector<Reg> LeRegs(db::Conexao *cx, const QStringList &colunas, const QString &resto, const QVariantList &params);
Reg Primeiro(const std::vector<Reg> &v);   // empty without rows
// The city code of the row's CIDADE and UF in MUNIC; "XXXXX" when it is not there.
QString CodMunic(db::Conexao *cx, const Reg &r);
extern const QStringList ColunasTransmissor, ColunasContabilista, ColunasEmpresa, ColunasSocd;

// A received or issued document with its live items (values completed) and, when issued,
// its live AIDF row.
struct Documento {
    Reg cab, aidf;
    std::vector<Reg> itens;
};

// The reading of a generation: every document and item it reads comes from one snapshot
// transaction, so that its passes over the period (the products, then the documents) see the
// same rows.  Rolled back when it goes.
class Leitura {
public:
    explicit Leitura(db::Conexao *cx);
    ~Leitura();
    Leitura(const Leitura &) = delete;
    Leitura &operator=(const Leitura &) = delete;
    // As LeRegs, inside the snapshot.
    std::vector<Reg> regs(const QStringList &colunas, const QString &resto, const QVariantList &params);
    // Each row as it is read, nothing kept.
    void percorre(const QStringList &colunas, const QString &resto, const QVariantList &params,
                  const std::function<void(const Reg &)> &comRegistro);
    int conta(const QString &resto, const QVariantList &params);

private:
    db::Conexao *m_cx;
    std::unique_ptr<db::Transacao> m_tr;
};

// What a pass over the documents reads of each one: the header alone, the header with the
// product columns of its items (CODPROD, PROD, UNID, CODICMS), or the whole document.
enum class Partes { Cabecalho, Produtos, Completo };

// Live received raw-material documents entered in the period, in the file's order (number,
// CNPJ/CPF, model), one at a time and nothing kept: items (in entry order) only when ITEM
// is "Sim".  Returns the documents handed over.
int PercorreRecebidos(Leitura &l, const QDate &ini, const QDate &fim, int dec, Partes partes,
                      const std::function<void(const Documento &)> &faz);
// Live issued documents of the period likewise, with their live AIDF row (not with
// Partes::Produtos); operacao: an extra condition ("and ...") or empty.  escolhe, when given,
// picks the headers that are read further and handed over.
int PercorreEmitidos(Leitura &l, const QDate &ini, const QDate &fim, int dec, const QString &operacao, Partes partes,
                     const std::function<void(const Documento &)> &faz,
                     const std::function<bool(const Reg &cab)> &escolhe = {});
// How many documents a pass hands over (without escolhe).
int ContaRecebidos(Leitura &l, const QDate &ini, const QDate &fim);
int ContaEmitidos(Leitura &l, const QDate &ini, const QDate &fim, const QString &operacao);
// The calculated value of other operations of a document header (and its net value).
Fixo VrOutros(Tipo t, const Reg &doc, const QString &regime, int dec, Fixo *vrLiqDF = nullptr);

// "O produto ... não tem fator de conversão da unidade. O arquivo não foi gerado."
QString MensagemSemFator(Tipo t, const Reg &doc, const Reg &item);

// The file of a return, written line by line (Windows-1252, CR LF) under a temporary name of
// its own in the destination folder; it takes its name only through Conclui.  Removed when
// it goes away before that.
class ArquivoTemporario {
public:
    ArquivoTemporario(const QString &pasta, const QString &nome);
    ~ArquivoTemporario();
    ArquivoTemporario(const ArquivoTemporario &) = delete;
    ArquivoTemporario &operator=(const ArquivoTemporario &) = delete;
    bool abre();
    void escreve(const QString &linha);   // throws std::runtime_error when the write fails
    bool fecha();
    int linhas() const { return m_linhas; }
    int proxima() const { return m_linhas + 1; }
    QString erro() const;
    QString destino() const { return m_destino; }
    arquivos::TrocaArquivos &troca() { return *m_troca; }

private:
    std::unique_ptr<arquivos::TrocaArquivos> m_troca;
    QString m_nome, m_destino;
    int m_linhas = 0;
};

// --- The generation ----------------------------------------------------------------------------

enum class Remessa { PrimeiraQuinzena, SegundaQuinzena, Mes };

struct Pedido {
    QString pasta;
    QString finalidade;   // "01" .. "05"
    Remessa remessa = Remessa::Mes;
    QDate mes;            // any day of the month
    bool itens = false;
};

struct Resultado {
    bool ok = false;
    QString erro;      // why nothing was written ("" when the message was already shown)
    QString arquivo;   // full path of the file written
    int linhas = 0;
};

// First and last day of the remittance.
void Periodo(Remessa r, const QDate &mes, QDate *ini, QDate *fim);
// Steps the generation reports (the maximum of the steps bar).
int Passos(Remessa r, bool itens);

// Progress: step done so far, rows of the current table, row done.  It may throw: the
// generation then stops as on any failure (the temporary file goes, nothing is stored).
using Progresso = std::function<void(int passo, int total, int feito)>;

// What a generation checks before it writes a line (the fiscal unit when the remittance closes
// the month, a destination folder that exists), then the file `nome` opened in that folder
// under a temporary name; *destino gets the final path. Null with *erro set when something is
// missing: nothing is written then.
std::unique_ptr<ArquivoTemporario> AbreArquivo(Remessa r, const QString &pasta, const QString &nome, QString *destino,
                                               QString *erro);
// The end of a generation whose file is complete and closed: for a remittance that closes the
// month the month's carry is computed and written, the file put in its place under the same
// locks, and only then the carry committed; a first fortnight only puts the file in place.
// The file and the carry are one outcome: when the file cannot take its name the old file and
// the stored carry stay as they were (*erro names the file); a refused or conflicting carry
// (the message already shown, *erro empty) leaves the old file.  True when both are done.
bool Conclui(ArquivoTemporario &arq, saldo::Gerador g, Remessa r, const QDate &mes, db::Conexao *cx, QString *erro);

Resultado Gera(const Pedido &pedido, const Progresso &progresso = {});

} // namespace vx::sisif
