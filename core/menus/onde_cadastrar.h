#pragma once
// Where the user makes what a refusal found missing.  A refusal that needs a row of a register
// the database has none of yet (a new company's first order meets the empty register of grids)
// or a datum of a registered record says which menu item makes it, its path written as the
// menus show it, as the empty list of CFOPs does.

#include <QString>

namespace vx {

// The path of a menu item as the menus show it: the captions of its parents and its own,
// without the accelerator marks, joined by " > " ("Outros > Configuração > Grade...").  Empty
// for an unknown item.
QString CaminhoMenu(const QString &nomeItem);

// The registers the day's documents need a row of.
enum class Cadastro {
    Vendedor,           // employees of the role "Vendedor(a)"
    ClientePJ,
    ClientePF,
    FormaPgto,
    TipoVenda,
    ProdutoComGrade,    // finished product in stock, counted by size slot
    ProdutoSemGrade,
    Cor,                // finished product's colours
    Tipo,               // finished product's types
    Grade,
    CorMP,              // raw material's colours
    TipoMP,             // raw material's types
};

// What a refusal adds (after two line breaks) when the register has no row in use: that there
// is none and where they are made ("Nenhuma grade está cadastrada.  As grades são cadastradas
// em Outros > Configuração > Grade...").  Empty when the register has rows (the user only has
// to choose one) or the database cannot tell.
QString OndeCadastrar(Cadastro cadastro);

// Where the lots of orders of that kind are made (for the refusals of an order without a lot),
// after two line breaks: "Os lotes são gerados em Pedido > Lote...".
QString OndeGerarLote(bool comGrade);

// Where a client's data are altered (for the refusals of a document whose client lacks one),
// after two line breaks.
QString OndeAlterarCliente(bool pessoaJuridica);

} // namespace vx
