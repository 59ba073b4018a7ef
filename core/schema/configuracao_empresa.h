#pragma once
// The company's settings file: the settings row CONTROLE, the CFOPs the company uses with
// their ICMS rates, and its payment forms.  `vorelix-newdb BANCO --configuracao ARQUIVO`
// makes a database with them; `vorelix-config` shows the settings of a database in this
// same form and writes a file's settings, or single ones, into a database.
//
// The file is UTF-8 text, one setting a line, "#" starting a comment line:
//
//     [CONTROLE]
//     UFIRUF = 6,0297                     a column of CONTROLE and its value
//     [CFOP]
//     5.101 = 20,00; 20,00                a code of the register: ICMS rate (%) for legal
//                                         and for natural persons
//     [FPGTO]
//     30/60 DIAS = 2; 30; 30; 0,00; 0,00  a payment form by its description: instalments;
//                                         days to the first; days between the others;
//                                         financing rate (%); commission (%)
//
// Numbers take "," (or ".") as the decimal mark and never more decimals than their column
// keeps; dates are dd/mm/aaaa; an empty value leaves the column empty; yes/no settings take
// "Sim" or "Não", and a setting with a closed list of codes only a code of the list.
// What the file does not name keeps its value: a column left out, a CFOP or a payment form
// not listed.  A listed CFOP is marked in use with its rates; a payment form is found by its
// description, as its register finds it, and altered, or added when there is none.
//
// Every column of CONTROLE is described in the seed file controle.csv (its default in a new
// database, its value for a new company, who writes it, its values and its meaning), which
// must name every column of the catalogue: the documented file is made from it.

#include "core/db/fixo.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <stdexcept>
#include <vector>

namespace vx::db {
class Conexao;
}

namespace vx::schema {

// A settings file or setting that cannot be taken; the message names the line and why.
class ErroConfiguracao : public std::runtime_error
{
public:
    explicit ErroConfiguracao(const QString &mensagem);
    QString mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

// One CONTROLE column as controle.csv describes it.
struct DescricaoControle {
    QString coluna;        // "UFIRUF"
    QVariant padrao;       // value of a new database made without a settings file
    QVariant empresaNova;  // value of the settings file written for a new company
    QString uso;           // "configuracao", "programa" (the program writes it) or "sem uso"
    QString valores;       // "Sim|Não", "001|002", or a kind in words ("inteiro")
    QString significado;
    // The closed list of values ("Sim|Não" gives two); empty when any value of the kind goes.
    QStringList lista() const;
};
// Every column of CONTROLE in catalogue order (throws vx::db::ErroBanco when controle.csv
// and the catalogue disagree).
const std::vector<DescricaoControle> &DescricoesControle();

struct ConfiguracaoEmpresa {
    struct Ajuste {
        QString coluna;   // upper case
        QVariant valor;   // typed for the column; null for an empty value
    };
    struct Cfop {
        QString codigo;   // "5.101"
        Fixo aliqPJ, aliqPF;
    };
    struct FormaPgto {
        QString descr;
        int qtParc = 0, parcP = 0, parcR = 0;
        Fixo txFinanc, comiss;
    };
    std::vector<Ajuste> controle;
    std::vector<Cfop> cfops;
    std::vector<FormaPgto> formas;
    bool vazia() const { return controle.empty() && cfops.empty() && formas.empty(); }
};

// Reads a settings text; `origem` names it in the messages ("empresa.ini").  Throws
// ErroConfiguracao at the first line that cannot be taken.
ConfiguracaoEmpresa LeConfiguracao(const QString &texto, const QString &origem);
// Reads a settings file (UTF-8).
ConfiguracaoEmpresa LeArquivoConfiguracao(const QString &caminho);
// Settings given as "COLUNA=valor" (one CONTROLE column each), as on a command line.
ConfiguracaoEmpresa LeAjustes(const QStringList &ajustes);

// The settings file of a new company: every column documented, the values of a footwear
// factory of Ceará that starts (UFIR, lots, its usual CFOPs and rates, a few payment forms).
QString TextoEmpresaNova();
// The settings of a database in the same documented form: CONTROLE as it holds it, the
// CFOPs in use and the payment forms.
QString TextoConfiguracao(db::Conexao &con);

// Writes the settings into the database in one transaction, with the settings row and the
// rows it alters locked first; a CFOP that is not in the register, or any refusal of the
// database, writes nothing (throws ErroConfiguracao or vx::db::ErroBanco).  Returns one
// line per value changed ("UFIRUF: 0,0000 -> 6,0297"); nothing when all were as given.
QStringList AplicaConfiguracao(db::Conexao &con, const ConfiguracaoEmpresa &cfg);

// A value of a column as the file writes it ("6,0297", "31/12/2025", "Sim").
QString TextoDoValor(const QString &tabela, const QString &coluna, const QVariant &valor);

} // namespace vx::schema
