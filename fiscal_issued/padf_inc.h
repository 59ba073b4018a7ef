#pragma once
// The header of an issued document entered by hand: its totals from the stored lines, the
// checks of a save in their order (its questions asked through the form), and the header
// write (one transaction).
// The lines and duplicatas are written as they are added (padf_linhas.h); discarding an
// unfinished document is df::ExcluiDF (all together, refused over partial payments).

#include "core/db/fixo.h"
#include "core/resultado_regra.h"
#include "fiscal_issued/df_conf.h"
#include "fiscal_issued/df_regras.h"
#include "fiscal_issued/padf_linhas.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vx::db {
class Conexao;
}

namespace vx::df {

// The form's pages.
enum PaginaInc {
    PgIniciais = 0, PgCliente, PgProduto, PgProdICMS, PgProdIPI, PgItens, PgImpostos, PgTotais, PgDuplicatas,
    PgTransp, PgAdicionais
};

// What the form holds when "Gravar" is pressed.  Coded lists keep their shown entry;
// radio groups their index.
struct DadosPADFInc {
    QString numero;
    QString operacao, modelo, cgfSubst;
    QString cfop1, cfop2, cfop3, cfop4;   // as shown; a blank mask is empty
    QString cfopDescr;
    QDate dtEmissao, dtSaida;
    QString hsSaida;
    int fatura = 0;
    // client
    bool pj = true;
    int codCliente = 0;
    QString cliente, ender, bairro, cidade, uf, cep, cnpjCpf, cgf, suframa, fone, fax;
    bool clSimples = false;
    QString condCliente;
    // totals
    Fixo vrFrete, vrSeguro, vrOutras;
    int descPorc = 0;   // 0 the discount is typed as a percentage, 1 as a value
    int descAliq = 0;   // 0 the discount reduces the bases, 1 it does not
    Fixo descont, vrDescont;
    // transport
    int qtVol = 0;
    QString especie, marca, numeroVol;
    Fixo pesoBruto, pesoLiq;
    int frete = 0, trTipo = 0;
    QString trIdent, transp, trEnder, trPlaca, trUfVeic, trCidade, trUf;
    // additional data
    QString situacao, obs, refMotivo, refObs, refDocIni, refDocFim;
};

// The document's sums and totals computed from its stored lines and the header's typed
// values (discount, freight, insurance, expenses, SUFRAMA, Simples credit).
struct TotaisPADF {
    Somas somas;
    Cabecalho cab;
    CalculadosCabecalho calc;
    Fixo descont;   // the percentage (typed or computed from the value)
};
TotaisPADF CalculaTotaisPADF(const DadosPADFInc &d, Fixo simplesCred = {}, Fixo simplesVrCred = {},
                             db::Conexao *conexao = nullptr);

// A question of the save, asked by the form; true goes on ("Sim").
using PerguntaPADF = std::function<bool(const QString &pergunta)>;

// What a save did: done; refused, with the message to show (none after a "Não") and the
// field to focus on its page; or a conflict with another station.  Nothing is written
// unless done.  The value: the page of the field a refusal sends the user to.
using PaginaPADF = int;

// Saves the header.  The checks run in the form's order, the questions among them through
// pergunta (none given answers "Não"), the Simples credit through pedeSimples; nothing is
// shown.  carregado: the form loaded a stored header for the number (else the number must
// still be free of other headers).
ResultadoRegraCom<PaginaPADF> GravaPADFInc(const DadosPADFInc &d, bool carregado, const PerguntaPADF &pergunta,
                                           const PedeSimples &pedeSimples, db::Conexao *conexao = nullptr);

// --- What the form shows, read for it ---------------------------------------------------------

// The header of that number is stored (not deleted).
bool CabecalhoGravado(const QString &numero, db::Conexao *conexao = nullptr);
// The Simples Nacional credit stored in the header (value, rate); zeros without a header.
std::pair<Fixo, Fixo> CreditoSimplesGravado(const QString &numero, db::Conexao *conexao = nullptr);
// The header was sent or printed ("Print" is "Sim").
bool DocumentoImpresso(const QString &numero, db::Conexao *conexao = nullptr);
// The unit list: the fixed units, then the register's in its order.
QStringList UnidadesDoDocumento(db::Conexao *conexao = nullptr);
// The names of a colour and of a kind by their codes (empty when not registered).
QString NomeCor(const QString &codigo, db::Conexao *conexao = nullptr);
QString NomeTipo(const QString &codigo, db::Conexao *conexao = nullptr);

// A stock row or a stored line as the item pages show it: the description's pieces joined,
// the coded lists by their stored codes (the CST whole in cst).
struct ItemLido {
    ItemDF item;
    QString cst;
};
// The finished-product stock row of that product, colour and kind (case ignored).
std::optional<ItemLido> ItemDoEstoque(const QString &codProd, const QString &codCor, const QString &codTipo,
                                      db::Conexao *conexao = nullptr);
// The document's stored line of that product, colour and kind (case ignored).
std::optional<ItemLido> ItemDoDocumento(const QString &numero, const QString &codProd, const QString &codCor,
                                        const QString &codTipo, db::Conexao *conexao = nullptr);
// The item grid's rows: the document's lines by product, colour and kind, each as the texts
// of its columns (values with dec places, weights with 3).
std::vector<QStringList> GradeItens(const QString &numero, int dec);

// A row of the duplicatas grid.
struct DuplicataGrade {
    QString codigo, cliente;
    QDate vencimento;
    Fixo valor, jrMes, vrJuro;
};
// The document's duplicatas by due date and code.
std::vector<DuplicataGrade> GradeDuplicatas(const QString &numero, db::Conexao *conexao = nullptr);

} // namespace vx::df
