#pragma once
// ImprimePRNLPT: prints a record source through one block of a table-driven text layout
// onto the shared text printer.
//
// A layout is a set of rows of table PRNLPT (or of the per-document copy PRNPADF), one per
// printed item at a line and column; a document is printed by one call per block on one
// print job (header, instalments, items, footer).  Printer control strings and the port
// may be set per layout in sections "BEFORE_<LAYOUT>" and "AFTER_<LAYOUT>" of
// DatabaseName.INI; the company key of the settings row picks between the layouts of
// several companies, "ALL" serving every company without rows of its own.
//
// A call that fails (a field the source lacks, a number that does not read, a port that
// cannot be written) ends the job it was writing: the shared printer is left closed, with
// its settings and out of preview, and the error goes on to the caller.

#include "core/db/conjunto.h"

#include <QString>

#include <functional>
#include <vector>

namespace vx::db {
class DataSet;
}

namespace vx {

class TPLPT;

// What the engine uses of the program: the layout dataset, the settings row's company key
// and default port, the shared printer and the INI file.
struct AmbienteLPT
{
    db::DataSet *layouts = nullptr;   // FModule->IBDSPRNLPT
    QString empresa;                  // CONTROLE.Empresa
    QString portaPadrao;              // CONTROLE.PRNLPT
    TPLPT *impressora = nullptr;      // FModule's PRNLPT
    QString arquivoIni;               // DatabaseName.INI
};

// The program's environment: the main data module's layout dataset and settings row, the
// shared printer PRNLPT() and ArquivoIniPrograma().
AmbienteLPT AmbienteLPTPrograma();
// Replaces the environment the routine ImprimePRNLPT works in (an empty function puts the
// program's back).
void InstalaAmbienteLPT(std::function<AmbienteLPT()> fornecedor);
AmbienteLPT AmbienteLPTAtual();

// One row of a layout, as the engine reads it.
struct ItemLayout
{
    QString tabela, campo, tipo, condic, clcr, lcr, cnbe, newln;
    int tam = 0, prec = 0, lin = 0, col = 0, nlcol = 0, nlqreg = 0;
};

class MotorPRNLPT
{
public:
    explicit MotorPRNLPT(const AmbienteLPT &ambiente) : m_amb(ambiente) {}

    // See ImprimePRNLPT.
    bool imprime(db::Conjunto &DataSet, const QString &Bloco, const QString &Impressao,
                 bool MostraErro, bool ImprimeLinhaBranca, const QString &Condicao,
                 const QString &TabelaLayout, const QString &Porta, bool EjetaPagina,
                 bool Finaliza, bool TodosRegistros);

    // The value of one layout row for the current record of the source (type formatting,
    // conditions, ReplicarChar, placeholders, width and alignment inside it).
    static QString valorItem(const ItemLayout &item, db::Conjunto &fonte);
    // "%1.<dec>n": thousands separators, <dec> decimals, halves away from zero.
    static QString formataNumero(double valor, int decimais);

private:
    std::vector<ItemLayout> leLayout(const QString &tabela, const QString &nome,
                                     const QString &condicao, const QString &empresa);
    void abreJob(const QString &porta, const QString &secaoAntes);
    void fechaJob(bool ejeta, const QString &secaoDepois);

    AmbienteLPT m_amb;
};

// Prints the rows of block Bloco of layout Impressao for the source: the current record,
// or every record from the first with TodosRegistros.  Condicao: an extra SQL condition on
// the layout rows (empty for none); TabelaLayout: blank means "PRNLPT"; Porta: blank means
// the configuration; with Finaliza the job ends after this block (EjetaPagina: with a form
// feed).  False only when the layout has no rows (with MostraErro the user is told).
bool ImprimePRNLPT(db::Conjunto &DataSet, const QString &Bloco, const QString &Impressao,
                   bool MostraErro, bool ImprimeLinhaBranca, const QString &Condicao,
                   const QString &TabelaLayout, const QString &Porta, bool EjetaPagina,
                   bool Finaliza, bool TodosRegistros);

} // namespace vx
