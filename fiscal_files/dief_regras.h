#pragma once
// The state economic and fiscal return DIEF.TXT: one typed record per line, each of its own
// fixed length, CR LF, Windows-1252.
//
// Rules the file keeps (the fixed-width layer's field forms, registro_fixo.h):
//  - every record has exactly its stated length: a field is padded to its width and a longer
//    value is cut to it; an empty plain field is blanks of its width;
//  - money is written in hundredths rounded half away from zero, a negative amount keeping
//    its minus after the leading zeros; an empty date is eight zeros;
//  - the month's other credits and debits are written only at the end of the month, each
//    only when its amount is not zero and only when the month has its SOCD row; the other
//    credits and debits (OCR, ODB) not under the simplified regimes "07" and "08".
//
//  - the file is written under a temporary name of its own; the file and the month's carry are
//    one outcome (Conclui): a failure leaves the old file and the stored carry as they were.
//    A zero UFIRUF stops before any line is written.
//  - a unit without a factor stops the generation, naming the item; the quantity is multiplied
//    by the factor, the net unit value and the unit discount divided by it.

#include "core/db/fixo.h"
#include "core/modulos/tfmodulesif.h"
#include "core/resultado_regra.h"
#include "fiscal_files/registro_fixo.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace vx::dief {

using Reg = fixo::Reg;

// The settings of the header (CONTROLE.DIEF*).
struct Configuracao {
    QString regime;     // DIEFRegime
    QString ipi;        // DIEFIPI
    QString subst;      // DIEFSubst
    QString fdi;        // DIEFFDI
    Fixo fdiPerc;       // DIEFFDIPerc
    QDate fdiVenc;      // DIEFFDIVenc
};

// The regime in two digits ("7" reads "07").
QString Regime(const QString &regime);
bool RegimeSimplificado(const QString &regime);

// EMP, the company header (184 characters).
QString RegEMP(const Reg &empresa, const Configuracao &cfg, const QDate &ini, const QDate &fim, const QString &finalidade,
               const QString &motivo, const Reg &transmissor);
// CTD, the accountant (242 characters); codMunic "XXXXX" when the city is not known.
QString RegCTD(const Reg &contabilista, const QString &codMunic);
// PRD, one product (116 characters).
QString RegPRD(const QString &codProd, const QString &prod, const QString &unid);
// The month's OCR, ODB and DED03 lines from its SOCD row (none without a row);
// creditoAnterior is the credit carried out of the month before (OCR12).
QStringList RegsOutros(const Reg &socd, Fixo creditoAnterior, const QString &regime);
// --- Document records ------------------------------------------------------------------------

enum class Tipo { Recebido, Emitido };

// "01" is written "1 " (an integer model loses its leading zeros), others as stored.
QString Modelo(const QString &modelo);

// Totals of one document over its items (or its header when it has none).
struct Totais {
    Fixo stBase, stValor, retido;
    Exato isento;   // line values (quantity x net unit value, exact) of the items whose ICMS code is "02"
};
void SomaItem(Totais &t, const Reg &item);

QString RegDOC(Tipo t, const Reg &doc, const Reg &aidf);
// conv: the conversion of the item's unit (valid): the quantity, the net unit value and the
// unit discount in the standard unit, each rounded once to four decimals.
QString RegITE(Tipo t, const Reg &item, int ordem, const QString &operacao, const ConversaoUnid &conv);
QString RegPAR(Tipo t, const Reg &doc);
QString RegREF(const Reg &doc);
Fixo TotalDocumento(Tipo t, const Reg &doc, const Totais &tt);
QString RegTOT(Tipo t, const Reg &doc, const Totais &tt, Fixo vrOutros);
QString RegDOC02(const Reg &transp);
// CFC0222 (telecom) or "CFC026 " (energy).
QString RegCFC(bool energia, const Reg &conta);
QString RegPAR01(const Reg &conta);
// TOT of a transport, telecom or energy document: field 2, 5, 6, 8 and 9.
QString RegTOTConta(Fixo f2, Fixo f5, Fixo f6, Fixo base, Fixo icms);
QString RegDCE02(const Reg &doc, const Reg &aidf);

// FIM, the closing record with the number of lines, itself included (22 characters).
QString RegFIM(const Reg &empresa, int linhas);

// --- The generation ----------------------------------------------------------------------------

struct Pedido {
    QString pasta;
    QString finalidade;   // "01", "02"
    QString motivo;       // "01", "03" .. "07"
    fixo::Remessa remessa = fixo::Remessa::Mes;
    QDate mes;            // any day of the month
    bool itens = false;
};

// What a generation wrote (a refusal's message says why nothing was written).
struct Gerado {
    QString arquivo;   // full path of the file written
    int linhas = 0;
};

int Passos(fixo::Remessa r, bool itens);

// The same progress and failures as the SISIF generation.
ResultadoRegraCom<Gerado> Gera(const Pedido &pedido, const fixo::Progresso &progresso = {});

} // namespace vx::dief
