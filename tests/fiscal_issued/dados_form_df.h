#pragma once
// What the fiscal document form hands to the save of a document issued from a confirmation,
// as a user fills it in (a model 1 note, CFOP 5.101, three instalments 30 days apart): the
// tests of the save and the station benches alike.

#include "fiscal_issued/df_conf.h"

#include <QDate>
#include <QString>

namespace vx::teste {

inline df::DadosDFConf DadosFormDF(const QString &numero, const QDate &dia)
{
    df::DadosDFConf d;
    d.numero = numero;
    d.modelo = QStringLiteral("01 - Nota Fiscal Modelo 1");
    d.cfop1 = QStringLiteral("5.101");
    d.cfopDescr = QStringLiteral("Saída de mercadoria");
    d.dtEmissao = dia;
    d.dtSaida = dia;
    d.hsSaida = QStringLiteral("10:30");
    d.origem = QStringLiteral("0 - Nacional");
    d.tribIcms = QStringLiteral("00 - Tributada integralmente");
    d.codIcms = QStringLiteral("01 - Operação com crédito do imposto");
    d.qtParc = 3;
    d.prazo1 = 30;
    d.prazoRest = 30;
    d.descAliq = 1;
    d.qtVol = 2;
    d.especie = QStringLiteral("CAIXA");
    d.transp = QStringLiteral("O MESMO");
    d.situacao = QStringLiteral("01 - Documento Emitido");
    return d;
}

} // namespace vx::teste
