#pragma once
// The identification code printed in the footer of every report, and its reading back.
//
// The code is made from the report form's name less its first two letters ("FRBanco" ->
// "Banco"): each character as two upper-case hexadecimal digits, the digits in reverse
// order, grouped in threes from the right-hand end with "." between the groups:
// "F.636.E61.624".  A report printed with a stored layout has "-M" and the layout's code
// after it ("F.636.E61.624-M7").  The layout designer reads a code typed by the user back
// into the form's name and the layout code.

#include <QString>

namespace vx::rel {

// The code of a report form name (empty when the name has two characters or fewer).
QString CodigoIdentificacao(const QString &nomeForm);

// The key of a report's stored layouts: its form name from the third character on,
// trimmed and upper-cased ("FRBanco" -> "BANCO").
QString ChaveLayout(const QString &nomeForm);

// What a typed code says.
struct CodigoLido {
    enum Situacao {
        Valido,
        LayoutInvalido,  // the text after "M" is not an integer
        DigitosImpares,  // an odd number of hexadecimal digits
        DigitoInvalido   // a character that is no hexadecimal digit
    };
    Situacao situacao = Valido;
    QString nomeForm;    // "FRBanco"
    QString layout;      // "7"; empty when the code has no layout suffix
    // The code as printed without the layout suffix, as the code box shows it afterwards.
    QString textoArrumado;
};

// Reads a typed code: letter case, "." and "-" do not matter; "M" starts the layout code.
CodigoLido LeCodigoIdentificacao(const QString &texto);

} // namespace vx::rel
