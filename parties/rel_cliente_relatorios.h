#pragma once
// The client list reports: one detail band of labels and values per client of the rows
// FModulePA->IBDSCliente holds (its dialog selects them), nothing totalled.
//
//   TFRCJ       "Clientes Pessoa Jurídica"
//   TFRCF       "Clientes Pessoa Física"
//   TFRCliente  "Cliente - Pessoa Física e Pessoa Jurídica"
//
// The credit limit prints with thousands separators and two decimals.

#include "reporting/base/TFRPadraoRel.h"

namespace vx {

namespace rel {
class Banda;
}

// What the three share: the detail band and the way its label/value pairs are laid out.
class RelClienteBase : public rel::TFRPadraoRel
{
    Q_OBJECT
public:
    rel::Banda *QRBndDetalhe = nullptr;

protected:
    RelClienteBase(QObject *dono, const QString &nome, const QString &titulo);

    // One line of label/value pairs at the given top; each pair is the element name (the
    // label is "QRLbl" + nome, the value "QRDBTxt" + nome), the label's caption, the
    // column, the left position and the widths of label and value.
    struct Par {
        const char *nome;
        const char *rotulo;
        const char *coluna;
        double x;
        double larguraRotulo;
        double larguraValor;
    };
    void linha(double topo, std::initializer_list<Par> pares);
    // The observation: a label and a value that breaks into lines and lets the band grow.
    void observacao(double topo);
    // The line that closes each client's band.
    void fechaDetalhe(double altura);
    // The address lines (street and complement; district, city, state and postal code)
    // at the given top; gives the top of the line after them.
    double endereco(double topo);
    // The observation at the given top, then the line that closes the band below it.
    void observacaoEFecho(double topo);
};

class TFRCJ : public RelClienteBase
{
    Q_OBJECT
public:
    explicit TFRCJ(QObject *dono = nullptr);
};

class TFRCF : public RelClienteBase
{
    Q_OBJECT
public:
    explicit TFRCF(QObject *dono = nullptr);
};

class TFRCliente : public RelClienteBase
{
    Q_OBJECT
public:
    explicit TFRCliente(QObject *dono = nullptr);
};

} // namespace vx
