#pragma once
// The register rows the whole-program tests count on, on a fresh copy of the test database: a
// client of each kind (1: a company with its salesperson, 2: a person), the salesperson 1,
// a supplier of each kind (1: a company, 2: a person), the bank 001 and the finished
// product's colours 001 and 002 and type 1.  Their codes are the ones the tests type, and the
// next code each register offers follows them (client 3, supplier 3).

#include <QString>
#include <QStringList>

namespace vx::teste {

inline QStringList CadastrosComuns()
{
    return {
        QStringLiteral("insert into COR (CODIGO, TIPO, FLAG) values ('001', 'PRETO', 1)"),
        QStringLiteral("insert into COR (CODIGO, TIPO, FLAG) values ('002', 'BRANCO', 1)"),
        QStringLiteral("insert into TIPCALC (CODIGO, TIPO, FLAG) values ('1', 'SANDALIA', 1)"),
        QStringLiteral("insert into CLIENTE (CODIGO, NOME, FANT, PJ, CNPJ, CGF, CIDADE, UF, CODVEND, VEND, FLAG) "
                       "values (1, 'CALCADOS PJ LTDA', 'CALCADOS PJ', 'Sim', '11.222.333/0001-81', '123', 'FORTALEZA', 'CE', 1, "
                       "'VENDEDOR UM', 1)"),
        QStringLiteral("insert into CLIENTE (CODIGO, NOME, PJ, CPF, CIDADE, UF, FLAG) "
                       "values (2, 'FULANO DE TAL', 'Não', '111.444.777-35', 'FORTALEZA', 'CE', 1)"),
        QStringLiteral("insert into FUNCION (CODIGO, NOME, CARGO, COMISS1, FLAG) values (1, 'VENDEDOR UM', 'Vendedor(a)', 5, 1)"),
        QStringLiteral("insert into FORNEC (CODIGO, NOME, FANT, PJ, CNPJ, CIDADE, UF, FLAG) "
                       "values (1, 'COUROS PJ LTDA', 'COUROS', 'Sim', '11.444.777/0001-61', 'FORTALEZA', 'CE', 1)"),
        QStringLiteral("insert into FORNEC (CODIGO, NOME, PJ, CPF, CIDADE, UF, FLAG) "
                       "values (2, 'BELTRANO FORNECEDOR', 'Não', '529.982.247-25', 'FORTALEZA', 'CE', 1)"),
        QStringLiteral("insert into BANCO (CODIGO, BANCO, FLAG) values ('001', 'BANCO DO BRASIL', 1)"),
    };
}

} // namespace vx::teste
