#pragma once
// The fiscal part of the report data module: the in-memory working tables that the fiscal
// books and the fiscal files fill (book rows, parties, assessment totals by CFOP, the
// product table of the files), the values the book dialogs hand to the row builders, and
// the small routines that fill the tables.
//
// The module's queries live with the report data module (parties/historico_modulorel.h);
// these tables need no database and are made on first use and kept for the whole run.
//
// Text fields keep at most their size.  A field that is part of a table's key (CNPJ of the
// parties, CodProd of the products, CodDF of the book rows) never takes a longer value: the
// routines refuse it with a message naming the value, since a cut key would merge two
// different parties or products.  Any other text is cut to its size (a description to 60,
// a unit to 2, a name to 50): the full text is still in the document it came from.
// Money and rates are fixed point with four decimals.

#include "core/chaves_hash.h"
#include "core/db/fixo.h"
#include "core/db/tabela_memoria.h"
#include "core/modulos/tfmodulesif.h"
#include "core/resultado_regra.h"
#include "fiscal_files/registro_fixo.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace vx {

namespace db {
class FonteDados;
}

class TabelasFiscais
{
public:
    TabelasFiscais();
    ~TabelasFiscais();
    TabelasFiscais(const TabelasFiscais &) = delete;
    TabelasFiscais &operator=(const TabelasFiscais &) = delete;

    // Rows of the books of entries and exits (index idxDiaC: DiaC, CodDF, ICMS_IPI,
    // AliqICMS_IPI, CodICMS_IPI, CFOP).
    db::TabelaMemoria *CDSLvEntSaida = nullptr;
    // Parties of the books (index idxNome: Nome, CNPJ; one row per CNPJ).
    db::TabelaMemoria *CDSLvPart = nullptr;
    // ICMS assessment totals of entries and exits (index CFOP: CFOP, ICMS_IPI).
    db::TabelaMemoria *CDSLvApuraE = nullptr;
    db::TabelaMemoria *CDSLvApuraS = nullptr;
    // Products of the fiscal files (index idxProd: Prod, CodProd; one row per CodProd).
    db::TabelaMemoria *CDSDFItem = nullptr;

    // Empties every working table (they stay open).
    void esvaziaTodas();

private:
    std::unique_ptr<db::TabelaMemoria> m_entSaida, m_part, m_apuraE, m_apuraS, m_dfItem;
};

// The process-wide tables (made on first use).
TabelasFiscais &TabelasFiscaisDaExecucao();

// Values the fiscal-book dialogs set for the next row builder call.
extern QString LvDtIni;      // "01/" + competence (mm/yyyy)
extern QString LvDtFim;      // last day + "/" + competence
extern QString LvCFOP;       // CFOP of the item or document being booked
extern QString LvSerieSub;   // series, or series "-" sub-series
extern Fixo LvVrContabil;    // book value of the item or document
extern Fixo LvVrOutros;      // ICMS amount of other operations

// The day of the month of a date text as two digits ("05"); "00" when the text is no date.
QString DiaData(const QString &data);

// Adds a party to CDSLvPart unless one with that CNPJ (any letter case) is there; an
// existing party is left as it is (the first name stays).  False, with a message, when
// the CNPJ does not fit its field.
bool IncLvPart(const QString &CNPJ, const QString &CGF, const QString &Nome, const QString &UF);

// Adds or updates the product of a document item in CDSDFItem (found by CodProd in any
// letter case).  An existing product keeps its row when the item's description is blank;
// otherwise code, description and unit are written.  The ICMS code is written unless the
// product already has "01", which it keeps.  `unidPadrao` is the item's unit already
// brought to its standard unit.  Refused, with the message for the user and nothing
// written, when the code does not fit.
ResultadoRegra IncProdDFItem(const QString &codProd, const QString &prod, const QString &unidPadrao,
                             const QString &codICMS);
// IncProdDFItem for the items of one generation, in their order.  An item whose code (in any
// letter case) was last put in with these same values would leave the table as it is: it is
// not looked up again (a file's items name the same few products many times over).
class ProdutosDosItens {
public:
    ResultadoRegra inclui(const QString &codProd, const QString &prod, const QString &unidPadrao, const QString &codICMS);

private:
    struct Valores {
        QString codProd, prod, unid, codICMS;
    };
    QHash<ChaveTexto, Valores> m_ultimos;   // by the code case-folded, as the table's look-up folds it
};
// A text made only of ASCII letters, digits and spaces as bytes that compare (byte by byte,
// a text that is the start of another first) as the fiscal tables' collation (Portuguese,
// any letter case) compares such texts; false, for any other character, when the collation
// itself must order it.
bool OrdemSimplesDaColacao(const QString &texto, QByteArray &chave);
// The product table of one generation, gathered in the program and put into CDSDFItem once:
// `inclui` gives for each item what IncProdDFItem gives (the same refusal of a code that does
// not fit, the same product found by its code in any letter case, the same values kept or
// written), keeping the products in a hash; `poeNaTabela` empties the table and appends the
// products already in its index's order (description, then code, ties in the order the
// products first came), so the table neither looks a code up nor sorts.  The table is the
// one IncProdDFItem called for every item from an empty table would leave.  Put in by the
// destructor when it was not before (a generation that stops half way leaves what it had).
class ProdutosDaGeracao {
public:
    ProdutosDaGeracao() = default;
    ~ProdutosDaGeracao();
    ProdutosDaGeracao(const ProdutosDaGeracao &) = delete;
    ProdutosDaGeracao &operator=(const ProdutosDaGeracao &) = delete;

    ResultadoRegra inclui(const QString &codProd, const QString &prod, const QString &unidPadrao, const QString &codICMS);
    // Empties CDSDFItem and puts the products gathered so far into it; what is included after
    // goes into the table the next time.
    void poeNaTabela();
    // The products pass of a return: puts them into the table (poeNaTabela) and hands each, in
    // the table's order, to `linha` (its code, description and standard unit), telling `feitos`
    // after each how many of how many are done.
    void percorreNaTabela(const std::function<void(const QString &codProd, const QString &prod, const QString &unid)> &linha,
                          const std::function<void(int total, int feito)> &feitos);

private:
    struct Produto {
        QString codProd, prod, unid, codICMS;
        bool icmsFixo = false;   // the code kept is "01": no later item changes it
    };
    std::vector<Produto> m_produtos;   // in the order they first came
    QHash<ChaveTexto, int> m_posicao;      // by the code case-folded, as the table's look-up folds it
    QHash<ChaveTexto, int> m_porCodigo;    // the same by the code as it came (no folded copy per item)
    bool m_naTabela = true;
};
// The units of one generation's items: each unit's standard unit and conversion asked of the
// fiscal data module once (a unit other than the standard ones is a select each time; a
// file's items name the same few units many times over).
class UnidadesDaGeracao {
public:
    QString padrao(const QString &unid);
    ConversaoUnid conversao(const QString &unid);

private:
    QHash<ChaveTexto, QString> m_padroes;
    QHash<ChaveTexto, ConversaoUnid> m_conversoes;
};
// The products of a return's items (columns CODPROD, PROD, UNID, CODICMS, read by their
// number) into the generation's table, each unit as its standard unit; the table's refusal
// of one, if any.
ResultadoRegra IncluiProdutosDosItens(ProdutosDaGeracao &produtos, UnidadesDaGeracao &unidades,
                                      const std::vector<fixo::Reg> &itens);
// The conversion of a return's item's unit (its column UNID).
ConversaoUnid ConversaoDoItem(UnidadesDaGeracao &unidades, const fixo::Reg &item);
// The same for the item on which a dataset stands (fields CodProd, Prod, Unid, CodICMS);
// the unit goes through the fiscal data module's standard unit when it is there.
ResultadoRegra IncProdDFItem(const db::FonteDados &item);

} // namespace vx
