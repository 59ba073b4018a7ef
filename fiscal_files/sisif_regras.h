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
//    The balance (record 90) comes from the one reading of the month's inputs the stored
//    carry is computed from, under its locks.  A zero UFIRUF stops before any line is written.

#include "core/db/fixo.h"
#include "core/modulos/tfmodulesif.h"
#include "core/resultado_regra.h"
#include "fiscal_files/leitura_periodo.h"
#include "fiscal_files/registro_fixo.h"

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

// The records are built on the state files' fixed-width layer (registro_fixo.h).
using fixo::Reg;
using fixo::TextoDe;
using fixo::ValorDe;
using fixo::InteiroDe;
using fixo::DataDe;
using fixo::Texto;
using fixo::TextoAntes;
using fixo::Digitos;
using fixo::Zeros;
using fixo::Brancos;
using fixo::Dinheiro;
using fixo::Decimal;
using fixo::Data;
using fixo::Fecha;
using fixo::Remessa;
using fixo::Periodo;
using fixo::Progresso;
using fixo::ArquivoTemporario;
using fixo::AbreArquivo;
using fixo::Conclui;
using fixo::Tipo;
using fixo::Documento;
using fixo::Partes;
using fixo::Leitura;
using fixo::LeRegs;
using fixo::Primeiro;
using fixo::CodMunic;
using fixo::ColunasTransmissor;
using fixo::ColunasContabilista;
using fixo::ColunasEmpresa;
using fixo::ColunasSocd;
using fixo::CompletaItem;
using fixo::PercorreRecebidos;
using fixo::PercorreEmitidos;
using fixo::ContaRecebidos;
using fixo::ContaEmitidos;
using fixo::VrOutros;
using fixo::MensagemSemFator;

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

// Sums of one document over its items (or its header when it has none).
struct Somas {
    int itens = 0;
    Fixo base02, icms02, base03, icms03, icms04, icms07;
    Exato isento;   // line values (quantity x net unit value, exact) of the items whose ICMS code is "02"
};
// Adds one item to the sums.
void SomaItem(Somas &s, const Reg &item);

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

// --- The generation ----------------------------------------------------------------------------

struct Pedido {
    QString pasta;
    QString finalidade;   // "01" .. "05"
    Remessa remessa = Remessa::Mes;
    QDate mes;            // any day of the month
    bool itens = false;
};

// What a generation wrote (a refusal's message says why nothing was written).
struct Gerado {
    QString arquivo;   // full path of the file written
    int linhas = 0;
};

// Steps the generation reports (the maximum of the steps bar).
int Passos(Remessa r, bool itens);

ResultadoRegraCom<Gerado> Gera(const Pedido &pedido, const Progresso &progresso = {});

} // namespace vx::sisif
