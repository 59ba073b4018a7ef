#pragma once
// Received fiscal documents (raw material: MPDF/MPDFITEM; miscellaneous material:
// MDDF/MDDFITEM) and their instalments as payables (PAG): the values the forms compute and
// every write they make.
//
// Money is fixed point.  Each computed value is rounded once to the document's decimals
// (the decimals chosen when the document is identified, stored in QTDEC) and later steps
// work on the rounded values.  The same decimals serve the items before and after the
// header exists, so the header totals never move after the first save.
//
// Each write is one transaction: an item or an instalment added or removed, a document
// cancelled or deleted with everything it stored.  A payable that finance settled or paid
// in part is never reopened, changed or deleted from here.  The writes show nothing: each
// returns its outcome (core/resultado_regra.h), a refusal with its message and, where it
// is about one field, the field to focus; the form shows it.

#include "core/db/fixo.h"
#include "core/resultado_regra.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace vx::db {
class Conexao;
}

namespace vx::recebido {

enum class Tipo { MateriaPrima, MaterialDiverso };
// Feito: written and committed; Recusado: refused with its message, nothing written;
// Conflito: another station changed a row meanwhile, nothing written.

// The document as the tables name it: the model takes part in the raw-material key only.
struct ChaveDoc {
    Tipo tipo = Tipo::MateriaPrima;
    QString codigo;      // ten characters
    QString cnpjCpf;     // masked
    QString modelo;      // two characters
    int codFornec = 0;
};
// The link written in PAG.ORIGVINC beside CODVINC (the document number), so that documents
// of another kind or model never share payables: "MP" + model, or "MD".
QString OrigemVinculo(const ChaveDoc &c);

// --- Values ---------------------------------------------------------------------------

// The number left-padded with "0" to ten characters.
QString PreencheCodigo(const QString &digitado);
// The regime zero-padded to two digits ("7" reads "07").
QString RegimeDoisDigitos(const QString &regime);
// v rounded once to dec decimals as FormataValor writes them (one for 0 or 1) and read back.
Fixo Arred(const Exato &v, int dec);
// r % of v (v itself for 100, 0 when either is zero), rounded to dec.
Fixo ValorPercentual(Fixo r, Fixo v, int dec);

struct Totais {
    Fixo valor, vrDescont;
    Fixo nBase, nVrIcms, aBase, aVrIcms, iBase, iVrIcms, baseIpi, iVrIpi, oVrIpi, nVrIpi;
    Fixo vrFrete, vrSeguro, vrOutras;
};
struct Calculados {
    Fixo vrLiqDF, vrDF, vrOutros;
};
// VrLiqDF, VrDF and VrOutros of a header under the regime given.
Calculados TotalizaDF(const Totais &t, const QString &regime, int dec);

// The global discount: typed in percent gives the value, typed as a value the percent.
Fixo DescontoValor(Fixo percent, Fixo totalProdutos, int dec);
Fixo DescontoPercentual(Fixo valor, Fixo totalProdutos, int dec);

struct Item {
    QString codProd, prod;
    int codCor = 0, codTipo = 0;
    QString unid, cfop, cf, codIcms, aTipoIcms, iTipoIcms, codIpi;
    Fixo quant, vrBruto, vrLiq;
    Fixo nBase, nAliq, aBase, aAliq, iBase, iAliq;
    Fixo baseIpi, iIpi, oIpi, nIpi;
    Fixo pesoBruto, pesoLiq;
};
struct ValoresItem {
    Fixo totalLiq, totalBruto, nVrIcms, aVrIcms, iVrIcms, iVrIpi, oVrIpi, nVrIpi;
};
ValoresItem CalculaItem(const Item &i, int dec);
// The normal base once quantity or net value changed: the net line total while the base is
// zero, else the base as it stands (the form asks before replacing it).
Fixo BaseNormalProposta(Fixo baseAtual, Fixo totalLiq);
// The default ICMS rate: the item CFOP when given, else the document's; ALIQPJ for a legal
// person, ALIQPF otherwise; 0 without a CFOP in use.
Fixo AliqICMSCFOP(const QString &cfopItem, const QString &cfopDoc, bool pj, db::Conexao *conexao = nullptr);
// The item as stored: groups whose value is zero emptied.
Item NormalizaItem(const Item &i, int dec);

// The sums of the items into the header totals: the ten tax sums reduced by the discount
// percent when it reduces the bases (p = 0 otherwise); weights x quantity (3 decimals).
struct Somas {
    Totais t;
    Fixo pesoBruto, pesoLiq;
};
Somas SomaItens(const std::vector<Item> &itens, Fixo p, int dec);

// The defaults of an item from the stock row of the product (raw material: of that colour
// and type; miscellaneous material: the row of the document's supplier, else the one of the
// lowest supplier code, so the row is always the same).  False when there is none.
bool PadraoEstoque(const ChaveDoc &c, const QString &codProd, int codCor, int codTipo, Item *item,
                   db::Conexao *conexao = nullptr);

// --- Checks ---------------------------------------------------------------------------

extern const char *const MsgTemQue;          // "Tem que ser informado "
extern const char *const MsgSemItem;         // header stored without item detail
extern const char *const MsgDuplicataOutroDoc;
extern const char *const MsgPagQuitado;
// The name of the first missing identification field ("" when none).
QString FaltaIdentificacao(Tipo tipo, const QString &codigo, bool cnpjInformado, const QString &modelo);

struct Cabecalho {
    bool cnpjInformado = false, pj = true;
    QString codigo, condicao, nome, ender, cidade, uf, modelo;
    bool cfopInformado = false, emissaoInformada = false;
};
// The first missing field of the save, in the form's order ("" when none).
QString FaltaGravacao(const Cabecalho &c);
// True when the instalments differ from the document total (rounded to dec).
bool DuplicatasDiferem(Fixo somaDuplicatas, Fixo totalDoc, int dec);

// --- Reading --------------------------------------------------------------------------

// Stored header state: none, a complete one, or one without item detail.
enum class Cabeca { Nenhum, Completo, SemItem };
Cabeca LeCabecalho(const ChaveDoc &c, int *qtDec = nullptr, db::Conexao *conexao = nullptr);
std::vector<Item> Itens(const ChaveDoc &c, db::Conexao *conexao = nullptr);

struct Duplicata {
    QString codigo;
    QDate dtVenc;
    Fixo valor, jrMes, vrJuro;
    QString baixa;
    Fixo vrConta;
};
std::vector<Duplicata> Duplicatas(const ChaveDoc &c, db::Conexao *conexao = nullptr);
// What a document whose header was never saved left behind (items, live payables).
struct Sobras {
    int itens = 0, duplicatas = 0;
    bool vazio() const { return itens == 0 && duplicatas == 0; }
};
Sobras SobrasSemCabecalho(const ChaveDoc &c, db::Conexao *conexao = nullptr);

// --- Writes ---------------------------------------------------------------------------

// Adds the item, or replaces the stored one of the same product (colour and type).
ResultadoRegra AcrescentaItem(const ChaveDoc &c, const Item &i, int dec, db::Conexao *conexao = nullptr);
ResultadoRegra EliminaItem(const ChaveDoc &c, const QString &codProd, int codCor, int codTipo,
                           db::Conexao *conexao = nullptr);

struct DadosDuplicata {
    QString codigo, fornec;
    bool pj = true;
    QDate dtDoc, dtVenc;
    Fixo valor, jrMes;
};
// The daily interest (valores::JuroDiario) rounded as FormataValor writes dec decimals.
Fixo JuroDia(Fixo jrMes, Fixo valor, int dec);
// Adds the payable, or changes this document's own open one of the same number.  Refused:
// no number or a zero value ("Tem que ser informado ..."); a number of this supplier that
// belongs to another document; a payable settled or paid in part.
ResultadoRegra AcrescentaDuplicata(const ChaveDoc &c, const DadosDuplicata &d, int dec, db::Conexao *conexao = nullptr);
// Deletes the payable (soft); refused when settled or paid in part.
ResultadoRegra EliminaDuplicata(const ChaveDoc &c, const QString &codigo, db::Conexao *conexao = nullptr);
// Deletes the document's items, payables and header together; refused (nothing deleted)
// while any of its payables is settled or paid in part.
ResultadoRegra ExcluiDocumento(const ChaveDoc &c, db::Conexao *conexao = nullptr);

// --- Calculated fields ------------------------------------------------------------------

// Installs VrLiqDF, VrDF and VrOutros on the two header datasets and the item values on the
// two item datasets.  Header values use the row's QTDEC; items use the QTDEC of the header
// dataset of their kind, or, while a new document has no header yet, the decimals the form
// chose (DefineDecimaisNovo), so the items show the same values before and after the save.
void InstalaCalculados();
void DefineDecimaisNovo(int dec);
// The decimals the item values use when their header's QTDEC is not above zero: the form's
// choice (DefineDecimaisNovo) when it made one, else the documents' decimals.
int DecimaisItemSemQtDec();

} // namespace vx::recebido
