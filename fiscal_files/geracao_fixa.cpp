/*
 * Carries one state file's generation from opening the temporary file to its outcome, and fills
 * the state its phases share. GeraArquivo turns a failed opening, a phase's ErroGeracao and a
 * refused write into refusals, so the caller tests the result; other exceptions pass through.
 */
#include "fiscal_files/geracao_fixa.h"

#include "core/modulos/tfmodule.h"
#include "core/troca_arquivos.h"

namespace vx::fixo {

// The progress function and the file are held by reference, so both must outlive this object.
Geracao::Geracao(const Progresso &progresso, ArquivoTemporario &arq, const QDate &ini, const QDate &fim)
    : progresso_(progresso), arq_(arq), ini_(ini), fim_(fim), cx_(FModule->conexao())
{
}

void Geracao::contaDocumentos()
{
    // Until this runs leitura_ is empty, so a phase that reads documents has to come after it.
    leitura_.emplace(cx_);
}

ResultadoRegraCom<ArquivoGerado> GeraArquivo(const QString &nome, Remessa r, const QDate &mes, const QString &pasta,
                                             const std::function<ResultadoRegra(ArquivoTemporario &arq, const QDate &ini,
                                                                                const QDate &fim)> &escreve)
{
    QString erro;
    QDate ini, fim;
    Periodo(r, mes, &ini, &fim);
    QString destino;
    const std::unique_ptr<ArquivoTemporario> arquivo = AbreArquivo(r, pasta, nome, &destino, &erro);
    if (!arquivo)
        return ResultadoRegra::recusa(erro);
    try {
        const ResultadoRegra concluido = escreve(*arquivo, ini, fim);
        if (!concluido)
            return ResultadoRegra::recusa(concluido.mensagem);
        return ResultadoRegraCom<ArquivoGerado>::feitoCom({destino, arquivo->linhas()});
    } catch (const ErroGeracao &e) {
        return ResultadoRegra::recusa(e.texto);
    } catch (const arquivos::ErroGravacao &e) {
        // The disk refused a line: the temporary goes, the old file and the carry stay.
        return ResultadoRegra::recusa(e.mensagem() + ArquivoESaldoMantidos());
    }
}

} // namespace vx::fixo
