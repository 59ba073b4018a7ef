/*
 * Builds the Portuguese sentences that tell the user under which menu item a missing record, a lot
 * or a client's data is entered. OndeCadastrar first queries the database through FModule's
 * connection and gives text only when no row in use is found; the other two sentence functions
 * give theirs without any query. All of them take the path from CaminhoMenu, which reads the
 * static item tables rather than the live menus, so the user's rights and hidden items do not
 * change it. The global ModoGrade decides whether a single item or one of its grid twins is named.
 */
#include "core/menus/onde_cadastrar.h"

#include "core/db/conexao.h"
#include "core/menus/itens_menu.h"
#include "core/modulos/modulos.h"
#include "core/modulos/tfmodule.h"
#include "core/usecundaria_dados.h"

#include <QStringList>

namespace vx {

// Matches the name exactly, letter case included, and returns an empty string for an unknown one.
// The path begins at the bar entry and does not say which of the four menus it belongs to, which
// is why some sentences name the menu themselves.
QString CaminhoMenu(const QString &nomeItem)
{
    const DefinicaoMenu *menus = DefinicoesMenus();
    for (int m = 0; m < QuantidadeMenus; ++m) {
        const DefinicaoMenu &d = menus[m];
        for (int i = 0; i < d.quantidade; ++i) {
            if (nomeItem != QLatin1String(d.itens[i].nome))
                continue;
            // The item, then each nearest item above with a smaller level.
            QStringList partes{QString::fromUtf8(d.itens[i].titulo).remove(QLatin1Char('&'))};
            int nivel = d.itens[i].nivel;
            // Relies on the tables listing a parent before its children. From a level 3 item
            // preceded, going upwards, by levels 3, 2, 2 and 1, it skips the 3, takes the nearest
            // 2, skips the other 2 and stops after the 1.
            for (int j = i - 1; j >= 0 && nivel > 1; --j)
                if (d.itens[j].nivel < nivel) {
                    nivel = d.itens[j].nivel;
                    partes.prepend(QString::fromUtf8(d.itens[j].titulo).remove(QLatin1Char('&')));
                }
            return partes.join(QStringLiteral(" > "));
        }
    }
    return QString();
}

namespace {

struct Registro {
    Cadastro cadastro;
    const char *existe;     // a select of one row in use, when there is one
    const char *nenhum;     // "Nenhuma grade está cadastrada."
    const char *onde;       // "As grades são cadastradas em "
    // Empty for the two product entries, whose item depends on ModoGrade and is chosen at run
    // time.
    const char *item;       // the menu item
    const char *depois;     // what follows the path
};

// With the size grid offered as two menu entries, the item of the kind given.
QString itemGemeo(const char *simples, const char *comGrade, const char *semGrade, bool grade)
{
    // With "Two", MenuPAEstEntInc gives way to MenuPAEstEntCGI when grade is true and to
    // MenuPAEstEntSGI when it is false; under any other mode the flag is ignored.
    if (ModoGrade == QLatin1String("Two"))
        return QString::fromLatin1(grade ? comGrade : semGrade);
    return QString::fromLatin1(simples);
}

} // namespace

QString OndeCadastrar(Cadastro cadastro)
{
    // Rows are found by their cadastro value, so their order is free. A record whose Flag is null
    // does not count as in use, because the SQL comparison is then not true.
    static const Registro registros[] = {
        {Cadastro::Vendedor, "select first 1 1 from FUNCION where Flag <> 3 and Cargo = 'Vendedor(a)'",
         "Nenhum(a) vendedor(a) está cadastrado(a).",
         "Os vendedores são os funcionários do cargo \"Vendedor(a)\", cadastrados em ", "MenuPAFuncionInc", ""},
        {Cadastro::ClientePJ, "select first 1 1 from CLIENTE where Flag <> 3 and PJ = 'Sim'",
         "Nenhum cliente pessoa jurídica está cadastrado.", "Os clientes são cadastrados em ", "MenuPAClientePJInc", ""},
        {Cadastro::ClientePF, "select first 1 1 from CLIENTE where Flag <> 3 and PJ = 'Não'",
         "Nenhum cliente pessoa física está cadastrado.", "Os clientes são cadastrados em ", "MenuPAClientePFInc", ""},
        {Cadastro::FormaPgto, "select first 1 1 from FPGTO where Flag <> 3", "Nenhuma forma de pagamento está cadastrada.",
         "As formas de pagamento são cadastradas no menu principal, em ", "MenuOutrosConfigFPgto", ""},
        {Cadastro::TipoVenda, "select first 1 1 from PAPEDTIPO where Flag <> 3", "Nenhum tipo de venda está cadastrado.",
         "Os tipos de venda são cadastrados em ", "MenuPAOutrosPAPedTipo", ""},
        {Cadastro::ProdutoComGrade, "select first 1 1 from PAESTOQUE where Flag <> 3 and Grade = 'Sim'",
         "Nenhum produto com grade está no estoque.",
         "Um produto novo entra no cadastro com a sua entrada no estoque, em ", "", ""},
        {Cadastro::ProdutoSemGrade, "select first 1 1 from PAESTOQUE where Flag <> 3 and Grade <> 'Sim'",
         "Nenhum produto sem grade está no estoque.",
         "Um produto novo entra no cadastro com a sua entrada no estoque, em ", "", ""},
        {Cadastro::Cor, "select first 1 1 from COR where Flag <> 3", "Nenhuma cor está cadastrada.",
         "As cores são cadastradas em ", "MenuOutrosCor", ""},
        {Cadastro::Tipo, "select first 1 1 from TIPCALC where Flag <> 3", "Nenhum tipo está cadastrado.",
         "Os tipos são cadastrados em ", "MenuOutrosTC", ""},
        {Cadastro::Grade, "select first 1 1 from GRADE where Flag <> 3", "Nenhuma grade está cadastrada.",
         "As grades são cadastradas em ", "MenuOutrosGrade", ""},
        {Cadastro::CorMP, "select first 1 1 from MPCOR where Flag <> 3", "Nenhuma cor de matéria prima está cadastrada.",
         "As cores de matéria prima são cadastradas no menu de matéria prima, em ", "MenuMPOutrosCor", ""},
        {Cadastro::TipoMP, "select first 1 1 from MPTIPO where Flag <> 3", "Nenhum tipo de matéria prima está cadastrado.",
         "Os tipos de matéria prima são cadastrados no menu de matéria prima, em ", "MenuMPOutrosTipo", ""},
    };
    const Registro *r = nullptr;
    for (const Registro &x : registros)
        if (x.cadastro == cadastro)
            r = &x;
    db::Conexao *con = FModule ? FModule->conexao() : nullptr;
    // The order of the tests guards each pointer before its use. An empty result means either that
    // a record exists or that this could not be checked, so without a connection nothing is
    // reported as missing.
    if (!r || !con || !con->conectado() || !con->valor(QString::fromLatin1(r->existe)).isNull())
        return QString();
    QString item = QString::fromLatin1(r->item);
    if (cadastro == Cadastro::ProdutoComGrade || cadastro == Cadastro::ProdutoSemGrade)
        item = itemGemeo("MenuPAEstEntInc", "MenuPAEstEntCGI", "MenuPAEstEntSGI", cadastro == Cadastro::ProdutoComGrade);
    // For Cor this gives two carriage returns, "Nenhuma cor está cadastrada.", two blanks, "As
    // cores são cadastradas em " and the path of MenuOutrosCor.
    return QStringLiteral("\r\r") + QString::fromUtf8(r->nenhum) + QStringLiteral("  ") + QString::fromUtf8(r->onde)
           + CaminhoMenu(item) + QString::fromUtf8(r->depois);
}

QString OndeGerarLote(bool comGrade)
{
    return QStringLiteral("\r\rOs lotes são gerados em ")
           + CaminhoMenu(itemGemeo("MenuPAPedidoLote", "MenuPAPedidoCGLote", "MenuPAPedidoSGLote", comGrade));
}

// The grid mode plays no part here; only the kind of client selects the item.
QString OndeAlterarCliente(bool pessoaJuridica)
{
    return QStringLiteral("\r\rOs dados do cliente são alterados em ")
           + CaminhoMenu(QString::fromLatin1(pessoaJuridica ? "MenuPAClientePJAlt" : "MenuPAClientePFAlt"));
}

} // namespace vx
