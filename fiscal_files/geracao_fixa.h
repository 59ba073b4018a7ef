#pragma once
// The skeleton of a state fiscal file's generation (SISIF.TXT, DIEF.TXT): the file opened
// under a temporary name for the remittance's period, its phases run, and a failure turned
// into the outcome that keeps the old file and the stored carry; and the state every phase
// shares (the progress and its steps, the period, the one reading of the period's
// documents, the products and units met).  Each file's records and phases stay its own.

#include "core/resultado_regra.h"
#include "fiscal_files/leitura_periodo.h"
#include "fiscal_files/registro_fixo.h"
#include "fiscal_files/tabelas_fiscais.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace vx::db {
class Conexao;
}

namespace vx::fixo {

// A phase's refusal: the generation stops with this message, nothing stored.
struct ErroGeracao {
    QString texto;
};

// What the phases of one generation share.
class Geracao
{
public:
    Geracao(const Progresso &progresso, ArquivoTemporario &arq, const QDate &ini, const QDate &fim);

    db::Conexao *conexao() const { return cx_; }
    // One more step done (the steps bar moves, the table's bar is emptied).
    void proximoPasso()
    {
        ++passo_;
        avanca(0, 0);
    }
    // The documents of the period are read one at a time in one snapshot, taken here; each
    // pass counts its documents as their headers are read (the bars' totals).
    void contaDocumentos();

protected:
    void avanca(int total, int feito)
    {
        if (progresso_)
            progresso_(passo_, total, feito);
    }
    // Keeps a pass's count in n when its headers have been read.
    static std::function<void(int)> contaEm(int &n)
    {
        return [&n](int total) { n = total; };
    }

    const Progresso &progresso_;
    ArquivoTemporario &arq_;
    const QDate ini_, fim_;
    db::Conexao *cx_;
    std::optional<Leitura> leitura_;
    int passo_ = 0;
    int nRecebidos_ = 0, nEmitidos_ = 0;
    ProdutosDaGeracao produtos_;
    UnidadesDaGeracao unidades_;
};

// What a generation wrote.
struct ArquivoGerado {
    QString arquivo;   // full path of the file written
    int linhas = 0;
};

// The file `nome` of the remittance of `mes` in `pasta`: checked and opened (AbreArquivo),
// then written by escreve, which gets the file and the period's first and last day and
// returns the outcome of putting it in place (Conclui).  A phase's ErroGeracao and a write
// the disk refused (arquivos::ErroGravacao) are refusals that keep the old file and the
// carry; a refused Conclui is a refusal with its message.
ResultadoRegraCom<ArquivoGerado> GeraArquivo(const QString &nome, Remessa r, const QDate &mes, const QString &pasta,
                                             const std::function<ResultadoRegra(ArquivoTemporario &arq, const QDate &ini,
                                                                                const QDate &fim)> &escreve);

} // namespace vx::fixo
