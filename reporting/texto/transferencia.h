#pragma once
// The transfer file PRNLPT.INI: the rows of one text layout (one company key and one layout
// name) copied between table PRNLPT of any database and a Windows INI file, so that layouts
// can be carried from one installation to another.
//
// One section per layout, named by the company key followed by the layout name ("ALLPADF").
// Key "QtLinhas" holds the index of the last row; row i (from 0, in line and column order)
// has the keys i + "Tabela", "Campo", "Tipo", "Tam", "Prec", "Condic", "Lin", "Col", "CLCR",
// "LCR", "CNBE", "NewLn", "NLCol", "NLQReg"; an empty column (NULL) is an empty value.
// Company key and layout name are not stored per row: on import both come from the section
// asked for, so a layout can be imported under another name by renaming its section.

#include <QString>
#include <QStringList>

#include <functional>

namespace vx::db {
class Conexao;
}

namespace vx {

struct ProgressoCopia
{
    std::function<void(int)> maximo;   // the bar's maximum; the bar starts at 0
    std::function<void()> passo;       // one row done
};

// Database -> transfer file: writes the layout's rows into section empresa + impressao of
// arquivoIni (created when missing; other sections stay as they were).  Returns the number
// of rows written, 0 when the database has none (the file is not touched).  Throws
// ErroImpressao when the file cannot be written, db::ErroBanco when the rows cannot be read.
int ExportaPRNLPT(db::Conexao &banco, const QString &arquivoIni, const QString &empresa,
                  const QString &impressao, const ProgressoCopia &progresso = {});

enum class ResultadoImportacao {
    Concluida,
    Cancelada,        // the user kept the rows already there
    SemArquivo,       // "Falha na tentativa abertura do arquivo"
    SemDados,         // the file has no such section
    Recusada          // the section names more rows than a layout can hold (the user was told)
};

// The most rows a layout can hold: one row per line and column, on up to 200 lines (the
// longest ruler) of up to 137 columns (a condensed line).  The transfer import refuses a
// section that claims more, before reading its rows.
constexpr int LinhasLayoutMax = 200;
constexpr int ColunasLayoutMax = 137;
constexpr int RegistrosLayoutMax = LinhasLayoutMax * ColunasLayoutMax;

// Transfer file -> database, with the questions and messages of the transfer form.  When
// the database holds the layout already, the user is asked (twice) whether to replace it.
// The rows in place are deleted only after the section was read whole and found valid (at
// most RegistrosLayoutMax rows), by one statement, and the deletion and the new rows are
// committed together.  A value that does not fit its
// integer column throws ErroImpressao, a database failure db::ErroBanco; either way
// nothing has changed.
ResultadoImportacao ImportaPRNLPT(db::Conexao &banco, const QString &arquivoIni, const QString &empresa,
                                  const QString &impressao, const ProgressoCopia &progresso = {});

} // namespace vx
